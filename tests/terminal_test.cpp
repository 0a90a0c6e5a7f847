// Both programs run in a pseudo-terminal, key by key, as a person runs them in a terminal.
// A run may end with every key pressed, with a signal during a wait, or go through Ctrl-Z and
// fg; standard input may also be something other than the terminal, and standard output a
// pipe or a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "transkrypt.h"
#include "wsparcie.h"

// Built with AddressSanitizer, whose runtime handles some signals of its own.
#if defined(__SANITIZE_ADDRESS__)
#define KATALOG_SANITYZERY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KATALOG_SANITYZERY 1
#endif
#endif

namespace {

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;
using Zegar = std::chrono::steady_clock;

// The screen clear of TERM=xterm, the type every run has unless a case names another.
const std::string czyszczenie = "\033[H\033[2J";
// The key pressed at a wait, unless a case names others.
const std::string klawisz = "x";
const std::string ctrl_z = "\x1a";
// Longest wait for anything expected (output, a change of the terminal settings, a stop or the
// end of the program); reaching it fails the test instead of blocking the run.
constexpr std::chrono::milliseconds limit{10000};
// Written by the test to the terminal after the program has stopped writing (it waits for a
// key, is stopped, or ended): the terminal shows output in order, so everything the program
// wrote before comes first, and anything between the program's expected text and this is more
// than it should have written. A key that raises a signal also throws away what is queued for
// the screen; Wyslij returns only after that, so the marker is never queued before it.
const std::string znacznik = "\x02<test>\x03";

int Pozostalo_ms(Zegar::time_point koniec) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now()).count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

// Control characters spelled out, for failure messages.
std::string Widoczny(const std::string& tekst) {
  std::ostringstream wynik;
  for (const unsigned char znak : tekst) {
    if (znak == '\n') {
      wynik << "\\n";
    } else if (znak == '\r') {
      wynik << "\\r";
    } else if (znak == '\033') {
      wynik << "\\e";
    } else if (znak < 0x20 || znak >= 0x7f) {
      wynik << "\\x" << std::hex << static_cast<int>(znak) << std::dec;
    } else {
      wynik << znak;
    }
  }
  return "\"" + wynik.str() + "\"";
}

std::string Opis_sygnalu(int sygnal) {
  return "signal " + std::to_string(sygnal) + " (" + strsignal(sygnal) + ")";
}

std::string Opis_statusu(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by " + Opis_sygnalu(WTERMSIG(status));
  if (WIFSTOPPED(status)) return "stopped by " + Opis_sygnalu(WSTOPSIG(status));
  return "wait status " + std::to_string(status);
}

// The settings a restore has to give back: the modes and the control characters.
AssertionResult Te_same_ustawienia(const termios& przed, const termios& po) {
  std::ostringstream roznice;
  const auto flagi = [&roznice](const char* nazwa, tcflag_t a, tcflag_t b) {
    if (a != b) roznice << ' ' << nazwa << " 0" << std::oct << a << " -> 0" << b << std::dec;
  };
  flagi("c_iflag", przed.c_iflag, po.c_iflag);
  flagi("c_oflag", przed.c_oflag, po.c_oflag);
  flagi("c_cflag", przed.c_cflag, po.c_cflag);
  flagi("c_lflag", przed.c_lflag, po.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (przed.c_cc[i] != po.c_cc[i]) {
      roznice << " c_cc[" << i << "] " << +przed.c_cc[i] << " -> " << +po.c_cc[i];
    }
  }
  if (roznice.str().empty()) return AssertionSuccess();
  return AssertionFailure() << "terminal settings changed:" << roznice.str();
}

// ---------------------------------------------------------------------------------------------
// The text of a run, cut at its key waits.

// Text as a terminal with the default output processing shows it: every newline as CR LF.
std::string Na_terminal(const std::string& tekst) {
  std::string wynik;
  for (const char znak : tekst) {
    if (znak == '\n') wynik += '\r';
    wynik += znak;
  }
  return wynik;
}

// One way to run a program: the folder it finds, what it prints on standard output (the
// transcript, a file of tests/dane, which also tells its key waits) and on standard error, and
// the exit status.
struct Przebieg {
  const char* program;
  bool z_katalogiem;  // proba1.txt, as the builder writes it, is in the folder
  const char* transkrypt;  // nullptr: each argument is a line, followed by a wait
  const char* bledy;
  int status;
  std::vector<std::string> argumenty = {};
};

const Przebieg builder = {KATALOG_BUILDER, false, "builder_wyjscie.txt", "", 0};
const Przebieg reloader = {KATALOG_RELOADER, true, "reloader_wyjscie.txt", "", 0};
const Przebieg reloader_bez_pliku = {
    KATALOG_RELOADER, false, "reloader_bez_pliku.txt",
    "catalogue_reloader: cannot read proba1.txt: No such file or directory\n", 1};
// The console layer alone (tests/konsola_program.cpp), which leaves every signal as it found
// it, SIGPIPE too; built with terminfo when the programs are, and once without.
const Przebieg konsola = {KATALOG_KONSOLA, false, nullptr, "", 0, {"Jeden", "Dwa"}};
const Przebieg konsola_bez_tinfo = {KATALOG_KONSOLA_BEZ_TINFO, false, nullptr, "", 0, {"Jeden"}};

void Przygotuj(const Folder_tymczasowy& folder, const Przebieg& przebieg) {
  if (przebieg.z_katalogiem) Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
}

// What the terminal shows between the key waits of a run: [0] up to the first wait, [k] from
// the key of wait k - 1 up to wait k. The key of the last wait ends the program. Compared
// byte for byte, these also show that the screen is cleared once and that no key is echoed.
// The transcript is the file the run names, unless tekst gives another.
std::vector<std::string> Oczekiwane_odcinki(const Przebieg& przebieg,
                                            const std::string& ekran = czyszczenie,
                                            const std::string* tekst = nullptr) {
  std::vector<std::string> odcinki;
  if (tekst != nullptr) {
    odcinki = Odcinki(*tekst);
  } else if (przebieg.transkrypt != nullptr) {
    odcinki = Odcinki(Czytaj_plik(Dane(przebieg.transkrypt)));
  } else {
    for (const std::string& wiersz : przebieg.argumenty) odcinki.push_back(wiersz + "\n");
  }
  for (std::string& odcinek : odcinki) odcinek = Na_terminal(odcinek);
  odcinki.front().insert(0, ekran + Na_terminal(przebieg.bledy));
  return odcinki;
}

// ---------------------------------------------------------------------------------------------
// A program run as a job of a job-control shell on a pseudo-terminal.
//
// The test holds the pty's master (the keyboard and the screen) and keeps a slave open, so that
// the settings stay readable after the run. The pty's session leader is a small shell (forked
// by the test) that forks the program into a process group of its own and puts that group in
// the foreground. The program's group is not orphaned (its parent, the shell, is in the same
// session), so Ctrl-Z stops it as it does under a real shell. The shell reports on a socket.

// Standard input: the terminal, /dev/null, a pipe of three bytes and its end, closed, or a pipe
// the test keeps open and writes to later, non-blocking (O_NONBLOCK set by the test on the open
// pipe the program shares, as a parent may leave it).
enum class Wejscie { terminal, koniec_danych, krotki_potok, zamkniete, potok_bez_blokowania };
// Standard output: the terminal, a pipe the test reads (as `program | less`), or a file in the
// program's folder (as `program > wyjscie.txt`).
enum class Cel_wyjscia { terminal, potok, plik };
const char* const plik_wyjscia = "wyjscie.txt";

// How the shell starts the program, besides which program and where.
struct Opcje {
  Wejscie wejscie = Wejscie::terminal;
  Cel_wyjscia wyjscie = Cel_wyjscia::terminal;
  bool w_tle = false;       // `program &`: in the background, never given the terminal
  int ignorowany = 0;       // a signal the program inherits ignored (as under nohup); 0: none
  std::string wpisane;      // keys typed on the terminal before the program starts
  std::vector<std::string> argumenty;  // after the program's own (Przebieg::argumenty)
  const char* term = "xterm";          // TERM for the program; nullptr: unset
  // LC_ALL for the program, whatever the test's own environment holds: the locale whose
  // character set the programs' filter follows.
  const char* lokalizacja = "C.UTF-8";
  std::vector<std::pair<std::string, std::string>> zmienne;  // more of its environment
  bool bez_blokowania = false;  // the terminal left non-blocking (O_NONBLOCK) by the shell
};

enum Rodzaj : int { uruchomione = 1, zatrzymane = 2, zakonczone = 3 };

struct Komunikat {
  int rodzaj;
  int wartosc;  // uruchomione: the program's pid; otherwise its wait status
  int flagi;    // the file status flags (F_GETFL) of the terminal the shell and program share
};

void Zglos(int kanal, int rodzaj, int wartosc) {
  const Komunikat komunikat = {rodzaj, wartosc, fcntl(STDIN_FILENO, F_GETFL)};
  if (write(kanal, &komunikat, sizeof komunikat) != static_cast<ssize_t>(sizeof komunikat)) {
    _exit(125);
  }
}

// What the shell starts: the program in its folder, with its standard input, in the foreground
// (as a shell runs `program`) or in the background (`program &`).
struct Opis_zadania {
  const char* program;
  const char* folder;
  const Opcje* opcje;
  std::vector<std::string> argumenty;  // the program's name first
  int potok;           // the read end of the pipe for Wejscie::krotki_potok and potok_bez_blokowania
  int zapis_wejscia;   // the write end of the pipe for Wejscie::potok_bez_blokowania, the test's
  int potok_wyjscia;   // the write end of the pipe for Cel_wyjscia::potok
};

