// TTytul, a title of the catalogue: its listing, its comparator and search predicate, and the
// text fields that every catalogue class uses.
#ifndef TTYTUL4_H
#define TTYTUL4_H

#include <cstdint>
#include <iosfwd>

#include "kol1_3.h"
#include "pdc_ob.h"
#include "stale_katalogu.h"

class TPozycja;
class TRezerwacja;
class TWypozyczenie;

// Size of a text field: at most dl - 1 characters and the terminating zero.
const int dl = 20;

// Copies tekst into pole, cut after dl - 1 characters; a null tekst gives an empty field.
void Kopiuj_tekst(char (&pole)[dl], const char* tekst);

// A title: name, author and ISBN, and links to the collections that hold its copies and its
// reservations. Points to both collections without owning them; deleting a title deletes
// nothing else.
class TTytul : public PDC_Obiekt {
 public:
  // Texts are cut to dl - 1 characters; the collections are linked, not copied.
  TTytul(const char* a, const char* b, const char* c, TKol1<TPozycja>* _pozycje,
         TKol1<TRezerwacja>* _rezerwacje);

  // Adds a copy numbered _numer, on the given loan, at position 0 of pozycje, unless a copy
  // with that number is there already. Silent when the number is taken or memory is short;
  // nothing is left half-inserted.
  void Wstaw_pozycje(TWypozyczenie* _wypozyczenie, std::int16_t _numer);

  // The first copy in pozycje whose title is this one, or null.
  TPozycja* Szukaj_pozycje();

  // Removes and deletes the copy numbered _numer, looked up with the search of pozycje's own
  // class (for a TKol3 a binary search, sound only while pozycje is sorted by number). Looks
  // at the number alone, whatever title the copy belongs to; silent when nothing is found.
  void Usun_pozycje(std::int16_t _numer);

  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Tytul; }

  const char* Podaj_nazwe() const { return nazwa; }
  const char* Podaj_autora() const { return autor; }
  const char* Podaj_ISBN() const { return ISBN; }
  TKol1<TPozycja>* Podaj_pozycje() const { return pozycje; }
  TKol1<TRezerwacja>* Podaj_rezerwacje() const { return rezerwacje; }

  // 1 when tekst can be stored in a field and read back from an object file intact: 1 to
  // dl - 1 characters, none of them white space (that of the classic "C" locale, which the
  // reader splits words at, whatever the locale). Otherwise 0.
  static int Tekst_poprawny(const char* tekst);

 private:
  friend class Format_tytulu;  // reads and writes the three texts in place
  friend std::ostream& operator<<(std::ostream& a, const TTytul& k);

  char nazwa[dl];
  char autor[dl];
  char ISBN[dl];
  TKol1<TPozycja>* pozycje;
  TKol1<TRezerwacja>* rezerwacje;
};

// The title block: "Tytul: ", "Autor: " and "ISBN: " lines.
std::ostream& operator<<(std::ostream& a, const TTytul& k);

// Orders titles by name, as strcmp does.
int Porownaj_wg_Tytulu(const TTytul** a, const TTytul** b);

// Compares a title's name with the text that b points to, as strcmp does.
int Szukaj_wg_Tytulu(TTytul* a, void* b);

#endif
