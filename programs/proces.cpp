// Signals, standard descriptors and standard output of both programs.
#include "proces.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include "konsola.h"
#include "plik.h"

namespace {

Bufor_zapisu wyjscie;                   // std::cout's buffer from Przygotuj_proces on
std::streambuf* bufor_cout = nullptr;   // the one it had before

}  // namespace

void Przyjmij_kodowanie() {
  // The character set alone; numbers and the files stay in the classic locale, which the C++
  // streams keep (the global C++ locale is never set).
  static bool przyjete = false;
  if (przyjete) return;
  przyjete = true;
  std::setlocale(LC_CTYPE, "");
}

void Przygotuj_proces() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // The lowest free number is the one open() gives, so each closed descriptor is filled in turn.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
  }
  // The filter of a terminal shows text by the locale's character set; output to a file or a
  // pipe goes as it is, and needs no locale loaded.
  if (isatty(STDOUT_FILENO)) Przyjmij_kodowanie();
  wyjscie.Nadaj_fd(STDOUT_FILENO);
  bufor_cout = std::cout.rdbuf(Wyjscie_konsoli(&wyjscie));
}

int Zakoncz_wyjscie(const char* program) {
  std::cout.flush();
  if (bufor_cout != nullptr) std::cout.rdbuf(bufor_cout);
  bufor_cout = nullptr;
  const int blad = wyjscie.Blad();
  if (blad == 0 || blad == EPIPE) return 1;
  std::cerr << program << ": cannot write standard output: " << std::strerror(blad) << '\n';
  return 0;
}
