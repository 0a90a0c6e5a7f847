// The object table: registration, lookups, and whole saves and loads through a class map.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mapa_testowa.h"
#include "tab_ob.h"
#include "wsparcie.h"

namespace {

const std::string pusta_tablica =
    "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n"
    "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";

std::string Definicja_punktu(int id, int wartosc, int sasiad) {
  return "<Definicja_obiektu>\n<Nazwa_klasy>Punkt\n<Obiekt_ID><id>" + std::to_string(id) + "\n<" +
         std::to_string(wartosc) + "\n<Sasiad><id>" + std::to_string(sasiad) +
         "\n<\\Definicja_obiektu>\n";
}

// A class whose code no class map of the tests knows.
struct Obcy : PDC_Obiekt {
  std::int16_t Podaj_kod_klasy() const override { return 7; }
};

// Three linked points in a collection: the graph most tests save.
struct Graf {
  Graf() {
    for (std::int16_t w : {10, 20, 30}) {
      punkty.Zmien(1);
      punkty.Wstaw(new Punkt(w), punkty.Podaj_ile());
    }
    punkty.Podaj(0)->sasiad = punkty.Podaj(2);
    punkty.Podaj(1)->sasiad = punkty.Podaj(1);
  }
  ~Graf() { punkty.Usun_kolekcje(); }
  TKol4<Punkt> punkty;
};

TEST(RejestracjaTest, AnIdAlreadyPresentKeepsItsFirstObject) {
  Tablica_obiektow tablica;
  Punkt pierwszy, drugi;
  tablica.Zarejestruj_obiekt(5, &pierwszy);
  tablica.Zarejestruj_obiekt(5, &drugi);
  tablica.Zarejestruj_obiekt(5, &pierwszy);
  EXPECT_EQ(tablica.Podaj_ile(), 1);
  EXPECT_EQ(tablica.Obiekt_ID(5), &pierwszy);
  EXPECT_EQ(tablica.Szukaj_ID(5), 1);
  EXPECT_EQ(tablica.Szukaj_ID(6), 0);
  EXPECT_EQ(tablica.Obiekt_ID(6), nullptr);
}

TEST(RejestracjaTest, AnEntryKeepsTheIdItWasRegisteredUnder) {
  Tablica_obiektow tablica;
  Punkt punkt;
  punkt.Nadaj_obiekt_ID(5);
  punkt.Zarejestruj_w_tablicy(&tablica);
  punkt.Nadaj_obiekt_ID(9);
  EXPECT_EQ(tablica.Obiekt_ID(5), &punkt);
  EXPECT_EQ(tablica.Obiekt_ID(9), nullptr);
}

TEST(RejestracjaTest, ACollectionRegistersItselfThenItsElementsInOrder) {
  Graf graf;
  Tablica_obiektow tablica;
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);  // a second time adds nothing
  ASSERT_EQ(tablica.Podaj_ile(), 4);
  EXPECT_EQ(tablica[0], &graf.punkty);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tablica[i + 1], graf.punkty.Podaj(i)) << i;
}

TEST(RejestracjaTest, IndexingOutsideTheEntriesGivesNull) {
  Tablica_obiektow tablica;
  Punkt punkt;
  tablica.Zarejestruj_obiekt(1, &punkt);
  EXPECT_EQ(tablica[0], &punkt);
  EXPECT_EQ(tablica[1], nullptr);
  EXPECT_EQ(tablica[-1], nullptr);
}

TEST(ZapisTest, AnEmptyTableWritesTheFiveLinesOfTheTableSection) {
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), pusta_tablica);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "");
}

