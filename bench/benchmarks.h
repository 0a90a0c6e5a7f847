// The registration of each group of benchmarks, called by main in the order they are listed.
#ifndef BENCH_BENCHMARKS_H
#define BENCH_BENCHMARKS_H

namespace pomiar {

// Save, load and save+load of the two catalogues through the object table, and their floors.
void Zarejestruj_benchmarki_plikow();

// The in-memory registers at 10^2, 10^3 and 10^4 titles: insertion, sorting and the searches.
void Zarejestruj_benchmarki_rejestrow();

// The same catalogues through Boost.Serialization's text archive (built only with Boost).
void Zarejestruj_benchmarki_boost();

}  // namespace pomiar

#endif
