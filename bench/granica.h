// The parse limit: the simplest reader of the benchmarks' object files that still makes their
// objects, as a reader written in an hour for these files alone would: one read of the whole
// file, labels compared with memcmp, numbers and words taken to the line end, objects made with
// new in the project's classes, links found through an array indexed by ID. No check of
// anything, no table, no class map, no stream. The load is measured against it.
#ifndef BENCH_GRANICA_H
#define BENCH_GRANICA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pomiar {

// The whole of a file in memory, after one open, one read() and a close; empty when it cannot
// be read.
std::string Przeczytaj_raz(const std::string& sciezka, std::size_t rozmiar);

// A read position over bytes held in memory: each call takes one token, trusting the file.
class Skaner {
 public:
  Skaner(const char* _od, const char* _koniec) : p(_od), koniec(_koniec) {}
  // Whether the bytes at hand are tekst; they are taken when they are.
  template <std::size_t n>
  bool Jest(const char (&tekst)[n]) {
    if (static_cast<std::size_t>(koniec - p) < n - 1 || std::memcmp(p, tekst, n - 1) != 0) return false;
    p += n - 1;
    return true;
  }
  // The rest of the line, and its line end.
  std::string_view Wiersz() {
    const char* od = p;
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(koniec - p));
    p = nl != nullptr ? static_cast<const char*>(nl) + 1 : koniec;
    return std::string_view(od, static_cast<std::size_t>((nl != nullptr ? p - 1 : p) - od));
  }
  // A decimal and the line end after it.
  std::int16_t Liczba() {
    const bool ujemna = p < koniec && *p == '-';
    if (ujemna) ++p;
    int wartosc = 0;
    for (; p < koniec && *p >= '0' && *p <= '9'; ++p) wartosc = wartosc * 10 + (*p - '0');
    if (p < koniec) ++p;
    return static_cast<std::int16_t>(ujemna ? -wartosc : wartosc);
  }

 private:
  const char* p;
  const char* koniec;
};

// The entries of the table section, in order: each class code and ID.
struct Wpis_granicy {
  std::int16_t kod;
  std::int16_t id;
};
std::vector<Wpis_granicy> Czytaj_tablice(Skaner& s);

// Objects by ID, for the links: an array from the least ID of the entries to the greatest.
class Po_ID {
 public:
  explicit Po_ID(const std::vector<Wpis_granicy>& wpisy) {
    for (const Wpis_granicy& wpis : wpisy) {
      najmniejszy = std::min<int>(najmniejszy, wpis.id);
      najwiekszy = std::max<int>(najwiekszy, wpis.id);
    }
    if (najmniejszy <= najwiekszy) obiekty.assign(static_cast<std::size_t>(najwiekszy - najmniejszy + 1), nullptr);
  }
  void*& operator[](std::int16_t id) { return obiekty[static_cast<std::size_t>(id - najmniejszy)]; }

 private:
  int najmniejszy = INT16_MAX;
  int najwiekszy = INT16_MIN;
  std::vector<void*> obiekty;
};

}  // namespace pomiar

#endif
