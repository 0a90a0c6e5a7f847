// The catalogue formats and class map: titles and copies in the object file, and loads that
// rebuild the registers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "czytnik.h"
#include "f_kol.h"
#include "katalog_testowy.h"
#include "licznik.h"
#include "f_poz.h"
#include "f_tyt4.h"
#include "form_tob.h"
#include "m_bibl.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "ttytul4.h"
#include "twyp1.h"
#include "wsparcie.h"

namespace {

using Wywolania = std::vector<std::pair<int, int>>;

// A catalogue class map that also records what it was asked to create.
struct Mapa_zapisujaca : Mapa_bibl {
  using Mapa_bibl::Mapa_bibl;
  // Records the request first and then lets Mapa_bibl do its usual work, so a test sees the calls
  // in the order the load made them while the registers fill as with the plain map.
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    wywolania.emplace_back(id, kod);
    Mapa_bibl::Odtworz_obiekt(id, kod, tablica);
  }
  // Each pair is ID first and class code second, so {6, 2} is a request for object 6 as a title.
  Wywolania wywolania;
};

// Registers of its own for each test, and a class map bound to them.
struct Katalog : ::testing::Test, Rejestry_testowe {
  TTytul* Tytul(int i) const { return zasoby.Podaj_elem()[i]; }
  TPozycja* Pozycja(int i) const { return pozycje.Podaj_elem()[i]; }
  std::vector<std::string> Nazwy() const {
    std::vector<std::string> wynik;
    for (int i = 0; i < zasoby.Podaj_ile(); ++i) wynik.push_back(Tytul(i)->Podaj_nazwe());
    return wynik;
  }
  std::vector<int> Numery() const {
    std::vector<int> wynik;
    for (int i = 0; i < pozycje.Podaj_ile(); ++i) wynik.push_back(Pozycja(i)->Podaj_Numer());
    return wynik;
  }
  // Reads an object file given as text, as catalogue_reloader reads proba1.txt.
  void Wczytaj(const std::string& tekst) {
    // The map has to be in place before the load: the table turns the class codes it reads into
    // objects and formats through it.
    tablica.Nadaj_mape_klas(&mapa);
    Wczytaj_tekst(tablica, tekst);
  }

  // The registers come from the base Rejestry_testowe, which is constructed before the members, so
  // the map can bind to them here. The table is declared after the map and is therefore destroyed
  // before it.
  Mapa_zapisujaca mapa{zasoby, pozycje, rezerwacje};
  Tablica_obiektow tablica;
};

// Writes one object through a format and returns the text. A failed stream adds "(failed)" at the
// end, so a single string comparison checks both the text and the state of the stream.
std::string Zapisz(Format_obiektow& format, PDC_Obiekt* obiekt) {
  std::ostringstream wyjscie;
  format.Nadaj_obiekt(obiekt);
  format.Zachowaj(wyjscie);
  return wyjscie.str() + (wyjscie.fail() ? "(failed)" : "");
}

// Name, author and ISBN all differ, so that texts written or read in another order show.
const std::string tytul6 =
    "<Definicja_obiektu>\n<Nazwa_klasy>TTytul\n<Obiekt_ID><id>6\n<Lalka\nPrus\n83-240-0123\n"
    "<\\Definicja_obiektu>\n";

TEST(FormatTytuluTest, WritesTheThreeTextsAndReadsThemBack) {
  Format_tytulu format;
  TTytul tytul("Lalka", "Prus", "83-240-0123", nullptr, nullptr);
  // The constructor gives an ID of its own choice; 6 is set by hand because tytul6 names that ID.
  tytul.Nadaj_obiekt_ID(6);
  EXPECT_EQ(Zapisz(format, &tytul), tytul6);

  TTytul pusty("", "", "", nullptr, nullptr);
  std::istringstream wejscie(tytul6);
  format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&pusty));
  // A title has no link lines, so no table is needed to resolve IDs and null will do. The title
  // starts with empty texts and another ID, so whatever the checks below find came from the
  // stream.
  format.Odtworz(wejscie, nullptr);
  EXPECT_STREQ(pusty.Podaj_nazwe(), "Lalka");
  EXPECT_STREQ(pusty.Podaj_autora(), "Prus");
  EXPECT_STREQ(pusty.Podaj_ISBN(), "83-240-0123");
  EXPECT_EQ(pusty.Podaj_obiekt_ID(), 6);
  // The closing line and its line end are consumed too. Anything left over would be taken for the
  // start of the next definition in a file with several objects.
  EXPECT_EQ(wejscie.peek(), std::istringstream::traits_type::eof());
}

