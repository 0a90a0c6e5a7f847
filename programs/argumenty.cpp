// --help, --version, a program's own options and usage errors, as command-line programs commonly
// answer them.
#include "argumenty.h"

#include <cstddef>
#include <cstring>
#include <iostream>

#include "konsola.h"
#include "proces.h"

#ifndef KATALOG_WERSJA
#error "KATALOG_WERSJA, the version of the build, must be defined"
#endif

namespace {

// The argument as the terminal may show it: each printable character (Dlugosc_drukowalnego:
// valid UTF-8 too in a UTF-8 locale) as it is, every other byte as \xHH, so that the message
// stays one line and no argument can drive the terminal.
void Wypisz_argument(std::ostream& wy, const char* argument) {
  static const char cyfry[] = "0123456789abcdef";
  Przyjmij_kodowanie();
  const std::size_t dlugosc = std::strlen(argument);
  for (std::size_t i = 0; i < dlugosc;) {
    const std::size_t znak = Dlugosc_drukowalnego(argument + i, dlugosc - i);
    if (znak > 0) {
      wy.write(argument + i, static_cast<std::streamsize>(znak));
      i += znak;
      continue;
    }
    const unsigned char bajt = static_cast<unsigned char>(argument[i++]);
    const char zapis[] = {'\\', 'x', cyfry[bajt >> 4], cyfry[bajt & 0xf]};
    wy.write(zapis, sizeof zapis);
  }
}

void Spacje(std::ostream& wy, std::size_t ile) {
  for (; ile > 0; --ile) wy << ' ';
}

// The list of options under the usage: the program's own, then --help and --version, with the
// descriptions in one column. An option written wider than the widest that shares the column
// (najszersza) has its line to itself and its description on the next.
void Wypisz_opcje(std::ostream& wy, const Opcja_w_pomocy* wlasne) {
  constexpr std::size_t najszersza = 24;
  static const Opcja_w_pomocy stale[] = {{"--help", "print this help and exit"},
                                         {"--version", "print the version and exit"},
                                         {nullptr, nullptr}};
  std::size_t szerokosc = 0;
  for (const Opcja_w_pomocy* lista : {wlasne, stale}) {
    for (const Opcja_w_pomocy* o = lista; o != nullptr && o->zapis != nullptr; ++o) {
      const std::size_t dlugosc = std::strlen(o->zapis);
      if (dlugosc <= najszersza && dlugosc > szerokosc) szerokosc = dlugosc;
    }
  }
  const std::size_t wciecie = 2 + szerokosc + 2;
  for (const Opcja_w_pomocy* lista : {wlasne, stale}) {
    for (const Opcja_w_pomocy* o = lista; o != nullptr && o->zapis != nullptr; ++o) {
      const std::size_t dlugosc = std::strlen(o->zapis);
      wy << "  " << o->zapis;
      if (dlugosc > szerokosc) {
        wy << '\n';
        Spacje(wy, wciecie);
      } else {
        Spacje(wy, szerokosc - dlugosc + 2);
      }
      for (const char* znak = o->opis; *znak != '\0'; ++znak) {
        wy << *znak;
        if (*znak == '\n') Spacje(wy, wciecie);
      }
      wy << '\n';
    }
  }
}

int Blad_uzycia(const Opis_programu& opis, const char* co, const char* argument) {
  std::cerr << opis.nazwa << ": " << co << " '";
  Wypisz_argument(std::cerr, argument);
  std::cerr << "'; try '" << opis.nazwa << " --help'\n";
  return 2;
}

}  // namespace

int Czytaj_argumenty(int argc, char** argv, const Opis_programu& opis,
                     std::vector<const char*>& pliki, Opcje_programu* wlasne) {
  bool opcje = true;  // until "--"
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!opcje || argument[0] != '-' || argument[1] == '\0') {
      pliki.push_back(argument);
    } else if (std::strcmp(argument, "--") == 0) {
      opcje = false;
    } else if (std::strcmp(argument, "--help") == 0) {
      std::cout << "Usage: " << opis.nazwa << (*opis.uzycie != '\0' ? " " : "") << opis.uzycie
                << "\n"
                << opis.opis << "\n";
      Wypisz_opcje(std::cout, opis.opcje);
      return 0;
    } else if (std::strcmp(argument, "--version") == 0) {
      std::cout << opis.nazwa << " (katalog) " << KATALOG_WERSJA << "\n";
      return 0;
    } else {
      const char* odmowa = wlasne != nullptr ? wlasne->Przyjmij(argument) : "unrecognized option";
      if (odmowa != nullptr) return Blad_uzycia(opis, odmowa, argument);
    }
  }
  return -1;
}

int Bez_argumentow(int argc, char** argv, const Opis_programu& opis) {
  std::vector<const char*> pliki;
  const int status = Czytaj_argumenty(argc, argv, opis, pliki);
  if (status >= 0) return status;
  // Tested only after the whole line has been read, so an option decides first: "x --help" prints
  // the help and returns 0, while "x y" reports x alone.
  if (!pliki.empty()) return Blad_uzycia(opis, "unexpected argument", pliki.front());
  return -1;
}

int Rozpocznij_bez_argumentow(int argc, char** argv, const Opis_programu& opis) {
  Przygotuj_proces();
  const int status = Bez_argumentow(argc, argv, opis);
  if (status < 0) return -1;
  // A failed write of the output overrides the status, so even a usage error then ends with 1
  // instead of 2.
  return Zakoncz_wyjscie(opis.nazwa) ? status : 1;
}
