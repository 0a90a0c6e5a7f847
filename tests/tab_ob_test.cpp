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

// A save of tablica over an earlier file that must fail for przyczyna and leave the folder as
// it was: the earlier file byte for byte, and nothing beside it.
testing::AssertionResult Zapis_odrzucony(Tablica_obiektow& tablica, const char* przyczyna) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", "earlier\n");
  if (tablica.Zapisz((folder / "o.txt").c_str()) != 0) return testing::AssertionFailure() << "saved";
  if (std::string(tablica.Podaj_przyczyne()) != przyczyna) {
    return testing::AssertionFailure() << "refused for " << tablica.Podaj_przyczyne();
  }
  if (Czytaj_plik(folder / "o.txt") != "earlier\n") return testing::AssertionFailure() << "earlier file changed";
  if (folder.Zawartosc() != "o.txt") return testing::AssertionFailure() << "left " << folder.Zawartosc();
  return testing::AssertionSuccess();
}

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
  EXPECT_TRUE(Zapis_odrzucony(tablica, "the object table was full and left objects out"));
}

TEST(ZapisTest, ATableThatALoadCouldNotFillCannotSave) {
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  tablica.Zglos_brak_obiektu();
  EXPECT_TRUE(Zapis_odrzucony(tablica, "out of memory while the objects of the file were created"));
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
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    if (c.z_mapa) tablica.Nadaj_mape_klas(&mapa);
    Punkt punkt;
    Obcy obcy;
    punkt.Zarejestruj_w_tablicy(&tablica);
    if (c.obcy) obcy.Zarejestruj_w_tablicy(&tablica);
    EXPECT_TRUE(Zapis_odrzucony(tablica, c.przyczyna)) << c.nazwa;
  }
}

TEST(ZapisTest, ANameThatCannotBeCreatedWritesNothing) {
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Zapisz((folder / "brak/o.txt").c_str()), 0);
  EXPECT_EQ(tablica.Podaj_przyczyne(), "cannot open the folder '" + folder / "brak" + "': No such file or directory");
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

namespace {

// A point that registers its neighbour with itself, so that links can form a cycle.
struct Wezel : Punkt {
  void Zarejestruj_powiazania(Tablica_obiektow* tablica) override {
    if (sasiad != nullptr) sasiad->Zarejestruj_w_tablicy(tablica);
  }
};

// A map that, beside what Mapa_testowa makes, creates an object of a class it has no format for.
struct Mapa_z_obcym : Mapa_testowa {
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    if (kod != 7) return Mapa_testowa::Odtworz_obiekt(id, kod, tablica);
    obce.push_back(std::make_unique<Obcy>());
    obce.back()->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, obce.back().get());
  }
  std::vector<std::unique_ptr<Obcy>> obce;
};

// A map whose formats found no memory: the table format could not be made.
struct Mapa_bez_pamieci : Mapa_klas {
  Mapa_bez_pamieci() { Dodaj_format(nullptr, 0); }
};

std::string Tablica_z_wpisami(const std::vector<std::pair<int, int>>& wpisy) {
  std::string tekst = "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
  for (const auto& [kod, id] : wpisy) {
    tekst += "<Kod_klasy>" + std::to_string(kod) + "\n<Obiekt_ID><id>" + std::to_string(id) + "\n";
  }
  return tekst + "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";
}

TEST(PojemnoscTest, ATableHoldsExactlyItsCapacity) {
  for (int pojemnosc : {1, 7, MAX_OB, Tablica_obiektow::max_pojemnosc}) {
    std::unique_ptr<Tablica_obiektow> tablica =
        pojemnosc == MAX_OB ? std::make_unique<Tablica_obiektow>()
                            : std::make_unique<Tablica_obiektow>(pojemnosc);
    ASSERT_EQ(tablica->Podaj_pojemnosc(), pojemnosc);
    std::vector<Punkt> punkty(static_cast<std::size_t>(pojemnosc) + 1);
    for (int i = 0; i <= pojemnosc; ++i) tablica->Zarejestruj_obiekt(static_cast<std::int16_t>(i), &punkty[i]);
    EXPECT_EQ(tablica->Podaj_ile(), pojemnosc) << pojemnosc;
    EXPECT_EQ((*tablica)[pojemnosc - 1], &punkty[pojemnosc - 1]) << pojemnosc;
    EXPECT_EQ(tablica->Obiekt_ID(static_cast<std::int16_t>(pojemnosc - 1)), &punkty[pojemnosc - 1]) << pojemnosc;
    EXPECT_EQ(tablica->Obiekt_ID(static_cast<std::int16_t>(pojemnosc)), nullptr) << pojemnosc;
    Mapa_testowa mapa;
    tablica->Nadaj_mape_klas(&mapa);
    EXPECT_TRUE(Zapis_odrzucony(*tablica, "the object table was full and left objects out")) << pojemnosc;
  }
}

