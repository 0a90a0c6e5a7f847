// Mapa_klas: the class map, which files one format per class code and creates the empty object
// for each entry of a table section that is being read.
#ifndef MAPA_KL_H
#define MAPA_KL_H

#include <cstdint>
#include <string>

#include "form_ob.h"
#include "kol2_3.h"

class PDC_Obiekt;
class Tablica_obiektow;

// The generic class map: the format at position k of formaty serves class code k. It owns its
// formats and deletes them when destroyed. The base holds no format and creates nothing; a map
// for one application files its formats in its constructor, codes from 0 without a gap, and
// overrides Odtworz_obiekt, and Zakoncz_odczyt when it has a load's work to finish. It must
// outlive every table it is handed to, and serves one load at a time. Not copyable.
//
// Threads: a map and its formats serve one table at a time, in one thread at a time (a format
// holds the object it is bound to); maps of their own may serve tables in several threads at
// once.
class Mapa_klas {
 public:
  Mapa_klas();
  virtual ~Mapa_klas();
  Mapa_klas(const Mapa_klas&) = delete;
  Mapa_klas& operator=(const Mapa_klas&) = delete;

  // The class code whose position holds the format of the table section; here
  // Kod_klasy::Tablica_obiektow (0).
  virtual std::int16_t Kod_klasy_tablicy() const;

  // Makes the object for one entry of a table section ready to be read: an empty object of the
  // class with that code (or an existing object that stands for it), given ID_obiektu and
  // registered in _tablica_obiektow under it. Codes the map does not know are passed over; the
  // base knows none.
  virtual void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                              Tablica_obiektow* _tablica_obiektow);

  // Ends a load, whatever its result: called once by Tablica_obiektow::Odtworz_obiekty when
  // it has read the definitions or stopped short of them, so on every return of Odczytaj after
  // the file was opened (read through, a failed read, a full table, memory run out). Code that
  // reads a table's definitions without Odtworz_obiekty calls it when done. A map that keeps
  // state for one load finishes its work here, and is then ready for a later load. With no load
  // since the last call it changes nothing. The base does nothing.
  virtual void Zakoncz_odczyt();

  // For messages about a file (Sprawdz_plik): how a person knows an object the map made, when
  // the map knows better than its format ("the title register"; default ""); what a class code
  // stands for ("a title"; default null); and the rule the map keeps for the entries of a table
  // section ("a catalogue lists two collections, ..."; default null).
  virtual std::string Opis_obiektu(const PDC_Obiekt* obiekt) const;
  virtual const char* Nazwa_kodu(std::int16_t kod_klasy) const;
  virtual const char* Regula_wpisow() const;

  // The format of class code kod_klasy, or null when the map has none.
  Format_obiektow* Podaj_format_wg_kod(std::int16_t kod_klasy) const;

  // The format of the table section: the one at Kod_klasy_tablicy().
  Format_obiektow* Podaj_format_tablicy() const;

  // 1 when a format could not be filed for want of memory: the map lacks formats it should
  // hold, and a table that uses it neither saves nor loads.
  int Brak_pamieci() const { return brak_pamieci; }

 protected:
  // Files format as the one of class code kod_klasy, which must be the next free position.
  // Takes ownership of format in every case: returns 0 and deletes it when format is null, the
  // position is not the next one, or formaty cannot grow. A null format (its new failed) and a
  // collection that cannot grow count as memory running out.
  int Dodaj_format(Format_obiektow* format, std::int16_t kod_klasy);

 private:
  TKol4<Format_obiektow> formaty;
  int brak_pamieci = 0;
};

#endif
