// A save or a load of a small table, between two counts of the process's open descriptors, for
// the tests that make its system calls fail from outside (deskryptory_test).
//
// Usage: deskryptory zapisz|czytaj FILE. Saves a table of three points to FILE, or loads FILE
// into a table, and prints "BEFORE AFTER RESULT": the descriptors open before and after, and
// what Zapisz or Odczytaj returned. Exit status 0, or 2 for a usage error.
#include <cstdio>
#include <cstring>

#include <dirent.h>

#include "mapa_testowa.h"
#include "tab_ob.h"

namespace {

// The entries of /proc/self/fd, listed anew through folder, which stays open from the start:
// the count opens nothing, so that the calls of the save and the load are the only opens and
// closes between the counts.
int Deskryptory(DIR* folder) {
  if (folder == nullptr) return -1;
  rewinddir(folder);
  int ile = 0;
  while (const dirent* wpis = readdir(folder)) ile += wpis->d_name[0] != '.';
  return ile;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "zapisz") != 0 && std::strcmp(argv[1], "czytaj") != 0)) {
    std::fprintf(stderr, "usage: deskryptory zapisz|czytaj FILE\n");
    return 2;
  }
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  int wynik = 0;
  DIR* const deskryptory = opendir("/proc/self/fd");
  const int przed = Deskryptory(deskryptory);
  if (std::strcmp(argv[1], "zapisz") == 0) {
    // Three points, each linked to the one before; the map's collection deletes them.
    Punkt* poprzedni = nullptr;
    for (std::int16_t wartosc : {3, 5, 7}) {
      Punkt* punkt = new Punkt(wartosc);
      punkt->sasiad = poprzedni;
      mapa.punkty.Zmien(1);
      mapa.punkty.Wstaw(punkt, mapa.punkty.Podaj_ile());
      poprzedni = punkt;
    }
    mapa.punkty.Zarejestruj_w_tablicy(&tablica);
    wynik = tablica.Zapisz(argv[2]);
  } else {
    wynik = tablica.Odczytaj(argv[2]);
  }
  const int po = Deskryptory(deskryptory);
  if (deskryptory != nullptr) closedir(deskryptory);
  std::printf("%d %d %d\n", przed, po, wynik);
  return 0;
}
