// TRezerwacja: construction and listing.
#include "trez1.h"

#include <ostream>

#include "tklient5.h"
#include "ttytul4.h"

// Stores both links as given, null included, and lists a reservation by passing the stream to the
// title, then the client.
TRezerwacja::TRezerwacja(TTytul* _tytul, TDane_klienta* _klient)
    : tytul(_tytul), klient(_klient) {}

std::ostream& operator<<(std::ostream& a, const TRezerwacja& k) {
  if (k.Podaj_tytul() != nullptr) a << *k.Podaj_tytul();
  if (k.Podaj_klienta() != nullptr) a << *k.Podaj_klienta();
  return a << std::endl;
}
