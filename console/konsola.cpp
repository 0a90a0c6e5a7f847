// Screen clear, key wait and output filter on a POSIX terminal, with the terminal given back on
// every exit path.
#include "konsola.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#ifdef KATALOG_TINFO
#include <dlfcn.h>
// Last: it defines a macro for every capability's name.
#include <term.h>
#endif

// Built with AddressSanitizer, whose LeakSanitizer checks for leaks at the program's end.
#if defined(__SANITIZE_ADDRESS__)
#define KATALOG_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KATALOG_LSAN 1
#endif
#endif
#ifdef KATALOG_LSAN
#include <sanitizer/lsan_interface.h>
#endif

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
  // Every wait for a byte is a poll; a read then returns what is there and never blocks.
  tryb.c_cc[VMIN] = 0;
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

// Standard input not a terminal: one byte, waited for on a non-blocking descriptor too.
void Przeczytaj_znak() {
  char znak;
  for (;;) {
    if (read(STDIN_FILENO, &znak, 1) >= 0) return;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return;
    pollfd gotowosc = {STDIN_FILENO, POLLIN, 0};
    if (poll(&gotowosc, 1, -1) < 0 && errno != EINTR) return;
  }
}

// How long the rest of a key of several bytes may take after its first byte. A terminal sends
// the bytes of one key in one write, so they are all there when the first is; the limit only
// bounds the wait after a lone ESC, which may begin a sequence.
constexpr int czas_na_reszte_ms = 100;

// A byte read from the terminal that did not belong to the key before it, kept as the first
// byte of the next key; -1 when there is none. Only a malformed sequence leaves one.
int odlozony = -1;

int Pozostalo_ms(std::chrono::steady_clock::time_point koniec) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      koniec - std::chrono::steady_clock::now())
                      .count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

// Reads one byte of the terminal in key mode, waiting for it up to ms milliseconds, or for ever
// when ms is negative. Returns 1 with the byte; 0 when none came in time, or the terminal hung
// up or failed. Every wait is a poll, whatever the descriptor's mode, and key mode's VMIN and
// VTIME of 0 keep the read from blocking if another reader took the byte first.
int Czytaj_bajt(unsigned char& bajt, int ms) {
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    pollfd gotowosc = {STDIN_FILENO, POLLIN, 0};
    const int gotowe = poll(&gotowosc, 1, ms < 0 ? -1 : Pozostalo_ms(koniec));
    if (gotowe < 0 && errno == EINTR) continue;  // a stop and fg: the wait goes on
    if (gotowe <= 0) return 0;
    if ((gotowosc.revents & POLLIN) == 0) return 0;  // hung up, closed, failed
    const ssize_t przeczytane = read(STDIN_FILENO, &bajt, 1);
    if (przeczytane == 1) return 1;
    if (gotowosc.revents & (POLLHUP | POLLERR | POLLNVAL)) return 0;
    if (przeczytane < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return 0;
  }
}

bool Drukowalny(unsigned char bajt) { return bajt >= 0x20 && bajt <= 0x7e; }
bool Koncowy(unsigned char bajt) { return bajt >= 0x40 && bajt <= 0x7e; }
bool Dalszy_utf8(unsigned char bajt) { return (bajt & 0xc0) == 0x80; }

// Reads the next byte of the key begun, within the key's time: 1 when it came and belongs to
// the key (nalezy); a byte that does not is kept for the next key.
int Dalej(unsigned char& bajt, bool (*nalezy)(unsigned char),
          std::chrono::steady_clock::time_point koniec) {
  if (!Czytaj_bajt(bajt, Pozostalo_ms(koniec))) return 0;
  if (nalezy(bajt)) return 1;
  odlozony = bajt;
  return 0;
}

