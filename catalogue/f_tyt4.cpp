// The title format.
#include "f_tyt4.h"

#include <istream>
#include <ostream>

void Format_tytulu::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Tytul);
}

void Format_tytulu::Zachowaj_atrybuty(std::ostream& plik_wy) {
  for (const char* tekst : {pdc_obiekt->nazwa, pdc_obiekt->autor, pdc_obiekt->ISBN}) {
    if (!TTytul::Tekst_poprawny(tekst)) {
      Odmow_slowa(plik_wy, tekst, dl);
      return;
    }
  }
  // Words, as they are read: a "<" in a title's text is written as it is.
  Zachowaj_znacznik_atrybutow(plik_wy);
  Zachowaj_slowo(plik_wy, pdc_obiekt->nazwa, dl);
  Zachowaj_slowo(plik_wy, pdc_obiekt->autor, dl);
  Zachowaj_slowo(plik_wy, pdc_obiekt->ISBN, dl);
}

void Format_tytulu::Odtworz_atrybuty(std::istream& plik_we) {
  char* const pola[] = {pdc_obiekt->nazwa, pdc_obiekt->autor, pdc_obiekt->ISBN};
  Odtworz_slowa(plik_we, pola, 3, dl);
}
