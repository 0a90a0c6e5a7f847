// Format_kolekcji: the format of every collection, whatever its element type.
#ifndef F_KOL_H
#define F_KOL_H

#include <iosfwd>

#include "form_pdc.h"
#include "kol1_3.h"

// A collection's definition holds its class name "TKol1", its ID and its element count; its
// members are not written. A collection with a null slot is not written and the stream is
// marked failed: its count would say more elements than a load can give back. On reading,
// the stored count is taken and ignored: the collection's count is never changed, so no
// element is lost and none is invented.
class Format_kolekcji : public Format_PDC_obiektow<TKol0> {
 public:
  Format_kolekcji() = default;

  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override;
  void Zachowaj_atrybuty(std::ostream& plik_wy) override;
  void Odtworz_atrybuty(std::istream& plik_we) override;
  // Its one part, the count.
  const char* Nazwa_czesci(int czesc) const override;
  const char* Regula_czesci(int czesc) const override;
};

#endif
