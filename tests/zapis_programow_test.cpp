// The saves of both programs as a user meets them: targets that must not be replaced, a file
// size limit with SIGXFSZ at its default, and standard output or descriptors lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "programy.h"
#include "wsparcie.h"

namespace {

// Short and unlike the saved catalogue, so reading the target back tells a kept file from a
// replaced one.
const std::string wczesniejszy = "earlier\n";

// One kind of target that no save may replace. przygotuj makes it at the target's path and
// returns "" or why the case cannot be made here.
struct Cel {
  // Becomes the end of a gtest test name, so it holds letters only.
  const char* nazwa;
  bool jako_nobody;  // the folder and its files belong to an ordinary user, who runs the program
  // Runs after the folder has been given to nobody and before the target is, so a target it makes
  // still has this process as its owner when it returns.
  std::function<std::string(const Folder_tymczasowy&, const std::string&)> przygotuj;
  const char* przyczyna;
};

// The folder is '.' because the program runs inside it and is given a bare file name as its
// target.
const char* const folder_tylko_do_odczytu = "cannot create a file in the folder '.': Permission denied";

// The cases that rest on permission bits run as nobody, since root is not stopped by those bits.
// The others rest on the kind of entry, which holds for root too.
const Cel cele[] = {
    {"ReadOnlyFile", true,
     [](const Folder_tymczasowy&, const std::string& cel) {
       Zapisz_plik(cel, wczesniejszy);
       chmod(cel.c_str(), 0444);
       return std::string();
     },
     "Permission denied"},
    {"NewFileInAReadOnlyFolder", true,
     [](const Folder_tymczasowy& folder, const std::string&) {
       // No target is made: the later chown of it fails unnoticed, and its description is
       // "missing" both before and after the run.
       chmod(folder.Sciezka().c_str(), 0555);
       return std::string();
     },
     folder_tylko_do_odczytu},
    // The file may be written; its folder, where the new file would be made, may not.
    {"WritableFileInAReadOnlyFolder", true,
     [](const Folder_tymczasowy& folder, const std::string& cel) {
       Zapisz_plik(cel, wczesniejszy);
       chmod(cel.c_str(), 0666);
       // Last, because an ordinary user could no longer create the target once the folder is
       // read-only.
       chmod(folder.Sciezka().c_str(), 0555);
       return std::string();
     },
     folder_tylko_do_odczytu},
    {"Fifo", false,
     [](const Folder_tymczasowy&, const std::string& cel) {
       return mkfifo(cel.c_str(), 0666) == 0 ? "" : "mkfifo failed";
     },
     "Not a regular file"},
    {"SymbolicLinkToAFifo", false,
     [](const Folder_tymczasowy& folder, const std::string& cel) {
       // The link holds the bare name "fifo", which is resolved from the link's own folder.
       if (mkfifo((folder / "fifo").c_str(), 0666) != 0) return "mkfifo failed";
       return symlink("fifo", cel.c_str()) == 0 ? "" : "symlink failed";
     },
     "Not a regular file"},
    {"SymbolicLinkToANullDevice", false,
     [](const Folder_tymczasowy& folder, const std::string& cel) {
       // A device of the test's own, so that a fault cannot replace the system's.
       if (mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
         return "this user cannot make a device node";
       }
       return symlink((folder / "null").c_str(), cel.c_str()) == 0 ? "" : "symlink failed";
     },
     "Not a regular file"},
    {"Folder", false,
     [](const Folder_tymczasowy&, const std::string& cel) {
       return mkdir(cel.c_str(), 0700) == 0 ? "" : "mkdir failed";
     },
     "Is a directory"},
};

struct Przypadek_celu {
  const Program* program;
  const Cel* cel;
};

class CelZapisuTest : public testing::TestWithParam<Przypadek_celu> {};

// Takes a description of the target and a list of the folder before the run and expects both
// unchanged after it, so neither a replaced target nor a leftover temporary file goes unseen. The
// full transcript is still expected on standard output, as a refused save must not cost the
// listing.
TEST_P(CelZapisuTest, WhatAnInPlaceWriteCouldNotOpenIsNeverReplaced) {
  const Program& program = *GetParam().program;
  const Cel& c = *GetParam().cel;
  if (c.jako_nobody && !Mozna_jako_nobody(program.sciezka)) GTEST_SKIP() << "cannot run as the user nobody here";
  Folder_tymczasowy folder;
  Przygotuj(program, folder);
  const std::string cel = folder / program.cel;
  if (c.jako_nobody) {
    // When this process is not root these calls change nothing, and need not: the files already
    // belong to the ordinary user who will run the program.
    chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
    chown((folder / "proba1.txt").c_str(), uid_nobody, uid_nobody);
  }
  const std::string nie_mozna = c.przygotuj(folder, cel);
  if (!nie_mozna.empty()) GTEST_SKIP() << nie_mozna;
  if (c.jako_nobody) chown(cel.c_str(), uid_nobody, uid_nobody);
  // Taken only once the bits and the owner are final, so that a difference can come only from the
  // program.
  const std::string przed = Opis_wpisu(cel);
  const std::string zawartosc = folder.Zawartosc();
  Opcje_uruchomienia opcje;
  opcje.jako_nobody = c.jako_nobody;
  const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane(program.transkrypt)));
  EXPECT_EQ(wynik.bledy, std::string(program.nazwa) + ": cannot write " + program.cel + ": " + c.przyczyna + "\n");
  EXPECT_EQ(Opis_wpisu(cel), przed);
  EXPECT_EQ(folder.Zawartosc(), zawartosc);
}

