// The object table: registration, its ID index and capacity, and whole saves and loads through
// a class map.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mapa_testowa.h"
#include "tab_ob.h"
#include "wsparcie.h"

namespace {

const std::string pusta_tablica =
    "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n"
    "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";

// A table section of these (class code, ID) entries.
std::string Tablica_z_wpisami(const std::vector<std::pair<int, int>>& wpisy) {
  std::string tekst = "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
  for (const auto& [kod, id] : wpisy) {
    tekst += "<Kod_klasy>" + std::to_string(kod) + "\n<Obiekt_ID><id>" + std::to_string(id) + "\n";
  }
  return tekst + "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";
}

std::string Definicja_kolekcji(int id, int ile) {
  return "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>" + std::to_string(id) + "\n<" +
         std::to_string(ile) + "\n<\\Definicja_obiektu>\n";
}

std::string Definicja_punktu(int id, int wartosc, int sasiad) {
  return "<Definicja_obiektu>\n<Nazwa_klasy>Punkt\n<Obiekt_ID><id>" + std::to_string(id) + "\n<" +
         std::to_string(wartosc) + "\n<Sasiad><id>" + std::to_string(sasiad) + "\n<\\Definicja_obiektu>\n";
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
  // Gives the collection the ID 40 and its points 41 to 43, the IDs of Plik().
  void Nadaj_ID() {
    punkty.Nadaj_obiekt_ID(40);
    for (int i = 0; i < 3; ++i) punkty.Podaj(i)->Nadaj_obiekt_ID(static_cast<std::int16_t>(41 + i));
  }
  // The file of the graph with the IDs of Nadaj_ID.
  static std::string Plik() {
    return Tablica_z_wpisami({{1, 40}, {2, 41}, {2, 42}, {2, 43}}) + Definicja_kolekcji(40, 3) +
           Definicja_punktu(41, 10, 43) + Definicja_punktu(42, 20, 42) + Definicja_punktu(43, 30, -1);
  }
  TKol4<Punkt> punkty;
};

// A point that registers what it links to, in order: the graphs of the registration tests.
// Every walk of one is counted; past a bound it registers nothing more, so that a walk gone
// exponential or endless ends, and fails on the count.
struct Wezel : Punkt {
  void Zarejestruj_powiazania(Tablica_obiektow* tablica) override {
    if (++obejscia > 100000) return;
    for (Wezel* cel : linki) cel->Zarejestruj_w_tablicy(tablica);
  }
  std::vector<Wezel*> linki;
  static inline long obejscia = 0;
};

// The entries of a table that held `tabela` after one more registration of w: what a
// recursive walk gives, depth first, each object entered before what it links to, every object
// reached walked once, one already in the table walked but not entered again.
void Wedlug_rekurencji(Wezel* w, std::set<Wezel*>& odwiedzone, std::vector<PDC_Obiekt*>& tabela) {
  if (!odwiedzone.insert(w).second) return;
  if (std::find(tabela.begin(), tabela.end(), w) == tabela.end()) tabela.push_back(w);
  for (Wezel* cel : w->linki) Wedlug_rekurencji(cel, odwiedzone, tabela);
}

std::vector<PDC_Obiekt*> Wpisy(const Tablica_obiektow& tablica) {
  std::vector<PDC_Obiekt*> wpisy;
  for (int i = 0; i < tablica.Podaj_ile(); ++i) wpisy.push_back(tablica[i]);
  return wpisy;
}

// A save of tablica over an earlier file that must fail for przyczyna and leave the folder as
// it was: the earlier file byte for byte, and nothing beside it.
testing::AssertionResult Zapis_odrzucony(Tablica_obiektow& tablica, const std::string& przyczyna) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", "earlier\n");
  if (tablica.Zapisz((folder / "o.txt").c_str()) != 0) return testing::AssertionFailure() << "saved";
  if (tablica.Podaj_przyczyne() != przyczyna) {
    return testing::AssertionFailure() << "refused for " << tablica.Podaj_przyczyne();
  }
  if (Czytaj_plik(folder / "o.txt") != "earlier\n") {
    return testing::AssertionFailure() << "earlier file changed";
  }
  if (folder.Zawartosc() != "o.txt") return testing::AssertionFailure() << "left " << folder.Zawartosc();
  return testing::AssertionSuccess();
}

// The text of a refused save that names the object it could not write, and why.
std::string Niezapisywalny(const PDC_Obiekt& obiekt, const std::string& dlaczego) {
  return "the object with ID " + std::to_string(obiekt.Podaj_obiekt_ID()) + " (class code " +
         std::to_string(obiekt.Podaj_kod_klasy()) + ") cannot be written in a form that reads back: " + dlaczego;
}

// A table of the default capacity, given the tests' class map: where most tests start.
class Tablica_z_mapa : public testing::Test {
 protected:
  Tablica_z_mapa() { tablica.Nadaj_mape_klas(&mapa); }
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
};

class RejestracjaTest : public Tablica_z_mapa {};
class ZapisTest : public Tablica_z_mapa {};
class OdczytTest : public Tablica_z_mapa {};

// Registration: entries, their order, what a second registration adds, and what is refused.

TEST_F(RejestracjaTest, AnIdAlreadyPresentKeepsItsFirstObject) {
  Punkt pierwszy, drugi;
  tablica.Zarejestruj_obiekt(5, &pierwszy);
  tablica.Zarejestruj_obiekt(5, &drugi);
  tablica.Zarejestruj_obiekt(5, &pierwszy);
  EXPECT_EQ(tablica.Podaj_ile(), 1);
  EXPECT_EQ(tablica.Obiekt_ID(5), &pierwszy);
  EXPECT_EQ(tablica.Szukaj_ID(5), 1);
  EXPECT_EQ(tablica.Szukaj_ID(6), 0);
  EXPECT_EQ(tablica.Obiekt_ID(6), nullptr);
  EXPECT_TRUE(Zapis_odrzucony(tablica, "two objects were registered under one ID"));
}

