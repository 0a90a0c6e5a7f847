// catalogue_check's report as compilers give their diagnostics, run as a user runs it: the line
// as found with a caret under each message, the count of errors, the cap on them, -q, the JSON
// form, standard input, and the usage errors of its options. The messages' texts are the
// check's (persist/sprawdz.h), taken here from a check of the same bytes in the test's own
// process; what the program adds is written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "sprawdz.h"
#include "stale_katalogu.h"
#include "wsparcie.h"

namespace {

const std::string program = KATALOG_CHECK;
const char* const utf8 = "C.UTF-8";
// The longest line the caret of Oczekiwany is written for: the program cuts longer ones.
constexpr std::size_t najdluzsza_linia = 79;

// A catalogue of one title and ile copies, each of the copies numbered parzyste (2nd, 4th, ...)
// linked to an ID that no object has: a damaged place every other definition, each its own
// error.
std::string Kopie(int ile, bool parzyste) {
  std::string plik =
      "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n<Kod_klasy>1\n"
      "<Obiekt_ID><id>2\n<Kod_klasy>2\n<Obiekt_ID><id>6\n<Kod_klasy>1\n<Obiekt_ID><id>3\n";
  for (int i = 0; i < ile; ++i) plik += "<Kod_klasy>3\n<Obiekt_ID><id>" + std::to_string(100 + i) + "\n";
  plik += "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";
  const auto definicja = [&](const char* klasa, int id, const std::string& tresc) {
    plik += "<Definicja_obiektu>\n<Nazwa_klasy>" + std::string(klasa) + "\n<Obiekt_ID><id>" +
            std::to_string(id) + "\n" + tresc + "<\\Definicja_obiektu>\n";
  };
  definicja("TKol1", 2, "<1\n");
  definicja("TTytul", 6, "<Tytul1\n1\n1\n");
  definicja("TKol1", 3, "<" + std::to_string(ile) + "\n");
  for (int i = 0; i < ile; ++i) {
    const bool zly = parzyste && i % 2 == 1;
    definicja("TPozycja", 100 + i,
              "<" + std::to_string(i + 1) + "\n<TTytul><id>" + (zly ? "77" : "6") + "\n<TWypozyczenie><id>-1\n");
  }
  return plik;
}

// What the check of tresc finds, made here as the program makes it (the catalogue's map, a
// table of MAX_OB objects), with LC_CTYPE set to lokalizacja meanwhile.
Wynik_sprawdzenia Sprawdzenie(const std::string& tresc, const char* lokalizacja = "C", int max_bledow = 20) {
  const Lokalizacja w_lokalizacji(lokalizacja);
  Wynik_sprawdzenia wynik;
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Opcje_sprawdzenia opcje;
  opcje.max_bledow = max_bledow;
  Sprawdz_tresc(tresc.data(), tresc.size(), &mapa, MAX_OB, wynik, opcje);
  return wynik;
}

// A line of a fixture that is not plain ASCII, as the program must show it, and the shown
// column of each of its bytes (and of the place just past its end).
struct Pokazana {
  std::string linia;
  std::string widoczna;
  std::vector<std::size_t> kolumny;
};

// The report of one damaged file, by hand: each message's line with the check's text, and
// below it the line as found with the caret (a line of printable ASCII shown as it is, the
// caret under its byte; a Pokazana line as it says), then the program's own closing lines.
std::string Oczekiwany(const std::string& nazwa, const Wynik_sprawdzenia& wynik, bool z_linia = true,
                       const Pokazana* pokazana = nullptr) {
  std::string tekst;
  int bledow = 0;
  for (const Komunikat_sprawdzenia& k : wynik.Komunikaty()) {
    bledow += !k.uwaga;
    tekst += nazwa + ":" + std::to_string(k.wiersz) + ":" + std::to_string(k.kolumna) +
             (k.uwaga ? ": note: " : ": error: ") + k.tresc + "\n";
    if (!z_linia) continue;
    const std::size_t bajt = static_cast<std::size_t>(k.kolumna - 1);
    if (pokazana != nullptr && k.linia == pokazana->linia) {
      if (bajt >= pokazana->kolumny.size()) {
        ADD_FAILURE() << "the check names column " << k.kolumna << " of a line of " << k.linia.size() << " bytes";
        continue;
      }
      tekst += pokazana->widoczna + "\n" + std::string(pokazana->kolumny[bajt], ' ') + "^\n";
      continue;
    }
    for (unsigned char znak : k.linia) {
      if (znak < 0x20 || znak > 0x7e) ADD_FAILURE() << "not plain ASCII: line " << k.wiersz << " of " << nazwa;
    }
    if (k.linia.size() > najdluzsza_linia || bajt > k.linia.size()) {
      ADD_FAILURE() << "line " << k.wiersz << " of " << nazwa << " is too long or the column past its end";
    }
    tekst += k.linia + "\n" + std::string(bajt, ' ') + "^\n";
  }
  if (wynik.Przerwany()) {
    tekst += nazwa + ": too many errors, stopped after " + std::to_string(bledow) + " [-fmax-errors=]\n";
  }
  return tekst + std::to_string(bledow) + (bledow == 1 ? " error generated.\n" : " errors generated.\n");
}

Wynik_programu Sprawdz(const Folder_tymczasowy& folder, std::vector<std::string> argumenty,
                       const char* lokalizacja = "C") {
  const Zmienna zmienna("LC_ALL", lokalizacja);
  Opcje_uruchomienia opcje;
  opcje.argumenty = std::move(argumenty);
  return Uruchom(program, folder.Sciezka(), opcje);
}

// The same with standard input a pipe that `cat wejscie` fills, as in `cat wejscie | program`.
Wynik_programu Z_potoku(const Folder_tymczasowy& folder, const std::string& wejscie,
                        std::vector<std::string> argumenty, const std::string& ktory = program) {
  Zapisz_plik(folder / ".wejscie", wejscie);
  const Zmienna zmienna("LC_ALL", "C");
  Opcje_uruchomienia opcje;
  opcje.przed = {"sh", "-c", "cat .wejscie | \"$0\" \"$@\""};
  opcje.argumenty = std::move(argumenty);
  return Uruchom(ktory, folder.Sciezka(), opcje);
}

// ---------------------------------------------------------------------------------------------
// The line and caret, the count

TEST(RaportSprawdzeniaTest, EachErrorAndNoteShowsItsLineWithACaretAndEachFileItsCount) {
  Folder_tymczasowy folder;
  // Two errors in two places; an error with a note.
  std::string dwa = Przyklad_z_wierszem(19, "<3");
  dwa.replace(dwa.rfind("<TWypozyczenie><id>-1"), 21, "<TWypozyczenie><id>12");
  const std::string z_uwaga = Przyklad_z_wierszem(11, "<Obiekt_ID><id>6");
  Zapisz_plik(folder / "dwa.txt", dwa);
  Zapisz_plik(folder / "uwaga.txt", z_uwaga);
  Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
  const Wynik_sprawdzenia w_dwa = Sprawdzenie(dwa);
  const Wynik_sprawdzenia w_uwaga = Sprawdzenie(z_uwaga);
  ASSERT_EQ(w_dwa.Ile_bledow(), 2);
  ASSERT_EQ(w_uwaga.Ile_bledow(), 1);
  ASSERT_GT(w_uwaga.Komunikaty().size(), 1u);
  ASSERT_TRUE(w_uwaga.Komunikaty()[1].uwaga);

  const std::string dobry = "dobry.txt: 2 collections, 1 title, 2 copies\n";
  struct Przebieg {
    std::vector<std::string> argumenty;
    std::string wyjscie;
  };
  const Przebieg przebiegi[] = {
      {{"dwa.txt", "dobry.txt", "uwaga.txt"},
       Oczekiwany("dwa.txt", w_dwa) + dobry + Oczekiwany("uwaga.txt", w_uwaga)},
      {{"-fno-diagnostics-show-caret", "dwa.txt", "dobry.txt", "uwaga.txt"},
       Oczekiwany("dwa.txt", w_dwa, false) + dobry + Oczekiwany("uwaga.txt", w_uwaga, false)},
      {{"dwa.txt", "--no-caret", "uwaga.txt"},
       Oczekiwany("dwa.txt", w_dwa, false) + Oczekiwany("uwaga.txt", w_uwaga, false)},
      {{"--color=never", "--format=text", "dwa.txt"}, Oczekiwany("dwa.txt", w_dwa)},
  };
  for (const Przebieg& p : przebiegi) {
    const Wynik_programu wynik = Sprawdz(folder, p.argumenty);
    EXPECT_EQ(wynik.status, 1) << p.argumenty[0];
    EXPECT_EQ(wynik.wyjscie, p.wyjscie) << p.argumenty[0];
    EXPECT_EQ(wynik.bledy, "") << p.argumenty[0];
  }
  // The closing lines are the program's own: the count of two errors, then of one.
  const std::string wyjscie = Sprawdz(folder, {"dwa.txt", "uwaga.txt"}).wyjscie;
  EXPECT_NE(wyjscie.find("^\n2 errors generated.\nuwaga.txt:"), std::string::npos) << wyjscie;
  const std::string koniec = "^\n1 error generated.\n";
  ASSERT_GE(wyjscie.size(), koniec.size());
  EXPECT_EQ(wyjscie.substr(wyjscie.size() - koniec.size()), koniec);
  EXPECT_EQ(folder.Zawartosc(), "dobry.txt dwa.txt uwaga.txt");
}

// A line with characters a terminal does not show, or shows otherwise, in the locale of the
// run: each case names the line of its file that the check names, how the program shows it,
// and the shown column of each byte (and of the place past the end) for the caret.
TEST(RaportSprawdzeniaTest, TheLineIsShownAsTheTerminalMayShowItWithTheCaretUnderItsCharacter) {
  const std::string przyklad = Czytaj_plik(Dane("przyklad.txt"));
  std::string crlf;
  for (char znak : przyklad) crlf += znak == '\n' ? "\r\n" : std::string(1, znak);
  const std::string lodz = "<\xc5\x81\xc3\xb3" "d\xc5\xba i okolice<x";
  const std::string zwsp = "<Ty\xe2\x80\x8b" + std::string(20, 'X');
  // The shown columns of bytes that show one column each, od, od + 1, ..., after those of przed.
  const auto kolejne = [](std::vector<std::size_t> przed, std::size_t od, std::size_t ile) {
    for (std::size_t i = 0; i < ile; ++i) przed.push_back(od + i);
    return przed;
  };
  std::vector<std::size_t> po_cr = kolejne({}, 0, 20);
  po_cr.push_back(23);
  struct Przypadek {
    const char* nazwa;
    const char* lokalizacja;
    std::string plik;
    Pokazana linia;
  };
  const Przypadek przypadki[] = {
      {"a tab", "C", Przyklad_z_wierszem(36, "<2\tx"), {"<2\tx", "<2\\x09x", {0, 1, 2, 6, 7}}},
      {"a tab in UTF-8", utf8, Przyklad_z_wierszem(36, "<2\tx"), {"<2\tx", "<2\\x09x", {0, 1, 2, 6, 7}}},
      {"a carriage return", utf8, crlf, {"<Definicja_obiektu>\r", "<Definicja_obiektu>\\x0d", po_cr}},
      {"NUL", "C", Przyklad_z_wierszem(36, std::string("<2\0x", 4)), {std::string("<2\0x", 4), "<2\\x00x", {0, 1, 2, 6, 7}}},
      {"a byte order mark at 1:1 in UTF-8", utf8, "\xef\xbb\xbf" + przyklad,
       {"\xef\xbb\xbf<Definicja_obiektu>", "\\xef\\xbb\\xbf<Definicja_obiektu>", kolejne({0, 4, 8}, 12, 20)}},
      {"a byte order mark at 1:1 in C", "C", "\xef\xbb\xbf" + przyklad,
       {"\xef\xbb\xbf<Definicja_obiektu>", "\\xef\\xbb\\xbf<Definicja_obiektu>", kolejne({0, 4, 8}, 12, 20)}},
      {"a Polish title in UTF-8", utf8, Przyklad_z_wierszem(24, lodz), {lodz, lodz, kolejne({0, 1, 1, 2, 2, 3, 4, 4}, 5, 13)}},
      {"a Polish title in C", "C", Przyklad_z_wierszem(24, lodz),
       {lodz, "<\xc5\\x81\xc3\xb3" "d\xc5\xba i okolice<x", kolejne({0, 1, 2, 6, 7, 8, 9, 10}, 11, 13)}},
      {"a zero-width space in UTF-8", utf8, Przyklad_z_wierszem(24, zwsp),
       {zwsp, "<Ty\\xe2\\x80\\x8b" + std::string(20, 'X'), kolejne({0, 1, 2, 3, 7, 11}, 15, 21)}},
  };
  for (const Przypadek& c : przypadki) {
    if (!Jest_lokalizacja(c.lokalizacja)) {
      std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << c.nazwa << '\n';
      continue;
    }
    ASSERT_EQ(c.linia.kolumny.size(), c.linia.linia.size() + 1) << c.nazwa;
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "plik.txt", c.plik);
    const Wynik_sprawdzenia wynik = Sprawdzenie(c.plik, c.lokalizacja);
    ASSERT_FALSE(wynik.Komunikaty().empty()) << c.nazwa;
    ASSERT_EQ(wynik.Komunikaty()[0].linia, c.linia.linia) << c.nazwa << ": the check names another line";
    std::string oczekiwany = Oczekiwany("plik.txt", wynik, true, &c.linia);
    // Shown safe in the message too: the check may leave a format character in its text.
    for (std::size_t i; (i = oczekiwany.find("\xe2\x80\x8b")) != std::string::npos;) {
      oczekiwany.replace(i, 3, "\\xe2\\x80\\x8b");
    }
    const Wynik_programu w = Sprawdz(folder, {"plik.txt"}, c.lokalizacja);
    EXPECT_EQ(w.status, 1) << c.nazwa;
    EXPECT_EQ(w.wyjscie, oczekiwany) << c.nazwa;
  }
}

