// How catalogue_check shows what its checks found: as compilers show their diagnostics (the
// line as found with a caret, a count at the end, colour when asked), or as one JSON document
// for tools.
#ifndef DIAGNOSTYKA_H
#define DIAGNOSTYKA_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "sprawdz.h"

// The widest a line shown under a message may be, in columns, the caret's and the "..." of a
// cut included.
constexpr std::size_t szerokosc_linii = 80;

// Writes tekst as a terminal may show it, by the character set of the LC_CTYPE locale: each
// character that Dlugosc_drukowalnego (konsola.h) passes as it is, every other byte as \xHH;
// the zero-width and bidirectional format characters (U+200B to U+200F, U+202A to U+202E,
// U+2060 to U+2064, U+2066 to U+2069, U+FEFF, the byte order mark), which a terminal shows as
// nothing or obeys, as the \xHH of each of their UTF-8 bytes, in every locale. Text already
// shown so (a message of the check) comes out unchanged but for those characters. Allocates
// nothing.
void Wypisz_widoczne(std::ostream& wy, const char* tekst, std::size_t dlugosc);

// Writes linia, a line of a file as found (raw bytes, no line end), as Wypisz_widoczne shows
// it, and on the next line a caret under byte column kolumna (from 1): under the character
// that holds the column's byte (a character one column wide, an escape four, the caret under
// its backslash), or just after the last one when the column is past the line's end (a column
// below 1 counts as 1). A line that would take more than szerokosc columns (at least 16) is
// cut around the caret, with "..." standing for each end left out. kolor: the caret in bold
// green, in SGR sequences of its own. Allocates nothing.
void Wypisz_linie_z_karetka(std::ostream& wy, const std::string& linia, int kolumna, bool kolor,
                            std::size_t szerokosc = szerokosc_linii);

// Writes the dlugosc bytes of tekst as the inside of a JSON string, valid UTF-8 whatever the
// bytes: '"' and '\' escaped, the C0 and C1 control characters, DEL and the format characters
// of Wypisz_widoczne as \u00XX / \uXXXX, every other valid UTF-8 character as it is, and a
// byte that is not part of one as the text \xHH (JSON "\\xHH"). Allocates nothing.
void Wypisz_json(std::ostream& wy, const char* tekst, std::size_t dlugosc);

enum class Format_raportu { tekst, json };

struct Ustawienia_raportu {
  Format_raportu format = Format_raportu::tekst;
  bool kolor = false;  // text only: the location bold, "error:" bold red, "note:" bold cyan
  bool linia = true;   // text only: the line as found and a caret under each message
  bool cicho = false;  // nothing of a sound file
};

// The report of the checks of one run, file after file, written to wy, which it only points
// to and which must outlive it. Writes as it is told and allocates nothing, so that memory
// running short never cuts a report in the middle of a file. Not copyable.
//
// Text: a sound file gives "FILE: 2 collections, 4 titles, 4 copies"; a damaged one each
// message as "FILE:LINE:COLUMN: error: MESSAGE" (or "note:"), each followed by its line and
// caret, then "FILE: too many errors, stopped after N [-fmax-errors=]" when the check stopped
// at its cap, then "N errors generated." File names as Wypisz_bezpiecznie (cytat.h) shows
// them. JSON: one document, {"files": [...]}, an entry for each file (see Uszkodzony).
class Raport_sprawdzenia {
 public:
  Raport_sprawdzenia(std::ostream& _wy, const Ustawienia_raportu& _ustawienia)
      : wy(_wy), ustawienia(_ustawienia) {}
  Raport_sprawdzenia(const Raport_sprawdzenia&) = delete;
  Raport_sprawdzenia& operator=(const Raport_sprawdzenia&) = delete;

  // Before the first file and after the last: the JSON document's frame; nothing in text.
  void Poczatek();
  void Koniec();
  // A sound file, nazwa, and the objects it holds.
  void Zdrowy(const char* nazwa, int kolekcje, int tytuly, int pozycje);
  // A damaged file, nazwa, and what its check found. In JSON an entry {"file", "checked":
  // true, "reason": null, "sound": false, "errors", "stopped", "objects": null, "diagnostics":
  // [{"kind": "error", "file", "line", "column", "message", "notes": [{"kind": "note", ...}]}]}
  // (a sound file's has "sound": true, "objects": {"collections", "titles", "copies"}).
  void Uszkodzony(const char* nazwa, const Wynik_sprawdzenia& wynik);
  // A file not checked, nazwa, and why: in JSON an entry with "checked": false and the
  // "reason"; nothing in text, where the program tells it on standard error.
  void Niesprawdzony(const char* nazwa, const char* przyczyna);

 private:
  void Komunikat_tekstem(const char* nazwa, const Komunikat_sprawdzenia& komunikat);
  // A message's JSON object, its closing brace left to the caller (an error's "notes" follow).
  void Komunikat_json(const char* nazwa, const Komunikat_sprawdzenia& komunikat, const char* wciecie);
  // The opening of a JSON entry, up to its "objects" field exclusive.
  void Wpis_json(const char* nazwa, bool sprawdzony, const char* przyczyna, bool zdrowy, int bledow,
                 bool przerwany);
  void Kolor(const char* sekwencja);

  std::ostream& wy;
  const Ustawienia_raportu ustawienia;
  int wpisow = 0;  // JSON entries written so far
};

#endif
