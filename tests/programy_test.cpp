// Both programs run as a user runs them, with standard input and output redirected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

TEST(ProgramyTest, BuilderThenReloaderHandOverTheCatalogue) {
  Folder_tymczasowy folder;
  Uruchom(KATALOG_BUILDER, folder.Sciezka());
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_wyjscie.txt")));
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(folder / "proba1.txt"));
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt");
}

}  // namespace
