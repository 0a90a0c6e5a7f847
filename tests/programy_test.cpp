// Both programs run as a user runs them, with standard input and output redirected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programy.h"
#include "transkrypt.h"
#include "wsparcie.h"

namespace {

const std::string klawisze(40, 'k');

TEST(BuilderTest, PrintsTheScenarioAndSavesTheCatalogue) {
  Folder_tymczasowy folder;
  const Wynik_programu wynik = Uruchom(KATALOG_BUILDER, folder.Sciezka(), klawisze);
  EXPECT_EQ(wynik.status, 0);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("builder_wyjscie.txt")));
  EXPECT_EQ(wynik.bledy, "");
  // One key after each element listed, and one at the end.
  EXPECT_EQ(static_cast<std::size_t>(wynik.przeczytane), Odcinki(Czytaj_plik(Dane("builder_wyjscie.txt"))).size());
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("proba1.txt")));
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

TEST(BuilderTest, WritesTheSameFileEveryRun) {
  Folder_tymczasowy folder;
  Uruchom(KATALOG_BUILDER, folder.Sciezka());
  const std::string pierwszy = Czytaj_plik(folder / "proba1.txt");
  Uruchom(KATALOG_BUILDER, folder.Sciezka());
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), pierwszy);
}

TEST(BuilderTest, RunsToTheEndWithStandardInputAtItsEndOrClosed) {
  for (bool zamkniete : {false, true}) {
    Folder_tymczasowy folder;
    const Wynik_programu wynik = Uruchom(KATALOG_BUILDER, folder.Sciezka(), "", zamkniete);
    EXPECT_EQ(wynik.status, 0) << (zamkniete ? "closed" : "at its end");
    EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("builder_wyjscie.txt")));
  }
}

TEST(BuilderTest, ReportsASaveItCannotMakeOnStandardErrorOnly) {
  Folder_tymczasowy folder;
  ASSERT_EQ(mkdir((folder / "proba1.txt").c_str(), 0700), 0);  // a folder cannot be replaced
  const Wynik_programu wynik = Uruchom(KATALOG_BUILDER, folder.Sciezka());
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("builder_wyjscie.txt")));
  EXPECT_EQ(wynik.bledy, "catalogue_builder: cannot write proba1.txt: Is a directory\n");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");  // no temporary file left behind
}

TEST(ReloaderTest, ListsTheCatalogueInReverseAndWritesTheSameFile) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka(), klawisze);
  EXPECT_EQ(wynik.status, 0);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_wyjscie.txt")));
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(static_cast<std::size_t>(wynik.przeczytane), Odcinki(Czytaj_plik(Dane("reloader_wyjscie.txt"))).size());
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(Dane("proba1.txt")));
}

TEST(ReloaderTest, ReadsItsOwnOutputBackTheSameWay) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  Uruchom(KATALOG_RELOADER, folder.Sciezka());
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(folder / "proba2.txt"));
  unlink((folder / "proba2.txt").c_str());
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_wyjscie.txt")));
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(Dane("proba1.txt")));
}

TEST(ReloaderTest, WithoutAFileListsNothingAndReportsIt) {
  Folder_tymczasowy folder;
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka(), klawisze);
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_bez_pliku.txt")));
  EXPECT_EQ(wynik.bledy, "catalogue_reloader: cannot read proba1.txt: No such file or directory\n");
  EXPECT_EQ(wynik.przeczytane, 1);
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(Dane("pusta_tablica.txt")));
}