TEST_F(RejestracjaTest, TheSameObjectRegisteredAgainLeavesTheTableSaveable) {
  // Entered again by hand, by a second registration, and reached twice within one.
  Graf graf;
  Wezel wspolny, a, b;
  a.linki = {&wspolny};
  b.linki = {&wspolny, &a};
  tablica.Zarejestruj_obiekt(graf.punkty.Podaj_obiekt_ID(), &graf.punkty);
  tablica.Zarejestruj_obiekt(graf.punkty.Podaj_obiekt_ID(), &graf.punkty);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  b.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(Wpisy(tablica),
            (std::vector<PDC_Obiekt*>{&graf.punkty, graf.punkty.Podaj(0), graf.punkty.Podaj(1),
                                      graf.punkty.Podaj(2), &b, &wspolny, &a}));
  Folder_tymczasowy folder;
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1) << tablica.Podaj_przyczyne();
}

TEST_F(RejestracjaTest, AnEntryKeepsTheIdItWasRegisteredUnder) {
  Punkt punkt;
  punkt.Nadaj_obiekt_ID(5);
  punkt.Zarejestruj_w_tablicy(&tablica);
  punkt.Nadaj_obiekt_ID(9);
  EXPECT_EQ(tablica.Obiekt_ID(5), &punkt);
  EXPECT_EQ(tablica.Obiekt_ID(9), nullptr);
}

TEST_F(RejestracjaTest, ACollectionRegistersItselfThenItsElementsInOrder) {
  Graf graf;
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);  // a second time adds nothing
  EXPECT_EQ(Wpisy(tablica), (std::vector<PDC_Obiekt*>{&graf.punkty, graf.punkty.Podaj(0),
                                                      graf.punkty.Podaj(1), graf.punkty.Podaj(2)}));
}

TEST_F(RejestracjaTest, ASecondRegistrationEntersWhatWasAddedSince) {
  Graf graf;
  graf.Nadaj_ID();
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  ASSERT_EQ(graf.punkty.Zmien(1), 1);
  graf.punkty.Wstaw(new Punkt(40), 3);
  graf.punkty.Podaj(3)->Nadaj_obiekt_ID(44);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  Folder_tymczasowy folder;
  ASSERT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), Tablica_z_wpisami({{1, 40}, {2, 41}, {2, 42}, {2, 43}, {2, 44}}) +
                                               Definicja_kolekcji(40, 4) + Definicja_punktu(41, 10, 43) +
                                               Definicja_punktu(42, 20, 42) + Definicja_punktu(43, 30, -1) +
                                               Definicja_punktu(44, 40, -1));
}

TEST_F(RejestracjaTest, ACycleOfLinksIsRegisteredOnceInPreOrder) {
  Wezel a, b, c;
  a.linki = {&b};
  b.linki = {&c};
  c.linki = {&a};
  Wezel::obejscia = 0;
  b.Zarejestruj_w_tablicy(&tablica);
  a.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(Wpisy(tablica), (std::vector<PDC_Obiekt*>{&b, &c, &a}));
  EXPECT_EQ(Wezel::obejscia, 6);  // each of the three once per registration
}

TEST_F(RejestracjaTest, ACollectionEntersItsElementsBeforeWhatTheyLinkTo) {
  // A collection of two nodes that both link to a third: collection, first, second, shared.
  TKol4<Wezel> wezly;
  Wezel wspolny;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(wezly.Zmien(1), 1);
    wezly.Wstaw(new Wezel, i);
    wezly.Podaj(i)->linki = {&wspolny};
  }
  wezly.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(Wpisy(tablica), (std::vector<PDC_Obiekt*>{&wezly, wezly.Podaj(0), wezly.Podaj(1), &wspolny}));
  wezly.Usun_kolekcje();
}

// A collection of points that link among themselves at random, nodes of the registration tests
// (which register what they link to) of the graph's points.
struct Punkty_z_linkami {
  explicit Punkty_z_linkami(unsigned ziarno, int ile = 300) {
    unsigned stan = ziarno;
    const auto losowa = [&stan](unsigned zakres) {
      stan = stan * 1103515245u + 12345u;
      return (stan >> 16) % zakres;
    };
    for (int i = 0; i < ile; ++i) {
      kolekcja.Zmien(1);
      kolekcja.Wstaw(new Wezel, i);
      kolekcja.Podaj(i)->wartosc = static_cast<std::int16_t>(i);
    }
    for (int i = 0; i < ile; ++i) {
      Wezel* wezel = kolekcja.Podaj(i);
      if (losowa(4) == 0) continue;  // a quarter link nowhere
      wezel->sasiad = kolekcja.Podaj(static_cast<int>(losowa(static_cast<unsigned>(ile))));
      wezel->linki = {static_cast<Wezel*>(wezel->sasiad)};
    }
  }
  ~Punkty_z_linkami() { kolekcja.Usun_kolekcje(); }
  TKol4<Wezel> kolekcja;
};

