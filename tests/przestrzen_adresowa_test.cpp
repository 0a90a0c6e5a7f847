// Both programs in an address space too small for them, from outside (prlimit --as), at every
// limit from one under which they cannot even be loaded to one under which they run through:
// each ends with its status, never by a signal (an allocation that fails must not abort).
#include <gtest/gtest.h>

#include <string>

#include "programy.h"
#include "wsparcie.h"

namespace {

// Status 127 is the dynamic loader's when the libraries or their thread data do not fit: the
// program did not start (neither program exits with it).
bool Nie_wystartowal(const Wynik_programu& wynik) { return wynik.status == 127; }

TEST(PrzestrzenAdresowaTest, BothProgramsEndWithAStatusAndAMessageInAnyTightAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory at start: no program starts under an "
                  "address-space limit";
#endif
  constexpr long krok = 16 << 10;
  for (const Program& program : programy) {
    const std::string oczekiwany = Czytaj_plik(Dane("proba1.txt"));
    const std::string transkrypt = Czytaj_plik(Dane(program.transkrypt));
    long przebiegi = 0, bez_pamieci = 0;
    long pierwszy_udany = -1;
    // Until 1 MiB past the first limit under which the program ran through.
    for (long limit = 1 << 20;
         limit <= (256L << 20) && (pierwszy_udany < 0 || limit <= pierwszy_udany + (1 << 20));
         limit += krok) {
      Folder_tymczasowy folder;
      Przygotuj(program, folder);
      Opcje_uruchomienia opcje;
      opcje.przed = {"prlimit", "--as=" + std::to_string(limit)};
      const Wynik_programu wynik = Uruchom(program.sciezka, folder.Sciezka(), opcje);
      if (Nie_wystartowal(wynik)) continue;
      ++przebiegi;
      const std::string opis = std::string(program.nazwa) + " under " + std::to_string(limit >> 10) + " KiB";
      ASSERT_TRUE(wynik.status == 0 || wynik.status == 1) << opis << ": status " << wynik.status << "\n"
                                                          << wynik.bledy;
      const std::string cel = folder / program.cel;
      if (wynik.status == 1) {
        ++bez_pamieci;
        EXPECT_NE(wynik.bledy, "") << opis;
        // What it wrote, if anything, is the catalogue.
        if (Istnieje(cel)) {
          EXPECT_EQ(Czytaj_plik(cel), oczekiwany) << opis;
        }
      } else {
        EXPECT_EQ(wynik.wyjscie, transkrypt) << opis;
        EXPECT_EQ(Czytaj_plik(cel), oczekiwany) << opis;
        if (pierwszy_udany < 0) pierwszy_udany = limit;
      }
    }
    ASSERT_GE(pierwszy_udany, 0) << program.nazwa << " never ran through";
    RecordProperty(std::string(program.nazwa) + "_runs_out_of_memory",
                   std::to_string(bez_pamieci) + " of " + std::to_string(przebiegi));
  }
}

}  // namespace