// In the shell's child: a process group of its own, in the foreground unless asked otherwise,
// the dispositions a program gets from a shell, the standard input asked for, then the program.
[[noreturn]] void Zadanie(const Opis_zadania& opis) {
  const Opcje& opcje = *opis.opcje;
  setpgid(0, 0);
  if (!opcje.w_tle) tcsetpgrp(STDIN_FILENO, getpid());  // SIGTTOU is still ignored here
  for (int sygnal = 1; sygnal < NSIG; ++sygnal) {
    if (sygnal != SIGKILL && sygnal != SIGSTOP) signal(sygnal, SIG_DFL);
  }
  if (opcje.ignorowany != 0) signal(opcje.ignorowany, SIG_IGN);
  if (opcje.term != nullptr) {
    setenv("TERM", opcje.term, 1);
  } else {
    unsetenv("TERM");
  }
  setenv("LC_ALL", opcje.lokalizacja, 1);
  for (const auto& zmienna : opcje.zmienne) setenv(zmienna.first.c_str(), zmienna.second.c_str(), 1);
  sigset_t zadne;
  sigemptyset(&zadne);
  sigprocmask(SIG_SETMASK, &zadne, nullptr);
  const struct rlimit bez_zrzutu = {0, 0};
  setrlimit(RLIMIT_CORE, &bez_zrzutu);  // SIGQUIT, SIGABRT, ... leave no core file
  if (chdir(opis.folder) != 0) _exit(127);
  switch (opcje.wejscie) {
    case Wejscie::terminal:
      break;
    case Wejscie::koniec_danych: {
      const int pusty = open("/dev/null", O_RDONLY);
      if (pusty < 0 || dup2(pusty, STDIN_FILENO) < 0) _exit(126);
      close(pusty);
      break;
    }
    case Wejscie::krotki_potok:
    case Wejscie::potok_bez_blokowania:
      if (dup2(opis.potok, STDIN_FILENO) < 0) _exit(126);
      break;
    case Wejscie::zamkniete:
      close(STDIN_FILENO);
      break;
  }
  switch (opcje.wyjscie) {
    case Cel_wyjscia::terminal:
      break;
    case Cel_wyjscia::potok:
      if (dup2(opis.potok_wyjscia, STDOUT_FILENO) < 0) _exit(126);
      break;
    case Cel_wyjscia::plik: {
      const int plik = open(plik_wyjscia, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (plik < 0 || dup2(plik, STDOUT_FILENO) < 0) _exit(126);
      close(plik);
      break;
    }
  }
  std::vector<char*> argv;
  for (const std::string& argument : opis.argumenty) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(opis.program, argv.data());
  _exit(127);
}

// The pty's session leader, a shell with one job: it starts the program, in the foreground
// unless asked otherwise, reports its stops and its end, and on a byte from the test gives the job the terminal again
// and continues it, as fg does. It never touches the terminal settings, so the test sees the
// ones the program leaves.
[[noreturn]] void Powloka(int kanal, const Opis_zadania& opis) {
  for (const int sygnal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
    signal(sygnal, SIG_IGN);
  }
  // On the description the shell and the program share, as a parent leaves it.
  if (opis.opcje->bez_blokowania) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  const pid_t pid = fork();
  if (pid < 0) _exit(126);
  if (pid == 0) Zadanie(opis);
  // The program's end is the pipe's end: only the program may hold its write end.
  if (opis.potok_wyjscia >= 0) close(opis.potok_wyjscia);
  if (opis.zapis_wejscia >= 0) close(opis.zapis_wejscia);  // the test alone writes the input
  setpgid(pid, pid);  // both set the group, so that it exists whichever runs first
  if (!opis.opcje->w_tle) tcsetpgrp(STDIN_FILENO, pid);
  Zglos(kanal, uruchomione, pid);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(125);
    }
    if (!WIFSTOPPED(status)) {
      Zglos(kanal, zakonczone, status);
      _exit(0);
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());  // a stopped job leaves the terminal to the shell
    Zglos(kanal, zatrzymane, status);
    char polecenie;
    if (read(kanal, &polecenie, 1) != 1) {
      kill(-pid, SIGKILL);
      _exit(124);
    }
    tcsetpgrp(STDIN_FILENO, pid);
    kill(-pid, SIGCONT);
  }
}

class Sesja_terminala {
 public:
  Sesja_terminala(const Przebieg& przebieg, const std::string& folder_programu,
                  const Opcje& opcje = {})
      : folder(folder_programu), wyjscie(opcje.wyjscie) {
    std::vector<std::string> argumenty = {przebieg.program};
    argumenty.insert(argumenty.end(), przebieg.argumenty.begin(), przebieg.argumenty.end());
    argumenty.insert(argumenty.end(), opcje.argumenty.begin(), opcje.argumenty.end());
    try {
      Otworz({przebieg.program, folder.c_str(), &opcje, argumenty, -1, -1, -1}, opcje.wpisane);
    } catch (...) {
      Zwolnij();
      throw;
    }
  }
  ~Sesja_terminala() { Zwolnij(); }
  Sesja_terminala(const Sesja_terminala&) = delete;
  Sesja_terminala& operator=(const Sesja_terminala&) = delete;

  // The pty's settings before the program started.
  const termios& Przed() const { return przed; }

  termios Ustawienia() const {
    termios teraz{};
    // On a master, tcgetattr reports the settings of its slave.
    if (tcgetattr(master, &teraz) != 0) throw std::runtime_error("tcgetattr failed");
    return teraz;
  }

  // Presses keys: writes bajty to the terminal in one write, as a key press (or quick typing)
  // sends them; the line discipline takes them later, in a work of its own. A character that the
  // settings in force turn into a signal (ISIG, and the VINTR, VQUIT or VSUSP character) also
  // makes it flush the output queue, NOFLSH being clear: whatever is on its way to the screen
  // and not yet in the master's reading buffer, a marker written after the key too. So with such
  // a character Wyslij returns only once the terminal has told the master, in packet mode, of
  // both flushes it brings; output waiting to be read stays where it is. At most one such
  // character per call, as their flushes could not be told apart: more is a std::logic_error,
  // and nothing is written. No report within the limit is a std::runtime_error.
  void Wyslij(const std::string& bajty) {
    const termios teraz = Ustawienia();
    std::size_t sygnalowe = 0;
    if ((teraz.c_lflag & ISIG) != 0) {
      for (const char znak : bajty) {
        const cc_t bajt = static_cast<cc_t>(znak);
        if (bajt == teraz.c_cc[VINTR] || bajt == teraz.c_cc[VQUIT] || bajt == teraz.c_cc[VSUSP]) {
          ++sygnalowe;
        }
      }
    }
    if (sygnalowe > 1) throw std::logic_error("two keys that raise a signal in one write");
    if (sygnalowe == 1) Pakiety(1);
    const bool wyslane =
        write(master, bajty.data(), bajty.size()) == static_cast<ssize_t>(bajty.size());
    const bool zgloszone = wyslane && (sygnalowe == 0 || Oproznione());
    if (sygnalowe == 1) Pakiety(0);
    if (!wyslane) throw std::runtime_error("cannot write to the pty");
    if (!zgloszone) {
      std::ostringstream opis;
      opis << "the terminal did not report the flush after " << Widoczny(bajty)
           << " in time: c_lflag 0" << std::oct << teraz.c_lflag;
      throw std::runtime_error(opis.str());
    }
  }

  // Writes tekst to the terminal as output of the program (through a slave): it reaches the
  // screen after everything written before it.
  void Pisz(const std::string& tekst) {
    if (write(slave, tekst.data(), tekst.size()) != static_cast<ssize_t>(tekst.size())) {
      throw std::runtime_error("cannot write to the pty's slave");
    }
  }

  // Writes bajty to the pipe of Wejscie::potok_bez_blokowania, the program's standard input.
  void Pisz_na_wejscie(const std::string& bajty) {
    if (write(zapis_wejscia, bajty.data(), bajty.size()) != static_cast<ssize_t>(bajty.size())) {
      throw std::runtime_error("cannot write the program's input pipe");
    }
  }

  // The file status flags of the open pipe the program has as standard input.
  int Flagi_wejscia() const { return fcntl(potok, F_GETFL); }

  void Wyslij_sygnal(int sygnal) {
    if (kill(zadanie, sygnal) != 0) throw std::runtime_error("kill failed");
  }

  // fg: the stopped program gets the terminal and goes on.
  void Wznow() {
    const char polecenie = 'f';
    if (send(kanal, &polecenie, 1, MSG_NOSIGNAL) != 1) throw std::runtime_error("shell gone");
  }

  // Reads from the terminal until as many bytes as tekst holds have come (or others than
  // expected have, or czas ran out), and tells whether they are tekst.
  AssertionResult Odbierz(const std::string& tekst, std::chrono::milliseconds czas = limit) {
    std::string nowe;
    const auto koniec = Zegar::now() + czas;
    while (nowe.size() < tekst.size() && tekst.compare(0, nowe.size(), nowe) == 0) {
      if (!Czytaj(nowe, Pozostalo_ms(koniec))) break;
    }
    if (nowe == tekst) return AssertionSuccess();
    return AssertionFailure() << "the terminal got " << Widoczny(nowe) << "\ninstead of "
                              << Widoczny(tekst);
  }