TEST(RaportSprawdzeniaTest, ALongLineIsShownCut) {
  Folder_tymczasowy folder;
  const std::string plik = Czytaj_plik(Dane("przyklad.txt")) + std::string(3000, 'x') + "\n";
  Zapisz_plik(folder / "plik.txt", plik);
  const Wynik_sprawdzenia wynik = Sprawdzenie(plik);
  ASSERT_EQ(wynik.Komunikaty().size(), 1u);
  ASSERT_EQ(wynik.Komunikaty()[0].kolumna, 1);
  const Komunikat_sprawdzenia& k = wynik.Komunikaty()[0];
  const Wynik_programu w = Sprawdz(folder, {"plik.txt"});
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, "plik.txt:" + std::to_string(k.wiersz) + ":1: error: " + k.tresc + "\n" +
                           std::string(77, 'x') + "...\n^\n1 error generated.\n");
}

// ---------------------------------------------------------------------------------------------
// The cap on errors

TEST(RaportSprawdzeniaTest, AFileStopsAtTwentyErrorsOrTheCapGivenAndSaysSo) {
  Folder_tymczasowy folder;
  const std::string plik = Kopie(50, true);
  Zapisz_plik(folder / "zly.txt", plik);
  ASSERT_EQ(Sprawdzenie(plik, "C", 0).Ile_bledow(), 25);
  const std::string stop = "zly.txt: too many errors, stopped after ";
  struct Przebieg {
    std::vector<std::string> argumenty;
    int bledow;      // told
    bool przerwany;  // and the line that says more were found
  };
  const Przebieg przebiegi[] = {
      {{"zly.txt"}, 20, true},
      {{"-fmax-errors=3", "zly.txt"}, 3, true},
      {{"-fmax-errors=1", "zly.txt"}, 1, true},
      {{"-fmax-errors=24", "zly.txt"}, 24, true},
      {{"-fmax-errors=25", "zly.txt"}, 25, false},
      {{"-fmax-errors=0", "zly.txt"}, 25, false},
      {{"-fmax-errors=7", "-fmax-errors=0", "zly.txt"}, 25, false},
  };
  for (const Przebieg& p : przebiegi) {
    const std::string opis = p.argumenty[0] + " " + std::to_string(p.argumenty.size());
    const Wynik_programu w = Sprawdz(folder, p.argumenty);
    EXPECT_EQ(w.status, 1) << opis;
    const Wynik_sprawdzenia wynik = Sprawdzenie(plik, "C", p.bledow == 25 ? 0 : p.bledow);
    EXPECT_EQ(w.wyjscie, Oczekiwany("zly.txt", wynik)) << opis;
    // What the program adds, spelled out: the count of errors it told and the line of the cap.
    std::size_t bledow = 0;
    for (std::size_t i = 0; (i = w.wyjscie.find(": error: ", i)) != std::string::npos; ++i) ++bledow;
    EXPECT_EQ(bledow, static_cast<std::size_t>(p.bledow)) << opis;
    const std::string koniec = (p.przerwany ? stop + std::to_string(p.bledow) + " [-fmax-errors=]\n" : "") +
                               std::to_string(p.bledow) + (p.bledow == 1 ? " error" : " errors") +
                               " generated.\n";
    ASSERT_GE(w.wyjscie.size(), koniec.size()) << opis;
    EXPECT_EQ(w.wyjscie.substr(w.wyjscie.size() - koniec.size()), koniec) << opis;
    EXPECT_EQ(w.wyjscie.find(stop) != std::string::npos, p.przerwany) << opis;
  }
}

