// Sprawdz_plik: whether an object file is sound for a class map, and each place where it is not.
#ifndef SPRAWDZ_H
#define SPRAWDZ_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cytat.h"  // Bezpieczny_tekst, Wypisz_bezpiecznie

class Mapa_klas;

// One place of a checked file: an error, or a note on the error before it. Lines and columns
// count from 1, columns in bytes (as editors that jump to a place count them). Text of the
// file in tresc is quoted safe to show: what Dlugosc_drukowalnego (console/konsola.h) does not
// pass is written as \xHH.
struct Komunikat_sprawdzenia {
  int wiersz;
  int kolumna;
  bool uwaga;          // a related place of the error before it; otherwise an error
  std::string tresc;   // the message
  std::string linia;   // the line of the file it names as found, without its line end, for a
                       // program that shows it (raw bytes); empty at the end of the file
};

// How a check reports.
struct Opcje_sprawdzenia {
  int max_bledow = 0;  // the errors told at most (each with its notes); 0: every one
};

// What one check found. Holds copies only; copyable.
class Wynik_sprawdzenia {
 public:
  // The errors, each followed by its notes, in the order of the places they name. Empty for a
  // sound file and for one that was not checked.
  const std::vector<Komunikat_sprawdzenia>& Komunikaty() const { return komunikaty; }
  // How many of the messages are errors.
  int Ile_bledow() const;
  // Whether the check stopped at Opcje_sprawdzenia::max_bledow with more to tell.
  bool Przerwany() const { return przerwany; }
  // Why the file could not be checked at all (it cannot be opened or read, memory ran out, also
  // in the class map as it made the file's objects, the table or the class map cannot load),
  // for a message to a person; null when it was checked.
  const char* Przyczyna() const { return sprawdzony ? nullptr : przyczyna; }
  // How many objects of class code kod_klasy the load made and registered.
  int Ile_obiektow(std::int16_t kod_klasy) const;

 private:
  friend class Sprawdzenie;

  std::vector<Komunikat_sprawdzenia> komunikaty;
  std::vector<std::int16_t> kody;  // the class code of each registered object, in table order
  bool sprawdzony = false;
  bool przerwany = false;
  char przyczyna[160] = "";  // a copy: memory running short must not stop it being told
};

// Checks the object file nazwa against mapa_klas. The file is sound when a load of it through
// mapa_klas into a table of pojemnosc objects, followed by a save of that table (as
// catalogue_reloader does with Tablica_obiektow()), would write it back byte for byte, and the
// save would not refuse the table. The load is that of Tablica_obiektow::Odczytaj: the file is
// opened, refused and read as a load opens, refuses and reads it, and the same readers and the
// same calls of the class map (Odtworz_obiekt for every entry of the table section) make and
// fill the objects. Nothing is written to any file.
//
// Returns 1 when the file is sound. Returns 0 otherwise: with wynik.Komunikaty() naming, for
// each part of the file that a save would not write back as it stands, its first such place
// (an error, and notes where a related place helps); or, when the file could not be checked at
// all, with no message and the reason in wynik.Przyczyna(). A class map that could not make an
// object for an entry it has a format for (its memory ran out) leaves the file unchecked. No
// exception of its own leaves it: memory running short ends the check with a reason, also
// where the class map's own allocation throws std::bad_alloc.
//
// Ownership: the check makes no object of its own beyond the time of the call. Every object
// the class map creates stays where the map puts it, and the caller deletes it afterwards,
// whatever the result (the catalogue's map puts titles and copies into the registers it was
// given: empty them with Usun_kolekcje); the objects then hold what the check left in them, not
// what a load would. As in a load, their IDs move the process-wide ID counter past them.
// mapa_klas is only pointed to and must be ready for a load, as for Odczytaj: a map that keeps
// state from one load to the next wants a fresh one.
std::int16_t Sprawdz_plik(const char* nazwa, Mapa_klas* mapa_klas, int pojemnosc, Wynik_sprawdzenia& wynik,
                         const Opcje_sprawdzenia& opcje = {});

// The same for the dlugosc bytes at dane (read from standard input, say), checked as the file
// that holds them would be once it had been opened and read.
std::int16_t Sprawdz_tresc(const char* dane, std::size_t dlugosc, Mapa_klas* mapa_klas, int pojemnosc,
                           Wynik_sprawdzenia& wynik, const Opcje_sprawdzenia& opcje = {});

#endif
