// The check of an object file: its verdict agrees with a load and a save on every file damaged
// in one place, the first error names the damaged line, and each kind of damage is told where
// it stands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "mapa_testowa.h"
#include "sprawdz.h"
#include "wsparcie.h"

namespace {

// A catalogue file's bytes od ... do_ - 1 replaced by nowe, and the line of the damaged file
// (from 1) that a message must name: the first that differs from the file it came from. Where
// a line was split or joined the line after it may be named instead (albo), and where a line was
// doubled, either copy.
struct Zmiana {
  // Its first word matters beyond the failure text: the test of two damages tells a cut from the
  // other changes by an opis that begins with "cut", so the wording built in Rodzina and that test
  // must stay in step.
  std::string opis;
  // Half-open range of offsets into the undamaged file. Equal offsets make a pure insertion, as
  // for a doubled line, and an empty nowe makes a deletion.
  std::size_t od, do_;
  std::string nowe;
  int wiersz;
  int albo;  // the other line that may be named, or 0
};

// Cuts the text at '\n' and leaves the line ends out. An empty line between two line ends is kept,
// while a final line end adds no empty line after it: "a\n\nb\n" gives "a", "" and "b". A carriage
// return stays part of its line.
std::vector<std::string> Wiersze(const std::string& tekst) {
  std::vector<std::string> wiersze;
  std::size_t od = 0;
  while (od < tekst.size()) {
    const std::size_t koniec = tekst.find('\n', od);
    // A last line without its line end is kept as a line, so "a\nb" and "a\nb\n" split alike.
    if (koniec == std::string::npos) {
      wiersze.push_back(tekst.substr(od));
      break;
    }
    wiersze.push_back(tekst.substr(od, koniec - od));
    od = koniec + 1;
  }
  return wiersze;
}

// Puts a line end after each element, the last one too, so a text that lacked its final line end
// gains one on the way through Wiersze and back. An element may hold line ends of its own;
// Przyklad relies on that to put several lines in the place of one.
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

// The offsets are those of the undamaged file. To apply two changes to one file, the one that lies
// later must go first, or the other's change of length would move its offsets.
std::string Zastosuj(const std::string& plik, const Zmiana& z) {
  return plik.substr(0, z.od) + z.nowe + plik.substr(z.do_);
}

// How many lines the change adds (or, below 0, takes away).
int Przesuniecie(const std::string& plik, const Zmiana& z) {
  // A line is counted by its line end, so the difference is right for splits, joins, drops and
  // doublings alike. A doubled line has an empty range and one line end in nowe, which gives 1; a
  // line end overwritten with "x" gives 0 - 1 = -1.
  const auto konce = [](const std::string& t) { return static_cast<int>(std::count(t.begin(), t.end(), '\n')); };
  return konce(z.nowe) - konce(plik.substr(z.od, z.do_ - z.od));
}

// Each byte in turn overwritten with "<", a letter, a line end and a digit; each line dropped;
// each line doubled; the file cut after each line. Only changes that change the file.
std::vector<Zmiana> Rodzina(const std::string& plik) {
  // Offsets where lines begin, and one more after the final line end: "ab\ncd\n" gives 0, 3 and 6.
  // Neighbouring elements therefore bound a line together with its line end.
  std::vector<std::size_t> poczatki = {0};
  for (std::size_t i = 0; i < plik.size(); ++i) {
    if (plik[i] == '\n') poczatki.push_back(i + 1);
  }
  std::vector<Zmiana> rodzina;
  // przesuniecie: where the other line that may be named lies from the first that differs.
  const auto dodaj = [&](const std::string& opis, std::size_t od, std::size_t do_, const std::string& nowe,
                         int przesuniecie) {
    // The two line numbers start at 0, because they are known only once the change has been
    // applied and compared with the original.
    Zmiana z{opis, od, do_, nowe, 0, 0};
    const std::string tresc = Zastosuj(plik, z);
    // A byte overwritten with itself and a cut after the last line leave the file as it was; such
    // a change has no line that differs and is left out.
    if (tresc == plik) return;
    z.wiersz = Pierwszy_inny_wiersz(plik, tresc);
    // The other line is counted from the first that differs, and 0 is kept to mean that there is
    // none.
    z.albo = przesuniecie != 0 ? z.wiersz + przesuniecie : 0;
    rodzina.push_back(z);
  };
  for (std::size_t i = 0; i < plik.size(); ++i) {
    for (char znak : {'<', 'x', '\n', '7'}) {
      // The byte appears in opis as its decimal code, since to_string takes the char as an int:
      // "<" is told as 60 and a line end as 10. Writing a line end splits a line and overwriting
      // one joins two, so in both cases the line after the first that differs may be named too.
      dodaj("byte " + std::to_string(i) + " overwritten with " + std::to_string(znak), i, i + 1,
            std::string(1, znak), znak == '\n' || plik[i] == '\n' ? 1 : 0);
    }
  }
  // Stops one short of the last offset, which is the end of the text and begins no line.
  for (std::size_t l = 0; l + 1 < poczatki.size(); ++l) {
    const std::string wiersz = plik.substr(poczatki[l], poczatki[l + 1] - poczatki[l]);
    dodaj("line " + std::to_string(l + 1) + " dropped", poczatki[l], poczatki[l + 1], "", 0);
    dodaj("line " + std::to_string(l + 1) + " doubled", poczatki[l], poczatki[l], wiersz, -1);
    dodaj("cut after line " + std::to_string(l + 1), poczatki[l + 1], plik.size(), "", 0);
  }
  return rodzina;
}

// Whether a load of plik by the catalogue's map and a save of what it loaded give the same
// bytes, as catalogue_reloader loads and saves.
bool Obieg_zgodny(const Folder_tymczasowy& folder, const std::string& plik) {
  // The registers are declared before the map and the table that work with them, so they are
  // destroyed after both.
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  // No verdict is taken from the load itself. A file that loads badly shows in the save, which
  // fails or gives other bytes.
  tablica.Odczytaj(plik.c_str());
  const std::string zapis = folder / "zapis.txt";
  // One name serves every call in the folder, so the save of the call before is removed first and
  // cannot be taken for this one's.
  std::remove(zapis.c_str());
  return tablica.Zapisz(zapis.c_str()) == 1 && Czytaj_plik(zapis) == Czytaj_plik(plik);
}

// Verdict and messages of one check. A zdrowy of 0 covers both a damaged file and one that was not
// checked; a Przyczyna that is not null tells the second from the first.
struct Sprawdzony {
  std::int16_t zdrowy;
  Wynik_sprawdzenia wynik;
};

// The check of plik with the catalogue's map, in registers of its own that are emptied after.
Sprawdzony Sprawdz_katalog(const std::string& plik, int pojemnosc = MAX_OB) {
  // The result is handed back when the map and the registers are already gone. A test that wants
  // to look at the objects a check made must call Sprawdz_plik with registers of its own.
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Sprawdzony s;
  s.zdrowy = Sprawdz_plik(plik.c_str(), &mapa, pojemnosc, s.wynik);
  return s;
}

// One text for all messages, in their order, as line:column, the kind and the words. Several tests
// compare it whole, so a change of its form changes what they expect.
std::string Opis(const Wynik_sprawdzenia& wynik) {
  std::string opis;
  for (const Komunikat_sprawdzenia& k : wynik.Komunikaty()) {
    opis += std::to_string(k.wiersz) + ":" + std::to_string(k.kolumna) +
            (k.uwaga ? ": note: " : ": error: ") + k.tresc + "\n";
  }
  return opis;
}

// Whether a message names the line (or its other line), among the first error and its notes
// only when pierwszy.
bool Wskazuje(const Wynik_sprawdzenia& wynik, int wiersz, int albo, bool pierwszy) {
  const std::vector<Komunikat_sprawdzenia>& k = wynik.Komunikaty();
  // With pierwszy the walk takes message 0 and goes on while the next ones are notes: for an
  // error, a note and a second error it looks at the first two and stops. Without it all messages
  // are looked at.
  for (std::size_t i = 0; i < k.size() && (!pierwszy || i == 0 || k[i].uwaga); ++i) {
    if (k[i].wiersz == wiersz || (albo != 0 && k[i].wiersz == albo)) return true;
  }
  return false;
}

// The family of files damaged in one place, and those damaged in two, from the suite's
// catalogue files: each checked, and its verdict held against a load and a save.
class RodzinaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Thousands of saves of the round trip, each synced twice: in memory where the system has a
    // file system there, so that the syncs cost nothing. The outcome does not depend on it.
    if (access("/dev/shm", W_OK | X_OK) == 0) w_pamieci.emplace("TMPDIR", "/dev/shm");
    // Made after TMPDIR has been set, so that the folder can lie where the variable points.
    folder.emplace();
  }
  // Checks tresc; returns whether it is damaged, after holding the verdict against the round
  // trip's.
  bool Sprawdz(const std::string& tresc, const std::string& opis, Sprawdzony& s) {
    // The same path is written anew for each file; the check and then the round trip read it from
    // disk, so both judge the same bytes.
    const std::string plik = *folder / "plik.txt";
    Zapisz_plik(plik, tresc);
    s = Sprawdz_katalog(plik);
    // A reason here would mean that the file was not checked at all, and the 0 that comes with it
    // would pass for a verdict of damage.
    EXPECT_EQ(s.wynik.Przyczyna(), nullptr) << opis;
    const bool zgodny = Obieg_zgodny(*folder, plik);
    // Holds the verdict both ways: a sound verdict on a file that does not come back the same
    // fails, and so does a damaged verdict on one that does.
    EXPECT_EQ(s.zdrowy == 1, zgodny) << opis << "\n" << Opis(s.wynik);
    EXPECT_EQ(s.wynik.Komunikaty().empty(), zgodny) << opis;
    if (!zgodny && !s.wynik.Komunikaty().empty()) {
      // Notes belong to the error before them, so a list that opened with a note would have
      // nothing for it to explain.
      EXPECT_FALSE(s.wynik.Komunikaty().front().uwaga) << opis;
    }
    // The answer is the round trip's and not the check's, so a wrong verdict fails above but does
    // not change which files the callers count as damaged.
    return !zgodny;
  }

  // Both are optional because they are made in SetUp, and w_pamieci stays empty where there is no
  // /dev/shm to write to. Members are destroyed in reverse order, so the folder goes before the
  // variable does; keep them declared in this order.
  std::optional<Zmienna> w_pamieci;
  std::optional<Folder_tymczasowy> folder;
};

