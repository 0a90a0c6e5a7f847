// The table section: its writer and its reader.
#include "form_tob.h"

#include <istream>
#include <ostream>

#include "czytnik.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "tab_ob.h"

namespace {

// The class code that opens an entry, or -1 (nothing taken) when the label "Kod_klasy" is not
// there.
std::int16_t Kod_klasy_wpisu(Czytnik& czytnik) {
  return czytnik.Etykieta(Etykieta::Kod_klasy) ? czytnik.Dziesietna() : std::int16_t{-1};
}

}  // namespace

void Format_tablicy_obiektow::Zachowaj(std::ostream& plik_wy) {
  Zachowaj_poczatek_def(plik_wy);
  Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_poczatek_tablicy(plik_wy);
  Zachowaj_ID_obiektow(plik_wy);
  Zachowaj_koniec_tablicy(plik_wy);
  Zachowaj_koniec_def(plik_wy);
}

void Format_tablicy_obiektow::Odtworz(std::istream& plik_we, Tablica_obiektow* _tablica_obiektow) {
  Odtworz_poczatek_def(plik_we);
  Pomin_nazwe_klasy(plik_we);  // not compared: the table section always comes first
  Odtworz_poczatek_tablicy(plik_we);
  Odtworz_ID_obiektow(plik_we, _tablica_obiektow);
  Odtworz_koniec_tablicy(plik_we);
  Odtworz_koniec_def(plik_we);
}

void Format_tablicy_obiektow::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Tablica_obiektow);
}

void Format_tablicy_obiektow::Zachowaj_atrybuty(std::ostream&) {}

void Format_tablicy_obiektow::Odtworz_atrybuty(std::istream&) {}

void Format_tablicy_obiektow::Nadaj_obiekt(void* obiekt) {
  tablica_obiektow = static_cast<Tablica_obiektow*>(obiekt);
}

void Format_tablicy_obiektow::Zachowaj_poczatek_tablicy(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Tablica_obiektow);
}

void Format_tablicy_obiektow::Zachowaj_koniec_tablicy(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Koniec_tablicy);
}

void Format_tablicy_obiektow::Zachowaj_ID_obiektow(std::ostream& plik_wy) {
  if (tablica_obiektow == nullptr) return;
  for (int i = 0;; ++i) {
    const PDC_Obiekt* pdc_obiekt = (*tablica_obiektow)[i];
    if (pdc_obiekt == nullptr) break;
    Zachowaj_kod_klasy(plik_wy, pdc_obiekt->Podaj_kod_klasy());
    Zachowaj_etykiete_i_ID(plik_wy, Etykieta::Obiekt_ID, pdc_obiekt->Podaj_obiekt_ID());
  }
}

void Format_tablicy_obiektow::Zachowaj_kod_klasy(std::ostream& plik_wy, std::int16_t _kod_klasy) {
  Zachowaj_naglowek_liczbowy(plik_wy, Etykieta::Kod_klasy, _kod_klasy);
}

void Format_tablicy_obiektow::Odtworz_poczatek_tablicy(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Tablica_obiektow);
}

void Format_tablicy_obiektow::Odtworz_koniec_tablicy(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Koniec_tablicy);
}

void Format_tablicy_obiektow::Odtworz_ID_obiektow(std::istream& plik_we,
                                                  Tablica_obiektow* _tablica_obiektow) {
  tablica_obiektow = _tablica_obiektow;
  if (tablica_obiektow == nullptr) return;
  Mapa_klas* mapa_klas = tablica_obiektow->Podaj_mape_klas();
  // One read position for the whole list: the class map, called between the entries, does not
  // read from the stream. Every entry read takes at least its "Kod_klasy" label, so the loop
  // ends with the input.
  Czytnik czytnik(plik_we);
  for (;;) {
    const std::int16_t kod_klasy = Kod_klasy_wpisu(czytnik);
    if (kod_klasy == -1) break;
    czytnik.Etykieta(Etykieta::Obiekt_ID);  // not checked
    const std::int16_t id_obiektu = czytnik.ID();
    if (mapa_klas != nullptr) mapa_klas->Odtworz_obiekt(id_obiektu, kod_klasy, tablica_obiektow);
  }
}

std::int16_t Format_tablicy_obiektow::Odtworz_kod_klasy(std::istream& plik_we) {
  Czytnik czytnik(plik_we);
  return Kod_klasy_wpisu(czytnik);
}
