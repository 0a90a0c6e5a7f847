// The small things the parts of the check's explanation share (wyjasnienie*.cpp): quotes, the
// framework's labels, decimals as the readers take them, pairs of aligned lines, a write-back
// stream. Not a header of the framework's interface.
#ifndef WYJASNIENIE_POMOC_H
#define WYJASNIENIE_POMOC_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bufory.h"
#include "cytat.h"
#include "leksyka_pliku.h"
#include "roznice.h"

namespace wyjasnienie_pomoc {

constexpr std::size_t brak = std::string::npos;
constexpr std::size_t max_cytatu = 40;  // bytes of the file quoted in a message
constexpr std::size_t min_definicji = 4;  // lines: its opening, class name, ID and closing

using Token = Rejestr_tokenow::Token;
using Rodzaj = Leksyka::Rodzaj;

inline std::string Cytat(std::string_view tekst) {
  const bool dlugi = tekst.size() > max_cytatu;
  return "\"" + Bezpieczny_tekst(tekst.data(), dlugi ? max_cytatu : tekst.size()) + (dlugi ? "...\"" : "\"");
}

inline std::string Etykieta_pliku(const char* etykieta) {
  return std::string(1, Leksyka::otwarcie) + etykieta + Leksyka::zamkniecie;
}

inline bool Rowne(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

inline std::string Liczba(long liczba) { return std::to_string(liczba); }

inline std::string Elementy(long ile) { return Liczba(ile) + (ile == 1 ? " element" : " elements"); }

// A decimal of the file's text as its readers take one (leksyka_pliku.h).
struct Dziesietna {
  bool cyfry;
  bool w_zakresie;
  std::int16_t wartosc;
  std::size_t koniec;  // where the digits end
};

inline Dziesietna Czytaj_dziesietna(std::string_view tekst) {
  Leksyka::Liczba_dziesietna liczba;
  std::size_t i = 0;
  const auto znak = [&] { return i < tekst.size() ? static_cast<int>(static_cast<unsigned char>(tekst[i])) : -1; };
  liczba.Czytaj(znak(), [&] {
    ++i;
    return znak();
  });
  Dziesietna wynik{liczba.Cyfry(), false, 0, i};
  wynik.w_zakresie = liczba.Wynik(wynik.wartosc);
  return wynik;
}

inline bool Jest_cytatem(const std::string& opis) { return !opis.empty() && opis[0] == '"'; }

// Of a Wyrownaj result, the line of a that each line of b stands with, or -1.
inline std::vector<long> Pary(const std::vector<Rozbieznosc>& rozbieznosci, std::size_t ile_a, std::size_t ile_b) {
  std::vector<long> para(ile_b, -1);
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k <= rozbieznosci.size(); ++k) {
    const std::size_t a_do = k < rozbieznosci.size() ? rozbieznosci[k].a_od : ile_a;
    for (; i < a_do && j < ile_b; ++i, ++j) para[j] = static_cast<long>(i);
    if (k < rozbieznosci.size()) {
      i = rozbieznosci[k].a_do;
      j = rozbieznosci[k].b_do;
    }
  }
  return para;
}


// A stream that writes into a Bufor_tekstu with a record, as the check's write-backs do.
struct Strumien_zapisu {
  explicit Strumien_zapisu(Rejestr_tokenow& rejestr) : wy(&bufor) {
    wy.imbue(std::locale::classic());
    bufor.Przypisz(wy);
    bufor.Nadaj_rejestr(&rejestr);
  }
  std::string Tekst() {
    wy.flush();
    if (wy.bad()) throw std::bad_alloc();  // the text could not grow
    return bufor.Tekst();
  }
  Bufor_tekstu bufor;
  std::ostream wy;
};


}  // namespace wyjasnienie_pomoc

#endif