TEST(FormatTytuluTest, ATextThatWouldNotReadBackIsNotWritten) {
  // One fault in each row, in a different field: a space in the name, an empty author, a tab in
  // the ISBN. Reading goes word by word, so each of these would shift or split the texts after it.
  const char* const zle[][3] = {{"dwa slowa", "1", "1"}, {"Tytul1", "", "1"}, {"Tytul1", "1", "a\tb"}};
  for (const auto& teksty : zle) {
    Format_tytulu format;
    TTytul tytul(teksty[0], teksty[1], teksty[2], nullptr, nullptr);
    const std::string zapis = Zapisz(format, &tytul);
    // "(failed)" has eight characters, so this looks at the mark that Zapisz adds at the end.
    EXPECT_EQ(zapis.substr(zapis.size() - 8), "(failed)") << teksty[0] << "/" << teksty[1];
    // The refusal comes before the first text is written, even when a later one is at fault: in
    // the third row the name Tytul1 is fine, yet no "<Tytul1" may appear.
    EXPECT_EQ(zapis.find('<' + std::string(teksty[0])), std::string::npos) << teksty[0];
  }
}

TEST(FormatTytuluTest, ReadsEachTextAsOneWordAndNeverOverrunsAField) {
  struct Przypadek {
    const char* nazwa;
    std::string atrybuty;
    const char* teksty[3];
  };
  // The 30 letters fill the name with 19 and the other 11 are thrown away, so the author is still
  // "2". With "dwa slowa" the second word becomes the author and "1" moves on to the ISBN. When
  // the input ends after the name, the other two fields are emptied rather than left as they were.
  const Przypadek przypadki[] = {
      {"a long word is cut and its rest dropped", "<" + std::string(30, 'x') + "\n2\n3\n",
       {"xxxxxxxxxxxxxxxxxxx", "2", "3"}},
      {"two words read out of step", "<dwa slowa\n1\n", {"dwa", "slowa", "1"}},
      {"end of input leaves fields empty", "<Tytul1\n", {"Tytul1", "", ""}},
  };
  for (const Przypadek& c : przypadki) {
    Format_tytulu format;
    // The fields start as "a", "b" and "c", so a field that reading did not touch would show up as
    // its old letter.
    TTytul tytul("a", "b", "c", nullptr, nullptr);
    std::istringstream wejscie(c.atrybuty);
    format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&tytul));
    format.Odtworz_atrybuty(wejscie);
    EXPECT_STREQ(tytul.Podaj_nazwe(), c.teksty[0]) << c.nazwa;
    EXPECT_STREQ(tytul.Podaj_autora(), c.teksty[1]) << c.nazwa;
    EXPECT_STREQ(tytul.Podaj_ISBN(), c.teksty[2]) << c.nazwa;
  }
}

TEST(FormatPozycjiTest, WritesTheNumberAndTheLinksAsIds) {
  Format_pozycji format;
  TTytul tytul("Tytul1", "1", "1", nullptr, nullptr);
  tytul.Nadaj_obiekt_ID(6);
  TWypozyczenie wypozyczenie(nullptr, nullptr);
  wypozyczenie.Nadaj_obiekt_ID(12);
  struct Przypadek {
    const char* nazwa;
    std::int16_t numer;
    TTytul* tytul;
    TWypozyczenie* wypozyczenie;
    const char* linie;
  };
  // A link is written as the ID of the object it points to, and a null link as -1. Both link lines
  // are there in each case, so the number of lines does not depend on whether the copy is lent or
  // has a title.
  const Przypadek przypadki[] = {
      {"not lent", 2, &tytul, nullptr, "<2\n<TTytul><id>6\n<TWypozyczenie><id>-1\n"},
      {"lent", -4, &tytul, &wypozyczenie, "<-4\n<TTytul><id>6\n<TWypozyczenie><id>12\n"},
      {"without a title", 2, nullptr, nullptr, "<2\n<TTytul><id>-1\n<TWypozyczenie><id>-1\n"},
  };
  for (const Przypadek& c : przypadki) {
    TPozycja pozycja(c.numer, c.tytul, c.wypozyczenie);
    // The copy's ID is 8 while its numbers are 2 and -4, so writing one in place of the other
    // would be seen.
    pozycja.Nadaj_obiekt_ID(8);
    EXPECT_EQ(Zapisz(format, &pozycja), "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>8\n" +
                                            std::string(c.linie) + "<\\Definicja_obiektu>\n")
        << c.nazwa;
  }
}