TEST(PojemnoscTest, ACapacityOutOfRangeGivesATableThatHoldsNothing) {
  for (int pojemnosc : {0, -1, Tablica_obiektow::max_pojemnosc + 1, 1 << 20}) {
    Tablica_obiektow tablica(pojemnosc);
    Mapa_testowa mapa;
    tablica.Nadaj_mape_klas(&mapa);
    Punkt punkt;
    punkt.Zarejestruj_w_tablicy(&tablica);
    EXPECT_EQ(tablica.Podaj_pojemnosc(), 0) << pojemnosc;
    EXPECT_EQ(tablica.Podaj_ile(), 0) << pojemnosc;
    EXPECT_EQ(tablica.Obiekt_ID(punkt.Podaj_obiekt_ID()), nullptr) << pojemnosc;
    EXPECT_EQ(tablica[0], nullptr) << pojemnosc;
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "o.txt", pusta_tablica);
    EXPECT_EQ(tablica.Zapisz((folder / "p.txt").c_str()), 0) << pojemnosc;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), "the capacity of the object table is outside 1 to 32767");
    EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0) << pojemnosc;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), "the capacity of the object table is outside 1 to 32767");
    EXPECT_TRUE(mapa.wywolania.empty()) << pojemnosc;
    EXPECT_EQ(folder.Zawartosc(), "o.txt") << pojemnosc;
  }
}

TEST(IndeksTest, LookupsFindWhatAScanOfTheEntriesFinds) {
  // IDs that share their low bits, the ends of the range, -1 and 0, and a fixed random run;
  // registered in order, some twice, in a table that runs full.
  std::vector<std::int16_t> id;
  for (int i = 0; i < 40; ++i) id.push_back(static_cast<std::int16_t>(i * 256));
  for (int v : {-32768, -32767, -1, 0, 1, 32766, 32767, 512, 0}) id.push_back(static_cast<std::int16_t>(v));
  unsigned stan = 12345;
  while (id.size() < 150) {
    stan = stan * 1103515245u + 12345u;
    id.push_back(static_cast<std::int16_t>(stan >> 16));
  }
  std::vector<Punkt> punkty(id.size());
  Tablica_obiektow tablica;
  std::vector<std::pair<std::int16_t, PDC_Obiekt*>> wpisy;  // what the table should hold
  for (std::size_t i = 0; i < id.size(); ++i) {
    tablica.Zarejestruj_obiekt(id[i], &punkty[i]);
    bool jest = false;
    for (const auto& wpis : wpisy) jest = jest || wpis.first == id[i];
    if (!jest && wpisy.size() < static_cast<std::size_t>(MAX_OB)) wpisy.emplace_back(id[i], &punkty[i]);
  }
  ASSERT_EQ(tablica.Podaj_ile(), static_cast<int>(wpisy.size()));
  for (std::size_t i = 0; i < wpisy.size(); ++i) {
    EXPECT_EQ(tablica[static_cast<int>(i)], wpisy[i].second) << i;
    EXPECT_EQ(tablica.Obiekt_ID(wpisy[i].first), wpisy[i].second) << wpisy[i].first;
    EXPECT_EQ(tablica.Szukaj_ID(wpisy[i].first), 1) << wpisy[i].first;
  }
  for (std::size_t i = 0; i < id.size(); ++i) {
    bool jest = false;
    for (const auto& wpis : wpisy) jest = jest || wpis.first == id[i];
    if (!jest) {
      EXPECT_EQ(tablica.Szukaj_ID(id[i]), 0) << id[i];
    }
  }
}

TEST(RejestracjaTest, AnotherObjectUnderAnIdAlreadyHeldMakesTheTableUnsaveable) {
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  Punkt pierwszy, drugi;
  drugi.Nadaj_obiekt_ID(pierwszy.Podaj_obiekt_ID());
  pierwszy.Zarejestruj_w_tablicy(&tablica);
  drugi.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 1);
  EXPECT_EQ(tablica.Obiekt_ID(pierwszy.Podaj_obiekt_ID()), &pierwszy);
  EXPECT_TRUE(Zapis_odrzucony(tablica, "two objects were registered under one ID"));
}

TEST(RejestracjaTest, ACycleOfLinksIsRegisteredOnceInPreOrder) {
  Wezel a, b, c;
  a.sasiad = &b;
  b.sasiad = &c;
  c.sasiad = &a;
  Tablica_obiektow tablica;
  b.Zarejestruj_w_tablicy(&tablica);
  a.Zarejestruj_w_tablicy(&tablica);
  ASSERT_EQ(tablica.Podaj_ile(), 3);
  EXPECT_EQ(tablica[0], &b);
  EXPECT_EQ(tablica[1], &c);
  EXPECT_EQ(tablica[2], &a);
}

TEST(RejestracjaTest, ObjectsSharedByTwoLinksComeAfterTheFirstThatRegistersThem) {
  // A collection of two nodes that both link to a third: collection, first, shared, second.
  TKol4<Wezel> wezly;
  Wezel wspolny;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(wezly.Zmien(1), 1);
    wezly.Wstaw(new Wezel, i);
    wezly.Podaj(i)->sasiad = &wspolny;
  }
  Tablica_obiektow tablica;
  wezly.Zarejestruj_w_tablicy(&tablica);
  ASSERT_EQ(tablica.Podaj_ile(), 4);
  EXPECT_EQ(tablica[0], &wezly);
  EXPECT_EQ(tablica[1], wezly.Podaj(0));
  EXPECT_EQ(tablica[2], &wspolny);
  EXPECT_EQ(tablica[3], wezly.Podaj(1));
  wezly.Usun_kolekcje();
}

