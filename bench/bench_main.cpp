// Entry point of katalog_bench, which runs every benchmark with Google Benchmark's command line.
// It makes the scratch folder, the catalogues and the graphs first and removes the folder at
// the end.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "fixtures.h"
#include "rejestry.h"

int main(int argc, char** argv) {
  // The scratch folder goes into KATALOG_BENCH_DIR, else TMPDIR, else /tmp.
  const char* nadrzedny = std::getenv("KATALOG_BENCH_DIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = std::getenv("TMPDIR");
  if (nadrzedny == nullptr || *nadrzedny == '\0') nadrzedny = "/tmp";

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  pomiar::Przygotuj_folder(nadrzedny);
  if (!pomiar::Przygotuj_katalogi() || !pomiar::Przygotuj_grafy()) {
    pomiar::Usun_grafy();
    pomiar::Usun_folder();
    return 1;
  }
  benchmark::AddCustomContext("scratch_folder", pomiar::Folder());
  pomiar::Zarejestruj_benchmarki_plikow();
#ifdef KATALOG_BENCH_BOOST
  pomiar::Zarejestruj_benchmarki_boost();
  benchmark::AddCustomContext("boost_serialization", "yes");
#else
  benchmark::AddCustomContext("boost_serialization", "no");
#endif
#ifdef KATALOG_BENCH_CEREAL
  pomiar::Zarejestruj_benchmarki_cereal();
  benchmark::AddCustomContext("cereal", "yes");
#else
  benchmark::AddCustomContext("cereal", "no");
#endif
  pomiar::Zarejestruj_benchmarki_skali();
  pomiar::Zarejestruj_benchmarki_rejestrow();

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Oproznij_rejestry();
  pomiar::Usun_grafy();
  pomiar::Usun_folder();
  return 0;
}
