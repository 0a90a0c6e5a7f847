// The scratch folder, the two catalogues and their object files, shared by every benchmark.
#include "fixtures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "m_bibl.h"
#include "operacje.h"
#include "pdc_ob.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

std::string folder;
Katalog katalogi[2];

// IDs a fresh catalogue_builder gives its first title: the five registers take 1 ... 5.
constexpr int pierwsze_ID = 6;

// Gives every title and copy in the registers the ID it would have had in a fresh program:
// they were created with consecutive IDs from ostatni + 1, in the order the program makes them.
void Przenumeruj(int ostatni) {
  const int przesuniecie = pierwsze_ID - (ostatni + 1);
  for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
    TTytul* tytul = Zasoby.Podaj_elem()[i];
    tytul->Nadaj_obiekt_ID(static_cast<std::int16_t>(tytul->Podaj_obiekt_ID() + przesuniecie));
  }
  for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
    TPozycja* pozycja = Pozycje.Podaj_elem()[i];
    pozycja->Nadaj_obiekt_ID(static_cast<std::int16_t>(pozycja->Podaj_obiekt_ID() + przesuniecie));
  }
}

// What catalogue_builder does to its registers before it saves them (its listings and the
// searches that only print are left out: they change nothing).
void Zbuduj_katalog_buildera() {
  Wstaw_tytul("Tytul4", "4", "4");
  Wstaw_tytul("Tytul1", "1", "1");
  Wstaw_tytul("Tytul3", "3", "3");
  Wstaw_tytul("Tytul2", "2", "2");
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  Zwieksz_zasob("Tytul1", 1);
  Zwieksz_zasob("Tytul2", 2);
  Zwieksz_zasob("Tytul3", 3);
  Zwieksz_zasob("Tytul4", 4);
  Zwieksz_zasob("Tytul1", 5);
  Pozycje.Sortuj(Porownaj_wg_Numeru);
  Zmniejsz_zasob("Tytul1", 1);
}

constexpr int tytuly_tablicy = 49;  // with the two registers and one copy each: 100 objects

// A full object table with the same operations: 49 titles inserted out of order, sorted, then
// one copy of each, numbered 1 ... 49, and the copies sorted by number.
void Zbuduj_pelna_tablice() {
  char nazwa[20];
  char autor[20];
  char isbn[20];
  for (int i = 0; i < tytuly_tablicy; ++i) {
    const int k = (i * 17) % tytuly_tablicy + 1;  // 17 is prime to 49: every k once
    std::snprintf(nazwa, sizeof nazwa, "Tytul%02d", k);
    std::snprintf(autor, sizeof autor, "Autor%02d", k);
    std::snprintf(isbn, sizeof isbn, "978830000%03d", k);
    Wstaw_tytul(nazwa, autor, isbn);
  }
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  for (int k = 1; k <= tytuly_tablicy; ++k) {
    std::snprintf(nazwa, sizeof nazwa, "Tytul%02d", k);
    Zwieksz_zasob(nazwa, static_cast<std::int16_t>(k));
  }
  Pozycje.Sortuj(Porownaj_wg_Numeru);
}

std::vector<std::pair<std::size_t, std::size_t>> Podziel_na_wiersze(const std::string& bajty) {
  std::vector<std::pair<std::size_t, std::size_t>> wiersze;
  std::size_t od = 0;
  while (od < bajty.size()) {
    std::size_t koniec = bajty.find('\n', od);
    koniec = koniec == std::string::npos ? bajty.size() : koniec + 1;
    wiersze.emplace_back(od, koniec - od);
    od = koniec;
  }
  return wiersze;
}

int Przygotuj(Rodzaj rodzaj, Katalog& k) {
  k.nazwa = rodzaj == Rodzaj::Builder ? "Builder" : "Table100";
  k.plik = Sciezka(k.nazwa + "_load.txt");
  Zbuduj(rodzaj);
  k.tytuly = Zasoby.Podaj_ile();
  k.pozycje = Pozycje.Podaj_ile();
  {
    Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    Zasoby.Zarejestruj_w_tablicy(&tablica);
    Pozycje.Zarejestruj_w_tablicy(&tablica);
    if (!tablica.Zapisz(k.plik.c_str())) {
      std::fprintf(stderr, "katalog_bench: cannot save %s: %s\n", k.plik.c_str(),
                   tablica.Podaj_przyczyne());
      return 0;
    }
  }
  Oproznij_rejestry();
  k.bajty = Przeczytaj_plik(k.plik);
  k.wiersze = Podziel_na_wiersze(k.bajty);
  {
    Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    const int wczytany = tablica.Odczytaj(k.plik.c_str());
    const int caly = Zasoby.Podaj_ile() == k.tytuly && Pozycje.Podaj_ile() == k.pozycje;
    Oproznij_rejestry();
    if (!wczytany || !caly) {
      std::fprintf(stderr, "katalog_bench: %s does not load back whole\n", k.plik.c_str());
      return 0;
    }
  }
  return 1;
}

}  // namespace

void Przygotuj_folder(const char* nadrzedny) {
  std::string wzor = std::string(nadrzedny) + "/katalog_bench.XXXXXX";
  if (mkdtemp(wzor.data()) == nullptr) {
    std::perror(("katalog_bench: cannot create a folder in " + std::string(nadrzedny)).c_str());
    std::exit(1);
  }
  folder = wzor;
}

void Usun_folder() {
  if (folder.empty()) return;
  std::error_code blad;
  std::filesystem::remove_all(folder, blad);
  folder.clear();
}

const std::string& Folder() { return folder; }

std::string Sciezka(const std::string& nazwa) { return folder + "/" + nazwa; }

std::string Przeczytaj_plik(const std::string& sciezka) {
  std::ifstream plik(sciezka, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>());
}

int Przesun_licznik(int ile) {
  int ostatni = PDC_Obiekt::Podaj_nast_obiekt_ID();
  while (ostatni < 100 || ostatni > INT16_MAX - ile) ostatni = PDC_Obiekt::Podaj_nast_obiekt_ID();
  return ostatni;
}

void Zbuduj(Rodzaj rodzaj) {
  Oproznij_rejestry();
  const int ostatni = Przesun_licznik(2 * tytuly_tablicy + 10);
  if (rodzaj == Rodzaj::Builder) {
    Zbuduj_katalog_buildera();
  } else {
    Zbuduj_pelna_tablice();
  }
  Przenumeruj(ostatni);
}

int Przygotuj_katalogi() {
  if (!Przygotuj(Rodzaj::Builder, katalogi[0]) || !Przygotuj(Rodzaj::Table100, katalogi[1])) {
    return 0;
  }
  const std::string wzor = Przeczytaj_plik(std::string(KATALOG_DANE) + "/proba1.txt");
  if (katalogi[0].bajty != wzor) {
    std::fprintf(stderr, "katalog_bench: the Builder catalogue does not save as %s/proba1.txt\n",
                 KATALOG_DANE);
    return 0;
  }
  return 1;
}

const Katalog& Podaj_katalog(Rodzaj rodzaj) {
  return katalogi[rodzaj == Rodzaj::Builder ? 0 : 1];
}

}  // namespace pomiar
