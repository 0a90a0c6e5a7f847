// The builder's catalogue operations on the global registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operacje.h"
#include "rejestry.h"
#include "wsparcie.h"

namespace {

const std::string nie_ma = "\nNie znaleziono ksiazki o tytule ";

// The registers are globals that outlive a test, so the destructor empties them, also after a
// failed ASSERT. Otherwise a "Tytul1" left by one test would be refused as a duplicate in the
// next.
struct Operacje : ::testing::Test {
  ~Operacje() override { Oproznij_rejestry(); }

  static std::vector<std::string> Tytuly() {
    std::vector<std::string> wynik;
    for (int i = 0; i < Zasoby.Podaj_ile(); ++i) wynik.push_back(Zasoby.Podaj_elem()[i]->Podaj_nazwe());
    return wynik;
  }
  static std::vector<int> Numery() {
    std::vector<int> wynik;
    for (int i = 0; i < Pozycje.Podaj_ile(); ++i) wynik.push_back(Pozycje.Podaj_elem()[i]->Podaj_Numer());
    return wynik;
  }
  // The titles of catalogue_builder in its order of insertion (unsorted), but with an author
  // and an ISBN that differ from each other and from the name, so that a field printed or kept
  // in the place of another is seen.
  static void Cztery_tytuly() {
    // Each insertion goes to index 0, so the register ends up in reverse: Tytul2, Tytul3, Tytul1,
    // Tytul4. Tests below need this order to be unsorted.
    Wstaw_tytul("Tytul4", "Reymont", "83-07");
    Wstaw_tytul("Tytul1", "Prus", "83-04");
    Wstaw_tytul("Tytul3", "Orzeszkowa", "83-06");
    Wstaw_tytul("Tytul2", "Sienkiewicz", "83-05");
  }
};

using S = std::vector<std::string>;
using V = std::vector<int>;

TEST(RejestryTest, TheRegistersHoldIdsOneToFiveInTheirOrder) {
  EXPECT_EQ(Klienci.Podaj_obiekt_ID(), 1);
  EXPECT_EQ(Zasoby.Podaj_obiekt_ID(), 2);
  EXPECT_EQ(Pozycje.Podaj_obiekt_ID(), 3);
  EXPECT_EQ(Wypozyczenia.Podaj_obiekt_ID(), 4);
  EXPECT_EQ(Rezerwacje.Podaj_obiekt_ID(), 5);
}

TEST_F(Operacje, TitlesGoFirstAndShareTheGlobalCollections) {
  Cztery_tytuly();
  EXPECT_EQ(Tytuly(), (S{"Tytul2", "Tytul3", "Tytul1", "Tytul4"}));
  for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
    EXPECT_EQ(Zasoby.Podaj_elem()[i]->Podaj_pozycje(), &Pozycje);
    EXPECT_EQ(Zasoby.Podaj_elem()[i]->Podaj_rezerwacje(), &Rezerwacje);
  }
}

// Tytul1 is repeated while it stands at index 2 of the unsorted register, where
// Szukaj_wyswietl_zasob misses it, so the duplicate check must not depend on sorting. Tytul4 is
// repeated after the sort, at the last index.
TEST_F(Operacje, ADuplicateNameCreatesNothingInAnyOrder) {
  Cztery_tytuly();
  Wstaw_tytul("Tytul1", "inny", "inny");
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  Wstaw_tytul("Tytul4", "inny", "inny");
  ASSERT_EQ(Tytuly(), (S{"Tytul1", "Tytul2", "Tytul3", "Tytul4"}));
  EXPECT_EQ(std::string(Zasoby.Podaj_elem()[0]->Podaj_autora()), "Prus");
  EXPECT_EQ(std::string(Zasoby.Podaj_elem()[3]->Podaj_ISBN()), "83-07");
}

