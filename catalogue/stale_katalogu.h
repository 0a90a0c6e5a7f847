// The catalogue's part of the object file's vocabulary: the class codes of the catalogue
// classes, their class names and the labels of a copy's links.
#ifndef STALE_KATALOGU_H
#define STALE_KATALOGU_H

#include <cstdint>

#include "stale_pliku.h"

// Written to every object file; must not change: files already written are read back by them.
// The framework's own (the table section, collections) are in stale_pliku.h.

// Class codes, each the position of the class's format in the catalogue class map (Mapa_bibl).
// Loans, reservations and clients have codes clear of the formats' 0 to 3, and no format: they
// are never written.
namespace Kod_klasy {
inline constexpr std::int16_t Tytul = 2;         // TTytul
inline constexpr std::int16_t Pozycja = 3;       // TPozycja
inline constexpr std::int16_t Wypozyczenie = 4;  // TWypozyczenie
inline constexpr std::int16_t Rezerwacja = 5;    // TRezerwacja
inline constexpr std::int16_t Dane_klienta = 6;  // TDane_klienta
}  // namespace Kod_klasy

// Class names of the definitions of titles and copies.
namespace Nazwa_klasy {
inline constexpr char Tytul[] = "TTytul";
inline constexpr char Pozycja[] = "TPozycja";
}  // namespace Nazwa_klasy

// Labels of a copy's links to its title and to its loan.
namespace Etykieta {
inline constexpr char Tytul[] = "TTytul";
inline constexpr char Wypozyczenie[] = "TWypozyczenie";
}  // namespace Etykieta

#endif