// ---------------------------------------------------------------------------------------------
// -q

TEST(RaportSprawdzeniaTest, QuietSaysNothingOfASoundFileAndAllOfTheRest) {
  Folder_tymczasowy folder;
  const std::string zly = Przyklad_z_wierszem(36, "<2x");
  Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
  Zapisz_plik(folder / "zly.txt", zly);
  const std::string uszkodzony = Oczekiwany("zly.txt", Sprawdzenie(zly));
  const std::string brak = "catalogue_check: cannot read brak.txt: No such file or directory\n";
  struct Przebieg {
    std::vector<std::string> argumenty;
    int status;
    std::string wyjscie;
    std::string bledy;
  };
  const Przebieg przebiegi[] = {
      {{"-q", "dobry.txt"}, 0, "", ""},
      {{"dobry.txt", "--quiet"}, 0, "", ""},
      {{"-q", "dobry.txt", "zly.txt", "dobry.txt"}, 1, uszkodzony, ""},
      {{"-q", "brak.txt", "dobry.txt"}, 2, "", brak},
      {{"-q", "zly.txt", "brak.txt"}, 2, uszkodzony, brak},
  };
  for (const Przebieg& p : przebiegi) {
    const Wynik_programu w = Sprawdz(folder, p.argumenty);
    const std::string opis = p.argumenty[0] + " " + p.argumenty[1];
    EXPECT_EQ(w.status, p.status) << opis;
    EXPECT_EQ(w.wyjscie, p.wyjscie) << opis;
    EXPECT_EQ(w.bledy, p.bledy) << opis;
  }
  // With no file named, proba1.txt, told of only when it is not sound.
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  const Wynik_programu w = Sprawdz(folder, {"-q"});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.wyjscie, "");
}

