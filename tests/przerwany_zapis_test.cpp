// The save of each program interrupted from outside at each of its system calls, under strace:
// killed as the call begins (SIGKILL, and SIGINT, SIGTERM and SIGHUP at their default
// dispositions), or the call failed with EIO; on a file system with unnamed files and on one
// without (the open of the unnamed file failed with EOPNOTSUPP). Whatever happens, the target
// holds the earlier file or the complete new one, nothing is left beside it but in the one case
// the design allows, and a failure is reported, naming the folder when it is the folder's. Then
// the named file's takeover for each errno that means no unnamed files, the change of owner
// that may be refused (EPERM) but may not otherwise fail, and every catchable signal held from
// the naming until the folder's sync.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "programy.h"
#include "wsparcie.h"

namespace {

const std::string wczesniejszy = "earlier\n";

// One system call of a traced run: its name, which call of that name it was, and its line.
struct Wywolanie {
  std::string nazwa;
  int ktore;
  std::string wiersz;
};

// The system calls a save makes, as strace names them.
const char* const sledzone =
    "openat,faccessat2,fchown,fchmod,write,fsync,fdatasync,linkat,renameat,renameat2,rename,close,unlinkat";

// Whether a traced call belongs to the save of target cel in folder: the opens of the folder and
// of the file to write, what is written to or synced on either, their closes, the naming and
// the renaming. The program's other calls (its listing, the reloader's read) are left out.
bool Czesc_zapisu(const std::string& nazwa, const std::string& wiersz, const std::string& folder,
                  const std::string& cel) {
  const bool w_folderze = wiersz.find("<" + folder + ">") != std::string::npos ||
                          wiersz.find("<" + folder + "/#") != std::string::npos ||
                          wiersz.find("<" + folder + "/" + cel + ".") != std::string::npos;
  if (nazwa == "openat") {
    const std::size_t wynik = wiersz.rfind(" = ");
    if (wynik == std::string::npos || wiersz.find("<" + folder, wynik) == std::string::npos) return false;
    return wiersz.find("O_DIRECTORY") != std::string::npos || wiersz.find("O_TMPFILE") != std::string::npos ||
           wiersz.find("O_CREAT") != std::string::npos;
  }
  if (nazwa == "linkat" || nazwa == "renameat" || nazwa == "renameat2" || nazwa == "rename" ||
      nazwa == "unlinkat") {
    return wiersz.find(folder) != std::string::npos;
  }
  return w_folderze;
}

// Resets folder to what the program starts from: its input, and an earlier file in its target.
void Stan_poczatkowy(const Program& program, const Folder_tymczasowy& folder) {
  std::istringstream wpisy(folder.Zawartosc());
  std::string wpis;
  while (wpisy >> wpis) unlink((folder / wpis).c_str());
  Przygotuj(program, folder);
  Zapisz_plik(folder / program.cel, wczesniejszy);
}

// The entries of folder besides the program's input and its target.
std::vector<std::string> Pozostale(const Program& program, const Folder_tymczasowy& folder) {
  std::vector<std::string> pozostale;
  std::istringstream wpisy(folder.Zawartosc());
  std::string wpis;
  while (wpisy >> wpis) {
    if (wpis != program.cel && !(program.czyta && wpis == "proba1.txt")) pozostale.push_back(wpis);
  }
  return pozostale;
}

// A run of program under strace that traces the save's calls; bez_nienazwanych fails the open of
// the unnamed file (its call number, or 0 for none).
std::vector<std::string> Strace(const std::string& wyjscie, int bez_nienazwanych) {
  std::vector<std::string> polecenie = {"strace", "-o", wyjscie, "-y", "-s", "256"};
  if (bez_nienazwanych > 0) {
    polecenie.push_back("-e");
    polecenie.push_back("inject=openat:error=EOPNOTSUPP:when=" + std::to_string(bez_nienazwanych));
  }
  return polecenie;
}

// Whether w is the check that an unnamed file can be named later, through /proc.
bool Sprawdza_nazwanie(const Wywolanie& w) {
  return w.nazwa == "faccessat2" && w.wiersz.find("\"/proc/self/fd/") != std::string::npos;
}

struct Przebieg {
  std::vector<Wywolanie> zapisu;  // the save's calls, in order
  int nienazwany = 0;             // the number of the openat that made the unnamed file
  std::string folder;              // the folder of the traced run
  std::string bledy;
  int status = -1;
};

// Traces one run of program: which calls its save makes.
Przebieg Przebieg_zapisu(const Program& program, int bez_nienazwanych) {
  Folder_tymczasowy folder, slad;
  Stan_poczatkowy(program, folder);
  Opcje_uruchomienia opcje;
  opcje.przed = Strace(slad / "slad", bez_nienazwanych);
  opcje.przed.push_back("-e");
  opcje.przed.push_back(std::string("trace=") + sledzone);
  const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
  Przebieg przebieg;
  przebieg.folder = folder.Sciezka();
  przebieg.status = wynik.status;
  przebieg.bledy = wynik.bledy;
  std::istringstream wiersze(Czytaj_plik(slad / "slad"));
  std::string wiersz;
  std::map<std::string, int> licznik;  // the calls of each name so far
  while (std::getline(wiersze, wiersz)) {
    const std::size_t nawias = wiersz.find('(');
    if (nawias == std::string::npos || wiersz.compare(0, 3, "---") == 0 || wiersz.compare(0, 3, "+++") == 0) continue;
    const std::string nazwa = wiersz.substr(0, nawias);
    const int ktore = ++licznik[nazwa];
    if (nazwa == "openat" && wiersz.find("O_TMPFILE") != std::string::npos) przebieg.nienazwany = ktore;
    if (Czesc_zapisu(nazwa, wiersz, folder.Sciezka(), program.cel)) {
      przebieg.zapisu.push_back({nazwa, ktore, wiersz});
    }
  }
  return przebieg;
}

std::string Nazwa_sygnalu(int sygnal) {
  switch (sygnal) {
    case SIGKILL: return "KILL";
    case SIGINT: return "INT";
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    default: return std::to_string(sygnal);
  }
}

struct Tryb {
  std::string nazwa;
  const Program* program;
  bool bez_nienazwanych;  // the file system has no unnamed files
  int sygnal;             // the signal sent as a call begins, or 0: the call fails with EIO
};

std::string Nazwa_trybu(const testing::TestParamInfo<Tryb>& info) { return info.param.nazwa; }
void PrintTo(const Tryb& tryb, std::ostream* wyjscie) { *wyjscie << tryb.nazwa; }

class PrzerwanyZapisTest : public testing::TestWithParam<Tryb> {};

// The reason a save gives when call w fails with error: the folder named when the failure is
// the folder's, not the file's.
std::string Przyczyna(const Wywolanie& w, const std::string& folder, const std::string& blad) {
  const bool folderu = w.wiersz.find("<" + folder + ">)") != std::string::npos;
  if (w.nazwa == "openat" && w.wiersz.find("O_DIRECTORY") != std::string::npos) {
    return "cannot open the folder '.': " + blad;
  }
  if (w.nazwa == "openat" || w.nazwa == "linkat") return "cannot create a file in the folder '.': " + blad;
  if (w.nazwa == "renameat") return "cannot rename a file in the folder '.': " + blad;
  if (w.nazwa == "fsync" && folderu) return "cannot sync the folder '.': " + blad;
  return blad;
}

// Whether a traced run synced folder: fsync(3</tmp/katalog.X>)   = 0.
bool Zsynchronizowany(const std::string& slad, const std::string& folder) {
  std::istringstream wiersze(slad);
  std::string wiersz;
  const std::string udany = "= 0";
  while (std::getline(wiersze, wiersz)) {
    if (wiersz.compare(0, 6, "fsync(") == 0 && wiersz.find("<" + folder + ">)") != std::string::npos &&
        wiersz.size() > udany.size() && wiersz.compare(wiersz.size() - udany.size(), udany.size(), udany) == 0) {
      return true;
    }
  }
  return false;
}

TEST_P(PrzerwanyZapisTest, LeavesTheEarlierFileOrTheNewOneAndNothingElse) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found: the interrupted saves are not tested";
  const Tryb& tryb = GetParam();
  const Program& program = *tryb.program;
  // The leak checker cannot work under ptrace; leaks are the other tests' concern.
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  const std::string nowy = Czytaj_plik(Dane("proba1.txt"));

