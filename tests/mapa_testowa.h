// A small persistent class of the tests (a point with a value and a link to a neighbour), its
// format, and a class map that files it and records every object it is asked to create.
#ifndef MAPA_TESTOWA_H
#define MAPA_TESTOWA_H

#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "f_kol.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "kol2_3.h"
#include "mapa_kl.h"
#include "tab_ob.h"

struct Punkt : PDC_Obiekt {
  explicit Punkt(std::int16_t _wartosc = 0) : wartosc(_wartosc) {}
  std::int16_t Podaj_kod_klasy() const override { return 2; }
  std::int16_t wartosc;
  Punkt* sasiad = nullptr;
};

class Format_punktu : public Format_PDC_obiektow<Punkt> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Punkt");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->wartosc);
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_atrybut_liczbowy(plik_we, pdc_obiekt->wartosc);
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    Zachowaj_etykiete(plik_wy, "Sasiad");
    Zachowaj_ID(plik_wy, pdc_obiekt->sasiad ? pdc_obiekt->sasiad->Podaj_obiekt_ID() : std::int16_t{-1});
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica) override {
    if (Odtworz_etykiete(plik_we, "Sasiad")) {
      pdc_obiekt->sasiad = dynamic_cast<Punkt*>(tablica->Obiekt_ID(Odtworz_ID(plik_we)));
    }
  }
};

// Class codes 0 (table), 1 (collection: every collection entry binds to `punkty`) and 2
// (Punkt: created, appended to `punkty` and registered). Owns what it creates.
struct Mapa_testowa : Mapa_klas {
  Mapa_testowa() {
    Dodaj_format(new Format_tablicy_obiektow, 0);
    Dodaj_format(new Format_kolekcji, 1);
    Dodaj_format(new Format_punktu, 2);
  }
  ~Mapa_testowa() override { punkty.Usun_kolekcje(); }
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    wywolania.emplace_back(id, kod);
    PDC_Obiekt* obiekt = nullptr;
    if (kod == 1) {
      obiekt = &punkty;
    } else if (kod == 2) {
      Punkt* punkt = new Punkt;
      punkty.Zmien(1);
      punkty.Wstaw(punkt, punkty.Podaj_ile());
      obiekt = punkt;
    } else {
      return;
    }
    obiekt->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, obiekt);
  }
  std::vector<std::pair<int, int>> wywolania;  // (ID, class code) of every call, in order
  TKol4<Punkt> punkty;
};

#endif
