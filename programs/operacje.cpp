// The builder's catalogue operations.
#include "operacje.h"

#include <iostream>
#include <new>

#include "rejestry.h"

namespace {

// The title named ctytul, by the binary search of Zasoby; prints the not-found message when
// there is none.
TTytul* Znajdz_tytul(const char* ctytul, int& indeks) {
  // The binary search needs Zasoby sorted by title, so Sortuj with Porownaj_wg_Tytulu has to come
  // before any call that gets here.
  TTytul* tytul = Zasoby.Szukaj(Szukaj_wg_Tytulu, indeks, const_cast<char*>(ctytul));
  if (tytul == nullptr) std::cout << "\nNie znaleziono ksiazki o tytule " << ctytul << std::endl;
  return tytul;
}

}  // namespace

void Wstaw_tytul(const char* a, const char* b, const char* c) {
  if (!TTytul::Tekst_poprawny(a) || !TTytul::Tekst_poprawny(b) || !TTytul::Tekst_poprawny(c)) {
    return;
  }
  int indeks = 0;
  // The qualified name bypasses the binary search that Znajdz_tytul uses: titles may arrive in any
  // order, such as Tytul4 before Tytul1, and a binary search could miss a duplicate among them.
  if (Zasoby.TKol1<TTytul>::Szukaj(Szukaj_wg_Tytulu, indeks, const_cast<char*>(a)) != nullptr) {
    return;
  }
  TTytul* tytul = new (std::nothrow) TTytul(a, b, c, &Pozycje, &Rezerwacje);
  if (tytul == nullptr) return;
  // Until Wstaw is called the title belongs to this function, so a refusal here has to delete it.
  if (!Zasoby.Zmien(1)) {
    delete tytul;
    return;
  }
  Zasoby.Wstaw(tytul, 0);
}

void Szukaj_wyswietl_zasob(const char* b) {
  int indeks = 0;
  TTytul* tytul = Znajdz_tytul(b, indeks);
  if (tytul == nullptr) return;
  std::cout << "\nZnaleziono ksiazke: \n" << *tytul << "o indeksie: " << indeks << std::endl;
}

void Zwieksz_zasob(const char* ctytul, std::int16_t numer) {
  int ktory = 0;
  TTytul* tytul = Znajdz_tytul(ctytul, ktory);
  // A missing title needs no message here, as Znajdz_tytul has already printed one.
  if (tytul != nullptr) tytul->Wstaw_pozycje(nullptr, numer);
}

void Zmniejsz_zasob(const char* ctytul, std::int16_t numer) {
  int ktory = 0;
  TTytul* tytul = Znajdz_tytul(ctytul, ktory);
  if (tytul != nullptr) tytul->Usun_pozycje(numer);
}
