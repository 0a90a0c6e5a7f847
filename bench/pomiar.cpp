// Entry point of katalog_bench: the benchmarks added by the groups, the ratios measured in pairs,
// the scratch folder, and the part of every set of objects that does not depend on its classes.
#include "pomiar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <benchmark/benchmark.h>

#include "mapa_kl.h"
#include "tab_ob.h"

namespace pomiar {

// The groups of benchmarks, each registered by a function of its own source file: CMake lists
// them in KATALOG_BENCH_GRUPY as GRUPA(function) ... (bench/CMakeLists.txt).
#define GRUPA(funkcja) void funkcja();
// The list is expanded twice: here GRUPA turns each entry into a declaration, and in main it is
// redefined to turn the same entry into a call.
KATALOG_BENCH_GRUPY
#undef GRUPA

namespace {

// The ratios of Dodaj_cel, registered once every group has added its benchmarks.
struct Para {
  std::string a;
  std::string b;
  // Largest accepted a/b time ratio; 0 means there is no target, and then no "limit" counter is
  // reported.
  double granica;
};
std::vector<Para> pary;
constexpr double najwieksze_nachylenie = 1.15;  // of a linear operation's log-log growth

std::string folder;
// Preparations by benchmark name, kept so that a pair can run the same operations as the two
// benchmarks it compares.
std::map<std::string, Przygotowanie> dodane;
int przerwane = 0;  // runs stopped by a failed check

void Przerwij(benchmark::State& state, const std::string& przyczyna) {
  state.SkipWithError(przyczyna.c_str());
  ++przerwane;
}

// The preparation runs before the timed loop, so its cost is never counted. The iteration time is
// the value the operation returns, which leaves out its untimed checks and cleanup.
void Uruchom(benchmark::State& state, const Przygotowanie& przygotuj) {
  std::string blad;
  const Operacja operacja = przygotuj(blad);
  if (!operacja) return Przerwij(state, blad);
  for (auto _ : state) {
    const double sekundy = operacja(blad);
    if (sekundy < 0) return Przerwij(state, blad);
    state.SetIterationTime(sekundy);
  }
}

// A first on even iterations, B first on odd ones.
void Uruchom_pare(benchmark::State& state, const Przygotowanie& a, const Przygotowanie& b,
                  double granica) {
  std::string blad;
  // Both operations are prepared before either is timed, a first; if both fail, blad holds what
  // b's preparation left in it.
  const Operacja operacje[] = {a(blad), b(blad)};
  if (!operacje[0] || !operacje[1]) return Przerwij(state, blad);
  double sumy[2] = {0, 0};
  int kolejnosc = 0;
  for (auto _ : state) {
    double razem = 0;
    // The order is 0, 1 and then 1, 0, but sumy is indexed by operation and not by position, so
    // the swap never mixes the two totals.
    for (const int k : {kolejnosc, 1 - kolejnosc}) {
      const double sekundy = operacje[k](blad);
      if (sekundy < 0) return Przerwij(state, blad);
      sumy[k] += sekundy;
      razem += sekundy;
    }
    state.SetIterationTime(razem);
    kolejnosc = 1 - kolejnosc;
  }
  // With totals of 3 s and 2 s over 4 iterations, the ratio is 1.5 and the mean difference 0.25 s.
  state.counters["ratio"] = sumy[0] / sumy[1];
  state.counters["difference"] = (sumy[0] - sumy[1]) / static_cast<double>(state.iterations());
  if (granica > 0) state.counters["limit"] = granica;
}

void Zarejestruj_pare(const Para& para) {
  const auto a = dodane.find(para.a);
  const auto b = dodane.find(para.b);
  if (a == dodane.end() || b == dodane.end()) {
    std::fprintf(stderr, "katalog_bench: %s or %s is not built: their ratio is left out\n",
                 para.a.c_str(), para.b.c_str());
    return;
  }
  benchmark::RegisterBenchmark(("Ratio/" + para.a + "/over/" + para.b).c_str(), Uruchom_pare,
                               a->second, b->second, para.granica)
      ->UseManualTime();
}

}  // namespace

// RegisterBenchmark takes its copy of przygotuj first; only then may it be moved into dodane. For
// a repeated name, emplace keeps the earlier preparation.
void Dodaj(const std::string& nazwa, Przygotowanie przygotuj) {
  benchmark::RegisterBenchmark(nazwa.c_str(), Uruchom, przygotuj)->UseManualTime();
  dodane.emplace(nazwa, std::move(przygotuj));
}

void Dodaj_cel(const std::string& a, const std::string& b, double granica) {
  pary.push_back({a, b, granica});
}

void Dodaj_skale(const std::string& op, const std::function<Przygotowanie(int n)>& przygotuj,
                 bool liniowy) {
  const auto nazwa = [&op](int n) { return "Scale/" + op + "/" + std::to_string(n); };
  for (std::size_t k = 0; k < std::size(rozmiary_grafow); ++k) {
    Dodaj(nazwa(rozmiary_grafow[k]), przygotuj(rozmiary_grafow[k]));
    if (!liniowy || k == 0) continue;
    // A time that grows as n^s from n = a to n = b grows by (b / a)^s.
    const double wzrost = static_cast<double>(rozmiary_grafow[k]) / rozmiary_grafow[k - 1];
    // From 100 to 1000 the limit is 10^1.15, about 14.1; from 10000 to 30000 it is 3^1.15, about
    // 3.54.
    Dodaj_cel(nazwa(rozmiary_grafow[k]), nazwa(rozmiary_grafow[k - 1]),
              std::pow(wzrost, najwieksze_nachylenie));
  }
}

Przygotowanie Na_zbiorze(std::function<Zbior&()> zbior, double (*krok)(Zbior&, std::string&)) {
  // zbior() is called when a run is prepared, not at registration, so a set is built only if one
  // of its benchmarks runs. The operation keeps a reference, so the set must outlive it.
  return [zbior, krok](std::string& blad) -> Operacja {
    Zbior& z = zbior();
    if (z.Blad() != nullptr) {
      blad = z.Blad();
      return Operacja();
    }
    return [&z, krok](std::string& b) { return krok(z, b); };
  };
}

std::string Sciezka(const std::string& nazwa) { return folder + "/" + nazwa; }

std::string Przeczytaj_plik(const std::string& sciezka) {
  std::ifstream plik(sciezka, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>());
}

int Zbior::Wczytany_caly(Tablica_obiektow& tablica) const {
  std::ostringstream zapis;
  tablica.Zachowaj(zapis);
  tablica.Zachowaj_obiekty(zapis);
  return zapis.str() == bajty;
}

// Calls the virtual Zarejestruj, Mapa_odczytu and Oproznij, so it belongs in the body of the
// derived constructor, where these overrides and the derived members are ready.
void Zbior::Utrwal(const std::string& _nazwa, int _pojemnosc) {
  nazwa = _nazwa;
  pojemnosc = _pojemnosc;
  plik = Sciezka(nazwa + ".txt");
  {
    Tablica_obiektow tablica(pojemnosc);
    Zarejestruj(tablica);
    obiekty = tablica.Podaj_ile();
    if (!tablica.Zapisz(plik.c_str())) {
      blad = "cannot save " + plik + ": " + tablica.Podaj_przyczyne();
      return;
    }
  }
  bajty = Przeczytaj_plik(plik);
  // Splits the file into adjacent ranges, each including its newline: "ab\ncd" gives (0, 3) and
  // (3, 2). A last line without a newline ends at the end of the file.
  for (std::size_t od = 0; od < bajty.size();) {
    const std::size_t koniec = bajty.find('\n', od);
    const std::size_t dlugosc = (koniec == std::string::npos ? bajty.size() : koniec + 1) - od;
    wiersze.emplace_back(od, dlugosc);
    od += dlugosc;
  }
  // Declared before the table, which gets only a raw pointer to it, so the map is destroyed after
  // the table.
  std::unique_ptr<Mapa_klas> mapa = Mapa_odczytu();
  Tablica_obiektow tablica(pojemnosc);
  tablica.Nadaj_mape_klas(mapa.get());
  if (!tablica.Odczytaj(plik.c_str()) || !Wczytany_caly(tablica)) {
    blad = plik + " does not load back as saved";
  }
  // Comes after the comparison, which needs the loaded objects, and also runs when the load or the
  // comparison failed.
  Oproznij();
}

}  // namespace pomiar

