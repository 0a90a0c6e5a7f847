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

// Every section below is built as poczatek, then the entries, then koniec, so with no entries it
// is the five lines of an empty table. Its lines take 20, 30 and 19 characters, line ends
// included, and the cuts made with substr further down depend on those lengths.
const std::string poczatek =
    "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
const std::string koniec = "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";

using Wywolania = std::vector<std::pair<int, int>>;

// Appends tekst ile times to an empty string, so an ile of zero or less gives an empty string.
std::string Powtorz(const std::string& tekst, int ile) {
  std::string wynik;
  for (int i = 0; i < ile; ++i) wynik += tekst;
  return wynik;
}

// Reads a table section with the recording class map; returns the calls and what is left.
std::pair<Wywolania, std::string> Czytaj(const std::string& tekst) {
  // The map is declared before the table and so is destroyed after it: the table holds the map's
  // address for as long as it lives.
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  std::istringstream wejscie(tekst);
  tablica.Odtworz(wejscie);
  // Reading may leave the stream at its end or failed, and getline would then extract nothing, so
  // the state is cleared before the rest is taken.
  wejscie.clear();
  std::string reszta;
  // With NUL as the delimiter the line ends no longer stop getline, and it takes all that is left.
  // A text passed in here must therefore hold no NUL of its own.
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
  // The IDs are set by hand, before registration, so that the expected text can name them.
  // Registering the collection first puts its entry first.
  kolekcja.Nadaj_obiekt_ID(2);
  punkt.Nadaj_obiekt_ID(6);
  kolekcja.Zarejestruj_w_tablicy(&tablica);
  punkt.Zarejestruj_w_tablicy(&tablica);
  std::ostringstream wyjscie;
  tablica.Zachowaj(wyjscie);
  // The file gives the code before the ID, while a recorded call is (ID, code): the entry with
  // code 1 and ID 2 comes back as {2, 1}.
  const std::string wpisy = "<Kod_klasy>1\n<Obiekt_ID><id>2\n<Kod_klasy>2\n<Obiekt_ID><id>6\n";
  EXPECT_EQ(wyjscie.str(), poczatek + wpisy + koniec);
  // The reader stops just after the table section, at the first definition.
  EXPECT_EQ(Czytaj(poczatek + wpisy + koniec + "<Definicja_obiektu>\n"),
            std::make_pair(Wywolania{{2, 1}, {6, 2}}, std::string("<Definicja_obiektu>\n")));
}

TEST(SekcjaTablicyTest, DamagedEntriesOfAWholeSectionAreReadOnAsTheScannerFindsThem) {
  struct Przypadek {
    const char* nazwa;
    std::string wpisy;
    Wywolania wywolania;
  };
  // 40000 is above 32767, the largest value a 16-bit ID can hold, and the map is then asked for an
  // object under -1.
  const Przypadek przypadki[] = {
      {"a missing Obiekt_ID label is not noticed", "<Kod_klasy>2\n<id>6\n", {{6, 2}}},
      {"unknown codes are passed to the map", "<Kod_klasy>9\n<Obiekt_ID><id>6\n", {{6, 9}}},
      {"an ID out of range asks for -1", "<Kod_klasy>2\n<Obiekt_ID><id>40000\n", {{-1, 2}}},
  };
  for (const Przypadek& c : przypadki) {
    // The definition line added after the section must come back whole, which shows that a damaged
    // entry makes the reader take neither too much nor too little.
    const auto [wywolania, reszta] = Czytaj(poczatek + c.wpisy + koniec + "<Definicja_obiektu>\n");
    EXPECT_EQ(wywolania, c.wywolania) << c.nazwa;
    EXPECT_EQ(reszta, "<Definicja_obiektu>\n") << c.nazwa;
  }
}

