// What every group of benchmarks shares: the scratch folder, the sets of objects that are saved
// and loaded, the shape and sizes of the scaling graphs, and the timing of part of an iteration.
#ifndef BENCH_POMIAR_H
#define BENCH_POMIAR_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class Mapa_klas;
class Tablica_obiektow;

namespace pomiar {

// The folder that holds every file the benchmarks write: made by main in the folder that
// KATALOG_BENCH_DIR names (else TMPDIR, else /tmp) and removed with its contents at the end.
std::string Sciezka(const std::string& nazwa);

// The whole content of a file; empty when it cannot be read.
std::string Przeczytaj_plik(const std::string& sciezka);

// A set of objects that the benchmarks save and load through the object table, built on first
// use and kept to the end of the run. Its object file is saved once, checked to load back as
// saved, and never rewritten: the loads and the floors read it. When any of that failed, Blad()
// says why and the benchmarks of the set stop with it. Not copyable.
class Zbior {
 public:
  Zbior() = default;
  Zbior(const Zbior&) = delete;
  Zbior& operator=(const Zbior&) = delete;
  virtual ~Zbior() = default;

  const char* Blad() const { return blad.empty() ? nullptr : blad.c_str(); }
  const std::string& Nazwa() const { return nazwa; }  // "Table100", "Scale_1000", ...
  int Pojemnosc() const { return pojemnosc; }         // of the tables that hold the set
  int Obiekty() const { return obiekty; }             // the entries a registration makes
  const std::string& Plik() const { return plik; }
  const std::string& Bajty() const { return bajty; }  // the file, as Zapisz writes it
  const std::vector<std::pair<std::size_t, std::size_t>>& Wiersze() const { return wiersze; }

  // Gives the table the class map of a save, valid as long as the set, and registers the set's
  // objects in it, as a program does before Zapisz.
  virtual void Zarejestruj(Tablica_obiektow& tablica) = 0;
  // A new class map that loads into containers of the set's own, empty until a load.
  virtual std::unique_ptr<Mapa_klas> Mapa_odczytu() = 0;
  // Deletes what the loads made, leaving those containers empty.
  virtual void Oproznij() = 0;

  // 1 when the table, just loaded, writes the set's file byte for byte again: every object
  // came back with its attributes, and every link to the right object.
  int Wczytany_caly(Tablica_obiektow& tablica) const;

 protected:
  // Called by a derived constructor once the objects are built: saves them to the file
  // _nazwa.txt through a table of _pojemnosc entries, keeps the bytes and loads them back once.
  void Utrwal(const std::string& _nazwa, int _pojemnosc);

 private:
  std::string blad;
  std::string nazwa;
  int pojemnosc = 0;
  int obiekty = 0;
  std::string plik;
  std::string bajty;
  std::vector<std::pair<std::size_t, std::size_t>> wiersze;  // offset and length of each line
};

// The full 100-object table of the catalogue: the two registers, 49 titles and 49 copies, built
// with the builder's operations in the registers Zasoby and Pozycje, which hold it from then on.
Zbior& Katalog();

// The scaling graphs. The graph of n objects is one collection holding n - 1 nodes in order;
// node i holds the number Numer(i) and links to node Poprzednik(i), an earlier one, so that
// registering the collection never goes deeper than one link.
constexpr int rozmiary_grafow[] = {100, 1000, 10000, 30000};
constexpr int Poprzednik(int i) { return i == 0 ? -1 : i / 2; }  // -1: no link
constexpr std::int16_t Numer(int i) { return static_cast<std::int16_t>((i * 7) % 32768 - 16384); }
// The graph of n objects, as a class of the benchmarks' own saves it (graf.cpp); n must be one
// of rozmiary_grafow.
Zbior& Graf(int n);

// Gives a benchmark one run per graph size, state.range(0) being the size. A benchmark named
// "Scale/OP" reports as Scale/OP/n, and the report gives the growth of every such OP; each OP
// that is neither a floor nor another library's must grow linearly.
void Na_rozmiarach(benchmark::internal::Benchmark* b);

// Stops the run of a benchmark that failed its check, with the reason; katalog_bench then exits
// with status 1 once every benchmark has run.
void Przerwij(benchmark::State& state, const char* przyczyna);

// The time of parts of an iteration, for benchmarks with manual time.
class Stoper {
 public:
  void Start() { od = Zegar::now(); }
  void Stop() { sekundy += std::chrono::duration<double>(Zegar::now() - od).count(); }
  double Sekundy() const { return sekundy; }

 private:
  using Zegar = std::chrono::steady_clock;
  Zegar::time_point od;
  double sekundy = 0;
};

}  // namespace pomiar

#endif