TEST(ReloaderTest, AFileThatWouldNotReadBackAsItIsSavedIsNotWritten) {
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  // The n-th occurrence of wzor in plik replaced by zamiana.
  const auto zmien = [&plik](const std::string& wzor, int n, const std::string& zamiana) {
    std::size_t miejsce = std::string::npos;
    for (int i = 0; i < n; ++i) miejsce = plik.find(wzor, miejsce == std::string::npos ? 0 : miejsce + 1);
    EXPECT_NE(miejsce, std::string::npos) << wzor;
    return plik.substr(0, miejsce) + zamiana + plik.substr(miejsce + wzor.size());
  };
  struct Przypadek {
    const char* nazwa;
    std::string plik;
    const char* przyczyna;
    bool wczytany;  // the load itself held what the file names
  };
  const Przypadek przypadki[] = {
      {"a definition gives a title the ID of another", zmien("<Obiekt_ID><id>9\n", 2, "<Obiekt_ID><id>7\n"),
       "two objects to be saved hold the same ID", true},
      {"a definition gives a title the ID -1", zmien("<Obiekt_ID><id>9\n", 2, "<Obiekt_ID><id>-1\n"),
       "an object to be saved holds the ID -1, which names no object", true},
      {"a third collection binds the copy register twice",
       zmien("<\\Tablica_obiektow>\n", 1, "<Kod_klasy>1\n<Obiekt_ID><id>20\n<\\Tablica_obiektow>\n") +
           "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>20\n<4\n<\\Definicja_obiektu>\n",
       "two objects to be saved hold the same ID", true},
      {"two entries name one ID", zmien("<Obiekt_ID><id>8\n", 1, "<Obiekt_ID><id>9\n"),
       "two objects were registered under one ID", false},
  };
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", c.plik);
    Zapisz_plik(folder / "proba2.txt", "earlier\n");
    const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
    EXPECT_EQ(wynik.status, 1) << c.nazwa;
    // A read that failed keeps proba2.txt without trying to write it.
    EXPECT_EQ(wynik.bledy, std::string(c.wczytany ? "catalogue_reloader: cannot write proba2.txt: "
                                                   : "catalogue_reloader: cannot read proba1.txt: ") +
                               c.przyczyna + "\n")
        << c.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), "earlier\n") << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt") << c.nazwa;
  }
}

// What bears a name in a folder, as far as a run could change it: its type, permission bits and
// inode, and a file's content, a link's target or a folder's entries.
std::string Opis_nazwy(const std::string& sciezka) {
  struct stat stan;
  if (lstat(sciezka.c_str(), &stan) != 0) return "nothing";
  std::ostringstream opis;
  opis << std::oct << (stan.st_mode & 07777) << std::dec << " inode " << stan.st_ino << ": ";
  if (S_ISLNK(stan.st_mode)) {
    char cel[256] = {};
    const ssize_t dlugosc = readlink(sciezka.c_str(), cel, sizeof cel - 1);
    return "link to " + std::string(cel, dlugosc > 0 ? static_cast<std::size_t>(dlugosc) : 0);
  }
  if (S_ISDIR(stan.st_mode)) return "folder " + opis.str() + Zawartosc(sciezka);
  return "file " + opis.str() + Czytaj_plik(sciezka);
}

// The kinds of proba2.txt an earlier run or the user may have left.
struct Wczesniejszy {
  const char* nazwa;
  void (*przygotuj)(const Folder_tymczasowy& folder);
};
const Wczesniejszy wczesniejsze[] = {
    {"an earlier catalogue",
     [](const Folder_tymczasowy& folder) {
       Zapisz_plik(folder / "proba2.txt", Czytaj_plik(Dane("proba1.txt")));
       chmod((folder / "proba2.txt").c_str(), 0640);
     }},
    {"a dangling link",
     [](const Folder_tymczasowy& folder) { symlink("nowhere", (folder / "proba2.txt").c_str()); }},
    {"a link to a file",
     [](const Folder_tymczasowy& folder) {
       Zapisz_plik(folder / "cel.txt", "earlier\n");
       symlink("cel.txt", (folder / "proba2.txt").c_str());
     }},
    {"a folder", [](const Folder_tymczasowy& folder) { mkdir((folder / "proba2.txt").c_str(), 0750); }},
};

