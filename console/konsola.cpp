// Screen clear and key wait on a POSIX terminal, with the terminal given back on every exit path.
#include "konsola.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace {

// Signals that end the program by default; while a key wait holds the terminal, their handler
// gives the terminal back and then lets the signal take its former course.
const int sygnaly_konczace[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int ile_konczacych = sizeof sygnaly_konczace / sizeof sygnaly_konczace[0];

// State shared with the signal handlers; valid only while a wait on a terminal runs.
struct termios zapisane;                        // the settings found when the wait began
struct sigaction poprzednie[ile_konczacych];    // dispositions in force before the wait
struct sigaction poprzedni_tstp;
volatile sig_atomic_t w_trybie_klawisza = 0;    // 1 while the wait wants the terminal in key mode

void Ustaw_tryb_klawisza() {
  struct termios tryb = zapisane;
  tryb.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  tryb.c_cc[VMIN] = 1;
  tryb.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &tryb);
}

void Przywroc_terminal() { tcsetattr(STDIN_FILENO, TCSANOW, &zapisane); }

extern "C" void Na_sygnal_konczacy(int sygnal) {
  const int blad = errno;
  Przywroc_terminal();
  for (int i = 0; i < ile_konczacych; ++i) {
    if (sygnaly_konczace[i] == sygnal) sigaction(sygnal, &poprzednie[i], nullptr);
  }
  // The signal is blocked while its handler runs: raised again, it is delivered with the former
  // disposition as soon as the handler returns.
  raise(sygnal);
  errno = blad;
}

extern "C" void Na_zatrzymanie(int) {
  const int blad = errno;
  Przywroc_terminal();
  struct sigaction wlasny;
  sigaction(SIGTSTP, &poprzedni_tstp, &wlasny);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the process stops here, until SIGCONT
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &wlasny, nullptr);
  if (w_trybie_klawisza) Ustaw_tryb_klawisza();
  errno = blad;
}

void Zainstaluj(int sygnal, void (*obsluga)(int), struct sigaction* poprzednia) {
  sigaction(sygnal, nullptr, poprzednia);
  if (poprzednia->sa_handler == SIG_IGN) return;  // an ignored signal stays ignored
  struct sigaction nowa = {};
  nowa.sa_handler = obsluga;
  sigemptyset(&nowa.sa_mask);
  nowa.sa_flags = SA_RESTART;
  sigaction(sygnal, &nowa, nullptr);
}

void Przeczytaj_znak() {
  char znak;
  while (read(STDIN_FILENO, &znak, 1) < 0 && errno == EINTR) {
  }
}

// Keys read from the terminal and not yet taken by a wait: one read brings every byte of a key
// (an arrow, a function key and a letter of several UTF-8 bytes send theirs together), and may
// bring keys typed ahead of the wait too; each wait takes exactly one key.
unsigned char oczekujace[64];
std::size_t ile_oczekujacych = 0;

// Bytes of the first key of klawisze[0 ... ile - 1]: an escape sequence (ESC [ up to its final
// byte; ESC O and one byte; ESC and one byte), a character of several UTF-8 bytes, or one byte.
std::size_t Dlugosc_klawisza(const unsigned char* klawisze, std::size_t ile) {
  std::size_t dlugosc = 1;
  if (klawisze[0] == 0x1b && ile > 1) {
    if (klawisze[1] == '[') {
      dlugosc = 2;
      while (dlugosc < ile && (klawisze[dlugosc] < 0x40 || klawisze[dlugosc] > 0x7e)) ++dlugosc;
      ++dlugosc;
    } else {
      dlugosc = klawisze[1] == 'O' ? 3 : 2;
    }
  } else if (klawisze[0] >= 0xc0) {
    const std::size_t bajty = klawisze[0] >= 0xf0 ? 4 : klawisze[0] >= 0xe0 ? 3 : 2;
    while (dlugosc < bajty && dlugosc < ile && (klawisze[dlugosc] & 0xc0) == 0x80) ++dlugosc;
  }
  return dlugosc < ile ? dlugosc : ile;
}

// Reads from the terminal, when no key is waiting already, then takes the first key.
void Wez_klawisz() {
  if (ile_oczekujacych == 0) {
    ssize_t przeczytane;
    do {
      przeczytane = read(STDIN_FILENO, oczekujace, sizeof oczekujace);
    } while (przeczytane < 0 && errno == EINTR);
    if (przeczytane <= 0) return;
    ile_oczekujacych = static_cast<std::size_t>(przeczytane);
  }
  const std::size_t dlugosc = Dlugosc_klawisza(oczekujace, ile_oczekujacych);
  ile_oczekujacych -= dlugosc;
  std::memmove(oczekujace, oczekujace + dlugosc, ile_oczekujacych);
}

}  // namespace

void Wyczysc_ekran() {
  if (isatty(STDOUT_FILENO)) std::cout << "\033[H\033[2J" << std::flush;
}

void Czekaj_na_klawisz() {
  std::cout.flush();
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &zapisane) != 0) {
    Przeczytaj_znak();
    return;
  }
  if (ile_oczekujacych > 0) {  // a key typed ahead: no need to wait for it
    Wez_klawisz();
    return;
  }
  // Handlers go in before the terminal changes and come out after it is restored, so that no
  // signal can leave the terminal in key mode.
  for (int i = 0; i < ile_konczacych; ++i) {
    Zainstaluj(sygnaly_konczace[i], Na_sygnal_konczacy, &poprzednie[i]);
  }
  Zainstaluj(SIGTSTP, Na_zatrzymanie, &poprzedni_tstp);
  w_trybie_klawisza = 1;
  Ustaw_tryb_klawisza();
  Wez_klawisz();
  w_trybie_klawisza = 0;
  Przywroc_terminal();
  sigaction(SIGTSTP, &poprzedni_tstp, nullptr);
  for (int i = ile_konczacych - 1; i >= 0; --i) {
    sigaction(sygnaly_konczace[i], &poprzednie[i], nullptr);
  }
}
