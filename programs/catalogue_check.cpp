// catalogue_check: says of each catalogue file whether catalogue_reloader would read it and
// write it back unchanged, and where it is damaged when not.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "argumenty.h"
#include "diagnostyka.h"
#include "kol2_2.h"
#include "m_bibl.h"
#include "plik.h"
#include "proces.h"
#include "sprawdz.h"
#include "stale_katalogu.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"

namespace {

const char* const plik_domyslny = "proba1.txt";
const char* const nazwa_wejscia = "<stdin>";  // standard input, "-", in messages
constexpr int domyslnie_bledow = 20;         // errors told of a file without -fmax-errors

const Opcja_w_pomocy opcje_pomocy[] = {
    {"-q, --quiet", "print nothing for a sound file"},
    {"--color[=WHEN]",
     "colour the messages: WHEN is always (--color alone), never, or\n"
     "auto, the default: when standard output is a terminal and\n"
     "NO_COLOR is unset or empty"},
    {"--format=FORMAT", "text, the default, or json: one JSON document for all the files"},
    {"-fmax-errors=N", "tell at most N errors of a file (default 20; 0: no limit)"},
    {"-fno-diagnostics-show-caret, --no-caret", "show no line and caret under the messages"},
    {nullptr, nullptr}};

const Opis_programu opis = {
    "catalogue_check", "[OPTION...] [FILE...]",
    "Checks each catalogue FILE (proba1.txt in the current folder when none is given; - reads\n"
    "standard input, named <stdin>) as catalogue_reloader reads it: a file is sound when the\n"
    "reloader would write it back byte for byte. For a sound file it prints one line of what\n"
    "the file holds; for a damaged one, each place where it departs from what the reloader\n"
    "would write, as FILE:LINE:COLUMN: error: MESSAGE, with FILE:LINE:COLUMN: note: lines\n"
    "after an error (columns count bytes), each followed by the line as found with a caret\n"
    "under the column, then the number of errors. Changes no file.\n"
    "Exit status: 0 when every file is sound, 1 when one is damaged, 2 when one cannot be\n"
    "read or the arguments are wrong; the highest of them when several apply.\n",
    opcje_pomocy};

enum class Kiedy_kolor { auto_, zawsze, nigdy };

// The checker's own options, as the command line gives them.
class Opcje_sprawdzania : public Opcje_programu {
 public:
  const char* Przyjmij(const char* argument) override {
    if (std::strcmp(argument, "-q") == 0 || std::strcmp(argument, "--quiet") == 0) {
      cicho = true;
    } else if (std::strcmp(argument, "--color") == 0 || std::strcmp(argument, "--color=always") == 0) {
      kolor = Kiedy_kolor::zawsze;
    } else if (std::strcmp(argument, "--color=never") == 0) {
      kolor = Kiedy_kolor::nigdy;
    } else if (std::strcmp(argument, "--color=auto") == 0) {
      kolor = Kiedy_kolor::auto_;
    } else if (std::strcmp(argument, "--format=text") == 0) {
      format = Format_raportu::tekst;
    } else if (std::strcmp(argument, "--format=json") == 0) {
      format = Format_raportu::json;
    } else if (std::strcmp(argument, "-fno-diagnostics-show-caret") == 0 ||
               std::strcmp(argument, "--no-caret") == 0) {
      linia = false;
    } else if (std::strncmp(argument, "-fmax-errors=", 13) == 0) {
      if (!Liczba(argument + 13, max_bledow)) return "invalid value in";
    } else if (std::strncmp(argument, "--color=", 8) == 0 || std::strncmp(argument, "--format=", 9) == 0 ||
               std::strcmp(argument, "--format") == 0) {
      return "invalid value in";
    } else {
      return "unrecognized option";
    }
    return nullptr;
  }

  bool cicho = false;
  Kiedy_kolor kolor = Kiedy_kolor::auto_;
  Format_raportu format = Format_raportu::tekst;
  bool linia = true;
  int max_bledow = domyslnie_bledow;

 private:
  // A count written in decimal digits alone, 0 to INT_MAX, into liczba; false otherwise.
  static bool Liczba(const char* tekst, int& liczba) {
    if (*tekst == '\0') return false;
    long wartosc = 0;
    for (; *tekst != '\0'; ++tekst) {
      if (*tekst < '0' || *tekst > '9') return false;
      wartosc = wartosc * 10 + (*tekst - '0');
      if (wartosc > INT_MAX) return false;
    }
    liczba = static_cast<int>(wartosc);
    return true;
  }
};

// Whether the report is coloured: always or never as asked; auto when standard output is a
// terminal and NO_COLOR is unset or empty. JSON never is.
bool Kolorem(const Opcje_sprawdzania& opcje) {
  if (opcje.format == Format_raportu::json || opcje.kolor == Kiedy_kolor::nigdy) return false;
  if (opcje.kolor == Kiedy_kolor::zawsze) return true;
  const char* bez_koloru = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) && (bez_koloru == nullptr || *bez_koloru == '\0');
}

// "catalogue_check: cannot read FILE: przyczyna" on standard error, the file's entry in the
// report (JSON has one), and the status 2. An empty name is shown quoted, as ''.
int Nie_mozna(const char* plik, const char* przyczyna, Raport_sprawdzenia& raport) {
  std::cerr << opis.nazwa << ": cannot read ";
  if (*plik == '\0') {
    std::cerr << "''";
  } else {
    Wypisz_bezpiecznie(std::cerr, plik);
  }
  std::cerr << ": " << przyczyna << '\n';
  raport.Niesprawdzony(plik, przyczyna);
  return 2;
}

