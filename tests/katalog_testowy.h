// Catalogue fixtures shared by the suites: registers of a test's own, and object-file text read
// into a table and written from one.
#ifndef KATALOG_TESTOWY_H
#define KATALOG_TESTOWY_H

#include <sstream>
#include <string>

#include "kol2_2.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"

// The title, copy and reservation registers as the programs have them; their titles and copies
// are deleted when the object goes.
struct Rejestry_testowe {
  Rejestry_testowe() = default;
  ~Rejestry_testowe() {
    pozycje.Usun_kolekcje();
    zasoby.Usun_kolekcje();
  }
  Rejestry_testowe(const Rejestry_testowe&) = delete;
  Rejestry_testowe& operator=(const Rejestry_testowe&) = delete;

  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
};

// Reads an object file given as text into tablica (which has its class map), as Odczytaj reads
// a file.
inline void Wczytaj_tekst(Tablica_obiektow& tablica, const std::string& tekst) {
  std::istringstream wejscie(tekst);
  tablica.Odtworz(wejscie);
  tablica.Odtworz_obiekty(wejscie);
}

// The object file that Zapisz writes for tablica, as text.
inline std::string Zapisz_tekst(Tablica_obiektow& tablica) {
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  tablica.Zachowaj_obiekty(wyjscie);
  return wyjscie.str();
}

#endif
