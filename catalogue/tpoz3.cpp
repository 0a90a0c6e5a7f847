// TPozycja: construction, listing, comparator and predicate.
#include "tpoz3.h"

#include <ostream>

#include "ttytul4.h"

namespace {

// Listing prints the copy's own line and hands over to its title, while comparator and predicate
// share one sign rule, here 3 against 7 giving 0 - 1 = -1.
int Znak_roznicy(int a, int b) { return (a > b) - (a < b); }

}  // namespace

TPozycja::TPozycja(std::int16_t _numer, TTytul* _tytul, TWypozyczenie* _wypozyczenie)
    : Numer(_numer), tytul(_tytul), wypozyczenie(_wypozyczenie) {}

std::ostream& operator<<(std::ostream& a, const TPozycja& k) {
  if (k.Podaj_wypozyczenie() != nullptr) a << "wypozyczony ";
  a << "Numer: " << k.Podaj_Numer() << std::endl;
  // The title prints only its three texts, not its copies, so the listing cannot loop back here.
  if (k.Podaj_tytul() != nullptr) a << *k.Podaj_tytul();
  return a;
}

int Porownaj_wg_Numeru(const TPozycja** a, const TPozycja** b) {
  return Znak_roznicy((*a)->Podaj_Numer(), (*b)->Podaj_Numer());
}

int Szukaj_wg_Numeru(TPozycja* a, void* b) {
  return Znak_roznicy(a->Podaj_Numer(), *static_cast<const std::int16_t*>(b));
}