TEST(ZapisTest, ATableWhoseObjectsWouldNotBeToldApartIsNotSaved) {
  struct Przypadek {
    const char* nazwa;
    void (*zmiana)(Graf&, Tablica_obiektow&);
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"an ID changed to another entry's",
       [](Graf& graf, Tablica_obiektow&) { graf.punkty.Podaj(2)->Nadaj_obiekt_ID(graf.punkty.Podaj(0)->Podaj_obiekt_ID()); },
       "two objects to be saved hold the same ID"},
      {"an ID changed to -1", [](Graf& graf, Tablica_obiektow&) { graf.punkty.Podaj(1)->Nadaj_obiekt_ID(-1); },
       "an object to be saved holds the ID -1, which names no object"},
      {"one object under two IDs",
       [](Graf& graf, Tablica_obiektow& tablica) {
         graf.punkty.Podaj(1)->Nadaj_obiekt_ID(static_cast<std::int16_t>(graf.punkty.Podaj(1)->Podaj_obiekt_ID() + 1000));
         graf.punkty.Podaj(1)->Zarejestruj_w_tablicy(&tablica);
       },
       "two objects to be saved hold the same ID"},
  };
  for (const Przypadek& c : przypadki) {
    Graf graf;
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    graf.punkty.Zarejestruj_w_tablicy(&tablica);
    c.zmiana(graf, tablica);
    EXPECT_TRUE(Zapis_odrzucony(tablica, c.przyczyna)) << c.nazwa;
  }
}

TEST(ZapisTest, AMapThatFoundNoMemoryForItsFormatsSaysSo) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", pusta_tablica);
  Mapa_bez_pamieci mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Zapisz((folder / "p.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "out of memory for the formats of the class map");
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "out of memory for the formats of the class map");
  EXPECT_EQ(folder.Zawartosc(), "o.txt");
}

TEST(OdczytTest, ALoadThatMadeAnObjectWithoutAFormatFailsAndCannotBeSaved) {
  Folder_tymczasowy folder;
  const std::string plik = Tablica_z_wpisami({{2, 1}, {7, 2}, {2, 3}}) + Definicja_punktu(1, 10, 3) +
                           "<Definicja_obiektu>\n<\\Definicja_obiektu>\n" + Definicja_punktu(3, 30, 1);
  Zapisz_plik(folder / "o.txt", plik);
  Mapa_z_obcym mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "an object of the file has no format in the class map");
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), plik);
}

TEST(DuzaTablicaTest, ThirtyThousandObjectsSaveAndLoadBackIntact) {
  constexpr int n = 30000;
  Graf graf;  // three points to start with; n more are appended
  graf.punkty.Usun_kolekcje();
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(graf.punkty.Zmien(1), 1);
    graf.punkty.Wstaw(new Punkt(static_cast<std::int16_t>(i * 3 - 20000)), i);
  }
  graf.punkty.Nadaj_obiekt_ID(static_cast<std::int16_t>(n + 1));
  for (int i = 0; i < n; ++i) {
    Punkt* punkt = graf.punkty.Podaj(i);
    punkt->Nadaj_obiekt_ID(static_cast<std::int16_t>(n - i));  // IDs in another order than the entries
    punkt->sasiad = i % 5 == 0 ? nullptr : graf.punkty.Podaj((i * 7919) % n);
  }
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow tablica(n + 1);
  tablica.Nadaj_mape_klas(&mapa);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  ASSERT_EQ(tablica.Podaj_ile(), n + 1);
  ASSERT_EQ(tablica.Zapisz((folder / "1.txt").c_str()), 1) << tablica.Podaj_przyczyne();

  Mapa_testowa druga_mapa;
  Tablica_obiektow wczytana(n + 1);
  wczytana.Nadaj_mape_klas(&druga_mapa);
  ASSERT_EQ(wczytana.Odczytaj((folder / "1.txt").c_str()), 1) << wczytana.Podaj_przyczyne();
  const TKol4<Punkt>& punkty = druga_mapa.punkty;
  ASSERT_EQ(punkty.Podaj_ile(), n);
  for (int i = 0; i < n; ++i) {
    const Punkt* stary = graf.punkty.Podaj(i);
    const Punkt* nowy = punkty.Podaj(i);
    ASSERT_EQ(nowy->Podaj_obiekt_ID(), stary->Podaj_obiekt_ID()) << i;
    ASSERT_EQ(nowy->wartosc, stary->wartosc) << i;
    ASSERT_EQ(nowy->sasiad, i % 5 == 0 ? nullptr : punkty.Podaj((i * 7919) % n)) << i;
  }
  ASSERT_EQ(wczytana.Zapisz((folder / "2.txt").c_str()), 1);
  EXPECT_EQ(Czytaj_plik(folder / "2.txt"), Czytaj_plik(folder / "1.txt"));
}

}  // namespace
