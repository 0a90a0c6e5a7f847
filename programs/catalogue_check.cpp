// catalogue_check: says of each catalogue file whether catalogue_reloader would read it and
// write it back unchanged, and where it is damaged when not.
#include <cstdint>
#include <iostream>
#include <new>
#include <vector>

#include "argumenty.h"
#include "kol2_2.h"
#include "m_bibl.h"
#include "proces.h"
#include "sprawdz.h"
#include "stale_katalogu.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"

namespace {

const char* const plik_domyslny = "proba1.txt";

const Opis_programu opis = {
    "catalogue_check", "[FILE...]",
    "Checks each catalogue FILE (proba1.txt in the current folder when none is given) as\n"
    "catalogue_reloader reads it: a file is sound when the reloader would write it back byte\n"
    "for byte. For a sound file it prints one line of what the file holds; for a damaged one,\n"
    "each place where it departs from what the reloader would write, as\n"
    "FILE:LINE:COLUMN: error: MESSAGE, with FILE:LINE:COLUMN: note: lines after an error.\n"
    "Changes no file. Exit status: 0 when every file is sound, 1 when one is damaged, 2 when\n"
    "one cannot be read.\n"};

// "1 title", "4 titles".
void Wypisz_liczbe(int ile, const char* jeden, const char* wiele) {
  std::cout << ile << ' ' << (ile == 1 ? jeden : wiele);
}

// "catalogue_check: cannot read FILE: przyczyna" on standard error.
int Nie_mozna(const char* plik, const char* przyczyna) {
  Wypisz_bezpiecznie(std::cerr << opis.nazwa << ": cannot read ", plik) << ": " << przyczyna << '\n';
  return 2;
}

// Checks one file with registers of its own, emptied before it returns. Returns the status
// the file gives: 0 sound, 1 damaged, 2 not checked. Allocates nothing of its own, so that
// memory running short is told as the check tells it.
int Sprawdz(const char* plik) {
  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  Mapa_bibl* mapa = new (std::nothrow) Mapa_bibl(zasoby, pozycje, rezerwacje);
  if (mapa == nullptr) return Nie_mozna(plik, "out of memory");
  Wynik_sprawdzenia wynik;
  // A table as the reloader's, of MAX_OB objects: a file of more is not one it reads back.
  const std::int16_t zdrowy = Sprawdz_plik(plik, mapa, MAX_OB, wynik);
  pozycje.Usun_kolekcje();
  zasoby.Usun_kolekcje();
  delete mapa;
  if (const char* przyczyna = wynik.Przyczyna()) return Nie_mozna(plik, przyczyna);
  if (zdrowy) {
    Wypisz_bezpiecznie(std::cout, plik) << ": ";
    Wypisz_liczbe(wynik.Ile_obiektow(Kod_klasy::Kolekcja), "collection", "collections");
    std::cout << ", ";
    Wypisz_liczbe(wynik.Ile_obiektow(Kod_klasy::Tytul), "title", "titles");
    std::cout << ", ";
    Wypisz_liczbe(wynik.Ile_obiektow(Kod_klasy::Pozycja), "copy", "copies");
    std::cout << '\n';
    return 0;
  }
  for (const Komunikat_sprawdzenia& komunikat : wynik.Komunikaty()) {
    Wypisz_bezpiecznie(std::cout, plik)
        << ':' << komunikat.wiersz << ':' << komunikat.kolumna << ": "
        << (komunikat.uwaga ? "note: " : "error: ") << komunikat.tresc << '\n';
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Przygotuj_proces();
  std::vector<const char*> pliki;
  int status = -1;
  try {
    status = Czytaj_argumenty(argc, argv, opis, pliki);
  } catch (const std::bad_alloc&) {
    std::cerr << opis.nazwa << ": out of memory\n";
    status = 2;
  }
  if (status >= 0) return Zakoncz_wyjscie(opis.nazwa) ? status : 2;
  status = pliki.empty() ? Sprawdz(plik_domyslny) : 0;
  for (const char* plik : pliki) {
    const int stan = Sprawdz(plik);
    if (stan > status) status = stan;
  }
  // The report is the program's output: when it could not be written, nothing was said.
  return Zakoncz_wyjscie(opis.nazwa) ? status : 2;
}