  const Przebieg wzor = Przebieg_zapisu(program, 0);
  if (wzor.status != 0) GTEST_SKIP() << "strace cannot trace the programs here: " << wzor.bledy;
  ASSERT_GT(wzor.nienazwany, 0) << "no unnamed file: this file system has none";
  const Przebieg przebieg = tryb.bez_nienazwanych ? Przebieg_zapisu(program, wzor.nienazwany) : wzor;
  ASSERT_EQ(przebieg.status, 0) << przebieg.bledy;
  ASSERT_GT(przebieg.zapisu.size(), 90u);

  // The steps that order the guarantees: the temporary name made (the unnamed file's naming,
  // or the named file's creation), the rename, and the folder's sync after it.
  const std::size_t brak = przebieg.zapisu.size();
  std::size_t nazwanie = brak, przemianowanie = brak, synchronizacja = brak;
  for (std::size_t i = 0; i < przebieg.zapisu.size(); ++i) {
    const Wywolanie& w = przebieg.zapisu[i];
    if (w.nazwa == "linkat" || (w.nazwa == "openat" && w.wiersz.find("O_CREAT") != std::string::npos)) {
      nazwanie = i;
    }
    if (w.nazwa == "renameat") przemianowanie = i;
    if (w.nazwa == "fsync" && i > przemianowanie && przemianowanie != brak) synchronizacja = i;
  }
  ASSERT_LT(nazwanie, przemianowanie) << "the save makes no temporary name before its rename";
  ASSERT_LT(przemianowanie, synchronizacja) << "the save does not sync the folder after the rename";

