// The alignment of two texts' lines: a patience diff with a longest common run between anchors.
#include "roznice.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

using Linie_tekstu = std::vector<std::string_view>;
using Pary = std::vector<std::pair<std::size_t, std::size_t>>;

// The most line pairs that are compared one against another between two anchors; a longer
// stretch stays unaligned.
constexpr std::size_t max_porownan = std::size_t{1} << 20;

struct Zakres {
  std::size_t a_od, a_do, b_od, b_do;
};

// Lines that a[a_od, a_do) and b[b_od, b_do) each hold once, as pairs of their places, in a's
// order, trimmed to the longest run whose places in b grow too: the anchors.
Pary Kotwice(const Linie_tekstu& a, const Linie_tekstu& b, const Zakres& z) {
  struct Wystapienia {
    std::size_t w_a = 0, w_b = 0;
    std::size_t gdzie_a = 0, gdzie_b = 0;
  };
  std::unordered_map<std::string_view, Wystapienia> liczby;
  liczby.reserve((z.a_do - z.a_od) + (z.b_do - z.b_od));
  for (std::size_t i = z.a_od; i < z.a_do; ++i) {
    Wystapienia& w = liczby[a[i]];
    ++w.w_a;
    w.gdzie_a = i;
  }
  for (std::size_t j = z.b_od; j < z.b_do; ++j) {
    Wystapienia& w = liczby[b[j]];
    ++w.w_b;
    w.gdzie_b = j;
  }
  Pary kandydaci;
  for (std::size_t i = z.a_od; i < z.a_do; ++i) {
    const Wystapienia& w = liczby[a[i]];
    if (w.w_a == 1 && w.w_b == 1) kandydaci.emplace_back(i, w.gdzie_b);
  }
  // The run with growing places in b whose lines hold the most bytes, kept with links back: a
  // long line held once is a surer anchor than a short one ("<1"). A tree over the places in b
  // gives, for each candidate, the best run ending before its place.
  const std::size_t miejsc = z.b_do - z.b_od;
  std::vector<std::pair<std::size_t, std::size_t>> drzewo(miejsc + 1, {0, SIZE_MAX});  // best weight, its candidate
  std::vector<std::size_t> poprzedni(kandydaci.size(), SIZE_MAX);
  std::pair<std::size_t, std::size_t> najlepszy = {0, SIZE_MAX};
  for (std::size_t k = 0; k < kandydaci.size(); ++k) {
    const std::size_t miejsce = kandydaci[k].second - z.b_od;
    std::pair<std::size_t, std::size_t> przed = {0, SIZE_MAX};
    for (std::size_t i = miejsce; i > 0; i -= i & (~i + 1)) przed = std::max(przed, drzewo[i]);
    poprzedni[k] = przed.second;
    const std::pair<std::size_t, std::size_t> ten = {przed.first + a[kandydaci[k].first].size() + 1, k};
    for (std::size_t i = miejsce + 1; i <= miejsc; i += i & (~i + 1)) drzewo[i] = std::max(drzewo[i], ten);
    najlepszy = std::max(najlepszy, ten);
  }
  Pary kotwice;
  for (std::size_t k = najlepszy.second; k != SIZE_MAX; k = poprzedni[k]) kotwice.push_back(kandydaci[k]);
  std::reverse(kotwice.begin(), kotwice.end());
  return kotwice;
}

// The longest common run of lines of a small stretch, line against line.
void Najdluzszy_wspolny(const Linie_tekstu& a, const Linie_tekstu& b, const Zakres& z, Pary& pary) {
  const std::size_t n = z.a_do - z.a_od;
  const std::size_t m = z.b_do - z.b_od;
  std::vector<std::uint32_t> dl((n + 1) * (m + 1), 0);  // dl[i][j]: of a[i...] and b[j...]
  const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      dl[at(i, j)] = a[z.a_od + i] == b[z.b_od + j] ? dl[at(i + 1, j + 1)] + 1
                                                    : std::max(dl[at(i + 1, j)], dl[at(i, j + 1)]);
    }
  }
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (a[z.a_od + i] == b[z.b_od + j]) {
      pary.emplace_back(z.a_od + i, z.b_od + j);
      ++i;
      ++j;
    } else if (dl[at(i + 1, j)] >= dl[at(i, j + 1)]) {
      // Of equal alignments, the one that pairs the second text's lines soonest: a file that
      // stops short, or lost lines, lines up with what the writer writes first.
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace

std::vector<std::string_view> Linie(std::string_view tekst) {
  std::vector<std::string_view> linie;
  for (std::size_t od = 0; od < tekst.size();) {
    const std::size_t koniec = tekst.find('\n', od);
    if (koniec == std::string_view::npos) {
      linie.push_back(tekst.substr(od));
      break;
    }
    linie.push_back(tekst.substr(od, koniec - od));
    od = koniec + 1;
  }
  return linie;
}

std::vector<Rozbieznosc> Wyrownaj(const Linie_tekstu& a, const Linie_tekstu& b) {
  // The stretches still to align, each apart from the others: the work list keeps the depth
  // of anchors within anchors off the stack.
  Pary pary;
  std::vector<Zakres> do_wyrownania = {{0, a.size(), 0, b.size()}};
  while (!do_wyrownania.empty()) {
    Zakres z = do_wyrownania.back();
    do_wyrownania.pop_back();
    while (z.a_od < z.a_do && z.b_od < z.b_do && a[z.a_od] == b[z.b_od]) pary.emplace_back(z.a_od++, z.b_od++);
    while (z.a_od < z.a_do && z.b_od < z.b_do && a[z.a_do - 1] == b[z.b_do - 1]) pary.emplace_back(--z.a_do, --z.b_do);
    if (z.a_od == z.a_do || z.b_od == z.b_do) continue;
    const Pary kotwice = Kotwice(a, b, z);
    if (kotwice.empty()) {
      if ((z.a_do - z.a_od) * (z.b_do - z.b_od) <= max_porownan) Najdluzszy_wspolny(a, b, z, pary);
      continue;
    }
    std::size_t a_od = z.a_od, b_od = z.b_od;
    for (const auto& [i, j] : kotwice) {
      do_wyrownania.push_back({a_od, i, b_od, j});
      pary.emplace_back(i, j);
      a_od = i + 1;
      b_od = j + 1;
    }
    do_wyrownania.push_back({a_od, z.a_do, b_od, z.b_do});
  }
  std::sort(pary.begin(), pary.end());
  std::vector<Rozbieznosc> rozbieznosci;
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k <= pary.size(); ++k) {
    const std::size_t a_do = k < pary.size() ? pary[k].first : a.size();
    const std::size_t b_do = k < pary.size() ? pary[k].second : b.size();
    if (a_do > i || b_do > j) rozbieznosci.push_back({i, a_do, j, b_do});
    i = a_do + 1;
    j = b_do + 1;
  }
  return rozbieznosci;
}