// Runs the reloader in a folder whose proba1.txt cannot be read for przyczyna, once with each
// kind of earlier proba2.txt (left exactly as it was) and once without one (then written as
// the empty catalogue), as nobody when jako_nobody.
void Sprawdz_nieudany_odczyt(const char* nazwa, void (*przygotuj)(const Folder_tymczasowy&),
                             const std::string& przyczyna, bool jako_nobody) {
  const std::string bledy = "catalogue_reloader: cannot read proba1.txt: " + przyczyna + "\n";
  for (std::size_t i = 0; i <= std::size(wczesniejsze); ++i) {
    const bool bez_pliku = i == std::size(wczesniejsze);
    const std::string opis = std::string(nazwa) + ", " + (bez_pliku ? "no proba2.txt" : wczesniejsze[i].nazwa);
    Folder_tymczasowy folder;
    przygotuj(folder);
    if (!bez_pliku) wczesniejsze[i].przygotuj(folder);
    if (jako_nobody) {
      // The folder and proba2.txt are nobody's own, so that the run could replace the file.
      chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
      lchown((folder / "proba2.txt").c_str(), uid_nobody, uid_nobody);
    }
    const std::string przed = Opis_nazwy(folder / "proba2.txt");
    const std::string zawartosc = folder.Zawartosc();
    Opcje_uruchomienia opcje;
    opcje.jako_nobody = jako_nobody;
    opcje.wejscie = klawisze;
    const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka(), opcje);
    EXPECT_EQ(wynik.status, 1) << opis;
    EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_bez_pliku.txt"))) << opis;
    EXPECT_EQ(wynik.bledy, bledy) << opis;
    EXPECT_EQ(wynik.przeczytane, 1) << opis;
    if (bez_pliku) {
      EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(Dane("pusta_tablica.txt"))) << opis;
      EXPECT_EQ(folder.Zawartosc(), zawartosc.empty() ? "proba2.txt" : "proba1.txt proba2.txt") << opis;
    } else {
      EXPECT_EQ(Opis_nazwy(folder / "proba2.txt"), przed) << opis;
      EXPECT_EQ(folder.Zawartosc(), zawartosc) << opis;
      if (Istnieje(folder / "cel.txt")) {
        EXPECT_EQ(Czytaj_plik(folder / "cel.txt"), "earlier\n") << opis;
      }
    }
  }
}

TEST(ReloaderTest, AFailedReadLeavesAnEarlierProba2AsItWas) {
  Sprawdz_nieudany_odczyt("proba1.txt missing", [](const Folder_tymczasowy&) {},
                          "No such file or directory", false);
  Sprawdz_nieudany_odczyt(
      "proba1.txt a folder",
      [](const Folder_tymczasowy& folder) { mkdir((folder / "proba1.txt").c_str(), 0755); },
      "Is a directory", false);
  Sprawdz_nieudany_odczyt(
      "proba1.txt a FIFO",
      [](const Folder_tymczasowy& folder) { mkfifo((folder / "proba1.txt").c_str(), 0644); },
      "Not a regular file", false);
}

TEST(ReloaderTest, AFailedReadAsAnOrdinaryUserLeavesAnEarlierProba2AsItWas) {
  if (!Mozna_jako_nobody(KATALOG_RELOADER)) GTEST_SKIP() << "cannot run as the user nobody here";
  // The builder's file, which no ordinary user may read (its owner may only write it).
  Sprawdz_nieudany_odczyt(
      "proba1.txt unreadable",
      [](const Folder_tymczasowy& folder) {
        Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
        chmod((folder / "proba1.txt").c_str(), 0200);
      },
      "Permission denied", true);
}

