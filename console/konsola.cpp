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

// Signals whose default action ends the process, besides the real-time ones (SIGRTMIN to
// SIGRTMAX, known only at run time); SIGKILL cannot be caught. While a key wait holds the
// terminal, their handler gives the terminal back and then lets the signal take its former
// course.
const int sygnaly_konczace[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#if defined(SIGIO)
    SIGIO,
#elif defined(SIGPOLL)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

#ifdef NSIG
constexpr int ile_sygnalow = NSIG;  // signal numbers are below this
#else
constexpr int ile_sygnalow = 65;
#endif

// State shared with the signal handlers; valid only while a wait on a terminal runs.
struct termios zapisane;                      // the settings found when the wait began
struct sigaction poprzednie[ile_sygnalow];    // by signal number: the disposition before the wait
bool zainstalowany[ile_sygnalow];             // by signal number: a handler of ours is in place
volatile sig_atomic_t w_trybie_klawisza = 0;  // 1 while the wait wants the terminal in key mode

void Ustaw_tryb_klawisza() {
  struct termios tryb = zapisane;
  tryb.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  tryb.c_cc[VMIN] = 1;
  tryb.c_cc[VTIME] = 0;
  // TCSANOW, never TCSAFLUSH: keys typed before the wait began are kept for it.
  tcsetattr(STDIN_FILENO, TCSANOW, &tryb);
}

void Przywroc_terminal() { tcsetattr(STDIN_FILENO, TCSANOW, &zapisane); }

// Async-signal-safe: only tcsetattr, sigaction and raise.
extern "C" void Na_sygnal_konczacy(int sygnal) {
  const int blad = errno;
  Przywroc_terminal();
  if (sygnal > 0 && sygnal < ile_sygnalow) sigaction(sygnal, &poprzednie[sygnal], nullptr);
  // Every signal is blocked while this handler runs: raised again, the signal is delivered
  // with its former disposition as soon as the handler returns.
  raise(sygnal);
  errno = blad;
}

extern "C" void Na_zatrzymanie(int) {
  const int blad = errno;
  Przywroc_terminal();
  struct sigaction wlasny;
  sigaction(SIGTSTP, &poprzednie[SIGTSTP], &wlasny);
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

// Puts obsluga in place for sygnal, noting the disposition it replaces. An ignored signal
// stays ignored; a signal already handled by this wait (a number named twice) is left as it is.
void Zainstaluj(int sygnal, void (*obsluga)(int), bool wszystkie_zablokowane) {
  if (sygnal <= 0 || sygnal >= ile_sygnalow || zainstalowany[sygnal]) return;
  if (sigaction(sygnal, nullptr, &poprzednie[sygnal]) != 0) return;
  if (!(poprzednie[sygnal].sa_flags & SA_SIGINFO) && poprzednie[sygnal].sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction nowa = {};
  nowa.sa_handler = obsluga;
  if (wszystkie_zablokowane) {
    sigfillset(&nowa.sa_mask);
  } else {
    sigemptyset(&nowa.sa_mask);
  }
  nowa.sa_flags = SA_RESTART;
  zainstalowany[sygnal] = sigaction(sygnal, &nowa, nullptr) == 0;
}

void Zainstaluj_obsluge() {
  for (const int sygnal : sygnaly_konczace) Zainstaluj(sygnal, Na_sygnal_konczacy, true);
  for (int sygnal = SIGRTMIN; sygnal <= SIGRTMAX; ++sygnal) {
    Zainstaluj(sygnal, Na_sygnal_konczacy, true);
  }
  Zainstaluj(SIGTSTP, Na_zatrzymanie, false);
}

void Usun_obsluge() {
  for (int sygnal = ile_sygnalow - 1; sygnal > 0; --sygnal) {
    if (!zainstalowany[sygnal]) continue;
    sigaction(sygnal, &poprzednie[sygnal], nullptr);
    zainstalowany[sygnal] = false;
  }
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
  if (!isatty(STDIN_FILENO)) {
    Przeczytaj_znak();
    return;
  }
  // Output to a pipe or a file: nobody reads the screen, so no key is asked for, and the
  // terminal, which may belong to another program of a pipeline, is left alone.
  if (!isatty(STDOUT_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &zapisane) != 0) {
    Przeczytaj_znak();
    return;
  }
  if (ile_oczekujacych > 0) {  // a key typed ahead: no need to wait for it
    Wez_klawisz();
    return;
  }
  // Handlers go in before the terminal changes and come out after it is restored, so that no
  // signal can leave the terminal in key mode.
  Zainstaluj_obsluge();
  w_trybie_klawisza = 1;
  Ustaw_tryb_klawisza();
  Wez_klawisz();
  w_trybie_klawisza = 0;
  Przywroc_terminal();
  Usun_obsluge();
}
