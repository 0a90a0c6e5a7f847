// The token readers' fallbacks, which read one character at a time and reach the stream
// buffer's own operations wherever the get area ends.
#include "czytnik.h"

namespace po_znaku {

namespace {

using Znaki = Czytnik::Znaki;

bool Koniec(int znak) { return Znaki::eq_int_type(znak, Znaki::eof()); }

// sgetc, sbumpc and snextc of one stream buffer, served from its get area as long as it lasts
// and by the buffer itself beyond it. What was taken goes back to the buffer before each call
// of the buffer's own, and when the Kursor goes. Never bumps past a get area: a buffer without
// one (an unbuffered stream) is read through its underflow and uflow alone.
class Kursor {
 public:
  explicit Kursor(std::istream& plik_we) : bufor(plik_we.rdbuf()) { Wez(); }
  ~Kursor() { Oddaj(); }
  Kursor(const Kursor&) = delete;
  Kursor& operator=(const Kursor&) = delete;

  int Podglad() {  // sgetc
    if (biezacy < koniec) return Znaki::to_int_type(*biezacy);
    Oddaj();
    const int znak = bufor->sgetc();
    Wez();
    return znak;
  }
  int Pobierz() {  // sbumpc
    if (biezacy < koniec) return Znaki::to_int_type(*biezacy++);
    Oddaj();
    const int znak = bufor->sbumpc();
    Wez();
    return znak;
  }
  int Nastepny() { return Koniec(Pobierz()) ? Znaki::eof() : Podglad(); }  // snextc
  // Hands the read position to the buffer.
  void Oddaj() {
    if (biezacy != poczatek) czytnik_szczegoly::Obszar::Przesun(bufor, biezacy - poczatek);
    poczatek = biezacy;
  }
  std::streambuf* Bufor() { return bufor; }

 private:
  void Wez() {
    poczatek = biezacy = czytnik_szczegoly::Obszar::Biezacy(bufor);
    koniec = czytnik_szczegoly::Obszar::Koniec(bufor);
  }

  std::streambuf* bufor;
  char* poczatek;  // the read position as the buffer knows it
  char* biezacy;   // the read position
  char* koniec;    // the end of the get area
};

// The next character of the value text being read, not taken, or eof at the end of the text: at
// a "<", after max_tekst characters (dlugosc of them are taken) or at the end of input, which
// sets eofbit.
int Podglad_tekstu(std::istream& plik_we, Kursor& kursor, int dlugosc) {
  if (dlugosc == Czytnik::max_tekst) return Znaki::eof();
  const int znak = kursor.Podglad();
  if (Koniec(znak)) {
    kursor.Oddaj();
    plik_we.setstate(std::ios::eofbit);
    return znak;
  }
  return znak == '<' ? Znaki::eof() : znak;
}

// Goes back over the pobrane characters that the kursor took for a label that did not match.
std::int16_t Wroc(std::istream& plik_we, Kursor& kursor, std::streamsize pobrane) {
  kursor.Oddaj();
  return po_znaku::Cofnij(plik_we, pobrane);
}

}  // namespace

int Znak(std::istream& plik_we) {
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    return Znaki::eof();
  }
  const int znak = plik_we.rdbuf()->sbumpc();
  if (Koniec(znak)) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
  return znak;
}

int Podglad(std::istream& plik_we) {
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    return Znaki::eof();
  }
  const int znak = plik_we.rdbuf()->sgetc();
  if (Koniec(znak)) plik_we.setstate(std::ios::eofbit);
  return znak;
}

std::int16_t Cofnij(std::istream& plik_we, std::streamsize pobrane) {
  if (pobrane > 0 &&
      plik_we.rdbuf()->pubseekoff(-pobrane, std::ios::cur, std::ios::in) == std::streampos(-1)) {
    plik_we.setstate(std::ios::failbit);
  }
  return 0;
}