TEST_F(RejestracjaTest, ACollectionComesBackInItsOrderWhateverLinksItsElementsHaveAmongThemselves) {
  for (unsigned ziarno : {1u, 2u, 3u, 4u, 5u}) {
    Punkty_z_linkami punkty(ziarno);
    Tablica_obiektow t(Tablica_obiektow::max_pojemnosc);
    t.Nadaj_mape_klas(&mapa);
    punkty.kolekcja.Zarejestruj_w_tablicy(&t);
    ASSERT_EQ(t.Podaj_ile(), 301) << ziarno;
    for (int i = 0; i < 300; ++i) ASSERT_EQ(t[1 + i], punkty.kolekcja.Podaj(i)) << ziarno << ", element " << i;
    // The map appends in table order: the elements come back in the collection's order, each
    // link the very object loaded.
    Folder_tymczasowy folder;
    ASSERT_EQ(t.Zapisz((folder / "o.txt").c_str()), 1) << t.Podaj_przyczyne();
    Mapa_testowa druga;
    Tablica_obiektow wczytana(Tablica_obiektow::max_pojemnosc);
    wczytana.Nadaj_mape_klas(&druga);
    ASSERT_EQ(wczytana.Odczytaj((folder / "o.txt").c_str()), 1) << wczytana.Podaj_przyczyne();
    ASSERT_EQ(druga.punkty.Podaj_ile(), 300);
    for (int i = 0; i < 300; ++i) {
      const Punkt* zapisany = punkty.kolekcja.Podaj(i);
      const Punkt* punkt = druga.punkty.Podaj(i);
      ASSERT_EQ(punkt->wartosc, i) << ziarno;
      const int cel = zapisany->sasiad != nullptr ? static_cast<const Punkt*>(zapisany->sasiad)->wartosc : -1;
      ASSERT_EQ(punkt->sasiad, cel >= 0 ? druga.punkty.Podaj(cel) : nullptr) << ziarno << ", element " << i;
    }
  }
}

TEST_F(RejestracjaTest, NestedCollectionsEachEnterTheirElementsInTheirOrderBeforeAnyLink) {
  // [K1, K2], K1 = [a, b], K2 = [c, d]; a links to d, and c to a node outside.
  TKol4<TKol4<Wezel>> zewnetrzna;
  Wezel poza;
  Wezel* w[4];
  for (int k = 0; k < 2; ++k) {
    auto* kolekcja = new TKol4<Wezel>;
    for (int i = 0; i < 2; ++i) {
      w[2 * k + i] = new Wezel;
      kolekcja->Zmien(1);
      kolekcja->Wstaw(w[2 * k + i], i);
    }
    zewnetrzna.Zmien(1);
    zewnetrzna.Wstaw(kolekcja, k);
  }
  w[0]->linki = {w[3]};
  w[2]->linki = {&poza};
  zewnetrzna.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(Wpisy(tablica), (std::vector<PDC_Obiekt*>{&zewnetrzna, zewnetrzna.Podaj(0), zewnetrzna.Podaj(1), w[0],
                                                      w[1], w[2], w[3], &poza}));
  for (int k = 0; k < 2; ++k) zewnetrzna.Podaj(k)->Usun_kolekcje();
  zewnetrzna.Usun_kolekcje();
}

TEST_F(RejestracjaTest, EveryGraphIsEnteredInTheOrderOfARecursiveWalkOnEveryRegistration) {
  // Graphs from fixed seeds, cycles and shared objects included; after the first registration,
  // new nodes are linked in at random places and the first node is registered again.
  for (unsigned ziarno : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    unsigned stan = ziarno;
    const auto losowa = [&stan](unsigned zakres) {
      stan = stan * 1103515245u + 12345u;
      return (stan >> 16) % zakres;
    };
    std::vector<std::unique_ptr<Wezel>> wezly;
    const auto dodaj = [&](unsigned ile) {
      const std::size_t stare = wezly.size();
      for (unsigned i = 0; i < ile; ++i) wezly.push_back(std::make_unique<Wezel>());
      for (std::size_t i = stare; i < wezly.size(); ++i) {
        for (unsigned k = losowa(4); k > 0; --k)
          wezly[i]->linki.push_back(wezly[losowa(static_cast<unsigned>(wezly.size()))].get());
      }
      if (stare > 0) {
        for (unsigned k = 0; k < ile; ++k) {
          wezly[losowa(static_cast<unsigned>(stare))]->linki.push_back(wezly[stare + losowa(ile)].get());
        }
      }
    };
    Tablica_obiektow duza(Tablica_obiektow::max_pojemnosc);
    std::vector<PDC_Obiekt*> oczekiwane;
    for (unsigned ile : {60u, 30u, 0u}) {
      dodaj(ile);
      std::set<Wezel*> odwiedzone;
      Wedlug_rekurencji(wezly[0].get(), odwiedzone, oczekiwane);
      wezly[0]->Zarejestruj_w_tablicy(&duza);
      ASSERT_EQ(Wpisy(duza), oczekiwane) << "seed " << ziarno << ", " << wezly.size() << " nodes";
    }
  }
}

TEST_F(RejestracjaTest, SharedObjectsCostOneWalkEachPerRegistration) {
  // 40 levels of diamonds: each node links to both nodes of the level below, so that a walk
  // that went down every path would take 2^40 steps.
  std::vector<std::unique_ptr<Wezel>> wezly;
  for (int i = 0; i < 81; ++i) wezly.push_back(std::make_unique<Wezel>());
  const auto poziom = [&wezly](int i) {
    return std::vector<Wezel*>{wezly[1 + 2 * i].get(), wezly[2 + 2 * i].get()};
  };
  wezly[0]->linki = poziom(0);
  for (int i = 0; i + 1 < 40; ++i) {
    for (Wezel* wezel : poziom(i)) wezel->linki = poziom(i + 1);
  }
  Wezel::obejscia = 0;
  wezly[0]->Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 81);
  EXPECT_EQ(Wezel::obejscia, 81);
  wezly[0]->Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 81);
  EXPECT_EQ(Wezel::obejscia, 162);
}