  // How many bytes of output wait at the screen's side to be read, once some are there (0 when
  // none came within the limit). The master's poll first makes the terminal take in what is on
  // its way there, as far as its reading buffer holds it.
  int Gotowe_do_odczytu() {
    pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, static_cast<int>(limit.count())) < 0 && errno == EINTR) {
    }
    int ile = 0;
    if (ioctl(master, FIONREAD, &ile) != 0) throw std::runtime_error("FIONREAD failed");
    return ile;
  }

  // Reads from the terminal until what came ends with koniec, and gives what came before it.
  AssertionResult Odbierz_do(const std::string& koniec, std::string& poprzedzajace) {
    std::string nowe;
    const auto termin = Zegar::now() + limit;
    while (nowe.size() < koniec.size() ||
           nowe.compare(nowe.size() - koniec.size(), koniec.size(), koniec) != 0) {
      if (!Czytaj(nowe, Pozostalo_ms(termin))) {
        return AssertionFailure() << Widoczny(koniec) << " did not come: the terminal got "
                                  << Widoczny(nowe);
      }
    }
    poprzedzajace = nowe.substr(0, nowe.size() - koniec.size());
    return AssertionSuccess();
  }

  // Nothing more reaches the terminal from the program, which must have stopped writing (it
  // waits, is stopped or ended): the test's marker comes next.
  AssertionResult Nic_wiecej() {
    Pisz(znacznik);
    std::string wiecej;
    if (AssertionResult wynik = Odbierz_do(znacznik, wiecej); !wynik) {
      return AssertionFailure() << "the test's marker did not come back: " << wynik.message();
    }
    if (wiecej.empty()) return AssertionSuccess();
    return AssertionFailure() << "the terminal got more: " << Widoczny(wiecej);
  }

  // The program waits for a key: it is blocked with no time limit and no signal pending in a
  // poll of standard input alone for input, or in a read of it that the terminal's settings
  // let block for ever (VMIN above 0, VTIME 0); and the terminal is in key mode (no echo, no
  // line editing). Read from /proc, so it costs no quiet window.
  AssertionResult Czeka() const { return Czeka_w_poll(STDIN_FILENO, POLLIN, true); }

  // The program is blocked in a poll of descriptor fd alone for zdarzenia, with no time limit
  // and no signal pending; with klawisz, as Czeka() says.
  AssertionResult Czeka_w_poll(int fd, short zdarzenia, bool klawisz_czekany = false) const {
    const auto koniec = Zegar::now() + limit;
    std::string stan;
    for (;;) {
      stan = Stan_poll(fd, zdarzenia, klawisz_czekany);
      if (stan.empty() && klawisz_czekany) {
        const termios teraz = Ustawienia();
        if ((teraz.c_lflag & (ECHO | ICANON)) != 0) {
          std::ostringstream opis;
          opis << "the terminal is not in key mode: c_lflag 0" << std::oct << teraz.c_lflag;
          stan = opis.str();
        }
      }
      if (stan.empty()) return AssertionSuccess();
      if (Zegar::now() >= koniec) return AssertionFailure() << "the program does not wait: " << stan;
      poll(nullptr, 0, 1);
    }
  }

  // Input typed on the terminal that no program has read.
  std::string Nieprzeczytane() {
    int ile = 0;
    if (ioctl(slave, FIONREAD, &ile) != 0) throw std::runtime_error("FIONREAD failed");
    std::string tekst;
    while (static_cast<int>(tekst.size()) < ile) {
      char bufor[4096];
      const ssize_t przeczytane = read(slave, bufor, sizeof bufor);
      if (przeczytane <= 0) break;
      tekst.append(bufor, static_cast<std::size_t>(przeczytane));
    }
    return tekst;
  }

  // The file status flags of the terminal the program had, as the shell saw them at its end.
  int Flagi_na_koncu() const { return flagi_na_koncu; }

  // Everything the program wrote to the pipe or the file that took its standard output, once
  // it has ended.
  std::string Wyjscie_programu() {
    if (wyjscie == Cel_wyjscia::plik) return Czytaj_plik(folder + "/" + plik_wyjscia);
    std::string tekst;
    pollfd p = {potok_wyjscia, POLLIN, 0};
    const auto koniec = Zegar::now() + limit;
    char bufor[4096];
    ssize_t ile = 1;
    while (ile > 0 && poll(&p, 1, Pozostalo_ms(koniec)) > 0) {
      ile = read(potok_wyjscia, bufor, sizeof bufor);
      if (ile > 0) tekst.append(bufor, static_cast<std::size_t>(ile));
    }
    if (ile != 0) throw std::runtime_error("the program's pipe did not reach its end");
    return tekst;
  }

  // The shell's next report is that the program stopped, or ended; status is its wait status.
  AssertionResult Zatrzymany(int& status) { return Zgloszenie(zatrzymane, status); }
  AssertionResult Zakonczony(int& status) { return Zgloszenie(zakonczone, status); }

 private:
  void Otworz(Opis_zadania opis, const std::string& wpisane) {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    termios poczatkowe{};
    tcgetattr(slave, &poczatkowe);
    // VMIN and VTIME do nothing in canonical mode; values other than the ones of key mode show
    // a restore that puts fixed settings back instead of the saved ones.
    poczatkowe.c_cc[VMIN] = 4;
    poczatkowe.c_cc[VTIME] = 9;
    tcsetattr(slave, TCSANOW, &poczatkowe);
    przed = Ustawienia();
    const tcflag_t normalne = ECHO | ICANON | ISIG;
    const tcflag_t nowe_wiersze = OPOST | ONLCR;
    if ((przed.c_lflag & normalne) != normalne || (przed.c_oflag & nowe_wiersze) != nowe_wiersze ||
        przed.c_cc[VINTR] != '\x03' || przed.c_cc[VQUIT] != '\x1c' ||
        przed.c_cc[VSUSP] != '\x1a' || przed.c_cc[VMIN] != 4) {
      throw std::runtime_error("the new pty does not have the usual settings");
    }
    int para[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0) {
      throw std::runtime_error("socketpair failed");
    }
    kanal = para[0];
    if (!wpisane.empty()) {
      // Typed in the normal settings, the keys are echoed; once the echo is back, the terminal
      // holds them, waiting for a reader.
      Wyslij(wpisane);
      if (!Odbierz(Na_terminal(wpisane))) {
        throw std::runtime_error("the keys typed ahead were not echoed");
      }
    }
    if (opis.opcje->wejscie == Wejscie::krotki_potok) {
      int rura[2];
      if (pipe2(rura, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      potok = opis.potok = rura[0];
      const bool zapisane = write(rura[1], "abc", 3) == 3;  // fewer bytes than key waits
      close(rura[1]);
      if (!zapisane) throw std::runtime_error("cannot write the pipe");
    }
    if (opis.opcje->wejscie == Wejscie::potok_bez_blokowania) {
      int rura[2];
      if (pipe2(rura, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      potok = opis.potok = rura[0];
      zapis_wejscia = opis.zapis_wejscia = rura[1];
      if (fcntl(potok, F_SETFL, fcntl(potok, F_GETFL) | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make the pipe non-blocking");
      }
    }
    int zapis_wyjscia = -1;
    if (opis.opcje->wyjscie == Cel_wyjscia::potok) {
      int rura[2];
      if (pipe2(rura, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      potok_wyjscia = rura[0];
      zapis_wyjscia = opis.potok_wyjscia = rura[1];
    }
    powloka = fork();
    if (powloka == 0) {
      close(master);
      close(para[0]);
      if (login_tty(slave) != 0) _exit(126);
      Powloka(para[1], opis);
    }
    close(para[1]);
    if (zapis_wyjscia >= 0) close(zapis_wyjscia);
    if (powloka < 0) throw std::runtime_error("fork failed");
    int pid = 0;
    if (!Zgloszenie(uruchomione, pid)) {
      throw std::runtime_error("the shell did not start the program");
    }
    zadanie = pid;
  }

  // Packet mode on the master (1) or off (0). It changes only what the master's reads give, never
  // the terminal as the program sees it; turned on, it starts with no status pending.
  void Pakiety(int wlaczone) {
    if (ioctl(master, TIOCPKT, &wlaczone) != 0) throw std::runtime_error("TIOCPKT failed");
  }

  // In packet mode, after a key that raises a signal: true once the terminal has reported the
  // flush of its output queue (TIOCPKT_FLUSHWRITE) and of its input (TIOCPKT_FLUSHREAD, the
  // last step of the key's handling); false when it did not within the limit. Waits for status
  // alone (POLLPRI), and a read with a status pending gives that one byte, so no output is read.
  bool Oproznione() {
    const int oba = TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE;
    int zgloszone = 0;
    const auto koniec = Zegar::now() + limit;
    while ((zgloszone & oba) != oba) {
      pollfd p = {master, POLLPRI, 0};
      const int gotowe = poll(&p, 1, Pozostalo_ms(koniec));
      if (gotowe < 0 && errno == EINTR) continue;
      if (gotowe <= 0 || (p.revents & POLLPRI) == 0) return false;
      unsigned char stan = 0;
      if (read(master, &stan, 1) != 1) return false;
      zgloszone |= stan;
    }
    return true;
  }

  // Appends what the terminal shows within ms milliseconds; false when nothing came.
  bool Czytaj(std::string& nowe, int ms) {
    pollfd p = {master, POLLIN, 0};
    int gotowe;
    while ((gotowe = poll(&p, 1, ms)) < 0 && errno == EINTR) {
    }
    if (gotowe <= 0) return false;
    char bufor[4096];
    const ssize_t ile = read(master, bufor, sizeof bufor);
    if (ile <= 0) return false;
    nowe.append(bufor, static_cast<std::size_t>(ile));
    return true;
  }

  AssertionResult Zgloszenie(int oczekiwany, int& wartosc) {
    pollfd p = {kanal, POLLIN, 0};
    const auto koniec = Zegar::now() + limit;
    int gotowe;
    while ((gotowe = poll(&p, 1, Pozostalo_ms(koniec))) < 0 && errno == EINTR) {
    }
    Komunikat komunikat = {0, 0, 0};
    if (gotowe <= 0 || recv(kanal, &komunikat, sizeof komunikat, MSG_WAITALL) !=
                           static_cast<ssize_t>(sizeof komunikat)) {
      return AssertionFailure() << "no word from the shell in time: the program neither "
                                   "stopped nor ended";
    }
    if (komunikat.rodzaj == zakonczone) {
      zakonczone_zadanie = true;
      flagi_na_koncu = komunikat.flagi;
    }
    wartosc = komunikat.wartosc;
    if (komunikat.rodzaj == oczekiwany) return AssertionSuccess();
    if (komunikat.rodzaj == uruchomione) return AssertionFailure() << "the shell started twice";
    return AssertionFailure() << "the program was " << Opis_statusu(komunikat.wartosc)
                              << (oczekiwany == zatrzymane ? ", not stopped" : ", not ended");
  }

  void Zwolnij() {
    if (zadanie > 0 && !zakonczone_zadanie) {
      kill(-zadanie, SIGKILL);
      kill(zadanie, SIGKILL);
    }
    if (powloka > 0) {
      kill(powloka, SIGKILL);
      waitpid(powloka, nullptr, 0);
    }
    for (const int fd : {master, slave, kanal, potok, potok_wyjscia, zapis_wejscia}) {
      if (fd >= 0) close(fd);
    }
  }

  int master = -1;
  int slave = -1;
  int kanal = -1;
  int potok = -1;
  int potok_wyjscia = -1;  // the read end of the pipe for Cel_wyjscia::potok
  int zapis_wejscia = -1;  // the write end of the pipe for Wejscie::potok_bez_blokowania
  std::string folder;
  Cel_wyjscia wyjscie;
  pid_t powloka = -1;
  pid_t zadanie = -1;
  bool zakonczone_zadanie = false;
  int flagi_na_koncu = 0;
  termios przed{};

  // "" when the program is blocked in a poll of fd alone for zdarzenia without a time limit
  // (or, with odczyt, in a read of fd that blocks for ever), with no signal pending; otherwise
  // what it does instead.
  std::string Stan_poll(int fd, short zdarzenia, bool odczyt) const {
    const std::string proc = "/proc/" + std::to_string(zadanie);
    std::ifstream status(proc + "/status");
    for (std::string wiersz; std::getline(status, wiersz);) {
      if ((wiersz.rfind("SigPnd:", 0) == 0 || wiersz.rfind("ShdPnd:", 0) == 0) &&
          std::strtoull(wiersz.c_str() + 7, nullptr, 16) != 0) {
        return "a signal is pending: " + wiersz;
      }
    }
    std::ifstream plik(proc + "/syscall");
    std::string wywolanie;
    std::getline(plik, wywolanie);
    std::istringstream pola(wywolanie);
    long numer = -1;
    unsigned long argument[3] = {0, 0, 0};
    pola >> numer >> std::hex >> argument[0] >> argument[1] >> argument[2];
    if (!pola) return "in no system call: " + wywolanie;
    if (odczyt && numer == SYS_read && argument[0] == static_cast<unsigned long>(fd)) {
      const termios teraz = Ustawienia();
      if (teraz.c_cc[VMIN] > 0 && teraz.c_cc[VTIME] == 0) return "";
      return "in a read that does not block for ever: " + wywolanie;
    }
    bool bez_limitu = false;
#ifdef SYS_poll
    if (numer == SYS_poll) bez_limitu = static_cast<int>(argument[2]) < 0;
#endif
    if (numer == SYS_ppoll) bez_limitu = argument[2] == 0;
    if (!bez_limitu || argument[1] != 1) return "not in a poll without a time limit: " + wywolanie;
    pollfd czekany = {-1, 0, 0};
    const int pamiec = open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    const bool przeczytany =
        pamiec >= 0 && pread(pamiec, &czekany, sizeof czekany, static_cast<off_t>(argument[0])) ==
                           static_cast<ssize_t>(sizeof czekany);
    if (pamiec >= 0) close(pamiec);
    if (!przeczytany) return "its poll cannot be read: " + wywolanie;
    if (czekany.fd != fd || czekany.events != zdarzenia) {
      return "in a poll of fd " + std::to_string(czekany.fd) + " for events " +
             std::to_string(czekany.events);
    }
    return "";
  }
};

// ---------------------------------------------------------------------------------------------
// Steps of a run.

// The program printed exactly odcinek and waits for a key: the text came, the terminal went to
// key mode and nothing more follows.
AssertionResult Czeka_po(Sesja_terminala& sesja, const std::string& odcinek) {
  if (AssertionResult wynik = sesja.Odbierz(odcinek); !wynik) return wynik;
  if (AssertionResult wynik = sesja.Czeka(); !wynik) return wynik;
  return sesja.Nic_wiecej();
}

// Takes the program to wait k: from its start for k = 0, else with a key (the bytes one key
// press sends) at wait k - 1.
AssertionResult Do_oczekiwania(Sesja_terminala& sesja, const std::vector<std::string>& odcinki,
                               std::size_t k, const std::string& nacisniety = klawisz) {
  if (k > 0) sesja.Wyslij(nacisniety);
  AssertionResult wynik = Czeka_po(sesja, odcinki[k]);
  if (!wynik) wynik << "\n(at wait " << k << ")";
  return wynik;
}

// The program ended as koniec tells, printed nothing more and left the settings as they were.
AssertionResult Skonczyl(Sesja_terminala& sesja, const std::string& koniec) {
  int status = 0;
  if (AssertionResult wynik = sesja.Zakonczony(status); !wynik) return wynik;
  if (Opis_statusu(status) != koniec) {
    return AssertionFailure() << "the program ended with " << Opis_statusu(status)
                              << " instead of " << koniec;
  }
  if (AssertionResult wynik = sesja.Nic_wiecej(); !wynik) return wynik;
  return Te_same_ustawienia(sesja.Przed(), sesja.Ustawienia());
}

// Ctrl-Z during a wait, then fg: the program stops with the terminal in its former settings,
// and goes back to key mode when continued, printing nothing meanwhile.
AssertionResult Zatrzymaj_i_wznow(Sesja_terminala& sesja) {
  sesja.Wyslij(ctrl_z);
  int status = 0;
  if (AssertionResult wynik = sesja.Zatrzymany(status); !wynik) return wynik;
  if (Opis_statusu(status) != "stopped by " + Opis_sygnalu(SIGTSTP)) {
    return AssertionFailure() << "the program was " << Opis_statusu(status);
  }
  if (AssertionResult wynik = Te_same_ustawienia(sesja.Przed(), sesja.Ustawienia()); !wynik) {
    return wynik << " (while stopped)";
  }
  if (AssertionResult wynik = sesja.Nic_wiecej(); !wynik) return wynik << " (while stopped)";
  sesja.Wznow();
  if (AssertionResult wynik = sesja.Czeka(); !wynik) return wynik << " (after fg)";
  return sesja.Nic_wiecej();
}

// Cases are named by their nazwa, in test names and in failure messages.
template <class T>
std::string Nazwa(const testing::TestParamInfo<T>& info) {
  return info.param.nazwa;
}

// ---------------------------------------------------------------------------------------------
// Every key pressed: one element per key, no echo, the screen cleared once, the terminal given
// back.

struct Caly_przebieg {
  const char* nazwa;
  const Przebieg* przebieg;
  std::vector<std::string> klawisze;  // pressed in turn, each sent as one key press sends it
};
void PrintTo(const Caly_przebieg& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalRunTest : public testing::TestWithParam<Caly_przebieg> {};

TEST_P(TerminalRunTest, EachKeyReleasesOneElementUnechoedAndTheTerminalIsGivenBack) {
  const Przebieg& przebieg = *GetParam().przebieg;
  Folder_tymczasowy folder;
  Przygotuj(folder, przebieg);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(przebieg);
  const std::vector<std::string>& klawisze = GetParam().klawisze;
  Sesja_terminala sesja(przebieg, folder.Sciezka());
  const auto klawisz_przy = [&klawisze](std::size_t oczekiwanie) {
    return klawisze[oczekiwanie % klawisze.size()];
  };
  ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, 0));
  for (std::size_t k = 1; k < odcinki.size(); ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k, klawisz_przy(k - 1)));
  }
  sesja.Wyslij(klawisz_przy(odcinki.size() - 1));
  EXPECT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg.status)));
}

