// TRezerwacja, a reservation: a title and the client who reserved it.
#ifndef TREZ1_H
#define TREZ1_H

#include <cstdint>
#include <iosfwd>

#include "pdc_ob.h"
#include "stale_katalogu.h"

class TDane_klienta;
class TTytul;

// A reservation. Points to its title and its client without owning them. No program creates
// reservations yet, and they have no format, so they are never saved.
class TRezerwacja : public PDC_Obiekt {
 public:
  TRezerwacja(TTytul* _tytul, TDane_klienta* _klient);

  TTytul* Podaj_tytul() const { return tytul; }
  TDane_klienta* Podaj_klienta() const { return klient; }
  void Nadaj_tytul(TTytul* _tytul) { tytul = _tytul; }
  void Nadaj_klienta(TDane_klienta* _klient) { klient = _klient; }

  // A code of its own, clear of the codes 0 to 3 that the catalogue class map files formats
  // under; no class map holds a format for it.
  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Rezerwacja; }

 private:
  TTytul* tytul;
  TDane_klienta* klient;
};

// The title block, the client block, then one empty line; a missing title or client is left out.
std::ostream& operator<<(std::ostream& a, const TRezerwacja& k);

#endif
