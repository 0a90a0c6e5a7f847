// Format_tytulu: the format of a title's definition.
#ifndef F_TYT4_H
#define F_TYT4_H

#include <iosfwd>

#include "form_pdc.h"
#include "stale_katalogu.h"  // the class name
#include "ttytul4.h"

// A title's definition holds its three texts, one per line. The links to its copy and
// reservation collections are not written. A text that would not read back intact (empty,
// longer than dl - 1 characters, or holding white space) is not written: the stream is marked
// failed, so that the save reports failure instead of writing a file that reads out of step.
class Format_tytulu : public Format_PDC_obiektow<TTytul> {
 public:
  Format_tytulu() = default;

  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override;
  void Zachowaj_atrybuty(std::ostream& plik_wy) override;
  // Reads three words into the name, author and ISBN. A word longer than a field is cut to
  // dl - 1 characters and the rest of it dropped; a word that is not there leaves the field
  // empty.
  void Odtworz_atrybuty(std::istream& plik_we) override;
  // "the title \"Lalka\""; its parts: its name, its author, its ISBN.
  std::string Opis_obiektu() const override;
  const char* Nazwa_czesci(int czesc) const override;
  const char* Regula_czesci(int czesc) const override;
};

#endif
