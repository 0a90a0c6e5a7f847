// The title format.
#include "f_tyt4.h"

#include <istream>
#include <locale>
#include <ostream>

namespace {

// Reads one white-space-delimited word, as formatted text input does (white space, line ends
// included, skipped first, the word ending before the next white space), into pole, keeping at
// most dl - 1 characters of it. At the end of input the field is left empty and the stream
// fails.
void Odtworz_slowo(std::istream& plik_we, const std::ctype<char>& znaki, char (&pole)[dl]) {
  using Znaki = std::istream::traits_type;
  int dlugosc = 0;
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
  } else {
    std::streambuf* bufor = plik_we.rdbuf();
    int znak = bufor->sgetc();
    while (znak != Znaki::eof() && znaki.is(std::ctype_base::space, Znaki::to_char_type(znak))) {
      znak = bufor->snextc();
    }
    for (; znak != Znaki::eof() && !znaki.is(std::ctype_base::space, Znaki::to_char_type(znak));
         znak = bufor->snextc()) {
      if (dlugosc < dl - 1) pole[dlugosc++] = Znaki::to_char_type(znak);
    }
    if (znak == Znaki::eof()) {
      plik_we.setstate(dlugosc == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
    }
  }
  pole[dlugosc] = '\0';
}

}  // namespace

void Format_tytulu::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Tytul);
}

void Format_tytulu::Zachowaj_atrybuty(std::ostream& plik_wy) {
  if (!TTytul::Tekst_poprawny(pdc_obiekt->nazwa) || !TTytul::Tekst_poprawny(pdc_obiekt->autor) ||
      !TTytul::Tekst_poprawny(pdc_obiekt->ISBN)) {
    plik_wy.setstate(std::ios::failbit);
    return;
  }
  plik_wy << '<';
  Zachowaj_nazwe(plik_wy, pdc_obiekt->nazwa);
  Zachowaj_nazwe(plik_wy, pdc_obiekt->autor);
  Zachowaj_nazwe(plik_wy, pdc_obiekt->ISBN);
}

void Format_tytulu::Odtworz_atrybuty(std::istream& plik_we) {
  Odtworz_znak(plik_we);  // the attribute marker, not looked at
  const std::ctype<char>& znaki = std::use_facet<std::ctype<char>>(plik_we.getloc());
  Odtworz_slowo(plik_we, znaki, pdc_obiekt->nazwa);
  Odtworz_slowo(plik_we, znaki, pdc_obiekt->autor);
  Odtworz_slowo(plik_we, znaki, pdc_obiekt->ISBN);
  Odtworz_znak(plik_we);  // the line end after the ISBN
}
