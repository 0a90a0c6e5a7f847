// The title format.
#include "f_tyt4.h"

#include <istream>
#include <locale>
#include <ostream>

namespace {

// Reads one white-space-delimited word, as formatted text input does, into pole, keeping at
// most dl - 1 characters of it. At the end of input the field is left empty.
void Odtworz_slowo(std::istream& plik_we, char (&pole)[dl]) {
  int dlugosc = 0;
  const std::istream::sentry wartownik(plik_we);  // skips leading white space, line ends too
  if (wartownik) {
    std::streambuf* bufor = plik_we.rdbuf();
    for (;;) {
      const int znak = bufor->sgetc();
      if (znak == std::istream::traits_type::eof()) {
        plik_we.setstate(std::ios::eofbit);
        break;
      }
      if (std::isspace(static_cast<char>(znak), plik_we.getloc())) break;
      if (dlugosc < dl - 1) pole[dlugosc++] = static_cast<char>(znak);
      bufor->sbumpc();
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
  plik_we.get();  // the attribute marker, not looked at
  Odtworz_slowo(plik_we, pdc_obiekt->nazwa);
  Odtworz_slowo(plik_we, pdc_obiekt->autor);
  Odtworz_slowo(plik_we, pdc_obiekt->ISBN);
  plik_we.get();  // the line end after the ISBN
}