TEST(FormatPozycjiTest, LinksResolveOnlyToObjectsOfTheExpectedClass) {
  TTytul tytul("Tytul1", "1", "1", nullptr, nullptr);
  TTytul inny("Inny", "1", "1", nullptr, nullptr);
  TWypozyczenie wypozyczenie(nullptr, nullptr);
  TWypozyczenie inne(nullptr, nullptr);
  TKol3<TTytul> kolekcja;
  // A damaged file can register an object under -1, the ID that names none: a link of -1 is
  // no link whatever the table holds under it.
  TTytul pod_minus_jeden_tytul("Minus", "1", "1", nullptr, nullptr);
  TWypozyczenie pod_minus_jeden_wypozyczenie(nullptr, nullptr);
  struct Przypadek {
    const char* nazwa;
    const char* linie;
    int numer;
    TTytul* tytul;
    TWypozyczenie* wypozyczenie;
  };
  // A link line that is present replaces the link: with the object if its ID is registered and of
  // the right class, otherwise with null. So 12 (not registered), 6 as a loan (a title) and 2 as a
  // title (a collection) all give null. A missing line changes nothing, which leaves inny or inne
  // in place. An unreadable number keeps the 99 and does not stop the title link after it from
  // being read.
  const Przypadek przypadki[] = {
      {"title and no loan", "<2\n<TTytul><id>6\n<TWypozyczenie><id>-1\n", 2, &tytul, nullptr},
      {"a loan that names no object", "<2\n<TTytul><id>6\n<TWypozyczenie><id>12\n", 2, &tytul, nullptr},
      {"a loan that names a title", "<2\n<TTytul><id>6\n<TWypozyczenie><id>6\n", 2, &tytul, nullptr},
      {"a loan that names a loan", "<2\n<TTytul><id>6\n<TWypozyczenie><id>13\n", 2, &tytul, &wypozyczenie},
      {"a title link that names a collection", "<2\n<TTytul><id>2\n<TWypozyczenie><id>-1\n", 2, nullptr, nullptr},
      {"a title link that names a loan", "<2\n<TTytul><id>13\n<TWypozyczenie><id>-1\n", 2, nullptr, nullptr},
      {"no title", "<2\n<TTytul><id>-1\n<TWypozyczenie><id>-1\n", 2, nullptr, nullptr},
      {"missing link lines leave the links", "<-7\n", -7, &inny, &inne},
      {"a number that cannot be read", "<-\n<TTytul><id>6\n", 99, &tytul, &inne},
  };
  // Each case runs twice because an object under -1 can only mislead a link of its own class: the
  // title would be picked up by a title link of -1, the loan by a loan link of -1.
  for (PDC_Obiekt* pod_minus_jeden : {static_cast<PDC_Obiekt*>(&pod_minus_jeden_tytul),
                                      static_cast<PDC_Obiekt*>(&pod_minus_jeden_wypozyczenie)}) {
    SCOPED_TRACE(pod_minus_jeden == &pod_minus_jeden_tytul ? "a title under -1" : "a loan under -1");
    for (const Przypadek& c : przypadki) {
      Tablica_obiektow tablica;
      tablica.Zarejestruj_obiekt(2, &kolekcja);
      tablica.Zarejestruj_obiekt(6, &tytul);
      tablica.Zarejestruj_obiekt(13, &wypozyczenie);
      tablica.Zarejestruj_obiekt(-1, pod_minus_jeden);
      Format_pozycji format;
      // The copy starts with a number and two links that no input line names, so a value that was
      // kept can be told from one that was read.
      TPozycja pozycja(99, &inny, &inne);
      std::istringstream wejscie(std::string(c.linie) + "<\\Definicja_obiektu>\n");
      format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&pozycja));
      // The number stands before the link lines in the stream, so the attributes must be read
      // first.
      format.Odtworz_atrybuty(wejscie);
      format.Odtworz_powiazania(wejscie, &tablica);
      EXPECT_EQ(pozycja.Podaj_Numer(), c.numer) << c.nazwa;
      EXPECT_EQ(pozycja.Podaj_tytul(), c.tytul) << c.nazwa;
      EXPECT_EQ(pozycja.Podaj_wypozyczenie(), c.wypozyczenie) << c.nazwa;
      std::string reszta;
      // The next word must be the closing marker, also when link lines are missing: the format has
      // to notice that the line is not a link and leave it for whoever reads the end of the
      // definition.
      wejscie >> reszta;
      EXPECT_EQ(reszta, "<\\Definicja_obiektu>") << c.nazwa;
    }
  }
}

TEST_F(Katalog, TheMapFilesItsFourFormatsAtTheirClassCodes) {
  EXPECT_NE(dynamic_cast<Format_tablicy_obiektow*>(mapa.Podaj_format_wg_kod(0)), nullptr);
  EXPECT_NE(dynamic_cast<Format_kolekcji*>(mapa.Podaj_format_wg_kod(1)), nullptr);
  EXPECT_NE(dynamic_cast<Format_tytulu*>(mapa.Podaj_format_wg_kod(2)), nullptr);
  EXPECT_NE(dynamic_cast<Format_pozycji*>(mapa.Podaj_format_wg_kod(3)), nullptr);
  EXPECT_EQ(mapa.Podaj_format_wg_kod(4), nullptr);
  // Not merely a format of the same class but the same object as the one filed under code 0.
  EXPECT_EQ(mapa.Podaj_format_tablicy(), mapa.Podaj_format_wg_kod(0));
  EXPECT_EQ(mapa.Kod_klasy_tablicy(), 0);
}