// ---------------------------------------------------------------------------------------------
// Standard input

TEST(RaportSprawdzeniaTest, DashChecksStandardInputFromAPipeOrAFileAsStdin) {
  Folder_tymczasowy folder;
  const std::string zly = Przyklad_z_wierszem(19, "<3");
  const std::string uszkodzony = Oczekiwany("<stdin>", Sprawdzenie(zly));
  const std::string dobry = "<stdin>: 2 collections, 1 title, 2 copies\n";
  Zapisz_plik(folder / "zly.txt", zly);

  Wynik_programu w = Z_potoku(folder, zly, {"-"});
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, uszkodzony);
  EXPECT_EQ(w.bledy, "");
  w = Z_potoku(folder, Czytaj_plik(Dane("przyklad.txt")), {"zly.txt", "-"});
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, Oczekiwany("zly.txt", Sprawdzenie(zly)) + dobry);
  // More than a pipe holds at once, so that it takes many reads: a long last line.
  const std::string dlugi = Czytaj_plik(Dane("przyklad.txt")) + std::string(200000, 'x') + "\n";
  const Wynik_sprawdzenia wynik = Sprawdzenie(dlugi);
  ASSERT_EQ(wynik.Komunikaty().size(), 1u);
  ASSERT_EQ(wynik.Komunikaty()[0].kolumna, 1);
  w = Z_potoku(folder, dlugi, {"-q", "-"});
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, "<stdin>:" + std::to_string(wynik.Komunikaty()[0].wiersz) + ":1: error: " +
                           wynik.Komunikaty()[0].tresc + "\n" + std::string(77, 'x') + "...\n^\n1 error generated.\n");

  // A file as standard input, as in `program - < file`.
  Opcje_uruchomienia opcje;
  opcje.argumenty = {"-"};
  opcje.wejscie = zly;
  const Zmienna lokalizacja("LC_ALL", "C");
  w = Uruchom(program, folder.Sciezka(), opcje);
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, uszkodzony);
  EXPECT_EQ(w.przeczytane, static_cast<long>(zly.size()));
  opcje.wejscie = Czytaj_plik(Dane("przyklad.txt"));
  w = Uruchom(program, folder.Sciezka(), opcje);
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.wyjscie, dobry);
  // An empty standard input is an empty file, which is damaged.
  opcje.wejscie = "";
  w = Uruchom(program, folder.Sciezka(), opcje);
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.wyjscie, Oczekiwany("<stdin>", Sprawdzenie("")));
  EXPECT_EQ(folder.Zawartosc(), ".wejscie zly.txt");
}