std::int16_t Etykieta(std::istream& plik_we, const char* etykieta) {
  if (!plik_we.good()) {  // the end of input, or a stream failed before: nothing matches
    plik_we.setstate(std::ios::failbit);
    return 0;
  }
  Kursor kursor(plik_we);
  const std::size_t dlugosc = std::strlen(etykieta);
  std::streamsize pobrane = !Koniec(kursor.Pobierz());  // the "<", not looked at
  if (dlugosc < static_cast<std::size_t>(Czytnik::max_tekst) &&
      std::memchr(etykieta, '>', dlugosc) == nullptr) {
    // A label shorter than the longest text read, without a ">": it matches when its characters
    // come next and then a ">" or the end of input. Its characters and the one after them are
    // taken as far as the input reaches, and decided on afterwards.
    const std::streamsize potrzebne = static_cast<std::streamsize>(dlugosc) + 1;
    std::streamsize wczytane = 0;
    bool tekst_etykiety = true;
    int ostatni = Znaki::eof();
    while (wczytane < potrzebne) {
      ostatni = kursor.Pobierz();
      if (Koniec(ostatni)) break;
      if (wczytane < potrzebne - 1 && Znaki::to_char_type(ostatni) != etykieta[wczytane])
        tekst_etykiety = false;
      ++wczytane;
    }
    pobrane += wczytane;
    if (tekst_etykiety && wczytane == potrzebne) {
      if (ostatni == '>') return 1;
    } else if (tekst_etykiety && wczytane == potrzebne - 1) {
      // The end of input where the ">" stands.
      plik_we.setstate(std::ios::eofbit | std::ios::failbit);
      return 1;
    }
    return Wroc(plik_we, kursor, pobrane);
  }
  // A label as long as the longest text read, or holding a ">": compared as the scanner
  // reads, up to the first character that differs.
  const char* oczekiwany = etykieta;
  for (int i = 0; i < Czytnik::max_tekst; ++i) {
    const int znak = kursor.Podglad();
    if (Koniec(znak) || znak == '>') break;
    if (*oczekiwany == '\0' || *oczekiwany != Znaki::to_char_type(znak)) break;
    ++oczekiwany;
    kursor.Pobierz();
    ++pobrane;
  }
  if (*oczekiwany == '\0' && pobrane == static_cast<std::streamsize>(dlugosc) + 1) {
    if (Koniec(kursor.Pobierz())) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
    return 1;
  }
  return Wroc(plik_we, kursor, pobrane);
}

void Tekst(std::istream& plik_we, char* tekst) {
  int dlugosc = 0;
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
  } else {
    Kursor kursor(plik_we);
    for (int znak = Podglad_tekstu(plik_we, kursor, 0); !Koniec(znak);
         znak = Podglad_tekstu(plik_we, kursor, dlugosc)) {
      tekst[dlugosc++] = Znaki::to_char_type(znak);
      kursor.Pobierz();
    }
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
}

std::int16_t Dziesietna(std::istream& plik_we) {
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    return 0;
  }
  Kursor kursor(plik_we);
  int dlugosc = 0;
  const auto dalej = [&] {
    kursor.Pobierz();
    return Podglad_tekstu(plik_we, kursor, ++dlugosc);
  };
  Liczba_dziesietna liczba;
  for (int znak = liczba.Czytaj(Podglad_tekstu(plik_we, kursor, 0), dalej); !Koniec(znak);)
    znak = dalej();
  std::int16_t wynik = 0;
  return liczba.Wynik(wynik) ? wynik : std::int16_t{-1};
}

void Slowo(std::istream& plik_we, char* pole, int rozmiar) {
  int dlugosc = 0;
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
  } else {
    Kursor kursor(plik_we);
    int znak = kursor.Podglad();
    while (!Koniec(znak) && Bialy(znak)) znak = kursor.Nastepny();
    for (; !Koniec(znak) && !Bialy(znak); znak = kursor.Nastepny()) {
      if (dlugosc < rozmiar - 1) pole[dlugosc++] = Znaki::to_char_type(znak);
    }
    kursor.Oddaj();
    if (Koniec(znak))
      plik_we.setstate(dlugosc == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  }
  if (rozmiar > 0) pole[dlugosc] = '\0';
}

int Liczba(std::istream& plik_we, std::int16_t& liczba) {
  if (!plik_we.good()) return 0;
  Liczba_dziesietna przeczytana;
  int znak;
  {
    Kursor kursor(plik_we);
    znak = przeczytana.Czytaj(kursor.Podglad(), [&kursor] { return kursor.Nastepny(); });
  }
  if (Koniec(znak))
    plik_we.setstate(przeczytana.Cyfry() ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  // Without digits nothing is read, and reading goes on from where the attempt stopped.
  return przeczytana.Cyfry() && przeczytana.Wynik(liczba);
}

}  // namespace po_znaku