const Caly_przebieg cale_przebiegi[] = {
    {"Builder", &builder, {klawisz}},
    {"Reloader", &reloader, {klawisz}},
    {"ReloaderWithoutItsFile", &reloader_bez_pliku, {klawisz}},
    // Up, a Polish letter in UTF-8, F1, Delete, Ctrl-Up, a letter of four bytes (an emoji),
    // the euro sign, F1 of the Linux console, Alt-x: keys that send several bytes at once.
    {"BuilderWithKeysOfSeveralBytes",
     &builder,
     {"\033[A", "\xc4\x85", "\033OP", "\033[3~", "\033[1;5A", "\xf0\x9f\x98\x80", "\xe2\x82\xac",
      "\033[[A", "\033x"}},
    // Escape alone sends one byte that may begin a sequence: the wait takes it on its own.
    {"ReloaderWithEscapeAlone", &reloader, {"\033"}},
};
INSTANTIATE_TEST_SUITE_P(Programy, TerminalRunTest, testing::ValuesIn(cale_przebiegi),
                         Nazwa<Caly_przebieg>);

// Keys typed ahead of a wait, arriving together, are taken one per wait, each to its last byte
// and not a byte further: what no wait takes stays in the terminal, for the shell to read.
struct Wpisane_naprzod {
  const char* nazwa;
  std::size_t oczekiwanie;  // the builder's wait at which they are typed
  std::string bajty;        // sent in one write
  std::size_t klawisze;     // the keys among them: the waits they release
  std::string zostaje;      // left in the terminal after the program's end
};
void PrintTo(const Wpisane_naprzod& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalTypeAheadTest : public testing::TestWithParam<Wpisane_naprzod> {};

TEST_P(TerminalTypeAheadTest, EachWaitTakesOneKeyAndTheRestStaysInTheTerminal) {
  const Wpisane_naprzod& przypadek = GetParam();
  Folder_tymczasowy folder;
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(builder);
  ASSERT_LE(przypadek.oczekiwanie + przypadek.klawisze, odcinki.size());
  Sesja_terminala sesja(builder, folder.Sciezka());
  for (std::size_t k = 0; k <= przypadek.oczekiwanie; ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  }
  sesja.Wyslij(przypadek.bajty);
  const std::size_t dalej = przypadek.oczekiwanie + przypadek.klawisze;
  if (dalej < odcinki.size()) {
    std::string wydane;
    for (std::size_t k = przypadek.oczekiwanie + 1; k <= dalej; ++k) wydane += odcinki[k];
    ASSERT_TRUE(Czeka_po(sesja, wydane));
    for (std::size_t k = dalej + 1; k < odcinki.size(); ++k) {
      ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
    }
    sesja.Wyslij(klawisz);
  } else {
    std::string wydane;
    for (std::size_t k = przypadek.oczekiwanie + 1; k < odcinki.size(); ++k) wydane += odcinki[k];
    ASSERT_TRUE(sesja.Odbierz(wydane));
  }
  ASSERT_TRUE(Skonczyl(sesja, "exit 0"));
  EXPECT_EQ(Widoczny(sesja.Nieprzeczytane()), Widoczny(przypadek.zostaje));
}

const std::string strzalki_22 = [] {
  std::string strzalki;
  for (int i = 0; i < 22; ++i) strzalki += "\033[A";
  return strzalki;
}();

const Wpisane_naprzod wpisane_naprzod[] = {
    {"ALetterUpAndAPolishLetter", 0, "x\033[A\xc4\x85", 3, ""},
    {"KeysOfEveryKind", 3, "\033[1;5A\xf0\x9f\x98\x80\033OP\033[[A\033[3~\xe2\x82\xacy\033x", 8, ""},
    // 66 bytes, more than a wait once read at a time: 22 keys all the same.
    {"TwentyTwoArrows", 0, strzalki_22, 22, ""},
    {"ACommandTypedAtTheLastWaitIsLeftToTheShell", 22, "xls -l\n", 1, "ls -l\n"},
    {"KeysOfSeveralBytesThenACommand", 20, "\033[B\xf0\x9f\x98\x80\033OQcd /tmp\n", 3, "cd /tmp\n"},
    // A malformed key ends at the byte that cannot continue it, and that byte is the next key,
    // never lost: a UTF-8 lead byte before a letter, before another lead byte, or a character
    // cut short; ESC, and ESC [, before a control byte.
    {"AUtf8LeadByteThenALetter", 2, "\xc5x", 2, ""},
    {"AUtf8LeadByteThenAPolishLetter", 4, "\xc5\xc5\x82", 2, ""},
    {"AThreeByteCharacterCutShortThenUp", 6, "\xe2\x82\033[A", 2, ""},
    {"EscapeThenAControlByte", 8, "\033\x01", 2, ""},
    {"EscapeBracketThenAControlByteThenALetter", 10, "\033[\x01x", 3, ""},
    {"MalformedKeysOneAfterAnother", 12, "\xc5\xe2x\033\x01", 5, ""},
    // At the last wait nothing comes after: the byte that ends a malformed key had to be read to
    // be judged, and is lost with the program; the rest stays for the shell.
    {"AMalformedKeyAtTheLastWaitTakesTheByteAfterIt", 22, "\xc5ls\n", 1, "s\n"},
};
INSTANTIATE_TEST_SUITE_P(Klawisze, TerminalTypeAheadTest, testing::ValuesIn(wpisane_naprzod),
                         Nazwa<Wpisane_naprzod>);

// Keys typed before the program starts wait in the terminal, in its normal settings, and are
// taken one per wait too: switching to key mode must not throw them away.
TEST(TerminalTypeAheadBeforeStartTest, KeysTypedBeforeTheProgramStartsReleaseOneElementEach) {
  Folder_tymczasowy folder;
  Przygotuj(folder, builder);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(builder);
  Opcje opcje;
  opcje.wpisane = "xy\xc4\x85";  // three keys: two letters, a Polish letter
  Sesja_terminala sesja(builder, folder.Sciezka(), opcje);
  ASSERT_TRUE(Czeka_po(sesja, odcinki[0] + odcinki[1] + odcinki[2] + odcinki[3]));
  for (std::size_t k = 4; k < odcinki.size(); ++k) ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit 0"));
}

// ---------------------------------------------------------------------------------------------
// A signal that ends the program during a wait: it dies of that signal and gives the terminal
// back first.

struct Sygnal_przy_oczekiwaniu {
  const char* nazwa;
  const Przebieg* przebieg;
  std::size_t oczekiwanie;  // the wait during which the signal comes
  const char* znak;         // the key that makes the terminal send it; nullptr: kill()
  int sygnal;
};
void PrintTo(const Sygnal_przy_oczekiwaniu& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalEndingTest : public testing::TestWithParam<Sygnal_przy_oczekiwaniu> {};

TEST_P(TerminalEndingTest, TheProgramDiesOfTheSignalAndTheTerminalIsGivenBack) {
  const Sygnal_przy_oczekiwaniu& przypadek = GetParam();
  Folder_tymczasowy folder;
  Przygotuj(folder, *przypadek.przebieg);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(*przypadek.przebieg);
  ASSERT_LT(przypadek.oczekiwanie, odcinki.size());
  Sesja_terminala sesja(*przypadek.przebieg, folder.Sciezka());
  for (std::size_t k = 0; k <= przypadek.oczekiwanie; ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  }
  if (przypadek.znak != nullptr) {
    sesja.Wyslij(przypadek.znak);
  } else {
    sesja.Wyslij_sygnal(przypadek.sygnal);
  }
  EXPECT_TRUE(Skonczyl(sesja, "killed by " + Opis_sygnalu(przypadek.sygnal)));
}

const Sygnal_przy_oczekiwaniu zakonczenia[] = {
    {"BuilderCtrlCAtTheFirstWait", &builder, 0, "\x03", SIGINT},
    {"BuilderSigtermInAListing", &builder, 11, nullptr, SIGTERM},
    {"BuilderSighupAtTheLastWait", &builder, 22, nullptr, SIGHUP},
    {"BuilderCtrlBackslashInAListing", &builder, 5, "\x1c", SIGQUIT},
    {"ReloaderCtrlCAtTheLastWait", &reloader, 8, "\x03", SIGINT},
    {"ReloaderSigtermAtTheFirstWait", &reloader, 0, nullptr, SIGTERM},
    {"ReloaderSighupInAListing", &reloader, 4, nullptr, SIGHUP},
    {"ReloaderSigquitInAListing", &reloader, 6, nullptr, SIGQUIT},
    {"BuilderSigusr1AtTheFirstWait", &builder, 0, nullptr, SIGUSR1},
    {"ReloaderSigusr2InAListing", &reloader, 2, nullptr, SIGUSR2},
    {"BuilderSigalrmInAListing", &builder, 3, nullptr, SIGALRM},
    {"ReloaderSigvtalrmInAListing", &reloader, 1, nullptr, SIGVTALRM},
    {"BuilderSigprofInAListing", &builder, 2, nullptr, SIGPROF},
    {"ReloaderSigxcpuAtTheLastWait", &reloader, 8, nullptr, SIGXCPU},
    {"BuilderSigabrtInAListing", &builder, 1, nullptr, SIGABRT},
    {"ReloaderSigtrapInAListing", &reloader, 3, nullptr, SIGTRAP},
    {"BuilderSigsysInAListing", &builder, 4, nullptr, SIGSYS},
    {"ReloaderSigioInAListing", &reloader, 5, nullptr, SIGIO},
    {"BuilderSigillInAListing", &builder, 6, nullptr, SIGILL},
#ifdef SIGPWR
    {"ReloaderSigpwrInAListing", &reloader, 7, nullptr, SIGPWR},
#endif
#ifdef SIGSTKFLT
    {"BuilderSigstkfltInAListing", &builder, 5, nullptr, SIGSTKFLT},
#endif
    {"ReloaderSigrtminInAListing", &reloader, 2, nullptr, SIGRTMIN},
    {"BuilderSigrtmaxInAListing", &builder, 1, nullptr, SIGRTMAX},
    {"ReloaderRealTimeSignalAtTheFirstWait", &reloader, 0, nullptr, SIGRTMIN + 3},
#ifndef KATALOG_SANITYZERY
    // Under AddressSanitizer its own handlers take these three: it reports and aborts.
    {"BuilderSigsegvInAListing", &builder, 2, nullptr, SIGSEGV},
    {"ReloaderSigbusInAListing", &reloader, 4, nullptr, SIGBUS},
    {"BuilderSigfpeInAListing", &builder, 3, nullptr, SIGFPE},
#endif
    // The programs ignore these two; the console alone leaves them at their defaults.
    {"ConsoleAloneSigpipeAtItsDefault", &konsola, 1, nullptr, SIGPIPE},
    {"ConsoleAloneSigxfszAtItsDefault", &konsola, 0, nullptr, SIGXFSZ},
};
INSTANTIATE_TEST_SUITE_P(Sygnaly, TerminalEndingTest, testing::ValuesIn(zakonczenia),
                         Nazwa<Sygnal_przy_oczekiwaniu>);

// A signal the program was started with ignored (under nohup, or as the programs themselves
// ignore SIGPIPE and SIGXFSZ) stays ignored during a wait: the wait goes on in key mode, and
// the run completes.
class TerminalIgnoredSignalTest : public testing::TestWithParam<Sygnal_przy_oczekiwaniu> {};

TEST_P(TerminalIgnoredSignalTest, TheWaitGoesOnAndTheRunCompletes) {
  const Sygnal_przy_oczekiwaniu& przypadek = GetParam();
  const Przebieg& przebieg = *przypadek.przebieg;
  Folder_tymczasowy folder;
  Przygotuj(folder, przebieg);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(przebieg);
  ASSERT_LT(przypadek.oczekiwanie, odcinki.size());
  Opcje opcje;
  opcje.ignorowany = przypadek.sygnal;
  Sesja_terminala sesja(przebieg, folder.Sciezka(), opcje);
  for (std::size_t k = 0; k <= przypadek.oczekiwanie; ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  }
  if (przypadek.znak != nullptr) {
    sesja.Wyslij(przypadek.znak);
  } else {
    sesja.Wyslij_sygnal(przypadek.sygnal);
  }
  ASSERT_TRUE(sesja.Czeka()) << "(after the signal)";
  ASSERT_TRUE(sesja.Nic_wiecej()) << "(after the signal)";
  for (std::size_t k = przypadek.oczekiwanie + 1; k < odcinki.size(); ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  }
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg.status)));
}