// Every argument ends the run before it begins: help and version on standard output, a usage
// error in one line on standard error, and no file, key or terminal touched.
TEST(ArgumentyTest, AnswerWithoutRunningTheScenario) {
  struct Przypadek {
    std::vector<std::string> argumenty;
    int status;
    const char* wyjscie;  // "help", "version", or what it prints
    const char* blad;     // standard error after the program's name and ": "
  };
  const Przypadek przypadki[] = {
      {{"--help"}, 0, "help", ""},
      {{"--version"}, 0, "version", ""},
      {{"--help", "--bogus"}, 0, "help", ""},
      {{"extra", "--version"}, 0, "version", ""},
      {{"--bogus"}, 2, "", "unrecognized option '--bogus'"},
      {{"-h"}, 2, "", "unrecognized option '-h'"},
      {{"--bogus", "--help"}, 2, "", "unrecognized option '--bogus'"},
      {{"proba1.txt"}, 2, "", "unexpected argument 'proba1.txt'"},
      {{"-"}, 2, "", "unexpected argument '-'"},
      {{"--", "--help"}, 2, "", "unexpected argument '--help'"},
      {{""}, 2, "", "unexpected argument ''"},
  };
  for (const Program& program : programy) {
    const std::string pomoc = Czytaj_plik(
        Dane(program.czyta ? "reloader_pomoc.txt" : "builder_pomoc.txt"));
    for (const Przypadek& c : przypadki) {
      std::string nazwa = program.nazwa;
      for (const std::string& a : c.argumenty) nazwa += " '" + a + "'";
      Folder_tymczasowy folder;
      Zapisz_plik(folder / "proba1.txt", "earlier 1\n");
      Zapisz_plik(folder / "proba2.txt", "earlier 2\n");
      Opcje_uruchomienia opcje;
      opcje.argumenty = c.argumenty;
      opcje.wejscie = "keys";
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      EXPECT_EQ(wynik.status, c.status) << nazwa;
      const std::string wyjscie = c.wyjscie == std::string("help")      ? pomoc
                                  : c.wyjscie == std::string("version") ? std::string(program.nazwa) +
                                                                              " (katalog) " KATALOG_WERSJA "\n"
                                                                        : c.wyjscie;
      EXPECT_EQ(wynik.wyjscie, wyjscie) << nazwa;
      EXPECT_EQ(wynik.bledy, *c.blad == '\0' ? std::string()
                                             : std::string(program.nazwa) + ": " + c.blad + "; try '" +
                                                   program.nazwa + " --help'\n")
          << nazwa;
      EXPECT_EQ(wynik.przeczytane, 0) << nazwa;
      EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), "earlier 1\n") << nazwa;
      EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), "earlier 2\n") << nazwa;
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt") << nazwa;
    }
  }
}

// A usage error names the argument as the terminal may show it, whatever it holds: control
// characters and the bytes the console would not show in the user's locale as \xHH, valid
// UTF-8 as it is in a UTF-8 locale. One line on standard error, status 2, nothing else done.
TEST(ArgumentyTest, AUsageErrorShowsTheArgumentEscaped) {
  struct Przypadek {
    const char* nazwa;
    const char* lokalizacja;  // LC_ALL of the run
    std::string argument;
    const char* co;           // what the message calls it
    std::string widoczny;     // how the message shows it
  };
  const char* const opcja = "unrecognized option";
  const char* const nadmiar = "unexpected argument";
  const Przypadek przypadki[] = {
      {"an OSC that sets the window's title, in C", "C", "-\033]0;TITLE\a", opcja, "-\\x1b]0;TITLE\\x07"},
      {"an OSC that sets the window's title, in UTF-8", "C.UTF-8", "-\033]0;TITLE\a", opcja,
       "-\\x1b]0;TITLE\\x07"},
      {"a newline", "C.UTF-8", "a\nb", nadmiar, "a\\x0ab"},
      {"a one-byte CSI", "C", "-\x9b?25l", opcja, "-\\x9b?25l"},
      {"a one-byte CSI, in UTF-8", "C.UTF-8", "-\x9b?25l", opcja, "-\\x9b?25l"},
      {"CSI in UTF-8, in UTF-8", "C.UTF-8", "-\xc2\x9b", opcja, "-\\xc2\\x9b"},
      {"CSI in UTF-8, in C, where 0xc2 is a letter", "C", "-\xc2\x9b", opcja, "-\xc2\\x9b"},
      {"Polish letters, in UTF-8", "C.UTF-8", "--tytu\xc5\x82-\xc5\x9b", opcja, "--tytu\xc5\x82-\xc5\x9b"},
      {"Polish letters, in C, their second bytes C1", "C", "--tytu\xc5\x82-\xc5\x9b", opcja,
       "--tytu\xc5\\x82-\xc5\\x9b"},
      {"a Polish letter as a file name, in UTF-8", "C.UTF-8", "\xc5\x82", nadmiar, "\xc5\x82"},
      {"invalid UTF-8, in UTF-8", "C.UTF-8", "-\xff\xc0\xaf\xed\xa0\x80", opcja,
       "-\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
  };
  for (const Program& program : programy) {
    for (const Przypadek& c : przypadki) {
      const std::string nazwa = std::string(program.nazwa) + ", " + c.nazwa;
      if (!Jest_lokalizacja(c.lokalizacja)) {
        std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << nazwa << '\n';
        continue;
      }
      const Zmienna lokalizacja("LC_ALL", c.lokalizacja);
      Folder_tymczasowy folder;
      Zapisz_plik(folder / "proba1.txt", "earlier 1\n");
      Opcje_uruchomienia opcje;
      opcje.argumenty = {c.argument};
      opcje.wejscie = "keys";
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      EXPECT_EQ(wynik.status, 2) << nazwa;
      EXPECT_EQ(wynik.wyjscie, "") << nazwa;
      EXPECT_EQ(wynik.bledy, std::string(program.nazwa) + ": " + c.co + " '" + c.widoczny + "'; try '" +
                                 program.nazwa + " --help'\n")
          << nazwa;
      EXPECT_EQ(wynik.przeczytane, 0) << nazwa;
      EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), "earlier 1\n") << nazwa;
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << nazwa;
    }
  }
}

