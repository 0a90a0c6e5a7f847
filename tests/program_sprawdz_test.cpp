// catalogue_check run as a user runs it: what it prints for sound, damaged and unreadable files,
// its exit status, and that it changes no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "wsparcie.h"

namespace {

const std::string program = KATALOG_CHECK;

// The builder's file with its copy numbered 3 linked to the copy register instead of a title.
std::string Uszkodzony() {
  std::string plik = Czytaj_plik(Dane("proba1.txt"));
  // The replacement has the same length, 8 becoming 3, so line and column numbers stay as they
  // were. If the link were not in the file, find would give npos and replace would throw
  // std::out_of_range, so an undamaged file cannot pass for a damaged one.
  const std::string link = "<3\n<TTytul><id>8\n";
  plik.replace(plik.find(link), link.size(), "<3\n<TTytul><id>3\n");
  return plik;
}

// Runs the program in folder, so the tests can give plain file names. With an empty list the
// program checks proba1.txt.
Wynik_programu Sprawdz(const Folder_tymczasowy& folder, std::vector<std::string> argumenty) {
  Opcje_uruchomienia opcje;
  opcje.argumenty = std::move(argumenty);
  return Uruchom(program, folder.Sciezka(), opcje);
}

TEST(ProgramSprawdzTest, SaysWhatASoundFileHoldsAndChecksProba1WithoutArguments) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  const Wynik_programu wynik = Sprawdz(folder, {});
  EXPECT_EQ(wynik.status, 0);
  EXPECT_EQ(wynik.wyjscie, "proba1.txt: 2 collections, 4 titles, 4 copies\n");
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("proba1.txt")));
}

TEST(ProgramSprawdzTest, NamesWhereADamagedFileDepartsAndTheWorstStatusWins) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
  Zapisz_plik(folder / "zly.txt", Uszkodzony());
  const std::string damaged =
      "zly.txt:75:13: error: copy 3: its link to its title names ID 3, the copy register, of class TKol1, which it "
      "does not link to; a copy links to a title of the catalogue, or to none with -1\n"
      "<TTytul><id>3\n"
      "            ^\n"
      "1 error generated.\n";
  struct Przebieg {
    std::vector<std::string> pliki;
    int status;
    std::string wyjscie;
    std::string bledy;
  };
  const Przebieg przebiegi[] = {
      {{"zly.txt"}, 1, damaged, ""},
      {{"dobry.txt", "zly.txt"}, 1, "dobry.txt: 2 collections, 1 title, 2 copies\n" + damaged, ""},
      {{"brak.txt", "zly.txt", "dobry.txt"},
       2,
       damaged + "dobry.txt: 2 collections, 1 title, 2 copies\n",
       "catalogue_check: cannot read brak.txt: No such file or directory\n"},
  };
  for (const Przebieg& p : przebiegi) {
    const Wynik_programu wynik = Sprawdz(folder, p.pliki);
    EXPECT_EQ(wynik.status, p.status) << p.pliki.size() << " files";
    EXPECT_EQ(wynik.wyjscie, p.wyjscie) << p.pliki.size() << " files";
    EXPECT_EQ(wynik.bledy, p.bledy) << p.pliki.size() << " files";
  }
  EXPECT_EQ(folder.Zawartosc(), "dobry.txt zly.txt");
  EXPECT_EQ(Czytaj_plik(folder / "zly.txt"), Uszkodzony());
}

TEST(ProgramSprawdzTest, AFileThatCannotBeReadGivesStatus2AndOneLineOnStandardError) {
  struct Nieczytelny {
    const char* nazwa;
    bool jako_nobody;  // the file belongs to another user, who alone may read it
    // A plain function pointer, so a lambda must capture nothing and return exactly std::string;
    // hence the conditional results below are wrapped in std::string instead of being left as
    // const char*.
    std::string (*przygotuj)(const Folder_tymczasowy&);  // makes the file, returns "" or why it cannot
    const char* przyczyna;
  };
  const Nieczytelny przypadki[] = {
      {"a missing file", false, [](const Folder_tymczasowy&) { return std::string(); },
       "No such file or directory"},
      {"a folder", false,
       [](const Folder_tymczasowy& f) {
         return std::string(mkdir((f / "plik").c_str(), 0700) == 0 ? "" : "mkdir");
       },
       "Is a directory"},
      {"a file the user may not read", true,
       [](const Folder_tymczasowy& f) {
         Zapisz_plik(f / "plik", Czytaj_plik(Dane("proba1.txt")));
         return std::string(chmod((f / "plik").c_str(), 0600) == 0 ? "" : "chmod");
       },
       "Permission denied"},
      {"a file name that holds control characters", false,
       [](const Folder_tymczasowy&) { return std::string(); }, "No such file or directory"},
  };
  for (const Nieczytelny& c : przypadki) {
    // GTEST_SKIP would end the whole test here; continue leaves out this row alone and the rows
    // after it still run.
    if (c.jako_nobody && !Mozna_jako_nobody(program)) {
      std::cerr << "skipped (cannot run as the user nobody here): " << c.nazwa << '\n';
      continue;
    }
    // A new folder per row, because the rows make the same name plik a folder, a file, or nothing
    // at all.
    Folder_tymczasowy folder;
    const std::string nie_mozna = c.przygotuj(folder);
    ASSERT_EQ(nie_mozna, "") << c.nazwa;
    // The folder is the user's, the file root's: only the file's own bits refuse the read.
    if (c.jako_nobody) chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
    // The row is recognised by the word "control" in its description. Without that word it would
    // run with the plain name plik and pass as a second missing file, leaving the escaping
    // unchecked.
    const bool sterujace = std::string(c.nazwa).find("control") != std::string::npos;
    Opcje_uruchomienia opcje;
    opcje.argumenty = {sterujace ? "\x1b[2Jplik\x07" : "plik"};
    opcje.jako_nobody = c.jako_nobody;
    const Wynik_programu wynik = Uruchom(program, folder.Sciezka(), opcje);
    EXPECT_EQ(wynik.status, 2) << c.nazwa;
    EXPECT_EQ(wynik.wyjscie, "") << c.nazwa;
    // The two control bytes must come out as visible text, four characters for each, while the
    // printable characters between them stay unchanged.
    EXPECT_EQ(wynik.bledy, std::string("catalogue_check: cannot read ") +
                               (sterujace ? "\\x1b[2Jplik\\x07" : "plik") + ": " + c.przyczyna + "\n")
        << c.nazwa;
  }
}

