// The check of an object file: its verdict agrees with a load and a save on every file damaged
// in one place, the first error names the damaged line, and each kind of damage is told where
// it stands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "mapa_testowa.h"
#include "sprawdz.h"
#include "wsparcie.h"

namespace {

// A catalogue file damaged in one place, and the line of the damaged file that the first error
// or one of its notes must name: the first line that differs from the file it came from. Where
// a line was split or joined the line after it may be named instead, and where a line was
// doubled, either copy.
struct Uszkodzony {
  std::string opis;
  std::string tresc;
  int wiersz;
  int albo;  // the other line that may be named, or 0
};

std::vector<std::string> Wiersze(const std::string& tekst) {
  std::vector<std::string> wiersze;
  std::size_t od = 0;
  while (od < tekst.size()) {
    const std::size_t koniec = tekst.find('\n', od);
    if (koniec == std::string::npos) {
      wiersze.push_back(tekst.substr(od));
      break;
    }
    wiersze.push_back(tekst.substr(od, koniec - od));
    od = koniec + 1;
  }
  return wiersze;
}

std::string Zlacz(const std::vector<std::string>& wiersze) {
  std::string tekst;
  for (const std::string& wiersz : wiersze) tekst += wiersz + "\n";
  return tekst;
}

int Pierwszy_inny_wiersz(const std::string& oryginal, const std::string& uszkodzony) {
  const std::vector<std::string> a = Wiersze(oryginal);
  const std::vector<std::string> b = Wiersze(uszkodzony);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return static_cast<int>(i + 1);
}

// Each byte in turn overwritten with "<", a letter, a line end and a digit; each line dropped;
// each line doubled; the file cut after each line.
std::vector<Uszkodzony> Rodzina(const std::string& nazwa) {
  const std::string plik = Czytaj_plik(Dane(nazwa));
  const std::vector<std::string> wiersze = Wiersze(plik);
  std::vector<Uszkodzony> rodzina;
  // przesuniecie: where the other line that may be named lies from the first that differs.
  const auto dodaj = [&](const std::string& opis, const std::string& tresc, int przesuniecie) {
    if (tresc == plik) return;
    const int wiersz = Pierwszy_inny_wiersz(plik, tresc);
    rodzina.push_back({nazwa + ", " + opis, tresc, wiersz, przesuniecie != 0 ? wiersz + przesuniecie : 0});
  };
  for (std::size_t i = 0; i < plik.size(); ++i) {
    for (char znak : {'<', 'x', '\n', '7'}) {
      std::string tresc = plik;
      tresc[i] = znak;
      dodaj("byte " + std::to_string(i) + " overwritten with " + std::to_string(znak), tresc,
            znak == '\n' || plik[i] == '\n' ? 1 : 0);
    }
  }
  for (std::size_t l = 0; l < wiersze.size(); ++l) {
    std::vector<std::string> bez = wiersze;
    bez.erase(bez.begin() + static_cast<long>(l));
    dodaj("line " + std::to_string(l + 1) + " dropped", Zlacz(bez), 0);
    std::vector<std::string> podwojony = wiersze;
    podwojony.insert(podwojony.begin() + static_cast<long>(l), wiersze[l]);
    dodaj("line " + std::to_string(l + 1) + " doubled", Zlacz(podwojony), -1);
    dodaj("cut after line " + std::to_string(l + 1),
          Zlacz(std::vector<std::string>(wiersze.begin(), wiersze.begin() + static_cast<long>(l) + 1)), 0);
  }
  return rodzina;
}

// Whether a load of plik by the catalogue's map and a save of what it loaded give the same
// bytes, as catalogue_reloader loads and saves.
bool Obieg_zgodny(const Folder_tymczasowy& folder, const std::string& plik) {
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  tablica.Odczytaj(plik.c_str());
  const std::string zapis = folder / "zapis.txt";
  std::remove(zapis.c_str());
  return tablica.Zapisz(zapis.c_str()) == 1 && Czytaj_plik(zapis) == Czytaj_plik(plik);
}

struct Sprawdzony {
  std::int16_t zdrowy;
  Wynik_sprawdzenia wynik;
};

// The check of plik with the catalogue's map, in registers of its own that are emptied after.
Sprawdzony Sprawdz_katalog(const std::string& plik, int pojemnosc = MAX_OB) {
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Sprawdzony s;
  s.zdrowy = Sprawdz_plik(plik.c_str(), &mapa, pojemnosc, s.wynik);
  return s;
}

std::string Opis(const Wynik_sprawdzenia& wynik) {
  std::string opis;
  for (const Komunikat_sprawdzenia& k : wynik.Komunikaty()) {
    opis += std::to_string(k.wiersz) + ":" + std::to_string(k.kolumna) +
            (k.uwaga ? ": note: " : ": error: ") + k.tresc + "\n";
  }
  return opis;
}

// Whether the first error or a note after it names the line.
bool Wskazuje(const Wynik_sprawdzenia& wynik, const Uszkodzony& u) {
  const std::vector<Komunikat_sprawdzenia>& k = wynik.Komunikaty();
  for (std::size_t i = 0; i < k.size() && (i == 0 || k[i].uwaga); ++i) {
    if (k[i].wiersz == u.wiersz || (u.albo != 0 && k[i].wiersz == u.albo)) return true;
  }
  return false;
}

TEST(SprawdzeniePlikuTest, TheVerdictAgreesWithALoadAndASaveOnEveryFileDamagedInOnePlace) {
  // Some 9,000 saves of the round trip, each synced twice: in memory where the system has a
  // file system there, so that the syncs cost nothing. The outcome does not depend on it.
  std::optional<Zmienna> w_pamieci;
  if (access("/dev/shm", W_OK | X_OK) == 0) w_pamieci.emplace("TMPDIR", "/dev/shm");
  Folder_tymczasowy folder;
  const std::string plik = folder / "plik.txt";
  int uszkodzone = 0;
  int wskazane = 0;
  std::string chybione;  // the first few that name another line
  for (const char* nazwa : {"proba1.txt", "przyklad.txt"}) {
    for (const Uszkodzony& u : Rodzina(nazwa)) {
      Zapisz_plik(plik, u.tresc);
      const Sprawdzony s = Sprawdz_katalog(plik);
      ASSERT_EQ(s.wynik.Przyczyna(), nullptr) << u.opis;
      const bool zgodny = Obieg_zgodny(folder, plik);
      ASSERT_EQ(s.zdrowy == 1, zgodny) << u.opis << "\n" << Opis(s.wynik);
      ASSERT_EQ(s.wynik.Komunikaty().empty(), zgodny) << u.opis;
      if (zgodny) continue;
      ASSERT_FALSE(s.wynik.Komunikaty().front().uwaga) << u.opis;
      ++uszkodzone;
      if (Wskazuje(s.wynik, u)) {
        ++wskazane;
      } else if (chybione.size() < 2000) {
        chybione += u.opis + ", line " + std::to_string(u.wiersz) + ":\n" + Opis(s.wynik);
      }
    }
  }
  std::printf("the first error or a note after it names the damaged line in %d of %d damaged files\n",
              wskazane, uszkodzone);
  EXPECT_GE(wskazane, 0.995 * uszkodzone) << chybione;
}

// The example file with line n (from 1) replaced by the lines tekst; cut after line n when
// tekst is null.
std::string Przyklad(int n, const char* tekst) {
  std::vector<std::string> wiersze = Wiersze(Czytaj_plik(Dane("przyklad.txt")));
  if (tekst == nullptr) {
    wiersze.resize(static_cast<std::size_t>(n));
  } else {
    wiersze[static_cast<std::size_t>(n - 1)] = tekst;
  }
  return Zlacz(wiersze);
}

// One damaged file and the first error it must give, with its first note where it has one.
struct Przypadek {
  const char* nazwa;
  std::string plik;
  int wiersz;
  int kolumna;
  const char* blad;
  int wiersz_uwagi = 0;
  int kolumna_uwagi = 0;
  const char* uwaga = "";
  int pojemnosc = MAX_OB;
};

TEST(SprawdzeniePlikuTest, EachKindOfDamageIsToldWhereItStands) {
  const std::string przyklad = Czytaj_plik(Dane("przyklad.txt"));
  const std::string trzecia_kolekcja =
      Przyklad(13, "<Obiekt_ID><id>7\n<Kod_klasy>1\n<Obiekt_ID><id>20") +
      "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>20\n<2\n<\\Definicja_obiektu>\n";
  // Title 6 under -1 in its entry, its definition and both links: it reads back as it stands.
  std::string minus_jeden = przyklad;
  for (int i = 0; i < 4; ++i) minus_jeden.replace(minus_jeden.find("<id>6\n"), 6, "<id>-1\n");
  std::string crlf;
  for (char znak : przyklad) crlf += znak == '\n' ? "\r\n" : std::string(1, znak);
  const Przypadek przypadki[] = {
      {"an empty file", "", 1, 1,
       "the file is empty: expected <Definicja_obiektu>, which opens the table section"},
      {"a text", "Tytul1\n1\n1\n", 1, 1, "expected <Definicja_obiektu>, which opens the table section"},
      {"an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, 1,
       "expected <Definicja_obiektu>, which opens the table section"},
      {"line ends of two characters", crlf, 1, 20, "expected a line end after <Definicja_obiektu>"},
      {"the table section's class name", Przyklad(2, "<Nazwa_klasy>TKol1"), 2, 15,
       "expected <Nazwa_klasy>Tablica_obiektow"},
      {"an entry without <id>", Przyklad(7, "<Obiekt_ID>6"), 7, 12, "expected <Obiekt_ID><id>"},
      {"a class code that is no decimal", Przyklad(6, "<Kod_klasy>x"), 6, 12,
       "expected the class code, a decimal"},
      {"a class code with a leading zero", Przyklad(6, "<Kod_klasy>02"), 6, 12,
       "the class code \"02\" is not written as the writer writes it, 2"},
      {"an ID outside 16 bits", Przyklad(7, "<Obiekt_ID><id>99999"), 7, 16,
       "the ID 99999 is outside the 16-bit range, -32768 to 32767"},
      {"text after an entry's ID", Przyklad(7, "<Obiekt_ID><id>6x"), 7, 17,
       "unexpected \"x\" after the ID 6"},
      {"an ID listed twice", Przyklad(11, "<Obiekt_ID><id>6"), 11, 16, "object ID 6 listed twice", 7, 16,
       "first listed here, by table entry 2"},
      {"an entry of ID -1", Przyklad(7, "<Obiekt_ID><id>-1"), 7, 16, "the ID -1 names no object"},
      {"an object of ID -1 everywhere, which reads back but is not saved", minus_jeden, 7, 16,
       "the ID -1 names no object"},
      {"an entry of class code -1", Przyklad(6, "<Kod_klasy>-1"), 6, 12,
       "the class code -1 ends the list of entries when the file is read: no class has it"},
      {"a class code the map does not know", Przyklad(10, "<Kod_klasy>9"), 10, 12,
       "class code 9 names no class of the class map", 33, 1,
       "so the definitions from here on are read into the objects of the entries after their own"},
      {"the table section's own class code", Przyklad(10, "<Kod_klasy>0"), 10, 12,
       "class code 0 names no class of the class map", 33, 1,
       "so the definitions from here on are read into the objects of the entries after their own"},
      {"a third collection", trzecia_kolekcja, 14, 1,
       "the class map gives table entry 6 the object of table entry 3 again, and a save would write both "
       "under one ID",
       8, 1, "table entry 3 is here"},
      {"more entries than the table holds", przyklad, 12, 1,
       "table entry 5 is one more than the object table holds, 4 objects", 0, 0, "", 4},
      {"a definition's ID", Przyklad(23, "<Obiekt_ID><id>9"), 23, 16,
       "this definition's ID 9 is not the ID 6 of table entry 2", 7, 16, "table entry 2 lists ID 6 here"},
      {"a definition's ID of another entry", Przyklad(23, "<Obiekt_ID><id>3"), 23, 16,
       "this definition's ID 3 is not the ID 6 of table entry 2, but that of table entry 3", 7, 16,
       "table entry 2 lists ID 6 here"},
      {"a definition of another class", Przyklad(34, "<Nazwa_klasy>TTytul"), 34, 14,
       "this definition is of class \"TTytul\", but table entry 4 lists an object of class TPozycja (class "
       "code 3)",
       10, 12, "table entry 4 gives class code 3 here"},
      {"a count", Przyklad(31, "<5"), 31, 2, "the count 5 differs from the 2 elements"},
      {"a link to an object of another class", Przyklad(37, "<TTytul><id>3"), 37, 13,
       "a link to ID 3, which is a TKol1: <TTytul> does not link to one"},
      {"a link to no object", Przyklad(38, "<TWypozyczenie><id>12"), 38, 20,
       "a link to ID 12, which names no object of the file"},
      {"a title split in two lines", Przyklad(24, "<Tyt\nul1"), 27, 1,
       "expected <\\Definicja_obiektu>, which closes the definition of object 6 (table entry 2); the next 3 "
       "definitions depart too, and text is left at the end",
       24, 1,
       "the attributes and links of object 6 (table entry 2) begin here: written back they take 3 lines, "
       "here 4"},
      {"a number and a letter", Przyklad(36, "<2x"), 36, 3,
       "unexpected \"x\": the line is written back as \"<2\"; the next definition departs too, and text is "
       "left at the end"},
      {"a control character", Przyklad(36, "<2\x1b[2J"), 36, 3,
       "unexpected \"\\x1b[2J\": the line is written back as \"<2\"; the next definition departs too, and "
       "text is left at the end"},
      {"a definition that does not open", Przyklad(16, "<Definicja_obiekt>"), 16, 18,
       "expected <Definicja_obiektu>, which opens the definition of object 2 (table entry 1); the next 4 "
       "definitions depart too, and text is left at the end"},
      {"a definition that does not close", Przyklad(20, "<\\Definicja>"), 20, 12,
       "expected <\\Definicja_obiektu>, which closes the definition of object 2 (table entry 1); the next 4 "
       "definitions depart too, and text is left at the end"},
      {"the file cut inside the table section", Przyklad(9, nullptr), 10, 1,
       "the file ends inside the table section: expected <Kod_klasy> or <\\Tablica_obiektow>"},
      {"the file cut before the definitions", Przyklad(15, nullptr), 16, 1,
       "the file ends before the definition of object 2 (table entry 1), and the next 4 definitions are "
       "missing"},
      {"the file cut inside a title's attributes", Przyklad(24, nullptr), 25, 1,
       "the file ends inside the definition of object 6 (table entry 2), and the next 3 definitions are "
       "missing"},
      {"the file cut inside the last definition", Przyklad(42, nullptr), 43, 1,
       "the file ends inside the definition of object 7 (table entry 5)"},
      {"the last line end missing", przyklad.substr(0, przyklad.size() - 1), 46, 21,
       "the file ends inside the definition of object 7 (table entry 5)"},
      {"text after the last definition", przyklad + "x\n", 47, 1,
       "unexpected text after the definition of object 7 (table entry 5), the last one"},
  };
  Folder_tymczasowy folder;
  for (const Przypadek& c : przypadki) {
    Zapisz_plik(folder / "plik.txt", c.plik);
    const Sprawdzony s = Sprawdz_katalog(folder / "plik.txt", c.pojemnosc);
    EXPECT_EQ(s.zdrowy, 0) << c.nazwa;
    // Each is damaged for the reloader too (whose table holds MAX_OB objects).
    if (c.pojemnosc == MAX_OB) {
      EXPECT_FALSE(Obieg_zgodny(folder, folder / "plik.txt")) << c.nazwa;
    }
    const std::vector<Komunikat_sprawdzenia>& k = s.wynik.Komunikaty();
    ASSERT_FALSE(k.empty()) << c.nazwa;
    EXPECT_FALSE(k[0].uwaga) << c.nazwa;
    EXPECT_EQ(std::to_string(k[0].wiersz) + ":" + std::to_string(k[0].kolumna) + ": " + k[0].tresc,
              std::to_string(c.wiersz) + ":" + std::to_string(c.kolumna) + ": " + c.blad)
        << c.nazwa << "\n"
        << Opis(s.wynik);
    const bool z_uwaga = k.size() > 1 && k[1].uwaga;
    EXPECT_EQ(
        z_uwaga ? std::to_string(k[1].wiersz) + ":" + std::to_string(k[1].kolumna) + ": " + k[1].tresc : "",
        c.wiersz_uwagi != 0
            ? std::to_string(c.wiersz_uwagi) + ":" + std::to_string(c.kolumna_uwagi) + ": " + c.uwaga
            : "")
        << c.nazwa;
    for (const Komunikat_sprawdzenia& komunikat : k) {
      for (unsigned char znak : komunikat.tresc) EXPECT_TRUE(znak >= 0x20 && znak <= 0x7e) << c.nazwa;
    }
  }
}

TEST(SprawdzeniePlikuTest, EachPartIsToldOnceAndWhatFollowsFromAnErrorIsCountedIntoIt) {
  // Two places with definitions that read back as written between them: two errors. A letter
  // after a number, which puts the rest out of step: one error, which counts what follows.
  std::vector<std::string> dwa = Wiersze(Przyklad(19, "<3"));
  dwa[44] = "<TWypozyczenie><id>12";
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "plik.txt", Zlacz(dwa));
  EXPECT_EQ(Opis(Sprawdz_katalog(folder / "plik.txt").wynik),
            "19:2: error: the count 3 differs from the 1 element\n"
            "45:20: error: a link to ID 12, which names no object of the file\n");
  Zapisz_plik(folder / "plik.txt", Przyklad(36, "<2x"));
  EXPECT_EQ(
      Opis(Sprawdz_katalog(folder / "plik.txt").wynik),
      "36:3: error: unexpected \"x\": the line is written back as \"<2\"; the next definition departs too, "
      "and text is left at the end\n");
}

