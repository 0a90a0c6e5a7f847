// The table section: its lines, and the class map calls its reader makes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "form_tob.h"
#include "mapa_testowa.h"
#include "tab_ob.h"

namespace {

const std::string poczatek =
    "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
const std::string koniec = "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";

using Wywolania = std::vector<std::pair<int, int>>;

// Reads a table section with the recording class map; returns the calls and what is left.
std::pair<Wywolania, std::string> Czytaj(const std::string& tekst) {
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  std::istringstream wejscie(tekst);
  tablica.Odtworz(wejscie);
  wejscie.clear();
  std::string reszta;
  std::getline(wejscie, reszta, '\0');
  return {mapa.wywolania, reszta};
}

TEST(SekcjaTablicyTest, AnEmptyTableIsFiveLinesAndReadsWithoutACall) {
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  EXPECT_EQ(wyjscie.str(), poczatek + koniec);
  EXPECT_EQ(Czytaj(poczatek + koniec), std::make_pair(Wywolania{}, std::string()));
}

TEST(SekcjaTablicyTest, EntriesAreCodeThenIdAndAreReadBackIdFirstInFileOrder) {
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  TKol4<Punkt> kolekcja;
  Punkt punkt;
  kolekcja.Nadaj_obiekt_ID(2);
  punkt.Nadaj_obiekt_ID(6);
  kolekcja.Zarejestruj_w_tablicy(&tablica);
  punkt.Zarejestruj_w_tablicy(&tablica);
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  const std::string wpisy = "<Kod_klasy>1\n<Obiekt_ID><id>2\n<Kod_klasy>2\n<Obiekt_ID><id>6\n";
  EXPECT_EQ(wyjscie.str(), poczatek + wpisy + koniec);
  // The reader stops just after the table section, at the first definition.
  EXPECT_EQ(Czytaj(poczatek + wpisy + koniec + "<Definicja_obiektu>\n"),
            std::make_pair(Wywolania{{2, 1}, {6, 2}}, std::string("<Definicja_obiektu>\n")));
}

TEST(SekcjaTablicyTest, DamagedEntriesAreReadOnAsTheScannerFindsThem) {
  struct Przypadek {
    const char* nazwa;
    std::string wpisy;
    Wywolania wywolania;
  };
  const Przypadek przypadki[] = {
      {"an entry without its <id> asks for ID -1", "<Kod_klasy>2\n<Obiekt_ID>\n", {{-1, 2}}},
      {"a missing Obiekt_ID label is not noticed", "<Kod_klasy>2\n<id>6\n", {{6, 2}}},
      {"class code -1 ends the list", "<Kod_klasy>2\n<Obiekt_ID><id>6\n<Kod_klasy>-1\n<Obiekt_ID><id>7\n", {{6, 2}}},
      {"unknown codes are passed to the map", "<Kod_klasy>9\n<Obiekt_ID><id>6\n", {{6, 9}}},
  };
  for (const Przypadek& c : przypadki) {
    EXPECT_EQ(Czytaj(poczatek + c.wpisy + koniec).first, c.wywolania) << c.nazwa;
  }
}

TEST(SekcjaTablicyTest, ATruncatedSectionEndsTheListAtTheEndOfInput) {
  const std::string wpis = "<Kod_klasy>1\n<Obiekt_ID><id>2\n";
  const std::string pelna = poczatek + wpis + "<Kod_klasy>2\n<Obiekt_ID><id>6\n";
  const Wywolania wszystkie = {{2, 1}, {6, 2}};
  // An entry cut short asks for what its tokens read as at the end of input: a code or an ID
  // whose text is cut reads as far as it goes (no digits: 0), a missing <id> gives -1.
  struct Przypadek {
    const char* nazwa;
    std::string tekst;
    Wywolania wywolania;
  };
  const Przypadek przypadki[] = {
      {"before the first entry", poczatek, {}},
      {"inside its label", poczatek + "<Kod_kl", {}},
      {"where the > of its label stands", poczatek + "<Kod_klasy", {{-1, 0}}},
      {"before its code", poczatek + "<Kod_klasy>", {{-1, 0}}},
      {"after its code", poczatek + "<Kod_klasy>1", {{-1, 1}}},
      {"before its ID", poczatek + "<Kod_klasy>1\n<Obiekt_ID><id>", {{0, 1}}},
      {"after its ID", poczatek + "<Kod_klasy>1\n<Obiekt_ID><id>2", {{2, 1}}},
      {"inside the next label", poczatek + wpis + "<Kod_kl", {{2, 1}}},
      {"after the last entry", pelna, wszystkie},
  };
  for (const Przypadek& c : przypadki) EXPECT_EQ(Czytaj(c.tekst).first, c.wywolania) << c.nazwa;
  // Every prefix: one call for each entry whose label it holds, the earlier ones as written,
  // and nothing after the end of input.
  for (std::size_t dlugosc = 0; dlugosc <= pelna.size(); ++dlugosc) {
    const std::string tekst = pelna.substr(0, dlugosc);
    const std::size_t etykiety =
        (dlugosc >= poczatek.size() + 10) + (dlugosc >= poczatek.size() + wpis.size() + 10);
    const Wywolania wywolania = Czytaj(tekst).first;
    ASSERT_EQ(wywolania.size(), etykiety) << dlugosc;
    for (std::size_t i = 0; i + 1 < wywolania.size(); ++i)
      EXPECT_EQ(wywolania[i], wszystkie[i]) << dlugosc;
  }
}

TEST(SekcjaTablicyTest, TheTypedSettersBindTheTable) {
  Format_tablicy_obiektow format;
  Tablica_obiektow tablica;
  EXPECT_EQ(format.Podaj_tablice_obiektow(), nullptr);
  format.Nadaj_tablice_obiektow(&tablica);
  EXPECT_EQ(format.Podaj_tablice_obiektow(), &tablica);
}

}  // namespace
