// The catalogue classes: titles and their copies, comparators and predicates, and the listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kol2_2.h"
#include "tklient5.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"
#include "twyp1.h"
#include "wsparcie.h"

namespace {

template <class T>
std::string Wypisz(const T& obiekt) {
  std::ostringstream wyjscie;
  wyjscie << obiekt;
  return wyjscie.str();
}

const std::string tytul1 = "Tytul: Tytul1\nAutor: 1\nISBN: 1\n";

// Titles sharing one copy collection and one reservation collection, as in the programs.
struct Katalog : ::testing::Test {
  ~Katalog() override {
    pozycje.Usun_kolekcje();
    rezerwacje.Usun_kolekcje();
    for (TTytul* tytul : tytuly) delete tytul;
  }
  TTytul* Tytul(const char* nazwa) {
    tytuly.push_back(new TTytul(nazwa, "1", "1", &pozycje, &rezerwacje));
    return tytuly.back();
  }
  std::vector<int> Numery() const {
    std::vector<int> wynik;
    for (int i = 0; i < pozycje.Podaj_ile(); ++i) wynik.push_back(pozycje.Podaj_elem()[i]->Podaj_Numer());
    return wynik;
  }
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  std::vector<TTytul*> tytuly;
};

using V = std::vector<int>;

TEST(TekstTest, ConstructorCutsEachTextToNineteenCharacters) {
  const std::string dlugi(40, 'x');
  TTytul tytul(dlugi.c_str(), "1234567890123456789", nullptr, nullptr, nullptr);
  EXPECT_EQ(std::string(tytul.Podaj_nazwe()), std::string(19, 'x'));
  EXPECT_EQ(std::string(tytul.Podaj_autora()), "1234567890123456789");
  EXPECT_EQ(std::string(tytul.Podaj_ISBN()), "");
}

TEST(TekstTest, OnlyOneWordOfOneToNineteenCharactersReadsBackIntact) {
  struct Przypadek {
    const char* tekst;
    int poprawny;
  };
  const Przypadek przypadki[] = {
      {"Tytul1", 1},      {"1234567890123456789", 1}, {"12345678901234567890", 0},
      {"", 0},            {nullptr, 0},               {"dwa slowa", 0},
      {"tab\tulator", 0}, {"koniec\n", 0},            {"<znak>", 1},
  };
  for (const Przypadek& c : przypadki) {
    EXPECT_EQ(TTytul::Tekst_poprawny(c.tekst), c.poprawny) << (c.tekst ? c.tekst : "null");
  }
}

TEST(ListingTest, TitleBlockIsThreeLabelledLines) {
  TTytul tytul("Tytul1", "1", "1", nullptr, nullptr);
  EXPECT_EQ(Wypisz(tytul), tytul1);
}

TEST(ListingTest, CopyLineThenItsTitle) {
  TTytul tytul("Tytul1", "1", "1", nullptr, nullptr);
  TWypozyczenie wypozyczenie(nullptr, nullptr);
  struct Przypadek {
    const char* nazwa;
    std::int16_t numer;
    TTytul* tytul;
    TWypozyczenie* wypozyczenie;
    std::string wynik;
  };
  const Przypadek przypadki[] = {
      {"not lent", 5, &tytul, nullptr, "Numer: 5\n" + tytul1},
      {"lent", 5, &tytul, &wypozyczenie, "wypozyczony Numer: 5\n" + tytul1},
      {"negative number", -3, &tytul, nullptr, "Numer: -3\n" + tytul1},
      {"without a title", 5, nullptr, nullptr, "Numer: 5\n"},
  };
  for (const Przypadek& c : przypadki) {
    TPozycja pozycja(c.numer, c.tytul, c.wypozyczenie);
    EXPECT_EQ(Wypisz(pozycja), c.wynik) << c.nazwa;
  }
}

TEST(ListingTest, ClientLoanAndReservationBlocks) {
  TDane_klienta klient(12, "Kowalski", "Polna1", "Lodz", "90-001", nullptr, nullptr);
  const std::string blok_klienta =
      "Nazwisko: Kowalski\nAdres: Polna1\nMiasto: Lodz\nKod: 90-001\nnumer: 12\n";
  EXPECT_EQ(Wypisz(klient), blok_klienta);

  TTytul tytul("Tytul1", "1", "1", nullptr, nullptr);
  TPozycja pozycja(5, &tytul, nullptr);
  EXPECT_EQ(Wypisz(TWypozyczenie(&pozycja, &klient)), "Numer: 5\n" + tytul1 + blok_klienta + "\n");
  EXPECT_EQ(Wypisz(TRezerwacja(&tytul, &klient)), tytul1 + blok_klienta + "\n");
  EXPECT_EQ(Wypisz(TRezerwacja(nullptr, nullptr)), "\n");
}

TEST(DaneKlientaTest, DataGoesInAndComesOutCut) {
  TDane_klienta klient(1, "a", "b", "c", "d", nullptr, nullptr);
  const std::string dlugi(30, 'z');
  klient.Nadaj_dane_klienta(7, dlugi.c_str(), "Polna1", "Lodz", "90-001");
  std::int16_t numer = 0;
  char nazwisko[dl], adres[dl], miasto[dl], kod[dl];
  klient.Podaj_dane_klienta(numer, nazwisko, adres, miasto, kod);
  EXPECT_EQ(numer, 7);
  EXPECT_EQ(std::string(nazwisko), std::string(19, 'z'));
  EXPECT_EQ(std::string(kod), "90-001");
}

TEST(KodKlasyTest, TitlesAndCopiesHaveTheirCodesAndTheOthersStayClear) {
  EXPECT_EQ(TTytul("a", "b", "c", nullptr, nullptr).Podaj_kod_klasy(), 2);
  EXPECT_EQ(TPozycja(1, nullptr, nullptr).Podaj_kod_klasy(), 3);
  for (int kod : {TWypozyczenie(nullptr, nullptr).Podaj_kod_klasy(),
                  TRezerwacja(nullptr, nullptr).Podaj_kod_klasy(),
                  TDane_klienta(1, "", "", "", "", nullptr, nullptr).Podaj_kod_klasy()}) {
    EXPECT_GT(kod, 3);
  }
}

TEST(PorownanieTest, CopiesOrderByNumberWithNegativesFirst) {
  TPozycja a(-2, nullptr, nullptr), b(3, nullptr, nullptr), c(3, nullptr, nullptr);
  const TPozycja *pa = &a, *pb = &b, *pc = &c;
  EXPECT_LT(Porownaj_wg_Numeru(&pa, &pb), 0);
  EXPECT_GT(Porownaj_wg_Numeru(&pb, &pa), 0);
  EXPECT_EQ(Porownaj_wg_Numeru(&pb, &pc), 0);
  std::int16_t klucz = 3;
  EXPECT_EQ(Szukaj_wg_Numeru(&b, &klucz), 0);
  EXPECT_LT(Szukaj_wg_Numeru(&a, &klucz), 0);
}

TEST_F(Katalog, TitlesSortByNameAsStrcmpDoes) {
  TKol3<TTytul> zasoby;
  for (const char* nazwa : {"Tytul3", "Tytul10", "Tytul1", "Tytul4", "Tytul2"}) {
    ASSERT_EQ(zasoby.Zmien(1), 1);
    zasoby.Wstaw(Tytul(nazwa), 0);
  }
  zasoby.Sortuj(Porownaj_wg_Tytulu);
  std::vector<std::string> nazwy;
  for (int i = 0; i < zasoby.Podaj_ile(); ++i) nazwy.push_back(zasoby.Podaj_elem()[i]->Podaj_nazwe());
  EXPECT_EQ(nazwy, (std::vector<std::string>{"Tytul1", "Tytul10", "Tytul2", "Tytul3", "Tytul4"}));
  EXPECT_EQ(Szukaj_wg_Tytulu(zasoby.Podaj_elem()[0], const_cast<char*>("Tytul1")), 0);
  std::free(const_cast<TTytul**>(zasoby.Podaj_elem()));  // the titles belong to the fixture
}

TEST_F(Katalog, NewCopiesGoFirstAndBelongToTheirTitle) {
  TTytul* tytul = Tytul("Tytul1");
  for (std::int16_t numer : {1, 2, 3}) tytul->Wstaw_pozycje(nullptr, numer);
  EXPECT_EQ(Numery(), (V{3, 2, 1}));
  EXPECT_EQ(pozycje.Podaj_elem()[0]->Podaj_tytul(), tytul);
  EXPECT_EQ(pozycje.Podaj_elem()[0]->Podaj_wypozyczenie(), nullptr);
}

TEST_F(Katalog, ATakenNumberCreatesNoCopyAndTakesNoId) {
  TTytul* tytul = Tytul("Tytul1");
  tytul->Wstaw_pozycje(nullptr, 5);
  const int id_pozycji = pozycje.Podaj_elem()[0]->Podaj_obiekt_ID();
  tytul->Wstaw_pozycje(nullptr, 5);
  Tytul("Tytul2")->Wstaw_pozycje(nullptr, 5);  // numbers are unique across the shared copies
  EXPECT_EQ(Numery(), (V{5}));
  EXPECT_EQ(TPozycja(0, nullptr, nullptr).Podaj_obiekt_ID(), id_pozycji + 2);
}

TEST_F(Katalog, RemovalLooksAtTheNumberOnlyWhateverTheTitle) {
  TTytul* pierwszy = Tytul("Tytul1");
  TTytul* drugi = Tytul("Tytul2");
  pierwszy->Wstaw_pozycje(nullptr, 1);
  drugi->Wstaw_pozycje(nullptr, 2);
  pozycje.Sortuj(Porownaj_wg_Numeru);
  drugi->Usun_pozycje(1);
  EXPECT_EQ(Numery(), (V{2}));
  drugi->Usun_pozycje(7);
  EXPECT_EQ(Numery(), (V{2}));
}

TEST_F(Katalog, RemovalFindsCopiesOnlyInNumberOrder) {
  TTytul* tytul = Tytul("Tytul1");
  for (std::int16_t numer : {1, 2, 3}) tytul->Wstaw_pozycje(nullptr, numer);
  tytul->Usun_pozycje(3);  // 3, 2, 1: the binary search misses it
  EXPECT_EQ(Numery(), (V{3, 2, 1}));
  pozycje.Sortuj(Porownaj_wg_Numeru);
  tytul->Usun_pozycje(3);
  EXPECT_EQ(Numery(), (V{1, 2}));
}

TEST_F(Katalog, RemovingTheLastCopyReleasesTheArray) {
  TTytul* tytul = Tytul("Tytul1");
  tytul->Wstaw_pozycje(nullptr, 4);
  tytul->Usun_pozycje(4);
  EXPECT_EQ(pozycje.Podaj_ile(), 0);
  EXPECT_EQ(pozycje.Podaj_elem(), nullptr);
}

TEST_F(Katalog, SzukajPozycjeFindsTheFirstCopyOfThisTitle) {
  TTytul* pierwszy = Tytul("Tytul1");
  TTytul* drugi = Tytul("Tytul2");
  EXPECT_EQ(pierwszy->Szukaj_pozycje(), nullptr);
  pierwszy->Wstaw_pozycje(nullptr, 1);
  drugi->Wstaw_pozycje(nullptr, 2);
  ASSERT_NE(pierwszy->Szukaj_pozycje(), nullptr);
  EXPECT_EQ(pierwszy->Szukaj_pozycje()->Podaj_Numer(), 1);
}

TEST_F(Katalog, ListingACollectionOfTitlesWaitsOnceForEachTitle) {
  TKol3<TTytul> zasoby;
  for (const char* nazwa : {"Tytul4", "Tytul3", "Tytul2", "Tytul1"}) {
    ASSERT_EQ(zasoby.Zmien(1), 1);
    zasoby.Wstaw(Tytul(nazwa), 0);
  }
  Klawisze klawisze("12345678");
  const std::string wypis = Wypisz(zasoby);
  EXPECT_EQ(klawisze.Przeczytane(), 4);
  EXPECT_EQ(wypis.substr(0, tytul1.size()), tytul1);
  EXPECT_EQ(std::count(wypis.begin(), wypis.end(), '\n'), 12);
  std::free(const_cast<TTytul**>(zasoby.Podaj_elem()));

  TKol3<TTytul> pusta;
  EXPECT_EQ(Wypisz(pusta), "");
  EXPECT_EQ(klawisze.Przeczytane(), 4);
}

}  // namespace