const Sygnal_przy_oczekiwaniu ignorowane[] = {
    {"ReloaderSighupUnderNohup", &reloader, 8, nullptr, SIGHUP},
    {"ReloaderCtrlCWithSigintIgnored", &reloader, 7, "\x03", SIGINT},
    {"ReloaderSigpipe", &reloader, 3, nullptr, SIGPIPE},
    {"ReloaderSigxfsz", &reloader, 0, nullptr, SIGXFSZ},
};
INSTANTIATE_TEST_SUITE_P(Sygnaly, TerminalIgnoredSignalTest, testing::ValuesIn(ignorowane),
                         Nazwa<Sygnal_przy_oczekiwaniu>);

// ---------------------------------------------------------------------------------------------
// Ctrl-Z and fg during waits: stopped, the terminal is in its normal settings; continued, the
// wait goes on in key mode, and the run completes.

struct Zatrzymania {
  const char* nazwa;
  const Przebieg* przebieg;
  std::vector<std::size_t> oczekiwania;  // waits with a Ctrl-Z; one named twice gets two
};
void PrintTo(const Zatrzymania& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalStopTest : public testing::TestWithParam<Zatrzymania> {};

TEST_P(TerminalStopTest, StoppedTheTerminalIsNormalAndFgResumesTheWait) {
  const Zatrzymania& przypadek = GetParam();
  const Przebieg& przebieg = *przypadek.przebieg;
  Folder_tymczasowy folder;
  Przygotuj(folder, przebieg);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(przebieg);
  Sesja_terminala sesja(przebieg, folder.Sciezka());
  for (std::size_t k = 0; k < odcinki.size(); ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
    for (const std::size_t zatrzymanie : przypadek.oczekiwania) {
      if (zatrzymanie == k) {
        ASSERT_TRUE(Zatrzymaj_i_wznow(sesja)) << "(at wait " << k << ")";
      }
    }
  }
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg.status)));
}