TEST_F(Katalog, TheFirstCollectionIsTheTitleRegisterAndEveryLaterOneTheCopyRegister) {
  // (class code, ID): (1, A), (2, B), (2, C), (1, D), (3, E), (3, F), then a third collection G.
  const std::pair<int, int> wpisy[] = {{1, 20}, {2, 21}, {2, 22}, {1, 23}, {3, 24}, {3, 25}, {1, 26}};
  for (const auto& [kod, id] : wpisy) {
    mapa.Odtworz_obiekt(static_cast<std::int16_t>(id), static_cast<std::int16_t>(kod), &tablica);
  }
  mapa.Zakoncz_odczyt();  // as the table ends a load
  EXPECT_EQ(zasoby.Podaj_obiekt_ID(), 20);
  EXPECT_EQ(Tytul(0)->Podaj_obiekt_ID(), 22);
  EXPECT_EQ(Tytul(1)->Podaj_obiekt_ID(), 21);
  EXPECT_EQ(pozycje.Podaj_obiekt_ID(), 26);
  EXPECT_EQ(Pozycja(0)->Podaj_obiekt_ID(), 25);
  EXPECT_EQ(Pozycja(1)->Podaj_obiekt_ID(), 24);
  const PDC_Obiekt* oczekiwane[] = {&zasoby, Tytul(1), Tytul(0), &pozycje, Pozycja(1), Pozycja(0), &pozycje};
  ASSERT_EQ(tablica.Podaj_ile(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tablica[i], oczekiwane[i]) << i;
  EXPECT_EQ(tablica.Obiekt_ID(23), &pozycje);
  EXPECT_EQ(tablica.Obiekt_ID(26), &pozycje);
}

TEST_F(Katalog, RestoredObjectsStartEmptyUntilTheirDefinitionsAreRead) {
  // No collection was asked for beforehand: titles and copies reach their registers without one. A
  // new title is already tied to the shared copies and reservations, while its texts wait for the
  // definition.
  mapa.Odtworz_obiekt(6, 2, &tablica);
  mapa.Odtworz_obiekt(8, 3, &tablica);
  EXPECT_STREQ(Tytul(0)->Podaj_nazwe(), "");
  EXPECT_STREQ(Tytul(0)->Podaj_autora(), "");
  EXPECT_STREQ(Tytul(0)->Podaj_ISBN(), "");
  EXPECT_EQ(Tytul(0)->Podaj_pozycje(), &pozycje);
  EXPECT_EQ(Tytul(0)->Podaj_rezerwacje(), &rezerwacje);
  EXPECT_EQ(Pozycja(0)->Podaj_Numer(), 0);
  EXPECT_EQ(Pozycja(0)->Podaj_tytul(), nullptr);
  EXPECT_EQ(Pozycja(0)->Podaj_wypozyczenie(), nullptr);
}

TEST_F(Katalog, OtherCodesCreateAndRegisterNothing) {
  // Code 0 is in the list although the map has a format for it: the table itself is not an object
  // to create.
  for (std::int16_t kod : {0, 4, 5, 6, -1, 99}) mapa.Odtworz_obiekt(30, kod, &tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 0);
  EXPECT_EQ(zasoby.Podaj_ile(), 0);
  EXPECT_EQ(pozycje.Podaj_ile(), 0);
}

TEST_F(Katalog, AnObjectWhoseIdIsTakenIsCreatedButNotRegistered) {
  mapa.Odtworz_obiekt(6, 2, &tablica);
  // The copy is created and held by its register, but the table keeps the title under 6, so a link
  // to 6 still leads to the title.
  mapa.Odtworz_obiekt(6, 3, &tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 1);
  EXPECT_EQ(pozycje.Podaj_ile(), 1);
  EXPECT_EQ(tablica.Obiekt_ID(6), Tytul(0));
}

TEST_F(Katalog, TheExampleFileAsksForItsObjectsInOrderAndWritesBackTheSame) {
  const std::string przyklad = Czytaj_plik(Dane("przyklad.txt"));
  Wczytaj(przyklad);
  // Copy 8 is asked for before copy 7. Insertion at the front turns them round, so Pozycja(0) is
  // the one with ID 7 and number 1.
  EXPECT_EQ(mapa.wywolania, (Wywolania{{2, 1}, {6, 2}, {3, 1}, {8, 3}, {7, 3}}));
  ASSERT_EQ(Numery(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Pozycja(0)->Podaj_tytul(), Tytul(0));
  EXPECT_EQ(Pozycja(1)->Podaj_tytul(), Tytul(0));
  EXPECT_EQ(Tytul(0)->Podaj_obiekt_ID(), 6);
  EXPECT_EQ(Zapisz_tekst(tablica), przyklad);
}

TEST_F(Katalog, TheBuildersFileLoadsInReverseWithEveryCopyOnItsOwnTitle) {
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  Wczytaj(plik);
  // The file lists Tytul1 first and each title read goes to the front, so the last one read leads.
  // The save still equals the file because it follows the order of the table, not that of the
  // register.
  EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Tytul4", "Tytul3", "Tytul2", "Tytul1"}));
  EXPECT_EQ(Numery(), (std::vector<int>{5, 4, 3, 2}));
  const int tytul_pozycji[] = {3, 0, 1, 2};  // copies 5, 4, 3, 2 belong to Tytul1, 4, 3, 2
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pozycja(i)->Podaj_tytul(), Tytul(tytul_pozycji[i])) << i;
  EXPECT_EQ(zasoby.Podaj_obiekt_ID(), 2);
  EXPECT_EQ(pozycje.Podaj_obiekt_ID(), 3);
  EXPECT_EQ(Zapisz_tekst(tablica), plik);
}

// rozne_pola.txt holds two titles whose name, author and ISBN all differ, and three copies whose
// numbers are none of the IDs: one of each title and one without a title.
TEST_F(Katalog, ACatalogueWhoseFieldsAllDifferSavesAsItsFileWithEachLineEndFlushed) {
  zasoby.Nadaj_obiekt_ID(2);
  pozycje.Nadaj_obiekt_ID(3);
  TTytul* potop = new TTytul("Potop", "Sienkiewicz", "83-05-1234", &pozycje, &rezerwacje);
  TTytul* lalka = new TTytul("Lalka", "Prus", "83-240-0123", &pozycje, &rezerwacje);
  potop->Nadaj_obiekt_ID(11);
  lalka->Nadaj_obiekt_ID(10);
  for (TTytul* tytul : {potop, lalka}) {
    // Zmien(1) makes room for one more element and returns 1 on success; Wstaw then puts the
    // object into that room, at the front. Inserting backwards leaves the order of the file:
    // titles 10, 11 and copies 20, 21, 22.
    ASSERT_EQ(zasoby.Zmien(1), 1);
    zasoby.Wstaw(tytul, 0);
  }
  const struct {
    std::int16_t id, numer;
    TTytul* tytul;
  } kopie[] = {{22, -9, nullptr}, {21, 4, lalka}, {20, 7, potop}};
  for (const auto& k : kopie) {
    TPozycja* pozycja = new TPozycja(k.numer, k.tytul, nullptr);
    pozycja->Nadaj_obiekt_ID(k.id);
    ASSERT_EQ(pozycje.Zmien(1), 1);
    pozycje.Wstaw(pozycja, 0);
  }
  tablica.Nadaj_mape_klas(&mapa);
  // The order of registration is the order of writing, so the titles have to be registered before
  // the copies to match the file.
  zasoby.Zarejestruj_w_tablicy(&tablica);
  pozycje.Zarejestruj_w_tablicy(&tablica);

  // Every line end is flushed, and nothing else: each flush hands on one whole line.
  Licznik_oproznien licznik;
  std::ostream wyjscie(&licznik);
  tablica.Zachowaj(wyjscie);
  tablica.Zachowaj_obiekty(wyjscie);
  EXPECT_TRUE(wyjscie.good());
  // Each portion is what arrived between two flushes. A missing flush would join two lines into
  // one portion and an extra one would add a portion, so either breaks the equality.
  EXPECT_EQ(licznik.Porcje(), Linie(Czytaj_plik(Dane("rozne_pola.txt"))));
}

TEST_F(Katalog, ACatalogueWhoseFieldsAllDifferLoadsEachFieldIntoItsPlace) {
  const std::string plik = Czytaj_plik(Dane("rozne_pola.txt"));
  Wczytaj(plik);
  ASSERT_EQ(zasoby.Podaj_ile(), 2);
  ASSERT_EQ(pozycje.Podaj_ile(), 3);
  const struct {
    int id;
    const char* teksty[3];
  } tytuly[] = {{11, {"Potop", "Sienkiewicz", "83-05-1234"}}, {10, {"Lalka", "Prus", "83-240-0123"}}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Tytul(i)->Podaj_obiekt_ID(), tytuly[i].id) << i;
    EXPECT_STREQ(Tytul(i)->Podaj_nazwe(), tytuly[i].teksty[0]) << i;
    EXPECT_STREQ(Tytul(i)->Podaj_autora(), tytuly[i].teksty[1]) << i;
    EXPECT_STREQ(Tytul(i)->Podaj_ISBN(), tytuly[i].teksty[2]) << i;
  }
  const struct {
    int id, numer;
    // The expected links are taken from the register after the load, in its reversed order:
    // Tytul(1) is Lalka with ID 10 and Tytul(0) is Potop with ID 11.
    TTytul* tytul;
  } kopie[] = {{22, -9, nullptr}, {21, 4, Tytul(1)}, {20, 7, Tytul(0)}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pozycja(i)->Podaj_obiekt_ID(), kopie[i].id) << i;
    EXPECT_EQ(Pozycja(i)->Podaj_Numer(), kopie[i].numer) << i;
    EXPECT_EQ(Pozycja(i)->Podaj_tytul(), kopie[i].tytul) << i;
    EXPECT_EQ(Pozycja(i)->Podaj_wypozyczenie(), nullptr) << i;
  }
  EXPECT_EQ(Zapisz_tekst(tablica), plik);
}

