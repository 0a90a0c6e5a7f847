// Safe quoting of text for messages.
#include "cytat.h"

#include <cstring>
#include <ostream>

#include "konsola.h"

namespace {

// Format characters a terminal prints without a mark of their own (zero-width spaces and joiners,
// the directional marks and overrides, word joiners, the byte order mark): in a quote they
// would hide what the file holds, or show it reordered. Given the code point of a character.
bool Niewidoczny(unsigned long znak) {
  return (znak >= 0x200b && znak <= 0x200f) || (znak >= 0x202a && znak <= 0x202e) ||
         (znak >= 0x2060 && znak <= 0x2064) || (znak >= 0x2066 && znak <= 0x2069) || znak == 0xfeff;
}

// The length of the character at the start of tekst, of dlugosc bytes, when it is shown as it
// is: what the console shows by the locale's character set, but the invisible format
// characters; 0 when its first byte is written as \xHH.
std::size_t Widoczny(const char* tekst, std::size_t dlugosc) {
  const std::size_t ile = Dlugosc_drukowalnego(tekst, dlugosc);
  if (ile == 3) {  // every character Niewidoczny names takes three bytes in UTF-8
    const auto bajt = [tekst](int i) { return static_cast<unsigned long>(static_cast<unsigned char>(tekst[i])); };
    if (Niewidoczny((bajt(0) & 0x0f) << 12 | (bajt(1) & 0x3f) << 6 | (bajt(2) & 0x3f))) return 0;
  }
  return ile;
}

// Hands on each piece of tekst as it is shown: characters as they are, or \xHH for a byte that
// cannot be shown. Stops when dalej returns false.
template <class Dalej>
void Po_kawalku(const char* tekst, std::size_t dlugosc, Dalej dalej) {
  static const char cyfry[] = "0123456789abcdef";
  for (std::size_t i = 0; i < dlugosc;) {
    const std::size_t ile = Widoczny(tekst + i, dlugosc - i);
    if (ile > 0) {
      if (!dalej(tekst + i, ile)) return;
      i += ile;
      continue;
    }
    const unsigned char bajt = static_cast<unsigned char>(tekst[i++]);
    const char zapis[4] = {'\\', 'x', cyfry[bajt >> 4], cyfry[bajt & 0xf]};
    if (!dalej(zapis, sizeof zapis)) return;
  }
}

}  // namespace

std::string Bezpieczny_tekst(const char* tekst, std::size_t dlugosc) {
  std::string wynik;
  wynik.reserve(dlugosc);
  Po_kawalku(tekst, dlugosc, [&wynik](const char* kawalek, std::size_t ile) {
    wynik.append(kawalek, ile);
    return true;
  });
  return wynik;
}

std::ostream& Wypisz_bezpiecznie(std::ostream& wy, const char* tekst) {
  Po_kawalku(tekst, std::strlen(tekst), [&wy](const char* kawalek, std::size_t ile) {
    wy.write(kawalek, static_cast<std::streamsize>(ile));
    return true;
  });
  return wy;
}

std::size_t Zapisz_bezpiecznie(char* dokad, std::size_t miejsce, const char* tekst, std::size_t dlugosc) {
  std::size_t zapisane = 0;
  Po_kawalku(tekst, dlugosc, [&](const char* kawalek, std::size_t ile) {
    if (zapisane + ile >= miejsce) return false;
    std::memcpy(dokad + zapisane, kawalek, ile);
    zapisane += ile;
    return true;
  });
  dokad[zapisane] = '\0';
  return zapisane;
}

std::size_t Zapisz_cytat(char* dokad, std::size_t miejsce, const char* tekst, std::size_t dlugosc, bool uciety) {
  // Room for the quotes and the "..." is kept first, so that a cut quote still closes.
  constexpr std::size_t zapas = sizeof "\"...\"" - 1;
  if (miejsce <= zapas) {
    dokad[0] = '\0';
    return 0;
  }
  dokad[0] = '"';
  std::size_t zapisane = 1 + Zapisz_bezpiecznie(dokad + 1, miejsce - zapas, tekst, dlugosc);
  const char* const koniec = uciety ? "...\"" : "\"";
  std::memcpy(dokad + zapisane, koniec, std::strlen(koniec) + 1);
  return zapisane + std::strlen(koniec);
}
