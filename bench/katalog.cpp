// The full 100-object table of the catalogue, made as catalogue_builder makes its catalogue.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "granica.h"
#include "m_bibl.h"
#include "operacje.h"
#include "pdc_ob.h"
#include "pomiar.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

constexpr int tytuly = 49;  // with the two registers and one copy each: 100 objects

// The IDs a fresh catalogue_builder gives its objects: the five registers take 1 ... 5.
constexpr int pierwsze_ID = 6;

class Tabela : public Zbior {
 public:
  Tabela() : mapa_zapisu(Zasoby, Pozycje, Rezerwacje) {
    Zbuduj();
    Utrwal("Table100", MAX_OB);
  }

  void Zarejestruj(Tablica_obiektow& tablica) override {
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    Zasoby.Zarejestruj_w_tablicy(&tablica);
    Pozycje.Zarejestruj_w_tablicy(&tablica);
  }
  std::unique_ptr<Mapa_klas> Mapa_odczytu() override {
    return std::unique_ptr<Mapa_klas>(new Mapa_bibl(zasoby, pozycje, rezerwacje));
  }
  void Oproznij() override {
    pozycje.Usun_kolekcje();  // the copies first, as Oproznij_rejestry does
    zasoby.Usun_kolekcje();
  }

  // The registers, then each title and copy of its entry, as its definition gives it.
  int Czytaj_granica(const std::string& tresc) override {
    Skaner s(tresc.data(), tresc.data() + tresc.size());
    const std::vector<Wpis_granicy> wpisy = Czytaj_tablice(s);
    Po_ID po_id(wpisy);
    bool pierwszy_rejestr = true;
    for (const Wpis_granicy& wpis : wpisy) {
      s.Wiersz();  // <Definicja_obiektu>
      s.Wiersz();  // the class name
      s.Jest("<Obiekt_ID><id>");
      const std::int16_t id = s.Liczba();
      if (wpis.kod == Kod_klasy::Kolekcja) {
        (pierwszy_rejestr ? static_cast<PDC_Obiekt&>(zasoby) : pozycje).Nadaj_obiekt_ID(id);
        pierwszy_rejestr = false;
        s.Wiersz();  // the count
      } else if (wpis.kod == Kod_klasy::Tytul) {
        s.Jest("<");
        char slowa[3][dl] = {};
        for (char* slowo : slowa) {
          const std::string_view w = s.Wiersz();
          std::memcpy(slowo, w.data(), std::min(w.size(), sizeof slowa[0] - 1));
        }
        TTytul* tytul = new TTytul(slowa[0], slowa[1], slowa[2], &pozycje, &rezerwacje);
        tytul->Nadaj_obiekt_ID(id);
        po_id[id] = tytul;
        zasoby.Zmien(1);
        zasoby.Wstaw(tytul, zasoby.Podaj_ile());
      } else {
        s.Jest("<");
        const std::int16_t numer = s.Liczba();
        s.Jest("<TTytul><id>");
        const std::int16_t tytul = s.Liczba();
        s.Wiersz();  // the loan: none
        TPozycja* pozycja = new TPozycja(numer, tytul != -1 ? static_cast<TTytul*>(po_id[tytul]) : nullptr, nullptr);
        pozycja->Nadaj_obiekt_ID(id);
        pozycje.Zmien(1);
        pozycje.Wstaw(pozycja, pozycje.Podaj_ile());
      }
      s.Wiersz();  // <\Definicja_obiektu>
    }
    return 1;
  }
  int Granica_cala() override {
    Tablica_obiektow tablica(Pojemnosc());
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    zasoby.Zarejestruj_w_tablicy(&tablica);
    pozycje.Zarejestruj_w_tablicy(&tablica);
    return Wczytany_caly(tablica);
  }

 private:
  // 49 titles inserted out of order and sorted, one copy of each numbered 1 ... 49, the copies
  // sorted by number; then every title and copy renumbered to the ID it would have in a fresh
  // program (from 6 up, in order of creation), so that the file is the same in every run.
  static void Zbuduj() {
    int ostatni = PDC_Obiekt::Podaj_nast_obiekt_ID();
    while (ostatni < 100 || ostatni > INT16_MAX - 2 * tytuly) {  // consecutive IDs, no wrap
      ostatni = PDC_Obiekt::Podaj_nast_obiekt_ID();
    }
    char nazwa[20];
    char autor[20];
    char isbn[20];
    for (int i = 0; i < tytuly; ++i) {
      const int k = (i * 17) % tytuly + 1;  // 17 is prime to 49: every k once
      std::snprintf(nazwa, sizeof nazwa, "Tytul%02d", k);
      std::snprintf(autor, sizeof autor, "Autor%02d", k);
      std::snprintf(isbn, sizeof isbn, "978830000%03d", k);
      Wstaw_tytul(nazwa, autor, isbn);
    }
    Zasoby.Sortuj(Porownaj_wg_Tytulu);
    for (int k = 1; k <= tytuly; ++k) {
      std::snprintf(nazwa, sizeof nazwa, "Tytul%02d", k);
      Zwieksz_zasob(nazwa, static_cast<std::int16_t>(k));
    }
    Pozycje.Sortuj(Porownaj_wg_Numeru);
    const int przesuniecie = pierwsze_ID - (ostatni + 1);
    for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
      Przenumeruj(Zasoby.Podaj_elem()[i], przesuniecie);
    }
    for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
      Przenumeruj(Pozycje.Podaj_elem()[i], przesuniecie);
    }
  }
  static void Przenumeruj(PDC_Obiekt* obiekt, int przesuniecie) {
    obiekt->Nadaj_obiekt_ID(static_cast<std::int16_t>(obiekt->Podaj_obiekt_ID() + przesuniecie));
  }

  Mapa_bibl mapa_zapisu;
  TKol3<TTytul> zasoby;  // what the loads make: the copy register and the title register
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
};

}  // namespace

Zbior& Katalog() {
  static Tabela tabela;
  return tabela;
}

}  // namespace pomiar
