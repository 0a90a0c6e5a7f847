// Object ID counter and the parts of the persistent object base that need no object table.
#include "pdc_ob.h"

#include <cstdint>
#include <ostream>

std::int16_t PDC_Obiekt::nast_obiekt_ID = 0;

std::int16_t PDC_Obiekt::Podaj_nast_obiekt_ID() {
  // The counter is 16 bits wide, as the IDs in the object file are. Past the largest ID it
  // starts again at 1; an ID that is then given twice makes the table that holds both
  // unsaveable, instead of one of them being left out of the file.
  nast_obiekt_ID = nast_obiekt_ID < INT16_MAX ? static_cast<std::int16_t>(nast_obiekt_ID + 1) : 1;
  return nast_obiekt_ID;
}

void PDC_Obiekt::Nadaj_obiekt_ID(std::int16_t _obiekt_ID) {
  obiekt_ID = _obiekt_ID;
  if (_obiekt_ID > nast_obiekt_ID) nast_obiekt_ID = _obiekt_ID;
}

PDC_Obiekt::PDC_Obiekt() : obiekt_ID(Podaj_nast_obiekt_ID()) {}

PDC_Obiekt::~PDC_Obiekt() = default;

void PDC_Obiekt::Zarejestruj_powiazania(Tablica_obiektow*) {}

std::ostream& operator<<(std::ostream& a, const PDC_Obiekt&) { return a; }
