// The two catalogues saved and loaded through cereal's portable binary archive, for comparison.
// cereal tracks shared pointers only, so the copies hold their titles by std::shared_ptr: what a
// C++ user of it would write.
#include "benchmarks.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "fixtures.h"
#include "rejestry.h"

namespace pomiar {

namespace {

// Mirrors of the catalogue's classes, holding what the object file holds of them.
struct Wypozyczenie_lustro {
  std::int16_t numer = 0;
  template <class Archiwum>
  void serialize(Archiwum& a) {
    a(numer);
  }
};

struct Tytul_lustro {
  std::string nazwa;
  std::string autor;
  std::string isbn;
  template <class Archiwum>
  void serialize(Archiwum& a) {
    a(nazwa, autor, isbn);
  }
};

struct Pozycja_lustro {
  std::int16_t numer = 0;
  std::shared_ptr<Tytul_lustro> tytul;                // one of the titles of the catalogue
  std::shared_ptr<Wypozyczenie_lustro> wypozyczenie;  // null: not lent
  template <class Archiwum>
  void serialize(Archiwum& a) {
    a(numer, tytul, wypozyczenie);
  }
};

struct Katalog_lustro {
  std::vector<std::shared_ptr<Tytul_lustro>> tytuly;
  std::vector<std::shared_ptr<Pozycja_lustro>> pozycje;
  template <class Archiwum>
  void serialize(Archiwum& a) {
    a(tytuly, pozycje);
  }
};

// The mirror of what the registers hold, in their order, each copy pointing to its title.
void Odwzoruj_rejestry(Katalog_lustro& lustro) {
  std::map<const TTytul*, std::shared_ptr<Tytul_lustro>> tytuly;
  for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
    const TTytul* tytul = Zasoby.Podaj_elem()[i];
    auto t = std::make_shared<Tytul_lustro>(
        Tytul_lustro{tytul->Podaj_nazwe(), tytul->Podaj_autora(), tytul->Podaj_ISBN()});
    lustro.tytuly.push_back(t);
    tytuly[tytul] = t;
  }
  for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
    const TPozycja* pozycja = Pozycje.Podaj_elem()[i];
    auto p = std::make_shared<Pozycja_lustro>();
    p->numer = pozycja->Podaj_Numer();
    p->tytul = tytuly.at(pozycja->Podaj_tytul());
    lustro.pozycje.push_back(p);
  }
}

void Zapisz(const Katalog_lustro& lustro, const std::string& sciezka) {
  std::ofstream plik(sciezka, std::ios::binary);
  cereal::PortableBinaryOutputArchive archiwum(plik);
  archiwum(lustro);
}

void Wczytaj(Katalog_lustro& lustro, const std::string& sciezka) {
  std::ifstream plik(sciezka, std::ios::binary);
  cereal::PortableBinaryInputArchive archiwum(plik);
  archiwum(lustro);
}

int Wczytany_caly(const Katalog_lustro& lustro, const Katalog& k) {
  if (static_cast<int>(lustro.tytuly.size()) != k.tytuly) return 0;
  if (static_cast<int>(lustro.pozycje.size()) != k.pozycje) return 0;
  for (const auto& p : lustro.pozycje) {
    if (!p->tytul || p->wypozyczenie) return 0;
  }
  return 1;
}

void BM_CerealSave(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + "_cereal_save.bin");
  Zbuduj(rodzaj);
  Katalog_lustro lustro;
  Odwzoruj_rejestry(lustro);
  Oproznij_rejestry();
  for (auto _ : state) Zapisz(lustro, cel);
}

// Manual time: from an empty mirror to the end of the load; deleting what it made is untimed.
void BM_CerealLoad(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string plik = Sciezka(k.nazwa + "_cereal_load.bin");
  {
    Zbuduj(rodzaj);
    Katalog_lustro lustro;
    Odwzoruj_rejestry(lustro);
    Oproznij_rejestry();
    Zapisz(lustro, plik);
  }
  for (auto _ : state) {
    std::unique_ptr<Katalog_lustro> lustro(new Katalog_lustro);
    const Zegar::time_point od = Zegar::now();
    Wczytaj(*lustro, plik);
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (!Wczytany_caly(*lustro, k)) {
      state.SkipWithError("the portable binary archive did not load the catalogue back");
      break;
    }
  }
}

}  // namespace

void Zarejestruj_benchmarki_cereal() {
  for (const Rodzaj rodzaj : {Rodzaj::Builder, Rodzaj::Table100}) {
    const std::string n = "/" + Podaj_katalog(rodzaj).nazwa;
    benchmark::RegisterBenchmark(("Cereal/Save" + n).c_str(), BM_CerealSave, rodzaj)->UseRealTime();
    benchmark::RegisterBenchmark(("Cereal/Load" + n).c_str(), BM_CerealLoad, rodzaj)
        ->UseManualTime();
  }
}

}  // namespace pomiar