TEST(SprawdzeniePlikuTest, ASoundFileIsToldWhatItHoldsAndItsObjectsStayInTheRegisters) {
  struct Dobry {
    const char* plik;
    int kolekcje, tytuly, pozycje;
  };
  for (const Dobry& c : {Dobry{"proba1.txt", 2, 4, 4}, Dobry{"przyklad.txt", 2, 1, 2},
                         Dobry{"rozne_pola.txt", 2, 2, 3}, Dobry{"pusta_tablica.txt", 0, 0, 0}}) {
    Rejestry_testowe r;
    Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
    Wynik_sprawdzenia wynik;
    EXPECT_EQ(Sprawdz_plik(Dane(c.plik).c_str(), &mapa, MAX_OB, wynik), 1) << c.plik << "\n" << Opis(wynik);
    EXPECT_EQ(wynik.Przyczyna(), nullptr) << c.plik;
    EXPECT_TRUE(wynik.Komunikaty().empty()) << c.plik;
    EXPECT_EQ(wynik.Ile_obiektow(1), c.kolekcje) << c.plik;
    EXPECT_EQ(wynik.Ile_obiektow(2), c.tytuly) << c.plik;
    EXPECT_EQ(wynik.Ile_obiektow(3), c.pozycje) << c.plik;
    // What the class map made is in the registers it was given, for the caller to delete.
    EXPECT_EQ(r.zasoby.Podaj_ile(), c.tytuly) << c.plik;
    EXPECT_EQ(r.pozycje.Podaj_ile(), c.pozycje) << c.plik;
  }
}

