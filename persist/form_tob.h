// Format_tablicy_obiektow: writes and reads the table section of the object file, the list of
// the class code and ID of every registered object.
#ifndef FORM_TOB_H
#define FORM_TOB_H

#include <cstdint>
#include <iosfwd>

#include "form_ob.h"

class Tablica_obiektow;

// The format of the table section. Points to the table it writes or reads, without owning it.
// Reading an entry asks the table's class map to create and register the object it names.
//
// A load reads on through a damaged file without a word, but only once it has found an object
// file: one that begins, after white space, with a whole table section, whose opening labels
// (<Definicja_obiektu>, <Tablica_obiektow>) and closing labels (<\Tablica_obiektow>,
// <\Definicja_obiektu>) match with its entries between them. Odtworz reads the whole section
// before it asks the class map for any object, so that a file in which it finds no table
// section makes nothing: it tells the table why (Zglos_brak_sekcji), and the load fails.
class Format_tablicy_obiektow : public Format_obiektow {
 public:
  Format_tablicy_obiektow() = default;

  // Writes the whole table section: one entry per registered object, in table order.
  void Zachowaj(std::ostream& plik_wy) override;
  // Reads the whole table section and, when it is whole, has the class map create every object
  // it lists, in file order; otherwise creates nothing and tells the table what was found.
  void Odtworz(std::istream& plik_we, Tablica_obiektow* _tablica_obiektow) override;
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override;
  void Zachowaj_atrybuty(std::ostream& plik_wy) override;
  void Odtworz_atrybuty(std::istream& plik_we) override;
  // obiekt is the Tablica_obiektow to be written or read.
  void Nadaj_obiekt(void* obiekt) override;

  void Zachowaj_poczatek_tablicy(std::ostream& plik_wy);
  void Zachowaj_koniec_tablicy(std::ostream& plik_wy);
  void Zachowaj_ID_obiektow(std::ostream& plik_wy);
  void Zachowaj_kod_klasy(std::ostream& plik_wy, std::int16_t _kod_klasy);
  // One entry: its class code line and its object ID line.
  void Zachowaj_wpis(std::ostream& plik_wy, std::int16_t _kod_klasy, std::int16_t obiekt_ID);
  void Odtworz_poczatek_tablicy(std::istream& plik_we);
  void Odtworz_koniec_tablicy(std::istream& plik_we);
  // Reads entries while they begin with the label "Kod_klasy", then calls the class map's
  // Odtworz_obiekt(ID, code, table) for each, in file order.
  void Odtworz_ID_obiektow(std::istream& plik_we, Tablica_obiektow* _tablica_obiektow);
  // The class code of an entry, or -1 (nothing taken) when the label "Kod_klasy" is not there.
  std::int16_t Odtworz_kod_klasy(std::istream& plik_we);

  void Nadaj_tablice_obiektow(Tablica_obiektow* _tablica_obiektow) {
    tablica_obiektow = _tablica_obiektow;
  }
  Tablica_obiektow* Podaj_tablice_obiektow() const { return tablica_obiektow; }

 private:
  Tablica_obiektow* tablica_obiektow = nullptr;
};

#endif
