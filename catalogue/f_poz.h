// Format_pozycji: the format of a copy's definition, with its links to its title and loan.
#ifndef F_POZ_H
#define F_POZ_H

#include <iosfwd>

#include "form_pdc.h"
#include "stale_katalogu.h"  // the class name and the link labels
#include "tpoz3.h"

// A copy's definition holds its number and, as IDs, its title and its loan (-1 for none).
// On reading, a link is resolved through the table, and only to an object of the class the
// link expects: an ID that names nothing, or an object of another class, gives no link.
class Format_pozycji : public Format_PDC_obiektow<TPozycja> {
 public:
  Format_pozycji() = default;

  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override;
  void Zachowaj_atrybuty(std::ostream& plik_wy) override;
  // A number that cannot be read leaves the copy's number as it was.
  void Odtworz_atrybuty(std::istream& plik_we) override;
  void Zachowaj_powiazania(std::ostream& plik_wy) override;
  // A link whose label is not there is left as it was, and nothing is taken for it.
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) override;
  // "copy 5"; its parts: its number, its link to its title, its link to its loan.
  std::string Opis_obiektu() const override;
  const char* Nazwa_czesci(int czesc) const override;
  const char* Regula_czesci(int czesc) const override;
};

#endif