// Runs the whole family of both files through Sprawdz, which holds each verdict strictly. Where
// the damage is told is held only as a share, since one changed byte can first show as an error on
// a line other than its own.
TEST_F(RodzinaTest, TheVerdictAgreesWithALoadAndASaveOnEveryFileDamagedInOnePlace) {
  int uszkodzone = 0;
  int wskazane = 0;
  std::string chybione;  // the first few that name another line
  for (const char* nazwa : {"proba1.txt", "przyklad.txt"}) {
    const std::string plik = Czytaj_plik(Dane(nazwa));
    for (const Zmiana& z : Rodzina(plik)) {
      Sprawdzony s;
      const std::string opis = std::string(nazwa) + ", " + z.opis;
      // Not every change is damage: a letter of a title's name overwritten with "x" makes another
      // good name, which loads and saves the same. Such files have had their verdict held and drop
      // out of the count.
      if (!Sprawdz(Zastosuj(plik, z), opis, s)) continue;
      ++uszkodzone;
      // Strict form: the line must be named by the first error or by a note to it. A later error
      // that names it does not count.
      if (Wskazuje(s.wynik, z.wiersz, z.albo, true)) {
        ++wskazane;
      } else if (chybione.size() < 2000) {
        // The size is tested before the text is added, so the list may end somewhat over 2000
        // characters but holds whole entries.
        chybione += opis + ", line " + std::to_string(z.wiersz) + ":\n" + Opis(s.wynik);
      }
    }
  }
  std::printf("the first error or a note after it names the damaged line in %d of %d damaged files\n",
              wskazane, uszkodzone);
  // Of 1000 damaged files, 995 or more must be told on their own line. The misses collected above
  // are printed when the share falls short.
  EXPECT_GE(wskazane, 0.995 * uszkodzone) << chybione;
}