TEST_F(Operacje, ATitleWhoseTextsWouldNotReadBackIsRefused) {
  // One character more than the 19 accepted at the end of this test.
  const std::string dlugi(20, 'x');
  // One field is spoilt per row: too long, empty, with white space inside, or null. The other two
  // are acceptable, so the refusal is due to that field alone.
  const char* const zle[][3] = {
      {dlugi.c_str(), "1", "1"}, {"Tytul1", dlugi.c_str(), "1"}, {"Tytul1", "1", dlugi.c_str()},
      {"", "1", "1"},            {"Tytul1", "", "1"},            {"dwa slowa", "1", "1"},
      {"Tytul1", "a\tb", "1"},   {"Tytul1", "1", "a\nb"},        {nullptr, "1", "1"},
  };
  Wyjscie wyjscie;
  for (const auto& tytul : zle) Wstaw_tytul(tytul[0], tytul[1], tytul[2]);
  EXPECT_EQ(Zasoby.Podaj_ile(), 0);
  EXPECT_EQ(wyjscie.Tekst(), "");
  Wstaw_tytul("1234567890123456789", "1", "1");
  EXPECT_EQ(Tytuly(), (S{"1234567890123456789"}));
}

TEST_F(Operacje, SearchPrintsTheTitleWithItsIndexOrThatItIsMissing) {
  Cztery_tytuly();
  // The search needs sorted names. They then sit at 0 and 3, both ends of its range, and Tytul5
  // sorts after the last one.
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  Wyjscie wyjscie;
  Szukaj_wyswietl_zasob("Tytul1");
  Szukaj_wyswietl_zasob("Tytul4");
  Szukaj_wyswietl_zasob("Tytul5");
  EXPECT_EQ(wyjscie.Tekst(),
            "\nZnaleziono ksiazke: \nTytul: Tytul1\nAutor: Prus\nISBN: 83-04\no indeksie: 0\n"
            "\nZnaleziono ksiazke: \nTytul: Tytul4\nAutor: Reymont\nISBN: 83-07\no indeksie: 3\n" +
                nie_ma + "Tytul5\n");
}

TEST_F(Operacje, TheBinarySearchMissesATitleOfTheUnsortedRegister) {
  Cztery_tytuly();  // Tytul2, Tytul3, Tytul1, Tytul4
  Wyjscie wyjscie;
  // A halving search that looks first at index 1 finds Tytul3, goes left to Tytul2 and stops,
  // without reaching Tytul1 at index 2.
  Szukaj_wyswietl_zasob("Tytul1");
  EXPECT_EQ(wyjscie.Tekst(), nie_ma + "Tytul1\n");
}

TEST_F(Operacje, EveryOperationOnAnEmptyRegisterReportsTheTitleMissing) {
  Wyjscie wyjscie;
  Szukaj_wyswietl_zasob("Tytul1");
  Zwieksz_zasob("Tytul1", 1);
  Zmniejsz_zasob("Tytul1", 1);
  EXPECT_EQ(wyjscie.Tekst(), nie_ma + "Tytul1\n" + nie_ma + "Tytul1\n" + nie_ma + "Tytul1\n");
  EXPECT_EQ(Pozycje.Podaj_ile(), 0);
}

TEST_F(Operacje, CopyNumbersAreUniqueAcrossAllTitles) {
  Cztery_tytuly();
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  Wyjscie wyjscie;
  Zwieksz_zasob("Tytul1", 1);
  Zwieksz_zasob("Tytul2", 2);
  // Number 1 already belongs to a copy of Tytul1, so this adds nothing and prints nothing. New
  // copies go first, hence 2, 1.
  Zwieksz_zasob("Tytul3", 1);
  EXPECT_EQ(Numery(), (V{2, 1}));
  EXPECT_EQ(std::string(Pozycje.Podaj_elem()[1]->Podaj_tytul()->Podaj_nazwe()), "Tytul1");
  EXPECT_EQ(wyjscie.Tekst(), "");
}

TEST_F(Operacje, ACopyIsRemovedThroughAnyTitleAndAMissingNumberChangesNothing) {
  Cztery_tytuly();
  Zasoby.Sortuj(Porownaj_wg_Tytulu);
  Zwieksz_zasob("Tytul1", 1);
  Zwieksz_zasob("Tytul2", 2);
  Pozycje.Sortuj(Porownaj_wg_Numeru);
  Wyjscie wyjscie;
  // Copy 1 belongs to Tytul1, yet asking through Tytul4 removes it: the title named need not own
  // the copy. An absent number such as 9 is passed over silently, unlike an absent title.
  Zmniejsz_zasob("Tytul4", 1);
  EXPECT_EQ(Numery(), (V{2}));
  Zmniejsz_zasob("Tytul4", 9);
  EXPECT_EQ(Numery(), (V{2}));
  EXPECT_EQ(wyjscie.Tekst(), "");
}

}  // namespace
