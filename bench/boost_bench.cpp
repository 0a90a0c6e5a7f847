// The two catalogues and the scaling graphs saved and loaded through Boost.Serialization's text
// archive, for comparison. They are plain structs with raw pointers, saved to a file and loaded
// back with tracked pointers: what a C++ user would reach for.
#include "benchmarks.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "fixtures.h"
#include "graf.h"
#include "rejestry.h"

namespace pomiar {

namespace {

// Mirrors of the catalogue's classes, holding what the object file holds of them.
struct Wypozyczenie_lustro {
  std::int16_t numer = 0;
  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & numer;
  }
};

struct Tytul_lustro {
  std::string nazwa;
  std::string autor;
  std::string isbn;
  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & nazwa & autor & isbn;
  }
};

struct Pozycja_lustro {
  std::int16_t numer = 0;
  Tytul_lustro* tytul = nullptr;                // one of the titles of the catalogue
  Wypozyczenie_lustro* wypozyczenie = nullptr;  // null: not lent
  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & numer & tytul & wypozyczenie;
  }
};

// The two registers; owns their elements.
struct Katalog_lustro {
  std::vector<Tytul_lustro*> tytuly;
  std::vector<Pozycja_lustro*> pozycje;

  Katalog_lustro() = default;
  Katalog_lustro(const Katalog_lustro&) = delete;
  Katalog_lustro& operator=(const Katalog_lustro&) = delete;
  ~Katalog_lustro() { Oproznij(); }

  void Oproznij() {
    for (Pozycja_lustro* p : pozycje) delete p;
    for (Tytul_lustro* t : tytuly) delete t;
    pozycje.clear();
    tytuly.clear();
  }

  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & tytuly & pozycje;
  }
};

// The mirror of what the registers hold, in their order, each copy pointing to its title.
void Odwzoruj_rejestry(Katalog_lustro& lustro) {
  std::map<const TTytul*, Tytul_lustro*> tytuly;
  for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
    const TTytul* tytul = Zasoby.Podaj_elem()[i];
    Tytul_lustro* t =
        new Tytul_lustro{tytul->Podaj_nazwe(), tytul->Podaj_autora(), tytul->Podaj_ISBN()};
    lustro.tytuly.push_back(t);
    tytuly[tytul] = t;
  }
  for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
    const TPozycja* pozycja = Pozycje.Podaj_elem()[i];
    Pozycja_lustro* p = new Pozycja_lustro;
    p->numer = pozycja->Podaj_Numer();
    p->tytul = tytuly.at(pozycja->Podaj_tytul());
    lustro.pozycje.push_back(p);
  }
}

template <class Obiekt>
void Zapisz(const Obiekt& obiekt, const std::string& sciezka) {
  std::ofstream plik(sciezka);
  boost::archive::text_oarchive archiwum(plik);
  archiwum << obiekt;
}

template <class Obiekt>
void Wczytaj(Obiekt& obiekt, const std::string& sciezka) {
  std::ifstream plik(sciezka);
  boost::archive::text_iarchive archiwum(plik);
  archiwum >> obiekt;
}

int Wczytany_caly(const Katalog_lustro& lustro, const Katalog& k) {
  if (static_cast<int>(lustro.tytuly.size()) != k.tytuly) return 0;
  if (static_cast<int>(lustro.pozycje.size()) != k.pozycje) return 0;
  for (const Pozycja_lustro* p : lustro.pozycje) {
    if (p->tytul == nullptr || p->wypozyczenie != nullptr) return 0;
  }
  return 1;
}

void BM_BoostSave(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + "_boost_save.txt");
  Zbuduj(rodzaj);
  Katalog_lustro lustro;
  Odwzoruj_rejestry(lustro);
  Oproznij_rejestry();
  for (auto _ : state) Zapisz(lustro, cel);
}

// Manual time: from empty registers to the end of the load; deleting what it made is untimed.
void BM_BoostLoad(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string plik = Sciezka(k.nazwa + "_boost_load.txt");
  {
    Zbuduj(rodzaj);
    Katalog_lustro lustro;
    Odwzoruj_rejestry(lustro);
    Oproznij_rejestry();
    Zapisz(lustro, plik);
  }
  for (auto _ : state) {
    Katalog_lustro lustro;
    const Zegar::time_point od = Zegar::now();
    Wczytaj(lustro, plik);
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (!Wczytany_caly(lustro, k)) {
      state.SkipWithError("the text archive did not load the catalogue back");
      break;
    }
  }
}

