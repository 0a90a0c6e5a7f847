// Token primitives of the object file and the base template operations.
#include "form_ob.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

Format_obiektow::~Format_obiektow() = default;

void Format_obiektow::Zachowaj(std::ostream& plik_wy) {
  Zachowaj_poczatek_def(plik_wy);
  Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_atrybuty(plik_wy);
  Zachowaj_powiazania(plik_wy);
  Zachowaj_koniec_def(plik_wy);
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

void Format_obiektow::Zachowaj_etykiete(std::ostream& plik_wy, const char* etykieta) {
  plik_wy << '<' << etykieta << '>';
}

void Format_obiektow::Zachowaj_nazwe(std::ostream& plik_wy, const char* nazwa) {
  if (nazwa != nullptr) plik_wy << nazwa;
  plik_wy << std::endl;
}

void Format_obiektow::Zachowaj_naglowek(std::ostream& plik_wy, const char* etykieta,
                                        const char* nazwa) {
  Zachowaj_etykiete(plik_wy, etykieta);
  Zachowaj_nazwe(plik_wy, nazwa);
}

void Format_obiektow::Zachowaj_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta,
                                                 std::int16_t liczba) {
  char pom[max_tekst + 1];
  const std::to_chars_result koniec = std::to_chars(pom, pom + max_tekst, liczba);
  *koniec.ptr = '\0';
  Zachowaj_naglowek(plik_wy, etykieta, pom);
}

void Format_obiektow::Zachowaj_ID(std::ostream& plik_wy, std::int16_t obiekt_ID) {
  Zachowaj_naglowek_liczbowy(plik_wy, Etykieta::Id, obiekt_ID);
}

void Format_obiektow::Zachowaj_poczatek_def(std::ostream& plik_wy) {
  Zachowaj_etykiete(plik_wy, Etykieta::Definicja_obiektu);
  plik_wy << std::endl;
}

void Format_obiektow::Zachowaj_koniec_def(std::ostream& plik_wy) {
  Zachowaj_etykiete(plik_wy, Etykieta::Koniec_definicji);
  plik_wy << std::endl;
}

// The readers work on the stream buffer directly, character by character, and set the stream's
// state as the stream's own unformatted input would; a label that does not match is undone by a
// seek back, which the object table's read buffer serves without touching the file.

namespace {

using Znaki = std::istream::traits_type;

// White space as formatted input skips it in the "C" locale.
bool Bialy(int znak) { return znak == ' ' || (znak >= '\t' && znak <= '\r'); }

}  // namespace

int Format_obiektow::Odtworz_znak(std::istream& plik_we) {
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    return Znaki::eof();
  }
  const int znak = plik_we.rdbuf()->sbumpc();
  if (znak == Znaki::eof()) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
  return znak;
}

std::int16_t Format_obiektow::Odtworz_etykiete(std::istream& plik_we, const char* etykieta) {
  if (!plik_we.good()) {  // end of input: nothing matches
    plik_we.setstate(std::ios::failbit);
    return 0;
  }
  std::streambuf* bufor = plik_we.rdbuf();
  const std::size_t dlugosc = std::strlen(etykieta);
  std::streamsize pobrane = bufor->sbumpc() != Znaki::eof();  // the "<", not looked at
  // The label matches when the text up to the next ">" (at most max_tekst characters, or up to
  // the end of input) equals it: when its characters come next and then a ">" or the end.
  char tekst[max_tekst + 1];
  bool zgodna = false;
  if (dlugosc < static_cast<std::size_t>(max_tekst) && std::memchr(etykieta, '>', dlugosc) == nullptr) {
    const std::streamsize wczytane = bufor->sgetn(tekst, static_cast<std::streamsize>(dlugosc) + 1);
    pobrane += wczytane;
    const bool tekst_etykiety =
        wczytane >= static_cast<std::streamsize>(dlugosc) && std::memcmp(tekst, etykieta, dlugosc) == 0;
    if (tekst_etykiety && wczytane == static_cast<std::streamsize>(dlugosc) + 1) {
      zgodna = tekst[dlugosc] == '>';
    } else if (tekst_etykiety) {
      zgodna = true;  // the end of input where the ">" stands
      plik_we.setstate(std::ios::eofbit | std::ios::failbit);
    }
  } else {
    // A label as long as the longest text read (or holding a ">"): compared as the scanner
    // reads, character by character.
    const char* oczekiwany = etykieta;
    for (int i = 0; i < max_tekst; ++i) {
      const int znak = bufor->sgetc();
      if (znak == Znaki::eof() || znak == '>') break;
      if (*oczekiwany == '\0' || *oczekiwany != Znaki::to_char_type(znak)) break;
      ++oczekiwany;
      bufor->sbumpc();
      ++pobrane;
    }
    if (*oczekiwany == '\0' && (pobrane == static_cast<std::streamsize>(dlugosc) + 1)) {
      zgodna = true;
      if (bufor->sbumpc() == Znaki::eof()) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
    }
  }
  if (zgodna) return 1;
  // Not this label: everything taken goes back.
  if (pobrane > 0 && bufor->pubseekoff(-pobrane, std::ios::cur, std::ios::in) == std::streampos(-1)) {
    plik_we.setstate(std::ios::failbit);
  }
  return 0;
}

