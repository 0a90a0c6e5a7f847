// Object ID counter and the parts of the persistent object base that need no object table.
#include "pdc_ob.h"

#include <ostream>

std::int16_t PDC_Obiekt::nast_obiekt_ID = 0;

std::int16_t PDC_Obiekt::Podaj_nast_obiekt_ID() {
  // The counter is 16 bits wide, as the IDs in the object file are; past 32767 it wraps.
  nast_obiekt_ID = static_cast<std::int16_t>(nast_obiekt_ID + 1);
  return nast_obiekt_ID;
}

PDC_Obiekt::PDC_Obiekt() : obiekt_ID(Podaj_nast_obiekt_ID()) {}

PDC_Obiekt::~PDC_Obiekt() = default;

void PDC_Obiekt::Zarejestruj_powiazania(Tablica_obiektow*) {}

std::ostream& operator<<(std::ostream& a, const PDC_Obiekt&) { return a; }
