// Entry point of katalog_bench, the scratch folder and the part of every set of objects that
// does not depend on its classes.
#include "pomiar.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mapa_kl.h"
#include "tab_ob.h"

namespace pomiar {

// The groups of benchmarks, each registered by a function of its own source file: CMake lists
// them in KATALOG_BENCH_GRUPY as GRUPA(function) ... (bench/CMakeLists.txt).
#define GRUPA(funkcja) void funkcja();
KATALOG_BENCH_GRUPY
#undef GRUPA

namespace {

std::string folder;
int przerwane = 0;  // runs stopped by Przerwij

}  // namespace

void Przerwij(benchmark::State& state, const char* przyczyna) {
  state.SkipWithError(przyczyna);
  ++przerwane;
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
  for (std::size_t od = 0; od < bajty.size();) {
    const std::size_t koniec = bajty.find('\n', od);
    const std::size_t dlugosc = (koniec == std::string::npos ? bajty.size() : koniec + 1) - od;
    wiersze.emplace_back(od, dlugosc);
    od += dlugosc;
  }
  std::unique_ptr<Mapa_klas> mapa = Mapa_odczytu();
  Tablica_obiektow tablica(pojemnosc);
  tablica.Nadaj_mape_klas(mapa.get());
  if (!tablica.Odczytaj(plik.c_str()) || !Wczytany_caly(tablica)) {
    blad = plik + " does not load back as saved";
  }
  Oproznij();
}

void Na_rozmiarach(benchmark::internal::Benchmark* b) {
  for (const int n : rozmiary_grafow) b->Arg(n);
}

}  // namespace pomiar

int main(int argc, char** argv) {
  const char* nadrzedny = std::getenv("KATALOG_BENCH_DIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = std::getenv("TMPDIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = "/tmp";

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string wzor = std::string(nadrzedny) + "/katalog_bench.XXXXXX";
  if (mkdtemp(wzor.data()) == nullptr) {
    std::perror(("katalog_bench: cannot create a folder in " + std::string(nadrzedny)).c_str());
    return 1;
  }
  pomiar::folder = wzor;
  benchmark::AddCustomContext("scratch_folder", wzor);

#define GRUPA(funkcja) pomiar::funkcja();
  KATALOG_BENCH_GRUPY
#undef GRUPA

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code blad;
  std::filesystem::remove_all(wzor, blad);
  if (pomiar::przerwane != 0) {
    std::fprintf(stderr, "katalog_bench: %d runs failed their check\n", pomiar::przerwane);
    return 1;
  }
  return 0;
}
