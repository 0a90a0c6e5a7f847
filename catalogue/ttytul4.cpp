// TTytul: construction, its copies, its listing, comparator and predicate.
#include "ttytul4.h"

#include <cstring>
#include <new>
#include <ostream>

#include "form_ob.h"
#include "tpoz3.h"

// Fits a title's texts into fixed fields and manages copies through the linked pozycje, which may
// be null or hold copies of other titles. Insertion and removal therefore go by number across the
// whole collection, while Szukaj_pozycje filters by title. With dl at 20, a 25-character text
// keeps 19 characters and the zero.
void Kopiuj_tekst(char (&pole)[dl], const char* tekst) {
  std::size_t dlugosc = 0;
  if (tekst != nullptr) {
    while (dlugosc < dl - 1 && tekst[dlugosc] != '\0') ++dlugosc;
    std::memcpy(pole, tekst, dlugosc);
  }
  pole[dlugosc] = '\0';
}

TTytul::TTytul(const char* a, const char* b, const char* c, TKol1<TPozycja>* _pozycje,
               TKol1<TRezerwacja>* _rezerwacje)
    : pozycje(_pozycje), rezerwacje(_rezerwacje) {
  Kopiuj_tekst(nazwa, a);
  Kopiuj_tekst(autor, b);
  Kopiuj_tekst(ISBN, c);
}

int TTytul::Tekst_poprawny(const char* tekst) {
  // A word as the title format writes and reads one.
  return Format_obiektow::Dlugosc_slowa(tekst, dl) > 0;
}

void TTytul::Wstaw_pozycje(TWypozyczenie* _wypozyczenie, std::int16_t _numer) {
  if (pozycje == nullptr) return;
  int ktory = 0;
  // The linear search, named explicitly: it finds a number whatever the order of pozycje.
  if (pozycje->TKol1<TPozycja>::Szukaj(Szukaj_wg_Numeru, ktory, &_numer) != nullptr) return;
  TPozycja* pozycja = new (std::nothrow) TPozycja(_numer, this, _wypozyczenie);
  if (pozycja == nullptr) return;
  // Room comes first because Wstaw does not check capacity; on failure no collection holds the new
  // copy yet, so it is deleted here.
  if (!pozycje->Zmien(1)) {
    delete pozycja;
    return;
  }
  pozycje->Wstaw(pozycja, 0);
}

TPozycja* TTytul::Szukaj_pozycje() {
  if (pozycje == nullptr) return nullptr;
  TPozycja* const* elem = pozycje->Podaj_elem();
  for (int i = 0; i < pozycje->Podaj_ile(); ++i) {
    // Compares addresses, not texts: another title with the same name does not match. Null slots
    // are passed over.
    if (elem[i] != nullptr && elem[i]->Podaj_tytul() == this) return elem[i];
  }
  return nullptr;
}

void TTytul::Usun_pozycje(std::int16_t _numer) {
  if (pozycje == nullptr) return;
  int gdzie = 0;
  // A miss must not reach _Usun: a failed linear search leaves gdzie at 0, which is a valid index.
  if (pozycje->Szukaj(Szukaj_wg_Numeru, gdzie, &_numer) != nullptr) pozycje->_Usun(gdzie);
}

std::ostream& operator<<(std::ostream& a, const TTytul& k) {
  a << "Tytul: " << k.nazwa << std::endl;
  a << "Autor: " << k.autor << std::endl;
  a << "ISBN: " << k.ISBN << std::endl;
  return a;
}

int Porownaj_wg_Tytulu(const TTytul** a, const TTytul** b) {
  return std::strcmp((*a)->Podaj_nazwe(), (*b)->Podaj_nazwe());
}

int Szukaj_wg_Tytulu(TTytul* a, void* b) {
  return std::strcmp(a->Podaj_nazwe(), static_cast<const char*>(b));
}