TEST_F(RejestracjaTest, ACycleThroughObjectsThatCouldNotBeEnteredEnds) {
  struct Przypadek {
    const char* nazwa;
    int pojemnosc;
    bool id_zajete;  // the cycle's IDs are held by other objects; else the table is full
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"a full table", 1, false, "the object table was full and left objects out"},
      {"IDs held by other objects", 10, true, "two objects were registered under one ID"},
  };
  for (const Przypadek& c : przypadki) {
    Tablica_obiektow mala(c.pojemnosc);
    mala.Nadaj_mape_klas(&mapa);
    Wezel korzen, b, d;
    Punkt zajmujacy_b, zajmujacy_d;
    korzen.linki = {&b};
    b.linki = {&d};
    d.linki = {&b};
    if (c.id_zajete) {
      b.Nadaj_obiekt_ID(zajmujacy_b.Podaj_obiekt_ID());
      d.Nadaj_obiekt_ID(zajmujacy_d.Podaj_obiekt_ID());
      zajmujacy_b.Zarejestruj_w_tablicy(&mala);
      zajmujacy_d.Zarejestruj_w_tablicy(&mala);
    }
    Wezel::obejscia = 0;
    korzen.Zarejestruj_w_tablicy(&mala);
    EXPECT_EQ(Wezel::obejscia, 1) << c.nazwa;  // the root alone: what was not entered is not walked
    EXPECT_EQ(mala.Obiekt_ID(korzen.Podaj_obiekt_ID()), &korzen) << c.nazwa;
    EXPECT_TRUE(Zapis_odrzucony(mala, c.przyczyna)) << c.nazwa;
  }
}

TEST_F(RejestracjaTest, AnotherObjectUnderAnIdAlreadyHeldMakesTheTableUnsaveable) {
  Punkt pierwszy, drugi;
  drugi.Nadaj_obiekt_ID(pierwszy.Podaj_obiekt_ID());
  pierwszy.Zarejestruj_w_tablicy(&tablica);
  drugi.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 1);
  EXPECT_EQ(tablica.Obiekt_ID(pierwszy.Podaj_obiekt_ID()), &pierwszy);
  EXPECT_TRUE(Zapis_odrzucony(tablica, "two objects were registered under one ID"));
}

TEST_F(RejestracjaTest, ARegistrationAfterTheNumbersOfRegistrationsWrapStillWalksEveryObject) {
  // Each registration has a number of its own, which wraps after a while: an object walked by
  // an early registration must still be walked by one that comes when the numbers start again.
  for (int posrednie = 65530; posrednie <= 65540; ++posrednie) {
    Tablica_obiektow t;
    TKol4<Punkt> kolekcja;
    Punkt inny;
    kolekcja.Zmien(1);
    kolekcja.Wstaw(new Punkt(1), 0);
    kolekcja.Zarejestruj_w_tablicy(&t);
    for (int i = 0; i < posrednie; ++i) inny.Zarejestruj_w_tablicy(&t);
    kolekcja.Zmien(1);
    kolekcja.Wstaw(new Punkt(2), 1);
    kolekcja.Zarejestruj_w_tablicy(&t);
    EXPECT_EQ(t.Obiekt_ID(kolekcja.Podaj(1)->Podaj_obiekt_ID()), kolekcja.Podaj(1)) << posrednie;
    kolekcja.Usun_kolekcje();
  }
}

TEST_F(RejestracjaTest, NullArgumentsAreRefusedWithAReason) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", pusta_tablica);
  const std::string plik = folder / "o.txt";
  struct Przypadek {
    const char* nazwa;
    int (*wywolanie)(Tablica_obiektow&, const std::string&);
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"a null object registered, then a save",
       [](Tablica_obiektow& t, const std::string& p) {
         t.Zarejestruj_obiekt(3, nullptr);
         return static_cast<int>(t.Zapisz(p.c_str()));
       },
       "a null object was registered"},
      {"a save without a name",
       [](Tablica_obiektow& t, const std::string&) { return static_cast<int>(t.Zapisz(nullptr)); },
       "no file name was given"},
      {"a load without a name",
       [](Tablica_obiektow& t, const std::string&) { return static_cast<int>(t.Odczytaj(nullptr)); },
       "no file name was given"},
  };
  for (const Przypadek& c : przypadki) {
    Mapa_testowa m;
    Tablica_obiektow t;
    t.Nadaj_mape_klas(&m);
    EXPECT_EQ(c.wywolanie(t, plik), 0) << c.nazwa;
    EXPECT_STREQ(t.Podaj_przyczyne(), c.przyczyna) << c.nazwa;
    EXPECT_EQ(t.Podaj_ile(), 0) << c.nazwa;
    EXPECT_EQ(Czytaj_plik(plik), pusta_tablica) << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "o.txt") << c.nazwa;
  }
  // Without a table there is nothing to register in, write with or read with.
  Punkt punkt(5);
  punkt.Zarejestruj_w_tablicy(nullptr);
  std::ostringstream wyjscie;
  punkt.Zachowaj_wg_tablicy(wyjscie, nullptr);
  EXPECT_EQ(wyjscie.str(), "");
  std::istringstream wejscie(Definicja_punktu(9, 7, -1));
  punkt.Odtworz_wg_tablicy(wejscie, nullptr);
  EXPECT_EQ(punkt.wartosc, 5);
  EXPECT_EQ(wejscie.tellg(), 0);
  EXPECT_EQ(tablica.Format_obiektu(nullptr), nullptr);
}

