// The registration of each group of benchmarks, called by main in the order they are listed.
#ifndef BENCH_BENCHMARKS_H
#define BENCH_BENCHMARKS_H

namespace pomiar {

// Save, load and save+load of the two catalogues through the object table, and their floors.
void Zarejestruj_benchmarki_plikow();

// The in-memory registers at 10^2, 10^3 and 10^4 titles: insertion, sorting and the searches.
void Zarejestruj_benchmarki_rejestrow();

// Registration, save and load of graphs of 10^2 ... 3 x 10^4 objects of a class of the
// benchmarks' own (graf.h), and the one-read floor of their files. Przygotuj_grafy builds each
// graph once and saves it; it returns 0, after a message on standard error, when a graph does
// not load back as saved. Usun_grafy deletes them.
int Przygotuj_grafy();
void Usun_grafy();
void Zarejestruj_benchmarki_skali();

// The same catalogues and graphs through Boost.Serialization's text archive (built only with
// Boost).
void Zarejestruj_benchmarki_boost();

// The same catalogues through cereal's portable binary archive (built only with cereal).
void Zarejestruj_benchmarki_cereal();

}  // namespace pomiar

#endif