TEST_F(RodzinaTest, BothDamagesAreNamedInFilesDamagedInTwoPlaces) {
  // Two damages of one file, the second at least five lines after the first, each of which
  // alone damages the file: pairs drawn from the family with a fixed seed.
  constexpr int pary = 3000;
  // The standard fixes the sequence of mt19937 for a seed, and the pairs are picked with a plain
  // remainder and not with a library distribution, whose results may differ between libraries. The
  // same family thus gives the same pairs on each run.
  std::mt19937 losowe(2027);
  int uszkodzone = 0;
  int oba = 0;
  std::string chybione;
  for (const char* nazwa : {"proba1.txt", "przyklad.txt"}) {
    const std::string plik = Czytaj_plik(Dane(nazwa));
    std::vector<Zmiana> rodzina;
    for (const Zmiana& z : Rodzina(plik)) {
      Sprawdzony s;
      // Cuts are left out because a cut takes away what follows it, and with it the second damage.
      // The test of the word comes first, so cuts are not even checked. The others stay only if
      // they damage the file alone.
      if (z.opis.rfind("cut", 0) != 0 && Sprawdz(Zastosuj(plik, z), z.opis, s)) rodzina.push_back(z);
    }
    // Counts accepted pairs, 1500 for each file; a rejected draw does not advance n. The loop
    // therefore needs a family that holds pairs far enough apart.
    for (int n = 0; n < pary / 2;) {
      const Zmiana& a = rodzina[losowe() % rodzina.size()];
      const Zmiana& b = rodzina[losowe() % rodzina.size()];
      // The distance in lines keeps the two damages apart for the messages, and the test of
      // offsets makes sure that the ranges do not overlap, which applying b before a depends on.
      if (b.wiersz < a.wiersz + 5 || b.od < a.do_) continue;
      ++n;
      const std::string opis = std::string(nazwa) + ", " + a.opis + " and " + b.opis;
      Sprawdzony s;
      // b lies later and is applied first, so a's offsets still hold. The other way round, an a
      // that drops a line of 20 bytes would leave b's offsets 20 too high.
      if (!Sprawdz(Zastosuj(Zastosuj(plik, b), a), opis, s)) continue;
      ++uszkodzone;
      const int przesuniecie = Przesuniecie(plik, a);
      if (Wskazuje(s.wynik, a.wiersz, a.albo, false) &&
          Wskazuje(s.wynik, b.wiersz + przesuniecie, b.albo != 0 ? b.albo + przesuniecie : 0, false)) {
        ++oba;
      } else if (chybione.size() < 3000) {
        chybione += opis + ", lines " + std::to_string(a.wiersz) + " and " + std::to_string(b.wiersz + przesuniecie) +
                    ":\n" + Opis(s.wynik);
      }
    }
  }
  std::printf("both damaged lines are named in %d of %d files damaged in two places\n", oba, uszkodzone);
  // A lower share than for one damage, since here both lines must be named, and the first damage
  // can throw the reading of what follows out of step.
  EXPECT_GE(oba, 0.95 * uszkodzone) << chybione;
}

// The example file with line n (from 1) replaced by the lines tekst; cut after line n when
// tekst is null, or with lines n ... do_ - 1 dropped when do_ is given.
std::string Przyklad(int n, const char* tekst, int do_ = 0) {
  // Starts from the sound file in each of its three uses. A do_ above 0 decides before tekst is
  // looked at, so a drop passes null for tekst without being taken for a cut. n must be a line of
  // the file.
  std::vector<std::string> wiersze = Wiersze(Czytaj_plik(Dane("przyklad.txt")));
  if (do_ > 0) {
    wiersze.erase(wiersze.begin() + (n - 1), wiersze.begin() + (do_ - 1));
  } else if (tekst == nullptr) {
    wiersze.resize(static_cast<std::size_t>(n));
  } else {
    wiersze[static_cast<std::size_t>(n - 1)] = tekst;
  }
  // The last line gets its line end too, so a cut made here falls between lines. Tests that need a
  // cut inside a line append the beginning of one to the result.
  return Zlacz(wiersze);
}

// One damaged file and the first error it must give, with its first note where it has one.
struct Przypadek {
  const char* nazwa;
  // The bytes of the damaged file, not a path; the test writes them out itself.
  std::string plik;
  int wiersz;
  int kolumna;
  std::string blad;
  // A 0 means that the first error must come without a note, which is how the cases that give no
  // note values are read.
  int wiersz_uwagi = 0;
  int kolumna_uwagi = 0;
  std::string uwaga = "";
  int pojemnosc = MAX_OB;
};