TEST(RejestracjaPamieciTest, AWalkThatFindsNoMemoryMakesTheTableUnsaveableAndTheNextWalksAfresh) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer reserves its shadow memory beyond any address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizer reserves its shadow memory beyond any address-space limit";
#endif
#endif
  // An object that names itself millions of times fills the walk's list; in a child whose
  // address space ends soon after what it uses, the list cannot grow for long.
  struct Wielokrotny : Punkt {
    void Zarejestruj_powiazania(Tablica_obiektow* tablica) override {
      for (int i = 0; i < (1 << 24); ++i) Zarejestruj_w_tablicy(tablica);
    }
  };
  Folder_tymczasowy folder;
  const pid_t pid = fork();
  if (pid == 0) {
    long strony = 0;
    std::ifstream("/proc/self/statm") >> strony;
    const rlim_t granica =
        static_cast<rlim_t>(strony) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (48 << 20);
    const rlimit ograniczenie = {granica, granica};
    if (setrlimit(RLIMIT_AS, &ograniczenie) != 0) _exit(3);
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    Wielokrotny obiekt;
    obiekt.Zarejestruj_w_tablicy(&tablica);
    const std::string brak_pamieci = "out of memory for the objects a registration was to reach";
    if (tablica.Zapisz((folder / "o.txt").c_str()) != 0) _exit(4);
    if (tablica.Podaj_przyczyne() != brak_pamieci) _exit(5);
    // The next registration walks afresh: both its objects are entered, and the table stays
    // unsaveable for the first reason.
    const int przed = tablica.Podaj_ile();
    Wezel pierwszy, drugi;
    pierwszy.linki.push_back(&drugi);
    pierwszy.Zarejestruj_w_tablicy(&tablica);
    if (tablica.Podaj_ile() != przed + 2) _exit(6);
    if (tablica.Zapisz((folder / "o.txt").c_str()) != 0) _exit(7);
    _exit(tablica.Podaj_przyczyne() == brak_pamieci ? 0 : 8);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Zawartosc(), "");
}

// Capacity and the ID index.

TEST(PojemnoscTest, ATableHoldsExactlyItsCapacity) {
  for (int pojemnosc : {1, 7, MAX_OB, Tablica_obiektow::max_pojemnosc}) {
    std::unique_ptr<Tablica_obiektow> tablica = pojemnosc == MAX_OB
                                                    ? std::make_unique<Tablica_obiektow>()
                                                    : std::make_unique<Tablica_obiektow>(pojemnosc);
    ASSERT_EQ(tablica->Podaj_pojemnosc(), pojemnosc);
    std::vector<Punkt> punkty(static_cast<std::size_t>(pojemnosc) + 1);
    for (int i = 0; i <= pojemnosc; ++i)
      tablica->Zarejestruj_obiekt(static_cast<std::int16_t>(i), &punkty[i]);
    EXPECT_EQ(tablica->Podaj_ile(), pojemnosc) << pojemnosc;
    EXPECT_EQ((*tablica)[pojemnosc - 1], &punkty[pojemnosc - 1]) << pojemnosc;
    EXPECT_EQ(tablica->Obiekt_ID(static_cast<std::int16_t>(pojemnosc - 1)), &punkty[pojemnosc - 1])
        << pojemnosc;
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

TEST(IndeksTest, AFullTableOfEveryCapacityFindsEachIdAndNoAbsentOne) {
  // A lookup of an absent ID ends at an empty slot of the index: a full table must still have
  // one, whatever its capacity (powers of two, one less, the largest). A lookup that never
  // ends is ended by the alarm, with the test.
  alarm(120);
  for (int pojemnosc : {1, 2, 3, 4, 7, 8, 63, 64, 255, 256, 1024, 16384, Tablica_obiektow::max_pojemnosc}) {
    for (int krok : {1, -1}) {  // IDs 1, 2, ... or -1, -2, ...
      Tablica_obiektow tablica(pojemnosc);
      std::vector<Punkt> punkty(static_cast<std::size_t>(pojemnosc));
      for (int i = 0; i < pojemnosc; ++i)
        tablica.Zarejestruj_obiekt(static_cast<std::int16_t>(krok * (i + 1)), &punkty[i]);
      ASSERT_EQ(tablica.Podaj_ile(), pojemnosc) << pojemnosc;
      for (int i = 0; i < pojemnosc; ++i) {
        ASSERT_EQ(tablica.Obiekt_ID(static_cast<std::int16_t>(krok * (i + 1))), &punkty[i])
            << pojemnosc << " " << i;
      }
      const int poza = krok * (pojemnosc + 1);
      for (int brak : {0, -krok, poza >= -32768 && poza <= 32767 ? poza : 0, krok > 0 ? -32768 : 32767}) {
        EXPECT_EQ(tablica.Obiekt_ID(static_cast<std::int16_t>(brak)), nullptr) << pojemnosc << " " << brak;
        EXPECT_EQ(tablica.Szukaj_ID(static_cast<std::int16_t>(brak)), 0) << pojemnosc << " " << brak;
      }
      Punkt nadmiarowy;
      tablica.Zarejestruj_obiekt(0, &nadmiarowy);
      EXPECT_EQ(tablica.Obiekt_ID(0), nullptr) << pojemnosc;
    }
  }
  alarm(0);
}

// Saving.

TEST_F(ZapisTest, AnEmptyTableWritesTheFiveLinesOfTheTableSection) {
  Folder_tymczasowy folder;
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), pusta_tablica);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "");
}

TEST_F(ZapisTest, WritesTheTableSectionThenEveryDefinitionInTableOrder) {
  Graf graf;
  graf.Nadaj_ID();
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  tablica.Zachowaj_obiekty(wyjscie);
  EXPECT_EQ(wyjscie.str(), Graf::Plik());
}