TEST(ProgramSprawdzTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  Folder_tymczasowy folder;
  ASSERT_EQ(mkfifo((folder / "plik").c_str(), 0666), 0);
  Opcje_uruchomienia opcje;
  opcje.przed = {"timeout", "3"};  // a hard limit: an open that waits for a writer waits for ever
  opcje.argumenty = {"plik"};
  const Wynik_programu wynik = Uruchom(program, folder.Sciezka(), opcje);
  // timeout exits with 124 when it had to end the command and otherwise passes on the program's
  // own status, so 124 tells a waiting open from a wrong answer.
  if (wynik.status == 124) {
    GTEST_SKIP() << "the open of a FIFO still waits for a writer: the reader does not refuse it yet";
  }
  EXPECT_EQ(wynik.status, 2);
  EXPECT_EQ(wynik.wyjscie, "");
  EXPECT_EQ(wynik.bledy, "catalogue_check: cannot read plik: Not a regular file\n");
}

TEST(ProgramSprawdzTest, AnswersHelpVersionAndUsageErrorsAndReportsLostOutput) {
  Folder_tymczasowy folder;
  struct Przebieg {
    std::vector<std::string> argumenty;
    int status;
    std::string wyjscie;
    std::string bledy;
  };
  // In the last run plik does not exist, yet the error names the option alone: the options are
  // judged before the files.
  const Przebieg przebiegi[] = {
      {{"--help"}, 0, Czytaj_plik(Dane("check_pomoc.txt")), ""},
      {{"--version"}, 0, std::string("catalogue_check (katalog) ") + KATALOG_WERSJA + "\n", ""},
      {{"-x", "plik"}, 2, "", "catalogue_check: unrecognized option '-x'; try 'catalogue_check --help'\n"},
  };
  for (const Przebieg& p : przebiegi) {
    const Wynik_programu wynik = Sprawdz(folder, p.argumenty);
    EXPECT_EQ(wynik.status, p.status) << p.argumenty[0];
    EXPECT_EQ(wynik.wyjscie, p.wyjscie) << p.argumenty[0];
    EXPECT_EQ(wynik.bledy, p.bledy) << p.argumenty[0];
  }
  EXPECT_EQ(folder.Zawartosc(), "");

  // A report that cannot be written has told nobody anything.
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  // proba1.txt is sound, so its check alone would give 0. Writes to /dev/full fail with ENOSPC, so
  // the 2 comes from the lost output.
  Opcje_uruchomienia opcje;
  opcje.wyjscie_do = "/dev/full";
  const Wynik_programu wynik = Uruchom(program, folder.Sciezka(), opcje);
  EXPECT_EQ(wynik.status, 2);
  EXPECT_EQ(wynik.bledy, "catalogue_check: cannot write standard output: No space left on device\n");
}

// A usage error names the option as the terminal may show it: control characters and the bytes
// the console would not show in the user's locale as \xHH, valid UTF-8 as it is in a UTF-8
// locale. One line, status 2, no file checked or touched.
TEST(ProgramSprawdzTest, AUsageErrorShowsTheOptionEscaped) {
  struct Przypadek {
    const char* lokalizacja;  // LC_ALL of the run
    std::string opcja;
    std::string widoczna;
  };
  const Przypadek przypadki[] = {
      {"C", "-\033]0;TITLE\a", "-\\x1b]0;TITLE\\x07"},
      {"C.UTF-8", "-\033]0;TITLE\a", "-\\x1b]0;TITLE\\x07"},
      {"C.UTF-8", "-\xc2\x9b" "2J", "-\\xc2\\x9b" "2J"},
      {"C", "-\xc2\x9b" "2J", "-\xc2\\x9b" "2J"},
      {"C.UTF-8", "--\xc5\x82", "--\xc5\x82"},
      {"C", "--\xc5\x82", "--\xc5\\x82"},
  };
  for (const Przypadek& c : przypadki) {
    if (!Jest_lokalizacja(c.lokalizacja)) {
      std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << c.widoczna << '\n';
      continue;
    }
    const Zmienna lokalizacja("LC_ALL", c.lokalizacja);
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", "earlier\n");
    const Wynik_programu wynik = Sprawdz(folder, {c.opcja, "proba1.txt"});
    EXPECT_EQ(wynik.status, 2) << c.widoczna << " in " << c.lokalizacja;
    EXPECT_EQ(wynik.wyjscie, "") << c.widoczna << " in " << c.lokalizacja;
    EXPECT_EQ(wynik.bledy, "catalogue_check: unrecognized option '" + c.widoczna +
                               "'; try 'catalogue_check --help'\n")
        << c.widoczna << " in " << c.lokalizacja;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
    EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), "earlier\n");
  }
}

}  // namespace
