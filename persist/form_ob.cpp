// Token primitives of the object file and the base template operations.
#include "form_ob.h"

#include <istream>
#include <memory>
#include <new>
#include <ostream>

#include "bufory.h"
#include "czytnik.h"
#include "leksyka_pliku.h"

namespace {

// The writers hand each line, or token, on in one piece. On a stream of the framework's own
// (Bufor_kontrolny) it goes to the buffer's put area through the buffer's own funnel; on any
// other stream, and on one that is not good, through ostream::write and flush, whose sentry and
// state handling are the stream's own.

// The framework's buffer that plik_wy writes to, when the funnel may take the bytes as write
// and flush would: the stream good, neither tied nor unit-buffered. Otherwise null.
Bufor_kontrolny* Lejek(std::ostream& plik_wy) {
  Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy);
  if (bufor == nullptr || !plik_wy.good() || plik_wy.tie() != nullptr || (plik_wy.flags() & std::ios::unitbuf)) {
    return nullptr;
  }
  return bufor;
}

// dlugosc bytes of tekst, then the flush of a line end when oproznij is set.
void Wypisz(std::ostream& plik_wy, const char* tekst, std::size_t dlugosc, bool oproznij = false) {
  if (Bufor_kontrolny* bufor = Lejek(plik_wy)) {
    if (!bufor->Wpisz(tekst, dlugosc, oproznij)) plik_wy.setstate(std::ios::badbit);
    return;
  }
  plik_wy.write(tekst, static_cast<std::streamsize>(dlugosc));
  if (oproznij) plik_wy.flush();
}

// A line of at most najwiecej bytes that zloz puts together (given where to put it, it returns
// its end), then its flush: put together straight in the put area of the framework's buffer
// when that has room, otherwise in a buffer of its own and handed on as Wypisz hands it on.
template <std::size_t najwiecej, typename Zloz>
void Wypisz_zlozony(std::ostream& plik_wy, bool oproznij, Zloz zloz) {
  Bufor_kontrolny* bufor = Lejek(plik_wy);
  if (char* miejsce = bufor != nullptr ? bufor->Miejsce(najwiecej) : nullptr) {
    if (!bufor->Zajmij(static_cast<std::size_t>(zloz(miejsce) - miejsce), oproznij)) {
      plik_wy.setstate(std::ios::badbit);
    }
    return;
  }
  char wiersz[najwiecej];
  Wypisz(plik_wy, wiersz, static_cast<std::size_t>(zloz(wiersz) - wiersz), oproznij);
}

// Records, for a check that keeps the writers' record, the token written while it lives.
class Zapis_tokenu {
 public:
  Zapis_tokenu(std::ostream& plik_wy, Leksyka::Rodzaj _rodzaj, const char* _etykieta = nullptr, int _wynik = 0)
      : bufor(Bufor_kontrolny::Strumienia(plik_wy)),
        rejestr(bufor != nullptr ? bufor->Rejestr() : nullptr),
        od(rejestr != nullptr ? static_cast<long long>(bufor->Pozycja_zapisu()) : 0),
        rodzaj(_rodzaj),
        etykieta(_etykieta),
        wynik(_wynik) {}
  ~Zapis_tokenu() {
    if (rejestr != nullptr) rejestr->Dodaj(rodzaj, od, static_cast<long long>(bufor->Pozycja_zapisu()), etykieta, wynik);
  }
  Zapis_tokenu(const Zapis_tokenu&) = delete;
  Zapis_tokenu& operator=(const Zapis_tokenu&) = delete;

 private:
  Bufor_kontrolny* bufor;
  Rejestr_tokenow* rejestr;
  long long od;
  Leksyka::Rodzaj rodzaj;
  const char* etykieta;
  int wynik;
};

// The longest line of a label, and of a label and a value: its "<" and ">", then what follows.
constexpr std::size_t max_etykiety_w_wierszu = Leksyka::max_etykiety + 2;

// tekst and a line end, in one piece, then the flush that ends every line.
void Wypisz_wiersz(std::ostream& plik_wy, const char* tekst, std::size_t dlugosc) {
  constexpr std::size_t najwiecej = Leksyka::max_tekst + 1;
  if (dlugosc >= najwiecej) {
    Wypisz(plik_wy, tekst, dlugosc);
    Wypisz(plik_wy, "\n", 1, true);
    return;
  }
  Wypisz_zlozony<najwiecej>(plik_wy, true, [&](char* wiersz) {
    if (dlugosc > 0) std::memcpy(wiersz, tekst, dlugosc);  // tekst may be null when empty
    wiersz[dlugosc] = Leksyka::koniec_wiersza;
    return wiersz + dlugosc + 1;
  });
}

}  // namespace