std::vector<Przypadek_celu> Przypadki_celu() {
  std::vector<Przypadek_celu> przypadki;
  // By reference, because the address of the element is kept in the case; a copy would be gone by
  // the time the test runs.
  for (const Program& program : programy) {
    for (const Cel& c : cele) przypadki.push_back({&program, &c});
  }
  return przypadki;
}

// gtest wants unique names of letters, digits and underscores, so the program is told by czyta
// instead of its own name: the Fifo case gives BuilderFifo and ReloaderFifo. Two programs with the
// same czyta would clash.
std::string Nazwa_przypadku(const testing::TestParamInfo<Przypadek_celu>& przypadek) {
  return std::string(przypadek.param.program->czyta ? "Reloader" : "Builder") + przypadek.param.cel->nazwa;
}
// gtest finds this by argument lookup and shows it for a failed case in place of the raw bytes of
// two pointers.
void PrintTo(const Przypadek_celu& przypadek, std::ostream* wyjscie) {
  *wyjscie << przypadek.program->nazwa << ", " << przypadek.cel->nazwa;
}

INSTANTIATE_TEST_SUITE_P(Programy, CelZapisuTest, testing::ValuesIn(Przypadki_celu()), Nazwa_przypadku);

// Runs each program under limits from nothing up to the exact size of the catalogue. The earlier
// file must survive each limit that is too small, and the new one must be complete at the one that
// is enough.
TEST(CelZapisuTest, AFileSizeLimitFailsTheSaveAndTheProgramSaysSo) {
  const long rozmiar = static_cast<long>(Czytaj_plik(Dane("proba1.txt")).size());
  for (const Program& program : programy) {
    // The limit is the largest size a file may grow to, so a catalogue of 100 bytes fails at 0, 1,
    // 50 and 99 and fits at 100.
    for (long limit : {0L, 1L, rozmiar / 2, rozmiar - 1, rozmiar}) {
      const std::string opis_przypadku = std::string(program.nazwa) + ", limit " + std::to_string(limit);
      Folder_tymczasowy folder;
      Przygotuj(program, folder);
      Zapisz_plik(folder / program.cel, wczesniejszy);
      Opcje_uruchomienia opcje;
      opcje.limit_rozmiaru = limit;
      opcje.wyjscie_do = "/dev/null";  // a device: the limit does not reach the listing
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      const bool miesci_sie = limit == rozmiar;
      // A program killed by SIGXFSZ would show 128 plus the signal number here, so 1 also proves
      // that it outlived the signal and reported the error itself.
      EXPECT_EQ(wynik.status, miesci_sie ? 0 : 1) << opis_przypadku;
      EXPECT_EQ(wynik.bledy, miesci_sie ? "" : std::string(program.nazwa) + ": cannot write " +
                                                    program.cel + ": File too large\n")
          << opis_przypadku;
      EXPECT_EQ(Czytaj_plik(folder / program.cel), miesci_sie ? Czytaj_plik(Dane("proba1.txt")) : wczesniejszy)
          << opis_przypadku;
      // The same names are expected whether or not the save succeeded, since the target was there
      // beforehand.
      EXPECT_EQ(folder.Zawartosc(), Zawartosc_po(program)) << opis_przypadku;
    }
  }
}

