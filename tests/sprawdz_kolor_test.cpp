// catalogue_check's colours: on a terminal (a pseudo-terminal the test holds) unless NO_COLOR
// is set to a non-empty value, never to a file or a pipe unless asked, as asked with --color,
// never in JSON; and only the program's own SGR sequences reach the terminal raw.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "sprawdz.h"
#include "stale_katalogu.h"
#include "wsparcie.h"

namespace {

const std::string program = KATALOG_CHECK;

struct Na_terminalu {
  int status;          // exit status, or 128 + signal
  std::string ekran;   // what reached the terminal, its line ends as the program wrote them
  std::string bledy;   // standard error, a pipe
};

// Runs program in folder with standard input and output a pseudo-terminal, in a session of
// its own whose controlling terminal it is, every signal at its default disposition and LC_ALL
// C.UTF-8; zmienne set (a null value: unset) in its environment.
Na_terminalu Uruchom_na_terminalu(const std::string& folder, const std::vector<std::string>& argumenty,
                                  const std::vector<std::pair<const char*, const char*>>& zmienne) {
  int glowny = -1;
  int podrzedny = -1;
  if (openpty(&glowny, &podrzedny, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  int bledy[2];
  if (pipe(bledy) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> polecenie = {program};
  polecenie.insert(polecenie.end(), argumenty.begin(), argumenty.end());
  std::vector<char*> argv;
  for (std::string& slowo : polecenie) argv.push_back(&slowo[0]);
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    for (int sygnal = 1; sygnal < NSIG; ++sygnal) signal(sygnal, SIG_DFL);
    sigset_t zadne;
    sigemptyset(&zadne);
    sigprocmask(SIG_SETMASK, &zadne, nullptr);
    setsid();
    ioctl(podrzedny, TIOCSCTTY, 0);
    if (dup2(podrzedny, STDIN_FILENO) < 0 || dup2(podrzedny, STDOUT_FILENO) < 0 ||
        dup2(bledy[1], STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    close(glowny);
    close(podrzedny);
    close(bledy[0]);
    close(bledy[1]);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto& zmienna : zmienne) {
      if (zmienna.second != nullptr) {
        setenv(zmienna.first, zmienna.second, 1);
      } else {
        unsetenv(zmienna.first);
      }
    }
    alarm(60);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(podrzedny);
  close(bledy[1]);
  Na_terminalu wynik;
  // The screen until the last slave closes (EIO), then standard error; both are small.
  char kawalek[4096];
  for (;;) {
    pollfd gotowosc = {glowny, POLLIN, 0};
    if (poll(&gotowosc, 1, 60000) <= 0) break;
    const ssize_t przeczytane = read(glowny, kawalek, sizeof kawalek);
    if (przeczytane < 0 && errno == EINTR) continue;
    if (przeczytane <= 0) break;
    wynik.ekran.append(kawalek, static_cast<std::size_t>(przeczytane));
  }
  for (;;) {
    const ssize_t przeczytane = read(bledy[0], kawalek, sizeof kawalek);
    if (przeczytane < 0 && errno == EINTR) continue;
    if (przeczytane <= 0) break;
    wynik.bledy.append(kawalek, static_cast<std::size_t>(przeczytane));
  }
  close(bledy[0]);
  close(glowny);
  int status = 0;
  waitpid(pid, &status, 0);
  wynik.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The terminal's own output processing (ONLCR) makes each line end CR LF; the program writes
  // no CR of its own (a CR of the data is shown as \x0d).
  for (std::size_t i; (i = wynik.ekran.find("\r\n")) != std::string::npos;) wynik.ekran.erase(i, 1);
  return wynik;
}

Wynik_sprawdzenia Sprawdzenie(const std::string& tresc) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Wynik_sprawdzenia wynik;
  {
    Rejestry_testowe r;
    Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
    Sprawdz_tresc(tresc.data(), tresc.size(), &mapa, MAX_OB, wynik);
  }
  std::setlocale(LC_CTYPE, "C");
  return wynik;
}

const std::string pogrubione = "\033[01m";
const std::string czerwone = "\033[01;31m";
const std::string turkusowe = "\033[01;36m";
const std::string zielone = "\033[01;32m";
const std::string koniec = "\033[m";

class KolorTest : public testing::Test {
 protected:
  void SetUp() override {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "C.UTF-8 is not installed";
    freelocale(utf8);
    // An error with a note, and an error whose line holds an escape sequence of the data's own.
    Zapisz_plik(folder / "uwaga.txt", z_uwaga);
    Zapisz_plik(folder / "esc.txt", z_esc);
    Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
    const Wynik_sprawdzenia w_uwaga = Sprawdzenie(z_uwaga);
    const Wynik_sprawdzenia w_esc = Sprawdzenie(z_esc);
    ASSERT_EQ(w_uwaga.Ile_bledow(), 1);
    ASSERT_GT(w_uwaga.Komunikaty().size(), 1u);
    ASSERT_EQ(w_esc.Komunikaty().size(), 1u);
    ASSERT_EQ(w_esc.Komunikaty()[0].linia, "<2\033[2J");
    ASSERT_EQ(w_esc.Komunikaty()[0].kolumna, 3);
    // Both reports, by hand, in colour and without: the location bold, "error:" bold red,
    // "note:" bold cyan, the caret bold green, each closed by ESC [ m.
    for (const bool kolor : {true, false}) {
      const auto w = [&](const std::string& sekwencja, const std::string& tekst) {
        return kolor ? sekwencja + tekst + koniec : tekst;
      };
      std::string raport;
      for (const Komunikat_sprawdzenia& k : w_uwaga.Komunikaty()) {
        raport += w(pogrubione, "uwaga.txt:" + std::to_string(k.wiersz) + ":" + std::to_string(k.kolumna) + ":") +
                  " " + (k.uwaga ? w(turkusowe, "note:") : w(czerwone, "error:")) + " " + k.tresc + "\n" +
                  k.linia + "\n" + std::string(static_cast<std::size_t>(k.kolumna - 1), ' ') + w(zielone, "^") +
                  "\n";
      }
      const Komunikat_sprawdzenia& k = w_esc.Komunikaty()[0];
      raport += "1 error generated.\n" + w(pogrubione, "esc.txt:" + std::to_string(k.wiersz) + ":3:") + " " + w(czerwone, "error:") + " " +
                k.tresc + "\n<2\\x1b[2J\n  " + w(zielone, "^") + "\n1 error generated.\n";
      (kolor ? barwny : zwykly) = raport + "dobry.txt: 2 collections, 1 title, 2 copies\n";
    }
    ASSERT_EQ(barwny.find("\033[2J"), std::string::npos);
  }

  Folder_tymczasowy folder;
  const std::string z_uwaga = Przyklad_z_wierszem(11, "<Obiekt_ID><id>6");
  const std::string z_esc = Przyklad_z_wierszem(36, "<2\033[2J");
  const std::vector<std::string> pliki = {"uwaga.txt", "esc.txt", "dobry.txt"};
  std::string barwny;  // the report of pliki in colour
  std::string zwykly;  // and without
};

TEST_F(KolorTest, OnATerminalColourIsTheDefaultUnlessNoColorIsSetToAValue) {
  struct Przebieg {
    const char* nazwa;
    std::vector<std::string> opcje;
    const char* no_color;  // null: unset
    bool kolor;
  };
  const Przebieg przebiegi[] = {
      {"auto by default", {}, nullptr, true},
      {"--color=auto", {"--color=auto"}, nullptr, true},
      {"NO_COLOR empty", {}, "", true},
      {"NO_COLOR set", {}, "1", false},
      {"NO_COLOR set to 0, a value all the same", {"--color=auto"}, "0", false},
      {"--color=always over NO_COLOR", {"--color=always"}, "1", true},
      {"--color alone over NO_COLOR", {"--color"}, "1", true},
      {"--color=never", {"--color=never"}, nullptr, false},
      {"the last --color", {"--color=never", "--color=always"}, "1", true},
  };
  for (const Przebieg& p : przebiegi) {
    std::vector<std::string> argumenty = p.opcje;
    argumenty.insert(argumenty.end(), pliki.begin(), pliki.end());
    const Na_terminalu wynik = Uruchom_na_terminalu(folder.Sciezka(), argumenty, {{"NO_COLOR", p.no_color}});
    EXPECT_EQ(wynik.status, 1) << p.nazwa;
    EXPECT_EQ(wynik.ekran, p.kolor ? barwny : zwykly) << p.nazwa;
    EXPECT_EQ(wynik.bledy, "") << p.nazwa;
  }
}

TEST_F(KolorTest, ToAFileOrAPipeColourComesOnlyWhenAskedFor) {
  struct Przebieg {
    const char* nazwa;
    std::vector<std::string> przed;
    std::vector<std::string> opcje;
    bool kolor;
  };
  const std::vector<std::string> potok = {"sh", "-c", "\"$0\" \"$@\" | cat"};
  const Przebieg przebiegi[] = {
      {"a file", {}, {}, false},
      {"a file, --color=auto", {}, {"--color=auto"}, false},
      {"a file, --color", {}, {"--color"}, true},
      {"a pipe", potok, {}, false},
      {"a pipe, --color=always", potok, {"--color=always"}, true},
  };
  const Zmienna lokalizacja("LC_ALL", "C.UTF-8");
  for (const char* no_color : {"", "1"}) {
    const Zmienna bez_koloru("NO_COLOR", no_color);
    for (const Przebieg& p : przebiegi) {
      Opcje_uruchomienia opcje;
      opcje.przed = p.przed;
      opcje.argumenty = p.opcje;
      opcje.argumenty.insert(opcje.argumenty.end(), pliki.begin(), pliki.end());
      const Wynik_programu wynik = Uruchom(program, folder.Sciezka(), opcje);
      if (p.przed.empty()) {  // a pipeline's status is cat's
        EXPECT_EQ(wynik.status, 1) << p.nazwa;
      }
      EXPECT_EQ(wynik.wyjscie, p.kolor ? barwny : zwykly) << p.nazwa << ", NO_COLOR=" << no_color;
    }
  }
}

TEST_F(KolorTest, JsonAndQuietOnATerminalHaveNoColour) {
  Na_terminalu wynik = Uruchom_na_terminalu(folder.Sciezka(), {"--color=always", "--format=json", "esc.txt"}, {});
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.ekran.find('\033'), std::string::npos) << wynik.ekran;
  EXPECT_EQ(wynik.ekran.rfind("{\n  \"files\": [\n", 0), 0u) << wynik.ekran;
  wynik = Uruchom_na_terminalu(folder.Sciezka(), {"-q", "dobry.txt"}, {});
  EXPECT_EQ(wynik.status, 0);
  EXPECT_EQ(wynik.ekran, "");
  // A file that cannot be read is told on standard error, with no colour, the screen untouched.
  wynik = Uruchom_na_terminalu(folder.Sciezka(), {"brak.txt"}, {});
  EXPECT_EQ(wynik.status, 2);
  EXPECT_EQ(wynik.ekran, "");
  EXPECT_EQ(wynik.bledy, "catalogue_check: cannot read brak.txt: No such file or directory\n");
}

// Whether process pid is blocked in a read of its standard input (/proc/PID/syscall names the
// call it waits in and its arguments).
bool Czyta_wejscie(pid_t pid) {
  std::ifstream plik("/proc/" + std::to_string(pid) + "/syscall");
  long numer = -1;
  std::string deskryptor;
  plik >> numer >> deskryptor;
  return numer == SYS_read && deskryptor == "0x0";
}

// A coloured report to a terminal that hung up (its master closed, as when the window or the
// connection goes) after the program found it a terminal: one line on standard error and
// status 2, as for any output that could not be written.
TEST_F(KolorTest, ATerminalThatHangsUpBeforeTheReportIsToldOnStandardError) {
  int glowny = -1;
  int podrzedny = -1;
  ASSERT_EQ(openpty(&glowny, &podrzedny, nullptr, nullptr, nullptr), 0);
  int wejscie[2];
  int bledy[2];
  ASSERT_EQ(pipe(wejscie), 0);
  ASSERT_EQ(pipe(bledy), 0);
  std::string nazwa = program;
  std::string opcja = "--color=always";
  std::string plik = "-";
  char* argv[] = {&nazwa[0], &opcja[0], &plik[0], nullptr};
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Not the terminal's session: its hangup sends no SIGHUP here, and the write meets it.
    for (int sygnal = 1; sygnal < NSIG; ++sygnal) signal(sygnal, SIG_DFL);
    if (dup2(wejscie[0], STDIN_FILENO) < 0 || dup2(podrzedny, STDOUT_FILENO) < 0 ||
        dup2(bledy[1], STDERR_FILENO) < 0 || chdir(folder.Sciezka().c_str()) != 0) {
      _exit(126);
    }
    for (int fd : {glowny, podrzedny, wejscie[0], wejscie[1], bledy[0], bledy[1]}) close(fd);
    setenv("LC_ALL", "C.UTF-8", 1);
    alarm(60);
    execv(argv[0], argv);
    _exit(127);
  }
  close(podrzedny);
  close(wejscie[0]);
  close(bledy[1]);
  // Once it waits for its input it has looked at its output; then the terminal goes.
  while (!Czyta_wejscie(pid)) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended before it read";
    usleep(1000);
  }
  close(glowny);
  ASSERT_EQ(write(wejscie[1], z_esc.data(), z_esc.size()), static_cast<ssize_t>(z_esc.size()));
  close(wejscie[1]);
  std::string tekst;
  char kawalek[4096];
  for (ssize_t n; (n = read(bledy[0], kawalek, sizeof kawalek)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    tekst.append(kawalek, static_cast<std::size_t>(n));
  }
  close(bledy[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(tekst, "catalogue_check: cannot write standard output: Input/output error\n");
}

}  // namespace
