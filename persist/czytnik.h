// Czytnik: a read position over the stream buffer of an object file, with the one reader of
// each token of the file.
#ifndef CZYTNIK_H
#define CZYTNIK_H

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <streambuf>

#include "form_ob.h"
#include "stale_pliku.h"

// The fallbacks of the token readers below: each reads its token from the stream's read
// position one character at a time, through the buffer's own sgetc and sbumpc wherever the get
// area ends, and sets the stream's state. Out of line, and given the stream alone, so that a
// Czytnik never leaves the registers of the function that reads with it. Marked cold: a file as
// the writer writes it reaches them only at the ends of the get area.
namespace po_znaku {
[[gnu::cold]] int Znak(std::istream& plik_we);
[[gnu::cold]] int Podglad(std::istream& plik_we);
[[gnu::cold]] std::int16_t Etykieta(std::istream& plik_we, const char* etykieta);
[[gnu::cold]] void Tekst(std::istream& plik_we, char* tekst);
[[gnu::cold]] std::int16_t Dziesietna(std::istream& plik_we);
[[gnu::cold]] void Slowo(std::istream& plik_we, char* pole, int rozmiar);
[[gnu::cold]] int Liczba(std::istream& plik_we, std::int16_t& liczba);
// A label that did not match in the get area: the pobrane characters taken for it go back.
[[gnu::cold]] std::int16_t Cofnij(std::istream& plik_we, std::streamsize pobrane);
}  // namespace po_znaku

// Reads the tokens of an object file from one input stream, for as long as it lives; every
// reader of the framework reads through it, so each token is read in this one place. Points to
// the stream without owning it; nothing else may read from the stream meanwhile. Not copyable.
//
// Invariant: the characters from the buffer's read position up to biezacy have been taken but
// not yet handed back to the buffer. They are handed back (gbump) before every fallback and
// when the Czytnik goes, so that the buffer's position is then exactly what the readers took.
//
// Each reader has one fast path and one fallback. The fast path scans the get area in place
// and takes what it scanned only when the whole token lies in the get area; otherwise nothing
// has been taken, and the fallback reads the token from its start one character at a time.
// So a refill, the end of input and a failed read come exactly where a character-by-character
// read meets them, and a token reads the same whatever part of the text the get area holds. A
// label that does not match goes back with the buffer's seekoff; a buffer that cannot seek back
// fails the stream.
//
// The stream's state is set as its unformatted input would set it: a reader that meets the end
// of input sets eofbit (and failbit where it got nothing), and a reader called on a stream
// that is not good sets failbit and takes nothing. The fast paths never change the state.
// White space is that of the classic "C" locale whatever the stream's locale, and numbers are
// plain decimals.
class Czytnik {
 public:
  using Znaki = std::istream::traits_type;
  static constexpr int max_tekst = Format_obiektow::max_tekst;

  explicit Czytnik(std::istream& _plik_we);
  ~Czytnik() { Oddaj(); }
  Czytnik(const Czytnik&) = delete;
  Czytnik& operator=(const Czytnik&) = delete;

  // One character, as istream::get takes it; at the end of input eof, and the stream fails.
  int Znak();
  // The next character, not taken, as istream::peek gives it: at the end of input eof, with
  // eofbit set.
  int Podglad();
  // White space, taken up to the next other character or the end of input.
  void Pomin_biale();
  // Copies into dokad up to ile of the characters from the read position on, without taking
  // them: those the buffer holds at hand (at least one unless at the end of input). Returns how
  // many it copied. For telling what stands where a token was expected.
  std::size_t Podejrzyj(char* dokad, std::size_t ile);

  // Label: takes one character unseen, then the text up to the next ">" (at most max_tekst
  // characters, or up to the end of input). Returns 1 and takes the ">" too when the text
  // equals etykieta; otherwise returns 0 and goes back to where it began. dlugosc is
  // Format_obiektow::Dlugosc_etykiety(etykieta).
  std::int16_t Etykieta(const char* etykieta) {
    return Etykieta(etykieta, Format_obiektow::Dlugosc_etykiety(etykieta));
  }
  std::int16_t Etykieta(const char* etykieta, std::size_t dlugosc);