TEST_F(ZapisTest, ALoadedTableWritesItsEntriesInTheOrderTheyWereRead) {
  Folder_tymczasowy folder;
  Graf graf;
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

TEST_F(ZapisTest, AFullTableCannotSaveAndLeavesTheEarlierFile) {
  std::vector<std::unique_ptr<Punkt>> punkty;
  for (int i = 0; i <= MAX_OB; ++i) {
    punkty.push_back(std::make_unique<Punkt>());
    punkty.back()->Zarejestruj_w_tablicy(&tablica);
  }
  EXPECT_EQ(tablica.Podaj_ile(), MAX_OB);
  EXPECT_EQ(tablica.Obiekt_ID(punkty.back()->Podaj_obiekt_ID()), nullptr);
  EXPECT_TRUE(Zapis_odrzucony(tablica, "the object table was full and left objects out"));
}

TEST_F(ZapisTest, ATableThatALoadCouldNotFillCannotSave) {
  tablica.Zglos_brak_obiektu();
  EXPECT_TRUE(Zapis_odrzucony(tablica, "out of memory while the objects of the file were created"));
}

TEST_F(ZapisTest, ACollectionWithANullSlotIsNotSavedAndTheReasonNamesIt) {
  // Its count would say two elements, and a load could give back one.
  Graf graf;
  graf.punkty.Zmien(1);
  graf.punkty.Wstaw(nullptr, 1);
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 4);
  EXPECT_TRUE(Zapis_odrzucony(
      tablica, Niezapisywalny(graf.punkty, "a slot of the collection holds null, which no load gives back")));
}

TEST_F(ZapisTest, ALinkToAnObjectThatNoRegistrationReachedFailsTheSaveNamingBoth) {
  // The point links to one its class does not register: the file would hold an ID that no
  // entry holds, and a load would lose the link.
  Graf graf;
  graf.Nadaj_ID();
  Punkt poza(99);
  poza.Nadaj_obiekt_ID(77);
  graf.punkty.Podaj(2)->sasiad = &poza;
  graf.punkty.Zarejestruj_w_tablicy(&tablica);
  EXPECT_TRUE(Zapis_odrzucony(tablica,
                              "the object with ID 43 (class code 2) links to ID 77, which no object of the table "
                              "holds, so a load would lose the link: register the object it links to in the "
                              "Zarejestruj_powiazania of its class"));
  // Registered too, it is saved, and the link comes back as the very object loaded.
  poza.Zarejestruj_w_tablicy(&tablica);
  Folder_tymczasowy folder;
  ASSERT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  Mapa_testowa druga;
  Tablica_obiektow wczytana;
  wczytana.Nadaj_mape_klas(&druga);
  ASSERT_EQ(wczytana.Odczytaj((folder / "o.txt").c_str()), 1) << wczytana.Podaj_przyczyne();
  ASSERT_EQ(druga.punkty.Podaj_ile(), 4);
  EXPECT_EQ(druga.punkty.Podaj(2)->sasiad, druga.punkty.Podaj(3));
  EXPECT_EQ(druga.punkty.Podaj(3)->wartosc, 99);
}

TEST(PrzyczynaTest, EachTableKeepsTheReasonOfItsOwnLastFailure) {
  // Failures of one kind in another table, and in another thread, leave a reason alone.
  Folder_tymczasowy folder;
  Mapa_testowa mapa;
  Tablica_obiektow a, b;
  a.Nadaj_mape_klas(&mapa);
  b.Nadaj_mape_klas(&mapa);
  ASSERT_EQ(a.Zapisz((folder / "a/o.txt").c_str()), 0);
  const std::string przyczyna_a = a.Podaj_przyczyne();
  EXPECT_EQ(przyczyna_a, "cannot open the folder '" + folder / "a" + "': No such file or directory");
  ASSERT_EQ(b.Zapisz((folder / "b/o.txt").c_str()), 0);
  std::thread([&folder] {
    Mapa_testowa m;
    Tablica_obiektow c;
    c.Nadaj_mape_klas(&m);
    c.Zapisz((folder / "c/o.txt").c_str());
  }).join();
  EXPECT_EQ(a.Podaj_przyczyne(), przyczyna_a);
  EXPECT_EQ(b.Podaj_przyczyne(), "cannot open the folder '" + folder / "b" + "': No such file or directory");
  // A success forgets it.
  ASSERT_EQ(a.Zapisz((folder / "o.txt").c_str()), 1);
  EXPECT_STREQ(a.Podaj_przyczyne(), "");
}

TEST_F(ZapisTest, WhatCannotBeWrittenWholeIsNotWrittenAtAll) {
  struct Przypadek {
    const char* nazwa;
    bool z_mapa;
    bool obcy;
    const char* przyczyna;
  };
  Obcy obcy;
  const std::string bez_formatu =
      "the object with ID " + std::to_string(obcy.Podaj_obiekt_ID()) + " has class code 7, at which the class map has no format";
  const Przypadek przypadki[] = {
      {"no class map", false, false, "no class map with a format for the object table"},
      {"an object without a format", true, true, bez_formatu.c_str()},
  };
  for (const Przypadek& c : przypadki) {
    Tablica_obiektow t;
    if (c.z_mapa) t.Nadaj_mape_klas(&mapa);
    Punkt punkt;
    punkt.Zarejestruj_w_tablicy(&t);
    if (c.obcy) obcy.Zarejestruj_w_tablicy(&t);
    EXPECT_TRUE(Zapis_odrzucony(t, c.przyczyna)) << c.nazwa;
  }
}

TEST_F(ZapisTest, ANameThatCannotBeCreatedWritesNothing) {
  Folder_tymczasowy folder;
  EXPECT_EQ(tablica.Zapisz((folder / "brak/o.txt").c_str()), 0);
  EXPECT_EQ(tablica.Podaj_przyczyne(), "cannot open the folder '" + folder / "brak" + "': No such file or directory");
  EXPECT_EQ(folder.Zawartosc(), "");
}