Format_obiektow::~Format_obiektow() = default;

void Format_obiektow::Zachowaj(std::ostream& plik_wy) {
  Zachowaj_poczatek_def(plik_wy);
  Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_atrybuty_i_powiazania(plik_wy);
  Zachowaj_koniec_def(plik_wy);
}

void Format_obiektow::Zachowaj_atrybuty_i_powiazania(std::ostream& plik_wy) {
  Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy);
  if (bufor == nullptr) {  // a caller's own stream: the format is left to itself
    Zachowaj_atrybuty(plik_wy);
    Zachowaj_powiazania(plik_wy);
    return;
  }
  if (Rejestr_tokenow* rejestr = bufor->Rejestr()) rejestr->Czesci(static_cast<long long>(bufor->Pozycja_zapisu()));
  bufor->Oczekuj_znacznika();
  Zachowaj_atrybuty(plik_wy);
  bufor->W_powiazaniach(true);
  Zachowaj_powiazania(plik_wy);
  bufor->W_powiazaniach(false);
  if (!bufor->Znacznik_dotrzymany()) plik_wy.setstate(std::ios::failbit);
}

void Format_obiektow::Zachowaj_powiazania(std::ostream&) {}

void Format_obiektow::Zachowaj_nazwe_klasy(std::ostream&) {}

void Format_obiektow::Zachowaj_atrybuty(std::ostream&) {}

void Format_obiektow::Odtworz(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) {
  Odtworz_poczatek_def(plik_we);
  Pomin_nazwe_klasy(plik_we);  // the class is known from the table section
  Odtworz_atrybuty(plik_we);
  Odtworz_powiazania(plik_we, tablica_obiektow);
  Odtworz_koniec_def(plik_we);
}

void Format_obiektow::Odtworz_powiazania(std::istream&, Tablica_obiektow*) {}

void Format_obiektow::Odtworz_atrybuty(std::istream&) {}

void Format_obiektow::Nadaj_obiekt(void*) {}

std::string Format_obiektow::Opis_obiektu() const { return {}; }

const char* Format_obiektow::Nazwa_czesci(int) const { return nullptr; }

const char* Format_obiektow::Regula_czesci(int) const { return nullptr; }

namespace {

// The length of a label its reader gives back, or -1 for one it does not (see Leksyka).
long Dlugosc_zapisywalnej_etykiety(const char* etykieta) {
  if (etykieta == nullptr) return -1;
  const std::size_t dlugosc = std::strlen(etykieta);
  return Leksyka::Etykieta_zapisywalna(etykieta, dlugosc) ? static_cast<long>(dlugosc) : -1;
}

// The length of a value text its reader gives back, or -1 for one it does not (see Leksyka).
// A null text is an empty one.
long Dlugosc_zapisywalnej_nazwy(const char* nazwa) {
  if (nazwa == nullptr) return 0;
  const std::size_t dlugosc = std::strlen(nazwa);
  return Leksyka::Tekst_zapisywalny(nazwa, dlugosc) ? static_cast<long>(dlugosc) : -1;
}

// The length of a label to be written to plik_wy, as Dlugosc_zapisywalnej_etykiety gives it;
// for a label its reader does not give back, -1, and the write refused, saying why.
long Dlugosc_etykiety_do_zapisu(std::ostream& plik_wy, const char* etykieta) {
  const long dlugosc = Dlugosc_zapisywalnej_etykiety(etykieta);
  if (dlugosc >= 0) return dlugosc;
  using Odmowa = Bufor_kontrolny::Odmowa;
  if (etykieta == nullptr) {
    Odmow_zapisu(plik_wy, Odmowa::etykieta_brak);
  } else {
    const std::size_t znaki = std::strlen(etykieta);
    Odmow_zapisu(plik_wy,
                 std::memchr(etykieta, Leksyka::zamkniecie, znaki) != nullptr ? Odmowa::etykieta_z_zamknieciem
                                                                             : Odmowa::etykieta_za_dluga,
                 etykieta, znaki, Leksyka::max_etykiety);
  }
  return -1;
}

// Refuses a value text that Dlugosc_zapisywalnej_nazwy does not take, saying why.
void Odmow_nazwy(std::ostream& plik_wy, const char* nazwa) {
  const std::size_t dlugosc = std::strlen(nazwa);
  Odmow_zapisu(plik_wy,
               std::memchr(nazwa, Leksyka::otwarcie, dlugosc) != nullptr ? Bufor_kontrolny::Odmowa::tekst_ze_znacznikiem
                                                                       : Bufor_kontrolny::Odmowa::tekst_za_dlugi,
               nazwa, dlugosc, Leksyka::max_zapisu_tekstu);
}

// Whether obiekt_ID may be written to plik_wy: where its links are checked, a link must name
// an entry of the table being saved; otherwise the write is refused.
bool ID_do_zapisu(std::ostream& plik_wy, std::int16_t obiekt_ID) {
  Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy);
  if (bufor == nullptr || bufor->Czy_wpis(obiekt_ID)) return true;
  plik_wy.setstate(std::ios::failbit);
  return false;
}