TEST_F(Katalog, ASecondLoadWithANewMapBindsAsTheFirstDid) {
  const std::string plik = Czytaj_plik(Dane("przyklad.txt"));
  Wczytaj(plik);
  // Without emptying the registers the second load would add its objects to those of the first.
  pozycje.Usun_kolekcje();
  zasoby.Usun_kolekcje();
  // A new map is needed because the first has already bound a collection: given another, it would
  // bind it to the copy register instead of the titles. The new table starts without the entries
  // of the first load.
  Mapa_bibl druga_mapa(zasoby, pozycje, rezerwacje);
  Tablica_obiektow druga_tablica;
  druga_tablica.Nadaj_mape_klas(&druga_mapa);
  Wczytaj_tekst(druga_tablica, plik);
  EXPECT_EQ(druga_tablica[0], &zasoby);
  EXPECT_EQ(druga_tablica[2], &pozycje);
  EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Tytul1"}));
  EXPECT_EQ(Numery(), (std::vector<int>{1, 2}));
}

// A catalogue of many titles and copies, and its object file: title i is "T<i>" by "A<i>" with
// ISBN "I<i>", copy j is numbered 1000 + j and belongs to title j % tytuly. The registers take
// IDs 100 and 101 + tytuly, title i ID 101 + i and copy j ID 102 + tytuly + j, none of them an
// ID of the elements below that the registers of a load hold before it.
struct Duzy_katalog : Rejestry_testowe {
  Duzy_katalog(int tytuly, int kopie) {
    zasoby.Nadaj_obiekt_ID(100);
    for (int i = 0; i < tytuly; ++i) {
      const std::string n = std::to_string(i);
      TTytul* tytul = new TTytul(("T" + n).c_str(), ("A" + n).c_str(), ("I" + n).c_str(), &pozycje, &rezerwacje);
      tytul->Nadaj_obiekt_ID(static_cast<std::int16_t>(101 + i));
      zasoby.Zmien(1);
      zasoby.Wstaw(tytul, i);
    }
    pozycje.Nadaj_obiekt_ID(static_cast<std::int16_t>(101 + tytuly));
    for (int j = 0; j < kopie; ++j) {
      TPozycja* pozycja = new TPozycja(static_cast<std::int16_t>(1000 + j), zasoby.Podaj_elem()[j % tytuly], nullptr);
      pozycja->Nadaj_obiekt_ID(static_cast<std::int16_t>(102 + tytuly + j));
      pozycje.Zmien(1);
      pozycje.Wstaw(pozycja, j);
    }
    Mapa_bibl mapa_zapisu(zasoby, pozycje, rezerwacje);
    Tablica_obiektow tablica(Tablica_obiektow::max_pojemnosc);
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    zasoby.Zarejestruj_w_tablicy(&tablica);
    pozycje.Zarejestruj_w_tablicy(&tablica);
    plik = Zapisz_tekst(tablica);
  }
  std::string plik;
};

