// The checks of the framework's own output buffers, and its buffers in memory.
#include "bufory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "cytat.h"
#include "leksyka_pliku.h"
#include "tab_ob.h"

// Watches the bytes formats write, and supplies one output buffer and one input buffer held in
// memory. Bytes gather in the put area until the derived buffer passes them to Wydaj, which counts
// them and picks out the one byte whose value is awaited. Positions are that count plus what still
// waits in the put area, so Wydaj must see each stretch before the area is emptied. A broken rule
// goes to Odmow, which keeps only the first until Wyczysc_odmowe, and Opis_odmowy later turns it
// into a sentence.
void Rejestr_tokenow::Dodaj(Leksyka::Rodzaj rodzaj, long long od, long long do_, const char* etykieta, int wynik) {
  if (brak_pamieci || !z_tokenami) return;
  try {
    tokeny.push_back({rodzaj, od, do_, obiekt, etykieta, wynik});
  } catch (...) {
    // Once set, the flag turns later calls away, so the tokens kept are an unbroken run from the
    // start.
    brak_pamieci = true;
  }
}

bool Bufor_kontrolny::Czy_wpis(std::int16_t obiekt_ID) {
  if (!w_powiazaniach || tablica == nullptr || obiekt_ID == -1 || tablica->Szukaj_ID(obiekt_ID)) return true;
  // Must come before Odmow, which changes odmowa: a later bad link may not replace the ID of the
  // first refusal.
  if (odmowa == Odmowa::zadna) ID_odmowy = obiekt_ID;
  Odmow(Odmowa::powiazanie_poza);
  return false;
}

void Bufor_kontrolny::Oczekuj_znacznika() {
  oczekuje = true;
  oczekiwany = Pozycja();
  znaleziony = -1;
}

bool Bufor_kontrolny::Znacznik_dotrzymany() {
  if (!oczekuje) return true;
  oczekuje = false;
  int bajt = znaleziony;
  // Wydaj has not met the byte, so if written it still lies in the put area: with wydane 4096 and
  // oczekiwany 4100 it is pbase()[4]. The unsigned cast keeps a byte of 0xFF apart from the -1
  // that means none.
  if (bajt < 0 && Pozycja() > oczekiwany) bajt = static_cast<unsigned char>(pbase()[oczekiwany - wydane]);
  if (bajt < 0 || bajt == Leksyka::otwarcie) return true;
  const char znak = static_cast<char>(bajt);
  Odmow(Odmowa::bez_znacznika, &znak, 1);
  return false;
}

void Bufor_kontrolny::Wydaj(const char* od, std::size_t ile) {
  // The test against wydane comes before the subtraction, which is unsigned and would wrap. With
  // wydane 4090, ile 6 and oczekiwany 4096 the difference is 6, not below 6, so the byte belongs
  // to the next stretch.
  if (oczekuje && znaleziony < 0 && oczekiwany >= wydane && oczekiwany - wydane < ile) {
    znaleziony = static_cast<unsigned char>(od[oczekiwany - wydane]);
  }
  wydane += ile;
}

void Bufor_kontrolny::Odmow(Odmowa rodzaj, const char* tekst, std::size_t dlugosc, int najwiecej) {
  if (odmowa != Odmowa::zadna) return;
  odmowa = rodzaj;
  najwiecej_odmowy = najwiecej;
  // The quotation gets no terminating null, so it is read only together with its length; 50 bytes
  // refused leave 40 and set cytat_uciety.
  dlugosc_cytatu = tekst != nullptr ? std::min(dlugosc, max_cytat) : 0;
  cytat_uciety = tekst != nullptr && dlugosc > max_cytat;
  if (dlugosc_cytatu > 0) std::memcpy(cytat, tekst, dlugosc_cytatu);
}

void Bufor_kontrolny::Wyczysc_odmowe() {
  odmowa = Odmowa::zadna;
  dlugosc_cytatu = 0;
  cytat_uciety = false;
  ID_odmowy = -1;
  najwiecej_odmowy = 0;
}

void Bufor_kontrolny::Opisz_odmowe(char* dokad, std::size_t miejsce) const { Opis_odmowy(odmowa, this, dokad, miejsce); }

