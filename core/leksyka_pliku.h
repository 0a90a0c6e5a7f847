// The lexical rules of the object file: what makes each of its tokens, and where each ends. Its
// reader (persist/czytnik), its writers' refusals (persist/form_ob) and its checker
// (persist/sprawdz) take every rule from here; none states one of its own.
#ifndef LEKSYKA_PLIKU_H
#define LEKSYKA_PLIKU_H

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Read back by every file already written: must not change. The label texts and class names
// themselves are in stale_pliku.h.
namespace Leksyka {

// The kinds of token of the file.
//   label        "<", a text of 0 to max_etykiety characters without ">", ">"
//   value text   the characters up to the next "<" (which stays), at most max_tekst of them;
//                one final line end is no part of it
//   decimal      a value text read as a number: white space, an optional sign, digits
//   ID value     the label "id" and a decimal: names an object; -1 names none
//   word         a run of characters without white space, after white space
//   number       a number as formatted input reads one: white space, an optional sign, digits
//   marker       the "<" that opens the attributes of a definition, on the line of its first
//                value
//   line end     one "\n"; writers end every line with one
//   (a record of them, for a check, also marks where a definition's attributes and links
//   begin: czesci, and a character read alone: znak)
enum class Rodzaj : std::uint8_t { etykieta, tekst, dziesietna, ID, slowo, liczba, znacznik, koniec_wiersza, znak, czesci };

inline constexpr char otwarcie = '<';         // opens a label; alone, the attributes (the marker)
inline constexpr char zamkniecie = '>';       // closes a label
inline constexpr char koniec_wiersza = '\n';  // ends every line

// The longest label or value text read in one piece; the rest stays for the next token.
inline constexpr int max_tekst = 79;
// The longest label text written: a label's reader takes max_tekst characters before the ">".
inline constexpr int max_etykiety = max_tekst;
// The longest value text written: its reader takes max_tekst characters with its line end.
inline constexpr int max_zapisu_tekstu = max_tekst - 1;
// The most a label's reader takes before it knows whether the label matches, and so the most it
// may have to give back: the character it takes unseen, max_tekst characters, the ">".
inline constexpr int max_cofniecia = 1 + max_tekst + 1;
// The longest decimal of a 16-bit number: a sign and five digits.
inline constexpr int max_liczby = 6;

// White space of the classic "C" locale: the space and the characters from "\t" to "\r". Every
// other character, each byte above 127 too, is not. znak is a character as int_type gives it,
// or eof.
constexpr bool Bialy(int znak) {
  constexpr unsigned long long biale =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  return static_cast<unsigned>(znak) <= ' ' && (biale >> znak & 1) != 0;
}
constexpr bool Bialy(char znak) { return Bialy(static_cast<int>(static_cast<unsigned char>(znak))); }

// Whether a value text of which dlugosc characters are read ends before the character znak:
// at a "<", or after max_tekst characters.
constexpr bool Konczy_tekst(int znak, int dlugosc) { return dlugosc == max_tekst || znak == otwarcie; }

// Where the value text that begins at od ends, when it ends before koniec (at a "<", or after
// max_tekst characters); otherwise null: it may go on past koniec.
// szukaj_od, at or after od, says where to look from: no "<" stands before it (the digits of a
// decimal already read, say).
inline const char* Koniec_tekstu(const char* od, const char* koniec, const char* szukaj_od) {
  const std::ptrdiff_t zasieg = koniec - od < max_tekst ? koniec - od : max_tekst;
  const char* const granica = od + zasieg;
  for (const char* znak = szukaj_od; znak < granica; ++znak) {  // mostly a character or two
    if (*znak == otwarcie) return znak;
  }
  return zasieg == max_tekst ? granica : nullptr;
}
inline const char* Koniec_tekstu(const char* od, const char* koniec) {
  const std::ptrdiff_t zasieg = koniec - od < max_tekst ? koniec - od : max_tekst;
  const void* znacznik = std::memchr(od, otwarcie, static_cast<std::size_t>(zasieg));
  if (znacznik != nullptr) return static_cast<const char*>(znacznik);
  return zasieg == max_tekst ? od + max_tekst : nullptr;
}

// Whether a label text of dlugosc characters can be written so that its reader gives it back: at
// most max_etykiety characters, none of them ">".
inline bool Etykieta_zapisywalna(const char* etykieta, std::size_t dlugosc) {
  return dlugosc <= static_cast<std::size_t>(max_etykiety) && std::memchr(etykieta, zamkniecie, dlugosc) == nullptr;
}

// Whether a value text of dlugosc characters can be written so that its reader gives it back:
// with its line end at most max_tekst characters, none of them "<".
inline bool Tekst_zapisywalny(const char* tekst, std::size_t dlugosc) {
  return dlugosc <= static_cast<std::size_t>(max_zapisu_tekstu) && std::memchr(tekst, otwarcie, dlugosc) == nullptr;
}

// A decimal as the readers take one: white space skipped, an optional sign, the digits up to the
// first other character. A value that passes the 16-bit range stops growing there, so that it is
// known to be outside it whatever digits follow.
class Liczba_dziesietna {
 public:
  // Reads it from znak on; dalej() takes the character at hand and gives the next one, or a
  // negative value (eof) at the end. Returns the first character after the digits, not taken.
  template <class Dalej>
  int Czytaj(int znak, Dalej dalej) {
    while (znak >= 0 && Bialy(znak)) znak = dalej();
    ujemna = znak == '-';
    if (znak == '-' || znak == '+') znak = dalej();
    long w = 0;  // locals, kept in registers while the digits come
    bool jest = false;
    for (; static_cast<unsigned>(znak - '0') < 10; znak = dalej()) {
      jest = true;
      if (w <= granica) w = w * 10 + (znak - '0');
    }
    wartosc = w;
    cyfry = jest;
    return znak;
  }
  // The same over the characters from od up to koniec, which it does not pass; returns where
  // it stopped: the first character after the digits, or koniec.
  const char* Czytaj(const char* od, const char* koniec) {
    const auto znak = [&] { return od < koniec ? static_cast<int>(static_cast<unsigned char>(*od)) : -1; };
    Czytaj(znak(), [&] {
      ++od;
      return znak();
    });
    return od;
  }
  // Whether a digit was read.
  bool Cyfry() const { return cyfry; }
  // 1 with the value when it lies in the 16-bit range (no digits: 0); otherwise 0.
  bool Wynik(std::int16_t& liczba) const {
    const long w = ujemna ? -wartosc : wartosc;
    if (w < INT16_MIN || w > INT16_MAX) return false;
    liczba = static_cast<std::int16_t>(w);
    return true;
  }

 private:
  // The guard: past it the value is outside the range whatever follows. Its one extra digit
  // keeps -32768 apart from -327680.
  static constexpr long granica = -static_cast<long>(INT16_MIN);
  long wartosc = 0;
  bool ujemna = false;
  bool cyfry = false;
};

// The decimal of liczba as the writers write it (no "+", no leading zero), at dokad, which has
// room for max_liczby characters; returns its end.
inline char* Zapisz_liczbe(char* dokad, std::int16_t liczba) {
  return std::to_chars(dokad, dokad + max_liczby, liczba).ptr;
}

}  // namespace Leksyka

#endif