int main(int argc, char** argv) {
  const char* nadrzedny = std::getenv("KATALOG_BENCH_DIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = std::getenv("TMPDIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = "/tmp";

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string wzor = std::string(nadrzedny) + "/katalog_bench.XXXXXX";
  // mkdtemp replaces the X's in place, so from here on wzor is the real path.
  if (mkdtemp(wzor.data()) == nullptr) {
    std::perror(("katalog_bench: cannot create a folder in " + std::string(nadrzedny)).c_str());
    return 1;
  }
  // Must be set before the groups run, since they may call Sciezka while registering.
  pomiar::folder = wzor;
  benchmark::AddCustomContext("scratch_folder", wzor);

#define GRUPA(funkcja) pomiar::funkcja();
  // All groups register before the pairs, because Zarejestruj_pare looks up both names in dodane.
  KATALOG_BENCH_GRUPY
#undef GRUPA
  for (const pomiar::Para& para : pomiar::pary) pomiar::Zarejestruj_pare(para);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code blad;
  // With the error_code overload, a failed removal neither throws nor changes the exit status.
  std::filesystem::remove_all(wzor, blad);
  if (pomiar::przerwane != 0) {
    std::fprintf(stderr, "katalog_bench: %d runs failed their check\n", pomiar::przerwane);
    return 1;
  }
  return 0;
}