  Folder_tymczasowy folder, slad;
  int przebiegi = 0;
  for (std::size_t i = 0; i < przebieg.zapisu.size(); ++i) {
    const Wywolanie& w = przebieg.zapisu[i];
    // With EIO and SIGKILL every call is tried; the catchable signals take every call but the
    // writes between the first and the last, which meet the same code.
    const bool wpis_w_srodku = w.nazwa == "write" && i > 0 && przebieg.zapisu[i - 1].nazwa == "write" &&
                               i + 1 < przebieg.zapisu.size() && przebieg.zapisu[i + 1].nazwa == "write";
    if (tryb.sygnal != 0 && tryb.sygnal != SIGKILL && wpis_w_srodku) continue;
    // Without unnamed files the failed open stays injected; the named file's own open is not tried.
    if (tryb.bez_nienazwanych && w.nazwa == "openat") continue;
    const std::string akcja = tryb.sygnal != 0 ? "signal=" + Nazwa_sygnalu(tryb.sygnal) : "error=EIO";
    const std::string opis = w.nazwa + " #" + std::to_string(w.ktore) + " (" + akcja + "): " + w.wiersz;

    Stan_poczatkowy(program, folder);
    Opcje_uruchomienia opcje;
    opcje.przed = Strace(slad / "przerwany", tryb.bez_nienazwanych ? wzor.nienazwany : 0);
    opcje.przed.push_back("-e");
    opcje.przed.push_back("inject=" + w.nazwa + ":" + akcja + ":when=" + std::to_string(w.ktore));
    const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
    ++przebiegi;

    const std::string cel = Czytaj_plik(folder / program.cel);
    const std::vector<std::string> pozostale = Pozostale(program, folder);
    // Up to the rename the earlier file stays; from it on, the new one is in place.
    const bool po_przemianowaniu = i > przemianowanie;
    if (tryb.sygnal == SIGKILL) {
      ASSERT_EQ(wynik.status, 128 + SIGKILL) << opis;
      ASSERT_EQ(cel, po_przemianowaniu ? nowy : wczesniejszy) << opis;
      // A kill after the finished unnamed file got its temporary name and before the rename leaves
      // that file, complete; without unnamed files a kill while the named file exists leaves
      // it too.
      const bool nazwany_gotowy = !tryb.bez_nienazwanych && i > nazwanie && i <= przemianowanie;
      const bool moze_zostac = nazwany_gotowy || (tryb.bez_nienazwanych && !po_przemianowaniu);
      ASSERT_LE(pozostale.size(), moze_zostac ? 1u : 0u) << opis << "\n" << folder.Zawartosc();
      if (!pozostale.empty()) {
        const std::string przedrostek = std::string(program.cel) + ".";
        ASSERT_EQ(pozostale[0].size(), przedrostek.size() + 6) << opis << pozostale[0];
        ASSERT_EQ(pozostale[0].compare(0, przedrostek.size(), przedrostek), 0) << opis << pozostale[0];
      }
      if (nazwany_gotowy) {
        ASSERT_EQ(pozostale.size(), 1u) << opis;
        ASSERT_EQ(Czytaj_plik(folder / pozostale[0]), nowy) << opis;
      }
    } else if (tryb.sygnal != 0) {
      ASSERT_EQ(wynik.status, 128 + tryb.sygnal) << opis;
      ASSERT_TRUE(pozostale.empty()) << opis << "\n" << folder.Zawartosc();
      // Signals are held from the making of the temporary name until the folder is synced:
      // the save completes first, its last sync included.
      const bool wstrzymany = i >= nazwanie && i < synchronizacja;
      ASSERT_EQ(cel, i >= nazwanie ? nowy : wczesniejszy) << opis;
      if (wstrzymany) {
        ASSERT_TRUE(Zsynchronizowany(Czytaj_plik(slad / "przerwany"), folder.Sciezka())) << opis;
      }
    } else if (Sprawdza_nazwanie(w)) {
      // Where the unnamed file could not be named, the named one takes its place.
      ASSERT_EQ(wynik.status, 0) << opis << wynik.bledy;
      ASSERT_TRUE(pozostale.empty()) << opis << "\n" << folder.Zawartosc();
      ASSERT_EQ(cel, nowy) << opis;
    } else {
      ASSERT_TRUE(pozostale.empty()) << opis << "\n" << folder.Zawartosc();
      ASSERT_EQ(cel, po_przemianowaniu ? nowy : wczesniejszy) << opis;
      // A failure of the written file itself (its owner, its bits, a write, its sync, its
      // close) comes before the rename, so that it never leaves that file in place of the
      // earlier one.
      const bool pliku = (w.nazwa == "fchown" || w.nazwa == "fchmod" || w.nazwa == "write" || w.nazwa == "fsync" ||
                          w.nazwa == "close") &&
                         w.wiersz.find("<" + przebieg.folder + "/") != std::string::npos;
      if (pliku) {
        ASSERT_EQ(cel, wczesniejszy) << opis << ": the file was in place before its own failure";
      }
      // Every failure of the save itself is reported: the writing, the syncs, the naming, the
      // closing of the written file (before the rename) and the renaming.
      if (!po_przemianowaniu || i == synchronizacja) {
        ASSERT_EQ(wynik.status, 1) << opis;
      }
      if (wynik.status == 0) {
        ASSERT_EQ(wynik.bledy, "") << opis;
      } else {
        ASSERT_EQ(wynik.status, 1) << opis;
        ASSERT_EQ(wynik.bledy, std::string(program.nazwa) + ": cannot write " + program.cel + ": " +
                                   Przyczyna(w, przebieg.folder, "Input/output error") + "\n")
            << opis;
      }
    }
  }
  std::cerr << przebiegi << " interrupted runs of " << program.nazwa << '\n';
}

