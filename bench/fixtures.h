// Shared set-up of the benchmarks: scratch folder, catalogues, their object files and the clock.
// The two catalogues are built in the global registers; the clock times part of an iteration.
#ifndef BENCH_FIXTURES_H
#define BENCH_FIXTURES_H

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pomiar {

// The folder that holds every file the benchmarks write: a new one inside nadrzedny, removed
// with its contents by Usun_folder.
void Przygotuj_folder(const char* nadrzedny);
void Usun_folder();
const std::string& Folder();
std::string Sciezka(const std::string& nazwa);

// The whole content of a file; empty when it cannot be read.
std::string Przeczytaj_plik(const std::string& sciezka);

// The catalogues that are saved and loaded.
enum class Rodzaj {
  Builder,   // what catalogue_builder saves: Tytul1 ... Tytul4 sorted, copies 2 ... 5
  Table100,  // a full object table: the two registers, 49 titles, 49 copies
};

struct Katalog {
  std::string nazwa;   // "Builder" or "Table100": the last part of the benchmark names
  int tytuly = 0;      // titles and copies a load of the file leaves in the registers
  int pozycje = 0;
  std::string bajty;   // the object file exactly as Tablica_obiektow::Zapisz writes it
  std::vector<std::pair<std::size_t, std::size_t>> wiersze;  // offset and length of each line
  std::string plik;    // a file holding bajty, never rewritten: what the loads read
};

// Builds each catalogue once, saves it, keeps its bytes and checks that a load reads it back
// whole; for Builder also that the bytes equal tests/dane/proba1.txt. Leaves the registers
// empty. Returns 0, after a message on standard error, when any of it fails.
int Przygotuj_katalogi();
const Katalog& Podaj_katalog(Rodzaj rodzaj);

// Empties the registers, then builds the catalogue in Zasoby and Pozycje with the builder's
// operations. Objects are renumbered to the IDs they would have in a fresh program (titles and
// copies from 6 up, in order of creation), so that every save of it writes the same bytes.
void Zbuduj(Rodzaj rodzaj);

// Moves the process-wide ID counter so that the next ile objects get IDs in 100 ... 32767,
// clear of the registers' IDs, of -1 and of a wrap; returns the last ID handed out.
int Przesun_licznik(int ile);

// Timing of a part of an iteration, for benchmarks with manual time.
using Zegar = std::chrono::steady_clock;
inline double Sekundy(Zegar::time_point od, Zegar::time_point az) {
  return std::chrono::duration<double>(az - od).count();
}

}  // namespace pomiar

#endif