// The IDs a register holds, in its order; -1 for a null element.
template <class T>
std::vector<int> Id_rejestru(const TKol1<T>& rejestr) {
  std::vector<int> id;
  for (int i = 0; i < rejestr.Podaj_ile(); ++i) {
    id.push_back(rejestr.Podaj_elem()[i] != nullptr ? rejestr.Podaj_elem()[i]->Podaj_obiekt_ID() : -1);
  }
  return id;
}

// The IDs a register holds after a load by the rule the catalogue has always had: every object
// of class code kod that the map was asked to make put at position 0 as it came, before the
// IDs przed that the register held already.
std::vector<int> Po_staremu(const Wywolania& wywolania, int kod, std::vector<int> przed) {
  for (const auto& [id, k] : wywolania) {
    if (k == kod) przed.insert(przed.begin(), id);
  }
  return przed;
}

// Elements the registers hold before a load: titles 11 and 12, copies 21, 22 and 23.
void Wczesniejsze(Rejestry_testowe& r) {
  for (int id : {11, 12}) {
    TTytul* tytul = new TTytul(("W" + std::to_string(id)).c_str(), "x", "y", &r.pozycje, &r.rezerwacje);
    tytul->Nadaj_obiekt_ID(static_cast<std::int16_t>(id));
    r.zasoby.Zmien(1);
    r.zasoby.Wstaw(tytul, r.zasoby.Podaj_ile());
  }
  for (int id : {21, 22, 23}) {
    TPozycja* pozycja = new TPozycja(static_cast<std::int16_t>(id), nullptr, nullptr);
    pozycja->Nadaj_obiekt_ID(static_cast<std::int16_t>(id));
    r.pozycje.Zmien(1);
    r.pozycje.Wstaw(pozycja, r.pozycje.Podaj_ile());
  }
}