const Zatrzymania zatrzymania[] = {
    {"Builder", &builder, {0, 0, 12, 22}},
    {"Reloader", &reloader, {4, 8}},
};
INSTANTIATE_TEST_SUITE_P(Programy, TerminalStopTest, testing::ValuesIn(zatrzymania),
                         Nazwa<Zatrzymania>);

// ---------------------------------------------------------------------------------------------
// Runs that ask for no key:
// - standard input not the terminal (standard output still is): the program runs to its end on
//   its own, the whole transcript on the terminal;
// - standard output a pipe or a file, standard input the terminal (`program | less`,
//   `program > wyjscie.txt`): nobody sees the screen, so the program asks for no key, ends by
//   itself and writes exactly its listings there; the terminal shows standard error only.
// Either way it never touches the terminal: run in the background, it would be stopped (SIGTTIN,
// SIGTTOU) by any read from the terminal or change of its settings.

struct Bez_klawiszy {
  const char* nazwa;
  const Przebieg* przebieg;
  Wejscie wejscie;
  Cel_wyjscia wyjscie;
  bool w_tle;
};
void PrintTo(const Bez_klawiszy& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalWithoutKeysTest : public testing::TestWithParam<Bez_klawiszy> {};

TEST_P(TerminalWithoutKeysTest, RunsToItsEndWithoutTouchingTheTerminal) {
  const Bez_klawiszy& przypadek = GetParam();
  const Przebieg& przebieg = *przypadek.przebieg;
  Folder_tymczasowy folder;
  Przygotuj(folder, przebieg);
  Opcje opcje;
  opcje.wejscie = przypadek.wejscie;
  opcje.wyjscie = przypadek.wyjscie;
  opcje.w_tle = przypadek.w_tle;
  Sesja_terminala sesja(przebieg, folder.Sciezka(), opcje);
  if (przypadek.wyjscie == Cel_wyjscia::terminal) {
    std::string calosc;
    for (const std::string& odcinek : Oczekiwane_odcinki(przebieg)) calosc += odcinek;
    EXPECT_TRUE(sesja.Odbierz(calosc));
    EXPECT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg.status)));
  } else {
    // The terminal shows standard error only, and no screen clear.
    EXPECT_TRUE(sesja.Odbierz(Na_terminal(przebieg.bledy)));
    ASSERT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg.status)));
    EXPECT_EQ(Czytaj_plik(Dane(przebieg.transkrypt)), sesja.Wyjscie_programu());
  }
}

const Bez_klawiszy bez_klawiszy[] = {
    {"BuilderAtEndOfInput", &builder, Wejscie::koniec_danych, Cel_wyjscia::terminal, false},
    {"BuilderShortPipe", &builder, Wejscie::krotki_potok, Cel_wyjscia::terminal, false},
    {"BuilderClosedInput", &builder, Wejscie::zamkniete, Cel_wyjscia::terminal, false},
    {"ReloaderAtEndOfInput", &reloader, Wejscie::koniec_danych, Cel_wyjscia::terminal, false},
    {"ReloaderShortPipe", &reloader, Wejscie::krotki_potok, Cel_wyjscia::terminal, false},
    {"ReloaderClosedInput", &reloader, Wejscie::zamkniete, Cel_wyjscia::terminal, false},
    {"BuilderAtEndOfInputInTheBackground", &builder, Wejscie::koniec_danych, Cel_wyjscia::terminal, true},
    {"ReloaderShortPipeInTheBackground", &reloader, Wejscie::krotki_potok, Cel_wyjscia::terminal, true},
    {"BuilderToAPipe", &builder, Wejscie::terminal, Cel_wyjscia::potok, false},
    {"BuilderToAFile", &builder, Wejscie::terminal, Cel_wyjscia::plik, false},
    {"ReloaderToAPipe", &reloader, Wejscie::terminal, Cel_wyjscia::potok, false},
    {"ReloaderToAFile", &reloader, Wejscie::terminal, Cel_wyjscia::plik, false},
    {"ReloaderWithoutItsFileToAPipe", &reloader_bez_pliku, Wejscie::terminal, Cel_wyjscia::potok, false},
    {"BuilderToAPipeInTheBackground", &builder, Wejscie::terminal, Cel_wyjscia::potok, true},
    {"ReloaderToAFileInTheBackground", &reloader, Wejscie::terminal, Cel_wyjscia::plik, true},
};
INSTANTIATE_TEST_SUITE_P(BezKlawiszy, TerminalWithoutKeysTest, testing::ValuesIn(bez_klawiszy),
                         Nazwa<Bez_klawiszy>);

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// The screen clear is the terminal's own: from the terminfo database when the console was
// built with it, else (and for a type the database does not know) the ANSI clear for the
// types known to take it; nothing for a type without one, an unknown type, or TERM unset.

struct Czyszczenie {
  const char* nazwa;
  const Przebieg* przebieg;
  const char* term;         // nullptr: unset
  bool z_tinfo;             // the case needs the console built with terminfo
  const char* oczekiwane;   // what the program writes before its first line
};
void PrintTo(const Czyszczenie& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalScreenClearTest : public testing::TestWithParam<Czyszczenie> {};

TEST_P(TerminalScreenClearTest, TheTerminalGetsItsOwnClearOrNone) {
  const Czyszczenie& przypadek = GetParam();
  if (przypadek.z_tinfo && !KATALOG_Z_TINFO) {
    GTEST_SKIP() << "the console was built without terminfo (libncurses-dev not found)";
  }
  const Przebieg& przebieg = *przypadek.przebieg;
  Folder_tymczasowy folder;
  Przygotuj(folder, przebieg);
  Opcje opcje;
  opcje.term = przypadek.term;
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(przebieg, przypadek.oczekiwane);
  Sesja_terminala sesja(przebieg, folder.Sciezka(), opcje);
  ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, 0));
  sesja.Wyslij_sygnal(SIGTERM);
  EXPECT_TRUE(Skonczyl(sesja, "killed by " + Opis_sygnalu(SIGTERM)));
}