TEST(RaportSprawdzeniaTest, StandardInputThatCannotBeReadIsToldInOneLineAndNothingElse) {
  Folder_tymczasowy folder;
  const Zmienna lokalizacja("LC_ALL", "C");
  struct Przypadek {
    const char* nazwa;
    std::vector<std::string> przed;
    bool zamknij;
    const char* przyczyna;
  };
  const std::string plik_wejscia = folder / ".wejscie";
  std::vector<Przypadek> przypadki = {
      {"closed", {}, true, "Bad file descriptor"},
      {"a folder", {"sh", "-c", "exec \"$0\" \"$@\" < ."}, false, "Is a directory"},
  };
  if (Na_sciezce("strace")) {
    // The first read, and the one that would find the end after the bytes were read.
    for (const char* ktory : {"1", "2"}) {
      przypadki.push_back({ktory, {"strace", "-o", "/dev/null", "-P", plik_wejscia, "-e", "trace=read", "-e",
                                   std::string("inject=read:error=EIO:when=") + ktory},
                           false, "Input/output error"});
    }
  } else {
    std::cerr << "skipped (no strace): the failed reads\n";
  }
  for (const Przypadek& c : przypadki) {
    Opcje_uruchomienia opcje;
    opcje.przed = c.przed;
    opcje.zamknij_wejscie = c.zamknij;
    opcje.argumenty = {"-", "dobry.txt"};
    Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
    // strace names its trace by the file standard input reads.
    Zapisz_plik(plik_wejscia, Czytaj_plik(Dane("przyklad.txt")));
    opcje.wejscie = Czytaj_plik(plik_wejscia);
    const bool sledzony = !c.przed.empty() && c.przed[0] == "strace";
    if (sledzony) opcje.przed.insert(opcje.przed.end(), {"sh", "-c", "exec \"$0\" \"$@\" < .wejscie"});
    // LeakSanitizer cannot run traced.
    const Zmienna asan("ASAN_OPTIONS", Opcje_asan(sledzony ? "detect_leaks=0" : ""));
    const Wynik_programu w = Uruchom(program, folder.Sciezka(), opcje);
    EXPECT_EQ(w.status, 2) << c.nazwa;
    EXPECT_EQ(w.wyjscie, "dobry.txt: 2 collections, 1 title, 2 copies\n") << c.nazwa;
    EXPECT_EQ(w.bledy, std::string("catalogue_check: cannot read <stdin>: ") + c.przyczyna + "\n") << c.nazwa;
  }
}

