// Format_PDC_obiektow<PDC_Typ>: the base of the format of every object that has a definition of
// its own, which puts the object ID line into the definition.
#ifndef FORM_PDC_H
#define FORM_PDC_H

#include <cstdint>
#include <istream>
#include <ostream>

#include "bufory.h"
#include "form_ob.h"
#include "pdc_ob.h"

// A format bound to one object of class PDC_Typ, which it points to without owning. Bound to
// an object of another class (or to nothing) it writes and reads nothing; on writing it then
// marks the stream failed, so that a save which reaches it reports failure instead of leaving
// a definition out of the file. Attributes and links that do not open with a "<" are refused
// the same way: the reader of the object ID line before them would take them into the ID.
template <class PDC_Typ>
class Format_PDC_obiektow : public Format_obiektow {
 public:
  Format_PDC_obiektow() = default;

  // Frame, class name, object ID line, attributes, links.
  void Zachowaj(std::ostream& plik_wy) override;
  void Odtworz(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) override;
  // _obiekt is a PDC_Obiekt* converted to void*.
  void Nadaj_obiekt(void* _obiekt) override;

  // "<Obiekt_ID><id>" with the object's ID.
  void Zachowaj_obiekt_ID(std::ostream& plik_wy);
  // Gives the object the ID of an object ID line; without the line, nothing is taken and the
  // object keeps its ID.
  void Odtworz_obiekt_ID(std::istream& plik_we);

  void Nadaj_pdc_obiekt(PDC_Typ& _pdc_obiekt) { pdc_obiekt = &_pdc_obiekt; }
  PDC_Typ* Podaj_pdc_obiekt() const { return pdc_obiekt; }

 protected:
  PDC_Typ* pdc_obiekt = nullptr;
};

template <class PDC_Typ>
void Format_PDC_obiektow<PDC_Typ>::Zachowaj(std::ostream& plik_wy) {
  if (pdc_obiekt == nullptr) {
    Odmow_zapisu(plik_wy, Bufor_kontrolny::Odmowa::inna_klasa);
    return;
  }
  Zachowaj_poczatek_def(plik_wy);
  this->Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_obiekt_ID(plik_wy);
  // The ID's value text runs to the next "<": what follows the line must open with one.
  this->Zachowaj_atrybuty_i_powiazania(plik_wy);
  Zachowaj_koniec_def(plik_wy);
}

template <class PDC_Typ>
void Format_PDC_obiektow<PDC_Typ>::Odtworz(std::istream& plik_we,
                                          Tablica_obiektow* tablica_obiektow) {
  if (pdc_obiekt == nullptr) return;
  // The frame, the class name (not wanted: the class is known from the table section) and the
  // object ID line, in one read.
  std::int16_t obiekt_ID = 0;
  if (Odtworz_poczatek_z_ID(plik_we, obiekt_ID)) pdc_obiekt->Nadaj_obiekt_ID(obiekt_ID);
  this->Odtworz_atrybuty(plik_we);
  this->Odtworz_powiazania(plik_we, tablica_obiektow);
  Odtworz_koniec_def(plik_we);
}

template <class PDC_Typ>
void Format_PDC_obiektow<PDC_Typ>::Nadaj_obiekt(void* _obiekt) {
  pdc_obiekt = Jako<PDC_Typ>(static_cast<PDC_Obiekt*>(_obiekt));
}

template <class PDC_Typ>
void Format_PDC_obiektow<PDC_Typ>::Zachowaj_obiekt_ID(std::ostream& plik_wy) {
  Zachowaj_etykiete_i_ID(plik_wy, Etykieta::Obiekt_ID, pdc_obiekt->Podaj_obiekt_ID());
}

template <class PDC_Typ>
void Format_PDC_obiektow<PDC_Typ>::Odtworz_obiekt_ID(std::istream& plik_we) {
  std::int16_t obiekt_ID = 0;
  if (Odtworz_etykiete_i_ID(plik_we, Etykieta::Obiekt_ID, obiekt_ID))
    pdc_obiekt->Nadaj_obiekt_ID(obiekt_ID);
}

#endif