TEST(SprawdzeniePlikuTest, AFileThatCannotBeReadOrATableThatCannotLoadIsNotChecked) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  Mapa_klas bez_formatow;
  struct Nieczytelny {
    const char* nazwa;
    std::string plik;
    Mapa_klas* mapa;  // null: the catalogue's
    int pojemnosc;
    const char* przyczyna;
  };
  const Nieczytelny przypadki[] = {
      {"a missing file", folder / "brak.txt", nullptr, MAX_OB, "No such file or directory"},
      {"a folder", folder.Sciezka(), nullptr, MAX_OB, "Is a directory"},
      {"a table of no capacity", folder / "proba1.txt", nullptr, 0,
       "the capacity of the object table is outside 1 to 32767"},
      {"a class map without formats", folder / "proba1.txt", &bez_formatow, MAX_OB,
       "the class map has no format for the table section"},
  };
  for (const Nieczytelny& c : przypadki) {
    Rejestry_testowe r;
    Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
    Wynik_sprawdzenia wynik;
    EXPECT_EQ(Sprawdz_plik(c.plik.c_str(), c.mapa != nullptr ? c.mapa : &mapa, c.pojemnosc, wynik), 0)
        << c.nazwa;
    ASSERT_NE(wynik.Przyczyna(), nullptr) << c.nazwa;
    EXPECT_STREQ(wynik.Przyczyna(), c.przyczyna) << c.nazwa;
    EXPECT_TRUE(wynik.Komunikaty().empty()) << c.nazwa;
    EXPECT_EQ(r.zasoby.Podaj_ile() + r.pozycje.Podaj_ile(), 0) << c.nazwa;
  }
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("proba1.txt")));
}

