// The token readers' fallbacks, which read one character at a time through the stream
// buffer's own sgetc, sbumpc and pubseekoff.
#include "czytnik.h"

namespace po_znaku {

namespace {

using Znaki = Czytnik::Znaki;

bool Koniec(int znak) { return Znaki::eq_int_type(znak, Znaki::eof()); }

thread_local long wywolania = 0;

// The next character of the value text being read, not taken, or eof at the end of the text:
// where Leksyka::Konczy_tekst ends it (dlugosc of its characters are taken) or at the end of
// input, which sets eofbit.
int Podglad_tekstu(std::istream& plik_we, std::streambuf& bufor, int dlugosc) {
  if (dlugosc == Leksyka::max_tekst) return Znaki::eof();
  const int znak = bufor.sgetc();
  if (Koniec(znak)) {
    plik_we.setstate(std::ios::eofbit);
    return znak;
  }
  return Leksyka::Konczy_tekst(znak, dlugosc) ? Znaki::eof() : znak;
}

// Whether a reader may read at all: a stream that is not good takes nothing and fails.
bool Dobry(std::istream& plik_we) {
  ++wywolania;
  if (plik_we.good()) return true;
  plik_we.setstate(std::ios::failbit);
  return false;
}

}  // namespace

long Wywolania() { return wywolania; }

int Znak(std::istream& plik_we) {
  if (!Dobry(plik_we)) return Znaki::eof();
  const int znak = plik_we.rdbuf()->sbumpc();
  if (Koniec(znak)) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
  return znak;
}

int Podglad(std::istream& plik_we) {
  if (!Dobry(plik_we)) return Znaki::eof();
  const int znak = plik_we.rdbuf()->sgetc();
  if (Koniec(znak)) plik_we.setstate(std::ios::eofbit);
  return znak;
}

std::int16_t Etykieta(std::istream& plik_we, const char* etykieta, std::size_t dlugosc) {
  if (!Dobry(plik_we)) return 0;  // the end of input, or a stream failed before: nothing matches
  std::streambuf& bufor = *plik_we.rdbuf();
  std::streamsize pobrane = !Koniec(bufor.sbumpc());  // the character taken unseen
  // The text compared as it comes, up to the first character that differs, the ">" that ends
  // it, its max_tekst-th character or the end of input.
  std::size_t porownane = 0;
  int znak = bufor.sgetc();
  while (porownane < dlugosc && porownane < static_cast<std::size_t>(Leksyka::max_tekst) && !Koniec(znak) &&
         znak != Leksyka::zamkniecie && Znaki::to_char_type(znak) == etykieta[porownane]) {
    znak = bufor.snextc();
    ++porownane;
    ++pobrane;
  }
  if (porownane == dlugosc && Leksyka::Etykieta_zapisywalna(etykieta, dlugosc)) {
    // The whole label: a ">" closes it, or any character after a text of max_tekst characters;
    // at the end of input the label matches as far as it goes.
    if (Koniec(znak)) {
      plik_we.setstate(std::ios::eofbit | std::ios::failbit);
      return 1;
    }
    if (znak == Leksyka::zamkniecie || dlugosc == static_cast<std::size_t>(Leksyka::max_tekst)) {
      bufor.sbumpc();
      return 1;
    }
  }
  // No match: what was taken goes back, or the stream fails where it cannot.
  if (pobrane > 0 && bufor.pubseekoff(-pobrane, std::ios::cur, std::ios::in) == std::streampos(-1)) {
    plik_we.setstate(std::ios::failbit);
  }
  return 0;
}

void Tekst(std::istream& plik_we, char* tekst) {
  int dlugosc = 0;
  if (Dobry(plik_we)) {
    std::streambuf& bufor = *plik_we.rdbuf();
    for (int znak = Podglad_tekstu(plik_we, bufor, 0); !Koniec(znak);
         znak = Podglad_tekstu(plik_we, bufor, dlugosc)) {
      tekst[dlugosc++] = Znaki::to_char_type(znak);
      bufor.sbumpc();
    }
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == Leksyka::koniec_wiersza) tekst[dlugosc - 1] = '\0';
}

std::int16_t Dziesietna(std::istream& plik_we) {
  if (!Dobry(plik_we)) return 0;
  std::streambuf& bufor = *plik_we.rdbuf();
  int dlugosc = 0;
  const auto dalej = [&] {
    bufor.sbumpc();
    return Podglad_tekstu(plik_we, bufor, ++dlugosc);
  };
  Leksyka::Liczba_dziesietna liczba;
  // The conversion reads the head of the text; the rest is taken to the text's end.
  for (int znak = liczba.Czytaj(Podglad_tekstu(plik_we, bufor, 0), dalej); !Koniec(znak);) znak = dalej();
  std::int16_t wynik = 0;
  return liczba.Wynik(wynik) ? wynik : std::int16_t{-1};
}

void Slowo(std::istream& plik_we, char* pole, int rozmiar) {
  int dlugosc = 0;
  if (Dobry(plik_we)) {
    std::streambuf& bufor = *plik_we.rdbuf();
    int znak = bufor.sgetc();
    while (!Koniec(znak) && Leksyka::Bialy(znak)) znak = bufor.snextc();
    for (; !Koniec(znak) && !Leksyka::Bialy(znak); znak = bufor.snextc()) {
      if (dlugosc < rozmiar - 1) pole[dlugosc++] = Znaki::to_char_type(znak);
    }
    if (Koniec(znak))
      plik_we.setstate(dlugosc == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  }
  if (rozmiar > 0) pole[dlugosc] = '\0';
}

int Liczba(std::istream& plik_we, std::int16_t& liczba) {
  ++wywolania;
  if (!plik_we.good()) return 0;
  std::streambuf& bufor = *plik_we.rdbuf();
  Leksyka::Liczba_dziesietna przeczytana;
  const int znak = przeczytana.Czytaj(bufor.sgetc(), [&bufor] { return bufor.snextc(); });
  if (Koniec(znak))
    plik_we.setstate(przeczytana.Cyfry() ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  // Without digits nothing is read, and reading goes on from where the attempt stopped.
  return przeczytana.Cyfry() && przeczytana.Wynik(liczba);
}

}  // namespace po_znaku