// A file that does not begin with a whole table section is no object file: nothing is asked of
// the class map, and the table is told what stands where the section breaks.
TEST(SekcjaTablicyTest, WithoutAWholeSectionNothingIsMadeAndTheTableIsToldWhy) {
  // A sound entry: in the cases that hold it, a reader that made objects before it had seen the
  // whole section would show up as a recorded call.
  const std::string wpis = "<Kod_klasy>1\n<Obiekt_ID><id>2\n";
  struct Przypadek {
    const char* nazwa;
    // A std::string and not a C string, which would end at the first byte of the NUL case. There,
    // 60 bytes go in and the message quotes 40 of them, followed by dots.
    std::string tekst;
    std::string powod;
  };
  // The cuts fall at chosen places in poczatek: 30 characters end in "<Nazwa_kla", 50 end just
  // after the second line, and 60 end in "<Tablica_o".
  const Przypadek przypadki[] = {
      {"empty", "", "not an object file: the file is empty"},
      {"white space alone", " \n\t\n", "not an object file: the file holds nothing but white space"},
      {"a letter", "Dear John,\nthe catalogue...\n",
       "not an object file: it begins with \"Dear John,\", not with <Definicja_obiektu>"},
      {"NUL bytes", std::string(60, '\0'),
       "not an object file: it begins with \"" + Powtorz("\\x00", 40) + "...\", not with <Definicja_obiektu>"},
      {"CRLF line ends", "<Definicja_obiektu>\r\n<Nazwa_klasy>Tablica_obiektow\r\n<Tablica_obiektow>\r\n" + wpis +
           "<\\Tablica_obiektow>\r\n<\\Definicja_obiektu>\r\n",
       "not an object file: the file has CRLF line ends"},
      {"cut inside its class-name line", poczatek.substr(0, 30),
       "not an object file: it ends inside the table section, before <Tablica_obiektow>"},
      {"cut inside its list-opening line", poczatek.substr(0, 60),
       "not an object file: it ends inside the table section, before <Tablica_obiektow>"},
      {"another line where the list opens", "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Lista>\n" + koniec,
       "not an object file: \"<Lista>\" stands where <Tablica_obiektow> opens the list of entries"},
      {"cut before its list-opening line", poczatek.substr(0, 50),
       "not an object file: it ends inside the table section, before <Tablica_obiektow>"},
      {"cut after an entry", poczatek + wpis,
       "not an object file: it ends inside the table section, before <\\Tablica_obiektow>"},
      {"cut after the list", poczatek + wpis + "<\\Tablica_obiektow>\n",
       "not an object file: it ends inside the table section, before <\\Definicja_obiektu>"},
      {"an entry without its <id>", poczatek + "<Kod_klasy>2\n<Obiekt_ID>\n" + koniec,
       "not an object file: \"\\x0a<\\Tablica_obiektow>\" stands where <\\Tablica_obiektow> closes the list of entries"},
      {"a class code of -1 ends the list early", poczatek + "<Kod_klasy>-1\n<Obiekt_ID><id>7\n" + koniec,
       "not an object file: an entry of class code -1 ends the list of entries early: no class has it"},
  };
  for (const Przypadek& c : przypadki) {
    // A new map and table for each case, so that no call, count or reason carries over from the
    // one before.
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    std::istringstream wejscie(c.tekst);
    tablica.Odtworz(wejscie);
    EXPECT_EQ(mapa.wywolania, Wywolania{}) << c.nazwa;
    EXPECT_EQ(tablica.Podaj_ile(), 0) << c.nazwa;
    EXPECT_EQ(tablica.Nie_plik_obiektow(), 1) << c.nazwa;
    EXPECT_EQ(std::string(tablica.Podaj_przyczyne()), c.powod) << c.nazwa;
  }
  // Every prefix of a whole section makes nothing until it holds the last label's text: a label
  // cut at its ">" by the end of input matches, and a missing line end after it is not noticed.
  const std::string pelna = poczatek + wpis + "<Kod_klasy>2\n<Obiekt_ID><id>6\n" + koniec;
  for (std::size_t dlugosc = 0; dlugosc <= pelna.size(); ++dlugosc) {
    const Wywolania wywolania = Czytaj(pelna.substr(0, dlugosc)).first;
    // The last two characters of pelna are ">" and the line end. A prefix two short still holds
    // the label's text and yields both calls, while one three short loses the final "u" and yields
    // none.
    const Wywolania oczekiwane = dlugosc + 2 >= pelna.size() ? Wywolania{{2, 1}, {6, 2}} : Wywolania{};
    EXPECT_EQ(wywolania, oczekiwane) << dlugosc;
  }
}

TEST(SekcjaTablicyTest, TheTypedSettersBindTheTable) {
  Format_tablicy_obiektow format;
  Tablica_obiektow tablica;
  // A new format has no table. The later check compares addresses, so the format must hand back
  // the very table it was given.
  EXPECT_EQ(format.Podaj_tablice_obiektow(), nullptr);
  format.Nadaj_tablice_obiektow(&tablica);
  EXPECT_EQ(format.Podaj_tablice_obiektow(), &tablica);
}

}  // namespace