// Memory that runs out as standard input is read or checked: the verdict the program would
// give, or status 2 and one line, with nothing on standard output; never half a report.
TEST(RaportSprawdzeniaTest, MemoryRunningOutOnStandardInputGivesStatus2AndOneLine) {
  const Zmienna asan("ASAN_OPTIONS", Opcje_asan("allocator_may_return_null=1"));
  const Zmienna lokalizacja("LC_ALL", "C");
  const std::string zly = Przyklad_z_wierszem(19, "<3");
  const std::string raport = Oczekiwany("<stdin>", Sprawdzenie(zly));
  Folder_tymczasowy folder;
  long przydzialy = 0;
  {
    const std::string plik_raportu = folder / ".raport";
    const Zmienna awaria("KATALOG_AWARIA", "0");
    const Zmienna gdzie("KATALOG_AWARIA_RAPORT", plik_raportu);
    const Wynik_programu w = Z_potoku(folder, zly, {"-"}, KATALOG_AWARIA_CHECK);
    ASSERT_EQ(w.status, 1);
    EXPECT_EQ(w.wyjscie, raport);
    std::ifstream wejscie(plik_raportu);
    long zywe = -1;
    wejscie >> przydzialy >> zywe;
    EXPECT_EQ(zywe, 0);
  }
  ASSERT_GT(przydzialy, 0);
  int bez_pamieci = 0;
  for (const char* tryb : {"", "+"}) {
    for (long k = 1; k <= przydzialy; ++k) {
      const std::string opis = "allocation " + std::to_string(k) + tryb;
      const Zmienna awaria("KATALOG_AWARIA", std::to_string(k) + tryb);
      const Wynik_programu w = Z_potoku(folder, zly, {"-"}, KATALOG_AWARIA_CHECK);
      ASSERT_TRUE(w.status == 1 || w.status == 2) << opis << ": status " << w.status << "\n" << w.bledy;
      if (w.status == 1) {
        EXPECT_EQ(w.wyjscie, raport) << opis;
        EXPECT_EQ(w.bledy, "") << opis;
      } else {
        EXPECT_EQ(w.wyjscie, "") << opis;
        // The list of files the command line names needs memory too, before any file is read.
        if (w.bledy != "catalogue_check: out of memory\n") {
          ++bez_pamieci;
          EXPECT_EQ(w.bledy.rfind("catalogue_check: cannot read <stdin>: ", 0), 0u) << opis << w.bledy;
        }
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << opis << w.bledy;
      }
    }
  }
  EXPECT_GT(bez_pamieci, 0);
}

// ---------------------------------------------------------------------------------------------
// JSON

// The JSON document as Python's json module reads it (strictly: valid UTF-8, no raw control
// characters), one line per file and per message: F|file|checked|reason|sound|errors|stopped|
// objects, then D|kind|file|line|column|message for each message and N|... for each of its notes.
const char* const czytnik_json = R"(
import json, sys
dokument = json.loads(sys.stdin.buffer.read().decode('utf-8'))
wiersze = []
for f in dokument['files']:
    wiersze.append('F|%s|%s|%s|%s|%s|%s|%s' % (f['file'], f['checked'], f['reason'], f['sound'], f['errors'],
                                               f['stopped'], json.dumps(f['objects'], sort_keys=True)))
    for d in f['diagnostics']:
        wiersze.append('D|%s|%s|%d|%d|%s' % (d['kind'], d['file'], d['line'], d['column'], d['message']))
        for n in d.get('notes', []):
            wiersze.append('N|%s|%s|%d|%d|%s' % (n['kind'], n['file'], n['line'], n['column'], n['message']))
sys.stdout.buffer.write(''.join(w + '\n' for w in wiersze).encode('utf-8'))
)";

// The same lines for a file, by hand from the check's messages.
std::string Wpis(const std::string& nazwa, const Wynik_sprawdzenia& wynik) {
  std::string wpis = "F|" + nazwa + "|True|None|False|" + std::to_string(wynik.Ile_bledow()) + "|" +
                     (wynik.Przerwany() ? "True" : "False") + "|null\n";
  for (const Komunikat_sprawdzenia& k : wynik.Komunikaty()) {
    wpis += std::string(k.uwaga ? "N|note|" : "D|error|") + nazwa + "|" + std::to_string(k.wiersz) + "|" +
            std::to_string(k.kolumna) + "|" + k.tresc + "\n";
  }
  return wpis;
}

