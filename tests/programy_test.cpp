// Both programs run as a user runs them, with standard input and output redirected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "programy.h"
#include "wsparcie.h"

namespace {

const std::string klawisze(40, 'k');

TEST(BuilderTest, PrintsTheScenarioAndSavesTheCatalogue) {
  Folder_tymczasowy folder;
  const Wynik_programu wynik = Uruchom(KATALOG_BUILDER, folder.Sciezka(), klawisze);
  EXPECT_EQ(wynik.status, 0);
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("builder_wyjscie.txt")));
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(wynik.przeczytane, 23);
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
  EXPECT_EQ(wynik.przeczytane, 9);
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
    const std::string odczyt = c.wczytany ? "" : std::string("catalogue_reloader: cannot read proba1.txt: ") + c.przyczyna + "\n";
    EXPECT_EQ(wynik.bledy, odczyt + "catalogue_reloader: cannot write proba2.txt: " + c.przyczyna + "\n")
        << c.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), "earlier\n") << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt") << c.nazwa;
  }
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

TEST(ProgramyTest, BuilderThenReloaderHandOverTheCatalogue) {
  Folder_tymczasowy folder;
  Uruchom(KATALOG_BUILDER, folder.Sciezka());
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_wyjscie.txt")));
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(folder / "proba1.txt"));
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt");
}

}  // namespace
