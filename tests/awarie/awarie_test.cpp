// The programs with their k-th allocation failing, and with every allocation from the k-th on
// failing, for every k up to the count of a clean run: they neither crash nor leak, and the
// file they write is either complete and correct or the earlier file untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "wsparcie.h"

namespace {

const std::string wczesniejszy = "earlier\n";


// Runs program in folder without a failure and returns how many allocations it made; every one
// of them must have been freed.
long Przydzialy(const char* program, const Folder_tymczasowy& folder) {
  const std::string raport = folder / ".raport";
  Zmienna awaria("KATALOG_AWARIA", "0");
  Zmienna plik_raportu("KATALOG_AWARIA_RAPORT", raport);
  const Wynik_programu wynik = Uruchom(program, folder.Sciezka());
  std::ifstream wejscie(raport);
  long przydzialy = 0, zywe = -1;
  wejscie >> przydzialy >> zywe;
  unlink(raport.c_str());
  EXPECT_EQ(wynik.status, 0) << wynik.bledy;
  EXPECT_EQ(zywe, 0);
  return przydzialy;
}

// Runs program in folder with its k-th allocation failing (tryb "+": and every later one).
Wynik_programu Uruchom_z_awaria(const char* program, const Folder_tymczasowy& folder, long k,
                                const char* tryb) {
  Zmienna awaria("KATALOG_AWARIA", std::to_string(k) + tryb);
  return Uruchom(program, folder.Sciezka());
}

TEST(AwariaPamieciTest, TheBuilderSurvivesEveryFailedAllocation) {
  const std::string oczekiwany = Czytaj_plik(Dane("proba1.txt"));
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("allocator_may_return_null=1"));
  // Saved to proba1.txt itself, and through a symbolic link, whose resolution allocates too.
  for (bool przez_dowiazanie : {false, true}) {
    // Makes the folder of one run: the earlier file, behind a link or not; returns its path.
    const auto przygotuj = [&](const Folder_tymczasowy& folder) {
      if (!przez_dowiazanie) {
        Zapisz_plik(folder / "proba1.txt", wczesniejszy);
        return folder / "proba1.txt";
      }
      mkdir((folder / "gdzie").c_str(), 0700);
      Zapisz_plik(folder / "gdzie/plik.txt", wczesniejszy);
      symlink("gdzie/plik.txt", (folder / "proba1.txt").c_str());
      return folder / "gdzie/plik.txt";
    };
    const std::string zawartosc = przez_dowiazanie ? "gdzie proba1.txt" : "proba1.txt";
    long przydzialy = 0;
    {
      Folder_tymczasowy folder;
      const std::string cel = przygotuj(folder);
      przydzialy = Przydzialy(KATALOG_AWARIA_BUILDER, folder);
      EXPECT_EQ(Czytaj_plik(cel), oczekiwany);
    }
    ASSERT_GT(przydzialy, 0);
    for (const char* tryb : {"", "+"}) {
      for (long k = 1; k <= przydzialy; ++k) {
        const std::string opis = "allocation " + std::to_string(k) + tryb + (przez_dowiazanie ? " through a link" : "");
        Folder_tymczasowy folder;
        const std::string cel = przygotuj(folder);
        const Wynik_programu wynik = Uruchom_z_awaria(KATALOG_AWARIA_BUILDER, folder, k, tryb);
        ASSERT_TRUE(wynik.status == 0 || wynik.status == 1) << opis << ": status " << wynik.status << "\n"
                                                            << wynik.bledy;
        const std::string plik = Czytaj_plik(cel);
        EXPECT_EQ(wynik.status == 1, plik == wczesniejszy) << opis;
        EXPECT_EQ(folder.Zawartosc(), zawartosc) << opis;
        if (przez_dowiazanie) {
          EXPECT_EQ(Zawartosc(folder / "gdzie"), "plik.txt") << opis;
        }
        if (plik != wczesniejszy && plik != oczekiwany) {
          // A smaller catalogue, for want of memory: its file must read back as it was saved.
          Uruchom(KATALOG_RELOADER, folder.Sciezka());
          EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), plik) << opis;
        }
      }
    }
  }
}

