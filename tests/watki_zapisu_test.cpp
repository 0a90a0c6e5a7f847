// Saves from several threads at once: each thread saves a file of its own, again and again, with
// a table, a class map and registers of its own. Every save succeeds and leaves its complete
// file and nothing else. Under ThreadSanitizer (a build with -fsanitize=thread) the run also
// shows that the saves share no state unguarded, the temporary names' included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "wsparcie.h"

namespace {

// The builder's catalogue, loaded in the thread that makes it; then saved by another.
struct Katalog : Rejestry_testowe {
  explicit Katalog(const std::string& _plik) : plik(_plik) {
    tablica.Nadaj_mape_klas(&mapa);
    Wczytaj_tekst(tablica, plik);
  }
  const std::string plik;
  Mapa_bibl mapa{zasoby, pozycje, rezerwacje};
  Tablica_obiektow tablica;
};

TEST(WatkiZapisuTest, ThreadsSavingFilesOfTheirOwnAtOnceEachSaveEveryTime) {
  constexpr int watki = 4;
  constexpr int zapisy = 200;
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  Folder_tymczasowy folder;
  // Everything a thread uses is made before the threads start: the object IDs come from one
  // counter of the process, which only the loads here touch.
  std::vector<std::unique_ptr<Katalog>> katalogi;
  for (int i = 0; i < watki; ++i) katalogi.emplace_back(new Katalog(plik));
  std::vector<int> udane(watki, 0);
  std::vector<std::string> przyczyny(watki);
  std::vector<std::thread> watek;
  for (int i = 0; i < watki; ++i) {
    watek.emplace_back([&, i] {
      const std::string cel = folder / ("proba" + std::to_string(i) + ".txt");
      for (int k = 0; k < zapisy; ++k) {
        if (katalogi[i]->tablica.Zapisz(cel.c_str())) {
          ++udane[i];
        } else if (przyczyny[i].empty()) {
          przyczyny[i] = katalogi[i]->tablica.Podaj_przyczyne();
        }
      }
    });
  }
  for (std::thread& w : watek) w.join();
  std::string oczekiwana;
  for (int i = 0; i < watki; ++i) {
    EXPECT_EQ(udane[i], zapisy) << "thread " << i << ": " << przyczyny[i];
    const std::string nazwa = "proba" + std::to_string(i) + ".txt";
    EXPECT_EQ(Czytaj_plik(folder / nazwa), plik) << "thread " << i;
    oczekiwana += (i == 0 ? "" : " ") + nazwa;
  }
  EXPECT_EQ(folder.Zawartosc(), oczekiwana);
}

}  // namespace