std::vector<Tryb> Tryby() {
  std::vector<Tryb> tryby;
  for (const Program& program : programy) {
    for (bool bez : {false, true}) {
      for (int sygnal : {SIGKILL, SIGINT, SIGTERM, SIGHUP, 0}) {
        tryby.push_back({std::string(program.czyta ? "Reloader" : "Builder") + (bez ? "BezNienazwanych" : "") +
                             (sygnal != 0 ? "Sig" + Nazwa_sygnalu(sygnal) : std::string("EIO")),
                         &program, bez, sygnal});
      }
    }
  }
  return tryby;
}

INSTANTIATE_TEST_SUITE_P(Programy, PrzerwanyZapisTest, testing::ValuesIn(Tryby()), Nazwa_trybu);

TEST(JedenZapisTest, WritesEachLineOnceAndSyncsTwice) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  for (const Program& program : programy) {
    const Przebieg przebieg = Przebieg_zapisu(program, 0);
    if (przebieg.status != 0) GTEST_SKIP() << "strace cannot trace the programs here: " << przebieg.bledy;
    int zapisy = 0, synchronizacje = 0;
    std::string tresc;
    for (const Wywolanie& w : przebieg.zapisu) {
      if (w.nazwa == "write") {
        ++zapisy;
        // write(4</folder/#123>(deleted), "<Kod_klasy>1\n", 13) = 13: one whole line each.
        const std::size_t od = w.wiersz.find(", \"");
        const std::size_t do_ = w.wiersz.rfind("\", ");
        ASSERT_NE(od, std::string::npos) << w.wiersz;
        const std::string tekst = w.wiersz.substr(od + 3, do_ - od - 3);
        EXPECT_EQ(tekst.size() >= 2 ? tekst.substr(tekst.size() - 2) : tekst, "\\n") << w.wiersz;
        EXPECT_EQ(tekst.find("\\n"), tekst.size() - 2) << w.wiersz;
      }
      if (w.nazwa == "fsync" || w.nazwa == "fdatasync") ++synchronizacje;
    }
    const std::string plik = Czytaj_plik(Dane("proba1.txt"));
    EXPECT_EQ(zapisy, static_cast<int>(std::count(plik.begin(), plik.end(), '\n'))) << program.nazwa;
    EXPECT_EQ(synchronizacje, 2) << program.nazwa << ": the file, then its folder";
  }
}

