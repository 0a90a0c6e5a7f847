// The load of catalogues of 10^2 ... 3 x 10^4 objects through the catalogue's own class map,
// Mapa_bibl, which makes every title and copy of the file in its registers: a load must grow
// linearly with the objects, and leave the registers in the order the catalogue has always
// had (the titles and the copies each in the reverse of the file's order).
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "kol2_2.h"
#include "m_bibl.h"
#include "pomiar.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"

namespace pomiar {

Teksty_tytulu Tytul_katalogu(int i) {
  char nazwa[dl];
  char autor[dl];
  char isbn[dl];
  std::snprintf(nazwa, sizeof nazwa, "Tytul%05d", i);
  std::snprintf(autor, sizeof autor, "Autor%05d", (i * 7) % 100000);
  std::snprintf(isbn, sizeof isbn, "978%010d", i * 13);
  return {nazwa, autor, isbn};
}

namespace {

// The catalogue's registers, which delete their titles and copies when they go (the copies
// first, as the programs empty them).
struct Rejestry {
  Rejestry() = default;
  Rejestry(const Rejestry&) = delete;
  Rejestry& operator=(const Rejestry&) = delete;
  ~Rejestry() { Oproznij(); }
  void Oproznij() {
    pozycje.Usun_kolekcje();
    zasoby.Usun_kolekcje();
  }
  TKol3<TTytul> zasoby;
  TKol3<TPozycja> pozycje;
  TKol3<TRezerwacja> rezerwacje;
};

class Skala_katalogu : public Zbior {
 public:
  // The title register takes ID 1, title i ID i + 2, the copy register the next ID and copy j
  // the IDs after it, so that the file is the same in every run.
  explicit Skala_katalogu(int n) : tytuly(Tytuly_katalogu(n)), kopie(n - 2 - Tytuly_katalogu(n)) {
    zapisany.zasoby.Nadaj_obiekt_ID(1);
    for (int i = 0; i < tytuly; ++i) {
      const Teksty_tytulu t = Tytul_katalogu(i);
      TTytul* tytul = new TTytul(t.nazwa.c_str(), t.autor.c_str(), t.isbn.c_str(), &zapisany.pozycje,
                                 &zapisany.rezerwacje);
      tytul->Nadaj_obiekt_ID(static_cast<std::int16_t>(i + 2));
      zapisany.zasoby.Zmien(1);
      zapisany.zasoby.Wstaw(tytul, i);
    }
    zapisany.pozycje.Nadaj_obiekt_ID(static_cast<std::int16_t>(tytuly + 2));
    for (int j = 0; j < kopie; ++j) {
      TPozycja* pozycja = new TPozycja(Numer(j), zapisany.zasoby.Podaj_elem()[j % tytuly], nullptr);
      pozycja->Nadaj_obiekt_ID(static_cast<std::int16_t>(tytuly + 3 + j));
      zapisany.pozycje.Zmien(1);
      zapisany.pozycje.Wstaw(pozycja, j);
    }
    Utrwal("Catalogue_" + std::to_string(n), n);
  }

  void Zarejestruj(Tablica_obiektow& tablica) override {
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    zapisany.zasoby.Zarejestruj_w_tablicy(&tablica);
    zapisany.pozycje.Zarejestruj_w_tablicy(&tablica);
  }
  std::unique_ptr<Mapa_klas> Mapa_odczytu() override {
    return std::unique_ptr<Mapa_klas>(
        new (std::nothrow) Mapa_bibl(wczytany.zasoby, wczytany.pozycje, wczytany.rezerwacje));
  }
  void Oproznij() override { wczytany.Oproznij(); }

  // 1 when the registers of the loads hold every title and copy, each in the reverse of the
  // order it was saved in, a copy on the very title object of the load that it was saved on.
  int W_porzadku() const {
    if (wczytany.zasoby.Podaj_ile() != tytuly || wczytany.pozycje.Podaj_ile() != kopie) return 0;
    const TTytul* const* t = wczytany.zasoby.Podaj_elem();
    for (int i = 0; i < tytuly; ++i) {
      if (t[i]->Podaj_obiekt_ID() != zapisany.zasoby.Podaj_elem()[tytuly - 1 - i]->Podaj_obiekt_ID()) return 0;
    }
    const TPozycja* const* p = wczytany.pozycje.Podaj_elem();
    for (int j = 0; j < kopie; ++j) {
      const TPozycja* zapisana = zapisany.pozycje.Podaj_elem()[kopie - 1 - j];
      if (p[j]->Podaj_obiekt_ID() != zapisana->Podaj_obiekt_ID() ||
          p[j]->Podaj_tytul() != t[tytuly - 1 - (kopie - 1 - j) % tytuly]) {
        return 0;
      }
    }
    return 1;
  }

 private:
  const int tytuly;
  const int kopie;
  Rejestry zapisany;  // what is saved
  Rejestry wczytany;  // what the loads make
  Mapa_bibl mapa_zapisu{zapisany.zasoby, zapisany.pozycje, zapisany.rezerwacje};
};

// A new table of the catalogue's capacity and Odczytaj of its file through a Mapa_bibl, into
// empty registers. The class map is made before; the checks (the table writes the file again,
// the registers hold every object in the catalogue's order) and the deletion after.
double Odczyt(Zbior& z, std::string& blad) {
  const std::unique_ptr<Mapa_klas> mapa = z.Mapa_odczytu();
  if (mapa == nullptr) {
    blad = "no memory for the class map";
    return -1;
  }
  Stoper stoper;
  stoper.Start();
  Tablica_obiektow tablica(z.Pojemnosc());
  tablica.Nadaj_mape_klas(mapa.get());
  const int wczytany = tablica.Odczytaj(z.Plik().c_str());
  stoper.Stop();
  const int caly = wczytany && z.Wczytany_caly(tablica);
  const int w_porzadku = static_cast<const Skala_katalogu&>(z).W_porzadku();
  z.Oproznij();
  if (!caly) blad = "Odczytaj did not read the catalogue back";
  if (caly && !w_porzadku) blad = "the registers do not hold the catalogue in its order";
  return caly && w_porzadku ? stoper.Sekundy() : -1;
}

}  // namespace

Zbior& Katalog_skali(int n) {
  static std::unique_ptr<Skala_katalogu> katalogi[std::size(rozmiary_grafow)];
  std::size_t k = 0;
  while (k + 1 < std::size(rozmiary_grafow) && rozmiary_grafow[k] != n) ++k;
  if (katalogi[k] == nullptr) katalogi[k].reset(new Skala_katalogu(rozmiary_grafow[k]));
  return *katalogi[k];
}

void Zarejestruj_mape_bibl() {
  Dodaj_skale(
      "Catalogue/Load",
      [](int n) { return Na_zbiorze([n]() -> Zbior& { return Katalog_skali(n); }, Odczyt); }, true);
}

}  // namespace pomiar
