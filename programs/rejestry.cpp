// Definitions of the five global registers; their order here is the order of their IDs.
#include "rejestry.h"

TKol3<TDane_klienta> Klienci;
TKol3<TTytul> Zasoby;
TKol3<TPozycja> Pozycje;
TKol3<TWypozyczenie> Wypozyczenia;
TKol3<TRezerwacja> Rezerwacje;

void Oproznij_rejestry() {
  Wypozyczenia.Usun_kolekcje();
  Rezerwacje.Usun_kolekcje();
  Pozycje.Usun_kolekcje();
  Klienci.Usun_kolekcje();
  Zasoby.Usun_kolekcje();
}