// Takes one key from the terminal and nothing after it: the first byte (waited for without
// limit), then the rest of the key as far as its first byte says it goes.
void Wez_klawisz() {
  unsigned char bajt;
  if (odlozony >= 0) {
    bajt = static_cast<unsigned char>(odlozony);
    odlozony = -1;
  } else if (!Czytaj_bajt(bajt, -1)) {
    return;
  }
  const auto koniec =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(czas_na_reszte_ms);
  if (bajt == 0x1b) {
    if (!Dalej(bajt, Drukowalny, koniec)) return;  // ESC alone
    if (bajt == 'O') {                             // ESC O and one byte: F1 to F4, keypad
      Dalej(bajt, Drukowalny, koniec);
    } else if (bajt == '[') {  // parameters and intermediates up to a final byte
      if (!Dalej(bajt, Drukowalny, koniec)) return;
      if (bajt == '[') {  // ESC [ [ and a letter: F1 to F5 of the Linux console
        Dalej(bajt, Koncowy, koniec);
        return;
      }
      while (!Koncowy(bajt)) {
        if (!Dalej(bajt, Drukowalny, koniec)) return;
      }
    }  // otherwise ESC and one printable byte: a key with Alt
    return;
  }
  // A UTF-8 character: the lead byte tells how many continuation bytes follow.
  const int reszta = bajt >= 0xc2 && bajt <= 0xdf   ? 1
                     : bajt >= 0xe0 && bajt <= 0xef ? 2
                     : bajt >= 0xf0 && bajt <= 0xf4 ? 3
                                                    : 0;
  for (int i = 0; i < reszta; ++i) {
    if (!Dalej(bajt, Dalszy_utf8, koniec)) return;
  }
}

// The bytes of the screen clear for the terminal type typ, at most dlugosc_sekwencji - 1 of
// them; empty when the type has none.
constexpr std::size_t dlugosc_sekwencji = 64;
struct Sekwencja {
  char bajty[dlugosc_sekwencji];
  std::size_t ile;
};

// Terminal types that take "ESC [ H ESC [ 2 J", each also with a variant after '-' or '.'
// (xterm-256color, screen.xterm-256color).
const char* const typy_ansi[] = {"xterm", "screen",    "tmux",  "rxvt", "linux",   "vt100",
                                 "vt102", "vt220",     "vt320", "ansi", "konsole", "gnome",
                                 "putty", "alacritty", "foot",  "st",   "cygwin"};

bool Typ_ansi(const char* typ) {
  for (const char* znany : typy_ansi) {
    const std::size_t dlugosc = std::strlen(znany);
    if (std::strncmp(typ, znany, dlugosc) == 0 &&
        (typ[dlugosc] == '\0' || typ[dlugosc] == '-' || typ[dlugosc] == '.')) {
      return true;
    }
  }
  return false;
}

#ifdef KATALOG_TINFO
Sekwencja* sekwencja_tputs = nullptr;  // where Dopisz_bajt puts tputs' output

extern "C" int Dopisz_bajt(int znak) {
  if (sekwencja_tputs->ile + 1 >= dlugosc_sekwencji) return EOF;
  sekwencja_tputs->bajty[sekwencja_tputs->ile++] = static_cast<char>(znak);
  return znak;
}

// The terminfo library, opened when a clear is first looked up, and its functions; all null
// while it is not open.
struct Terminfo {
  void* biblioteka = nullptr;
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tputs) tputs = nullptr;
  decltype(&::set_curterm) set_curterm = nullptr;
  decltype(&::del_curterm) del_curterm = nullptr;
};

Terminfo terminfo;
bool terminfo_szukany = false;  // the library was looked for: it is opened once at most

// LeakSanitizer looks for leaks after the atexit handlers, once the library is closed: it then
// names no frame of the blocks the library keeps in its own statics, and would report them as
// ours. The allocations the library makes while one of these lives are left out of its check;
// valgrind's suppressions (console/terminfo.supp) name the same blocks by the library's frames.
struct Przydzialy_biblioteki {
#ifdef KATALOG_LSAN
  Przydzialy_biblioteki() { __lsan_disable(); }
  ~Przydzialy_biblioteki() { __lsan_enable(); }
  Przydzialy_biblioteki(const Przydzialy_biblioteki&) = delete;
  Przydzialy_biblioteki& operator=(const Przydzialy_biblioteki&) = delete;
#endif
};

