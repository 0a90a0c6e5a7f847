// TDane_klienta, a client of the library: personal data and links to loans and reservations.
#ifndef TKLIENT5_H
#define TKLIENT5_H

#include <cstdint>
#include <iosfwd>

#include "kol1_3.h"
#include "pdc_ob.h"
#include "stale_katalogu.h"
#include "ttytul4.h"

class TPozycja;
class TRezerwacja;
class TWypozyczenie;

// A client. Points to the collections of its loans and reservations without owning them. No
// program creates clients yet, and they have no format, so they are never saved.
class TDane_klienta : public PDC_Obiekt {
 public:
  // Texts are cut to dl - 1 characters; the collections are linked, not copied.
  TDane_klienta(std::int16_t _numer, const char* _nazwisko, const char* _adres,
                const char* _miasto, const char* _kod, TKol1<TWypozyczenie>* _wypozyczenia,
                TKol1<TRezerwacja>* _rezerwacje);

  void Podaj_dane_klienta(std::int16_t& _numer, char (&_nazwisko)[dl], char (&_adres)[dl],
                          char (&_miasto)[dl], char (&_kod)[dl]) const;
  // Texts are cut to dl - 1 characters.
  void Nadaj_dane_klienta(std::int16_t _numer, const char* _nazwisko, const char* _adres,
                          const char* _miasto, const char* _kod);

  // The loan and reservation operations are part of the interface, but what a client's loan or
  // reservation owns is not settled yet; they have no body, and nothing calls them.
  void Dodaj_wypozyczenie(TPozycja* pozycja);
  void Usun_wypozyczenie(std::int16_t numer);
  void Dodaj_rezerwacje(TTytul* tytul);
  void Usun_rezerwacje(TTytul* tytul);

  // A code of its own, clear of the codes 0 to 3 that the catalogue class map files formats
  // under; no class map holds a format for it.
  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Dane_klienta; }

 private:
  friend std::ostream& operator<<(std::ostream& a, const TDane_klienta& k);

  std::int16_t numer;
  char nazwisko[dl];
  char adres[dl];
  char miasto[dl];
  char kod[dl];  // postal code
  TKol1<TWypozyczenie>* wypozyczenia;
  TKol1<TRezerwacja>* rezerwacje;
};

// The client block: "Nazwisko: ", "Adres: ", "Miasto: ", "Kod: " and "numer: " lines.
std::ostream& operator<<(std::ostream& a, const TDane_klienta& k);

#endif