// Points of the tests' own class, each linked to the one before it, saved with Mapa_testowa.
std::string Plik_punktow(const Folder_tymczasowy& folder) {
  TKol4<Punkt> punkty;
  for (std::int16_t i = 0; i < 3; ++i) {
    Punkt* punkt = new Punkt(static_cast<std::int16_t>(100 + i));
    punkt->sasiad = punkty.Podaj(i - 1);
    punkty.Zmien(1);
    punkty.Wstaw(punkt, i);
  }
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  punkty.Zarejestruj_w_tablicy(&tablica);
  const std::string plik = folder / "punkty.txt";
  EXPECT_EQ(tablica.Zapisz(plik.c_str()), 1) << tablica.Podaj_przyczyne();
  punkty.Usun_kolekcje();
  return plik;
}

TEST(SprawdzeniePlikuTest, AClassMapOfTheTestsOwnIsCheckedUnchanged) {
  Folder_tymczasowy folder;
  const std::string plik = Plik_punktow(folder);
  {
    Mapa_testowa mapa;  // deletes the points it makes
    Wynik_sprawdzenia wynik;
    EXPECT_EQ(Sprawdz_plik(plik.c_str(), &mapa, MAX_OB, wynik), 1) << Opis(wynik);
    EXPECT_EQ(wynik.Ile_obiektow(2), 3);
    // Its load asked the map for the four objects of the table section, once each.
    EXPECT_EQ(mapa.wywolania.size(), 4u);
    EXPECT_EQ(mapa.punkty.Podaj_ile(), 3);
  }
  // The last point's link named the collection: its format takes points only.
  std::vector<std::string> wiersze = Wiersze(Czytaj_plik(plik));
  const std::string sasiad = "<Sasiad><id>";
  const std::string kolekcja = wiersze[4].substr(std::string("<Obiekt_ID><id>").size());
  wiersze[wiersze.size() - 2] = sasiad + kolekcja;
  Zapisz_plik(plik, Zlacz(wiersze));
  Mapa_testowa mapa;
  Wynik_sprawdzenia wynik;
  EXPECT_EQ(Sprawdz_plik(plik.c_str(), &mapa, MAX_OB, wynik), 0);
  EXPECT_EQ(Opis(wynik), std::to_string(wiersze.size() - 1) + ":" + std::to_string(sasiad.size() + 1) +
                             ": error: a link to ID " + kolekcja +
                             ", which is a TKol1: <Sasiad> does not link to one\n");
}