TEST(AwariaPamieciTest, TheReloaderSurvivesEveryFailedAllocation) {
  const std::string plik_wejscia = Czytaj_plik(Dane("proba1.txt"));
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("allocator_may_return_null=1"));
  long przydzialy = 0;
  {
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "proba1.txt", plik_wejscia);
    przydzialy = Przydzialy(KATALOG_AWARIA_RELOADER, folder);
    EXPECT_EQ(Czytaj_plik(folder / "proba2.txt"), plik_wejscia);
  }
  ASSERT_GT(przydzialy, 0);
  for (const char* tryb : {"", "+"}) {
    for (long k = 1; k <= przydzialy; ++k) {
      const std::string opis = "allocation " + std::to_string(k) + tryb;
      Folder_tymczasowy folder;
      Zapisz_plik(folder / "proba1.txt", plik_wejscia);
      Zapisz_plik(folder / "proba2.txt", wczesniejszy);
      const Wynik_programu wynik = Uruchom_z_awaria(KATALOG_AWARIA_RELOADER, folder, k, tryb);
      ASSERT_TRUE(wynik.status == 0 || wynik.status == 1) << opis << ": status " << wynik.status << "\n"
                                                          << wynik.bledy;
      const std::string plik = Czytaj_plik(folder / "proba2.txt");
      // A load that lost an object must not be saved as if it were the catalogue.
      EXPECT_TRUE(plik == wczesniejszy || plik == plik_wejscia) << opis << "\n" << plik;
      EXPECT_EQ(wynik.status == 0, plik == plik_wejscia) << opis << "\n" << wynik.bledy;
      EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), plik_wejscia) << opis;
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt proba2.txt") << opis;
    }
  }
}

TEST(AwariaPamieciTest, TheCheckerNeverGivesAWrongVerdictForWantOfMemory) {
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("allocator_may_return_null=1"));
  std::string uszkodzony = Czytaj_plik(Dane("proba1.txt"));
  uszkodzony.replace(uszkodzony.find("<4\n<TTytul><id>6"), 16, "<4\n<TTytul><id>3");
  struct Plik {
    const char* nazwa;
    std::string tresc;
    int status;          // without a failure
    const char* raport;  // and what it prints then
  };
  const Plik pliki[] = {
      {"a sound file", Czytaj_plik(Dane("proba1.txt")), 0, "proba1.txt: 2 collections, 4 titles, 4 copies\n"},
      {"a damaged file", uszkodzony, 1,
       "proba1.txt:82:13: error: copy 4: its link to its title names ID 3, the copy register, of class TKol1, which "
       "it does not link to; a copy links to a title of the catalogue, or to none with -1\n"
       "<TTytul><id>3\n"
       "            ^\n"
       "1 error generated.\n"},
  };
  for (const Plik& plik : pliki) {
    long przydzialy = 0;
    {
      Folder_tymczasowy folder;
      Zapisz_plik(folder / "proba1.txt", plik.tresc);
      const std::string raport = folder / ".raport";
      Zmienna awaria("KATALOG_AWARIA", "0");
      Zmienna plik_raportu("KATALOG_AWARIA_RAPORT", raport);
      const Wynik_programu wynik = Uruchom(KATALOG_AWARIA_CHECK, folder.Sciezka());
      EXPECT_EQ(wynik.status, plik.status) << plik.nazwa;
      EXPECT_EQ(wynik.wyjscie, plik.raport) << plik.nazwa;
      std::ifstream wejscie(raport);
      long zywe = -1;
      wejscie >> przydzialy >> zywe;
      EXPECT_EQ(zywe, 0) << plik.nazwa;
    }
    ASSERT_GT(przydzialy, 0);
    for (const char* tryb : {"", "+"}) {
      for (long k = 1; k <= przydzialy; ++k) {
        const std::string opis = std::string(plik.nazwa) + ", allocation " + std::to_string(k) + tryb;
        Folder_tymczasowy folder;
        Zapisz_plik(folder / "proba1.txt", plik.tresc);
        const Wynik_programu wynik = Uruchom_z_awaria(KATALOG_AWARIA_CHECK, folder, k, tryb);
        // The verdict it would give, or that it could not check the file: never another.
        ASSERT_TRUE(wynik.status == plik.status || wynik.status == 2)
            << opis << ": status " << wynik.status << "\n"
            << wynik.bledy;
        if (wynik.status == plik.status) {
          EXPECT_EQ(wynik.wyjscie, plik.raport) << opis;
          EXPECT_EQ(wynik.bledy, "") << opis;
        } else {
          EXPECT_EQ(wynik.wyjscie, "") << opis;
          EXPECT_EQ(wynik.bledy.rfind("catalogue_check: cannot read proba1.txt: ", 0), 0u)
              << opis << wynik.bledy;
          EXPECT_EQ(std::count(wynik.bledy.begin(), wynik.bledy.end(), '\n'), 1) << opis << wynik.bledy;
        }
        EXPECT_EQ(Czytaj_plik(folder / "proba1.txt"), plik.tresc) << opis;
        EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
      }
    }
  }
}

}  // namespace
