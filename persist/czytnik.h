// Czytnik: a read position over an object file's stream, with the one reader of each token of
// the file.
#ifndef CZYTNIK_H
#define CZYTNIK_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>

#include "bufory.h"
#include "leksyka_pliku.h"
#include "stale_pliku.h"

// The fallbacks of the token readers below: each reads its token from the stream's read
// position one character at a time, through the buffer's own sgetc, sbumpc and pubseekoff, and
// sets the stream's state. Out of line, and given the stream alone, so that a Czytnik never
// leaves the registers of the function that reads with it. Marked cold: on a stream of the
// framework's own a file as the writer writes it reaches them only at the ends of the get area
// (po_znaku::Wywolania counts them, for the test that holds the comment to it).
namespace po_znaku {
[[gnu::cold]] int Znak(std::istream& plik_we);
[[gnu::cold]] int Podglad(std::istream& plik_we);
[[gnu::cold]] std::int16_t Etykieta(std::istream& plik_we, const char* etykieta, std::size_t dlugosc);
[[gnu::cold]] void Tekst(std::istream& plik_we, char* tekst);
[[gnu::cold]] std::int16_t Dziesietna(std::istream& plik_we);
[[gnu::cold]] void Slowo(std::istream& plik_we, char* pole, int rozmiar);
[[gnu::cold]] int Liczba(std::istream& plik_we, std::int16_t& liczba);
// How many times a fallback was called in this thread.
long Wywolania();
}  // namespace po_znaku

// Reads the tokens of an object file from one input stream, for as long as it lives; every
// reader of the framework reads through it, so each token is read in this one place, by the
// rules of leksyka_pliku.h. Points to the stream without owning it; nothing else may read from
// the stream meanwhile. Not copyable.
//
// On a stream joined to a buffer of the framework's own (Bufor_wejscia), each reader has one
// fast path: it scans the get area in place and takes what it scanned when the token is decided
// there (a label that does not match too: nothing is taken then); otherwise nothing has been
// taken, and the reader's one fallback reads the token from its start one character at a time.
// So a refill, the end of input and a failed read come exactly where a character-by-character
// read meets them, and a token reads the same whatever part of the text the get area holds. On
// any other stream every token is read by its fallback. A label that does not match goes back
// with the buffer's seekoff, which fails the stream on a buffer that cannot seek back.
//
// Invariant of the fast paths: the characters from the buffer's read position up to biezacy
// have been taken but not yet handed back to the buffer. They are handed back (Przesun) before
// every fallback and when the Czytnik goes, so that the buffer's position is then exactly what
// the readers took.
//
// The stream's state is set as its unformatted input would set it: a reader that meets the end
// of input sets eofbit (and failbit where it got nothing), and a reader called on a stream
// that is not good sets failbit and takes nothing. The fast paths never change the state.
// White space is that of the classic "C" locale whatever the stream's locale, and numbers are
// plain decimals.
//
// Where the buffer has a record attached (Rejestr_tokenow: the check), every token read is
// recorded with where it began and ended.
class Czytnik {
 public:
  using Znaki = std::istream::traits_type;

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
  // them: those the buffer holds at hand (none on a stream whose get area is not ours). Returns
  // how many it copied.
  std::size_t Podejrzyj(char* dokad, std::size_t ile);