const Czyszczenie czyszczenia[] = {
    {"BuilderDumb", &builder, "dumb", false, ""},
    {"BuilderTermUnset", &builder, nullptr, false, ""},
    {"BuilderTermEmpty", &builder, "", false, ""},
    {"ReloaderUnknownType", &reloader, "katalog-nieznany", false, ""},
    {"ReloaderXterm256color", &reloader, "xterm-256color", false, "\033[H\033[2J"},
    {"ConsoleScreenFromTheDatabase", &konsola, "screen", true, "\033[H\033[J"},
    {"ConsoleLinuxFromTheDatabase", &konsola, "linux", true, "\033[H\033[J"},
    {"ConsoleVt52FromTheDatabase", &konsola, "vt52", true, "\033H\033J"},
    // A variant of a known type that no database has: the list's clear.
    {"ConsoleVariantUnknownToTheDatabase", &konsola, "xterm-katalog", false, "\033[H\033[2J"},
    {"WithoutTinfoScreen", &konsola_bez_tinfo, "screen", false, "\033[H\033[2J"},
    {"WithoutTinfoScreenVariant", &konsola_bez_tinfo, "screen.xterm-256color", false, "\033[H\033[2J"},
    {"WithoutTinfoXterm", &konsola_bez_tinfo, "xterm", false, "\033[H\033[2J"},
    {"WithoutTinfoVt52", &konsola_bez_tinfo, "vt52", false, ""},
    {"WithoutTinfoDumb", &konsola_bez_tinfo, "dumb", false, ""},
    {"WithoutTinfoTermUnset", &konsola_bez_tinfo, nullptr, false, ""},
    {"WithoutTinfoAPrefixOfAKnownType", &konsola_bez_tinfo, "xtermish", false, ""},
};
INSTANTIATE_TEST_SUITE_P(Ekran, TerminalScreenClearTest, testing::ValuesIn(czyszczenia),
                         Nazwa<Czyszczenie>);

// ---------------------------------------------------------------------------------------------
// Bytes of the data that would drive the terminal are shown on it as '?', and never obeyed, by
// the character set of the program's locale: in UTF-8, every byte that is not part of a valid
// printable character; elsewhere, the C1 bytes (0x80 to 0x9f); everywhere, the control
// characters. To a pipe or a file, and in proba2.txt, the bytes go as they were read.

struct Tytul_na_ekranie {
  const char* nazwa;
  const char* lokalizacja;  // LC_ALL of the run
  std::string tytul;        // in place of Tytul1 in the builder's file: one word of 1 to 19 bytes
  std::string widoczny;     // what the terminal shows of it
};
void PrintTo(const Tytul_na_ekranie& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

const Tytul_na_ekranie tytuly_na_ekranie[] = {
    // Hides the cursor and switches the character set, with a bell, a backspace, DEL and ^A.
    {"ControlCharactersInC", "C", "x\033[?25l\033(0\a\b\x7f\x01", "x?[?25l?(0????"},
    {"ControlCharactersInUtf8", "C.UTF-8", "x\033[?25l\033(0\a\b\x7f\x01", "x?[?25l?(0????"},
    // Polish letters: \xc5\x82 is l with a stroke, \xc5\x9b s with an acute, \xc5\xbb Z with
    // a dot, \xc3\xb3 o with an acute. Outside UTF-8 their second bytes 0x82 and 0x9b are C1.
    {"PolishLettersInUtf8", "C.UTF-8", "\xc5\xbb\xc3\xb3\xc5\x82wi\xc5\x82\xc5\x9b",
     "\xc5\xbb\xc3\xb3\xc5\x82wi\xc5\x82\xc5\x9b"},
    {"PolishLettersInC", "C", "\xc5\xbb\xc3\xb3\xc5\x82wi\xc5\x82\xc5\x9b",
     "\xc5\xbb\xc3\xb3\xc5?wi\xc5?\xc5?"},
    // One-byte CSI (hide the cursor), OSC (set the window's title) and ST.
    {"OneByteCsiAndOscInC", "C", "\x9b?25l\x9d" "2;TITLE\x9c", "??25l?2;TITLE?"},
    {"OneByteCsiAndOscInUtf8", "C.UTF-8", "\x9b?25l\x9d" "2;TITLE\x9c", "??25l?2;TITLE?"},
    // CSI as a UTF-8 character (U+009B): valid UTF-8, and still C1.
    {"CsiInUtf8InUtf8", "C.UTF-8", "a\xc2\x9b?25lb", "a???25lb"},
    {"CsiInUtf8InC", "C", "a\xc2\x9b?25lb", "a\xc2??25lb"},
    // In UTF-8, the euro sign and an emoji pass; a byte that begins no character (0xff), an
    // overlong '/' (0xc0 0xaf), a surrogate (0xed 0xa0 0x80) and a code point above U+10FFFF
    // (0xf4 0x90 0x80 0x80) show one '?' per byte.
    {"InvalidUtf8InUtf8", "C.UTF-8", "\xe2\x82\xac\xff\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf0\x9f\x98\x80",
     "\xe2\x82\xac??????????\xf0\x9f\x98\x80"},
};

std::string Z_tytulem(std::string tekst, const std::string& tytul) {
  for (std::size_t p = 0; (p = tekst.find("Tytul1", p)) != std::string::npos; p += tytul.size()) {
    tekst.replace(p, 6, tytul);
  }
  return tekst;
}

class TerminalCharacterSetTest : public testing::TestWithParam<Tytul_na_ekranie> {};

TEST_P(TerminalCharacterSetTest, OnTheTerminalWhatWouldDriveItIsShownAsQuestionMarks) {
  const Tytul_na_ekranie& przypadek = GetParam();
  if (!Jest_lokalizacja(przypadek.lokalizacja)) GTEST_SKIP() << przypadek.lokalizacja << " is not installed";
  ASSERT_LE(przypadek.tytul.size(), 19u);
  Folder_tymczasowy folder;
  const std::string plik = Z_tytulem(Czytaj_plik(Dane("proba1.txt")), przypadek.tytul);
  Zapisz_plik(folder / "proba1.txt", plik);
  const std::string transkrypt = Z_tytulem(Czytaj_plik(Dane("reloader_wyjscie.txt")), przypadek.widoczny);
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(reloader, czyszczenie, &transkrypt);
  Opcje opcje;
  opcje.lokalizacja = przypadek.lokalizacja;
  Sesja_terminala sesja(reloader, folder.Sciezka(), opcje);
  for (std::size_t k = 0; k < odcinki.size(); ++k) {
    ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  }
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit 0"));
  EXPECT_EQ(Widoczny(Czytaj_plik(folder / "proba2.txt")), Widoczny(plik));
}

TEST_P(TerminalCharacterSetTest, ToAPipeOrAFileTheBytesGoAsTheyWereRead) {
  const Tytul_na_ekranie& przypadek = GetParam();
  for (const Cel_wyjscia cel : {Cel_wyjscia::potok, Cel_wyjscia::plik}) {
    const char* nazwa = cel == Cel_wyjscia::potok ? "a pipe" : "a file";
    Folder_tymczasowy folder;
    const std::string plik = Z_tytulem(Czytaj_plik(Dane("proba1.txt")), przypadek.tytul);
    Zapisz_plik(folder / "proba1.txt", plik);
    Opcje opcje;
    opcje.wyjscie = cel;
    opcje.lokalizacja = przypadek.lokalizacja;
    Sesja_terminala sesja(reloader, folder.Sciezka(), opcje);
    ASSERT_TRUE(Skonczyl(sesja, "exit 0")) << nazwa;
    EXPECT_EQ(Widoczny(sesja.Wyjscie_programu()),
              Widoczny(Z_tytulem(Czytaj_plik(Dane("reloader_wyjscie.txt")), przypadek.tytul)))
        << nazwa;
    EXPECT_EQ(Widoczny(Czytaj_plik(folder / "proba2.txt")), Widoczny(plik)) << nazwa;
  }
}

INSTANTIATE_TEST_SUITE_P(Tytuly, TerminalCharacterSetTest, testing::ValuesIn(tytuly_na_ekranie),
                         Nazwa<Tytul_na_ekranie>);

// ---------------------------------------------------------------------------------------------
// A terminal a parent left non-blocking (O_NONBLOCK on the open terminal the shell and the
// program share, so standard output too): every wait waits, output that meets a full terminal
// waits for it and loses nothing, and the mode is as it was at the end.

TEST(TerminalNonBlockingTest, EveryWaitWaitsAndTheModeStays) {
  for (const Przebieg* przebieg : {&builder, &reloader}) {
    Folder_tymczasowy folder;
    Przygotuj(folder, *przebieg);
    const std::vector<std::string> odcinki = Oczekiwane_odcinki(*przebieg);
    Opcje opcje;
    opcje.bez_blokowania = true;
    Sesja_terminala sesja(*przebieg, folder.Sciezka(), opcje);
    for (std::size_t k = 0; k < odcinki.size(); ++k) {
      ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k)) << przebieg->program;
    }
    sesja.Wyslij(klawisz);
    ASSERT_TRUE(Skonczyl(sesja, "exit 0")) << przebieg->program;
    EXPECT_NE(sesja.Flagi_na_koncu() & O_NONBLOCK, 0) << przebieg->program;
  }
}

TEST(TerminalNonBlockingTest, OutputStoppedByCtrlSWaitsAndLosesNothing) {
  Folder_tymczasowy folder;
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(builder);
  Opcje opcje;
  opcje.bez_blokowania = true;
  Sesja_terminala sesja(builder, folder.Sciezka(), opcje);
  for (std::size_t k = 0; k <= 5; ++k) ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  // Ctrl-S stops the terminal's output; the key then makes the program write to it.
  sesja.Wyslij("\x13" + klawisz);
  ASSERT_TRUE(sesja.Czeka_w_poll(STDOUT_FILENO, POLLOUT));
  sesja.Wyslij("\x11");  // Ctrl-Q
  ASSERT_TRUE(Czeka_po(sesja, odcinki[6]));
  for (std::size_t k = 7; k < odcinki.size(); ++k) ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit 0"));
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("proba1.txt")));
}