// Goes through a table of cases, one damage each, and compares the first error word for word with
// its line and column, then its first note. Further errors are not compared here; the next test
// holds whole lists of messages.
TEST(SprawdzeniePlikuTest, EachKindOfDamageIsToldWhereItStands) {
  const std::string przyklad = Czytaj_plik(Dane("przyklad.txt"));
  const std::string trzecia_kolekcja =
      Przyklad(13, "<Obiekt_ID><id>7\n<Kod_klasy>1\n<Obiekt_ID><id>20") +
      "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>20\n<2\n<\\Definicja_obiektu>\n";
  // Title 6 under -1 in its entry, its definition and both links: it reads back as it stands.
  std::string minus_jeden = przyklad;
  // Each pass finds the first "<id>6\n" still left, as the text put in no longer matches. The line
  // end in the pattern keeps it from matching a longer ID that begins with 6.
  for (int i = 0; i < 4; ++i) minus_jeden.replace(minus_jeden.find("<id>6\n"), 6, "<id>-1\n");
  std::string crlf;
  // Each line end becomes two characters. The first line, <Definicja_obiektu>, is 19 characters
  // long, so its carriage return is expected in column 20.
  for (char znak : przyklad) crlf += znak == '\n' ? "\r\n" : std::string(1, znak);
  // This sentence and the next end several of the messages below. They must match the words of the
  // check exactly, as the messages are compared whole.
  const std::string ramka = "a title's name, author and ISBN are each one line of one word of 1 to 19 characters, "
                            "without white space";
  const std::string regula_wpisow = "a catalogue lists its title register (class code 1), its titles (2), its copy "
                                    "register (1 again) and its copies (3)";
  // Columns count bytes from 1: <Nazwa_klasy> takes 13, so a wrong class name stands in column 14.
  // A word that is too long is told where its field ends: after "<" in column 1 its 19 characters
  // fill columns 2 to 20, and the rest begins in 21. The image is given with its length of 16,
  // because a string built from the literal alone would end at the first NUL.
  const Przypadek przypadki[] = {
      {"an empty file", "", 1, 1,
       "the file is empty: expected <Definicja_obiektu>, which opens the table section"},
      {"white space alone", " \n\t\n", 3, 1,
       "the file holds nothing but white space: expected <Definicja_obiektu>, which opens the table section"},
      {"a text", "Tytul1\n1\n1\n", 1, 1,
       "expected <Definicja_obiektu>, which opens the table section, found \"Tytul1\""},
      {"an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, 1,
       "expected <Definicja_obiektu>, which opens the table section, found \"\\x89PNG\\x0d\""},
      {"a byte order mark", "\xEF\xBB\xBF" + przyklad, 1, 1,
       "expected <Definicja_obiektu>, which opens the table section, found a UTF-8 byte order mark"},
      {"line ends of two characters", crlf, 1, 20,
       "a carriage return before the line end: the file has CRLF line ends"},
      {"a carriage return in one line", Przyklad(36, "<2\r"), 36, 3, "a carriage return before the line end"},
      {"trailing space on a frame line", Przyklad(3, "<Tablica_obiektow> "), 3, 19,
       "trailing space after <Tablica_obiektow>"},
      {"a tab after a word", Przyklad(25, "1\t"), 25, 2, "the title \"Tytul1\": a tab after its author; " + ramka},
      {"NUL bytes after the end", przyklad + std::string(3, '\0'), 47, 1,
       "NUL bytes after the definition of copy 1, the last one"},
      {"the table section's class name", Przyklad(2, "<Nazwa_klasy>TKol1"), 2, 14,
       "the table section's class name is \"TKol1\", where a save writes \"Tablica_obiektow\""},
      {"a label of the table section", Przyklad(3, "<Tablica_obiekt>"), 3, 1,
       "expected <Tablica_obiektow>, which opens the list of entries, found \"<Tablica_obiekt>\""},
      // A quote is cut after 40 bytes, and shows DEL escaped.
      {"a line of 40 bytes quoted whole", Przyklad(3, ("<" + std::string(39, 'a')).c_str()), 3, 1,
       "expected <Tablica_obiektow>, which opens the list of entries, found \"<" + std::string(39, 'a') + "\""},
      {"a line of 41 bytes quoted cut", Przyklad(3, ("<" + std::string(40, 'a')).c_str()), 3, 1,
       "expected <Tablica_obiektow>, which opens the list of entries, found \"<" + std::string(39, 'a') + "...\""},
      {"a DEL in a label", Przyklad(3, "<Tablica\x7fobiektow>"), 3, 1,
       "expected <Tablica_obiektow>, which opens the list of entries, found \"<Tablica\\x7fobiektow>\""},
      {"an entry without <id>", Przyklad(7, "<Obiekt_ID>6"), 7, 12, "expected <id>, found \"6\""},
      {"an entry's label", Przyklad(6, "<Kod_klasa>2"), 6, 1,
       "expected <Kod_klasy> or <\\Tablica_obiektow>, found \"<Kod_klasa>2\""},
      {"an entry's ID line dropped", Przyklad(7, nullptr, 8), 7, 1,
       "expected <Obiekt_ID><id>, the ID of table entry 2, found \"<Kod_klasy>1\""},
      {"a class code that is no decimal", Przyklad(6, "<Kod_klasy>x"), 6, 12,
       "expected the class code, a decimal, found \"x\""},
      {"a class code with a leading zero", Przyklad(6, "<Kod_klasy>02"), 6, 12,
       "the class code \"02\" is not written as a save writes it: \"2\""},
      {"an ID outside 16 bits", Przyklad(7, "<Obiekt_ID><id>99999"), 7, 16,
       "the ID \"99999\" is outside the 16-bit range, -32768 to 32767"},
      {"a class code outside 16 bits", Przyklad(6, "<Kod_klasy>+40000"), 6, 12,
       "the class code \"+40000\" is outside the 16-bit range, -32768 to 32767"},
      // The decimals at the reader's guard: one digit past -32768 is outside, not -32768.
      {"a class code with a sign", Przyklad(6, "<Kod_klasy>+2"), 6, 12,
       "the class code \"+2\" is not written as a save writes it: \"2\""},
      {"an ID one digit past -32768", Przyklad(7, "<Obiekt_ID><id>-327680"), 7, 16,
       "the ID \"-327680\" is outside the 16-bit range, -32768 to 32767"},
      {"a class code one digit past 32767", Przyklad(6, "<Kod_klasy>327670"), 6, 12,
       "the class code \"327670\" is outside the 16-bit range, -32768 to 32767"},
      {"a link of 19 digits", Przyklad(37, "<TTytul><id>1234567890123456789"), 37, 13,
       "copy 2: its link to its title \"1234567890123456789\" is outside the 16-bit range, -32768 to 32767; a "
       "copy links to a title of the catalogue, or to none with -1"},
      {"a number of 20 digits", Przyklad(36, "<99999999999999999999"), 36, 2,
       "copy 0: its number \"99999999999999999999\" is outside the 16-bit range, -32768 to 32767; a copy's "
       "number is a whole number from -32768 to 32767"},
      {"text after an entry's ID", Przyklad(7, "<Obiekt_ID><id>6x"), 7, 17, "unexpected \"x\" after the ID 6"},
      {"an ID listed twice", Przyklad(11, "<Obiekt_ID><id>6"), 11, 16, "object ID 6 listed twice", 7, 16,
       "first listed here, by table entry 2"},
      {"an entry of ID -1", Przyklad(7, "<Obiekt_ID><id>-1"), 7, 16, "the ID -1 names no object"},
      {"an object of ID -1 everywhere, which reads back but is not saved", minus_jeden, 7, 16,
       "the ID -1 names no object"},
      {"an entry of class code -1", Przyklad(6, "<Kod_klasy>-1"), 6, 12,
       "the class code -1 ends the list of entries when the file is read: no class has it"},
      {"a class code the map does not know", Przyklad(10, "<Kod_klasy>9"), 10, 12,
       "class code 9 names no class of the class map: " + regula_wpisow},
      {"the table section's own class code", Przyklad(10, "<Kod_klasy>0"), 10, 12,
       "class code 0 names no class of the class map: " + regula_wpisow},
      {"a changed class code", Przyklad(4, "<Kod_klasy>3"), 4, 12,
       "table entry 1 gives class code 3 (a copy), but its definition is of class \"TKol1\", which has class code 1 "
       "(a register)",
       17, 14, "the definition of table entry 1 is of class \"TKol1\" here"},
      {"a changed ID in an entry", Przyklad(7, "<Obiekt_ID><id>9"), 7, 16,
       "table entry 2 gives ID 9, but the definition of the title \"Tytul1\" and the links to it give 6", 23, 16,
       "the definition gives ID 6 here"},
      {"a third collection", trzecia_kolekcja, 14, 1,
       "the class map gives table entry 6 the object of table entry 3, the copy register, again, and a save would "
       "write both under one ID: " +
           regula_wpisow,
       8, 1, "table entry 3 is here"},
      {"more entries than the table holds", przyklad, 12, 1,
       "table entry 5 is one more than the object table holds, 4 objects", 0, 0, "", 4},
      {"a definition's ID", Przyklad(23, "<Obiekt_ID><id>9"), 23, 16,
       "the definition of the title \"Tytul1\" gives it ID 9, but table entry 2 gives it ID 6", 7, 16,
       "table entry 2 gives ID 6 here"},
      {"a definition's ID of another entry", Przyklad(23, "<Obiekt_ID><id>3"), 23, 16,
       "the definition of the title \"Tytul1\" gives it ID 3, the ID of table entry 3, but table entry 2 gives it ID 6",
       7, 16, "table entry 2 gives ID 6 here"},
      {"a definition of another class", Przyklad(34, "<Nazwa_klasy>TTytul"), 34, 14,
       "the definition of copy 2 is of class \"TTytul\", but table entry 4 gives it class code 3 (a copy), of class "
       "TPozycja",
       10, 12, "table entry 4 gives class code 3 here"},
      {"a class name's label", Przyklad(22, "<Nazwa_klasa>TTytul"), 22, 1,
       "expected <Nazwa_klasy>, found \"<Nazwa_klasa>TTytul\""},
      {"a count", Przyklad(31, "<5"), 31, 2, "the copy register counts 5 elements, but holds 2"},
      {"a link to an object of another class", Przyklad(37, "<TTytul><id>3"), 37, 13,
       "copy 2: its link to its title names ID 3, the copy register, of class TKol1, which it does not link to; a copy "
       "links to a title of the catalogue, or to none with -1"},
      {"a link to no object", Przyklad(38, "<TWypozyczenie><id>12"), 38, 20,
       "copy 2: its link to its loan names ID 12, which no object of the file holds; a catalogue saves no loans: a "
       "copy's link to its loan is -1"},
      {"a title split in two lines", Przyklad(24, "<Tyt\nul1"), 27, 1,
       "the title \"Tyt\": unexpected line \"1\" after its ISBN; " + ramka, 24, 1,
       "the attributes and links of the title \"Tyt\" begin here: a save writes them in 3 lines, here 4"},
      {"a word's line dropped", Przyklad(25, nullptr, 26), 26, 1,
       "the title \"Tytul1\": its ISBN is missing, found \"<\\Definicja_obiektu>\"; " + ramka, 24, 1,
       "the attributes and links of the title \"Tytul1\" begin here: a save writes them in 3 lines, here 2"},
      {"two words on a line", Przyklad(24, "<Tytul1 x"), 24, 8,
       "the title \"Tytul1\": unexpected \" x\" after its name; " + ramka},
      {"a word longer than its field", Przyklad(24, "<Tytul1234567890123456789"), 24, 21,
       "the title \"Tytul12345678901234\": unexpected \"56789\" after its name; " + ramka},
      {"a number and a letter", Przyklad(36, "<2x"), 36, 3,
       "copy 2: unexpected \"x\" after its number; a copy's number is a whole number from -32768 to 32767"},
      {"a control character", Przyklad(36, "<2\x1b[2J"), 36, 3,
       "copy 2: unexpected \"\\x1b[2J\" after its number; a copy's number is a whole number from -32768 to 32767"},
      {"a definition that does not open", Przyklad(16, "<Definicja_obiekt>"), 16, 1,
       "expected <Definicja_obiektu>, which opens the definition of the title register, found \"<Definicja_obiekt>\""},
      {"a definition that does not close", Przyklad(20, "<\\Definicja>"), 20, 1,
       "expected <\\Definicja_obiektu>, which closes the definition of the title register, found \"<\\Definicja>\""},
      {"the file cut inside the table section", Przyklad(9, nullptr), 10, 1,
       "the file ends inside the table section: expected <Kod_klasy> or <\\Tablica_obiektow>"},
      {"the file cut before the definitions", Przyklad(15, nullptr), 16, 1,
       "the file ends before the definition of the title register, and the next 4 definitions are missing"},
      {"the file cut inside a title's attributes", Przyklad(24, nullptr), 25, 1,
       "the file ends inside the definition of the title with ID 6, and the next 3 definitions are missing"},
      {"the file cut inside the last definition", Przyklad(42, nullptr), 43, 1,
       "the file ends inside the definition of the copy with ID 7"},
      {"the last line end missing", przyklad.substr(0, przyklad.size() - 1), 46, 21,
       "the file ends without the line end of its last line"},
      {"text after the last definition", przyklad + "x\n", 47, 1,
       "unexpected text after the definition of copy 1, the last one"},
  };
  Folder_tymczasowy folder;
  for (const Przypadek& c : przypadki) {
    Zapisz_plik(folder / "plik.txt", c.plik);
    const Sprawdzony s = Sprawdz_katalog(folder / "plik.txt", c.pojemnosc);
    EXPECT_EQ(s.zdrowy, 0) << c.nazwa;
    // Each is damaged for the reloader too (whose table holds MAX_OB objects).
    if (c.pojemnosc == MAX_OB) {
      // The case with a capacity of 4 is left out because its bytes are the sound example itself,
      // which is too much for the small table alone.
      EXPECT_FALSE(Obieg_zgodny(folder, folder / "plik.txt")) << c.nazwa;
    }
    const std::vector<Komunikat_sprawdzenia>& k = s.wynik.Komunikaty();
    // An assertion that ends the test, since k[0] is read right after it and an empty list has no
    // such element.
    ASSERT_FALSE(k.empty()) << c.nazwa;
    EXPECT_FALSE(k[0].uwaga) << c.nazwa;
    // Line, column and words are joined into one text, so that a single failure shows the place
    // and the message together.
    EXPECT_EQ(std::to_string(k[0].wiersz) + ":" + std::to_string(k[0].kolumna) + ": " + k[0].tresc,
              std::to_string(c.wiersz) + ":" + std::to_string(c.kolumna) + ": " + c.blad)
        << c.nazwa << "\n"
        << Opis(s.wynik);
    // A note counts only when it directly follows the first error; a note to a later error is not
    // taken for it.
    const bool z_uwaga = k.size() > 1 && k[1].uwaga;
    // Without a note both sides are empty texts, so a note that the case does not expect fails as
    // surely as one that is absent.
    EXPECT_EQ(
        z_uwaga ? std::to_string(k[1].wiersz) + ":" + std::to_string(k[1].kolumna) + ": " + k[1].tresc : "",
        c.wiersz_uwagi != 0
            ? std::to_string(c.wiersz_uwagi) + ":" + std::to_string(c.kolumna_uwagi) + ": " + c.uwaga
            : "")
        << c.nazwa;
    for (const Komunikat_sprawdzenia& komunikat : k) {
      // Messages quote bytes of the damaged file, so control and high bytes must come out escaped:
      // the image's first byte has to appear as the four characters \x89.
      for (unsigned char znak : komunikat.tresc) EXPECT_TRUE(znak >= 0x20 && znak <= 0x7e) << c.nazwa;
    }
  }
}

