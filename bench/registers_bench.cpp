// Benchmarks of the in-memory registers at 10^2, 10^3 and 10^4 titles.
// Wstaw_tytul into an empty register, Sortuj, and 10^3 lookups with each Szukaj variant on a
// sorted register.
#include "benchmarks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "fixtures.h"
#include "operacje.h"
#include "rejestry.h"

namespace pomiar {

namespace {

constexpr int ile_wyszukan = 1000;

// n distinct title names, "Tytul" and five digits, in an order far from sorted: the i-th is
// Tytul<(i * 7919 + 13) mod n>, and 7919 is prime to every n of the form 2^a 5^b.
std::vector<std::string> Nazwy(int n) {
  std::vector<std::string> nazwy;
  nazwy.reserve(static_cast<std::size_t>(n));
  char nazwa[20];
  for (long i = 0; i < n; ++i) {
    std::snprintf(nazwa, sizeof nazwa, "Tytul%05ld", (i * 7919 + 13) % n);
    nazwy.emplace_back(nazwa);
  }
  return nazwy;
}

// The keys of the lookups: ile_wyszukan names of the register, spread over it.
std::vector<std::string> Klucze(const std::vector<std::string>& nazwy) {
  std::vector<std::string> klucze;
  klucze.reserve(ile_wyszukan);
  for (long i = 0; i < ile_wyszukan; ++i) {
    const long ktory = (i * 104729 + 7) % static_cast<long>(nazwy.size());
    klucze.push_back(nazwy[static_cast<std::size_t>(ktory)]);
  }
  return klucze;
}

void Wypelnij(const std::vector<std::string>& nazwy) {
  Oproznij_rejestry();
  for (const std::string& nazwa : nazwy) Wstaw_tytul(nazwa.c_str(), "Autor", "ISBN");
}

int Posortowany() {
  TTytul* const* elem = Zasoby.Podaj_elem();
  for (int i = 1; i < Zasoby.Podaj_ile(); ++i) {
    if (std::strcmp(elem[i - 1]->Podaj_nazwe(), elem[i]->Podaj_nazwe()) >= 0) return 0;
  }
  return 1;
}

// An order unrelated to the names (FNV-1a of the name), to undo a sort between iterations.
std::uint32_t Skrot(const char* tekst) {
  std::uint32_t skrot = 2166136261u;
  for (; *tekst != '\0'; ++tekst) {
    skrot = (skrot ^ static_cast<unsigned char>(*tekst)) * 16777619u;
  }
  return skrot;
}

int Porownaj_wg_skrotu(const TTytul** a, const TTytul** b) {
  const std::uint32_t sa = Skrot((*a)->Podaj_nazwe());
  const std::uint32_t sb = Skrot((*b)->Podaj_nazwe());
  if (sa != sb) return sa < sb ? -1 : 1;
  return std::strcmp((*a)->Podaj_nazwe(), (*b)->Podaj_nazwe());
}

// Manual time: n calls of Wstaw_tytul into an empty register; emptying it is not timed.
void BM_WstawTytul(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> nazwy = Nazwy(n);
  Oproznij_rejestry();
  for (auto _ : state) {
    const Zegar::time_point od = Zegar::now();
    for (const std::string& nazwa : nazwy) Wstaw_tytul(nazwa.c_str(), "Autor", "ISBN");
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (Zasoby.Podaj_ile() != n) {
      state.SkipWithError("Wstaw_tytul refused a title");
      break;
    }
    Zasoby.Usun_kolekcje();
  }
  Oproznij_rejestry();
}

// Manual time: Sortuj by title of a register in scrambled order; the scrambling is not timed.
void BM_Sortuj(benchmark::State& state) {
  Wypelnij(Nazwy(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    Zasoby.Sortuj(Porownaj_wg_skrotu);
    const Zegar::time_point od = Zegar::now();
    Zasoby.Sortuj(Porownaj_wg_Tytulu);
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
  }
  if (!Posortowany()) state.SkipWithError("Sortuj left the register out of order");
  Oproznij_rejestry();
}

// 1: TKol1<T>::Szukaj (linear), 2: TKol2<T>::Szukaj (lower bound), 3: TKol3<T>::Szukaj (exact);
// each called by its qualified name, as the program does, so no other override runs.
template <int wariant>
TTytul* Szukaj(char* klucz, int& ktory) {
  if constexpr (wariant == 1) {
    return Zasoby.TKol1<TTytul>::Szukaj(Szukaj_wg_Tytulu, ktory, klucz);
  } else if constexpr (wariant == 2) {
    return Zasoby.TKol2<TTytul>::Szukaj(Szukaj_wg_Tytulu, ktory, klucz);
  } else {
    return Zasoby.TKol3<TTytul>::Szukaj(Szukaj_wg_Tytulu, ktory, klucz);
  }
}

// ile_wyszukan lookups of titles that are there, in a register sorted by title.
template <int wariant>
void BM_Szukaj(benchmark::State& state) {
  const std::vector<std::string> nazwy = Nazwy(static_cast<int>(state.range(0)));
  std::vector<std::string> klucze = Klucze(nazwy);
  Wypelnij(nazwy);
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  long chybione = 0;
  for (auto _ : state) {
    for (std::string& klucz : klucze) {
      int ktory = 0;
      TTytul* tytul = Szukaj<wariant>(klucz.data(), ktory);
      chybione += tytul == nullptr;
      benchmark::DoNotOptimize(tytul);
      benchmark::DoNotOptimize(ktory);
    }
  }
  if (chybione != 0) state.SkipWithError("a lookup missed a title that is there");
  Oproznij_rejestry();
}

}  // namespace

void Zarejestruj_benchmarki_rejestrow() {
  const auto rozmiary = [](benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000);
  };
  benchmark::RegisterBenchmark("Registers/Wstaw_tytul", BM_WstawTytul)
      ->Apply(rozmiary)
      ->UseManualTime();
  benchmark::RegisterBenchmark("Registers/Sortuj", BM_Sortuj)->Apply(rozmiary)->UseManualTime();
  benchmark::RegisterBenchmark("Registers/Szukaj_TKol1_linear", BM_Szukaj<1>)
      ->Apply(rozmiary)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Registers/Szukaj_TKol2_lower_bound", BM_Szukaj<2>)
      ->Apply(rozmiary)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Registers/Szukaj_TKol3_exact", BM_Szukaj<3>)
      ->Apply(rozmiary)
      ->UseRealTime();
}

}  // namespace pomiar