// "<", the label of dlugosc characters and ">", put at gdzie; returns their end.
char* Wstaw_etykiete(char* gdzie, const char* etykieta, long dlugosc) {
  *gdzie++ = Leksyka::otwarcie;
  std::memcpy(gdzie, etykieta, static_cast<std::size_t>(dlugosc));
  gdzie += dlugosc;
  *gdzie++ = Leksyka::zamkniecie;
  return gdzie;
}

}  // namespace

void Format_obiektow::Zachowaj_etykiete(std::ostream& plik_wy, const char* etykieta) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::etykieta, etykieta);
  const long dlugosc = Dlugosc_etykiety_do_zapisu(plik_wy, etykieta);
  if (dlugosc < 0) return;
  Wypisz_zlozony<max_etykiety_w_wierszu>(plik_wy, false,
                                         [&](char* tekst) { return Wstaw_etykiete(tekst, etykieta, dlugosc); });
}

void Format_obiektow::Zachowaj_nazwe(std::ostream& plik_wy, const char* nazwa) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::tekst);
  const long dlugosc = Dlugosc_zapisywalnej_nazwy(nazwa);
  if (dlugosc < 0) {
    Odmow_nazwy(plik_wy, nazwa);
    return;
  }
  Wypisz_wiersz(plik_wy, nazwa, static_cast<std::size_t>(dlugosc));
}

void Format_obiektow::Zachowaj_naglowek(std::ostream& plik_wy, const char* etykieta,
                                        const char* nazwa) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::etykieta, etykieta);
  const long etykiety = Dlugosc_zapisywalnej_etykiety(etykieta);
  const long nazwy = Dlugosc_zapisywalnej_nazwy(nazwa);
  if (etykiety < 0 || nazwy < 0) {  // each part refused or written as it is on its own
    Zachowaj_etykiete(plik_wy, etykieta);
    Zachowaj_nazwe(plik_wy, nazwa);
    return;
  }
  // The whole line in one piece: "<", the label, ">", the text and its line end.
  Wypisz_zlozony<max_etykiety_w_wierszu + Leksyka::max_zapisu_tekstu + 1>(plik_wy, true, [&](char* wiersz) {
    char* koniec = Wstaw_etykiete(wiersz, etykieta, etykiety);
    if (nazwy > 0) std::memcpy(koniec, nazwa, static_cast<std::size_t>(nazwy));  // null when empty
    koniec += nazwy;
    *koniec++ = Leksyka::koniec_wiersza;
    return koniec;
  });
}

namespace {

// "<", the label, ">", the decimal and the line end, in one piece; a label that would not read
// back is refused.
void Wypisz_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta, std::int16_t liczba) {
  const long etykiety = Dlugosc_etykiety_do_zapisu(plik_wy, etykieta);
  if (etykiety < 0) return;
  Wypisz_zlozony<max_etykiety_w_wierszu + Leksyka::max_liczby + 1>(plik_wy, true, [&](char* wiersz) {
    char* koniec = Leksyka::Zapisz_liczbe(Wstaw_etykiete(wiersz, etykieta, etykiety), liczba);
    *koniec++ = Leksyka::koniec_wiersza;
    return koniec;
  });
}

}  // namespace

void Format_obiektow::Zachowaj_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta,
                                                 std::int16_t liczba) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::dziesietna, etykieta, liczba);
  Wypisz_naglowek_liczbowy(plik_wy, etykieta, liczba);
}