// A note: a text that a save refuses when it is empty, as a text that would not read back.
struct Notatka : PDC_Obiekt {
  std::int16_t Podaj_kod_klasy() const override { return 2; }
  std::string tekst = "tekst";
};

class Format_notatki : public Format_PDC_obiektow<Notatka> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Notatka");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    if (pdc_obiekt->tekst.empty()) {
      plik_wy.setstate(std::ios::failbit);
      return;
    }
    plik_wy << '<';
    Zachowaj_nazwe(plik_wy, pdc_obiekt->tekst.c_str());
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_znak(plik_we);
    pdc_obiekt->tekst = Odtworz_nazwe(plik_we).get();
  }
};

// Every note of a load goes into notatki, which deletes them.
struct Mapa_notatek : Mapa_klas {
  Mapa_notatek() {
    Dodaj_format(new Format_tablicy_obiektow, 0);
    Dodaj_format(new Format_kolekcji, 1);
    Dodaj_format(new Format_notatki, 2);
  }
  ~Mapa_notatek() override { notatki.Usun_kolekcje(); }
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    PDC_Obiekt* obiekt = &notatki;
    if (kod == 2 && bez_pamieci) {
      tablica->Zglos_brak_obiektu();
      return;
    }
    if (kod == 2) {
      Notatka* notatka = new Notatka;
      notatki.Zmien(1);
      notatki.Wstaw(notatka, notatki.Podaj_ile());
      obiekt = notatka;
    }
    obiekt->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, obiekt);
  }
  TKol4<Notatka> notatki;
  bool bez_pamieci = false;  // a note cannot be made, as when memory runs out
};

