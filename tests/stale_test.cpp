// The object file's vocabulary: every label text, class name and class code, pinned, since the
// files already written are read back by them.
#include <gtest/gtest.h>

#include <cstdint>

#include "kol2_2.h"
#include "m_bibl.h"
#include "mapa_kl.h"
#include "stale_katalogu.h"
#include "stale_pliku.h"
#include "tklient5.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"
#include "twyp1.h"

namespace {

// Passes only while each constant still spells the literal beside it. Renaming a label therefore
// fails here, even where the rest of the program would follow the new constant.
TEST(StaleTest, EveryLabelTextAndClassNameIsTheOneFilesHold) {
  struct Przypadek {
    const char* nazwa;
    const char* stala;
    // Typed out as a literal, not taken from the constant, so that the two can disagree. In the
    // closing labels "\\" is one backslash in the text.
    const char* tekst;
  };
  // "Tablica_obiektow" and "TTytul" each stand here twice, as a label and as a class name, so a
  // change to either constant alone is caught.
  const Przypadek przypadki[] = {
      {"Etykieta::Definicja_obiektu", Etykieta::Definicja_obiektu, "Definicja_obiektu"},
      {"Etykieta::Koniec_definicji", Etykieta::Koniec_definicji, "\\Definicja_obiektu"},
      {"Etykieta::Nazwa_klasy", Etykieta::Nazwa_klasy, "Nazwa_klasy"},
      {"Etykieta::Tablica_obiektow", Etykieta::Tablica_obiektow, "Tablica_obiektow"},
      {"Etykieta::Koniec_tablicy", Etykieta::Koniec_tablicy, "\\Tablica_obiektow"},
      {"Etykieta::Kod_klasy", Etykieta::Kod_klasy, "Kod_klasy"},
      {"Etykieta::Obiekt_ID", Etykieta::Obiekt_ID, "Obiekt_ID"},
      {"Etykieta::Id", Etykieta::Id, "id"},
      {"Etykieta::Tytul", Etykieta::Tytul, "TTytul"},
      {"Etykieta::Wypozyczenie", Etykieta::Wypozyczenie, "TWypozyczenie"},
      {"Nazwa_klasy::Tablica_obiektow", Nazwa_klasy::Tablica_obiektow, "Tablica_obiektow"},
      {"Nazwa_klasy::Kolekcja", Nazwa_klasy::Kolekcja, "TKol1"},
      {"Nazwa_klasy::Tytul", Nazwa_klasy::Tytul, "TTytul"},
      {"Nazwa_klasy::Pozycja", Nazwa_klasy::Pozycja, "TPozycja"},
  };
  // Compares characters, not pointers, and goes on after a mismatch, so one run names every
  // changed text.
  for (const Przypadek& c : przypadki) EXPECT_STREQ(c.stala, c.tekst) << c.nazwa;
}

TEST(StaleTest, EveryClassCodeIsTheOneFilesHoldAndTheClassesReturnThem) {
  TKol3<TTytul> kolekcja;
  // Null links and empty texts are enough here, since the objects are only asked for their class
  // code.
  TTytul tytul("", "", "", nullptr, nullptr);
  TPozycja pozycja(0, nullptr, nullptr);
  TWypozyczenie wypozyczenie(nullptr, nullptr);
  TRezerwacja rezerwacja(nullptr, nullptr);
  TDane_klienta klient(0, "", "", "", "", nullptr, nullptr);
  const Mapa_klas mapa;
  struct Przypadek {
    const char* nazwa;
    std::int16_t stala;
    int wartosc;
    std::int16_t klasy;  // what the class itself gives
  };
  // Code 0 is asked of the class map, the other six of an object of the class.
  const Przypadek przypadki[] = {
      {"Kod_klasy::Tablica_obiektow", Kod_klasy::Tablica_obiektow, 0, mapa.Kod_klasy_tablicy()},
      {"Kod_klasy::Kolekcja", Kod_klasy::Kolekcja, 1, kolekcja.Podaj_kod_klasy()},
      {"Kod_klasy::Tytul", Kod_klasy::Tytul, 2, tytul.Podaj_kod_klasy()},
      {"Kod_klasy::Pozycja", Kod_klasy::Pozycja, 3, pozycja.Podaj_kod_klasy()},
      {"Kod_klasy::Wypozyczenie", Kod_klasy::Wypozyczenie, 4, wypozyczenie.Podaj_kod_klasy()},
      {"Kod_klasy::Rezerwacja", Kod_klasy::Rezerwacja, 5, rezerwacja.Podaj_kod_klasy()},
      {"Kod_klasy::Dane_klienta", Kod_klasy::Dane_klienta, 6, klient.Podaj_kod_klasy()},
  };
  for (const Przypadek& c : przypadki) {
    EXPECT_EQ(c.stala, c.wartosc) << c.nazwa;
    // Checked against the number, not the constant: if Kod_klasy::Pozycja and TPozycja both moved
    // from 3 to 8, they would still agree with each other, but both checks would fail.
    EXPECT_EQ(c.klasy, c.wartosc) << c.nazwa;
  }
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  // The map built over the three collections must give the table the same code 0 as the plain
  // Mapa_klas above.
  EXPECT_EQ(Mapa_bibl(kolekcja, pozycje, rezerwacje).Kod_klasy_tablicy(), 0);
}

}  // namespace