void Format_obiektow::Zachowaj_etykiete_i_ID(std::ostream& plik_wy, const char* etykieta,
                                             std::int16_t obiekt_ID) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::ID, etykieta, obiekt_ID);
  const long etykiety = Dlugosc_etykiety_do_zapisu(plik_wy, etykieta);
  if (etykiety < 0 || !ID_do_zapisu(plik_wy, obiekt_ID)) return;
  // The two labels, the decimal and the line end, in one piece.
  constexpr long id = sizeof Etykieta::Id - 1;
  Wypisz_zlozony<max_etykiety_w_wierszu + id + 2 + Leksyka::max_liczby + 1>(plik_wy, true, [&](char* wiersz) {
    char* koniec = Wstaw_etykiete(Wstaw_etykiete(wiersz, etykieta, etykiety), Etykieta::Id, id);
    koniec = Leksyka::Zapisz_liczbe(koniec, obiekt_ID);
    *koniec++ = Leksyka::koniec_wiersza;
    return koniec;
  });
}

void Format_obiektow::Zachowaj_ID(std::ostream& plik_wy, std::int16_t obiekt_ID) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::ID, nullptr, obiekt_ID);
  if (ID_do_zapisu(plik_wy, obiekt_ID)) Wypisz_naglowek_liczbowy(plik_wy, Etykieta::Id, obiekt_ID);
}

void Format_obiektow::Zachowaj_poczatek_def(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Definicja_obiektu);
}

void Format_obiektow::Zachowaj_koniec_def(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Koniec_definicji);
}

void Format_obiektow::Zachowaj_wiersz_etykiety(std::ostream& plik_wy, const char* etykieta) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::etykieta, etykieta);
  const long etykiety = Dlugosc_etykiety_do_zapisu(plik_wy, etykieta);
  if (etykiety < 0) return;
  Wypisz_zlozony<max_etykiety_w_wierszu + 1>(plik_wy, true, [&](char* wiersz) {
    char* koniec = Wstaw_etykiete(wiersz, etykieta, etykiety);
    *koniec++ = Leksyka::koniec_wiersza;
    return koniec;
  });
}

void Format_obiektow::Zachowaj_koniec_wiersza(std::ostream& plik_wy) {
  Wypisz_wiersz(plik_wy, "", 0);
}

// Every reader reads its tokens with one Czytnik, which holds the read position for as long as
// it lives; a stretch of tokens read with one Czytnik is scanned in one pass over the get area.

std::int16_t Format_obiektow::Odtworz_etykiete(std::istream& plik_we, const char* etykieta,
                                               std::size_t dlugosc) {
  return Czytnik(plik_we).Etykieta(etykieta, dlugosc);
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe(std::istream& plik_we) {
  std::unique_ptr<char[]> tekst(new (std::nothrow) char[max_tekst + 1]);
  if (!tekst) {
    plik_we.setstate(std::ios::badbit);  // the text is lost: nothing after it reads in step
    return tekst;
  }
  Czytnik(plik_we).Tekst(tekst.get());
  return tekst;
}

std::int16_t Format_obiektow::Odtworz_ID(std::istream& plik_we) { return Czytnik(plik_we).ID(); }

void Format_obiektow::Odtworz_poczatek_def(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Definicja_obiektu);
}

void Format_obiektow::Odtworz_koniec_def(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Koniec_definicji);
}