  // Value text: the characters up to the next "<", which stays, at most max_tekst of them;
  // one final newline is dropped. tekst holds max_tekst characters and a terminator.
  void Tekst(char* tekst);
  // A value text, taken and dropped.
  void Pomin_tekst();
  // A value text read as a decimal: white space skipped, an optional sign, the digits up to
  // the first other character. No digits give 0; a value outside the 16-bit range gives -1.
  std::int16_t Dziesietna();
  // ID value: "<id>" and a decimal; -1, with nothing taken, when the label is not there.
  std::int16_t ID();

  // One white-space-delimited word, as formatted text input reads one: white space (line ends
  // included) skipped, then the characters up to the next white space, which stays. At most
  // rozmiar - 1 of them go into pole, terminated; the rest of the word is taken and dropped.
  void Slowo(char* pole, int rozmiar);
  // A number as formatted input reads one: white space skipped, an optional sign, the digits.
  // Returns 1 and stores it when one in the 16-bit range was read; otherwise returns 0 and
  // leaves liczba as it was. Nothing is read from a stream that is not good.
  int Liczba(std::int16_t& liczba);

 private:
  // The end of the value text that begins at biezacy, when it ends inside the get area (at a
  // "<" or after max_tekst characters); otherwise null.
  const char* Koniec_tekstu() const;
  // Runs a fallback with the read position handed to the buffer, and takes the get area again.
  template <class Czytaj_po_znaku>
  auto Przez_bufor(Czytaj_po_znaku czytaj);

  void Oddaj();  // hands the read position to the buffer
  void Wez();    // takes the buffer's get area, and the stream's state

  std::istream& plik_we;
  std::streambuf* bufor = nullptr;  // the stream's buffer, while the stream is good
  char* poczatek = nullptr;         // the read position as the buffer knows it
  char* biezacy = nullptr;          // the read position
  char* koniec = nullptr;           // the end of the get area
  bool dobry;                       // the stream is good
};

// White space of the classic "C" locale: the space and the characters from "\t" to "\r".
// Every other character, each byte above 127 too, is not. znak is a character as int_type
// gives it, or eof.
inline bool Bialy(int znak) {
  constexpr unsigned long long biale =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  return static_cast<unsigned>(znak) <= ' ' && (biale >> znak & 1) != 0;
}
inline bool Bialy(char znak) { return Bialy(Czytnik::Znaki::to_int_type(znak)); }