// Standard input a pipe a parent left non-blocking, with no byte in it yet: each wait waits for
// the pipe's next byte in a poll for input (a read alone would find nothing and end the wait),
// takes one byte, and the run ends once the last byte came. The pipe's mode is as it was.
TEST(TerminalNonBlockingTest, AWaitOnANonBlockingPipeWakesForEachByteWrittenLater) {
  for (const Przebieg* przebieg : {&builder, &reloader}) {
    Folder_tymczasowy folder;
    Przygotuj(folder, *przebieg);
    const std::vector<std::string> odcinki = Oczekiwane_odcinki(*przebieg);
    Opcje opcje;
    opcje.wejscie = Wejscie::potok_bez_blokowania;
    Sesja_terminala sesja(*przebieg, folder.Sciezka(), opcje);
    for (std::size_t k = 0; k < odcinki.size(); ++k) {
      ASSERT_TRUE(sesja.Odbierz(odcinki[k])) << przebieg->program << " at wait " << k;
      ASSERT_TRUE(sesja.Czeka_w_poll(STDIN_FILENO, POLLIN)) << przebieg->program << " at wait " << k;
      ASSERT_TRUE(sesja.Nic_wiecej()) << przebieg->program << " at wait " << k;
      sesja.Pisz_na_wejscie(klawisz);
    }
    ASSERT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przebieg->status))) << przebieg->program;
    EXPECT_NE(sesja.Flagi_wejscia() & O_NONBLOCK, 0) << przebieg->program;
  }
}

// ---------------------------------------------------------------------------------------------
// Both programs under valgrind on the terminal, which makes them look the terminal's clear up
// in terminfo (TERM=xterm) and wait in key mode: every block allocated is freed by the end,
// reachable or not, but for the terminfo library's own, which console/terminfo.supp names. The
// keys are typed before the start, so valgrind's slowness never meets a wait; the run as a
// whole may take longer than the suite's limit for one step.

#ifdef KATALOG_VALGRIND
TEST(TerminalValgrindTest, BothProgramsLeaveNoBlockOnATerminal) {
  for (const Przebieg* program : {&builder, &reloader}) {
    Folder_tymczasowy folder;
    Przygotuj(folder, *program);
    Przebieg przebieg = *program;
    przebieg.program = KATALOG_VALGRIND;
    przebieg.argumenty = {"--leak-check=full", "--show-leak-kinds=all", "--errors-for-leak-kinds=all",
                          "--error-exitcode=99", "--keep-debuginfo=yes", "--vgdb=no",
                          "--suppressions=" KATALOG_TLUMIENIA, "--log-file=" + folder / "valgrind.txt",
                          program->program};
    const std::vector<std::string> odcinki = Oczekiwane_odcinki(przebieg);
    Opcje opcje;
    opcje.wpisane = std::string(odcinki.size(), 'x');
    Sesja_terminala sesja(przebieg, folder.Sciezka(), opcje);
    std::string calosc;
    for (const std::string& odcinek : odcinki) calosc += odcinek;
    ASSERT_TRUE(sesja.Odbierz(calosc, 6 * limit)) << program->program;
    const AssertionResult koniec = Skonczyl(sesja, "exit " + std::to_string(program->status));
    EXPECT_TRUE(koniec) << program->program << "\n" << Czytaj_plik(folder / "valgrind.txt");
  }
}
#endif

// ---------------------------------------------------------------------------------------------
// --help, --version and a usage error answer at once: no screen clear, no change of the
// terminal's settings, and no key read, so keys typed before stay for the shell. In the
// background, touching the terminal would stop the program.

struct Argumenty {
  const char* nazwa;
  const Przebieg* przebieg;
  std::vector<std::string> argumenty;
  bool w_tle;
  const char* pomoc;     // the file of tests/dane it prints, or nullptr
  std::string wyjscie;   // otherwise what it prints on standard output and error
  int status;
};
void PrintTo(const Argumenty& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalArgumentsTest : public testing::TestWithParam<Argumenty> {};

TEST_P(TerminalArgumentsTest, TheyTouchNeitherTheTerminalNorItsKeys) {
  const Argumenty& przypadek = GetParam();
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", "earlier 1\n");
  Opcje opcje;
  opcje.argumenty = przypadek.argumenty;
  opcje.w_tle = przypadek.w_tle;
  opcje.wpisane = "ls\n";
  Sesja_terminala sesja(*przypadek.przebieg, folder.Sciezka(), opcje);
  const std::string tekst =
      przypadek.pomoc != nullptr ? Czytaj_plik(Dane(przypadek.pomoc)) : przypadek.wyjscie;
  EXPECT_TRUE(sesja.Odbierz(Na_terminal(tekst)));
  EXPECT_TRUE(Skonczyl(sesja, "exit " + std::to_string(przypadek.status)));
  EXPECT_EQ(Widoczny(sesja.Nieprzeczytane()), Widoczny("ls\n"));
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), "earlier 1\n");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

const Argumenty argumenty[] = {
    {"BuilderHelp", &builder, {"--help"}, false, "builder_pomoc.txt", "", 0},
    {"ReloaderHelpInTheBackground", &reloader, {"--help"}, true, "reloader_pomoc.txt", "", 0},
    {"BuilderVersionInTheBackground", &builder, {"--version"}, true, nullptr,
     "catalogue_builder (katalog) " KATALOG_WERSJA "\n", 0},
    {"ReloaderVersion", &reloader, {"--version"}, false, nullptr,
     "catalogue_reloader (katalog) " KATALOG_WERSJA "\n", 0},
    {"BuilderUsageError", &builder, {"--bogus"}, false, nullptr,
     "catalogue_builder: unrecognized option '--bogus'; try 'catalogue_builder --help'\n", 2},
    {"ReloaderUsageErrorInTheBackground", &reloader, {"proba1.txt"}, true, nullptr,
     "catalogue_reloader: unexpected argument 'proba1.txt'; try 'catalogue_reloader --help'\n", 2},
};
INSTANTIATE_TEST_SUITE_P(Programy, TerminalArgumentsTest, testing::ValuesIn(argumenty),
                         Nazwa<Argumenty>);

// ---------------------------------------------------------------------------------------------
// The session's own promises, which every check above relies on.

// A key that raises a signal: the flush it brings is over when Wyslij returns, so a marker
// written next reaches the screen. The console program's first line is longer than the master's
// reading buffer (4 KiB) and stays unread, so the marker would be queued behind its rest and
// thrown away with it, while what that buffer holds stays; and the key comes after a flood of Ctrl-Q (restarting output that runs,
// it reaches no reader), which keeps the line discipline busy long after the write. Each stays
// within what the terminal queues at once (some 10 KiB): a fuller one would keep the writer
// waiting for a reader. The flush throws away the rest of the line, before the marker; had it
// come later, it would have taken the marker too, or, read first, the line would be whole. The
// key pressed next reaches the program only after the signal key, so once the program's next
// line shows, any flush is over. The signal is ignored: the program lives on.
struct Klawisz_sygnalu {
  const char* nazwa;
  char znak;
  int sygnal;
};
void PrintTo(const Klawisz_sygnalu& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class TerminalSignalKeyTest : public testing::TestWithParam<Klawisz_sygnalu> {};

TEST_P(TerminalSignalKeyTest, AMarkerWrittenAfterTheKeyOutlivesItsFlush) {
  const Klawisz_sygnalu& przypadek = GetParam();
  Folder_tymczasowy folder;
  const std::string wiersz(8000, 'w');
  const Przebieg dlugi = {KATALOG_KONSOLA, false, nullptr, "", 0, {wiersz, "Dwa"}};
  Opcje opcje;
  opcje.ignorowany = przypadek.sygnal;
  Sesja_terminala sesja(dlugi, folder.Sciezka(), opcje);
  ASSERT_TRUE(sesja.Czeka());  // the line is written, and none of it is read
  const int przyjete = sesja.Gotowe_do_odczytu();
  ASSERT_GT(przyjete, 0);
  EXPECT_THROW(sesja.Wyslij({przypadek.znak, przypadek.znak}), std::logic_error);
  sesja.Wyslij(std::string(8000, '\x11') + przypadek.znak);
  sesja.Pisz(znacznik);
  sesja.Wyslij(klawisz);
  std::string przed;
  ASSERT_TRUE(sesja.Odbierz_do(znacznik + "Dwa\r\n", przed));
  const std::string ekran = czyszczenie + wiersz + "\r\n";
  EXPECT_GE(przed.size(), static_cast<std::size_t>(przyjete))
      << "output that waited in the master's reading buffer was lost";
  EXPECT_LT(przed.size(), ekran.size()) << "the flush threw away nothing of the line";
  EXPECT_EQ(ekran.compare(0, przed.size(), przed), 0)
      << "the " << przed.size() << " bytes before the marker are not the first of the screen";
  ASSERT_TRUE(sesja.Czeka());
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit 0"));
}

const Klawisz_sygnalu klawisze_sygnalow[] = {
    {"CtrlC", '\x03', SIGINT},
    {"CtrlBackslash", '\x1c', SIGQUIT},
    {"CtrlZ", '\x1a', SIGTSTP},
};
INSTANTIATE_TEST_SUITE_P(Sesja, TerminalSignalKeyTest, testing::ValuesIn(klawisze_sygnalow),
                         Nazwa<Klawisz_sygnalu>);

// Output before the marker fails the check, and the failure shows it.
TEST(TerminalMarkerTest, OutputBeforeTheMarkerFailsTheCheck) {
  Folder_tymczasowy folder;
  const std::vector<std::string> odcinki = Oczekiwane_odcinki(konsola);
  Sesja_terminala sesja(konsola, folder.Sciezka());
  ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, 0));
  sesja.Pisz("Trzy\n");
  const AssertionResult wynik = sesja.Nic_wiecej();
  EXPECT_FALSE(wynik);
  EXPECT_STREQ(wynik.message(), "the terminal got more: \"Trzy\\r\\n\"");
  for (std::size_t k = 1; k < odcinki.size(); ++k) ASSERT_TRUE(Do_oczekiwania(sesja, odcinki, k));
  sesja.Wyslij(klawisz);
  EXPECT_TRUE(Skonczyl(sesja, "exit 0"));
}

}  // namespace
