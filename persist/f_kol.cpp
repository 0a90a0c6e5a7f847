// The collection format.
#include "f_kol.h"

#include <istream>
#include <ostream>

#include "bufory.h"

void Format_kolekcji::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Kolekcja);
}

void Format_kolekcji::Zachowaj_atrybuty(std::ostream& plik_wy) {
  if (pdc_obiekt->Ma_pusty_element()) {
    Odmow_zapisu(plik_wy, Bufor_kontrolny::Odmowa::pusty_element);
    return;
  }
  Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->Podaj_ile());
}

void Format_kolekcji::Odtworz_atrybuty(std::istream& plik_we) {
  // A count that agrees with the elements held changes nothing, and any other count is
  // ignored, so only its tokens are taken.
  std::int16_t ile = pdc_obiekt->Podaj_ile();
  Odtworz_atrybut_liczbowy(plik_we, ile);
}

const char* Format_kolekcji::Nazwa_czesci(int czesc) const { return czesc == 0 ? "its count of elements" : nullptr; }

const char* Format_kolekcji::Regula_czesci(int czesc) const {
  return czesc == 0 ? "a collection's count is the number of elements it holds" : nullptr;
}