TEST(SprawdzeniePlikuTest, AnObjectThatASaveRefusesIsToldAndOneTheMapCouldNotMakeIsNot) {
  Folder_tymczasowy folder;
  const std::string tabela =
      "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n<Kod_klasy>1\n<Obiekt_ID><id>"
      "1\n<Kod_klasy>2\n<Obiekt_ID><id>2\n<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n<Definicja_obiektu>\n"
      "<Nazwa_klasy>TKol1\n<Obiekt_ID><id>1\n<1\n<\\Definicja_obiektu>\n<Definicja_obiektu>\n<Nazwa_klasy>"
      "Notatka\n<Obiekt_ID><id>2\n";
  {
    // A map that could not make an object says nothing of the file: it is not checked.
    Zapisz_plik(folder / "notatki.txt", tabela + "<tekst\n<\\Definicja_obiektu>\n");
    Mapa_notatek mapa;
    mapa.bez_pamieci = true;
    Wynik_sprawdzenia wynik;
    EXPECT_EQ(Sprawdz_plik((folder / "notatki.txt").c_str(), &mapa, MAX_OB, wynik), 0);
    EXPECT_STREQ(wynik.Przyczyna(),
                 "the class map could not make the object of table entry 2 (class code 2, ID 2)");
    EXPECT_TRUE(wynik.Komunikaty().empty());
  }
  for (const char* atrybut : {"<tekst\n", "<\n"}) {
    Zapisz_plik(folder / "notatki.txt", tabela + atrybut + "<\\Definicja_obiektu>\n");
    Mapa_notatek mapa;
    Wynik_sprawdzenia wynik;
    const bool pusty = atrybut[1] == '\n';
    EXPECT_EQ(Sprawdz_plik((folder / "notatki.txt").c_str(), &mapa, MAX_OB, wynik), pusty ? 0 : 1);
    EXPECT_EQ(Opis(wynik),
              pusty ? "18:1: error: object 2 (table entry 2), a Notatka as read, cannot be written in "
                      "a form that reads back\n"
                    : "");
  }
}

}  // namespace
