// The catalogue class map.
#include "m_bibl.h"

#include <new>

#include "f_kol.h"
#include "f_poz.h"
#include "f_tyt4.h"
#include "form_tob.h"
#include "stale_katalogu.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "ttytul4.h"

namespace {

// Appends a new element to its register and counts it in nowe; deletes it when the register
// cannot grow.
template <class T>
T* Dopisz(TKol1<T>& kolekcja, T* element, int& nowe) {
  // A null element is a failed new (std::nothrow) in the caller; returning null here lets
  // Odtworz_obiekt report it to the table like a register that could not grow.
  if (element == nullptr) return nullptr;
  if (!kolekcja.Zmien(1)) {
    delete element;
    return nullptr;
  }
  kolekcja.Wstaw(element, kolekcja.Podaj_ile());
  // Counted only once the element is in the register, so the count always matches the run at the
  // register's end that Zakoncz_odczyt moves.
  ++nowe;
  return element;
}

}  // namespace

Mapa_bibl::Mapa_bibl(TKol1<TTytul>& _zasoby, TKol1<TPozycja>& _pozycje,
                     TKol1<TRezerwacja>& _rezerwacje)
    : zasoby(_zasoby), pozycje(_pozycje), rezerwacje(_rezerwacje) {
  // Dodaj_format files a format only at the next free position, so after a failure the later
  // formats are refused too and no format ever stands at another class's code.
  Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, Kod_klasy::Tablica_obiektow);
  Dodaj_format(new (std::nothrow) Format_kolekcji, Kod_klasy::Kolekcja);
  Dodaj_format(new (std::nothrow) Format_tytulu, Kod_klasy::Tytul);
  Dodaj_format(new (std::nothrow) Format_pozycji, Kod_klasy::Pozycja);
}

Mapa_bibl::~Mapa_bibl() = default;

std::int16_t Mapa_bibl::Kod_klasy_tablicy() const { return Kod_klasy::Tablica_obiektow; }

// Recognises a register by its address alone; any other object, null included, gets an empty text.
std::string Mapa_bibl::Opis_obiektu(const PDC_Obiekt* obiekt) const {
  if (obiekt == &zasoby) return "the title register";
  if (obiekt == &pozycje) return "the copy register";
  return {};
}

const char* Mapa_bibl::Nazwa_kodu(std::int16_t kod_klasy) const {
  switch (kod_klasy) {
    case Kod_klasy::Kolekcja:
      return "a register";
    case Kod_klasy::Tytul:
      return "a title";
    case Kod_klasy::Pozycja:
      return "a copy";
    default:
      return nullptr;
  }
}

const char* Mapa_bibl::Regula_wpisow() const {
  return "a catalogue lists its title register (class code 1), its titles (2), its copy register (1 "
         "again) and its copies (3)";
}

void Mapa_bibl::Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                               Tablica_obiektow* _tablica_obiektow) {
  PDC_Obiekt* pdc_obiekt = nullptr;
  switch (kod_klasy) {
    case Kod_klasy::Kolekcja:
      // A null k1 marks the load's first collection entry. A third or later entry takes the else
      // branch too and binds pozycje again.
      if (k1 == nullptr) {
        k1 = &zasoby;
        pdc_obiekt = k1;
      } else {
        k2 = &pozycje;
        pdc_obiekt = k2;
      }
      break;
    case Kod_klasy::Tytul:
      pdc_obiekt = Dopisz(zasoby, new (std::nothrow) TTytul("", "", "", &pozycje, &rezerwacje), nowe_tytuly);
      break;
    case Kod_klasy::Pozycja:
      pdc_obiekt = Dopisz(pozycje, new (std::nothrow) TPozycja(0, nullptr, nullptr), nowe_pozycje);
      break;
    default:
      return;
  }
  // Checked only after the switch: without a table the object is still created, appended and
  // counted, but gets no ID.
  if (_tablica_obiektow == nullptr) return;
  if (pdc_obiekt == nullptr) {
    _tablica_obiektow->Zglos_brak_obiektu();
    return;
  }
  pdc_obiekt->Nadaj_obiekt_ID(ID_obiektu);
  _tablica_obiektow->Zarejestruj_obiekt(ID_obiektu, pdc_obiekt);
}

void Mapa_bibl::Zakoncz_odczyt() {
  // Must run before the counts are zeroed. For example, zasoby holding A, B and then loaded T1,
  // T2, T3 has nowe_tytuly 3 and becomes T3, T2, T1, A, B.
  zasoby.Przenies_na_poczatek(nowe_tytuly);
  pozycje.Przenies_na_poczatek(nowe_pozycje);
  // A count left over would make the next load move elements of this one again.
  nowe_tytuly = 0;
  nowe_pozycje = 0;
  k1 = nullptr;
  k2 = nullptr;
}