// A file damaged in several places, and every message it must give.
struct Uszkodzenia {
  const char* nazwa;
  std::vector<std::pair<int, const char*>> wiersze;  // lines replaced (from 1)
  // The whole text that Opis must give, so a message too many fails as well as one too few. A note
  // stands after its error even when it names an earlier line.
  const char* komunikaty;
};

TEST(SprawdzeniePlikuTest, EveryDamageIsAnErrorOfItsOwnAndWhatFollowsFromOneIsNot) {
  const Uszkodzenia przypadki[] = {
      {"a count and a link, in two definitions",
       {{19, "<3"}, {45, "<TWypozyczenie><id>12"}},
       "19:2: error: the title register counts 3 elements, but holds 1\n"
       "45:20: error: copy 1: its link to its loan names ID 12, which no object of the file holds; a catalogue saves "
       "no loans: a copy's link to its loan is -1\n"},
      {"trailing space in one definition, a count and a link in the next two",
       {{24, "<Tytul1 "}, {31, "<5"}, {44, "<TTytul><id>3"}},
       "24:8: error: the title \"Tytul1\": trailing space after its name; a title's name, author and ISBN are each one "
       "line of one word of 1 to 19 characters, without white space\n"
       "31:2: error: the copy register counts 5 elements, but holds 2\n"
       "44:13: error: copy 1: its link to its title names ID 3, the copy register, of class TKol1, which it does not "
       "link to; a copy links to a title of the catalogue, or to none with -1\n"},
      {"a letter after a number, which puts its definition out of step, and a link after it",
       {{36, "<2x"}, {44, "<TTytul><id>12"}},
       "36:3: error: copy 2: unexpected \"x\" after its number; a copy's number is a whole number from -32768 to 32767\n"
       "44:13: error: copy 1: its link to its title names ID 12, which no object of the file holds; a copy links to a "
       "title of the catalogue, or to none with -1\n"},
      {"the table section broken, and a link in a definition",
       {{3, "<Tablica_obiekt>"}, {37, "<TTytul><id>12"}},
       "3:1: error: expected <Tablica_obiektow>, which opens the list of entries, found \"<Tablica_obiekt>\"\n"
       "37:13: error: copy 2: its link to its title names ID 12, which no object of the file holds; a copy links to a "
       "title of the catalogue, or to none with -1\n"},
      {"trailing space after the frame that closes the entries, and a link in a definition",
       {{14, "<\\Tablica_obiektow> "}, {37, "<TTytul><id>12"}},
       "14:20: error: trailing space after <\\Tablica_obiektow>\n"
       "37:13: error: copy 2: its link to its title names ID 12, which no object of the file holds; a copy links to a "
       "title of the catalogue, or to none with -1\n"},
      {"an entry's class code broken, an ID after it, and a definition's frame",
       {{8, "<Kod7klasy>1"}, {11, "<Obiekt_ID><id>6"}, {41, "<Nazwa_klas>TPozycja"}},
       "8:1: error: expected <Kod_klasy> or <\\Tablica_obiektow>, found \"<Kod7klasy>1\"\n"
       "11:16: error: object ID 6 listed twice\n"
       "7:16: note: first listed here, by table entry 2\n"
       "41:1: error: expected <Nazwa_klasy>, found \"<Nazwa_klas>TPozycja\"\n"},
      {"a changed ID in an entry: the definition and the links follow from it",
       {{7, "<Obiekt_ID><id>9"}, {43, "<7"}},
       "7:16: error: table entry 2 gives ID 9, but the definition of the title \"Tytul1\" and the links to it give 6\n"
       "23:16: note: the definition gives ID 6 here\n"},
  };
  Folder_tymczasowy folder;
  for (const Uszkodzenia& c : przypadki) {
    std::vector<std::string> wiersze = Wiersze(Czytaj_plik(Dane("przyklad.txt")));
    // Each damaged line takes the place of one line, so the numbers in the case stay those of the
    // example file.
    for (const auto& [n, tekst] : c.wiersze) wiersze[static_cast<std::size_t>(n - 1)] = tekst;
    Zapisz_plik(folder / "plik.txt", Zlacz(wiersze));
    EXPECT_EQ(Opis(Sprawdz_katalog(folder / "plik.txt").wynik), c.komunikaty) << c.nazwa;
  }
  // A file cut short: the cut is its one damage, and the definitions it cut off follow from it.
  const struct {
    // A cut inside a line is made by appending the beginning of the next one. The expected column
    // is where reading stops: <Obiekt_ID> takes 11 bytes, so a broken "<i" after it is told in
    // column 12, and NUL bytes after "<Nazwa" begin in column 7.
    std::string plik;
    const char* komunikaty;
  } uciete[] = {
      {Przyklad(9, nullptr) + "<Kod",
       "10:1: error: the file ends inside the table section, after \"<Kod\": expected <Kod_klasy> or "
       "<\\Tablica_obiektow>\n"},
      {Przyklad(10, nullptr) + "<Obiekt_ID><i", "11:12: error: the file ends inside the table section, after \"<i\": expected <id>\n"},
      {Przyklad(13, nullptr) + "<\\Tablica_ob",
       "14:1: error: the file ends inside the table section, after \"<\\Tablica_ob\": expected <Kod_klasy> or "
       "<\\Tablica_obiektow>\n"},
      {Przyklad(14, nullptr) + "<\\Def",
       "15:1: error: the file ends inside the table section, after \"<\\Def\": expected <\\Definicja_obiektu>, "
       "which closes the table section\n"},
      // Cut in its definitions: the cut definition is the one the file began, and NUL bytes after
      // the cut, as a power cut leaves them, are named where they begin.
      {Przyklad(34, nullptr),
       "35:1: error: the file ends inside the definition of the copy with ID 8, and the next definition is missing\n"},
      {Przyklad(40, nullptr) + "<Nazwa" + std::string(20, '\0'),
       "41:7: error: the file ends in NUL bytes inside the definition of the copy with ID 7\n"},
  };
  for (const auto& c : uciete) {
    Zapisz_plik(folder / "plik.txt", c.plik);
    EXPECT_EQ(Opis(Sprawdz_katalog(folder / "plik.txt").wynik), c.komunikaty) << c.plik;
  }
}

