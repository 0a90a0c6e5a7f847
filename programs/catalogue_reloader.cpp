// catalogue_reloader: reads the catalogue back from proba1.txt, lists it and writes it again to
// proba2.txt.
#include <iostream>
#include <new>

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

void Zglos(const char* czynnosc, const char* plik, const char* przyczyna) {
  std::cerr << opis.nazwa << ": cannot " << czynnosc << ' ' << plik << ": " << przyczyna
            << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  Przygotuj_proces();
  if (const int status = Bez_argumentow(argc, argv, opis); status >= 0) {
    return Zakoncz_wyjscie(opis.nazwa) ? status : 1;
  }
  Wyczysc_ekran();

  int udany = 1;
  Tablica_obiektow tablica_obiektow;
  Mapa_bibl* mapa_bibl = new (std::nothrow) Mapa_bibl(Zasoby, Pozycje, Rezerwacje);
  if (mapa_bibl == nullptr) {
    Zglos("read", plik_wejscia, "out of memory");
    udany = 0;
  } else {
    tablica_obiektow.Nadaj_mape_klas(mapa_bibl);
    if (!tablica_obiektow.Odczytaj(plik_wejscia)) {
      Zglos("read", plik_wejscia, tablica_obiektow.Podaj_przyczyne());
      udany = 0;
    }
  }

  std::cout << "Tytuly" << std::endl << Zasoby << std::endl;
  std::cout << "\nPozycje" << std::endl << Pozycje << std::endl;

  // The table is written as the load left it: same entries, same order, nothing registered.
  if (mapa_bibl != nullptr && !tablica_obiektow.Zapisz(plik_wyjscia)) {
    Zglos("write", plik_wyjscia, tablica_obiektow.Podaj_przyczyne());
    udany = 0;
  }

  Oproznij_rejestry();
  Czekaj_na_klawisz();
  delete mapa_bibl;
  if (!Zakoncz_wyjscie(opis.nazwa)) udany = 0;
  return udany ? 0 : 1;
}
