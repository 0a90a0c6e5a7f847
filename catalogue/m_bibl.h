// Mapa_bibl: the class map of the library catalogue, with the one table of all class codes.
#ifndef M_BIBL_H
#define M_BIBL_H

#include <cstdint>

#include "kol1_3.h"
#include "mapa_kl.h"

class TPozycja;
class TRezerwacja;
class TTytul;

// Each format stands at its class's code (Kod_klasy, in stale_pliku.h and stale_katalogu.h):
//   Tablica_obiektow  the table section   Format_tablicy_obiektow
//   Kolekcja          every collection    Format_kolekcji
//   Tytul             TTytul              Format_tytulu
//   Pozycja           TPozycja            Format_pozycji
// TWypozyczenie, TRezerwacja and TDane_klienta have no format and are not saved.
//
// On loading, a file's collections are bound to the catalogue's registers and every title and
// copy is created in them: the first collection entry of a load is the title register, every
// later one the copy register. When the load ends (Zakoncz_odczyt), each register holds the
// objects the load made in the reverse of the order the file lists them, before what it held
// already, in its order: the order that putting each at position 0 as it came would give. Until
// then the load appends them, so that a load grows linearly with the objects. The map points to
// the three registers without owning them and owns its four formats. It serves one load at a
// time, and a later load once the earlier one has ended.
class Mapa_bibl : public Mapa_klas {
 public:
  // zasoby receives the titles, pozycje the copies; every restored title is given pozycje and
  // rezerwacje as its copy and reservation collections. When a format cannot be created, the
  // codes from it on have none, and a save that needs one fails.
  Mapa_bibl(TKol1<TTytul>& zasoby, TKol1<TPozycja>& pozycje, TKol1<TRezerwacja>& rezerwacje);
  ~Mapa_bibl() override;

  std::int16_t Kod_klasy_tablicy() const override;

  // For messages: the registers by name, the codes by what they stand for, and the rule of a
  // catalogue's table section.
  std::string Opis_obiektu(const PDC_Obiekt* obiekt) const override;
  const char* Nazwa_kodu(std::int16_t kod_klasy) const override;
  const char* Regula_wpisow() const override;

  // A collection's code: binds the entry to a register, which takes ID_obiektu and is
  // registered under it. A title's or a copy's: an empty title or copy, given ID_obiektu,
  // appended to its register and registered under ID_obiektu. An object that cannot be created
  // or put into its register is not made at all, and the table is told (Zglos_brak_obiektu).
  // Every other code: nothing.
  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                      Tablica_obiektow* _tablica_obiektow) override;

  // Puts the titles and the copies this load made before what each register held, in the
  // reverse of the file's order, and forgets the load: the next one binds its first collection
  // to the title register again. Each register keeps its count and every element it holds.
  void Zakoncz_odczyt() override;

 private:
  TKol1<TTytul>& zasoby;
  TKol1<TPozycja>& pozycje;
  TKol1<TRezerwacja>& rezerwacje;
  TKol0* k1 = nullptr;  // the register bound to the first collection entry of this load
  TKol0* k2 = nullptr;  // the register bound to the latest later collection entry
  int nowe_tytuly = 0;   // the titles this load has appended to zasoby
  int nowe_pozycje = 0;  // the copies this load has appended to pozycje
};

#endif