  // Label: takes one character unseen, then the text up to the next ">" (at most max_tekst
  // characters, or up to the end of input). Returns 1 and takes the ">" too when the text
  // equals etykieta, of dlugosc characters; otherwise returns 0 with nothing taken.
  std::int16_t Etykieta(const char* etykieta) { return Etykieta(etykieta, std::strlen(etykieta)); }
  // A label whose length is known where it is called (the framework's own, a literal).
  template <std::size_t n>
  std::int16_t Etykieta(const char (&etykieta)[n]) {
    return Etykieta(static_cast<const char*>(etykieta), n - 1);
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
  // The fast path of Etykieta: 1 or 0 when decided in place (nothing taken for 0), -1 when the
  // get area ends before the label is decided.
  int Etykieta_w_miejscu(const char* etykieta, std::size_t dlugosc);
  // Runs a fallback with the read position handed to the buffer, and takes the get area again.
  template <class Czytaj_po_znaku>
  auto Przez_bufor(Czytaj_po_znaku czytaj);
  // Records a token of the kind that began at od (an offset of the stream), up to where the
  // read now stands.
  void Zanotuj(Leksyka::Rodzaj rodzaj, long long od, const char* etykieta = nullptr, int wynik = 0) {
    rejestr->Dodaj(rodzaj, od, Pozycja(), etykieta, wynik);
  }
  // The offset of the read position in the stream.
  long long Pozycja() const { return bufor->Pozycja(biezacy); }

  void Oddaj();  // hands the read position to the buffer
  void Wez();    // takes the buffer's get area, and the stream's state

  std::istream& plik_we;
  Bufor_wejscia* bufor = nullptr;  // the stream's buffer when it is ours and the stream good
  Rejestr_tokenow* rejestr = nullptr;  // the buffer's, while it is ours
  const char* poczatek = nullptr;  // the read position as the buffer knows it
  const char* biezacy = nullptr;   // the read position
  const char* koniec = nullptr;    // the end of the get area
  bool dobry;                      // the stream is good
};

inline Czytnik::Czytnik(std::istream& _plik_we) : plik_we(_plik_we), dobry(_plik_we.good()) {
  if (!dobry) return;
  bufor = Bufor_wejscia::Strumienia(plik_we);
  if (bufor == nullptr) return;
  rejestr = bufor->Rejestr();
  if (rejestr != nullptr && !rejestr->Z_tokenami()) rejestr = nullptr;
  // A get area not yet filled (the first read of a file) is filled at once, so that the fast
  // paths read it: the read the first fallback would make.
  if (bufor->Odczyt() == bufor->Koniec_odczytu()) bufor->sgetc();
  poczatek = biezacy = bufor->Odczyt();
  koniec = bufor->Koniec_odczytu();
}

inline void Czytnik::Oddaj() {
  if (biezacy != poczatek) bufor->Przesun(biezacy - poczatek);
  poczatek = biezacy;
}

inline void Czytnik::Wez() {
  // The fallbacks only ever make the state worse: a stream that was not good stays so. The
  // read position is taken whatever the state, so that a token that met the end of input is
  // recorded up to where it ended.
  dobry = dobry && plik_we.good();
  if (bufor != nullptr) {
    poczatek = biezacy = bufor->Odczyt();
    koniec = bufor->Koniec_odczytu();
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
  for (int znak = Podglad(); !Znaki::eq_int_type(znak, Znaki::eof()) && Leksyka::Bialy(znak); znak = Podglad()) {
    Znak();
  }
}

inline std::size_t Czytnik::Podejrzyj(char* dokad, std::size_t ile) {
  if (Znaki::eq_int_type(Podglad(), Znaki::eof()) || !dobry || bufor == nullptr) return 0;
  const std::size_t jest = std::min(ile, static_cast<std::size_t>(koniec - biezacy));
  std::memcpy(dokad, biezacy, jest);
  return jest;
}

namespace czytnik_szczegoly {

// Whether the dlugosc characters of a label at etykieta equal those at tekst, and the label holds
// no ">": a word at a time, the last one overlapping, each compared and searched for the ">" in
// registers (no call, which would cost more than the work and take the reader's position out of
// its registers).
inline bool Rowna_etykieta(const char* tekst, const char* etykieta, std::size_t dlugosc) {
  const auto rowne = [&](auto slowo, std::size_t od) {
    using Slowo = decltype(slowo);
    constexpr Slowo jedynki = static_cast<Slowo>(static_cast<Slowo>(~Slowo{0}) / 0xff);  // 0x01 in every byte
    constexpr Slowo zamkniecia = static_cast<Slowo>(jedynki * static_cast<unsigned char>(Leksyka::zamkniecie));
    Slowo t, e;
    std::memcpy(&t, tekst + od, sizeof slowo);
    std::memcpy(&e, etykieta + od, sizeof slowo);
    // A byte of ">" in the label is a zero byte of the label XOR-ed with ">" in every byte.
    const Slowo v = static_cast<Slowo>(e ^ zamkniecia);
    return t == e && static_cast<Slowo>((v - jedynki) & ~v & static_cast<Slowo>(jedynki << 7)) == 0;
  };
  if (dlugosc >= 8) {
    for (std::size_t od = 0; od + 8 < dlugosc; od += 8) {
      if (!rowne(std::uint64_t{}, od)) return false;
    }
    return rowne(std::uint64_t{}, dlugosc - 8);
  }
  if (dlugosc >= 4) return rowne(std::uint32_t{}, 0) && rowne(std::uint32_t{}, dlugosc - 4);
  if (dlugosc >= 2) return rowne(std::uint16_t{}, 0) && rowne(std::uint16_t{}, dlugosc - 2);
  return dlugosc == 0 || (tekst[0] == etykieta[0] && etykieta[0] != Leksyka::zamkniecie);
}

}  // namespace czytnik_szczegoly

inline int Czytnik::Etykieta_w_miejscu(const char* etykieta, std::size_t dlugosc) {
  // A label longer than a label's reader takes never matches.
  if (dlugosc > static_cast<std::size_t>(Leksyka::max_etykiety)) return 0;
  // The character taken unseen, the label's characters and the one after them must be at hand;
  // at the end of the get area the fallback decides.
  if (koniec - biezacy <= static_cast<std::ptrdiff_t>(dlugosc) + 1) return -1;
  const char* tekst = biezacy + 1;
  if (!czytnik_szczegoly::Rowna_etykieta(tekst, etykieta, dlugosc)) return 0;
  // The label's characters all equal: the character after them decides. A ">" closes a text of
  // the label's length; a text of max_tekst characters ends there whatever follows, and that
  // character is taken as its ">".
  if (dlugosc < static_cast<std::size_t>(Leksyka::max_tekst) && tekst[dlugosc] != Leksyka::zamkniecie) return 0;
  biezacy = tekst + dlugosc + 1;
  return 1;
}

inline std::int16_t Czytnik::Etykieta(const char* etykieta, std::size_t dlugosc) {
  const long long od = rejestr != nullptr ? Pozycja() : 0;
  int wynik = dobry && bufor != nullptr ? Etykieta_w_miejscu(etykieta, dlugosc) : -1;
  if (wynik < 0) wynik = Przez_bufor([&] { return po_znaku::Etykieta(plik_we, etykieta, dlugosc); });
  if (rejestr != nullptr) Zanotuj(Leksyka::Rodzaj::etykieta, od, etykieta, wynik);
  return static_cast<std::int16_t>(wynik);
}

inline void Czytnik::Tekst(char* tekst) {
  const long long od = rejestr != nullptr ? Pozycja() : 0;
  const char* k = dobry && bufor != nullptr ? Leksyka::Koniec_tekstu(biezacy, koniec) : nullptr;
  if (k != nullptr) {
    const std::size_t dlugosc = static_cast<std::size_t>(k - biezacy);
    std::memcpy(tekst, biezacy, dlugosc);
    tekst[dlugosc] = '\0';
    if (dlugosc > 0 && tekst[dlugosc - 1] == Leksyka::koniec_wiersza) tekst[dlugosc - 1] = '\0';
    biezacy = k;
  } else {
    Przez_bufor([&] {
      po_znaku::Tekst(plik_we, tekst);
      return 0;
    });
  }
  if (rejestr != nullptr) Zanotuj(Leksyka::Rodzaj::tekst, od);
}

inline void Czytnik::Pomin_tekst() {
  const char* k = dobry && bufor != nullptr && rejestr == nullptr ? Leksyka::Koniec_tekstu(biezacy, koniec) : nullptr;
  if (k != nullptr) {
    biezacy = k;
    return;
  }
  char tekst[Leksyka::max_tekst + 1];
  Tekst(tekst);
}

inline std::int16_t Czytnik::Dziesietna() {
  const long long od = rejestr != nullptr ? Pozycja() : 0;
  std::int16_t wynik = 0;
  const char* k = nullptr;
  Leksyka::Liczba_dziesietna liczba;
  if (dobry && bufor != nullptr) {
    // In one pass: the conversion reads the head of the text (no digit is a "<"), and the text's
    // end is looked for from where the digits end.
    const char* granica = koniec - biezacy < Leksyka::max_tekst ? koniec : biezacy + Leksyka::max_tekst;
    k = Leksyka::Koniec_tekstu(biezacy, koniec, liczba.Czytaj(biezacy, granica));
  }
  if (k != nullptr) {
    biezacy = k;
    if (!liczba.Wynik(wynik)) wynik = -1;
  } else {
    wynik = Przez_bufor([this] { return po_znaku::Dziesietna(plik_we); });
  }
  if (rejestr != nullptr) Zanotuj(Leksyka::Rodzaj::dziesietna, od, nullptr, wynik);
  return wynik;
}

inline std::int16_t Czytnik::ID() {
  return Etykieta(::Etykieta::Id) ? Dziesietna() : std::int16_t{-1};
}

inline void Czytnik::Slowo(char* pole, int rozmiar) {
  const long long od = rejestr != nullptr ? Pozycja() : 0;
  bool w_miejscu = false;
  if (dobry && bufor != nullptr && rozmiar > 0) {
    // In place when the word ends inside the get area, at the white space after it.
    const char* znak = biezacy;
    while (znak < koniec && Leksyka::Bialy(*znak)) ++znak;
    const char* slowo = znak;
    while (znak < koniec && !Leksyka::Bialy(*znak)) ++znak;
    if (znak < koniec) {
      const std::size_t dlugosc = std::min<std::size_t>(static_cast<std::size_t>(znak - slowo),
                                                        static_cast<std::size_t>(rozmiar - 1));
      std::memcpy(pole, slowo, dlugosc);
      pole[dlugosc] = '\0';
      biezacy = znak;
      w_miejscu = true;
    }
  }
  if (!w_miejscu) {
    Przez_bufor([&] {
      po_znaku::Slowo(plik_we, pole, rozmiar);
      return 0;
    });
  }
  if (rejestr != nullptr) Zanotuj(Leksyka::Rodzaj::slowo, od);
}

inline int Czytnik::Liczba(std::int16_t& liczba) {
  if (!dobry) return 0;
  const long long od = rejestr != nullptr ? Pozycja() : 0;
  int wynik = -1;
  if (bufor != nullptr) {
    // In place when the number ends inside the get area, at the character after its digits.
    Leksyka::Liczba_dziesietna przeczytana;
    const char* znak = przeczytana.Czytaj(biezacy, koniec);
    if (znak < koniec) {
      biezacy = znak;
      // Without digits nothing is read, and reading goes on from where the attempt stopped.
      wynik = przeczytana.Cyfry() && przeczytana.Wynik(liczba);
    }
  }
  if (wynik < 0) wynik = Przez_bufor([&] { return po_znaku::Liczba(plik_we, liczba); });
  if (rejestr != nullptr) Zanotuj(Leksyka::Rodzaj::liczba, od, nullptr, wynik ? liczba : Rejestr_tokenow::bez_liczby);
  return wynik;
}

#endif
