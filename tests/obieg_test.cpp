// Round trips over many generated catalogues: save, load into fresh registers and save again
// gives the same file byte for byte, and the loaded graph has the same IDs, texts, numbers and
// links as the saved one.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "wsparcie.h"

namespace {

// A small generator with a fixed sequence for each seed, the same on every platform.
class Losowanie {
 public:
  explicit Losowanie(std::uint32_t ziarno) : stan(ziarno * 2654435761u + 1) {}
  // A number in 0 ... n - 1.
  int Do(int n) {
    stan = stan * 1664525u + 1013904223u;
    return static_cast<int>((stan >> 8) % static_cast<std::uint32_t>(n));
  }
  // A word of 1 to 19 characters, none of them white space, some of them above 127.
  std::string Slowo() {
    std::string slowo(static_cast<std::size_t>(1 + Do(dl - 1)), ' ');
    for (char& znak : slowo) {
      znak = Do(8) == 0 ? static_cast<char>(128 + Do(128)) : static_cast<char>(33 + Do(94));
    }
    return slowo;
  }

 private:
  std::uint32_t stan;
};

template <class T>
void Na_poczatek(TKol1<T>& kolekcja, T* element) {
  ASSERT_EQ(kolekcja.Zmien(1), 1);
  kolekcja.Wstaw(element, 0);
}

// A catalogue of `tytuly` titles and `pozycje` copies: copy numbers unique, from the extremes
// of the 16-bit range too; a copy belongs to a random title, to the first one, or to none.
void Zbuduj(Rejestry_testowe& r, std::uint32_t ziarno, int tytuly, int pozycje) {
  Losowanie los(ziarno);
  for (int i = 0; i < tytuly; ++i) {
    Na_poczatek(r.zasoby, new TTytul(los.Slowo().c_str(), los.Slowo().c_str(), los.Slowo().c_str(),
                                     &r.pozycje, &r.rezerwacje));
  }
  std::set<int> numery;
  const int skrajne[] = {-32768, 32767, -1, 0};
  for (int i = 0; i < pozycje; ++i) {
    int numer = i < 4 && los.Do(2) == 0 ? skrajne[i] : los.Do(65536) - 32768;
    while (!numery.insert(numer).second) numer = los.Do(65536) - 32768;
    TTytul* tytul = nullptr;
    const int wybor = los.Do(10);
    if (tytuly > 0 && wybor < 7) tytul = r.zasoby.Podaj_elem()[los.Do(tytuly)];
    if (tytuly > 0 && wybor >= 7 && wybor < 9) tytul = r.zasoby.Podaj_elem()[0];
    Na_poczatek(r.pozycje, new TPozycja(static_cast<std::int16_t>(numer), tytul, nullptr));
  }
  if (los.Do(2) == 0) r.zasoby.Sortuj(Porownaj_wg_Tytulu);
  if (los.Do(2) == 0) r.pozycje.Sortuj(Porownaj_wg_Numeru);
}

// The saved and the loaded table hold the same graph, entry by entry.
void Porownaj(const Tablica_obiektow& zapisana, const Tablica_obiektow& wczytana, const Rejestry_testowe& r,
              const std::string& opis) {
  ASSERT_EQ(wczytana.Podaj_ile(), zapisana.Podaj_ile()) << opis;
  for (int i = 0; i < zapisana.Podaj_ile(); ++i) {
    const PDC_Obiekt* a = zapisana[i];
    const PDC_Obiekt* b = wczytana[i];
    ASSERT_EQ(b->Podaj_kod_klasy(), a->Podaj_kod_klasy()) << opis << " entry " << i;
    ASSERT_EQ(b->Podaj_obiekt_ID(), a->Podaj_obiekt_ID()) << opis << " entry " << i;
    if (const auto* tytul = dynamic_cast<const TTytul*>(a)) {
      const auto* wczytany = dynamic_cast<const TTytul*>(b);
      EXPECT_STREQ(wczytany->Podaj_nazwe(), tytul->Podaj_nazwe()) << opis << " entry " << i;
      EXPECT_STREQ(wczytany->Podaj_autora(), tytul->Podaj_autora()) << opis << " entry " << i;
      EXPECT_STREQ(wczytany->Podaj_ISBN(), tytul->Podaj_ISBN()) << opis << " entry " << i;
      EXPECT_EQ(wczytany->Podaj_pozycje(), &r.pozycje) << opis << " entry " << i;
    } else if (const auto* pozycja = dynamic_cast<const TPozycja*>(a)) {
      const auto* wczytana_pozycja = dynamic_cast<const TPozycja*>(b);
      EXPECT_EQ(wczytana_pozycja->Podaj_Numer(), pozycja->Podaj_Numer()) << opis << " entry " << i;
      EXPECT_EQ(wczytana_pozycja->Podaj_wypozyczenie(), nullptr) << opis << " entry " << i;
      const TTytul* jej_tytul = pozycja->Podaj_tytul();
      // The very title object of this load that has the saved title's ID, or none.
      const PDC_Obiekt* oczekiwany =
          jej_tytul != nullptr ? wczytana.Obiekt_ID(jej_tytul->Podaj_obiekt_ID()) : nullptr;
      EXPECT_EQ(wczytana_pozycja->Podaj_tytul(), oczekiwany) << opis << " entry " << i;
    }
  }
}

void Obieg(std::uint32_t ziarno, int tytuly, int pozycje) {
  const std::string opis = "seed " + std::to_string(ziarno) + ", " + std::to_string(tytuly) +
                           " titles, " + std::to_string(pozycje) + " copies";
  Folder_tymczasowy folder;
  Rejestry_testowe oryginal;
  Zbuduj(oryginal, ziarno, tytuly, pozycje);
  Mapa_bibl mapa(oryginal.zasoby, oryginal.pozycje, oryginal.rezerwacje);
  Tablica_obiektow zapisana;
  zapisana.Nadaj_mape_klas(&mapa);
  oryginal.zasoby.Zarejestruj_w_tablicy(&zapisana);
  oryginal.pozycje.Zarejestruj_w_tablicy(&zapisana);
  ASSERT_EQ(zapisana.Zapisz((folder / "1.txt").c_str()), 1) << opis << ": " << zapisana.Podaj_przyczyne();

  Rejestry_testowe kopia;
  Mapa_bibl nowa_mapa(kopia.zasoby, kopia.pozycje, kopia.rezerwacje);
  Tablica_obiektow wczytana;
  wczytana.Nadaj_mape_klas(&nowa_mapa);
  ASSERT_EQ(wczytana.Odczytaj((folder / "1.txt").c_str()), 1) << opis;
  ASSERT_EQ(wczytana.Zapisz((folder / "2.txt").c_str()), 1) << opis;
  ASSERT_EQ(Czytaj_plik(folder / "2.txt"), Czytaj_plik(folder / "1.txt")) << opis;
  EXPECT_EQ(kopia.zasoby.Podaj_ile(), tytuly) << opis;
  EXPECT_EQ(kopia.pozycje.Podaj_ile(), pozycje) << opis;
  Porownaj(zapisana, wczytana, kopia, opis);
}

TEST(ObiegTest, CataloguesAtTheEdgesComeBackAsTheyWereSaved) {
  const int rozmiary[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 20}, {49, 49}, {98, 0}, {0, 98}, {60, 38}};
  std::uint32_t ziarno = 1000;
  for (const auto& rozmiar : rozmiary) Obieg(ziarno++, rozmiar[0], rozmiar[1]);
}

TEST(ObiegTest, GeneratedCataloguesComeBackAsTheyWereSaved) {
  for (std::uint32_t ziarno = 1; ziarno <= 150; ++ziarno) {
    Losowanie los(ziarno);
    const int tytuly = los.Do(MAX_OB - 1);
    Obieg(ziarno, tytuly, los.Do(MAX_OB - 1 - tytuly));
  }
}

}  // namespace