// Calls Sprawdz_plik directly, because the registers are looked at after the check and
// Sprawdz_katalog would have destroyed its own by then. They are made anew for each file, so
// counts do not carry over.
TEST(SprawdzeniePlikuTest, ASoundFileIsToldWhatItHoldsAndItsObjectsStayInTheRegisters) {
  struct Dobry {
    const char* plik;
    // Expected numbers of objects by class code: 1, 2 and 3 in this order. A table without entries
    // is sound too, with 0 for each.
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

// Holds the third outcome, a file that was not checked: the verdict is 0 as for damage, but there
// is a reason and no message, and nothing has been made in the registers.
TEST(SprawdzeniePlikuTest, AFileThatCannotBeReadOrATableThatCannotLoadIsNotChecked) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  // A map to which no format was added. It stands outside the loop because the case that uses it
  // keeps its address.
  Mapa_klas bez_formatow;
  struct Nieczytelny {
    const char* nazwa;
    std::string plik;
    Mapa_klas* mapa;  // null: the catalogue's
    int pojemnosc;
    const char* przyczyna;
  };
  // The first two reasons are the system's own words for a file that does not exist and for a
  // folder read as a file.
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
  // The check may write nothing beside the file it reads, and the next line holds that the file
  // itself keeps its bytes.
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("proba1.txt")));
}

