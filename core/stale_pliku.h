// The framework's part of the object file's vocabulary: its label texts, its class names and
// the class codes of its own classes.
#ifndef STALE_PLIKU_H
#define STALE_PLIKU_H

#include <cstdint>

// Written to every object file; must not change: files already written are read back by them.
// An application adds its own in one place of its own (the catalogue: catalogue/stale_katalogu.h).

// Label texts: a label is "<", its text, ">".
namespace Etykieta {
inline constexpr char Definicja_obiektu[] = "Definicja_obiektu";
inline constexpr char Koniec_definicji[] = "\\Definicja_obiektu";
inline constexpr char Nazwa_klasy[] = "Nazwa_klasy";
inline constexpr char Tablica_obiektow[] = "Tablica_obiektow";
inline constexpr char Koniec_tablicy[] = "\\Tablica_obiektow";
inline constexpr char Kod_klasy[] = "Kod_klasy";
inline constexpr char Obiekt_ID[] = "Obiekt_ID";
inline constexpr char Id[] = "id";
}  // namespace Etykieta

// Class names, the values of class-name lines.
namespace Nazwa_klasy {
inline constexpr char Tablica_obiektow[] = "Tablica_obiektow";
inline constexpr char Kolekcja[] = "TKol1";  // every collection, whatever its element type
}  // namespace Nazwa_klasy

// Class codes: the value of Podaj_kod_klasy and the position of the class's format in a class
// map. The table section's code only selects its format and is never written itself.
namespace Kod_klasy {
inline constexpr std::int16_t Tablica_obiektow = 0;
inline constexpr std::int16_t Kolekcja = 1;  // every TKol1<T>, whatever T
}  // namespace Kod_klasy

#endif