void Opis_odmowy(Bufor_kontrolny::Odmowa rodzaj, const Bufor_kontrolny* bufor, char* dokad, std::size_t miejsce) {
  using Odmowa = Bufor_kontrolny::Odmowa;
  char cytat[4 * Bufor_kontrolny::max_cytat + 8] = "";
  // The longest int, -2147483648, takes 11 characters, and the twelfth place is for the null.
  char liczba[12] = "";
  if (bufor != nullptr) {
    Zapisz_cytat(cytat, sizeof cytat, bufor->Podaj_cytat(), bufor->Dlugosc_cytatu(), bufor->Cytat_uciety());
    const int wartosc = rodzaj == Odmowa::powiazanie_poza ? bufor->Podaj_ID_odmowy() : bufor->Podaj_najwiecej();
    *std::to_chars(liczba, liczba + sizeof liczba - 1, wartosc).ptr = '\0';
  }
  const char* wzor = "its format failed the stream";
  switch (rodzaj) {
    case Odmowa::tekst_ze_znacznikiem: wzor = "its text %s holds a \"<\", where a text's reader stops"; break;
    case Odmowa::tekst_za_dlugi:
      wzor = "its text %s is longer than %s characters, the most a text's reader takes with its line end";
      break;
    case Odmowa::etykieta_brak: wzor = "a label it writes is null"; break;
    case Odmowa::etykieta_za_dluga: wzor = "its label %s is longer than %s characters, the most a label's reader takes"; break;
    case Odmowa::etykieta_z_zamknieciem: wzor = "its label %s holds a \">\", where a label's reader stops"; break;
    case Odmowa::slowo_puste: wzor = "a word it writes is empty, and a word's reader skips to the next"; break;
    case Odmowa::slowo_za_dlugie: wzor = "its word %s is longer than %s characters, the most its field holds"; break;
    case Odmowa::slowo_z_bialym: wzor = "its word %s holds white space, where a word's reader stops"; break;
    case Odmowa::bez_znacznika:
      wzor = "what follows its object ID line opens with %s, not with \"<\", and a load would read it into the ID";
      break;
    case Odmowa::powiazanie_poza:
      wzor = "links to ID %2$s, which no object of the table holds, so a load would lose the link: register the object "
             "it links to in the Zarejestruj_powiazania of its class";
      break;
    case Odmowa::pusty_element: wzor = "a slot of the collection holds null, which no load gives back"; break;
    case Odmowa::inna_klasa: wzor = "the format at its class code writes objects of another class"; break;
    case Odmowa::zadna: break;
  }
  std::snprintf(dokad, miejsce, wzor, cytat, liczba);
}

void Odmow_zapisu(std::ostream& plik_wy, Bufor_kontrolny::Odmowa rodzaj, const char* tekst,
                  std::size_t dlugosc, int najwiecej) {
  // The refusal is recorded only on a joined stream, but failbit is set on any stream.
  if (Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy)) bufor->Odmow(rodzaj, tekst, dlugosc, najwiecej);
  plik_wy.setstate(std::ios::failbit);
}

// At least one byte, so that overflow has room for its character once Przenies has emptied the
// area.
Bufor_tekstu::Bufor_tekstu(std::size_t rozmiar) : dane(rozmiar > 0 ? rozmiar : 1) { setp(dane.data(), dane.data() + dane.size()); }

const std::string& Bufor_tekstu::Tekst() {
  Przenies();
  return tekst;
}

Bufor_tekstu::int_type Bufor_tekstu::overflow(int_type znak) {
  Przenies();
  if (!traits_type::eq_int_type(znak, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(znak);
    pbump(1);
  }
  // An eof argument only empties the area; not_eof keeps that from being returned as a failure.
  return traits_type::not_eof(znak);
}

int Bufor_tekstu::sync() {
  Przenies();
  return 0;
}

void Bufor_tekstu::Przenies() {
  const std::size_t ile = static_cast<std::size_t>(pptr() - pbase());
  // Goes before setp, which resets pptr: 10 bytes handed on and 4 waiting become 14 and 0, and
  // Pozycja stays 14.
  Wydaj(pbase(), ile);
  tekst.append(pbase(), ile);
  setp(dane.data(), dane.data() + dane.size());
}

Bufor_pamieci::Bufor_pamieci(const char* dane, std::size_t dlugosc) {
  // The readers only read the get area; nothing is ever written through it.
  char* poczatek = const_cast<char*>(dane);
  // All the bytes form one get area and underflow is not overridden, so its end is the end of
  // input.
  setg(poczatek, poczatek, poczatek + dlugosc);
}

void Bufor_pamieci::Ustaw(std::size_t od) {
  // An offset past the end is cut to the end here, while seekpos refuses one.
  setg(eback(), eback() + std::min<std::size_t>(od, static_cast<std::size_t>(egptr() - eback())), egptr());
}

Bufor_pamieci::pos_type Bufor_pamieci::seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                                               std::ios_base::openmode tryb) {
  const off_type od = kierunek == std::ios_base::beg   ? 0
                      : kierunek == std::ios_base::cur ? gptr() - eback()
                                                       : egptr() - eback();
  // Over 100 bytes, -10 from the end gives 90; a target outside the bytes is left for seekpos to
  // refuse.
  return seekpos(pos_type(od + przesuniecie), tryb);
}

Bufor_pamieci::pos_type Bufor_pamieci::seekpos(pos_type pozycja, std::ios_base::openmode tryb) {
  const off_type cel = off_type(pozycja);
  // A target equal to the length is allowed and leaves nothing to read; a refusal leaves the read
  // position where it was.
  if (!(tryb & std::ios_base::in) || cel < 0 || cel > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + cel, egptr());
  return pozycja;
}
