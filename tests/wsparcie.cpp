// Test fixtures shared by the suites.
#include "wsparcie.h"

#include <dirent.h>
#include <locale.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Works depth first, because rmdir removes only an empty folder. Errors are ignored, so what
// cannot be removed stays behind without a message.
void Usun_drzewo(const std::string& sciezka) {
  if (DIR* folder = opendir(sciezka.c_str())) {
    while (dirent* wpis = readdir(folder)) {
      const std::string nazwa = wpis->d_name;
      if (nazwa == "." || nazwa == "..") continue;
      const std::string pelna = sciezka + "/" + nazwa;
      struct stat st;
      // lstat does not follow links, so a symbolic link to a folder is unlinked itself and the
      // folder it points to keeps its content.
      if (lstat(pelna.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A test may have taken the folder's permissions away; listing and emptying it needs them
        // back.
        chmod(pelna.c_str(), 0700);
        Usun_drzewo(pelna);
      } else {
        unlink(pelna.c_str());
      }
    }
    closedir(folder);
  }
  rmdir(sciezka.c_str());
}

}  // namespace

std::string Dane(const std::string& nazwa) { return std::string(KATALOG_DANE) + "/" + nazwa; }

std::string Czytaj_plik(const std::string& sciezka) {
  std::ifstream plik(sciezka, std::ios::binary);
  if (!plik) throw std::runtime_error("cannot read " + sciezka);
  std::ostringstream tresc;
  tresc << plik.rdbuf();
  return tresc.str();
}

void Zapisz_plik(const std::string& sciezka, const std::string& tresc) {
  std::ofstream plik(sciezka, std::ios::binary | std::ios::trunc);
  plik << tresc;
  // The flush brings out write errors still waiting in the buffer, which the destructor would
  // swallow.
  if (!plik.flush()) throw std::runtime_error("cannot write " + sciezka);
}

// A symbolic link counts as existing even when its target does not, since lstat looks at the link.
bool Istnieje(const std::string& sciezka) {
  struct stat st;
  return lstat(sciezka.c_str(), &st) == 0;
}

std::string Opis_wpisu(const std::string& sciezka) {
  struct stat st;
  if (lstat(sciezka.c_str(), &st) != 0) return "missing";
  // st_mode is written in decimal and carries type and permissions together: a regular file with
  // mode 0644 gives 33188.
  std::string opis = std::to_string(st.st_mode) + " " + std::to_string(st.st_rdev) + " ";
  if (S_ISLNK(st.st_mode)) {
    char cel[256] = {};
    opis += std::string(cel, static_cast<std::size_t>(readlink(sciezka.c_str(), cel, sizeof cel - 1)));
  } else if (S_ISREG(st.st_mode)) {
    opis += Czytaj_plik(sciezka);
  }
  return opis;
}

// Only the pointer to the name is kept, so the name must outlive the object. The old value is
// copied before setenv can overwrite it, and byla tells a variable set to "" from one that was not
// set.
Zmienna::Zmienna(const char* _nazwa, const std::string& wartosc) : nazwa(_nazwa) {
  if (const char* dawna = std::getenv(nazwa)) {
    poprzednia = dawna;
    byla = true;
  }
  setenv(nazwa, wartosc.c_str(), 1);
}

Zmienna::~Zmienna() {
  if (byla) {
    setenv(nazwa, poprzednia.c_str(), 1);
  } else {
    unsetenv(nazwa);
  }
}

std::string Opcje_asan(const std::string& dodatek) {
  const char* obecne = std::getenv("ASAN_OPTIONS");
  return std::string(obecne != nullptr ? obecne : "") + ":" + dodatek;
}