template <typename Funkcja>
bool Znajdz(void* biblioteka, const char* nazwa, Funkcja& funkcja) {
  void* const adres = dlsym(biblioteka, nazwa);
  static_assert(sizeof adres == sizeof funkcja, "a function's address fits an object pointer");
  std::memcpy(&funkcja, &adres, sizeof funkcja);  // POSIX: dlsym's result is the function
  return adres != nullptr;
}

// At the program's exit, when no clear can be looked up any more: the loader frees what it
// keeps of the library; a clear asked for after this (from a later exit handler) uses the list.
void Zamknij_terminfo() {
  void* const biblioteka = terminfo.biblioteka;
  terminfo = Terminfo{};
  if (biblioteka != nullptr) dlclose(biblioteka);
}

const Terminfo& Otworz_terminfo() {
  if (terminfo_szukany) return terminfo;
  terminfo_szukany = true;
  Terminfo t;
  t.biblioteka = dlopen(KATALOG_TINFO_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (t.biblioteka == nullptr) return terminfo;
  if (Znajdz(t.biblioteka, "setupterm", t.setupterm) &&
      Znajdz(t.biblioteka, "tigetstr", t.tigetstr) && Znajdz(t.biblioteka, "tputs", t.tputs) &&
      Znajdz(t.biblioteka, "set_curterm", t.set_curterm) &&
      Znajdz(t.biblioteka, "del_curterm", t.del_curterm) && std::atexit(Zamknij_terminfo) == 0) {
    terminfo = t;
  } else {
    dlclose(t.biblioteka);
  }
  return terminfo;
}

// From the terminfo database: 1 with the type's clear (padding applied by tputs), empty when
// the type has none; 0 when the database does not know the type, or the library is missing.
// What setupterm makes for the type is deleted before it returns.
int Z_bazy(const char* typ, Sekwencja& wynik) {
  const Terminfo& t = Otworz_terminfo();
  if (t.setupterm == nullptr) return 0;
  [[maybe_unused]] const Przydzialy_biblioteki przydzialy_biblioteki;
  int blad = 0;
  // setupterm and tputs return 0 (curses' OK) on success.
  if (t.setupterm(typ, STDOUT_FILENO, &blad) != 0) return blad == 1;  // 1: a hardcopy terminal
  char nazwa[] = "clear";
  const char* czyszczenie = t.tigetstr(nazwa);
  if (czyszczenie != nullptr && czyszczenie != reinterpret_cast<char*>(-1)) {
    sekwencja_tputs = &wynik;
    if (t.tputs(czyszczenie, 1, Dopisz_bajt) != 0) wynik.ile = 0;
    sekwencja_tputs = nullptr;
  }
  t.del_curterm(t.set_curterm(nullptr));
  return 1;
}
#endif

Sekwencja Sekwencja_czyszczenia() {
  Sekwencja wynik = {{}, 0};
  const char* typ = std::getenv("TERM");
  if (typ == nullptr || *typ == '\0') return wynik;
#ifdef KATALOG_TINFO
  if (Z_bazy(typ, wynik)) return wynik;
#endif
  if (Typ_ansi(typ)) {
    static const char ansi[] = "\033[H\033[2J";
    std::memcpy(wynik.bajty, ansi, sizeof ansi - 1);
    wynik.ile = sizeof ansi - 1;
  }
  return wynik;
}

// Whether the LC_CTYPE locale in force encodes characters in UTF-8.
bool Kodowanie_utf8() {
  const char* const kodowanie = nl_langinfo(CODESET);
  if (kodowanie == nullptr) return false;
  return std::strcmp(kodowanie, "UTF-8") == 0 || std::strcmp(kodowanie, "utf8") == 0 ||
         std::strcmp(kodowanie, "UTF8") == 0;
}

// What the bytes at the start of a text are: a printable character of dlugosc bytes (dlugosc
// above 0), a first byte to hide (dlugosc 0), or the beginning of a UTF-8 character that only
// the bytes after the text can decide (niepelny, dlugosc 0).
struct Ocena {
  std::size_t dlugosc;
  bool niepelny;
};

// The rule of Dlugosc_drukowalnego, for ile > 0 bytes; utf8: the locale's character set is
// UTF-8. Bytes are judged as unsigned char: a signed char would take every byte above 0x7f
// for a control character.
Ocena Ocen(const unsigned char* bajty, std::size_t ile, bool utf8) {
  const unsigned char pierwszy = bajty[0];
  if (pierwszy < 0x80) return {pierwszy >= 0x20 && pierwszy <= 0x7e ? 1u : 0u, false};
  if (!utf8) return {pierwszy >= 0xa0 ? 1u : 0u, false};
  // The lead byte gives the length and the range of the second byte; the narrower ranges are
  // what rules out C1 (after 0xc2), overlong forms (after 0xe0 and 0xf0), surrogates (after
  // 0xed) and code points above U+10FFFF (after 0xf4). Every further byte is 0x80 to 0xbf.
  std::size_t dlugosc = 0;
  unsigned char od = 0x80;
  unsigned char do_ = 0xbf;
  if (pierwszy >= 0xc2 && pierwszy <= 0xdf) {
    dlugosc = 2;
    if (pierwszy == 0xc2) od = 0xa0;
  } else if (pierwszy >= 0xe0 && pierwszy <= 0xef) {
    dlugosc = 3;
    if (pierwszy == 0xe0) od = 0xa0;
    if (pierwszy == 0xed) do_ = 0x9f;
  } else if (pierwszy >= 0xf0 && pierwszy <= 0xf4) {
    dlugosc = 4;
    if (pierwszy == 0xf0) od = 0x90;
    if (pierwszy == 0xf4) do_ = 0x8f;
  } else {
    return {0, false};  // a continuation byte, 0xc0, 0xc1 or 0xf5 to 0xff
  }
  for (std::size_t i = 1; i < dlugosc; ++i) {
    if (i == ile) return {0, true};
    if (bajty[i] < od || bajty[i] > do_) return {0, false};
    od = 0x80;
    do_ = 0xbf;
  }
  return {dlugosc, false};
}

// In front of the buffer that writes standard output to a terminal: each byte goes on as itself
// or as '?', by Ocen and the character set found when it was pointed at that buffer. Unbuffered
// but for the tail of a piece that may begin a UTF-8 character, which waits for the next piece
// or a flush.
class Filtr_sterujacych : public std::streambuf {
 public:
  void Nadaj_dalej(std::streambuf* _dalej) {
    if (dalej != nullptr) Oddaj_reszte();
    dalej = _dalej;
    utf8 = Kodowanie_utf8();
  }
  std::streambuf* Podaj_dalej() const { return dalej; }

 protected:
  int_type overflow(int_type znak) override {
    if (traits_type::eq_int_type(znak, traits_type::eof())) return traits_type::not_eof(znak);
    const char bajt = traits_type::to_char_type(znak);
    return Przyjmij(&bajt, 1) == 1 ? znak : traits_type::eof();
  }

  std::streamsize xsputn(const char* tekst, std::streamsize ile) override {
    return Przyjmij(tekst, ile);
  }

  int sync() override {
    if (!Oddaj_reszte()) return -1;
    return dalej->pubsync();
  }

 private:
  // Judges the held tail and tekst after it, and hands on every byte but a new tail. Returns
  // ile, or after a refusal of dalej the number of bytes of tekst it took, holding nothing.
  std::streamsize Przyjmij(const char* tekst, std::streamsize ile) {
    // Every byte judged gives one byte out, so what dalej took counts the bytes taken: the
    // held tail's first, then tekst's.
    const std::streamsize z_reszty = static_cast<std::streamsize>(ile_reszty);
    std::streamsize oddane = 0;
    unsigned char okno[4];  // the bytes being judged: at most one character
    std::size_t w_oknie = ile_reszty;
    std::memcpy(okno, reszta, ile_reszty);
    ile_reszty = 0;
    char wyjscie[256];
    std::size_t gotowe = 0;
    std::streamsize wziete = 0;  // of tekst, into the window
    for (;;) {
      while (w_oknie < sizeof okno && wziete < ile) {
        okno[w_oknie++] = static_cast<unsigned char>(tekst[wziete++]);
      }
      if (w_oknie == 0) break;
      const Ocena ocena = okno[0] == '\n' ? Ocena{1, false} : Ocen(okno, w_oknie, utf8);
      if (ocena.niepelny) {  // only once tekst is all in the window
        std::memcpy(reszta, okno, w_oknie);
        ile_reszty = w_oknie;
        break;
      }
      const std::size_t ruch = ocena.dlugosc > 0 ? ocena.dlugosc : 1;
      for (std::size_t i = 0; i < ruch; ++i) {
        wyjscie[gotowe++] = ocena.dlugosc > 0 ? static_cast<char>(okno[i]) : '?';
      }
      w_oknie -= ruch;
      std::memmove(okno, okno + ruch, w_oknie);
      if (gotowe + sizeof okno > sizeof wyjscie) {
        if (!Oddaj(wyjscie, gotowe, oddane)) return Wziete_z(oddane, z_reszty);
        gotowe = 0;
      }
    }
    if (!Oddaj(wyjscie, gotowe, oddane)) {
      ile_reszty = 0;
      return Wziete_z(oddane, z_reszty);
    }
    return ile;
  }

  // Hands ile bytes on to dalej, adding what it took to oddane; false when it took fewer.
  bool Oddaj(const char* bajty, std::size_t ile, std::streamsize& oddane) {
    if (ile == 0) return true;
    const std::streamsize przyjete = dalej->sputn(bajty, static_cast<std::streamsize>(ile));
    oddane += przyjete;
    return przyjete == static_cast<std::streamsize>(ile);
  }

  static std::streamsize Wziete_z(std::streamsize oddane, std::streamsize z_reszty) {
    return oddane > z_reszty ? oddane - z_reszty : 0;
  }

  // The held tail, incomplete for good, as '?'s; false when dalej did not take them.
  bool Oddaj_reszte() {
    const char zakryte[sizeof reszta] = {'?', '?', '?'};
    std::streamsize oddane = 0;
    const bool oddana = Oddaj(zakryte, ile_reszty, oddane);
    ile_reszty = 0;
    return oddana;
  }

  std::streambuf* dalej = nullptr;
  bool utf8 = false;          // the locale's character set is UTF-8
  unsigned char reszta[3];    // the start of a UTF-8 character that ended a piece
  std::size_t ile_reszty = 0;
};

Filtr_sterujacych filtr;

}  // namespace

void Wyczysc_ekran() {
  if (!isatty(STDOUT_FILENO)) return;
  const Sekwencja sekwencja = Sekwencja_czyszczenia();
  if (sekwencja.ile == 0) return;
  std::cout.flush();
  // Past the filter, which would show the sequence's ESC as '?'.
  std::streambuf* cel = std::cout.rdbuf() == &filtr ? filtr.Podaj_dalej() : std::cout.rdbuf();
  if (cel == nullptr) return;
  cel->sputn(sekwencja.bajty, static_cast<std::streamsize>(sekwencja.ile));
  cel->pubsync();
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

std::size_t Dlugosc_drukowalnego(const char* tekst, std::size_t dlugosc) {
  if (dlugosc == 0) return 0;
  return Ocen(reinterpret_cast<const unsigned char*>(tekst), dlugosc, Kodowanie_utf8()).dlugosc;
}

std::streambuf* Wyjscie_konsoli(std::streambuf* dalej) {
  if (!isatty(STDOUT_FILENO)) return dalej;
  filtr.Nadaj_dalej(dalej);
  return &filtr;
}