// Where unnamed files cannot be had (the open of one fails with an errno that says so) or
// cannot be named (no /proc), the save takes the named temporary file through every step: the
// bits of the file it replaces, or of a new file under the umask. Any other failure of the open
// is the folder's, and fails the save.
TEST(BezNienazwanychTest, TheNamedFileTakesOverWhereUnnamedFilesCannotBeHadOrNamed) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  const Program& builder = programy[0];
  struct Przypadek {
    const char* blad;
    bool przy_sprawdzeniu;  // injected in the check that the file can be named, not in its open
    const char* przyczyna;  // of the failure, or null: the named file takes over
  };
  const Przypadek przypadki[] = {
      {"EOPNOTSUPP", false, nullptr},
      {"EISDIR", false, nullptr},
      {"EINVAL", false, nullptr},
      {"ENOENT", true, nullptr},
      {"EACCES", false, "cannot create a file in the folder '.': Permission denied"},
      {"ENOSPC", false, "cannot create a file in the folder '.': No space left on device"},
  };
  const std::string nowy = Czytaj_plik(Dane("proba1.txt"));
  const mode_t maska = umask(027);
  for (const Przypadek& c : przypadki) {
    for (const bool istnieje : {false, true}) {
      const std::string opis = std::string(c.blad) + (istnieje ? ", a file of 0604" : ", a new file under umask 027");
      Folder_tymczasowy folder, slad;
      // Prepares the folder: an earlier file of 0604, or none.
      const auto przygotuj = [&] {
        unlink((folder / "proba1.txt").c_str());
        if (istnieje) {
          Zapisz_plik(folder / "proba1.txt", wczesniejszy);
          chmod((folder / "proba1.txt").c_str(), 0604);
        }
      };
      // Which openat and which faccessat2 of a clean run open the unnamed file and check it.
      przygotuj();
      Opcje_uruchomienia opcje;
      opcje.przed = {"strace", "-o", slad / "wzor", "-e", "trace=openat,faccessat2"};
      ASSERT_EQ(Uruchom(builder.sciezka, folder.Sciezka(), opcje).status, 0) << opis;
      std::istringstream wiersze(Czytaj_plik(slad / "wzor"));
      int otwarcia = 0, sprawdzenia = 0, nienazwany = 0, sprawdzenie = 0;
      for (std::string wiersz; std::getline(wiersze, wiersz);) {
        if (wiersz.compare(0, 7, "openat(") == 0) {
          ++otwarcia;
          if (wiersz.find("O_TMPFILE") != std::string::npos) nienazwany = otwarcia;
        }
        if (wiersz.compare(0, 11, "faccessat2(") == 0) {
          ++sprawdzenia;
          if (wiersz.find("\"/proc/self/fd/") != std::string::npos) sprawdzenie = sprawdzenia;
        }
      }
      ASSERT_GT(nienazwany, 0) << "no unnamed file: this file system has none";
      ASSERT_GT(sprawdzenie, 0) << "the unnamed file is not checked before it is written";
      przygotuj();
      opcje.przed = {"strace", "-o", slad / "slad", "-e", "trace=openat,faccessat2", "-e",
                     std::string("inject=") + (c.przy_sprawdzeniu ? "faccessat2" : "openat") + ":error=" + c.blad +
                         ":when=" + std::to_string(c.przy_sprawdzeniu ? sprawdzenie : nienazwany)};
      const Wynik_programu wynik = Uruchom(builder.sciezka, folder.Sciezka(), opcje);
      EXPECT_EQ(folder.Zawartosc(), istnieje || c.przyczyna == nullptr ? "proba1.txt" : "") << opis;
      if (c.przyczyna != nullptr) {
        EXPECT_EQ(wynik.status, 1) << opis;
        EXPECT_EQ(wynik.bledy, std::string("catalogue_builder: cannot write proba1.txt: ") + c.przyczyna + "\n")
            << opis;
        if (istnieje) {
          EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), wczesniejszy) << opis;
        }
        continue;
      }
      EXPECT_EQ(wynik.status, 0) << opis << "\n" << wynik.bledy;
      EXPECT_NE(Czytaj_plik(slad / "slad").find("\"proba1.txt.") , std::string::npos)
          << opis << ": the named temporary file was not created";
      EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), nowy) << opis;
      struct stat st;
      ASSERT_EQ(stat((folder / "proba1.txt").c_str(), &st), 0) << opis;
      EXPECT_EQ(st.st_mode & 07777, istnieje ? 0604u : 0640u) << opis << ": " << std::oct << (st.st_mode & 07777);
    }
  }
  umask(maska);
}

