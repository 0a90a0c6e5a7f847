// TPozycja, one physical copy of a title: its listing, its comparator and search predicate.
#ifndef TPOZ3_H
#define TPOZ3_H

#include <cstdint>
#include <iosfwd>

#include "pdc_ob.h"
#include "stale_katalogu.h"

class TTytul;
class TWypozyczenie;

// A copy, known by its number, linked to its title and, while lent, to its loan. Owns neither;
// either link may be null.
class TPozycja : public PDC_Obiekt {
 public:
  TPozycja(std::int16_t _numer, TTytul* _tytul, TWypozyczenie* _wypozyczenie);

  TTytul* Podaj_tytul() const { return tytul; }
  TWypozyczenie* Podaj_wypozyczenie() const { return wypozyczenie; }
  std::int16_t Podaj_Numer() const { return Numer; }
  void Nadaj_tytul(TTytul* _tytul) { tytul = _tytul; }
  void Nadaj_wypozyczenie(TWypozyczenie* _wypozyczenie) { wypozyczenie = _wypozyczenie; }
  void Nadaj_numer(std::int16_t _numer) { Numer = _numer; }

  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Pozycja; }

 private:
  std::int16_t Numer;
  TTytul* tytul;
  TWypozyczenie* wypozyczenie;  // null when the copy is not lent
};

// The copy line ("wypozyczony " first while lent, then "Numer: "), then the title block of its
// title; a copy without a title lists its copy line alone.
std::ostream& operator<<(std::ostream& a, const TPozycja& k);

// Orders copies by number, ascending.
int Porownaj_wg_Numeru(const TPozycja** a, const TPozycja** b);

// The sign of a's number compared with the std::int16_t that b points to.
int Szukaj_wg_Numeru(TPozycja* a, void* b);

#endif