// Points of the tests' own class, each linked to the one before it, saved with Mapa_testowa.
std::string Plik_punktow(const Folder_tymczasowy& folder) {
  TKol4<Punkt> punkty;
  for (std::int16_t i = 0; i < 3; ++i) {
    Punkt* punkt = new Punkt(static_cast<std::int16_t>(100 + i));
    // Taken before the new point is put in, so i - 1 is the point added on the pass before.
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
  // Deletes the points only after the save, which still needs them through the table. The path
  // goes back to the caller and the objects are no longer wanted.
  punkty.Usun_kolekcje();
  return plik;
}

// Shows that the check depends on the map it is given and not on the catalogue: a sound file
// first, then the same file with one link led to an object of the wrong class.
TEST(SprawdzeniePlikuTest, AClassMapOfTheTestsOwnIsCheckedUnchanged) {
  Folder_tymczasowy folder;
  const std::string plik = Plik_punktow(folder);
  {
    // In a scope of its own, so that this map and its points are gone before the file is rewritten
    // and a second map loads it.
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
  // Element 4 is the fifth line, the ID line of the first entry, which is the collection. What
  // follows its labels is the ID as the save wrote it, so the test does not fix its value.
  const std::string kolekcja = wiersze[4].substr(std::string("<Obiekt_ID><id>").size());
  // The last line closes the last point's definition and the one before it is the point's link, so
  // the link now names the collection.
  wiersze[wiersze.size() - 2] = sasiad + kolekcja;
  Zapisz_plik(plik, Zlacz(wiersze));
  Mapa_testowa mapa;
  Wynik_sprawdzenia wynik;
  EXPECT_EQ(Sprawdz_plik(plik.c_str(), &mapa, MAX_OB, wynik), 0);
  // A class without words of its own is told in the framework's: by its ID and its lines.
  const std::string punkt = wiersze[wiersze.size() - 4].substr(std::string("<Obiekt_ID><id>").size());
  // The link is element size - 2, which is line size - 1 counted from 1. The labels <Sasiad><id>
  // take 12 bytes, so the ID is told in column 13.
  EXPECT_EQ(Opis(wynik), std::to_string(wiersze.size() - 1) + ":" + std::to_string(sasiad.size() + 1) +
                             ": error: object " + punkt +
                             " (table entry 4): line 2 of its attributes and links names ID " + kolekcja +
                             ", object " + kolekcja + " (table entry 1), of class TKol1, which it does not link to\n");
}

// A note: a text that a save refuses when it is empty, as a text that would not read back.
struct Notatka : PDC_Obiekt {
  // Must stay equal to the code under which Mapa_notatek adds Format_notatki.
  std::int16_t Podaj_kod_klasy() const override { return 2; }
  std::string tekst = "tekst";
};

// Writes a note as "<" and its text and reads it back in the same order. Reading accepts an empty
// text but writing refuses it, so a file can load without trouble and still not be one that a save
// could give.
class Format_notatki : public Format_PDC_obiektow<Notatka> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Notatka");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    if (pdc_obiekt->tekst.empty()) {
      // The failed stream is how the refusal reaches the caller; the check's message speaks of it
      // in the same terms. Nothing of the attributes has been written by then.
      plik_wy.setstate(std::ios::failbit);
      return;
    }
    plik_wy << '<';
    Zachowaj_nazwe(plik_wy, pdc_obiekt->tekst.c_str());
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    // Takes the "<" that the save puts before the text; without this step it would be read as part
    // of the text.
    Odtworz_znak(plik_we);
    // The text is copied into the string within this statement, while the temporary that get() is
    // called on still exists.
    pdc_obiekt->tekst = Odtworz_nazwe(plik_we).get();
  }
};

