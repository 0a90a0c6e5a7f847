// catalogue_check: says of each catalogue file whether catalogue_reloader would read it and
// write it back unchanged, and where it is damaged when not.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "argumenty.h"
#include "kol2_2.h"
#include "m_bibl.h"
#include "proces.h"
#include "sprawdz.h"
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

// Checks one file with registers of its own, emptied before it returns. Returns the status
// the file gives: 0 sound, 1 damaged, 2 not checked.
int Sprawdz(const char* plik) {
  const std::string nazwa = Bezpieczny_tekst(plik, std::strlen(plik));
  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  Mapa_bibl* mapa = new (std::nothrow) Mapa_bibl(zasoby, pozycje, rezerwacje);
  if (mapa == nullptr) {
    std::cerr << opis.nazwa << ": cannot read " << nazwa << ": out of memory\n";
    return 2;
  }
  Wynik_sprawdzenia wynik;
  // A table as the reloader's, of MAX_OB objects: a file of more is not one it reads back.
  const std::int16_t zdrowy = Sprawdz_plik(plik, mapa, MAX_OB, wynik);
  pozycje.Usun_kolekcje();
  zasoby.Usun_kolekcje();
  delete mapa;
  if (const char* przyczyna = wynik.Przyczyna()) {
    std::cerr << opis.nazwa << ": cannot read " << nazwa << ": " << przyczyna << '\n';
    return 2;
  }
  if (zdrowy) {
    std::cout << nazwa << ": ";
    Wypisz_liczbe(wynik.Ile_obiektow(1), "collection", "collections");
    std::cout << ", ";
    Wypisz_liczbe(wynik.Ile_obiektow(2), "title", "titles");
    std::cout << ", ";
    Wypisz_liczbe(wynik.Ile_obiektow(3), "copy", "copies");
    std::cout << '\n';
    return 0;
  }
  for (const Komunikat_sprawdzenia& komunikat : wynik.Komunikaty()) {
    std::cout << nazwa << ':' << komunikat.wiersz << ':' << komunikat.kolumna << ": "
              << (komunikat.uwaga ? "note: " : "error: ") << komunikat.tresc << '\n';
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Przygotuj_proces();
  std::vector<const char*> pliki;
  if (const int status = Czytaj_argumenty(argc, argv, opis, pliki); status >= 0) {
    return Zakoncz_wyjscie(opis.nazwa) ? status : 2;
  }
  if (pliki.empty()) pliki.push_back(plik_domyslny);
  int status = 0;
  for (const char* plik : pliki) {
    const int stan = Sprawdz(plik);
    if (stan > status) status = stan;
  }
  // The report is the program's output: when it could not be written, nothing was said.
  return Zakoncz_wyjscie(opis.nazwa) ? status : 2;
}
