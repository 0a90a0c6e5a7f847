// The object file does not depend on the locale: numbers are written and read as plain decimals
// and white space is that of the classic "C" locale, whatever the global locale or the one a
// stream is imbued with.
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "wsparcie.h"

namespace {

// Groups digits in threes with a comma, as many locales do: 1234 is formatted as "1,234".
struct Grupowanie : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
};

// Classifies the letter 'k' as white space besides the usual ones.
struct Biale_k : std::ctype<char> {
  Biale_k() : std::ctype<char>(Tablica()) {}
  static const mask* Tablica() {
    static mask tablica[table_size];
    std::copy(classic_table(), classic_table() + table_size, tablica);
    tablica[static_cast<unsigned char>('k')] |= space;
    return tablica;
  }
};

// Makes the global locale one that groups digits while the test runs, and gives the earlier
// one back.
struct Lokalizacja : ::testing::Test {
  Lokalizacja() : poprzednia(std::locale::global(std::locale(std::locale::classic(), new Grupowanie))) {}
  ~Lokalizacja() override { std::locale::global(poprzednia); }

  std::locale poprzednia;
};

// A title (ID 4321) with two copies: 1234 (ID 2345) and -32768 (ID 32767), in registers with
// IDs 1002 and 1003: every number that a grouping locale would change.
struct Katalog_liczb : Rejestry_testowe {
  Katalog_liczb() {
    zasoby.Nadaj_obiekt_ID(1002);
    pozycje.Nadaj_obiekt_ID(1003);
    TTytul* tytul = new TTytul("Tytul1234", "Kowalski", "83-1000", &pozycje, &rezerwacje);
    tytul->Nadaj_obiekt_ID(4321);
    zasoby.Zmien(1);
    zasoby.Wstaw(tytul, 0);
    const std::int16_t numery[] = {1234, -32768};
    const std::int16_t id[] = {2345, 32767};
    for (int i = 0; i < 2; ++i) {
      TPozycja* pozycja = new TPozycja(numery[i], tytul, nullptr);
      pozycja->Nadaj_obiekt_ID(id[i]);
      pozycje.Zmien(1);
      pozycje.Wstaw(pozycja, i);
    }
  }
};

// Loads tekst from a stream imbued with lokalizacja and describes what the registers got.
std::string Wczytaj(const std::string& tekst, const std::locale& lokalizacja) {
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  std::istringstream wejscie(tekst);
  wejscie.imbue(lokalizacja);
  tablica.Odtworz(wejscie);
  tablica.Odtworz_obiekty(wejscie);
  std::ostringstream opis;
  opis.imbue(std::locale::classic());
  for (int i = 0; i < r.zasoby.Podaj_ile(); ++i) {
    const TTytul* t = r.zasoby.Podaj_elem()[i];
    opis << t->Podaj_obiekt_ID() << ' ' << t->Podaj_nazwe() << ' ' << t->Podaj_autora() << ' '
         << t->Podaj_ISBN() << ';';
  }
  for (int i = 0; i < r.pozycje.Podaj_ile(); ++i) {
    const TPozycja* p = r.pozycje.Podaj_elem()[i];
    opis << p->Podaj_obiekt_ID() << ' ' << p->Podaj_Numer() << ' '
         << (p->Podaj_tytul() != nullptr ? p->Podaj_tytul()->Podaj_obiekt_ID() : -1) << ';';
  }
  return opis.str();
}

// What the registers hold after the file is read back (copies in reverse of their saved order).
const char* const wczytany = "4321 Tytul1234 Kowalski 83-1000;32767 -32768 4321;2345 1234 4321;";

TEST_F(Lokalizacja, StreamsOfAGroupingLocaleGetPlainDecimalsAndGiveThemBack) {
  Katalog_liczb k;
  Mapa_bibl mapa(k.zasoby, k.pozycje, k.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  k.zasoby.Zarejestruj_w_tablicy(&tablica);
  k.pozycje.Zarejestruj_w_tablicy(&tablica);
  std::ostringstream wyjscie;  // takes the global locale, and is imbued with it once more
  wyjscie.imbue(std::locale());
  tablica.Zachowaj(wyjscie);
  tablica.Zachowaj_obiekty(wyjscie);
  EXPECT_EQ(wyjscie.str(), Czytaj_plik(Dane("lokalizacja.txt")));
  EXPECT_EQ(Wczytaj(wyjscie.str(), std::locale()), wczytany);
}

TEST_F(Lokalizacja, ASaveAndALoadThroughFilesKeepEveryNumber) {
  Katalog_liczb k;
  Folder_tymczasowy folder;
  {
    Mapa_bibl mapa(k.zasoby, k.pozycje, k.rezerwacje);
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    k.zasoby.Zarejestruj_w_tablicy(&tablica);
    k.pozycje.Zarejestruj_w_tablicy(&tablica);
    ASSERT_EQ(tablica.Zapisz((folder / "proba1.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  }
  EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), Czytaj_plik(Dane("lokalizacja.txt")));
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  ASSERT_EQ(tablica.Odczytaj((folder / "proba1.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  ASSERT_EQ(r.pozycje.Podaj_ile(), 2);
  EXPECT_EQ(r.pozycje.Podaj_elem()[0]->Podaj_Numer(), -32768);
  EXPECT_EQ(r.pozycje.Podaj_elem()[1]->Podaj_Numer(), 1234);
}

TEST(LokalizacjaZnakow, ATitleIsReadWithTheClassicWhiteSpaceWhateverTheStreamsCtype) {
  // With the stream's ctype, "Kowalski" would end at its 'k' and the rest of the file would be
  // read out of step.
  const std::locale biale_k(std::locale::classic(), new Biale_k);
  EXPECT_EQ(Wczytaj(Czytaj_plik(Dane("lokalizacja.txt")), biale_k), wczytany);
}

}  // namespace
