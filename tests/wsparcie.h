// Test fixtures shared by the suites: temporary folders, whole files, standard input and
// output stand-ins, and running a program of the build.
#ifndef WSPARCIE_H
#define WSPARCIE_H

#include <cstddef>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bufory.h"

// Path of a file kept with the tests (tests/dane).
std::string Dane(const std::string& nazwa);

std::string Czytaj_plik(const std::string& sciezka);
void Zapisz_plik(const std::string& sciezka, const std::string& tresc);
bool Istnieje(const std::string& sciezka);
// Names of the entries in a folder, sorted and separated by spaces, "." and ".." left out.
std::string Zawartosc(const std::string& folder);
// What a file system entry is: its type, permission bits, device, link target and, for a
// regular file, its content ("missing" when there is none). What must be left alone keeps all
// of it.
std::string Opis_wpisu(const std::string& sciezka);

// Sets an environment variable, inherited by the programs run, for as long as it lives.
class Zmienna {
 public:
  Zmienna(const char* _nazwa, const std::string& wartosc);
  ~Zmienna();
  Zmienna(const Zmienna&) = delete;
  Zmienna& operator=(const Zmienna&) = delete;

 private:
  const char* nazwa;
  std::string poprzednia;
  bool byla = false;
};

// ASAN_OPTIONS as they are, with dodatek appended: for the programs a test runs.
std::string Opcje_asan(const std::string& dodatek);

// A new empty folder, removed with everything in it when the object goes.
class Folder_tymczasowy {
 public:
  Folder_tymczasowy();
  ~Folder_tymczasowy();
  Folder_tymczasowy(const Folder_tymczasowy&) = delete;
  Folder_tymczasowy& operator=(const Folder_tymczasowy&) = delete;

  const std::string& Sciezka() const { return sciezka; }
  std::string operator/(const std::string& nazwa) const { return sciezka + "/" + nazwa; }
  // Names of the entries in the folder, sorted, "." and ".." left out.
  std::string Zawartosc() const;

 private:
  std::string sciezka;
};

// Puts a file holding klawisze in place of standard input while it lives, so that key waits
// read from it instead of a terminal. Przeczytane() tells how many bytes (keys) were taken.
class Klawisze {
 public:
  explicit Klawisze(const std::string& klawisze = "");
  ~Klawisze();
  Klawisze(const Klawisze&) = delete;
  Klawisze& operator=(const Klawisze&) = delete;

  long Przeczytane() const;

 private:
  int zapisane_stdin;
  int plik;
};

// Sends std::cout to a string while it lives.
class Wyjscie {
 public:
  Wyjscie() : poprzedni(std::cout.rdbuf(tekst.rdbuf())) {}
  ~Wyjscie() { std::cout.rdbuf(poprzedni); }
  Wyjscie(const Wyjscie&) = delete;
  Wyjscie& operator=(const Wyjscie&) = delete;

  std::string Tekst() const { return tekst.str(); }

 private:
  std::ostringstream tekst;
  std::streambuf* poprzedni;
};

struct Wynik_programu {
  int status;         // exit status, or 128 + signal
  std::string wyjscie;  // standard output
  std::string bledy;    // standard error
  long przeczytane;     // bytes of standard input taken (key presses)
};

// How a program is run: what it reads and where its output goes, and the limits and rights it
// runs with. The program always starts with every signal at its default disposition and none
// blocked, as a shell starts a command, whatever the test process has changed.
struct Opcje_uruchomienia {
  std::vector<std::string> argumenty;  // the program's arguments, after its name
  std::string wejscie;            // standard input: a file holding this text ...
  bool zamknij_wejscie = false;   // ... or closed
  std::string wyjscie_do;         // a file to send standard output to (its text is then not
                                  // kept); empty: standard output is captured
  bool zamknij_wyjscie = false;   // standard output closed
  bool rura_bez_czytelnika = false;  // standard output a pipe whose reader is gone
  bool zamknij_bledy = false;     // standard error closed (its text is then "")
  long limit_rozmiaru = -1;       // RLIMIT_FSIZE in bytes, or -1 for none
  long limit_stosu = -1;          // RLIMIT_STACK in bytes, or -1 for the one this process has
  unsigned limit_czasu = 60;      // seconds after which the run is ended by SIGALRM
  bool jako_nobody = false;       // run as the user nobody (see Mozna_jako_nobody)
  std::vector<std::string> przed; // a command that runs the program (strace and its options)
};

// Whether program can be run as the user nobody here: when this process runs as root, may
// change its user, and nobody may run program. An ordinary user needs no change.
bool Mozna_jako_nobody(const std::string& program);
// Whether a program of this name is on the PATH (strace, for the tests that run others under it).
bool Na_sciezce(const std::string& program);
// The user ID of nobody.
constexpr unsigned uid_nobody = 65534;

// Runs program in folder and returns what it printed. Standard input, output and error are
// files outside folder, which the program's view of its folder never includes. Gives up after
// opcje.limit_czasu seconds (60 unless set).
Wynik_programu Uruchom(const std::string& program, const std::string& folder,
                       const Opcje_uruchomienia& opcje);
// The same with standard input from a file holding wejscie (or closed, when zamknij_wejscie is
// set).
Wynik_programu Uruchom(const std::string& program, const std::string& folder,
                       const std::string& wejscie = "", bool zamknij_wejscie = false);

// A stream buffer over a text that lends at most porcja characters of it at a time: its get
// area is refilled on underflow, as a file buffer's is at the end of each block. It seeks
// anywhere in the text (a seek empties the get area), or, made with moze_szukac false, never,
// as a pipe cannot. From offset blad_od on, its reads fail, which it shows as the end of input,
// as the programs' read buffer does after a failed read. One of the framework's own kind
// (Bufor_wejscia), whose get area the reader reads in place once Przypisz joins a stream to it;
// on a stream not joined, the reader reads it one character at a time. Only a buffer that can
// seek back may be joined.
class Bufor_porcjami : public Bufor_wejscia {
 public:
  Bufor_porcjami(const std::string& _tekst, std::size_t _porcja, bool _moze_szukac = true,
                 std::size_t _blad_od = std::string::npos);

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override;

 private:
  void Ustaw(std::size_t pozycja, std::size_t ile);

  std::string tekst;
  std::size_t porcja;
  bool moze_szukac;
  std::size_t blad_od;
};

// Whether the system has the locale, so that a program setting it gets it.
bool Jest_lokalizacja(const char* nazwa);

// Puts LC_CTYPE to the locale named while it lives, and back to "C" after; Jest() is false when
// the system does not have it.
class Lokalizacja {
 public:
  explicit Lokalizacja(const char* nazwa);
  ~Lokalizacja();
  Lokalizacja(const Lokalizacja&) = delete;
  Lokalizacja& operator=(const Lokalizacja&) = delete;
  bool Jest() const { return jest; }

 private:
  bool jest;
};

// tests/dane/przyklad.txt with line wiersz (from 1) replaced by nowy.
std::string Przyklad_z_wierszem(int wiersz, const std::string& nowy);

#endif