TEST(ZapisTest, WritesTheTableSectionThenEveryDefinitionInTableOrder) {
  Graf graf;
  graf.punkty.Nadaj_obiekt_ID(40);
  for (int i = 0; i < 3; ++i) graf.punkty.Podaj(i)->Nadaj_obiekt_ID(static_cast<std::int16_t>(41 + i));
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  tablica.Zachowaj_obiekty(wyjscie);
  EXPECT_EQ(wyjscie.str(),
            "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n"
            "<Kod_klasy>1\n<Obiekt_ID><id>40\n<Kod_klasy>2\n<Obiekt_ID><id>41\n"
            "<Kod_klasy>2\n<Obiekt_ID><id>42\n<Kod_klasy>2\n<Obiekt_ID><id>43\n"
            "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n"
            "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>40\n<3\n<\\Definicja_obiektu>\n" +
                Definicja_punktu(41, 10, 43) + Definicja_punktu(42, 20, 42) +
                Definicja_punktu(43, 30, -1));
}

TEST(ZapisTest, ALoadedTableWritesItsEntriesInTheOrderTheyWereRead) {
  Folder_tymczasowy folder;
  Graf graf;
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  ASSERT_EQ(tablica.Zapisz((folder / "1.txt").c_str()), 1);

  Mapa_testowa druga_mapa;
  Tablica_obiektow wczytana;
  wczytana.Nadaj_mape_klas(&druga_mapa);
  ASSERT_EQ(wczytana.Odczytaj((folder / "1.txt").c_str()), 1);
  ASSERT_EQ(wczytana.Zapisz((folder / "2.txt").c_str()), 1);
  EXPECT_EQ(Czytaj_plik(folder / "2.txt"), Czytaj_plik(folder / "1.txt"));

  // The loaded graph is the saved one: values, and links to the very objects now loaded.
  const TKol4<Punkt>& punkty = druga_mapa.punkty;
  ASSERT_EQ(punkty.Podaj_ile(), 3);
  EXPECT_EQ(punkty.Podaj(0)->wartosc, 10);
  EXPECT_EQ(punkty.Podaj(0)->sasiad, punkty.Podaj(2));
  EXPECT_EQ(punkty.Podaj(1)->sasiad, punkty.Podaj(1));
  EXPECT_EQ(punkty.Podaj(2)->sasiad, nullptr);
  EXPECT_EQ(punkty.Podaj(2)->Podaj_obiekt_ID(), graf.punkty.Podaj(2)->Podaj_obiekt_ID());
}

TEST(ZapisTest, AFullTableCannotSaveAndLeavesTheEarlierFile) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", "earlier\n");
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  std::vector<std::unique_ptr<Punkt>> punkty;
  for (int i = 0; i <= MAX_OB; ++i) {
    punkty.push_back(std::make_unique<Punkt>());
    punkty.back()->Zarejestruj_w_tablicy(&tablica);
  }
  EXPECT_EQ(tablica.Podaj_ile(), MAX_OB);
  EXPECT_EQ(tablica.Obiekt_ID(punkty.back()->Podaj_obiekt_ID()), nullptr);
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "the object table was full and left objects out");
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n");
  EXPECT_EQ(folder.Zawartosc(), "o.txt");
}

TEST(ZapisTest, ATableThatALoadCouldNotFillCannotSave) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", "earlier\n");
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  tablica.Zglos_brak_obiektu();
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "out of memory while the objects of the file were created");
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n");
}

TEST(ZapisTest, ADuplicateRegistrationDoesNotStopASave) {
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  Punkt punkt;
  punkt.Zarejestruj_w_tablicy(&tablica);
  punkt.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1);
}

TEST(ZapisTest, WhatCannotBeWrittenWholeIsNotWrittenAtAll) {
  struct Przypadek {
    const char* nazwa;
    bool z_mapa;
    bool obcy;
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"no class map", false, false, "no class map with a format for the object table"},
      {"an object without a format", true, true, "an object's class has no format in the class map"},
  };
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "o.txt", "earlier\n");
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    if (c.z_mapa) tablica.Nadaj_mape_klas(&mapa);
    Punkt punkt;
    Obcy obcy;
    punkt.Zarejestruj_w_tablicy(&tablica);
    if (c.obcy) obcy.Zarejestruj_w_tablicy(&tablica);
    EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0) << c.nazwa;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), c.przyczyna) << c.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n") << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "o.txt") << c.nazwa;
  }
}