// The change of the new file's owner and group to the earlier file's: where the process may
// not give them (EPERM) the save goes on and the file keeps what a new file gets; any other
// failure fails the save with its errno and leaves the earlier file. On both paths: with
// unnamed files, and without them (their open failed with EOPNOTSUPP).
TEST(WlascicielTest, OnlyEpermFromTheChangeOfOwnerLetsTheSaveGoOn) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  const Program& builder = programy[0];
  const std::string nowy = Czytaj_plik(Dane("proba1.txt"));
  struct Przypadek {
    const char* blad;
    const char* przyczyna;  // of the failure, or null: saved
  };
  const Przypadek przypadki[] = {
      {"EPERM", nullptr},
      {"EIO", "Input/output error"},
      {"EINVAL", "Invalid argument"},
      {"EROFS", "Read-only file system"},
  };
  const Przebieg wzor = Przebieg_zapisu(builder, 0);
  if (wzor.status != 0) GTEST_SKIP() << "strace cannot trace the programs here: " << wzor.bledy;
  ASSERT_GT(wzor.nienazwany, 0) << "no unnamed file: this file system has none";
  const int zmiany = static_cast<int>(std::count_if(wzor.zapisu.begin(), wzor.zapisu.end(),
                                                    [](const Wywolanie& w) { return w.nazwa == "fchown"; }));
  ASSERT_EQ(zmiany, 1) << "a save over an earlier file gives the new file its owner once";
  for (bool bez_nienazwanych : {false, true}) {
    for (const Przypadek& c : przypadki) {
      const std::string opis = std::string(c.blad) + (bez_nienazwanych ? ", without unnamed files" : "");
      Folder_tymczasowy folder, slad;
      Stan_poczatkowy(builder, folder);
      Opcje_uruchomienia opcje;
      opcje.przed = Strace(slad / "slad", bez_nienazwanych ? wzor.nienazwany : 0);
      opcje.przed.push_back("-e");
      opcje.przed.push_back(std::string("inject=fchown:error=") + c.blad + ":when=1");
      const Wynik_programu wynik = Uruchom(builder.sciezka, folder.Sciezka(), opcje);
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
      if (c.przyczyna == nullptr) {
        EXPECT_EQ(wynik.status, 0) << opis << "\n" << wynik.bledy;
        EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), nowy) << opis;
      } else {
        EXPECT_EQ(wynik.status, 1) << opis;
        EXPECT_EQ(wynik.bledy, std::string("catalogue_builder: cannot write proba1.txt: ") + c.przyczyna + "\n")
            << opis;
        EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), wczesniejszy) << opis;
      }
      // The call injected into is the save's own, on the file it writes in the folder.
      const std::string wpis = Czytaj_plik(slad / "slad");
      const std::size_t zmiana = wpis.find("\nfchown(");
      ASSERT_NE(zmiana, std::string::npos) << opis;
      const std::string wiersz = wpis.substr(zmiana + 1, wpis.find('\n', zmiana + 1) - zmiana - 1);
      EXPECT_NE(wiersz.find("<" + folder.Sciezka() + "/"), std::string::npos) << opis << ": " << wiersz;
      EXPECT_NE(wiersz.find(std::string(c.blad) + " (") , std::string::npos) << opis << ": " << wiersz;
      EXPECT_NE(wiersz.find("(INJECTED)"), std::string::npos) << opis << ": " << wiersz;
    }
  }
}

