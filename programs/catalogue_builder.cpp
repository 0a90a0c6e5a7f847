// catalogue_builder: builds a small catalogue, lists, sorts and searches it, removes a copy and
// saves the catalogue to proba1.txt.
#include <iostream>
#include <new>

#include "konsola.h"
#include "m_bibl.h"
#include "proces.h"
#include "operacje.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace {

const char* const plik_katalogu = "proba1.txt";

// Saves Zasoby and Pozycje with their elements to the object file; 1 on success. A failure is
// told on standard error, never on standard output.
int Zapisz_katalog(Tablica_obiektow& tablica_obiektow, Mapa_bibl* mapa_bibl) {
  if (mapa_bibl == nullptr) {
    std::cerr << "catalogue_builder: cannot write " << plik_katalogu << ": out of memory\n";
    return 0;
  }
  tablica_obiektow.Nadaj_mape_klas(mapa_bibl);
  Zasoby.Zarejestruj_w_tablicy(&tablica_obiektow);
  Pozycje.Zarejestruj_w_tablicy(&tablica_obiektow);
  if (tablica_obiektow.Zapisz(plik_katalogu)) return 1;
  std::cerr << "catalogue_builder: cannot write " << plik_katalogu << ": "
            << tablica_obiektow.Podaj_przyczyne() << '\n';
  return 0;
}

}  // namespace

int main() {
  Przygotuj_proces();
  Wyczysc_ekran();

  Wstaw_tytul("Tytul4", "4", "4");
  Wstaw_tytul("Tytul1", "1", "1");
  Wstaw_tytul("Tytul3", "3", "3");
  Wstaw_tytul("Tytul2", "2", "2");
  std::cout << "Tytuly" << std::endl << Zasoby << std::endl;

  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  std::cout << "\nTytuly posortowane po tytule" << std::endl << Zasoby << std::endl;

  Szukaj_wyswietl_zasob("Tytul1");
  Szukaj_wyswietl_zasob("Tytul2");
  Szukaj_wyswietl_zasob("Tytul5");

  Zwieksz_zasob("Tytul1", 1);
  Zwieksz_zasob("Tytul2", 2);
  Zwieksz_zasob("Tytul3", 3);
  Zwieksz_zasob("Tytul4", 4);
  Zwieksz_zasob("Tytul1", 5);
  std::cout << "\nPozycje" << std::endl << Pozycje << std::endl;

  Pozycje.Sortuj(Porownaj_wg_Numeru);
  std::cout << "\nPozycje posortowane" << std::endl << Pozycje << std::endl;

  Zmniejsz_zasob("Tytul1", 1);
  std::cout << "\nPozycje po usunieciu" << std::endl << Pozycje << std::endl;

  // The class map is made after every title and copy, so that they keep the IDs they were
  // created with; the table lives until main returns.
  Tablica_obiektow tablica_obiektow;
  Mapa_bibl* mapa_bibl = new (std::nothrow) Mapa_bibl(Zasoby, Pozycje, Rezerwacje);
  const int zapisany = Zapisz_katalog(tablica_obiektow, mapa_bibl);

  Oproznij_rejestry();
  Czekaj_na_klawisz();
  delete mapa_bibl;
  const int wypisany = Zakoncz_wyjscie("catalogue_builder");
  return zapisany && wypisany ? 0 : 1;
}