TEST(ZapisTest, ANameThatCannotBeCreatedWritesNothing) {
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Zapisz((folder / "brak/o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "No such file or directory");
  EXPECT_EQ(folder.Zawartosc(), "");
}

// Saves the graph in a child process whose files may not grow past `limit` bytes; returns what
// Zapisz returned there.
int Zapisz_z_limitem(const std::string& plik, rlim_t limit) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit ograniczenie = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &ograniczenie);
    Graf graf;
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    graf.punkty.Zarejestruj_w_tablicy(&tablica);
    _exit(tablica.Zapisz(plik.c_str()));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZapisTest, AWriteErrorPartWayFailsTheSaveAndKeepsTheEarlierFile) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", "earlier\n");
  EXPECT_EQ(Zapisz_z_limitem(folder / "o.txt", 100), 0);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n");
  EXPECT_EQ(folder.Zawartosc(), "o.txt");
  EXPECT_EQ(Zapisz_z_limitem(folder / "o.txt", 1 << 20), 1);
  EXPECT_NE(Czytaj_plik(folder / "o.txt"), "earlier\n");
}

TEST(OdczytTest, WhatCannotBeOpenedLeavesTheTableEmpty) {
  Folder_tymczasowy folder;
  mkdir((folder / "folder").c_str(), 0700);
  struct Przypadek {
    const char* nazwa;
    std::string plik;
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"missing file", folder / "brak.txt", "No such file or directory"},
      {"a folder", folder / "folder", "Is a directory"},
  };
  for (const Przypadek& c : przypadki) {
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    EXPECT_EQ(tablica.Odczytaj(c.plik.c_str()), 0) << c.nazwa;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), c.przyczyna) << c.nazwa;
    EXPECT_EQ(tablica.Podaj_ile(), 0) << c.nazwa;
    EXPECT_TRUE(mapa.wywolania.empty()) << c.nazwa;
  }
}

TEST(OdczytTest, AFileWithMoreObjectsThanTheTableHoldsIsReportedAndCannotBeSavedAgain) {
  Folder_tymczasowy folder;
  std::string plik = "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
  for (int id = 1; id <= MAX_OB + 50; ++id) plik += "<Kod_klasy>2\n<Obiekt_ID><id>" + std::to_string(id) + "\n";
  plik += "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";
  for (int id = 1; id <= MAX_OB + 50; ++id) plik += Definicja_punktu(id, id, -1);
  Zapisz_plik(folder / "o.txt", plik);
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "the object table was full and left objects out");
  EXPECT_EQ(tablica.Podaj_ile(), MAX_OB);
  EXPECT_EQ(mapa.punkty.Podaj(MAX_OB - 1)->wartosc, MAX_OB);  // the first 100 read in step
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), plik);
}

TEST(OdczytTest, WithoutAClassMapNothingIsRead) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", pusta_tablica);
  Tablica_obiektow tablica;
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "no class map with a format for the object table");
}

TEST(OdczytTest, ALinkToAnObjectOfAnotherClassReadsAsNoLink) {
  std::istringstream wejscie(
      "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n"
      "<Kod_klasy>1\n<Obiekt_ID><id>1\n<Kod_klasy>2\n<Obiekt_ID><id>2\n"
      "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n"
      "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>1\n<1\n<\\Definicja_obiektu>\n" +
      Definicja_punktu(2, 5, 1));
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  tablica.Odtworz(wejscie);
  tablica.Odtworz_obiekty(wejscie);
  ASSERT_EQ(mapa.punkty.Podaj_ile(), 1);
  EXPECT_EQ(mapa.punkty.Podaj(0)->wartosc, 5);
  EXPECT_EQ(mapa.punkty.Podaj(0)->sasiad, nullptr);  // ID 1 is the collection
}

}  // namespace