// The name strace gives signal in a mask: HUP, ..., IO, PWR, SYS, RTMIN, RT_1 ... RT_32.
std::string Nazwa_w_masce(int sygnal) {
  if (sygnal == SIGIO) return "IO";
  if (sygnal >= 32) return sygnal == 32 ? "RTMIN" : "RT_" + std::to_string(sygnal - 32);
  return sigabbrev_np(sygnal);
}

// The signals that can be held and that nothing but the save's own hold keeps from acting: all
// but SIGKILL and SIGSTOP, the faults of the program itself, and the two the C library keeps
// for its threads (32 and 33).
std::vector<int> Sygnaly_do_wstrzymania() {
  std::vector<int> sygnaly;
  for (int sygnal = 1; sygnal <= 64; ++sygnal) {
    switch (sygnal) {
      case SIGKILL: case SIGSTOP: case SIGSEGV: case SIGBUS: case SIGFPE: case SIGILL: case SIGTRAP:
      case SIGSYS: case 32: case 33:
        continue;
      default:
        sygnaly.push_back(sygnal);
    }
  }
  return sygnaly;
}

TEST(WstrzymaneSygnalyTest, EveryCatchableSignalIsHeldFromTheNamingUntilTheFolderIsSynced) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  const Program& builder = programy[0];
  const std::string nowy = Czytaj_plik(Dane("proba1.txt"));
  // The mask of the hold, as one traced save sets it: every signal above, checked by name.
  {
    Folder_tymczasowy folder, slad;
    Opcje_uruchomienia opcje;
    opcje.przed = {"strace", "-o", slad / "slad", "-y", "-e", "trace=rt_sigprocmask,linkat,renameat,fsync"};
    ASSERT_EQ(Uruchom(builder.sciezka, folder.Sciezka(), opcje).status, 0);
    std::istringstream wiersze(Czytaj_plik(slad / "slad"));
    std::string wiersz, maska, kolejnosc;
    while (std::getline(wiersze, wiersz)) {
      const std::string wstrzymanie = "rt_sigprocmask(SIG_BLOCK, ";
      if (wiersz.compare(0, wstrzymanie.size(), wstrzymanie) == 0) {
        maska = wiersz.substr(wstrzymanie.size(), wiersz.find(']') + 1 - wstrzymanie.size());
        kolejnosc += "hold ";
      }
      if (wiersz.compare(0, 23, "rt_sigprocmask(SIG_SETM") == 0) kolejnosc += "release ";
      if (wiersz.compare(0, 7, "linkat(") == 0) kolejnosc += "name ";
      if (wiersz.compare(0, 9, "renameat(") == 0) kolejnosc += "rename ";
      if (wiersz.find("fsync(") == 0 && wiersz.find("<" + folder.Sciezka() + ">)") != std::string::npos) {
        kolejnosc += "sync ";
      }
    }
    EXPECT_NE(kolejnosc.find("hold name rename sync release "), std::string::npos) << kolejnosc;
    ASSERT_FALSE(maska.empty()) << "no signal is held";
    // "~[A B]" holds all but A and B; "[A B]" holds A and B.
    const bool dopelnienie = maska[0] == '~';
    std::istringstream nazwy(maska.substr(dopelnienie ? 2 : 1, maska.size() - (dopelnienie ? 3 : 2)));
    std::vector<std::string> wymienione;
    for (std::string nazwa; nazwy >> nazwa;) wymienione.push_back(nazwa);
    for (int sygnal : Sygnaly_do_wstrzymania()) {
      const bool wymieniony =
          std::find(wymienione.begin(), wymienione.end(), Nazwa_w_masce(sygnal)) != wymienione.end();
      EXPECT_NE(wymieniony, dopelnienie) << "signal " << sygnal << " (" << Nazwa_w_masce(sygnal)
                                         << ") is not held: " << maska;
    }
  }
  // Each signal whose default action ends the process, sent as the rename begins: the save
  // completes, the folder's sync included, and then the signal ends the program.
  const rlimit bez_zrzutu = {0, 0};
  rlimit zrzut;
  getrlimit(RLIMIT_CORE, &zrzut);
  setrlimit(RLIMIT_CORE, &bez_zrzutu);  // a signal that dumps core leaves no core file behind
  for (int sygnal : Sygnaly_do_wstrzymania()) {
    if (sygnal == SIGCHLD || sygnal == SIGCONT || sygnal == SIGURG || sygnal == SIGWINCH || sygnal == SIGTSTP ||
        sygnal == SIGTTIN || sygnal == SIGTTOU) {
      continue;  // ignored or stopping by default: only the mask above shows them held
    }
    const std::string opis = "signal " + std::to_string(sygnal) + " (" + Nazwa_w_masce(sygnal) + ")";
    Folder_tymczasowy folder, slad;
    Zapisz_plik(folder / "proba1.txt", wczesniejszy);
    Opcje_uruchomienia opcje;
    opcje.przed = {"strace", "-o", slad / "slad", "-y", "-e", "trace=fsync,renameat",
                   "-e", "inject=renameat:signal=" + std::to_string(sygnal) + ":when=1"};
    const Wynik_programu wynik = Uruchom(builder.sciezka, folder.Sciezka(), opcje);
    // Both programs ignore SIGPIPE and SIGXFSZ, so that a failed write is told by its error.
    EXPECT_EQ(wynik.status, sygnal == SIGPIPE || sygnal == SIGXFSZ ? 0 : 128 + sygnal) << opis;
    EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), nowy) << opis;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
    EXPECT_TRUE(Zsynchronizowany(Czytaj_plik(slad / "slad"), folder.Sciezka())) << opis << ": the folder was not synced";
  }
  setrlimit(RLIMIT_CORE, &zrzut);
}

}  // namespace