TEST(DuzyKatalogTest, ALoadLeavesTheRegistersInTheOrderOfInsertionsAtTheFrontWhateverItsEnd) {
  constexpr int tytuly = 150;
  constexpr int kopie = 220;
  const Duzy_katalog katalog(tytuly, kopie);
  const std::size_t koniec_tablicy = katalog.plik.find("<\\Tablica_obiektow>");
  ASSERT_NE(koniec_tablicy, std::string::npos);
  struct Przypadek {
    const char* nazwa;
    int pojemnosc;        // of the table that loads
    std::size_t dlugosc;  // the bytes of the file kept
    int wynik;            // of Odczytaj; -1: either
    bool wszystkie;       // every title and copy of the file was made; otherwise none
  };
  // A file cut short in its definitions reads on without a word, as far as it goes; one cut in
  // its table section is no object file, and makes nothing.
  const Przypadek przypadki[] = {
      {"the whole file", 400, katalog.plik.size(), 1, true},
      {"more objects than the table holds", 100, katalog.plik.size(), 0, true},
      {"cut short in the table section", 400, koniec_tablicy / 4, 0, false},
      {"cut short in the definitions", 400, (koniec_tablicy + katalog.plik.size()) / 2, -1, true},
  };
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", katalog.plik.substr(0, c.dlugosc));
    Rejestry_testowe r;
    Wczesniejsze(r);
    Mapa_zapisujaca mapa(r.zasoby, r.pozycje, r.rezerwacje);
    Tablica_obiektow tablica(c.pojemnosc);
    tablica.Nadaj_mape_klas(&mapa);
    const int wynik = tablica.Odczytaj((folder / "proba1.txt").c_str());
    if (c.wynik >= 0) {
      EXPECT_EQ(wynik, c.wynik) << c.nazwa << ": " << tablica.Podaj_przyczyne();
    }
    const std::vector<int> tytuly_po = Po_staremu(mapa.wywolania, 2, {11, 12});
    const std::vector<int> kopie_po = Po_staremu(mapa.wywolania, 3, {21, 22, 23});
    if (c.wszystkie) {
      ASSERT_EQ(tytuly_po.size(), tytuly + 2u) << c.nazwa;
      ASSERT_EQ(kopie_po.size(), kopie + 3u) << c.nazwa;
    } else {
      ASSERT_EQ(tytuly_po.size(), 2u) << c.nazwa;
      ASSERT_EQ(kopie_po.size(), 3u) << c.nazwa;
    }
    // The registers count what they hold, in the order of the old rule.
    EXPECT_EQ(Id_rejestru(r.zasoby), tytuly_po) << c.nazwa;
    EXPECT_EQ(Id_rejestru(r.pozycje), kopie_po) << c.nazwa;
    // Every object the table holds is the very one of the register at its place.
    for (int i = 0; i < r.zasoby.Podaj_ile(); ++i) {
      const TTytul* tytul = r.zasoby.Podaj_elem()[i];
      if (tablica.Szukaj_ID(tytul->Podaj_obiekt_ID())) {
        EXPECT_EQ(tablica.Obiekt_ID(tytul->Podaj_obiekt_ID()), tytul) << c.nazwa << ", title " << i;
      }
    }
    for (int j = 0; j < r.pozycje.Podaj_ile(); ++j) {
      const TPozycja* pozycja = r.pozycje.Podaj_elem()[j];
      if (tablica.Szukaj_ID(pozycja->Podaj_obiekt_ID())) {
        EXPECT_EQ(tablica.Obiekt_ID(pozycja->Podaj_obiekt_ID()), pozycja) << c.nazwa << ", copy " << j;
      }
    }
  }
}

