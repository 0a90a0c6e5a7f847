// Naprawa: an object file whose table section the reader gives up on, mended so that the check
// can read its definitions all the same and name their damages too. The check's own part of
// Sprawdz_plik (sprawdz.cpp); not a header of the framework's interface.
#ifndef NAPRAWA_H
#define NAPRAWA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Format_obiektow;
class Rejestr_tokenow;

// The mended text, and of each of its lines the file's line it stands for (a line put in stands
// for the line after it) and whether it was put in or follows where lines were taken out; and
// the numbers that end the lines taken out or replaced, which may be IDs of entries it lost.
struct Naprawa {
  std::string tekst;
  std::vector<std::size_t> z_pliku;
  std::vector<bool> naprawiona;
  std::vector<std::int16_t> utracone;
};

// Reads the table section of bajty with format_tablicy (the class map's) as a load reads it,
// but without a class map, so that nothing is made, and records its tokens in rejestr. Returns
// where the read ended, and in cala whether the section read whole.
std::size_t Czytaj_sekcje(const std::string& bajty, Format_obiektow& format_tablicy, Rejestr_tokenow& rejestr,
                          bool& cala);

// Mends bajty, whose table section format (the class map's) does not read whole: where the
// reader gives up, a line is taken out, or the label it asked for is put in or stands for the
// line, whichever lets it read furthest; again, a few times at most. Returns whether the section
// then reads whole. Reads only; creates no object. Memory running short throws std::bad_alloc.
bool Napraw_sekcje(const std::string& bajty, Format_obiektow& format_tablicy, Naprawa& naprawa);

#endif
