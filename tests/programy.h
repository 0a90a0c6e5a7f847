// The two programs as the tests that run them from outside see them: what each reads, what it
// writes and what it prints. The including test defines KATALOG_BUILDER and KATALOG_RELOADER.
#ifndef PROGRAMY_H
#define PROGRAMY_H

#include <string>

#include "wsparcie.h"

struct Program {
  const char* nazwa;
  const char* sciezka;
  const char* cel;          // the file it writes
  const char* transkrypt;   // what it prints, in tests/dane
  bool czyta;               // it reads proba1.txt first
};

inline const Program programy[] = {
    {"catalogue_builder", KATALOG_BUILDER, "proba1.txt", "builder_wyjscie.txt", false},
    {"catalogue_reloader", KATALOG_RELOADER, "proba2.txt", "reloader_wyjscie.txt", true},
};

// Puts into folder what the program reads: for the reloader, the builder's file.
inline void Przygotuj(const Program& program, const Folder_tymczasowy& folder) {
  if (program.czyta) Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
}

// The folder's entries after a run that leaves only what it read and what it wrote.
inline std::string Zawartosc_po(const Program& program) {
  return program.czyta ? "proba1.txt proba2.txt" : "proba1.txt";
}

#endif
