// What every group of benchmarks shares: how a benchmark is added, the scratch folder, the sets
// of objects that are saved and loaded, and the shape and sizes of the scaling graphs.
#ifndef BENCH_POMIAR_H
#define BENCH_POMIAR_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mapa_klas;
class Tablica_obiektow;

namespace pomiar {

// A group of benchmarks is one source file with a function void pomiar::F() that adds them,
// and one line katalog_bench_grupa(FILE F) in bench/CMakeLists.txt; main calls every F.
//
// A benchmark repeats an operation. The operation returns the seconds of the part of it that is
// timed, or a negative value after a failed check, with the reason in blad; katalog_bench then
// stops that benchmark and exits with status 1 at the end.
using Operacja = std::function<double(std::string& blad)>;
// Makes an operation ready (builds its set, saves the file it reads) at the start of each run
// of its benchmark; an empty Operacja, with the reason in blad, when it cannot.
using Przygotowanie = std::function<Operacja(std::string& blad)>;

// Adds the benchmark nazwa.
void Dodaj(const std::string& nazwa, Przygotowanie przygotuj);

// Adds the benchmark Ratio/A/over/B, once every group has added its benchmarks: it does the
// benchmarks a and b in turn, b first on every other iteration, so that both meet the machine in
// the same state (on a shared machine every operation runs about 1.5 times slower at times, from
// one second to the next), and reports the ratio of their total times, their mean difference,
// and granica, the largest ratio that meets the target (0: none). Left out, with a message, when
// a or b is not built.
void Dodaj_cel(const std::string& a, const std::string& b, double granica);

// Adds the benchmark "Scale/" + op + "/n" for every graph size n, made ready by przygotuj(n).
// When liniowy, its time must grow linearly with n: each size's time over the previous size's
// is a target of Dodaj_cel, met by a log-log slope of at most 1.15.
void Dodaj_skale(const std::string& op, const std::function<Przygotowanie(int n)>& przygotuj,
                 bool liniowy);

// The time of parts of an operation.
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
  // The parse limit (granica.h): the set's objects made from its file's bytes into the
  // containers of the loads, as the simplest reader of this file would. Returns 1 when it ran;
  // 0 for a set that has no such reader.
  virtual int Czytaj_granica(const std::string&) { return 0; }
  // 1 when what Czytaj_granica made, registered as a save registers the set, writes the set's
  // file byte for byte again.
  virtual int Granica_cala() { return 0; }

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

// The catalogue of n objects, loaded through the catalogue's own class map (Mapa_bibl), which
// makes every title and copy in the registers the catalogue has: the two registers, then
// Tytuly_katalogu(n) titles and the rest copies, each copy of title j % Tytuly_katalogu(n)
// numbered Numer(j). Title i has the texts of Tytul_katalogu(i). n must be one of
// rozmiary_grafow.
constexpr int Tytuly_katalogu(int n) { return (n - 2) / 2; }
struct Teksty_tytulu {
  std::string nazwa, autor, isbn;
};
Teksty_tytulu Tytul_katalogu(int i);
Zbior& Katalog_skali(int n);

// The preparation of an operation on a set: the set, then krok(set, blad) as the operation.
Przygotowanie Na_zbiorze(std::function<Zbior&()> zbior, double (*krok)(Zbior&, std::string&));

}  // namespace pomiar

#endif
