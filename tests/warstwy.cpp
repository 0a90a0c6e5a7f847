// A program that uses only the object core (a persistent class of its own in a collection), as
// another project may: it must link with the framework library and nothing else.
#include <cstdio>
#include <new>

#include "kol2_3.h"
#include "pdc_ob.h"

namespace {

struct Liczba : PDC_Obiekt {
  explicit Liczba(int _wartosc) : wartosc(_wartosc) {}
  std::int16_t Podaj_kod_klasy() const override { return 2; }
  int wartosc;
};

}  // namespace

int main() {
  TKol4<Liczba> liczby;
  for (int i = 0; i < 3; ++i) {
    Liczba* liczba = new (std::nothrow) Liczba(i);
    if (liczba == nullptr || !liczby.Zmien(1)) {
      delete liczba;
      std::fprintf(stderr, "out of memory\n");
      return 1;
    }
    liczby.Wstaw(liczba, 0);
  }
  const int dobrze = liczby.Podaj_ile() == 3 && liczby.Podaj(0)->wartosc == 2 &&
                     liczby.Podaj(2)->wartosc == 0 && liczby.Podaj_kod_klasy() == 1;
  liczby.Usun_kolekcje();
  if (!dobrze) std::fprintf(stderr, "the collection does not hold what was put in it\n");
  return dobrze ? 0 : 1;
}