// A decimal as the conversions read it: white space skipped, an optional sign, the digits up
// to the first other character. A value that passes the 16-bit range stops growing there, so
// that it is known to be outside it whatever digits follow.
class Liczba_dziesietna {
 public:
  // Reads it from znak on; dalej() takes the character at hand and gives the next one, eof at
  // the end. Returns the first character after the digits, not taken.
  template <class Dalej>
  int Czytaj(int znak, Dalej dalej) {
    while (!Czytnik::Znaki::eq_int_type(znak, Czytnik::Znaki::eof()) && Bialy(znak)) znak = dalej();
    ujemna = znak == '-';
    if (znak == '-' || znak == '+') znak = dalej();
    for (; static_cast<unsigned>(znak - '0') < 10; znak = dalej()) {
      cyfry = true;
      if (wartosc <= granica) wartosc = wartosc * 10 + (znak - '0');
    }
    return znak;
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
  static constexpr long granica = -static_cast<long>(INT16_MIN);
  long wartosc = 0;
  bool ujemna = false;
  bool cyfry = false;
};

namespace czytnik_szczegoly {
// Whether the dlugosc characters at a and at b are equal. Labels are short: they are compared
// with two loads of 2, 4 or 8 characters from each end, overlapping, which for a label length
// known to the compiler leaves a few instructions and no call.
inline bool Rowne(const char* a, const char* b, std::size_t dlugosc) {
  const auto rowne = [&](auto slowo) {
    decltype(slowo) xa, xb, ya, yb;
    std::memcpy(&xa, a, sizeof slowo);
    std::memcpy(&xb, b, sizeof slowo);
    std::memcpy(&ya, a + dlugosc - sizeof slowo, sizeof slowo);
    std::memcpy(&yb, b + dlugosc - sizeof slowo, sizeof slowo);
    return ((xa ^ xb) | (ya ^ yb)) == 0;
  };
  if (dlugosc >= 8 && dlugosc <= 16) return rowne(std::uint64_t{});
  if (dlugosc >= 4 && dlugosc < 8) return rowne(std::uint32_t{});
  if (dlugosc >= 2 && dlugosc < 4) return rowne(std::uint16_t{});
  if (dlugosc > 16 && dlugosc <= 24) return rowne(std::uint64_t{}) && Rowne(a + 8, b + 8, 8);
  return std::memcmp(a, b, dlugosc) == 0;
}

// The get area of any stream buffer. Its members are protected; pointers to them taken through
// this derived class apply to every std::streambuf.
class Obszar : public std::streambuf {
 public:
  static char* Biezacy(std::streambuf* bufor) { return (bufor->*&Obszar::gptr)(); }
  static char* Koniec(std::streambuf* bufor) { return (bufor->*&Obszar::egptr)(); }
  // Takes ile characters of the get area, which holds at least that many.
  static void Przesun(std::streambuf* bufor, std::ptrdiff_t ile) {
    for (; ile > INT_MAX; ile -= INT_MAX) (bufor->*&Obszar::gbump)(INT_MAX);
    (bufor->*&Obszar::gbump)(static_cast<int>(ile));
  }
};
}  // namespace czytnik_szczegoly

inline Czytnik::Czytnik(std::istream& _plik_we) : plik_we(_plik_we), dobry(_plik_we.good()) {
  if (dobry) {
    bufor = plik_we.rdbuf();
    poczatek = biezacy = czytnik_szczegoly::Obszar::Biezacy(bufor);
    koniec = czytnik_szczegoly::Obszar::Koniec(bufor);
  }
}

inline void Czytnik::Oddaj() {
  if (biezacy != poczatek) czytnik_szczegoly::Obszar::Przesun(bufor, biezacy - poczatek);
  poczatek = biezacy;
}

inline void Czytnik::Wez() {
  // The fallbacks only ever make the state worse: a stream that was not good stays so.
  dobry = dobry && plik_we.good();
  if (dobry) {
    poczatek = biezacy = czytnik_szczegoly::Obszar::Biezacy(bufor);
    koniec = czytnik_szczegoly::Obszar::Koniec(bufor);
  }
}

template <class Czytaj_po_znaku>
inline auto Czytnik::Przez_bufor(Czytaj_po_znaku czytaj) {
  Oddaj();
  const auto wynik = czytaj();
  Wez();
  return wynik;
}

inline int Czytnik::Znak() {
  if (dobry && biezacy < koniec) return Znaki::to_int_type(*biezacy++);
  return Przez_bufor([this] { return po_znaku::Znak(plik_we); });
}

inline int Czytnik::Podglad() {
  if (dobry && biezacy < koniec) return Znaki::to_int_type(*biezacy);
  return Przez_bufor([this] { return po_znaku::Podglad(plik_we); });
}

inline void Czytnik::Pomin_biale() {
  for (int znak = Podglad(); !Znaki::eq_int_type(znak, Znaki::eof()) && Bialy(znak); znak = Podglad()) Znak();
}

inline std::size_t Czytnik::Podejrzyj(char* dokad, std::size_t ile) {
  if (Znaki::eq_int_type(Podglad(), Znaki::eof()) || !dobry) return 0;
  const std::size_t jest = std::min(ile, static_cast<std::size_t>(koniec - biezacy));
  std::memcpy(dokad, biezacy, jest);
  return jest;
}

inline std::int16_t Czytnik::Etykieta(const char* etykieta, std::size_t dlugosc) {
  // In place when the label matches there: the character before it, its characters and the
  // one after them lie in the get area, so that the match is decided there. A label of
  // max_tekst characters or more, or one that holds a ">", is never decided here.
  if (dobry && dlugosc != Format_obiektow::bez_dlugosci &&
      koniec - biezacy > static_cast<std::ptrdiff_t>(dlugosc) + 1 &&
      czytnik_szczegoly::Rowne(biezacy + 1, etykieta, dlugosc)) {
    const bool zgodna = biezacy[dlugosc + 1] == '>';
    biezacy += dlugosc + 2;
    if (zgodna) return 1;
    return Przez_bufor(
        [&] { return po_znaku::Cofnij(plik_we, static_cast<std::streamsize>(dlugosc) + 2); });
  }
  return Przez_bufor([&] { return po_znaku::Etykieta(plik_we, etykieta); });
}

inline const char* Czytnik::Koniec_tekstu() const {
  const char* granica = biezacy + std::min<std::ptrdiff_t>(max_tekst, koniec - biezacy);
  const char* znak = biezacy;
  while (znak < granica && *znak != '<') ++znak;
  return znak < granica || znak - biezacy == max_tekst ? znak : nullptr;
}

inline void Czytnik::Tekst(char* tekst) {
  if (dobry) {
    if (const char* k = Koniec_tekstu()) {
      const std::size_t dlugosc = static_cast<std::size_t>(k - biezacy);
      std::memcpy(tekst, biezacy, dlugosc);
      tekst[dlugosc] = '\0';
      if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
      biezacy += dlugosc;
      return;
    }
  }
  Przez_bufor([&] {
    po_znaku::Tekst(plik_we, tekst);
    return 0;
  });
}

inline void Czytnik::Pomin_tekst() {
  if (dobry) {
    if (const char* k = Koniec_tekstu()) {
      biezacy += k - biezacy;
      return;
    }
  }
  char tekst[max_tekst + 1];
  Tekst(tekst);
}

inline std::int16_t Czytnik::Dziesietna() {
  if (dobry) {
    // In one pass: the conversion reads the head of the text, and the rest is only searched
    // for its end.
    const char* granica = biezacy + std::min<std::ptrdiff_t>(max_tekst, koniec - biezacy);
    const char* znak = biezacy;
    const auto dalej = [&] { return ++znak < granica ? Znaki::to_int_type(*znak) : Znaki::eof(); };
    Liczba_dziesietna liczba;
    liczba.Czytaj(znak < granica ? Znaki::to_int_type(*znak) : Znaki::eof(), dalej);
    while (znak < granica && *znak != '<') ++znak;
    if (znak < granica || znak - biezacy == max_tekst) {
      biezacy += znak - biezacy;
      std::int16_t wynik = 0;
      return liczba.Wynik(wynik) ? wynik : std::int16_t{-1};
    }
  }
  return Przez_bufor([this] { return po_znaku::Dziesietna(plik_we); });
}

inline std::int16_t Czytnik::ID() {
  return Etykieta(::Etykieta::Id) ? Dziesietna() : std::int16_t{-1};
}

inline void Czytnik::Slowo(char* pole, int rozmiar) {
  if (dobry && rozmiar > 0) {
    // In place when the word ends inside the get area, at the white space after it.
    char* znak = biezacy;
    while (znak < koniec && Bialy(*znak)) ++znak;
    const char* slowo = znak;
    while (znak < koniec && !Bialy(*znak)) ++znak;
    if (znak < koniec) {
      const std::size_t dlugosc = std::min<std::size_t>(static_cast<std::size_t>(znak - slowo),
                                                        static_cast<std::size_t>(rozmiar - 1));
      std::memcpy(pole, slowo, dlugosc);
      pole[dlugosc] = '\0';
      biezacy = znak;
      return;
    }
  }
  Przez_bufor([&] {
    po_znaku::Slowo(plik_we, pole, rozmiar);
    return 0;
  });
}

inline int Czytnik::Liczba(std::int16_t& liczba) {
  if (!dobry) return 0;
  // In place when the number ends inside the get area, at the character after its digits.
  char* znak = biezacy;
  const auto dalej = [&] { return ++znak < koniec ? Znaki::to_int_type(*znak) : Znaki::eof(); };
  Liczba_dziesietna przeczytana;
  przeczytana.Czytaj(znak < koniec ? Znaki::to_int_type(*znak) : Znaki::eof(), dalej);
  if (znak < koniec) {
    biezacy = znak;
    // Without digits nothing is read, and reading goes on from where the attempt stopped.
    return przeczytana.Cyfry() && przeczytana.Wynik(liczba);
  }
  return Przez_bufor([&] { return po_znaku::Liczba(plik_we, liczba); });
}

#endif
