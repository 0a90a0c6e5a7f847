// The reloader's read as a user meets it: input that is not a regular file, a file it may not
// read, a read that fails at once, and both programs on a small stack.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>

#include "programy.h"
#include "wsparcie.h"

namespace {

const Program& reloader = programy[1];

// One kind of proba1.txt that cannot be read. przygotuj makes it in folder and returns "" or
// why the case cannot be made here.
struct Wejscie {
  const char* nazwa;
  bool jako_nobody;  // the folder and its files belong to an ordinary user, who runs the reloader
  std::function<std::string(const Folder_tymczasowy&)> przygotuj;
  const char* przyczyna;
};

// A character device of the test's own that reads as zeros, or the system's where none can be
// made (reading it changes nothing).
std::string Urzadzenie_zer(const Folder_tymczasowy& folder) {
  const std::string wlasne = folder / "zero";
  return mknod(wlasne.c_str(), S_IFCHR | 0444, makedev(1, 5)) == 0 ? wlasne : "/dev/zero";
}

const Wejscie wejscia[] = {
    // Without O_NONBLOCK the open waits for a writer that never comes.
    {"Fifo", false,
     [](const Folder_tymczasowy& folder) {
       return mkfifo((folder / "proba1.txt").c_str(), 0666) == 0 ? "" : "mkfifo failed";
     },
     "Not a regular file"},
    {"SymbolicLinkToAFifo", false,
     [](const Folder_tymczasowy& folder) {
       if (mkfifo((folder / "fifo").c_str(), 0666) != 0) return "mkfifo failed";
       return symlink("fifo", (folder / "proba1.txt").c_str()) == 0 ? "" : "symlink failed";
     },
     "Not a regular file"},
    {"Device", false,
     [](const Folder_tymczasowy& folder) {
       return mknod((folder / "proba1.txt").c_str(), S_IFCHR | 0444, makedev(1, 5)) == 0
                  ? ""
                  : "this user cannot make a device node";
     },
     "Not a regular file"},
    {"SymbolicLinkToADevice", false,
     [](const Folder_tymczasowy& folder) {
       return symlink(Urzadzenie_zer(folder).c_str(), (folder / "proba1.txt").c_str()) == 0 ? ""
                                                                                          : "symlink failed";
     },
     "Not a regular file"},
    {"Folder", false,
     [](const Folder_tymczasowy& folder) {
       return mkdir((folder / "proba1.txt").c_str(), 0700) == 0 ? "" : "mkdir failed";
     },
     "Is a directory"},
    {"SymbolicLinkToAFolder", false,
     [](const Folder_tymczasowy& folder) {
       if (mkdir((folder / "gdzie").c_str(), 0700) != 0) return "mkdir failed";
       return symlink("gdzie", (folder / "proba1.txt").c_str()) == 0 ? "" : "symlink failed";
     },
     "Is a directory"},
    {"UnreadableFile", true,
     [](const Folder_tymczasowy& folder) {
       const std::string plik = folder / "proba1.txt";
       Zapisz_plik(plik, Czytaj_plik(Dane("proba1.txt")));
       chown(plik.c_str(), uid_nobody, uid_nobody);
       chmod(plik.c_str(), 0200);
       return std::string();
     },
     "Permission denied"},
};

void PrintTo(const Wejscie& wejscie, std::ostream* wyjscie) { *wyjscie << wejscie.nazwa; }

class OdczytProgramuTest : public testing::TestWithParam<Wejscie> {};

TEST_P(OdczytProgramuTest, WhatCannotBeReadIsRefusedAtOnceAndLeftAlone) {
  const Wejscie& c = GetParam();
  if (c.jako_nobody && !Mozna_jako_nobody(reloader.sciezka)) GTEST_SKIP() << "cannot run as the user nobody here";
  Folder_tymczasowy folder;
  if (c.jako_nobody) chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
  const std::string nie_mozna = c.przygotuj(folder);
  if (!nie_mozna.empty()) GTEST_SKIP() << nie_mozna;
  const std::string przed = Opis_wpisu(folder / "proba1.txt");
  Opcje_uruchomienia opcje;
  opcje.jako_nobody = c.jako_nobody;
  opcje.limit_czasu = 10;  // a read that waits is ended by SIGALRM: status 142
  const Wynik_programu wynik = Uruchom(reloader.sciezka, folder.Sciezka(), opcje);
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.bledy, std::string("catalogue_reloader: cannot read proba1.txt: ") + c.przyczyna + "\n");
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_bez_pliku.txt")));
  EXPECT_EQ(Opis_wpisu(folder / "proba1.txt"), przed);
}

INSTANTIATE_TEST_SUITE_P(Wejscia, OdczytProgramuTest, testing::ValuesIn(wejscia),
                         [](const testing::TestParamInfo<Wejscie>& przypadek) { return przypadek.param.nazwa; });

// The first read of a file that opened is the first that can fail: its error is the reason,
// and the file is not taken for a folder or for an empty catalogue.
TEST(OdczytProgramuTest, AFirstReadThatFailsIsReportedAsItsError) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));
  Folder_tymczasowy folder, slad;
  Przygotuj(reloader, folder);
  // Which read() of the run is the first of proba1.txt.
  Opcje_uruchomienia opcje;
  opcje.przed = {"strace", "-o", slad / "slad", "-y", "-e", "trace=read"};
  ASSERT_EQ(Uruchom(reloader.sciezka, folder.Sciezka(), opcje).status, 0);
  std::istringstream wiersze(Czytaj_plik(slad / "slad"));
  std::string wiersz;
  int ktory = 0, pierwszy = 0;
  while (pierwszy == 0 && std::getline(wiersze, wiersz)) {
    if (wiersz.compare(0, 5, "read(") != 0) continue;
    ++ktory;
    if (wiersz.find("<" + folder / "proba1.txt" + ">") != std::string::npos) pierwszy = ktory;
  }
  ASSERT_GT(pierwszy, 0) << "the reloader never read proba1.txt";
  unlink((folder / "proba2.txt").c_str());
  opcje.przed = {"strace", "-o", "/dev/null", "-e", "inject=read:error=EIO:when=" + std::to_string(pierwszy)};
  const Wynik_programu wynik = Uruchom(reloader.sciezka, folder.Sciezka(), opcje);
  EXPECT_EQ(wynik.status, 1);
  const std::string wiersz_odczytu = "catalogue_reloader: cannot read proba1.txt: Input/output error\n";
  EXPECT_EQ(wynik.bledy.substr(0, wiersz_odczytu.size()), wiersz_odczytu) << wynik.bledy;
  // A load that read nothing is no catalogue: nothing is saved in its name.
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

// No large buffer lives on the stack: both programs run at a 64 KiB limit of it, and the
// reloader writes its file exactly.
TEST(StosTest, BothProgramsRunOnA64KiBStack) {
  Folder_tymczasowy folder;
  Opcje_uruchomienia opcje;
  opcje.limit_stosu = 64 * 1024;
  for (const Program& program : programy) {
    const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
    EXPECT_EQ(wynik.status, 0) << program.nazwa << "\n" << wynik.bledy;
    EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane(program.transkrypt))) << program.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / program.cel), Czytaj_plik(Dane("proba1.txt"))) << program.nazwa;
  }
}

}  // namespace
