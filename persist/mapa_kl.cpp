// The generic class map.
#include "mapa_kl.h"

// Files each format at the position equal to its class code, so a lookup is a read by position;
// the virtual methods give neutral defaults.
Mapa_klas::Mapa_klas() = default;

Mapa_klas::~Mapa_klas() { formaty.Usun_kolekcje(); }

std::int16_t Mapa_klas::Kod_klasy_tablicy() const { return Kod_klasy::Tablica_obiektow; }

void Mapa_klas::Odtworz_obiekt(std::int16_t, std::int16_t, Tablica_obiektow*) {}

void Mapa_klas::Zakoncz_odczyt() {}

std::string Mapa_klas::Opis_obiektu(const PDC_Obiekt*) const { return {}; }

const char* Mapa_klas::Nazwa_kodu(std::int16_t) const { return nullptr; }

const char* Mapa_klas::Regula_wpisow() const { return nullptr; }

Format_obiektow* Mapa_klas::Podaj_format_wg_kod(std::int16_t kod_klasy) const {
  return formaty.Podaj(kod_klasy);
}

Format_obiektow* Mapa_klas::Podaj_format_tablicy() const {
  // The code comes from a virtual call, so an override in a derived map redirects this lookup too.
  return Podaj_format_wg_kod(Kod_klasy_tablicy());
}

int Mapa_klas::Dodaj_format(Format_obiektow* format, std::int16_t kod_klasy) {
  if (format == nullptr) {
    brak_pamieci = 1;
    return 0;
  }
  // With two formats filed only code 2 passes; 1 or 3 is refused without setting brak_pamieci.
  if (kod_klasy != formaty.Podaj_ile()) {
    delete format;
    return 0;
  }
  if (!formaty.Zmien(1)) {
    brak_pamieci = 1;
    delete format;
    return 0;
  }
  return formaty.Wstaw(format, kod_klasy);
}
