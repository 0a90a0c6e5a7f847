// The copy format.
#include "f_poz.h"

#include <istream>
#include <ostream>
#include <string>

#include "tab_ob.h"
#include "ttytul4.h"
#include "twyp1.h"

namespace {

// Writes a copy's definition and reads it back: class name, number, then two labelled IDs, the
// title's before the loan's. Saving turns each linked object into its ID through ID_obiektu, which
// gives -1 for a null link. Loading goes the other way, from ID to object, through Obiekt_klasy
// and the table. Reading must take the links in the order they were written.
std::int16_t ID_obiektu(const PDC_Obiekt* obiekt) {
  return obiekt != nullptr ? obiekt->Podaj_obiekt_ID() : -1;
}

// The registered object of class T under obiekt_ID; null for -1, for an ID that no entry
// holds and for an object of another class.
template <class T>
T* Obiekt_klasy(Tablica_obiektow* tablica_obiektow, std::int16_t obiekt_ID) {
  // The -1 of an empty link is caught before the table is asked, so it never becomes a lookup.
  if (obiekt_ID == -1 || tablica_obiektow == nullptr) return nullptr;
  return Jako<T>(tablica_obiektow->Obiekt_ID(obiekt_ID));
}

}  // namespace

void Format_pozycji::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Pozycja);
}

void Format_pozycji::Zachowaj_atrybuty(std::ostream& plik_wy) {
  Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->Podaj_Numer());
}

void Format_pozycji::Odtworz_atrybuty(std::istream& plik_we) {
  std::int16_t numer = pdc_obiekt->Podaj_Numer();
  if (Odtworz_atrybut_liczbowy(plik_we, numer)) pdc_obiekt->Nadaj_numer(numer);
}

void Format_pozycji::Zachowaj_powiazania(std::ostream& plik_wy) {
  Zachowaj_etykiete_i_ID(plik_wy, Etykieta::Tytul, ID_obiektu(pdc_obiekt->Podaj_tytul()));
  Zachowaj_etykiete_i_ID(plik_wy, Etykieta::Wypozyczenie, ID_obiektu(pdc_obiekt->Podaj_wypozyczenie()));
}

void Format_pozycji::Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) {
  // Has no starting value, so it may be used only inside a branch whose read succeeded.
  std::int16_t obiekt_ID;
  if (Odtworz_etykiete_i_ID(plik_we, Etykieta::Tytul, obiekt_ID)) {
    // Once an ID is read the link is set even if it resolves to null: -1 clears a title the copy
    // already had.
    pdc_obiekt->Nadaj_tytul(Obiekt_klasy<TTytul>(tablica_obiektow, obiekt_ID));
  }
  if (Odtworz_etykiete_i_ID(plik_we, Etykieta::Wypozyczenie, obiekt_ID)) {
    pdc_obiekt->Nadaj_wypozyczenie(Obiekt_klasy<TWypozyczenie>(tablica_obiektow, obiekt_ID));
  }
}

std::string Format_pozycji::Opis_obiektu() const {
  return pdc_obiekt != nullptr ? "copy " + std::to_string(pdc_obiekt->Podaj_Numer()) : std::string();
}

const char* Format_pozycji::Nazwa_czesci(int czesc) const {
  // Same order as the definition, and static, so the returned pointer outlives the call.
  static const char* const nazwy[] = {"its number", "its link to its title", "its link to its loan"};
  return czesc >= 0 && czesc < 3 ? nazwy[czesc] : nullptr;
}

const char* Format_pozycji::Regula_czesci(int czesc) const {
  static const char* const reguly[] = {
      "a copy's number is a whole number from -32768 to 32767",
      "a copy links to a title of the catalogue, or to none with -1",
      "a catalogue saves no loans: a copy's link to its loan is -1",
  };
  // Indexes match Nazwa_czesci: 1 gives the title link's rule there and here, 3 or -1 gives null.
  return czesc >= 0 && czesc < 3 ? reguly[czesc] : nullptr;
}
