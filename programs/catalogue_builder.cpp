// catalogue_builder: builds a small catalogue, lists, sorts and searches it, removes a copy and
// saves the catalogue to proba1.txt.
#include <iostream>
#include <new>

#include "argumenty.h"
#include "konsola.h"
#include "m_bibl.h"
#include "proces.h"
#include "operacje.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace {

const char* const plik_katalogu = "proba1.txt";

const Opis_programu opis = {
    "catalogue_builder", "",
    "Builds a small library catalogue of four titles and five copies, lists it, sorts and\n"
    "searches it, removes a copy, and saves it to proba1.txt in the current folder; an earlier\n"
    "proba1.txt is replaced only once the new file is complete. On a terminal it clears the\n"
    "screen and waits for a key after each element it lists and once at the end.\n"};

// Saves Zasoby and Pozycje with their elements to the object file; 1 on success. A failure is
// told on standard error, never on standard output.
int Zapisz_katalog(Tablica_obiektow& tablica_obiektow, Mapa_bibl* mapa_bibl) {
  if (mapa_bibl == nullptr) {
    std::cerr << opis.nazwa << ": cannot write " << plik_katalogu << ": out of memory\n";
    return 0;
  }
  tablica_obiektow.Nadaj_mape_klas(mapa_bibl);
  Zasoby.Zarejestruj_w_tablicy(&tablica_obiektow);
  Pozycje.Zarejestruj_w_tablicy(&tablica_obiektow);
  if (tablica_obiektow.Zapisz(plik_katalogu)) return 1;
  std::cerr << opis.nazwa << ": cannot write " << plik_katalogu << ": "
            << tablica_obiektow.Podaj_przyczyne() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = Rozpocznij_bez_argumentow(argc, argv, opis); status >= 0) return status;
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
  const int wypisany = Zakoncz_wyjscie(opis.nazwa);
  return zapisany && wypisany ? 0 : 1;
}
