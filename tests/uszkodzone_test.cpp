// Damaged object files: every prefix of the builder's file and every byte of it overwritten by
// a character that matters to the scanner load without harm, and every link they yield is
// empty or names a live object of the load of the class the link expects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kol2_2.h"
#include "m_bibl.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"
#include "wsparcie.h"

namespace {

// Loads tekst into fresh registers, checks the links, saves what it got and loads that again.
// Returns a description of the first broken link, or "".
std::string Wczytaj_i_sprawdz(const std::string& tekst) {
  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
  std::string blad;
  {
    Mapa_bibl mapa(zasoby, pozycje, rezerwacje);
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    std::istringstream wejscie(tekst);
    tablica.Odtworz(wejscie);
    tablica.Odtworz_obiekty(wejscie);
    for (int i = 0; i < pozycje.Podaj_ile() && blad.empty(); ++i) {
      const TPozycja* pozycja = pozycje.Podaj_elem()[i];
      if (pozycja->Podaj_wypozyczenie() != nullptr) blad = "a copy is on a loan that was never loaded";
      const TTytul* tytul = pozycja->Podaj_tytul();
      if (tytul == nullptr) continue;
      bool zywy = false;
      for (int j = 0; j < zasoby.Podaj_ile(); ++j) zywy = zywy || zasoby.Podaj_elem()[j] == tytul;
      if (!zywy) blad = "a copy's title is not a title of this load";
    }
    for (int i = 0; i < zasoby.Podaj_ile() && blad.empty(); ++i) {
      if (std::string(zasoby.Podaj_elem()[i]->Podaj_nazwe()).size() >= dl) blad = "a text overran";
    }
    std::ostringstream zapis;
    tablica.Zachowaj(zapis);
    tablica.Zachowaj_obiekty(zapis);
    TKol3<TTytul> zasoby2;
    TKol3<TPozycja> pozycje2;
    Mapa_bibl mapa2(zasoby2, pozycje2, rezerwacje);
    Tablica_obiektow tablica2;
    tablica2.Nadaj_mape_klas(&mapa2);
    std::istringstream ponownie(zapis.str());
    tablica2.Odtworz(ponownie);
    tablica2.Odtworz_obiekty(ponownie);
    pozycje2.Usun_kolekcje();
    zasoby2.Usun_kolekcje();
  }
  pozycje.Usun_kolekcje();
  zasoby.Usun_kolekcje();
  return blad;
}

TEST(UszkodzonyPlikTest, EveryPrefixLoadsSafely) {
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  for (std::size_t dlugosc = 0; dlugosc <= plik.size(); ++dlugosc) {
    ASSERT_EQ(Wczytaj_i_sprawdz(plik.substr(0, dlugosc)), "") << "prefix of " << dlugosc << " bytes";
  }
}

TEST(UszkodzonyPlikTest, EveryByteOverwrittenLoadsSafely) {
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  const char znaki[] = {'<', '>', '\\', '\n', '-', '7', ' ', '\0', '\xff'};
  for (std::size_t i = 0; i < plik.size(); ++i) {
    for (char znak : znaki) {
      std::string uszkodzony = plik;
      uszkodzony[i] = znak;
      ASSERT_EQ(Wczytaj_i_sprawdz(uszkodzony), "")
          << "byte " << i << " overwritten by " << static_cast<int>(static_cast<unsigned char>(znak));
    }
  }
}

TEST(UszkodzonyPlikTest, GarbledFilesOfOurOwnLoadSafely) {
  const std::string przyklad = Czytaj_plik(Dane("przyklad.txt"));
  const std::string przypadki[] = {
      "",
      std::string(5000, '<'),
      std::string(5000, '>'),
      "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n" +
          std::string(200, 'x') + "\n",
      przyklad + przyklad,
      przyklad.substr(0, 200) + przyklad,
      "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n"
      "<Kod_klasy>3\n<Obiekt_ID><id>8\n<Kod_klasy>3\n<Obiekt_ID><id>8\n<Kod_klasy>2\n<Obiekt_ID>\n"
      "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n"
      "<Obiekt_ID><id>8\n<99999999999999999999\n<TTytul><id>-1\n<TWypozyczenie><id>8\n",
  };
  for (const std::string& przypadek : przypadki) {
    EXPECT_EQ(Wczytaj_i_sprawdz(przypadek), "") << przypadek.substr(0, 60);
  }
}

TEST(UszkodzonyPlikTest, MoreEntriesThanTheTableHoldsLoadSafely) {
  std::string plik = "<Definicja_obiektu>\n<Nazwa_klasy>Tablica_obiektow\n<Tablica_obiektow>\n";
  for (int i = 0; i < 300; ++i) plik += "<Kod_klasy>" + std::to_string(2 + i % 2) + "\n<Obiekt_ID><id>" + std::to_string(i) + "\n";
  plik += "<\\Tablica_obiektow>\n<\\Definicja_obiektu>\n";
  EXPECT_EQ(Wczytaj_i_sprawdz(plik), "");
}

}  // namespace
