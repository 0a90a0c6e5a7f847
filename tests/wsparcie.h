// Test fixtures shared by the suites: temporary folders, whole files, standard input and
// output stand-ins, and running a program of the build.
#ifndef WSPARCIE_H
#define WSPARCIE_H

#include <iostream>
#include <sstream>
#include <string>

// Path of a file kept with the tests (tests/dane).
std::string Dane(const std::string& nazwa);

std::string Czytaj_plik(const std::string& sciezka);
void Zapisz_plik(const std::string& sciezka, const std::string& tresc);
bool Istnieje(const std::string& sciezka);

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

// Runs program in folder with standard input from a file holding wejscie (or closed, when
// zamknij_wejscie is set) and returns what it printed. Gives up after 60 seconds.
Wynik_programu Uruchom(const std::string& program, const std::string& folder,
                       const std::string& wejscie = "", bool zamknij_wejscie = false);

#endif
