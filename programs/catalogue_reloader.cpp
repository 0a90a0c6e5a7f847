// catalogue_reloader: reads the catalogue back from proba1.txt, lists it and writes it again to
// proba2.txt.
#include <iostream>
#include <new>

#include "konsola.h"
#include "m_bibl.h"
#include "proces.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace {

const char* const plik_wejscia = "proba1.txt";
const char* const plik_wyjscia = "proba2.txt";

void Zglos(const char* czynnosc, const char* plik, const char* przyczyna) {
  std::cerr << "catalogue_reloader: cannot " << czynnosc << ' ' << plik << ": " << przyczyna
            << '\n';
}

}  // namespace

int main() {
  Przygotuj_proces();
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
  if (!Zakoncz_wyjscie("catalogue_reloader")) udany = 0;
  return udany ? 0 : 1;
}