// Each case spoils one or more standard streams and then checks the status, the message and the
// saved file. Closed streams matter because open() returns the lowest free descriptor: with 1
// closed, a file the program opens could become its standard output and receive the listing.
TEST(WyjscieTest, LostOutputIsReportedAtTheEndAndNeverCostsTheSave) {
  struct Przypadek {
    const char* nazwa;
    void (*ustaw)(Opcje_uruchomienia&);
    int status;
    const char* blad;  // the reason of the one line on standard error, or "" for none
  };
  // A reader that went away is no error, so that case expects 0 and silence; a program killed by
  // SIGPIPE would show 128 plus the signal number. With all three closed the status alone can tell
  // of the loss.
  const Przypadek przypadki[] = {
      {"output to a full device", [](Opcje_uruchomienia& o) { o.wyjscie_do = "/dev/full"; }, 1,
       "No space left on device"},
      {"output to a pipe whose reader went away", [](Opcje_uruchomienia& o) { o.rura_bez_czytelnika = true; },
       0, ""},
      {"output closed", [](Opcje_uruchomienia& o) { o.zamknij_wyjscie = true; }, 1, "Bad file descriptor"},
      {"error output closed", [](Opcje_uruchomienia& o) { o.zamknij_bledy = true; }, 0, ""},
      {"input closed", [](Opcje_uruchomienia& o) { o.zamknij_wejscie = true; }, 0, ""},
      {"all three closed",
       [](Opcje_uruchomienia& o) { o.zamknij_wejscie = o.zamknij_wyjscie = o.zamknij_bledy = true; }, 1, ""},
  };
  for (const Program& program : programy) {
    for (const Przypadek& c : przypadki) {
      const std::string opis_przypadku = std::string(program.nazwa) + ", " + c.nazwa;
      Folder_tymczasowy folder;
      Przygotuj(program, folder);
      Opcje_uruchomienia opcje;
      c.ustaw(opcje);
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      EXPECT_EQ(wynik.status, c.status) << opis_przypadku;
      const std::string blad = *c.blad == '\0' ? "" : std::string(program.nazwa) +
                                                         ": cannot write standard output: " + c.blad + "\n";
      // With standard error closed its text is "" whatever the program did, so comparing it would
      // prove nothing.
      if (!opcje.zamknij_bledy) {
        EXPECT_EQ(wynik.bledy, blad) << opis_przypadku;
      }
      // Leaves the two cases in which standard output is captured: error output closed and input
      // closed.
      if (opcje.wyjscie_do.empty() && !opcje.zamknij_wyjscie && !opcje.rura_bez_czytelnika) {
        EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane(program.transkrypt))) << opis_przypadku;
      }
      // No descriptor the program opened stood in for a standard one: the file holds the
      // catalogue and nothing else.
      EXPECT_EQ(Czytaj_plik(folder / program.cel), Czytaj_plik(Dane("proba1.txt"))) << opis_przypadku;
      EXPECT_EQ(folder.Zawartosc(), Zawartosc_po(program)) << opis_przypadku;
    }
  }
}

}  // namespace