// Manual time: a save, then (after deleting the graph, untimed) a load of that file.
void BM_BoostSaveLoad(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + "_boost_saveload.txt");
  Zbuduj(rodzaj);
  Katalog_lustro lustro;
  Odwzoruj_rejestry(lustro);
  Oproznij_rejestry();
  for (auto _ : state) {
    const Zegar::time_point t0 = Zegar::now();
    Zapisz(lustro, cel);
    const Zegar::time_point t1 = Zegar::now();
    lustro.Oproznij();
    const Zegar::time_point t2 = Zegar::now();
    Wczytaj(lustro, cel);
    const Zegar::time_point t3 = Zegar::now();
    state.SetIterationTime(Sekundy(t0, t1) + Sekundy(t2, t3));
    if (!Wczytany_caly(lustro, k)) {
      state.SkipWithError("the text archive did not load the catalogue back");
      break;
    }
  }
}

// A node of a scaling graph (graf.h): its number and the node it links to, not owned.
struct Wezel_lustro {
  std::int16_t numer = 0;
  Wezel_lustro* poprzedni = nullptr;
  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & numer & poprzedni;
  }
};

// The n - 1 nodes of a graph of n objects, in order; owns them.
struct Graf_lustro {
  std::vector<Wezel_lustro*> wezly;

  Graf_lustro() = default;
  Graf_lustro(const Graf_lustro&) = delete;
  Graf_lustro& operator=(const Graf_lustro&) = delete;
  ~Graf_lustro() { Oproznij(); }

  void Oproznij() {
    for (Wezel_lustro* w : wezly) delete w;
    wezly.clear();
  }

  template <class Archiwum>
  void serialize(Archiwum& a, unsigned) {
    a & wezly;
  }
};

void Zbuduj_graf(Graf_lustro& graf, int n) {
  for (int i = 0; i < n - 1; ++i) {
    Wezel_lustro* w = new Wezel_lustro;
    w->numer = Numer(i);
    w->poprzedni = Poprzednik(i) >= 0 ? graf.wezly[static_cast<std::size_t>(Poprzednik(i))] : nullptr;
    graf.wezly.push_back(w);
  }
}

int Zgodny(const Graf_lustro& graf, int n) {
  if (static_cast<int>(graf.wezly.size()) != n - 1) return 0;
  for (int i = 0; i < n - 1; ++i) {
    const Wezel_lustro* w = graf.wezly[static_cast<std::size_t>(i)];
    const int p = Poprzednik(i);
    if (w->numer != Numer(i) || w->poprzedni != (p >= 0 ? graf.wezly[static_cast<std::size_t>(p)] : nullptr)) {
      return 0;
    }
  }
  return 1;
}

void BM_ScaleBoostSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string cel = Sciezka("Scale_" + std::to_string(n) + "_boost_save.txt");
  Graf_lustro graf;
  Zbuduj_graf(graf, n);
  for (auto _ : state) Zapisz(graf, cel);
}

// Manual time: the load; deleting the nodes afterwards is not timed.
void BM_ScaleBoostLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string plik = Sciezka("Scale_" + std::to_string(n) + "_boost_load.txt");
  {
    Graf_lustro graf;
    Zbuduj_graf(graf, n);
    Zapisz(graf, plik);
  }
  Graf_lustro graf;
  for (auto _ : state) {
    const Zegar::time_point od = Zegar::now();
    Wczytaj(graf, plik);
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (!Zgodny(graf, n)) {
      state.SkipWithError("the text archive did not load the graph back");
      break;
    }
    graf.Oproznij();
  }
}

}  // namespace

void Zarejestruj_benchmarki_boost() {
  const auto rozmiary = [](benchmark::internal::Benchmark* b) {
    for (const int n : rozmiary_grafow) b->Arg(n);
  };
  benchmark::RegisterBenchmark("Scale/Boost/Save", BM_ScaleBoostSave)->Apply(rozmiary)->UseRealTime();
  benchmark::RegisterBenchmark("Scale/Boost/Load", BM_ScaleBoostLoad)->Apply(rozmiary)->UseManualTime();
  for (const Rodzaj rodzaj : {Rodzaj::Builder, Rodzaj::Table100}) {
    const std::string n = "/" + Podaj_katalog(rodzaj).nazwa;
    benchmark::RegisterBenchmark(("Boost/Save" + n).c_str(), BM_BoostSave, rodzaj)->UseRealTime();
    benchmark::RegisterBenchmark(("Boost/Load" + n).c_str(), BM_BoostLoad, rodzaj)->UseManualTime();
    benchmark::RegisterBenchmark(("Boost/SaveLoad" + n).c_str(), BM_BoostSaveLoad, rodzaj)
        ->UseManualTime();
  }
}

}  // namespace pomiar