TEST(ArgumentyTest, HelpThatCannotBeWrittenIsReported) {
  for (const Program& program : programy) {
    Folder_tymczasowy folder;
    Opcje_uruchomienia opcje;
    opcje.argumenty = {"--help"};
    opcje.wyjscie_do = "/dev/full";
    const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
    EXPECT_EQ(wynik.status, 1) << program.nazwa;
    EXPECT_EQ(wynik.bledy, std::string(program.nazwa) +
                               ": cannot write standard output: No space left on device\n")
        << program.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "") << program.nazwa;
  }
}

// A standard descriptor closed at start, each of 0, 1 and 2 alone, is filled with /dev/null
// (standard input write-only, output and error read-only) before anything else is opened, so
// that no file a program opens takes its number. Seen in the program's own calls, traced.
TEST(ProgramyTest, AClosedStandardDescriptorIsFilledBeforeAnyFileIsOpened) {
  const char* const tryby[] = {"O_WRONLY", "O_RDONLY", "O_RDONLY"};
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));  // LeakSanitizer cannot run traced
  for (const Program& program : programy) {
    for (int fd = 0; fd <= 2; ++fd) {
      const std::string opis = std::string(program.nazwa) + " with fd " + std::to_string(fd) + " closed";
      Folder_tymczasowy folder;
      Folder_tymczasowy slad;
      Przygotuj(program, folder);
      Opcje_uruchomienia opcje;
      // The shell closes the descriptor and becomes the program, which strace follows.
      opcje.przed = {"strace", "-f", "-qq", "-e", "signal=none", "-e", "trace=open,openat,openat2",
                     "-o", slad / "slad.txt", "/bin/sh", "-c",
                     "exec \"$0\" " + std::to_string(fd) + ">&-"};
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      // Standard output on /dev/null read-only: its writes fail, and the run says so.
      EXPECT_EQ(wynik.status, fd == 1 ? 1 : 0) << opis << '\n' << wynik.bledy;
      EXPECT_EQ(Czytaj_plik(folder / program.cel), Czytaj_plik(Dane("proba1.txt"))) << opis;
      // Before the fill only the loader and the runtime open files (libraries, and close them);
      // from the fill on, every descriptor a call returns lies above the standard three.
      std::ifstream plik(slad / "slad.txt");
      int wypelnienia = 0;
      for (std::string wiersz; std::getline(plik, wiersz);) {
        const std::size_t rowna = wiersz.rfind(" = ");
        if (rowna == std::string::npos || wiersz.compare(rowna + 3, 1, "-") == 0) continue;
        const int wynik_wywolania = std::stoi(wiersz.substr(rowna + 3));
        if (wiersz.find("\"/dev/null\"") != std::string::npos && wypelnienia == 0) {
          ++wypelnienia;
          EXPECT_EQ(wynik_wywolania, fd) << opis << ": " << wiersz;
          EXPECT_NE(wiersz.find(tryby[fd]), std::string::npos) << opis << ": " << wiersz;
        } else if (wypelnienia > 0) {
          EXPECT_GT(wynik_wywolania, 2) << opis << ": " << wiersz;
        }
      }
      EXPECT_EQ(wypelnienia, 1) << opis;
    }
  }
}

TEST(ProgramyTest, BuilderThenReloaderHandOverTheCatalogue) {
  Folder_tymczasowy folder;
  Uruchom(KATALOG_BUILDER, folder.Sciezka());
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_wyjscie.txt")));
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(folder / "proba1.txt"));
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt");
}

}  // namespace