TEST(RaportSprawdzeniaTest, JsonHoldsWhatTheTextTellsAndReadsBack) {
  if (!Na_sciezce("python3")) GTEST_SKIP() << "no python3 to read the JSON back";
  Folder_tymczasowy folder;
  std::string dwa = Przyklad_z_wierszem(19, "<3");
  dwa.replace(dwa.rfind("<TWypozyczenie><id>-1"), 21, "<TWypozyczenie><id>12");
  const std::string z_uwaga = Przyklad_z_wierszem(11, "<Obiekt_ID><id>6");
  const std::string dziwna = "z\xc5\x82y \x1b[2J\"\\\x7f.txt";  // Polish, ESC, a quote, a backslash, DEL
  Zapisz_plik(folder / "dwa.txt", dwa);
  Zapisz_plik(folder / dziwna, z_uwaga);
  Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
  const std::string wiele = Kopie(50, true);
  Zapisz_plik(folder / "wiele.txt", wiele);
  const std::string oczekiwane =
      Wpis("dwa.txt", Sprawdzenie(dwa)) + Wpis(dziwna, Sprawdzenie(z_uwaga)) +
      "F|dobry.txt|True|None|True|0|False|{\"collections\": 2, \"copies\": 2, \"titles\": 1}\n"
      "F|brak.txt|False|No such file or directory|False|0|False|null\n" +
      Wpis("wiele.txt", Sprawdzenie(wiele, "C", 4)) + Wpis("<stdin>", Sprawdzenie(dwa));
  ASSERT_NE(oczekiwane.find("\nN|note|"), std::string::npos);
  ASSERT_NE(oczekiwane.find("|4|True|null\n"), std::string::npos);

  for (const char* kolor : {"--color=always", "--color=never"}) {
    Zapisz_plik(folder / ".wejscie", dwa);
    Opcje_uruchomienia opcje;
    opcje.przed = {"sh", "-c", "cat .wejscie | \"$0\" \"$@\""};
    opcje.argumenty = {"--format=json", kolor, "-fmax-errors=4", "dwa.txt", dziwna, "dobry.txt",
                       "brak.txt",      "wiele.txt", "-"};
    const Zmienna lokalizacja("LC_ALL", "C");
    const Wynik_programu w = Uruchom(program, folder.Sciezka(), opcje);
    EXPECT_EQ(w.status, 2) << kolor;
    EXPECT_EQ(w.bledy, "catalogue_check: cannot read brak.txt: No such file or directory\n") << kolor;
    EXPECT_EQ(w.wyjscie.find('\x1b'), std::string::npos) << kolor;  // no colour, the name escaped
    Opcje_uruchomienia czytanie;
    czytanie.argumenty = {"-c", czytnik_json};
    czytanie.wejscie = w.wyjscie;
    const Wynik_programu odczyt = Uruchom("python3", folder.Sciezka(), czytanie);
    EXPECT_EQ(odczyt.status, 0) << odczyt.bledy << w.wyjscie;
    EXPECT_EQ(odczyt.wyjscie, oczekiwane) << kolor;
  }

  // The messages of the text, in its order, are those of the document, file by file.
  Zapisz_plik(folder / "uwaga.txt", z_uwaga);
  const std::vector<std::string> pliki = {"-fmax-errors=4", "dwa.txt", "wiele.txt", "dobry.txt", "uwaga.txt"};
  std::vector<std::string> argumenty = pliki;
  argumenty.insert(argumenty.begin(), "--format=json");
  Opcje_uruchomienia czytanie;
  czytanie.argumenty = {"-c", czytnik_json};
  czytanie.wejscie = Sprawdz(folder, argumenty).wyjscie;
  const Wynik_programu odczyt = Uruchom("python3", folder.Sciezka(), czytanie);
  ASSERT_EQ(odczyt.status, 0) << odczyt.bledy;
  std::string z_json;
  std::istringstream wiersze_json(odczyt.wyjscie);
  for (std::string wiersz; std::getline(wiersze_json, wiersz);) {
    if (wiersz[0] == 'F') continue;
    // D|kind|file|line|column|message, as FILE:LINE:COLUMN: KIND: MESSAGE.
    std::vector<std::string> pola;
    std::istringstream czesci(wiersz);
    for (std::string pole; pola.size() < 5 && std::getline(czesci, pole, '|');) pola.push_back(pole);
    std::string tresc;
    std::getline(czesci, tresc);
    z_json += pola[2] + ":" + pola[3] + ":" + pola[4] + ": " + pola[1] + ": " + tresc + "\n";
  }
  argumenty = pliki;
  argumenty.insert(argumenty.begin(), "--no-caret");
  std::string z_tekstu;
  std::istringstream wiersze_tekstu(Sprawdz(folder, argumenty).wyjscie);
  for (std::string wiersz; std::getline(wiersze_tekstu, wiersz);) {
    if (wiersz.find(": error: ") != std::string::npos || wiersz.find(": note: ") != std::string::npos) {
      z_tekstu += wiersz + "\n";
    }
  }
  const std::size_t komunikatow = Sprawdzenie(dwa).Komunikaty().size() + Sprawdzenie(wiele, "C", 4).Komunikaty().size() +
                                  Sprawdzenie(z_uwaga).Komunikaty().size();
  EXPECT_EQ(static_cast<std::size_t>(std::count(z_tekstu.begin(), z_tekstu.end(), '\n')), komunikatow);
  EXPECT_EQ(z_json, z_tekstu);
}