// Saves the graph in a child process whose files may not grow past `limit` bytes, with
// SIGXFSZ at its default disposition (as a shell leaves it: the write past the limit kills
// the process) or ignored (as the programs do: the write fails). Returns what Zapisz returned
// there, or 128 + the signal that ended the child.
int Zapisz_z_limitem(const std::string& plik, rlim_t limit, bool ignoruj_sigxfsz) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, ignoruj_sigxfsz ? SIG_IGN : SIG_DFL);
    const rlimit ograniczenie = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &ograniczenie);
    Graf graf;
    graf.Nadaj_ID();
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    graf.punkty.Zarejestruj_w_tablicy(&tablica);
    _exit(tablica.Zapisz(plik.c_str()));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(ZapisTest, AWriteErrorPartWayFailsTheSaveAndKeepsTheEarlierFile) {
  struct Przypadek {
    const char* nazwa;
    bool ignoruj_sigxfsz;
    int wynik;
  };
  const Przypadek przypadki[] = {{"SIGXFSZ at its default", false, 128 + SIGXFSZ},
                                 {"SIGXFSZ ignored", true, 0}};
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "o.txt", "earlier\n");
    EXPECT_EQ(Zapisz_z_limitem(folder / "o.txt", 100, c.ignoruj_sigxfsz), c.wynik) << c.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n") << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "o.txt") << c.nazwa;
    EXPECT_EQ(Zapisz_z_limitem(folder / "o.txt", 1 << 20, c.ignoruj_sigxfsz), 1) << c.nazwa;
    EXPECT_EQ(Czytaj_plik(folder / "o.txt"), Graf::Plik()) << c.nazwa;
  }
}

TEST_F(ZapisTest, ATableWhoseObjectsWouldNotBeToldApartIsNotSaved) {
  struct Przypadek {
    const char* nazwa;
    void (*zmiana)(Graf&, Tablica_obiektow&);
    const char* przyczyna;
  };
  const Przypadek przypadki[] = {
      {"an ID changed to another entry's",
       [](Graf& graf, Tablica_obiektow&) {
         graf.punkty.Podaj(2)->Nadaj_obiekt_ID(graf.punkty.Podaj(0)->Podaj_obiekt_ID());
       },
       "two objects to be saved hold the same ID"},
      {"an ID changed to -1",
       [](Graf& graf, Tablica_obiektow&) { graf.punkty.Podaj(1)->Nadaj_obiekt_ID(-1); },
       "an object to be saved holds the ID -1, which names no object"},
      {"one object under two IDs",
       [](Graf& graf, Tablica_obiektow& t) {
         graf.punkty.Podaj(1)->Nadaj_obiekt_ID(
             static_cast<std::int16_t>(graf.punkty.Podaj(1)->Podaj_obiekt_ID() + 1000));
         graf.punkty.Podaj(1)->Zarejestruj_w_tablicy(&t);
       },
       "two objects to be saved hold the same ID"},
  };
  for (const Przypadek& c : przypadki) {
    Graf graf;
    Tablica_obiektow t;
    t.Nadaj_mape_klas(&mapa);
    graf.punkty.Zarejestruj_w_tablicy(&t);
    c.zmiana(graf, t);
    EXPECT_TRUE(Zapis_odrzucony(t, c.przyczyna)) << c.nazwa;
  }
}

// A map whose formats found no memory: the table format could not be made.
struct Mapa_bez_pamieci : Mapa_klas {
  Mapa_bez_pamieci() { Dodaj_format(nullptr, 0); }
};

