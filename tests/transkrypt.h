// A program's transcript cut at its key waits: what the tests that run the programs expect of
// the waits, read off the expected transcripts in tests/dane rather than counted by hand.
#ifndef TRANSKRYPT_H
#define TRANSKRYPT_H

#include <cstddef>
#include <string>
#include <vector>

// Lines of the element that starts at line i of a listing: a title ("Tytul: ", "Autor: ",
// "ISBN: ") or a copy ("Numer: " and a title); 0 when no element starts there.
inline std::size_t Element(const std::vector<std::string>& linie, std::size_t i) {
  const auto zaczyna = [&linie](std::size_t k, const char* poczatek) {
    return k < linie.size() && linie[k].rfind(poczatek, 0) == 0;
  };
  const std::size_t tytul = zaczyna(i, "Numer: ") ? i + 1 : i;
  if (zaczyna(tytul, "Tytul: ") && zaczyna(tytul + 1, "Autor: ") && zaczyna(tytul + 2, "ISBN: ")) {
    return tytul + 3 - i;
  }
  return 0;
}

// Standard output of a run cut where the program waits for a key: after every element of a
// listing, a listing being a run of elements closed by an empty line (an element shown on its
// own, as a search result is, goes on with other text), and once more at the end. So a run
// waits for as many keys as its transcript has pieces.
inline std::vector<std::string> Odcinki(const std::string& transkrypt) {
  std::vector<std::string> linie;  // each with its newline
  for (std::size_t p = 0; p < transkrypt.size();) {
    const std::size_t nl = transkrypt.find('\n', p);
    const std::size_t k = nl == std::string::npos ? transkrypt.size() : nl + 1;
    linie.push_back(transkrypt.substr(p, k - p));
    p = k;
  }
  std::vector<std::string> odcinki(1);
  for (std::size_t i = 0; i < linie.size();) {
    const std::size_t dlugosc = Element(linie, i);
    if (dlugosc == 0) {
      odcinki.back() += linie[i++];
      continue;
    }
    for (std::size_t k = i; k < i + dlugosc; ++k) odcinki.back() += linie[k];
    i += dlugosc;
    if (i < linie.size() && (linie[i] == "\n" || Element(linie, i) > 0)) odcinki.emplace_back();
  }
  return odcinki;
}

#endif