// Every note of a load goes into notatki, which deletes them.
struct Mapa_notatek : Mapa_klas {
  Mapa_notatek() {
    // Code 0 is the table section, 1 the collection and 2 the notes; the entries in the files of
    // the test below use the same codes.
    Dodaj_format(new Format_tablicy_obiektow, 0);
    Dodaj_format(new Format_kolekcji, 1);
    Dodaj_format(new Format_notatki, 2);
  }
  ~Mapa_notatek() override { notatki.Usun_kolekcje(); }
  // Code 1 gets the map's one collection, and code 2 a new note that is put into that collection,
  // which then owns it. In both cases the object is given its ID and registered under it, unless
  // bez_pamieci stops a note from being made.
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    PDC_Obiekt* obiekt = &notatki;
    if (kod == 2 && bez_pamieci) {
      // Leaves without registering anything, so the table has to be told that the object is absent
      // because it could not be made.
      tablica->Zglos_brak_obiektu();
      return;
    }
    if (kod == 2) {
      Notatka* notatka = new Notatka;
      notatki.Zmien(1);
      // Podaj_ile is the index after the last note, so notes keep the order in which they are
      // asked for.
      notatki.Wstaw(notatka, notatki.Podaj_ile());
      obiekt = notatka;
    }
    obiekt->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, obiekt);
  }
  TKol4<Notatka> notatki;
  bool bez_pamieci = false;  // a note cannot be made, as when memory runs out
};

// Sets apart two failures that do not come from the form of the file: an object that could not be
// made, which leaves the file unchecked, and an object that loads but cannot be saved, which is an
// error of the file.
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
    // The same bytes are found sound in the loop below, so the different outcome here comes from
    // the map alone.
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
    // The character after "<" is the line end just when the note has no text.
    const bool pusty = atrybut[1] == '\n';
    EXPECT_EQ(Sprawdz_plik((folder / "notatki.txt").c_str(), &mapa, MAX_OB, wynik), pusty ? 0 : 1);
    EXPECT_EQ(Opis(wynik),
              pusty ? "18:1: error: object 2 (table entry 2) cannot be written in a form that reads back: its "
                      "format failed the stream\n"
                    : "");
  }
}

}  // namespace
