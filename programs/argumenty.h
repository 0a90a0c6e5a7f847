// The command line of the programs: --help and --version, and the usage errors.
#ifndef ARGUMENTY_H
#define ARGUMENTY_H

#include <vector>

// What a program tells of itself.
struct Opis_programu {
  const char* nazwa;   // as in its messages: "catalogue_builder"
  const char* uzycie;  // its arguments after the name, or "" for none: "[FILE...]"
  const char* opis;    // what it does, which files it reads and writes: lines ended by "\n"
};

// Reads argv[1] ... argv[argc - 1] in order. "--help" prints the usage on standard output and
// "--version" a version line; every argument after "--", and every other argument that does
// not begin with "-" ("-" itself included), goes to pliki; any other argument beginning with
// "-" is a usage error, told in one line on standard error, with the argument's bytes that the
// console would not show (see Dlugosc_drukowalnego in konsola.h) written as \xHH. Returns -1
// when the run goes on.
// Otherwise returns the status to end with, at the first argument that decides it: 0 after
// --help or --version, 2 after a usage error. Reads, writes and changes nothing else.
int Czytaj_argumenty(int argc, char** argv, const Opis_programu& opis,
                     std::vector<const char*>& pliki);

// The same for a program that takes no arguments: an argument that is not an option is a
// usage error too. Returns -1 when there are no arguments at all.
int Bez_argumentow(int argc, char** argv, const Opis_programu& opis);

// The start of a program that takes no arguments, called first in main: Przygotuj_proces (see
// proces.h), then Bez_argumentow. Returns -1 when the run goes on; otherwise the status to end
// with at once, once what --help or --version printed has been written out (1, with one line
// on standard error, when it could not be).
int Rozpocznij_bez_argumentow(int argc, char** argv, const Opis_programu& opis);

#endif
