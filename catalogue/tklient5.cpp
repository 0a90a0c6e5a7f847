// TDane_klienta: construction, data access and listing.
#include "tklient5.h"

#include <ostream>

// The texts and the number have no value until the body runs. It fills them through
// Nadaj_dane_klienta, so a new client and a later change get the same cutting of long texts.
TDane_klienta::TDane_klienta(std::int16_t _numer, const char* _nazwisko, const char* _adres,
                             const char* _miasto, const char* _kod,
                             TKol1<TWypozyczenie>* _wypozyczenia, TKol1<TRezerwacja>* _rezerwacje)
    : wypozyczenia(_wypozyczenia), rezerwacje(_rezerwacje) {
  Nadaj_dane_klienta(_numer, _nazwisko, _adres, _miasto, _kod);
}

// References to arrays of exactly dl characters make the compiler refuse a buffer of another size.
void TDane_klienta::Podaj_dane_klienta(std::int16_t& _numer, char (&_nazwisko)[dl],
                                       char (&_adres)[dl], char (&_miasto)[dl],
                                       char (&_kod)[dl]) const {
  _numer = numer;
  Kopiuj_tekst(_nazwisko, nazwisko);
  Kopiuj_tekst(_adres, adres);
  Kopiuj_tekst(_miasto, miasto);
  Kopiuj_tekst(_kod, kod);
}

void TDane_klienta::Nadaj_dane_klienta(std::int16_t _numer, const char* _nazwisko,
                                       const char* _adres, const char* _miasto, const char* _kod) {
  // All five values are replaced together; the links to loans and reservations stay as they were.
  numer = _numer;
  Kopiuj_tekst(nazwisko, _nazwisko);
  Kopiuj_tekst(adres, _adres);
  Kopiuj_tekst(miasto, _miasto);
  Kopiuj_tekst(kod, _kod);
}

std::ostream& operator<<(std::ostream& a, const TDane_klienta& k) {
  // The fields are streamed as C strings, so each must hold its terminating null.
  a << "Nazwisko: " << k.nazwisko << std::endl;
  a << "Adres: " << k.adres << std::endl;
  a << "Miasto: " << k.miasto << std::endl;
  a << "Kod: " << k.kod << std::endl;
  a << "numer: " << k.numer << std::endl;
  return a;
}