Folder_tymczasowy::Folder_tymczasowy() {
  const char* tmp = std::getenv("TMPDIR");
  std::string wzor = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/katalog.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy of
  // the pattern.
  std::vector<char> bufor(wzor.begin(), wzor.end());
  bufor.push_back('\0');
  if (mkdtemp(bufor.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  sciezka = bufor.data();
}

Folder_tymczasowy::~Folder_tymczasowy() {
  // Usun_drzewo restores the permissions of subfolders only, so the top folder gets its own here.
  chmod(sciezka.c_str(), 0700);
  Usun_drzewo(sciezka);
}

std::string Folder_tymczasowy::Zawartosc() const { return ::Zawartosc(sciezka); }

std::string Zawartosc(const std::string& sciezka) {
  std::vector<std::string> nazwy;
  if (DIR* folder = opendir(sciezka.c_str())) {
    while (dirent* wpis = readdir(folder)) {
      const std::string nazwa = wpis->d_name;
      if (nazwa != "." && nazwa != "..") nazwy.push_back(nazwa);
    }
    closedir(folder);
  }
  // readdir gives entries in no particular order; sorting makes the result comparable with a fixed
  // string.
  std::sort(nazwy.begin(), nazwy.end());
  std::string wynik;
  for (const std::string& nazwa : nazwy) wynik += (wynik.empty() ? "" : " ") + nazwa;
  return wynik;
}

Klawisze::Klawisze(const std::string& klawisze) {
  char wzor[] = "/tmp/klawisze.XXXXXX";
  plik = mkstemp(wzor);
  if (plik < 0) throw std::runtime_error("mkstemp failed");
  // The file loses its name at once but lives on until its last descriptor is closed, so nothing
  // is left to delete later.
  unlink(wzor);
  if (write(plik, klawisze.data(), klawisze.size()) != static_cast<ssize_t>(klawisze.size())) {
    throw std::runtime_error("cannot write keys");
  }
  // Writing left the offset at the end; without the rewind the first key wait would meet the end
  // of input.
  lseek(plik, 0, SEEK_SET);
  zapisane_stdin = dup(STDIN_FILENO);
  dup2(plik, STDIN_FILENO);
}

Klawisze::~Klawisze() {
  dup2(zapisane_stdin, STDIN_FILENO);
  close(zapisane_stdin);
  close(plik);
}

// After dup2 standard input and plik share one file offset, so the position of plik is the number
// of bytes read through standard input.
long Klawisze::Przeczytane() const { return static_cast<long>(lseek(plik, 0, SEEK_CUR)); }

bool Mozna_jako_nobody(const std::string& program) {
  if (geteuid() != 0) return true;
  // The change of user cannot be undone, so a child process tries it and answers through its exit
  // status. It leaves by _exit, which skips the exit handlers and stream buffers copied from the
  // test process.
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    _exit(setgroups(0, nullptr) == 0 && setgid(uid_nobody) == 0 && setuid(uid_nobody) == 0 &&
                  access(program.c_str(), X_OK) == 0
              ? 0
              : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Na_sciezce(const std::string& program) {
  const char* sciezki = std::getenv("PATH");
  std::istringstream katalogi(sciezki != nullptr ? sciezki : "");
  std::string katalog;
  while (std::getline(katalogi, katalog, ':')) {
    if (access((katalog + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Prepares the files and pipes, forks, sets up the child and executes the command there, while the
// parent collects standard error until it ends and then the exit status. A child that fails in its
// setup exits with 126, one that cannot execute the command with 127.
Wynik_programu Uruchom(const std::string& program, const std::string& folder,
                       const Opcje_uruchomienia& opcje) {
  Folder_tymczasowy wymiana;
  const std::string plik_wejscia = wymiana / "wejscie";
  const std::string plik_wyjscia = opcje.wyjscie_do.empty() ? wymiana / "wyjscie" : opcje.wyjscie_do;
  Zapisz_plik(plik_wejscia, opcje.wejscie);
  std::vector<std::string> polecenie = opcje.przed;
  polecenie.push_back(program);
  polecenie.insert(polecenie.end(), opcje.argumenty.begin(), opcje.argumenty.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of polecenie, which must not change from here until execvp.
  for (std::string& slowo : polecenie) argv.push_back(&slowo[0]);
  argv.push_back(nullptr);
  // The child reads the parent's open file, so its offset afterwards counts the keys taken.
  const int we = open(plik_wejscia.c_str(), O_RDONLY);
  if (we < 0) throw std::runtime_error("cannot open " + plik_wejscia);
  // Standard error comes through a pipe, so that no limit of the program's files cuts it.
  int bledy[2];
  if (pipe(bledy) != 0) throw std::runtime_error("pipe failed");
  int rura[2] = {-1, -1};
  if (opcje.rura_bez_czytelnika) {
    if (pipe(rura) != 0) throw std::runtime_error("pipe failed");
    // Closed before the fork, so that no process holds the reading end and a write to the pipe
    // fails at once.
    close(rura[0]);
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The world of a command a shell starts: default dispositions, nothing blocked.
    for (int sygnal = 1; sygnal < NSIG; ++sygnal) signal(sygnal, SIG_DFL);
    sigset_t zadne;
    sigemptyset(&zadne);
    sigprocmask(SIG_SETMASK, &zadne, nullptr);
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int wy = open(plik_wyjscia.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int bl = bledy[1];
    close(bledy[0]);
    if (wy < 0) _exit(126);
    if (opcje.zamknij_wejscie) {
      close(STDIN_FILENO);
    } else {
      dup2(we, STDIN_FILENO);
    }
    if (opcje.zamknij_wyjscie) {
      close(STDOUT_FILENO);
    } else {
      dup2(opcje.rura_bez_czytelnika ? rura[1] : wy, STDOUT_FILENO);
    }
    if (opcje.zamknij_bledy) {
      close(STDERR_FILENO);
    } else {
      dup2(bl, STDERR_FILENO);
    }
    close(we);
    close(wy);
    close(bl);
    if (rura[1] >= 0) close(rura[1]);
    // The limits are set before the user changes, since raising a hard limit may need the rights
    // given up below.
    if (opcje.limit_rozmiaru >= 0) {
      const rlimit limit = {static_cast<rlim_t>(opcje.limit_rozmiaru),
                            static_cast<rlim_t>(opcje.limit_rozmiaru)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (opcje.limit_stosu >= 0) {
      const rlimit limit = {static_cast<rlim_t>(opcje.limit_stosu), static_cast<rlim_t>(opcje.limit_stosu)};
      if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(126);
    }
    if (opcje.jako_nobody && geteuid() == 0) {
      // Groups go first and the user last: after setuid the process may no longer change its
      // groups.
      if (setgroups(0, nullptr) != 0 || setgid(uid_nobody) != 0 || setuid(uid_nobody) != 0) _exit(126);
    }
    // The timer survives exec, and SIGALRM at its default disposition ends the program; the parent
    // then reports 128 + 14 = 142.
    alarm(opcje.limit_czasu);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (rura[1] >= 0) close(rura[1]);
  // While the parent held a writing end, the loop below would never see the end of the pipe.
  close(bledy[1]);
  std::string tekst_bledow;
  char kawalek[4096];
  // The pipe is drained before waitpid; otherwise a program that fills it would block while the
  // parent waits for its exit.
  for (;;) {
    const ssize_t przeczytane = read(bledy[0], kawalek, sizeof kawalek);
    if (przeczytane < 0 && errno == EINTR) continue;
    if (przeczytane <= 0) break;
    tekst_bledow.append(kawalek, static_cast<std::size_t>(przeczytane));
  }
  close(bledy[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Wynik_programu wynik;
  wynik.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  wynik.wyjscie = opcje.wyjscie_do.empty() ? Czytaj_plik(plik_wyjscia) : "";
  wynik.bledy = tekst_bledow;
  wynik.przeczytane = static_cast<long>(lseek(we, 0, SEEK_CUR));
  close(we);
  return wynik;
}

Wynik_programu Uruchom(const std::string& program, const std::string& folder,
                       const std::string& wejscie, bool zamknij_wejscie) {
  Opcje_uruchomienia opcje;
  opcje.wejscie = wejscie;
  opcje.zamknij_wejscie = zamknij_wejscie;
  return Uruchom(program, folder, opcje);
}

Bufor_porcjami::Bufor_porcjami(const std::string& _tekst, std::size_t _porcja, bool _moze_szukac,
                               std::size_t _blad_od)
    : tekst(_tekst),
      porcja(_porcja),
      moze_szukac(_moze_szukac),
      blad_od(std::min(_blad_od, _tekst.size())) {
  // From here on tekst is one character longer than the text, which seekoff subtracts again.
  tekst.push_back('\0');  // so that &tekst[0] is valid for an empty text too
  Ustaw(0, 0);
}

// Lends the next piece from the current offset, cut at blad_od. For "abcde" with porcja 2 the
// pieces are "ab", "cd", "e", then the end; with blad_od 3 they are "ab", "c", then the end. A
// porcja of 0 would leave no character to return, so it must be at least 1.
Bufor_porcjami::int_type Bufor_porcjami::underflow() {
  const std::size_t pozycja = static_cast<std::size_t>(gptr() - eback());
  if (pozycja >= blad_od) return traits_type::eof();
  Ustaw(pozycja, std::min(porcja, blad_od - pozycja));
  return traits_type::to_int_type(*gptr());
}

// Only moves relative to the current position are served: from offset 4, a move of -3 gives 1. The
// offset just past the last character is allowed. The emptied get area makes the next read go
// through underflow.
Bufor_porcjami::pos_type Bufor_porcjami::seekoff(off_type przesuniecie,
                                                 std::ios_base::seekdir kierunek,
                                                 std::ios_base::openmode) {
  if (!moze_szukac || kierunek != std::ios_base::cur) return pos_type(off_type(-1));
  const off_type cel = (gptr() - eback()) + przesuniecie;
  if (cel < 0 || cel > static_cast<off_type>(tekst.size() - 1)) return pos_type(off_type(-1));
  Ustaw(static_cast<std::size_t>(cel), 0);
  return pos_type(cel);
}

// The area's start stays at the start of the text, so gptr() - eback() is the absolute offset that
// underflow and seekoff rely on.
void Bufor_porcjami::Ustaw(std::size_t pozycja, std::size_t ile) {
  setg(&tekst[0], &tekst[0] + pozycja, &tekst[0] + pozycja + ile);
}

bool Jest_lokalizacja(const char* nazwa) {
  // newlocale only builds a locale object, so asking leaves the process's own locale as it was.
  const locale_t lokalizacja = newlocale(LC_CTYPE_MASK, nazwa, static_cast<locale_t>(0));
  if (lokalizacja == static_cast<locale_t>(0)) return false;
  freelocale(lokalizacja);
  return true;
}

Lokalizacja::Lokalizacja(const char* nazwa) : jest(std::setlocale(LC_CTYPE, nazwa) != nullptr) {}

Lokalizacja::~Lokalizacja() { std::setlocale(LC_CTYPE, "C"); }

// The line must exist and end in a newline. For wiersz 3 the loop runs twice and od lands just
// after the second newline; the rest is taken from the old line's own newline, so nowy comes
// without one.
std::string Przyklad_z_wierszem(int wiersz, const std::string& nowy) {
  const std::string plik = Czytaj_plik(Dane("przyklad.txt"));
  std::size_t od = 0;
  for (int i = 1; i < wiersz; ++i) od = plik.find('\n', od) + 1;
  return plik.substr(0, od) + nowy + plik.substr(plik.find('\n', od));
}