// What is the program's own in the document, byte for byte: a sound file, one that cannot be
// read, and the document with no entry at all.
TEST(RaportSprawdzeniaTest, JsonOfSoundAndUnreadableFilesIsAsExpected) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "dobry.txt", Czytaj_plik(Dane("przyklad.txt")));
  Wynik_programu w = Sprawdz(folder, {"--format=json", "dobry.txt", "", "brak.txt"});
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.wyjscie, Czytaj_plik(Dane("check_json.txt")));
  EXPECT_EQ(w.bledy,
            "catalogue_check: cannot read '': No such file or directory\n"
            "catalogue_check: cannot read brak.txt: No such file or directory\n");
  w = Sprawdz(folder, {"-q", "--format=json", "dobry.txt"});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.wyjscie, "{\n  \"files\": []\n}\n");
}

// ---------------------------------------------------------------------------------------------
// The command line

TEST(RaportSprawdzeniaTest, AnEmptyFileNameIsQuoted) {
  Folder_tymczasowy folder;
  const Wynik_programu w = Sprawdz(folder, {""});
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.wyjscie, "");
  EXPECT_EQ(w.bledy, "catalogue_check: cannot read '': No such file or directory\n");
}

TEST(RaportSprawdzeniaTest, AWrongOptionOrValueIsAUsageErrorBeforeAnyFileIsChecked) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  struct Przypadek {
    std::string argument;
    const char* blad;
  };
  const Przypadek zle[] = {
      {"-fmax-errors=", "invalid value in"},
      {"-fmax-errors=-1", "invalid value in"},
      {"-fmax-errors=+1", "invalid value in"},
      {"-fmax-errors=1x", "invalid value in"},
      {"-fmax-errors= 1", "invalid value in"},
      {"-fmax-errors=2147483648", "invalid value in"},
      {"-fmax-errors=99999999999999999999", "invalid value in"},
      {"--color=", "invalid value in"},
      {"--color=yes", "invalid value in"},
      {"--color=Always", "invalid value in"},
      {"--format", "invalid value in"},
      {"--format=", "invalid value in"},
      {"--format=xml", "invalid value in"},
      {"--format=json\x1b[2J", "invalid value in"},
      {"-fmax-errors", "unrecognized option"},
      {"--quiet=1", "unrecognized option"},
      {"-qq", "unrecognized option"},
      {"--no-caret=1", "unrecognized option"},
      {"--colour", "unrecognized option"},
      {"-fdiagnostics-show-caret", "unrecognized option"},
  };
  for (const Przypadek& c : zle) {
    const Wynik_programu w = Sprawdz(folder, {"proba1.txt", c.argument, "--help"});
    EXPECT_EQ(w.status, 2) << c.argument;
    EXPECT_EQ(w.wyjscie, "") << c.argument;
    std::string widoczny = c.argument;
    if (widoczny.find('\x1b') != std::string::npos) widoczny.replace(widoczny.find('\x1b'), 1, "\\x1b");
    EXPECT_EQ(w.bledy, "catalogue_check: " + std::string(c.blad) + " '" + widoczny +
                           "'; try 'catalogue_check --help'\n")
        << c.argument;
  }
  // The values it takes, each alone on a sound file.
  for (const char* dobry : {"-q", "--quiet", "--color", "--color=always", "--color=never", "--color=auto",
                            "--format=text", "--format=json", "-fmax-errors=0", "-fmax-errors=2147483647",
                            "-fno-diagnostics-show-caret", "--no-caret"}) {
    const Wynik_programu w = Sprawdz(folder, {dobry});
    EXPECT_EQ(w.status, 0) << dobry;
    EXPECT_EQ(w.bledy, "") << dobry;
  }
  // After "--" an option is a file's name; "-" is standard input wherever it stands.
  const Wynik_programu w = Sprawdz(folder, {"--", "-q"});
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.bledy, "catalogue_check: cannot read -q: No such file or directory\n");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

}  // namespace
