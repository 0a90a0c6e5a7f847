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

Sprawdzony Sprawdz_katalog(const std::string& plik) {
  Rejestry_testowe r;
  Mapa_bibl mapa(r.zasoby, r.pozycje, r.rezerwacje);
  Sprawdzony s;
  s.zdrowy = Sprawdz_plik(plik.c_str(), &mapa, MAX_OB, s.wynik);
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

}  // namespace