// Reads standard input to its end into bajty, with no bound but memory. Returns 0, or the
// errno of the read that failed (ENOMEM when memory ran out). A non-blocking descriptor is
// waited on, as a blocking one.
int Czytaj_wejscie(std::string& bajty) {
  char kawalek[65536];
  for (;;) {
    const ssize_t przeczytane = read(STDIN_FILENO, kawalek, sizeof kawalek);
    if (przeczytane == 0) return 0;
    if (przeczytane < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd gotowosc = {STDIN_FILENO, POLLIN, 0};
        if (poll(&gotowosc, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return errno;
    }
    try {
      bajty.append(kawalek, static_cast<std::size_t>(przeczytane));
    } catch (const std::bad_alloc&) {
      return ENOMEM;
    }
  }
}

// Checks one file ("-": standard input) with registers of its own, emptied before it
// returns, and reports it. Returns the status the file gives: 0 sound, 1 damaged, 2 not
// checked. Allocates nothing of its own but standard input's bytes, so that memory running
// short is told as the check tells it.
int Sprawdz(const char* plik, const Opcje_sprawdzenia& opcje, Raport_sprawdzenia& raport) {
  const bool wejscie = std::strcmp(plik, "-") == 0;
  const char* const nazwa = wejscie ? nazwa_wejscia : plik;
  std::string bajty;
  if (wejscie) {
    const int blad = Czytaj_wejscie(bajty);
    if (blad != 0) return Nie_mozna(nazwa, blad == ENOMEM ? "out of memory" : std::strerror(blad), raport);
  }
  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  Mapa_bibl* mapa = new (std::nothrow) Mapa_bibl(zasoby, pozycje, rezerwacje);
  if (mapa == nullptr) return Nie_mozna(nazwa, "out of memory", raport);
  Wynik_sprawdzenia wynik;
  // A table as the reloader's, of MAX_OB objects: a file of more is not one it reads back.
  const std::int16_t zdrowy = wejscie ? Sprawdz_tresc(bajty.data(), bajty.size(), mapa, MAX_OB, wynik, opcje)
                                      : Sprawdz_plik(plik, mapa, MAX_OB, wynik, opcje);
  pozycje.Usun_kolekcje();
  zasoby.Usun_kolekcje();
  delete mapa;
  if (const char* przyczyna = wynik.Przyczyna()) return Nie_mozna(nazwa, przyczyna, raport);
  if (zdrowy) {
    raport.Zdrowy(nazwa, wynik.Ile_obiektow(Kod_klasy::Kolekcja), wynik.Ile_obiektow(Kod_klasy::Tytul),
                  wynik.Ile_obiektow(Kod_klasy::Pozycja));
    return 0;
  }
  raport.Uszkodzony(nazwa, wynik);
  return 1;
}

// Standard output past the console's filter, for a coloured report on a terminal: the filter
// would show the ESC of its SGR sequences as '?'. Everything else the report writes is shown
// safe by the report itself (Wypisz_widoczne, Wypisz_bezpiecznie), by the same rule as the
// filter's.
Bufor_zapisu bez_filtra;

}  // namespace

int main(int argc, char** argv) {
  Przygotuj_proces();
  Przyjmij_kodowanie();  // the report shows the file's text by it, to a file too
  std::vector<const char*> pliki;
  Opcje_sprawdzania opcje;
  int status = -1;
  try {
    status = Czytaj_argumenty(argc, argv, opis, pliki, &opcje);
  } catch (const std::bad_alloc&) {
    std::cerr << opis.nazwa << ": out of memory\n";
    status = 2;
  }
  if (status >= 0) return Zakoncz_wyjscie(opis.nazwa) ? status : 2;

  Ustawienia_raportu ustawienia;
  ustawienia.format = opcje.format;
  ustawienia.kolor = Kolorem(opcje);
  ustawienia.linia = opcje.linia;
  ustawienia.cicho = opcje.cicho;
  const bool na_terminal = ustawienia.kolor && isatty(STDOUT_FILENO);
  bez_filtra.Nadaj_fd(STDOUT_FILENO);
  std::ostream wyjscie_bez_filtra(&bez_filtra);
  Raport_sprawdzenia raport(na_terminal ? wyjscie_bez_filtra : std::cout, ustawienia);
  Opcje_sprawdzenia opcje_sprawdzenia;
  opcje_sprawdzenia.max_bledow = opcje.max_bledow;

  raport.Poczatek();
  status = pliki.empty() ? Sprawdz(plik_domyslny, opcje_sprawdzenia, raport) : 0;
  for (const char* plik : pliki) {
    const int stan = Sprawdz(plik, opcje_sprawdzenia, raport);
    if (stan > status) status = stan;
  }
  raport.Koniec();
  // The report is the program's output: when it could not be written, nothing was said.
  wyjscie_bez_filtra.flush();
  const int blad = bez_filtra.Blad();
  if (blad != 0 && blad != EPIPE) {
    std::cerr << opis.nazwa << ": cannot write standard output: " << std::strerror(blad) << '\n';
    status = 2;
  }
  return Zakoncz_wyjscie(opis.nazwa) ? status : 2;
}
