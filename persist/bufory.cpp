// The checks of the framework's own output buffers.
#include "bufory.h"

#include <algorithm>
#include <cstring>

#include "leksyka_pliku.h"
#include "tab_ob.h"

bool Bufor_kontrolny::Czy_wpis(std::int16_t obiekt_ID) {
  if (!w_powiazaniach || tablica == nullptr || obiekt_ID == -1 || tablica->Szukaj_ID(obiekt_ID)) return true;
  if (odmowa == Odmowa::zadna) ID_odmowy = obiekt_ID;
  Odmow(Odmowa::powiazanie_poza);
  return false;
}

void Bufor_kontrolny::Oczekuj_znacznika() {
  oczekuje = true;
  oczekiwany = Pozycja();
  znaleziony = -1;
}

bool Bufor_kontrolny::Znacznik_dotrzymany() {
  if (!oczekuje) return true;
  oczekuje = false;
  int bajt = znaleziony;
  if (bajt < 0 && Pozycja() > oczekiwany) bajt = static_cast<unsigned char>(pbase()[oczekiwany - wydane]);
  if (bajt < 0 || bajt == Leksyka::otwarcie) return true;
  const char znak = static_cast<char>(bajt);
  Odmow(Odmowa::bez_znacznika, &znak, 1);
  return false;
}

void Bufor_kontrolny::Wydaj(const char* od, std::size_t ile) {
  if (oczekuje && znaleziony < 0 && oczekiwany >= wydane && oczekiwany - wydane < ile) {
    znaleziony = static_cast<unsigned char>(od[oczekiwany - wydane]);
  }
  wydane += ile;
}

void Bufor_kontrolny::Odmow(Odmowa rodzaj, const char* tekst, std::size_t dlugosc, int najwiecej) {
  if (odmowa != Odmowa::zadna) return;
  odmowa = rodzaj;
  najwiecej_odmowy = najwiecej;
  dlugosc_cytatu = tekst != nullptr ? std::min(dlugosc, max_cytat) : 0;
  cytat_uciety = tekst != nullptr && dlugosc > max_cytat;
  if (dlugosc_cytatu > 0) std::memcpy(cytat, tekst, dlugosc_cytatu);
}

void Bufor_kontrolny::Wyczysc_odmowe() {
  odmowa = Odmowa::zadna;
  dlugosc_cytatu = 0;
  cytat_uciety = false;
  ID_odmowy = -1;
  najwiecej_odmowy = 0;
}

void Odmow_zapisu(std::ostream& plik_wy, Bufor_kontrolny::Odmowa rodzaj, const char* tekst,
                  std::size_t dlugosc, int najwiecej) {
  if (Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy)) bufor->Odmow(rodzaj, tekst, dlugosc, najwiecej);
  plik_wy.setstate(std::ios::failbit);
}
