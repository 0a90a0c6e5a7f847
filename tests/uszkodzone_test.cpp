// Damaged object files: every prefix of the builder's file and every byte of it overwritten by
// a character that matters to the scanner load without harm, and every link they yield is
// empty or names a live object of the load of the class the link expects.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "wsparcie.h"

namespace {

// Whether a save would write what the table holds: every object the load created is in the
// table, each under an ID of its own that is not -1, and the written text has every token
// (a text that would not read back fails the stream).
bool Do_zapisu(const Tablica_obiektow& tablica, const Rejestry_testowe& r,
               const std::ostringstream& zapis) {
  if (!zapis) return false;
  std::set<int> ID;
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    if (tablica[i]->Podaj_obiekt_ID() == -1 || !ID.insert(tablica[i]->Podaj_obiekt_ID()).second)
      return false;
  }
  const auto w_tablicy = [&](const PDC_Obiekt* obiekt) {
    return tablica.Obiekt_ID(obiekt->Podaj_obiekt_ID()) == obiekt;
  };
  for (int i = 0; i < r.zasoby.Podaj_ile(); ++i) {
    if (!w_tablicy(r.zasoby.Podaj_elem()[i])) return false;
  }
  for (int i = 0; i < r.pozycje.Podaj_ile(); ++i) {
    if (!w_tablicy(r.pozycje.Podaj_elem()[i])) return false;
  }
  return true;
}

// Loads tekst into fresh registers, checks the links, saves what it got and loads that again:
// when a save would write it, the second load gives the same catalogue, so that saving it again
// writes the same text. Returns a description of the first fault, or "".
std::string Wczytaj_i_sprawdz(const std::string& tekst) {
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  Wczytaj_tekst(tablica, tekst);
  for (int i = 0; i < r.pozycje.Podaj_ile(); ++i) {
    const TPozycja* pozycja = r.pozycje.Podaj_elem()[i];
    if (pozycja->Podaj_wypozyczenie() != nullptr) return "a copy is on a loan that was never loaded";
    const TTytul* tytul = pozycja->Podaj_tytul();
    if (tytul == nullptr) continue;
    bool zywy = false;
    for (int j = 0; j < r.zasoby.Podaj_ile(); ++j) zywy = zywy || r.zasoby.Podaj_elem()[j] == tytul;
    if (!zywy) return "a copy's title is not a title of this load";
  }
  for (int i = 0; i < r.zasoby.Podaj_ile(); ++i) {
    if (std::string(r.zasoby.Podaj_elem()[i]->Podaj_nazwe()).size() >= dl) return "a text overran";
  }
  std::ostringstream zapis;
  tablica.Zachowaj(zapis);
  tablica.Zachowaj_obiekty(zapis);
  Rejestry_testowe ponownie;
  Mapa_bibl nowa_mapa(ponownie.zasoby, ponownie.pozycje, ponownie.rezerwacje);
  Tablica_obiektow nowa_tablica;
  nowa_tablica.Nadaj_mape_klas(&nowa_mapa);
  Wczytaj_tekst(nowa_tablica, zapis.str());
  if (!Do_zapisu(tablica, r, zapis)) return "";
  if (nowa_tablica.Podaj_ile() != tablica.Podaj_ile())
    return "the saved file loads back with another number of objects";
  if (Zapisz_tekst(nowa_tablica) != zapis.str())
    return "the saved file loads back as another catalogue";
  return "";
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
