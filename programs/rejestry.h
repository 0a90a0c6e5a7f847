// The five global registers that both programs share, and their emptying at the end of a run.
#ifndef REJESTRY_H
#define REJESTRY_H

#include "kol2_2.h"
#include "tklient5.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"
#include "twyp1.h"

// Constructed before main, in this order, so that they take the object IDs 1 to 5. Each owns
// its elements; none is saved but Zasoby and Pozycje.
extern TKol3<TDane_klienta> Klienci;
extern TKol3<TTytul> Zasoby;         // every title
extern TKol3<TPozycja> Pozycje;      // every copy of every title
extern TKol3<TWypozyczenie> Wypozyczenia;
extern TKol3<TRezerwacja> Rezerwacje;

// Usun_kolekcje on Wypozyczenia, Rezerwacje, Pozycje, Klienci and Zasoby, in that order:
// deletes every copy, then every title.
void Oproznij_rejestry();

#endif