void Format_obiektow::Odtworz_tekst(std::istream& plik_we, char* tekst) {
  int dlugosc = 0;
  if (plik_we.good()) {
    std::streambuf* bufor = plik_we.rdbuf();
    while (dlugosc < max_tekst) {
      const int znak = bufor->sgetc();
      if (znak == Znaki::eof()) {
        plik_we.setstate(std::ios::eofbit);
        break;
      }
      if (znak == '<') break;
      tekst[dlugosc++] = Znaki::to_char_type(znak);
      bufor->sbumpc();
    }
  } else {
    plik_we.setstate(std::ios::failbit);
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe(std::istream& plik_we) {
  std::unique_ptr<char[]> tekst(new (std::nothrow) char[max_tekst + 1]);
  if (!tekst) {
    plik_we.setstate(std::ios::badbit);  // the text is lost: nothing after it reads in step
    return tekst;
  }
  Odtworz_tekst(plik_we, tekst.get());
  return tekst;
}

std::int16_t Format_obiektow::Odtworz_dziesietna(std::istream& plik_we) {
  char tekst[max_tekst + 1];
  Odtworz_tekst(plik_we, tekst);
  return Na_liczbe(tekst);
}

std::int16_t Format_obiektow::Na_liczbe(const char* tekst) {
  if (tekst == nullptr) return 0;
  while (Bialy(static_cast<unsigned char>(*tekst))) ++tekst;
  const bool ujemna = *tekst == '-';
  if (*tekst == '-' || *tekst == '+') ++tekst;
  long wartosc = 0;
  for (; *tekst >= '0' && *tekst <= '9'; ++tekst) {
    wartosc = wartosc * 10 + (*tekst - '0');
    if (wartosc > -static_cast<long>(INT16_MIN)) return -1;  // outside the range, whatever follows
  }
  if (ujemna) wartosc = -wartosc;
  return wartosc > INT16_MAX ? std::int16_t{-1} : static_cast<std::int16_t>(wartosc);
}

std::int16_t Format_obiektow::Odtworz_ID(std::istream& plik_we) {
  if (!Odtworz_etykiete(plik_we, Etykieta::Id)) return -1;
  return Odtworz_dziesietna(plik_we);
}

void Format_obiektow::Odtworz_poczatek_def(std::istream& plik_we) {
  Odtworz_etykiete(plik_we, Etykieta::Definicja_obiektu);
  Odtworz_znak(plik_we);
}

void Format_obiektow::Odtworz_koniec_def(std::istream& plik_we) {
  Odtworz_etykiete(plik_we, Etykieta::Koniec_definicji);
  Odtworz_znak(plik_we);
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe_klasy(std::istream& plik_we) {
  return Odtworz_naglowek(plik_we, Etykieta::Nazwa_klasy);
}

void Format_obiektow::Pomin_nazwe_klasy(std::istream& plik_we) {
  char nazwa[max_tekst + 1];
  Odtworz_etykiete(plik_we, Etykieta::Nazwa_klasy);
  Odtworz_tekst(plik_we, nazwa);
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_naglowek(std::istream& plik_we,
                                                          const char* etykieta) {
  Odtworz_etykiete(plik_we, etykieta);
  return Odtworz_nazwe(plik_we);
}

void Format_obiektow::Zachowaj_atrybut_liczbowy(std::ostream& plik_wy, std::int16_t liczba) {
  plik_wy << '<' << liczba << std::endl;
}

int Format_obiektow::Odtworz_atrybut_liczbowy(std::istream& plik_we, std::int16_t& liczba) {
  Odtworz_znak(plik_we);  // the attribute marker, not looked at
  int przeczytana = 0;
  if (plik_we.good()) {
    std::streambuf* bufor = plik_we.rdbuf();
    int znak = bufor->sgetc();
    while (znak != Znaki::eof() && Bialy(znak)) znak = bufor->snextc();
    const bool ujemna = znak == '-';
    if (znak == '-' || znak == '+') znak = bufor->snextc();
    long wartosc = 0;
    bool cyfry = false;
    for (; znak >= '0' && znak <= '9'; znak = bufor->snextc()) {
      cyfry = true;
      if (wartosc <= -static_cast<long>(INT16_MIN)) wartosc = wartosc * 10 + (znak - '0');
    }
    if (znak == Znaki::eof()) plik_we.setstate(cyfry ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
    if (ujemna) wartosc = -wartosc;
    // Without digits nothing is read, and reading goes on from where the attempt stopped.
    if (cyfry && wartosc >= INT16_MIN && wartosc <= INT16_MAX) {
      liczba = static_cast<std::int16_t>(wartosc);
      przeczytana = 1;
    }
  }
  Odtworz_znak(plik_we);  // the line end
  return przeczytana;
}

std::ostream& operator<<(std::ostream& a, const Format_obiektow&) { return a; }
