// Safe quoting of text for messages.
#include "cytat.h"

#include <cstring>
#include <ostream>

namespace {

// One character of a text as it is shown: itself, or \xHH for a control character or a byte
// above 126. Returns the length of what it put into zapis.
std::size_t Bezpieczny_znak(char znak, char (&zapis)[4]) {
  static const char cyfry[] = "0123456789abcdef";
  const unsigned char bajt = static_cast<unsigned char>(znak);
  if (bajt >= 0x20 && bajt <= 0x7e) {
    zapis[0] = znak;
    return 1;
  }
  zapis[0] = '\\';
  zapis[1] = 'x';
  zapis[2] = cyfry[bajt >> 4];
  zapis[3] = cyfry[bajt & 0xf];
  return 4;
}

}  // namespace

std::string Bezpieczny_tekst(const char* tekst, std::size_t dlugosc) {
  std::string wynik;
  wynik.reserve(dlugosc);
  char zapis[4];
  for (std::size_t i = 0; i < dlugosc; ++i) wynik.append(zapis, Bezpieczny_znak(tekst[i], zapis));
  return wynik;
}

std::ostream& Wypisz_bezpiecznie(std::ostream& wy, const char* tekst) {
  char zapis[4];
  for (const char* znak = tekst; *znak != '\0'; ++znak) {
    wy.write(zapis, static_cast<std::streamsize>(Bezpieczny_znak(*znak, zapis)));
  }
  return wy;
}

std::size_t Zapisz_bezpiecznie(char* dokad, std::size_t miejsce, const char* tekst, std::size_t dlugosc) {
  std::size_t zapisane = 0;
  char zapis[4];
  for (std::size_t i = 0; i < dlugosc; ++i) {
    const std::size_t ile = Bezpieczny_znak(tekst[i], zapis);
    if (zapisane + ile >= miejsce) break;
    std::memcpy(dokad + zapisane, zapis, ile);
    zapisane += ile;
  }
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
