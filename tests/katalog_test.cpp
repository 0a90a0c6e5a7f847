// The catalogue classes: titles and their copies, comparators and predicates, and the listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kol2_2.h"
#include "licznik.h"
#include "tklient5.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"
#include "twyp1.h"
#include "wsparcie.h"

namespace {

// What a listing printed to std::cout, as the flushes handed it on: compared with Linie(text),
// it checks the text byte for byte and that every line end, and nothing else, was flushed.
template <class T>
std::vector<std::string> Wypisz(const T& obiekt) {
  // The counter must be set up before the listing is printed, since it gathers what reaches
  // std::cout from then on.
  Wyjscie_liczone wyjscie;
  std::cout << obiekt;
  return wyjscie.Porcje();
}

// Name, author and ISBN all differ, so that a field printed under another label shows.
const char* const lalka[] = {"Lalka", "Prus", "83-240-0123"};
const std::string blok_lalki = "Tytul: Lalka\nAutor: Prus\nISBN: 83-240-0123\n";

// Titles sharing one copy collection and one reservation collection, as in the programs.
struct Katalog : ::testing::Test {
  // Copies and reservations go first, so none is left pointing at a deleted title. The titles are
  // deleted one by one because the fixture owns them, not a collection.
  ~Katalog() override {
    pozycje.Usun_kolekcje();
    rezerwacje.Usun_kolekcje();
    for (TTytul* tytul : tytuly) delete tytul;
  }
  // The fixture keeps ownership of the title it returns. The vector holds pointers, so titles
  // handed out earlier stay where they are when it grows.
  TTytul* Tytul(const char* nazwa, const char* autor = "Prus", const char* isbn = "83-240-0123") {
    tytuly.push_back(new TTytul(nazwa, autor, isbn, &pozycje, &rezerwacje));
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
  // Three lengths at once: 40 characters are cut to 19, a text of exactly 19 stays whole, and a
  // null text becomes an empty one.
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
  // The limit lies between 19 characters, which pass, and 20, which do not. Any blank, tab or line
  // end makes a text more than one word, while "<znak>" passes because the angle brackets do not
  // break a word.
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
  TTytul tytul(lalka[0], lalka[1], lalka[2], nullptr, nullptr);
  EXPECT_EQ(Wypisz(tytul), Linie(blok_lalki));
}

TEST(ListingTest, CopyLineThenItsTitle) {
  // Numbers other than the copy's ID (8) and its title's (6).
  TTytul tytul(lalka[0], lalka[1], lalka[2], nullptr, nullptr);
  tytul.Nadaj_obiekt_ID(6);
  TWypozyczenie wypozyczenie(nullptr, nullptr);
  struct Przypadek {
    const char* nazwa;
    std::int16_t numer;
    TTytul* tytul;
    TWypozyczenie* wypozyczenie;
    std::string wynik;
  };
  // A loan changes nothing but the start of the number line, which gains "wypozyczony ". A copy
  // without a title ends after its number.
  const Przypadek przypadki[] = {
      {"not lent", 5, &tytul, nullptr, "Numer: 5\n" + blok_lalki},
      {"lent", 5, &tytul, &wypozyczenie, "wypozyczony Numer: 5\n" + blok_lalki},
      {"negative number", -3, &tytul, nullptr, "Numer: -3\n" + blok_lalki},
      {"without a title", 5, nullptr, nullptr, "Numer: 5\n"},
  };
  for (const Przypadek& c : przypadki) {
    TPozycja pozycja(c.numer, c.tytul, c.wypozyczenie);
    pozycja.Nadaj_obiekt_ID(8);
    EXPECT_EQ(Wypisz(pozycja), Linie(c.wynik)) << c.nazwa;
  }
}

TEST(ListingTest, ClientLoanAndReservationBlocks) {
  TDane_klienta klient(12, "Kowalski", "Polna1", "Lodz", "90-001", nullptr, nullptr);
  // The ID differs from the client's number 12, so a listing that printed the ID would fail.
  klient.Nadaj_obiekt_ID(31);
  const std::string blok_klienta =
      "Nazwisko: Kowalski\nAdres: Polna1\nMiasto: Lodz\nKod: 90-001\nnumer: 12\n";
  EXPECT_EQ(Wypisz(klient), Linie(blok_klienta));

  TTytul tytul(lalka[0], lalka[1], lalka[2], nullptr, nullptr);
  TPozycja pozycja(5, &tytul, nullptr);
  pozycja.Nadaj_obiekt_ID(8);
  // The loan prints the copy with its title, then the client, then an empty line. The copy's own
  // loan link is null and making the loan does not set it, so the line reads "Numer: 5" without
  // "wypozyczony".
  EXPECT_EQ(Wypisz(TWypozyczenie(&pozycja, &klient)),
            Linie("Numer: 5\n" + blok_lalki + blok_klienta + "\n"));
  EXPECT_EQ(Wypisz(TRezerwacja(&tytul, &klient)), Linie(blok_lalki + blok_klienta + "\n"));
  // With both links null just the closing empty line is left.
  EXPECT_EQ(Wypisz(TRezerwacja(nullptr, nullptr)), Linie("\n"));
}

TEST(DaneKlientaTest, DataGoesInAndComesOutCut) {
  // Each field a text of its own, short or longer than the field, so that a swap shows.
  TDane_klienta klient(1, "a", "b", "c", "d", nullptr, nullptr);
  // The two long texts, 30 and 25 characters, are both cut to 19, but with different letters, so
  // they cannot be mistaken for each other. The one-letter texts from the constructor would show
  // in a field that was not replaced.
  klient.Nadaj_dane_klienta(7, std::string(30, 'z').c_str(), "Polna1", std::string(25, 'm').c_str(), "90-001");
  std::int16_t numer = 0;
  char nazwisko[dl], adres[dl], miasto[dl], kod[dl];
  klient.Podaj_dane_klienta(numer, nazwisko, adres, miasto, kod);
  EXPECT_EQ(numer, 7);
  EXPECT_EQ(std::string(nazwisko), std::string(19, 'z'));
  EXPECT_EQ(std::string(adres), "Polna1");
  EXPECT_EQ(std::string(miasto), std::string(19, 'm'));
  EXPECT_EQ(std::string(kod), "90-001");
}

TEST(KodKlasyTest, TitlesAndCopiesHaveTheirCodesAndTheOthersStayClear) {
  EXPECT_EQ(TTytul("a", "b", "c", nullptr, nullptr).Podaj_kod_klasy(), 2);
  EXPECT_EQ(TPozycja(1, nullptr, nullptr).Podaj_kod_klasy(), 3);
  for (int kod : {TWypozyczenie(nullptr, nullptr).Podaj_kod_klasy(),
                  TRezerwacja(nullptr, nullptr).Podaj_kod_klasy(),
                  TDane_klienta(1, "", "", "", "", nullptr, nullptr).Podaj_kod_klasy()}) {
    // The catalogue's class map uses the codes 0 to 3, so a loan, reservation or client with one
    // of these would be taken for another class.
    EXPECT_GT(kod, 3);
  }
}

TEST(PorownanieTest, CopiesOrderByNumberWithNegativesFirst) {
  TPozycja a(-2, nullptr, nullptr), b(3, nullptr, nullptr), c(3, nullptr, nullptr);
  const TPozycja *pa = &a, *pb = &b, *pc = &c;
  // The sorting comparator receives addresses of array elements, and the elements are pointers
  // themselves, hence the address of pa and not of a.
  EXPECT_LT(Porownaj_wg_Numeru(&pa, &pb), 0);
  EXPECT_GT(Porownaj_wg_Numeru(&pb, &pa), 0);
  EXPECT_EQ(Porownaj_wg_Numeru(&pb, &pc), 0);
  std::int16_t klucz = 3;
  // The search predicate takes the object directly and a pointer to the number sought, unlike the
  // comparator above.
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
  // The order is by characters, not by the number in the name: Tytul10 comes before Tytul2 because
  // '1' is less than '2' at the sixth character.
  EXPECT_EQ(nazwy, (std::vector<std::string>{"Tytul1", "Tytul10", "Tytul2", "Tytul3", "Tytul4"}));
  EXPECT_EQ(Szukaj_wg_Tytulu(zasoby.Podaj_elem()[0], const_cast<char*>("Tytul1")), 0);
  // Just the array is released here; deleting the titles with it would make the fixture's
  // destructor delete them a second time.
  std::free(const_cast<TTytul**>(zasoby.Podaj_elem()));  // the titles belong to the fixture
}

TEST_F(Katalog, NewCopiesGoFirstAndBelongToTheirTitle) {
  TTytul* tytul = Tytul("Tytul1");
  for (std::int16_t numer : {1, 2, 3}) tytul->Wstaw_pozycje(nullptr, numer);
  // Each new copy is put at the front, so the numbers stand in the reverse of the order they were
  // added.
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
  // The new TPozycja shows which ID comes next. If the first copy got N, Tytul2 took N + 1 and
  // this one must get N + 2; a refused copy that had used up an ID would push it higher.
  EXPECT_EQ(TPozycja(0, nullptr, nullptr).Podaj_obiekt_ID(), id_pozycji + 2);
}

TEST_F(Katalog, RemovalLooksAtTheNumberOnlyWhateverTheTitle) {
  TTytul* pierwszy = Tytul("Tytul1");
  TTytul* drugi = Tytul("Tytul2");
  pierwszy->Wstaw_pozycje(nullptr, 1);
  drugi->Wstaw_pozycje(nullptr, 2);
  // The copies stand as 2, 1 after insertion, and removal searches by halving, so they must be
  // sorted by number first.
  pozycje.Sortuj(Porownaj_wg_Numeru);
  // Copy 1 belongs to Tytul1 but is removed through Tytul2: the copies are shared, and the search
  // does not look at the title.
  drugi->Usun_pozycje(1);
  EXPECT_EQ(Numery(), (V{2}));
  drugi->Usun_pozycje(7);
  EXPECT_EQ(Numery(), (V{2}));
}

TEST_F(Katalog, RemovalFindsCopiesOnlyInNumberOrder) {
  TTytul* tytul = Tytul("Tytul1");
  for (std::int16_t numer : {1, 2, 3}) tytul->Wstaw_pozycje(nullptr, numer);
  // The search starts at the middle element, 2. As 3 is greater it goes on to the right, where it
  // finds 1, and gives up although 3 stands at the front.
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
  // An empty collection holds a null array pointer, not an array of no elements.
  EXPECT_EQ(pozycje.Podaj_elem(), nullptr);
}

TEST_F(Katalog, SzukajPozycjeFindsTheFirstCopyOfThisTitle) {
  TTytul* pierwszy = Tytul("Tytul1");
  TTytul* drugi = Tytul("Tytul2");
  EXPECT_EQ(pierwszy->Szukaj_pozycje(), nullptr);
  pierwszy->Wstaw_pozycje(nullptr, 1);
  drugi->Wstaw_pozycje(nullptr, 2);
  ASSERT_NE(pierwszy->Szukaj_pozycje(), nullptr);
  // The copies stand as 2, 1, so the search has to pass over the front copy, which belongs to
  // Tytul2, before it reaches the one of Tytul1.
  EXPECT_EQ(pierwszy->Szukaj_pozycje()->Podaj_Numer(), 1);
}

TEST_F(Katalog, ListingACollectionOfTitlesWaitsOnceForEachTitle) {
  TKol3<TTytul> zasoby;
  const char* const teksty[][3] = {
      {"Tytul4", "Reymont", "83-07"}, {"Tytul3", "Orzeszkowa", "83-06"},
      {"Tytul2", "Sienkiewicz", "83-05"}, {"Tytul1", "Prus", "83-04"}};
  for (const auto& t : teksty) {
    ASSERT_EQ(zasoby.Zmien(1), 1);
    zasoby.Wstaw(Tytul(t[0], t[1], t[2]), 0);
  }
  // Eight keys are on offer for four titles, so a listing that waited more than once for a title
  // would be seen in the count.
  Klawisze klawisze("12345678");
  EXPECT_EQ(Wypisz(zasoby), Linie("Tytul: Tytul1\nAutor: Prus\nISBN: 83-04\n"
                                  "Tytul: Tytul2\nAutor: Sienkiewicz\nISBN: 83-05\n"
                                  "Tytul: Tytul3\nAutor: Orzeszkowa\nISBN: 83-06\n"
                                  "Tytul: Tytul4\nAutor: Reymont\nISBN: 83-07\n"));
  EXPECT_EQ(klawisze.Przeczytane(), 4);
  std::free(const_cast<TTytul**>(zasoby.Podaj_elem()));

  TKol3<TTytul> pusta;
  // An empty collection prints nothing and waits for no key, so the count stays at 4.
  EXPECT_EQ(Wypisz(pusta), std::vector<std::string>{});
  EXPECT_EQ(klawisze.Przeczytane(), 4);
}

}  // namespace
