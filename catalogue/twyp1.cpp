// TWypozyczenie: construction and listing.
#include "twyp1.h"

#include <ostream>

#include "tklient5.h"
#include "tpoz3.h"

// Lists a loan through its copy and client; building one leaves the copy's own loan link unset,
// and that link decides whether "wypozyczony " is printed.
TWypozyczenie::TWypozyczenie(TPozycja* _pozycja, TDane_klienta* _klient)
    : pozycja(_pozycja), klient(_klient) {}

std::ostream& operator<<(std::ostream& a, const TWypozyczenie& k) {
  if (k.Podaj_pozycje() != nullptr) a << *k.Podaj_pozycje();
  if (k.Podaj_klienta() != nullptr) a << *k.Podaj_klienta();
  return a << std::endl;
}
