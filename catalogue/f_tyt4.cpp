// The title format.
#include "f_tyt4.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "cytat.h"

// Writes a title as three words, name, author and ISBN, and reads them back into the same fields
// in that order. Saving checks all three texts before the attribute marker goes out, so a bad ISBN
// also keeps the name and author from being written. The same limit, dl, bounds both directions.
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

std::string Format_tytulu::Opis_obiektu() const {
  if (pdc_obiekt == nullptr) return std::string();
  // Stops at dl, so a name with no terminator is not read past its field.
  const std::size_t dlugosc = strnlen(pdc_obiekt->nazwa, dl);
  if (dlugosc == 0) return "a title without a name";
  // Four characters for each one of the name and eight over: 88 when dl is 20.
  char cytat[4 * dl + 8];
  Zapisz_cytat(cytat, sizeof cytat, pdc_obiekt->nazwa, dlugosc, false);
  return std::string("the title ") + cytat;
}

const char* Format_tytulu::Nazwa_czesci(int czesc) const {
  static const char* const nazwy[] = {"its name", "its author", "its ISBN"};
  return czesc >= 0 && czesc < 3 ? nazwy[czesc] : nullptr;
}

const char* Format_tytulu::Regula_czesci(int czesc) const {
  // One rule serves parts 0 to 2; other indexes give null, as in Nazwa_czesci.
  return czesc >= 0 && czesc < 3 ? "a title's name, author and ISBN are each one line of one word of 1 to 19 "
                                   "characters, without white space"
                                 : nullptr;
}