TEST(ZapisMapyTest, AMapThatFoundNoMemoryForItsFormatsSaysSo) {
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

// Loading.

TEST_F(OdczytTest, WhatCannotBeOpenedLeavesTheTableEmpty) {
  Folder_tymczasowy folder;
  mkdir((folder / "folder").c_str(), 0700);
  struct Przypadek {
    const char* nazwa;
    std::string plik;
    const char* przyczyna;
  };
  // What is no object file at all fails as a file that cannot be opened: nothing is made.
  Zapisz_plik(folder / "pusty.txt", "");
  Zapisz_plik(folder / "list.txt", "Dear John,\nthe catalogue is attached.\n");
  std::string crlf;
  for (char znak : Graf::Plik()) crlf += znak == '\n' ? std::string("\r\n") : std::string(1, znak);
  Zapisz_plik(folder / "crlf.txt", crlf);
  Zapisz_plik(folder / "nul.txt", std::string(4096, '\0'));
  const Przypadek przypadki[] = {
      {"missing file", folder / "brak.txt", "No such file or directory"},
      {"a folder", folder / "folder", "Is a directory"},
      {"an empty file", folder / "pusty.txt", "not an object file: the file is empty"},
      {"a letter", folder / "list.txt", "not an object file: it begins with \"Dear John,\", not with <Definicja_obiektu>"},
      {"CRLF line ends", folder / "crlf.txt", "not an object file: the file has CRLF line ends"},
      {"NUL bytes", folder / "nul.txt",
       "not an object file: it begins with \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...\", not with "
       "<Definicja_obiektu>"},
  };
  for (const Przypadek& c : przypadki) {
    EXPECT_EQ(tablica.Odczytaj(c.plik.c_str()), 0) << c.nazwa;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), c.przyczyna) << c.nazwa;
    EXPECT_EQ(tablica.Nie_plik_obiektow(), std::string(c.przyczyna).rfind("not an object file", 0) == 0) << c.nazwa;
    EXPECT_EQ(tablica.Podaj_ile(), 0) << c.nazwa;
    EXPECT_TRUE(mapa.wywolania.empty()) << c.nazwa;
  }
  // The table is as it was: it loads a file, and saves what it loaded.
  Zapisz_plik(folder / "o.txt", Graf::Plik());
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  EXPECT_EQ(tablica.Nie_plik_obiektow(), 0);
  EXPECT_EQ(tablica.Zapisz((folder / "p.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  EXPECT_EQ(Czytaj_plik(folder / "p.txt"), Graf::Plik());
}

TEST_F(OdczytTest, AnObjectFileIsReadOnHoweverDamagedAfterAWholeTableSection) {
  // White space before it, a damaged definition, text after the last: read as far as it goes.
  Folder_tymczasowy folder;
  std::string plik = "\n \n" + Graf::Plik() + "tail\n";
  plik.replace(plik.find("<30"), 3, "<x0");
  Zapisz_plik(folder / "o.txt", plik);
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  ASSERT_EQ(mapa.punkty.Podaj_ile(), 3);
  EXPECT_EQ(mapa.punkty.Podaj(0)->wartosc, 10);
  EXPECT_EQ(mapa.punkty.Podaj(2)->wartosc, 0);  // the damaged number is not read
}

TEST_F(OdczytTest, ATableInWhichSomethingWasRegisteredIsNotLoadedInto) {
  // The file's first definition would be read into the object registered before.
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", Tablica_z_wpisami({{2, 900}}) + Definicja_punktu(900, 7, -1));
  struct Przypadek {
    const char* nazwa;
    bool wpis;  // an entry; else only a refused registration
  };
  for (const Przypadek& c : {Przypadek{"an entry", true}, Przypadek{"a refused registration", false}}) {
    Mapa_testowa m;
    Tablica_obiektow t;
    t.Nadaj_mape_klas(&m);
    Punkt punkt(5);
    const std::int16_t id = punkt.Podaj_obiekt_ID();
    if (c.wpis) {
      punkt.Zarejestruj_w_tablicy(&t);
    } else {
      t.Zarejestruj_obiekt(1, nullptr);
    }
    EXPECT_EQ(t.Odczytaj((folder / "o.txt").c_str()), 0) << c.nazwa;
    EXPECT_STREQ(t.Podaj_przyczyne(), "a load needs a table in which nothing has been registered") << c.nazwa;
    EXPECT_EQ(Wpisy(t), c.wpis ? std::vector<PDC_Obiekt*>{&punkt} : std::vector<PDC_Obiekt*>{}) << c.nazwa;
    EXPECT_EQ(punkt.wartosc, 5) << c.nazwa;
    EXPECT_EQ(punkt.Podaj_obiekt_ID(), id) << c.nazwa;
    EXPECT_TRUE(m.wywolania.empty()) << c.nazwa;
  }
}

TEST_F(OdczytTest, AFileWithMoreObjectsThanTheTableHoldsIsReportedAndCannotBeSavedAgain) {
  Folder_tymczasowy folder;
  std::vector<std::pair<int, int>> wpisy;
  std::string definicje;
  for (int id = 1; id <= MAX_OB + 50; ++id) {
    wpisy.emplace_back(2, id);
    definicje += Definicja_punktu(id, id, -1);
  }
  const std::string plik = Tablica_z_wpisami(wpisy) + definicje;
  Zapisz_plik(folder / "o.txt", plik);
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "the object table was full and left objects out");
  EXPECT_EQ(tablica.Podaj_ile(), MAX_OB);
  EXPECT_EQ(mapa.punkty.Podaj(MAX_OB - 1)->wartosc, MAX_OB);  // the first 100 read in step
  EXPECT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), 0);
  EXPECT_EQ(Czytaj_plik(folder / "o.txt"), plik);
}

TEST(OdczytBezMapyTest, WithoutAClassMapNothingIsRead) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "o.txt", pusta_tablica);
  Tablica_obiektow tablica;
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(), "no class map with a format for the object table");
}

TEST_F(OdczytTest, ALinkToAnObjectOfAnotherClassReadsAsNoLink) {
  std::istringstream wejscie(Tablica_z_wpisami({{1, 1}, {2, 2}}) + Definicja_kolekcji(1, 1) +
                             Definicja_punktu(2, 5, 1));
  tablica.Odtworz(wejscie);
  tablica.Odtworz_obiekty(wejscie);
  ASSERT_EQ(mapa.punkty.Podaj_ile(), 1);
  EXPECT_EQ(mapa.punkty.Podaj(0)->wartosc, 5);
  EXPECT_EQ(mapa.punkty.Podaj(0)->sasiad, nullptr);  // ID 1 is the collection
}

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

TEST(OdczytObcegoTest, ALoadStopsAtAnObjectWithoutAFormatLeavingTheRestUnreadAndCannotBeSaved) {
  Folder_tymczasowy folder;
  // The foreign object's definition is shaped as a point's, so that reading it into the next
  // entry would show.
  const std::string plik = Tablica_z_wpisami({{2, 1}, {7, 2}, {2, 3}}) + Definicja_punktu(1, 10, 3) +
                           Definicja_punktu(2, 20, 1) + Definicja_punktu(3, 30, 1);
  Zapisz_plik(folder / "o.txt", plik);
  Mapa_z_obcym mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  EXPECT_EQ(tablica.Odczytaj((folder / "o.txt").c_str()), 0);
  EXPECT_STREQ(tablica.Podaj_przyczyne(),
               "the object with ID 2 has class code 7, at which the class map has no format: the objects "
               "from it on are left unread");
  // The definition before it was read; the one after it was not, nor read out of step.
  ASSERT_EQ(mapa.punkty.Podaj_ile(), 2);
  EXPECT_EQ(mapa.punkty.Podaj(0)->wartosc, 10);
  EXPECT_EQ(mapa.punkty.Podaj(0)->sasiad, mapa.punkty.Podaj(1));
  EXPECT_EQ(mapa.punkty.Podaj(1)->wartosc, 0);
  EXPECT_EQ(mapa.punkty.Podaj(1)->sasiad, nullptr);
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
