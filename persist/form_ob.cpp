// Token primitives of the object file and the base template operations.
#include "form_ob.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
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
  Odtworz_nazwe_klasy(plik_we);  // the class is known from the table section; the name is dropped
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

std::int16_t Format_obiektow::Odtworz_etykiete(std::istream& plik_we, const char* etykieta) {
  const std::istream::pos_type poczatek = plik_we.tellg();
  if (poczatek == std::istream::pos_type(-1)) return 0;  // end of input: nothing matches
  plik_we.get();  // the "<" of a well-formed file, not looked at
  char tekst[max_tekst + 1];
  int dlugosc = 0;
  while (dlugosc < max_tekst) {
    const int znak = plik_we.peek();
    if (znak == std::istream::traits_type::eof() || znak == '>') break;
    tekst[dlugosc++] = static_cast<char>(plik_we.get());
  }
  tekst[dlugosc] = '\0';
  if (std::strcmp(tekst, etykieta) == 0) {
    plik_we.get();
    return 1;
  }
  plik_we.clear();
  plik_we.seekg(poczatek);
  return 0;
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe(std::istream& plik_we) {
  std::unique_ptr<char[]> tekst(new (std::nothrow) char[max_tekst + 1]);
  if (!tekst) {
    plik_we.setstate(std::ios::badbit);  // the text is lost: nothing after it reads in step
    return tekst;
  }
  int dlugosc = 0;
  while (dlugosc < max_tekst) {
    const int znak = plik_we.peek();
    if (znak == std::istream::traits_type::eof() || znak == '<') break;
    tekst[dlugosc++] = static_cast<char>(plik_we.get());
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
  return tekst;
}

std::int16_t Format_obiektow::Na_liczbe(const char* tekst) {
  if (tekst == nullptr) return 0;
  errno = 0;
  const long liczba = std::strtol(tekst, nullptr, 10);
  if (errno == ERANGE || liczba < INT16_MIN || liczba > INT16_MAX) return -1;
  return static_cast<std::int16_t>(liczba);
}

std::int16_t Format_obiektow::Odtworz_ID(std::istream& plik_we) {
  if (!Odtworz_etykiete(plik_we, Etykieta::Id)) return -1;
  return Na_liczbe(Odtworz_nazwe(plik_we).get());
}

void Format_obiektow::Odtworz_poczatek_def(std::istream& plik_we) {
  Odtworz_etykiete(plik_we, Etykieta::Definicja_obiektu);
  plik_we.get();
}

void Format_obiektow::Odtworz_koniec_def(std::istream& plik_we) {
  Odtworz_etykiete(plik_we, Etykieta::Koniec_definicji);
  plik_we.get();
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe_klasy(std::istream& plik_we) {
  return Odtworz_naglowek(plik_we, Etykieta::Nazwa_klasy);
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
  plik_we.get();  // the attribute marker, not looked at
  int przeczytana = 0;
  long long wartosc = 0;
  if (plik_we >> wartosc) {
    if (wartosc >= INT16_MIN && wartosc <= INT16_MAX) {
      liczba = static_cast<std::int16_t>(wartosc);
      przeczytana = 1;
    }
  } else if (plik_we.rdstate() == std::ios::failbit) {
    plik_we.clear();  // no number here: read on from where the attempt stopped
  }
  plik_we.get();  // the line end
  return przeczytana;
}

std::ostream& operator<<(std::ostream& a, const Format_obiektow&) { return a; }