void Format_obiektow::Odtworz_wiersz_etykiety(std::istream& plik_we, const char* etykieta,
                                              std::size_t dlugosc) {
  Czytnik czytnik(plik_we);
  czytnik.Etykieta(etykieta, dlugosc);
  czytnik.Znak();
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe_klasy(std::istream& plik_we) {
  return Odtworz_naglowek(plik_we, Etykieta::Nazwa_klasy);
}

void Format_obiektow::Pomin_nazwe_klasy(std::istream& plik_we) {
  Czytnik czytnik(plik_we);
  czytnik.Etykieta(Etykieta::Nazwa_klasy);
  czytnik.Pomin_tekst();
}

int Format_obiektow::Odtworz_znak(std::istream& plik_we) { return Czytnik(plik_we).Znak(); }

void Format_obiektow::Odtworz_slowo(std::istream& plik_we, char* pole, int rozmiar) {
  Czytnik(plik_we).Slowo(pole, rozmiar);
}

std::int16_t Format_obiektow::Odtworz_dziesietna(std::istream& plik_we) {
  return Czytnik(plik_we).Dziesietna();
}

std::int16_t Format_obiektow::Na_liczbe(const char* tekst) {
  if (tekst == nullptr) return 0;
  const auto znak = [&tekst] {
    return *tekst != '\0' ? Czytnik::Znaki::to_int_type(*tekst) : Czytnik::Znaki::eof();
  };
  Leksyka::Liczba_dziesietna liczba;
  liczba.Czytaj(znak(), [&] {
    ++tekst;
    return znak();
  });
  std::int16_t wynik = 0;
  return liczba.Wynik(wynik) ? wynik : std::int16_t{-1};
}

int Format_obiektow::Odtworz_poczatek_z_ID(std::istream& plik_we, std::int16_t& obiekt_ID) {
  Czytnik czytnik(plik_we);
  czytnik.Etykieta(Etykieta::Definicja_obiektu);
  czytnik.Znak();
  czytnik.Etykieta(Etykieta::Nazwa_klasy);  // the class is known from the table section
  czytnik.Pomin_tekst();
  if (!czytnik.Etykieta(Etykieta::Obiekt_ID)) return 0;
  obiekt_ID = czytnik.ID();
  return 1;
}

int Format_obiektow::Odtworz_etykiete_i_ID(std::istream& plik_we, const char* etykieta,
                                           std::size_t dlugosc, std::int16_t& obiekt_ID) {
  Czytnik czytnik(plik_we);
  if (!czytnik.Etykieta(etykieta, dlugosc)) return 0;
  obiekt_ID = czytnik.ID();
  return 1;
}

void Format_obiektow::Odtworz_slowa(std::istream& plik_we, char* const* pola, int ile,
                                    int rozmiar) {
  Czytnik czytnik(plik_we);
  czytnik.Znak();  // the attribute marker, not looked at
  for (int i = 0; i < ile; ++i) czytnik.Slowo(pola[i], rozmiar);
  czytnik.Znak();  // the line end after the last word
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_naglowek(std::istream& plik_we,
                                                          const char* etykieta) {
  Odtworz_etykiete(plik_we, etykieta);
  return Odtworz_nazwe(plik_we);
}

void Format_obiektow::Zachowaj_atrybut_liczbowy(std::ostream& plik_wy, std::int16_t liczba) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::liczba, nullptr, liczba);
  // The marker, the decimal and the line end, in one piece.
  Wypisz_zlozony<1 + Leksyka::max_liczby + 1>(plik_wy, true, [&](char* wiersz) {
    wiersz[0] = Leksyka::otwarcie;
    char* koniec = Leksyka::Zapisz_liczbe(wiersz + 1, liczba);
    *koniec++ = Leksyka::koniec_wiersza;
    return koniec;
  });
}

void Format_obiektow::Zachowaj_znacznik_atrybutow(std::ostream& plik_wy) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::znacznik);
  Wypisz(plik_wy, &Leksyka::otwarcie, 1);
}

void Format_obiektow::Odmow_slowa(std::ostream& plik_wy, const char* slowo, int rozmiar) {
  using Odmowa = Bufor_kontrolny::Odmowa;
  const std::size_t znaki = slowo != nullptr ? std::strlen(slowo) : 0;
  bool biale = false;
  for (std::size_t i = 0; i < znaki; ++i) biale = biale || Leksyka::Bialy(slowo[i]);
  Odmow_zapisu(plik_wy,
               znaki == 0 ? Odmowa::slowo_puste : biale ? Odmowa::slowo_z_bialym : Odmowa::slowo_za_dlugie,
               slowo, znaki, rozmiar - 1);
}

int Format_obiektow::Dlugosc_slowa(const char* slowo, int rozmiar) {
  if (slowo == nullptr) return -1;
  int dlugosc = 0;
  for (; slowo[dlugosc] != '\0'; ++dlugosc) {
    if (dlugosc >= rozmiar - 1 || Leksyka::Bialy(slowo[dlugosc])) return -1;
  }
  return dlugosc > 0 ? dlugosc : -1;
}

void Format_obiektow::Zachowaj_slowo(std::ostream& plik_wy, const char* slowo, int rozmiar) {
  const Zapis_tokenu zapis(plik_wy, Leksyka::Rodzaj::slowo);
  const int dlugosc = Dlugosc_slowa(slowo, rozmiar);
  if (dlugosc < 0) {
    Odmow_slowa(plik_wy, slowo, rozmiar);
    return;
  }
  Wypisz_wiersz(plik_wy, slowo, static_cast<std::size_t>(dlugosc));
}

int Format_obiektow::Odtworz_atrybut_liczbowy(std::istream& plik_we, std::int16_t& liczba) {
  Czytnik czytnik(plik_we);
  czytnik.Znak();  // the attribute marker, not looked at
  const int przeczytana = czytnik.Liczba(liczba);
  czytnik.Znak();  // the line end
  return przeczytana;
}

std::ostream& operator<<(std::ostream& a, const Format_obiektow&) { return a; }
