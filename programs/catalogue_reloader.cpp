// catalogue_reloader: reads the catalogue back from proba1.txt, lists it and writes it again to
// proba2.txt.
#include <cerrno>
#include <iostream>
#include <new>

#include <sys/stat.h>

#include "argumenty.h"
#include "konsola.h"
#include "m_bibl.h"
#include "proces.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace {

const char* const plik_wejscia = "proba1.txt";
const char* const plik_wyjscia = "proba2.txt";

const Opis_programu opis = {
    "catalogue_reloader", "",
    "Reads the catalogue that catalogue_builder saved to proba1.txt in the current folder, lists\n"
    "its titles and copies, and writes the same catalogue to proba2.txt; an earlier proba2.txt\n"
    "is replaced only once the new file is complete. On a terminal it clears the screen and\n"
    "waits for a key after each element it lists and once at the end.\n"};

// "catalogue_reloader: cannot CZYNNOSC PLIK: PRZYCZYNA", and dopisek, on standard error.
void Zglos(const char* czynnosc, const char* plik, const char* przyczyna, const char* dopisek = "") {
  std::cerr << opis.nazwa << ": cannot " << czynnosc << ' ' << plik << ": " << przyczyna << dopisek
            << '\n';
}

// Whether the name plik is taken in the current folder: by a file of any type or a link, a
// dangling one too. A name that cannot be looked up counts as taken.
bool Nazwa_zajeta(const char* plik) {
  struct stat stan;
  return lstat(plik, &stan) == 0 || errno != ENOENT;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = Rozpocznij_bez_argumentow(argc, argv, opis); status >= 0) return status;
  Wyczysc_ekran();

  int udany = 1;  // also: the catalogue was read
  Tablica_obiektow tablica_obiektow;
  Mapa_bibl* mapa_bibl = new (std::nothrow) Mapa_bibl(Zasoby, Pozycje, Rezerwacje);
  if (mapa_bibl == nullptr) {
    Zglos("read", plik_wejscia, "out of memory");
    udany = 0;
  } else {
    tablica_obiektow.Nadaj_mape_klas(mapa_bibl);
    if (!tablica_obiektow.Odczytaj(plik_wejscia)) {
      Zglos("read", plik_wejscia, tablica_obiektow.Podaj_przyczyne(),
            tablica_obiektow.Nie_plik_obiektow() ? " (catalogue_check proba1.txt tells where)" : "");
      udany = 0;
    }
  }

  std::cout << "Tytuly" << std::endl << Zasoby << std::endl;
  std::cout << "\nPozycje" << std::endl << Pozycje << std::endl;

  // The table is written as the load left it: same entries, same order, nothing registered.
  // After a failed read, an earlier proba2.txt is kept as it is, as cp keeps its destination;
  // only a folder without one gets the catalogue that was read (empty without proba1.txt).
  const bool zapisac = mapa_bibl != nullptr && (udany || !Nazwa_zajeta(plik_wyjscia));
  if (zapisac && !tablica_obiektow.Zapisz(plik_wyjscia)) {
    Zglos("write", plik_wyjscia, tablica_obiektow.Podaj_przyczyne());
    udany = 0;
  }

  Oproznij_rejestry();
  Czekaj_na_klawisz();
  delete mapa_bibl;
  if (!Zakoncz_wyjscie(opis.nazwa)) udany = 0;
  return udany ? 0 : 1;
}
