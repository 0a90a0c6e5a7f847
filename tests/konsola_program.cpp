// The console layer alone, as the terminal suite runs it: takes the character set of the
// user's locale as the programs do, clears the screen, then prints each argument on a line of
// its own and waits for a key after each, and ends with status 0. Unlike the catalogue programs
// it leaves every signal as it found it (SIGPIPE and SIGXFSZ too).
#include <clocale>
#include <iostream>

#include "konsola.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  std::streambuf* wlasny = std::cout.rdbuf();
  std::cout.rdbuf(Wyjscie_konsoli(wlasny));
  Wyczysc_ekran();
  for (int i = 1; i < argc; ++i) {
    std::cout << argv[i] << std::endl;
    Czekaj_na_klawisz();
  }
  std::cout.rdbuf(wlasny);
  return 0;
}
