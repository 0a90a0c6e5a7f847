// TWypozyczenie, a loan: a copy and the client who has it.
#ifndef TWYP1_H
#define TWYP1_H

#include <cstdint>
#include <iosfwd>

#include "pdc_ob.h"
#include "stale_katalogu.h"

class TDane_klienta;
class TPozycja;

// A loan. Points to its copy and its client without owning them. No program creates loans
// yet, and they have no format, so they are never saved.
class TWypozyczenie : public PDC_Obiekt {
 public:
  TWypozyczenie(TPozycja* _pozycja, TDane_klienta* _klient);

  TPozycja* Podaj_pozycje() const { return pozycja; }
  TDane_klienta* Podaj_klienta() const { return klient; }
  void Nadaj_pozycje(TPozycja* _pozycja) { pozycja = _pozycja; }
  void Nadaj_klienta(TDane_klienta* _klient) { klient = _klient; }

  // A code of its own, clear of the codes 0 to 3 that the catalogue class map files formats
  // under; no class map holds a format for it.
  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Wypozyczenie; }

 private:
  TPozycja* pozycja;
  TDane_klienta* klient;
};

// The copy listing, the client block, then one empty line; a missing copy or client is left out.
std::ostream& operator<<(std::ostream& a, const TWypozyczenie& k);

#endif
