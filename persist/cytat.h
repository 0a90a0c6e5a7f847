// Text of a file or of the program's data, quoted so that it can be shown anywhere: in a
// message, on a terminal, in a log.
#ifndef CYTAT_H
#define CYTAT_H

#include <cstddef>
#include <iosfwd>
#include <string>

// tekst as it can be shown anywhere: each character the console shows as it is, by the
// character set of the locale (Dlugosc_drukowalnego, konsola.h: printable ASCII, and valid
// printable UTF-8 in a UTF-8 locale), but the zero-width and directional format characters and
// the byte order mark; every other byte as \xHH. A space stays a space.
std::string Bezpieczny_tekst(const char* tekst, std::size_t dlugosc);
// The same for a zero-terminated text, written to wy without allocating anything.
std::ostream& Wypisz_bezpiecznie(std::ostream& wy, const char* tekst);
// The same into dokad, which has room for miejsce bytes (at least 1): as many characters of
// tekst as fit whole, terminated. Returns the length written. Allocates nothing.
std::size_t Zapisz_bezpiecznie(char* dokad, std::size_t miejsce, const char* tekst, std::size_t dlugosc);
// "tekst", made safe, with "..." before the closing quote when it was cut (uciety), into dokad
// as Zapisz_bezpiecznie writes. Returns the length written.
std::size_t Zapisz_cytat(char* dokad, std::size_t miejsce, const char* tekst, std::size_t dlugosc, bool uciety);

#endif
