// A proba1.txt that is no object file at all (empty, of another kind, with CRLF line ends, NUL
// bytes as a power cut leaves): the reloader fails its read as for a file it cannot open, and
// the checker explains the file as damaged.
#include <gtest/gtest.h>

#include <string>

#include "wsparcie.h"

namespace {

// The builder's file as an editor or a checkout that converts line ends leaves it.
std::string Z_crlf(const std::string& tekst) {
  std::string wynik;
  for (char znak : tekst) wynik += znak == '\n' ? std::string("\r\n") : std::string(1, znak);
  return wynik;
}

struct Nie_plik {
  const char* nazwa;
  std::string tresc;
  const char* powod;
};

const Nie_plik pliki[] = {
    {"Empty", "", "the file is empty"},
    {"WhiteSpace", "\n\n  \n", "the file holds nothing but white space"},
    {"Letter", "Dear John,\nthe catalogue is attached.\n",
     "it begins with \"Dear John,\", not with <Definicja_obiektu>"},
    {"Crlf", Z_crlf(Czytaj_plik(Dane("proba1.txt"))), "the file has CRLF line ends"},
    {"NulBytes", std::string(8, '\0'),
     "it begins with \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\", not with <Definicja_obiektu>"},
    {"CutInsideItsTableSection", Czytaj_plik(Dane("proba1.txt")).substr(0, 100),
     "it ends inside the table section, before <\\Tablica_obiektow>"},
};

void PrintTo(const Nie_plik& plik, std::ostream* wyjscie) { *wyjscie << plik.nazwa; }

class NiePlikTest : public testing::TestWithParam<Nie_plik> {};

TEST_P(NiePlikTest, TheReloaderFailsItsReadAndKeepsAnEarlierProba2) {
  const Nie_plik& c = GetParam();
  const std::string blad = std::string("catalogue_reloader: cannot read proba1.txt: not an object file: ") + c.powod +
                           " (catalogue_check proba1.txt tells where)\n";
  for (const bool z_wczesniejszym : {true, false}) {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", c.tresc);
    const std::string wczesniejszy = Czytaj_plik(Dane("przyklad.txt"));
    if (z_wczesniejszym) Zapisz_plik(folder / "proba2.txt", wczesniejszy);
    const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
    EXPECT_EQ(wynik.status, 1);
    EXPECT_EQ(wynik.bledy, blad);
    EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_bez_pliku.txt")));
    EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), c.tresc);
    // An earlier proba2.txt is kept as it was; a folder without one gets the empty catalogue's.
    EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), z_wczesniejszym ? wczesniejszy : Czytaj_plik(Dane("pusta_tablica.txt")))
        << (z_wczesniejszym ? "with" : "without") << " an earlier proba2.txt";
  }
}

TEST_P(NiePlikTest, TheCheckerExplainsItAsDamaged) {
  const Nie_plik& c = GetParam();
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", c.tresc);
  const Wynik_programu wynik = Uruchom(KATALOG_CHECK, folder.Sciezka());
  EXPECT_EQ(wynik.status, 1);
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(wynik.wyjscie.rfind("proba1.txt:", 0), 0u) << wynik.wyjscie;
  EXPECT_NE(wynik.wyjscie.find(": error: "), std::string::npos) << wynik.wyjscie;
}

INSTANTIATE_TEST_SUITE_P(Pliki, NiePlikTest, testing::ValuesIn(pliki),
                         [](const testing::TestParamInfo<Nie_plik>& przypadek) { return przypadek.param.nazwa; });

// An empty catalogue's file is an object file: it loads, and the reloader lists nothing.
TEST(NiePlikTest, AnEmptyCatalogueIsAnObjectFile) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("pusta_tablica.txt")));
  const Wynik_programu wynik = Uruchom(KATALOG_RELOADER, folder.Sciezka());
  EXPECT_EQ(wynik.status, 0) << wynik.bledy;
  EXPECT_EQ(wynik.wyjscie, Czytaj_plik(Dane("reloader_bez_pliku.txt")));
  EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), Czytaj_plik(Dane("pusta_tablica.txt")));
}

}  // namespace
