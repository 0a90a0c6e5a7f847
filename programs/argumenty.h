// The command line of the programs: --help and --version, a program's own options, and the
// usage errors.
#ifndef ARGUMENTY_H
#define ARGUMENTY_H

#include <vector>

// One entry of the list of options that --help prints: how the option is written and what it
// does. A description of several lines separates them with "\n"; each is indented under the
// first.
struct Opcja_w_pomocy {
  const char* zapis;  // "-q, --quiet"
  const char* opis;   // "print nothing for a sound file"
};

// What a program tells of itself.
struct Opis_programu {
  const char* nazwa;   // as in its messages: "catalogue_builder"
  const char* uzycie;  // its arguments after the name, or "" for none: "[FILE...]"
  const char* opis;    // what it does, which files it reads and writes: lines ended by "\n"
  // Its own options, listed by --help before --help and --version, up to an entry whose zapis
  // is null; null for a program with none. Only pointed to.
  const Opcja_w_pomocy* opcje = nullptr;
};

// The options of a program's own, beyond --help and --version, which Czytaj_argumenty hands
// to it one at a time. Not copied: Czytaj_argumenty only points to it while it runs.
class Opcje_programu {
 public:
  // Takes argument, which begins with "-" and is none of "-", "--", "--help" and "--version".
  // Returns null when it took the option. Otherwise returns the start of the one-line usage
  // error that names the argument: "unrecognized option" for one it does not know, a phrase of
  // its own ("invalid value in") for a value it refuses; it prints nothing itself.
  virtual const char* Przyjmij(const char* argument) = 0;

 protected:
  ~Opcje_programu() = default;
};

// Reads argv[1] ... argv[argc - 1] in order. "--help" prints the usage on standard output and
// "--version" a version line; every argument after "--", and every other argument that does
// not begin with "-" ("-" itself included), goes to pliki; any other argument beginning with
// "-" goes to wlasne->Przyjmij, and when it refuses it, or wlasne is null, is a usage error,
// told in one line on standard error, with the argument's bytes that the console would not
// show (see Dlugosc_drukowalnego in konsola.h) written as \xHH. Returns -1 when the run goes on.
// Otherwise returns the status to end with, at the first argument that decides it: 0 after
// --help or --version, 2 after a usage error. Reads, writes and changes nothing else.
int Czytaj_argumenty(int argc, char** argv, const Opis_programu& opis,
                     std::vector<const char*>& pliki, Opcje_programu* wlasne = nullptr);

// The same for a program that takes no arguments: an argument that is not an option is a
// usage error too. Returns -1 when there are no arguments at all.
int Bez_argumentow(int argc, char** argv, const Opis_programu& opis);

// The start of a program that takes no arguments, called first in main: Przygotuj_proces (see
// proces.h), then Bez_argumentow. Returns -1 when the run goes on; otherwise the status to end
// with at once, once what --help or --version printed has been written out (1, with one line
// on standard error, when it could not be).
int Rozpocznij_bez_argumentow(int argc, char** argv, const Opis_programu& opis);

#endif