TEST(DuzyKatalogTest, AWholeLoadPutsTheFilesTitlesAndCopiesInReverseBeforeWhatTheRegistersHeld) {
  constexpr int tytuly = 40;
  constexpr int kopie = 70;
  const Duzy_katalog katalog(tytuly, kopie);
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", katalog.plik);
  Rejestry_testowe r;
  Wczesniejsze(r);
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica(200);
  tablica.Nadaj_mape_klas(&mapa);
  ASSERT_EQ(tablica.Odczytaj((folder / "proba1.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  // The file lists title i and copy j in their order, with IDs 101 + i and 142 + j.
  std::vector<int> tytuly_po, kopie_po;
  for (int i = tytuly - 1; i >= 0; --i) tytuly_po.push_back(101 + i);
  for (int j = kopie - 1; j >= 0; --j) kopie_po.push_back(102 + tytuly + j);
  tytuly_po.insert(tytuly_po.end(), {11, 12});
  kopie_po.insert(kopie_po.end(), {21, 22, 23});
  EXPECT_EQ(Id_rejestru(r.zasoby), tytuly_po);
  EXPECT_EQ(Id_rejestru(r.pozycje), kopie_po);
  // Each copy on the very title object of this load that it was saved on.
  for (int j = 0; j < kopie; ++j) {
    const int saved = kopie - 1 - j;  // the copy's place in the file
    EXPECT_EQ(r.pozycje.Podaj_elem()[j]->Podaj_Numer(), 1000 + saved) << j;
    EXPECT_EQ(r.pozycje.Podaj_elem()[j]->Podaj_tytul(), r.zasoby.Podaj_elem()[tytuly - 1 - saved % tytuly]) << j;
  }
}

TEST_F(Katalog, OneMapServesALaterLoadOnceTheEarlierHasEnded) {
  const Duzy_katalog pierwszy(3, 4);
  const std::string drugi = Czytaj_plik(Dane("przyklad.txt"));
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "1.txt", pierwszy.plik);
  Zapisz_plik(folder / "2.txt", drugi);
  tablica.Nadaj_mape_klas(&mapa);
  ASSERT_EQ(tablica.Odczytaj((folder / "1.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  Tablica_obiektow druga_tablica;
  druga_tablica.Nadaj_mape_klas(&mapa);
  ASSERT_EQ(druga_tablica.Odczytaj((folder / "2.txt").c_str()), 1) << druga_tablica.Podaj_przyczyne();
  // The second file's first collection is the title register again, its second the copies'.
  EXPECT_EQ(druga_tablica[0], &zasoby);
  EXPECT_EQ(druga_tablica[2], &pozycje);
  EXPECT_EQ(Id_rejestru(zasoby), Po_staremu(mapa.wywolania, 2, {}));
  EXPECT_EQ(Id_rejestru(pozycje), Po_staremu(mapa.wywolania, 3, {}));
  EXPECT_EQ(Id_rejestru(zasoby), (std::vector<int>{6, 103, 102, 101}));
  EXPECT_EQ(Id_rejestru(pozycje), (std::vector<int>{7, 8, 108, 107, 106, 105}));
}

TEST_F(Katalog, ACatalogueWithATitleThatWouldNotReadBackFailsToSave) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", "earlier\n");
  zasoby.Zmien(1);
  zasoby.Wstaw(new TTytul("dwa slowa", "1", "1", &pozycje, &rezerwacje), 0);
  tablica.Nadaj_mape_klas(&mapa);
  zasoby.Zarejestruj_w_tablicy(&tablica);
  EXPECT_EQ(tablica.Zapisz((folder / "proba1.txt").c_str()), 0);
  const std::string id = std::to_string(zasoby.Podaj_elem()[0]->Podaj_obiekt_ID());
  EXPECT_EQ(std::string(tablica.Podaj_przyczyne()),
            "the object with ID " + id +
                " (class code 2) cannot be written in a form that reads back: its word \"dwa slowa\" holds "
                "white space, where a word's reader stops");
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), "earlier\n");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

}  // namespace

namespace {

// A load of files as the writer writes them, through a read buffer that holds each whole (the
// programs' 64 KiB), reads every token in place: the character-by-character fallbacks are for
// the ends of the get area, and a file smaller than it has none but its end.
TEST(OdczytWMiejscuTest, ALoadOfFilesAsTheWriterWritesThemReachesNoFallback) {
  const Duzy_katalog duzy(150, 220);
  ASSERT_LT(duzy.plik.size(), 65536u);
  const std::pair<const char*, std::string> pliki[] = {
      {"the builder's file", Czytaj_plik(Dane("proba1.txt"))},
      {"the example", Czytaj_plik(Dane("przyklad.txt"))},
      {"fields that all differ", Czytaj_plik(Dane("rozne_pola.txt"))},
      {"an empty catalogue", Czytaj_plik(Dane("pusta_tablica.txt"))},
      {"150 titles and 220 copies", duzy.plik},
  };
  for (const auto& [nazwa, tresc] : pliki) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", tresc);
    Rejestry_testowe r;
    Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
    Tablica_obiektow tablica(Tablica_obiektow::max_pojemnosc);
    tablica.Nadaj_mape_klas(&mapa);
    const long przed = po_znaku::Wywolania();
    ASSERT_EQ(tablica.Odczytaj((folder / "proba1.txt").c_str()), 1) << nazwa << ": " << tablica.Podaj_przyczyne();
    EXPECT_EQ(po_znaku::Wywolania() - przed, 0) << nazwa;
    EXPECT_EQ(Zapisz_tekst(tablica), tresc) << nazwa;  // and it read what the file holds
  }
}

}  // namespace
