// Registration, save and load through the object table of graphs of a class of the benchmark's
// own, at 10^2 ... 3 x 10^4 objects, and the one-read floor of each graph's file.
#include "benchmarks.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "f_kol.h"
#include "fixtures.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "graf.h"
#include "kol2_3.h"
#include "mapa_kl.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

// A node of a graph: a number and a link to another node, which it does not own.
class Wezel : public PDC_Obiekt {
 public:
  static constexpr std::int16_t kod = 2;
  std::int16_t Podaj_kod_klasy() const override { return kod; }
  void Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow) override {
    if (poprzedni != nullptr) poprzedni->Zarejestruj_w_tablicy(tablica_obiektow);
  }

  std::int16_t numer = 0;
  Wezel* poprzedni = nullptr;
};

// A node's definition: "<Nazwa_klasy>Wezel", the ID line, "<" and the number, then
// "<Poprzedni>" and the ID of the node it links to.
class Format_wezla : public Format_PDC_obiektow<Wezel> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Wezel");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->numer);
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_atrybut_liczbowy(plik_we, pdc_obiekt->numer);
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    Zachowaj_etykiete(plik_wy, "Poprzedni");
    Zachowaj_ID(plik_wy, pdc_obiekt->poprzedni != nullptr ? pdc_obiekt->poprzedni->Podaj_obiekt_ID()
                                                          : std::int16_t{-1});
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) override {
    if (Odtworz_etykiete(plik_we, "Poprzedni")) {
      pdc_obiekt->poprzedni = dynamic_cast<Wezel*>(tablica_obiektow->Obiekt_ID(Odtworz_ID(plik_we)));
    }
  }
};

// The table section at 0, the collection at 1, nodes at 2. On loading, the collection entry is
// bound to graf and every node is created at its end, so nodes come back in file order.
class Mapa_wezlow : public Mapa_klas {
 public:
  explicit Mapa_wezlow(TKol4<Wezel>& _graf) : graf(_graf) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_kolekcji, 1);
    Dodaj_format(new (std::nothrow) Format_wezla, Wezel::kod);
  }
  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                      Tablica_obiektow* tablica_obiektow) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1) {
      obiekt = &graf;
    } else if (kod_klasy == Wezel::kod) {
      Wezel* wezel = new (std::nothrow) Wezel;
      if (wezel == nullptr || !graf.Zmien(1)) {
        delete wezel;
        tablica_obiektow->Zglos_brak_obiektu();
        return;
      }
      graf.Wstaw(wezel, graf.Podaj_ile());
      obiekt = wezel;
    } else {
      return;
    }
    obiekt->Nadaj_obiekt_ID(ID_obiektu);
    tablica_obiektow->Zarejestruj_obiekt(ID_obiektu, obiekt);
  }

 private:
  TKol4<Wezel>& graf;
};

// A collection that deletes its nodes when it goes.
struct Graf : TKol4<Wezel> {
  Graf() = default;
  ~Graf() { Usun_kolekcje(); }
};

// One graph of each size, built once, and the file of its save, never rewritten.
struct Dane_grafu {
  int n = 0;
  std::unique_ptr<Graf> graf;
  std::string plik;
  std::size_t bajty = 0;
};
std::vector<Dane_grafu> grafy;

// n objects: the collection and n - 1 nodes, with consecutive IDs clear of -1 and of a wrap.
std::unique_ptr<Graf> Zbuduj_graf(int n) {
  Przesun_licznik(n);
  std::unique_ptr<Graf> graf(new Graf);
  for (int i = 0; i < n - 1; ++i) {
    Wezel* wezel = new Wezel;
    wezel->numer = Numer(i);
    const int poprzednik = Poprzednik(i);
    wezel->poprzedni = poprzednik >= 0 ? graf->Podaj(poprzednik) : nullptr;
    graf->Zmien(1);
    graf->Wstaw(wezel, i);
  }
  return graf;
}

int Zapisz_graf(Graf& graf, int n, const char* sciezka) {
  Mapa_wezlow mapa(graf);
  Tablica_obiektow tablica(n);
  tablica.Nadaj_mape_klas(&mapa);
  graf.Zarejestruj_w_tablicy(&tablica);
  return tablica.Zapisz(sciezka);
}

int Wczytaj_graf(Graf& graf, int n, const char* sciezka) {
  Mapa_wezlow mapa(graf);
  Tablica_obiektow tablica(n);
  tablica.Nadaj_mape_klas(&mapa);
  return tablica.Odczytaj(sciezka);
}

// 1 when wczytany holds what oryginal holds: the same IDs and numbers, in order, and every link
// to the loaded node of the same position.
int Zgodny(const Graf& oryginal, const Graf& wczytany) {
  if (wczytany.Podaj_ile() != oryginal.Podaj_ile()) return 0;
  if (wczytany.Podaj_obiekt_ID() != oryginal.Podaj_obiekt_ID()) return 0;
  for (int i = 0; i < oryginal.Podaj_ile(); ++i) {
    const Wezel* a = oryginal.Podaj(i);
    const Wezel* b = wczytany.Podaj(i);
    const int poprzednik = Poprzednik(i);
    if (b->Podaj_obiekt_ID() != a->Podaj_obiekt_ID() || b->numer != a->numer) return 0;
    if (b->poprzedni != (poprzednik >= 0 ? wczytany.Podaj(poprzednik) : nullptr)) return 0;
  }
  return 1;
}

const Dane_grafu& Graf_o_rozmiarze(int n) {
  for (const Dane_grafu& d : grafy) {
    if (d.n == n) return d;
  }
  return grafy.front();
}

void BM_ScaleRegister(benchmark::State& state) {
  const Dane_grafu& d = Graf_o_rozmiarze(static_cast<int>(state.range(0)));
  Mapa_wezlow mapa(*d.graf);
  for (auto _ : state) {
    Tablica_obiektow tablica(d.n);
    tablica.Nadaj_mape_klas(&mapa);
    d.graf->Zarejestruj_w_tablicy(&tablica);
    if (tablica.Podaj_ile() != d.n) {
      state.SkipWithError("the table did not take the whole graph");
      break;
    }
  }
}

void BM_ScaleSave(benchmark::State& state) {
  const Dane_grafu& d = Graf_o_rozmiarze(static_cast<int>(state.range(0)));
  const std::string cel = Sciezka("Scale_" + std::to_string(d.n) + "_save.txt");
  for (auto _ : state) {
    if (!Zapisz_graf(*d.graf, d.n, cel.c_str())) {
      state.SkipWithError("Zapisz failed");
      break;
    }
  }
  if (Przeczytaj_plik(cel) != Przeczytaj_plik(d.plik)) state.SkipWithError("the save wrote other bytes");
}

// Manual time: Odczytaj into an empty collection; deleting the nodes afterwards is not timed.
void BM_ScaleLoad(benchmark::State& state) {
  const Dane_grafu& d = Graf_o_rozmiarze(static_cast<int>(state.range(0)));
  Graf wczytany;
  for (auto _ : state) {
    const Zegar::time_point od = Zegar::now();
    const int udany = Wczytaj_graf(wczytany, d.n, d.plik.c_str());
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (!udany || wczytany.Podaj_ile() != d.n - 1) {
      state.SkipWithError("Odczytaj did not read the graph back");
      break;
    }
    wczytany.Usun_kolekcje();
  }
}

// Open, one read of the whole file, close.
void BM_ScaleFloorOneRead(benchmark::State& state) {
  const Dane_grafu& d = Graf_o_rozmiarze(static_cast<int>(state.range(0)));
  std::vector<char> bufor(d.bajty + 1);
  for (auto _ : state) {
    const int fd = open(d.plik.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t przeczytane = fd >= 0 ? read(fd, bufor.data(), bufor.size()) : -1;
    if (fd >= 0) close(fd);
    if (przeczytane != static_cast<ssize_t>(d.bajty)) {
      state.SkipWithError("the floor read failed");
      break;
    }
    benchmark::DoNotOptimize(bufor.data());
  }
}

}  // namespace

int Przygotuj_grafy() {
  for (const int n : rozmiary_grafow) {
    Dane_grafu d;
    d.n = n;
    d.graf = Zbuduj_graf(n);
    d.plik = Sciezka("Scale_" + std::to_string(n) + "_load.txt");
    if (!Zapisz_graf(*d.graf, n, d.plik.c_str())) {
      std::fprintf(stderr, "katalog_bench: cannot save the graph of %d objects\n", n);
      return 0;
    }
    d.bajty = Przeczytaj_plik(d.plik).size();
    Graf wczytany;
    if (!Wczytaj_graf(wczytany, n, d.plik.c_str()) || !Zgodny(*d.graf, wczytany)) {
      std::fprintf(stderr, "katalog_bench: the graph of %d objects does not load back whole\n", n);
      return 0;
    }
    grafy.push_back(std::move(d));
  }
  return 1;
}

void Usun_grafy() { grafy.clear(); }

void Zarejestruj_benchmarki_skali() {
  const auto rozmiary = [](benchmark::internal::Benchmark* b) {
    for (const int n : rozmiary_grafow) b->Arg(n);
  };
  benchmark::RegisterBenchmark("Scale/Register", BM_ScaleRegister)->Apply(rozmiary)->UseRealTime();
  benchmark::RegisterBenchmark("Scale/Save", BM_ScaleSave)->Apply(rozmiary)->UseRealTime();
  benchmark::RegisterBenchmark("Scale/Load", BM_ScaleLoad)->Apply(rozmiary)->UseManualTime();
  benchmark::RegisterBenchmark("Scale/Floor/OneRead", BM_ScaleFloorOneRead)
      ->Apply(rozmiary)
      ->UseRealTime();
}

}  // namespace pomiar
