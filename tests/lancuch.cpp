// A chain of 32,000 objects, each of which registers the next, registered, saved to lancuch.txt
// in the current folder, loaded and saved again; run by lancuch_test under a small stack.
// Exits with 0 when the loaded chain is the saved one and both files are alike; otherwise says
// what differs and exits with 1. With the argument "rekurencja" it walks the chain by a
// recursion of its own instead, which the stack limit must end.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "mapa_testowa.h"
#include "wsparcie.h"

namespace {

constexpr int dlugosc = 32000;

// Registers the next link, then counts the walk: the call is not the last thing done, so it
// cannot become a jump.
struct Ogniwo : Punkt {
  void Zarejestruj_powiazania(Tablica_obiektow* tablica) override {
    if (sasiad != nullptr) sasiad->Zarejestruj_w_tablicy(tablica);
    ++obejscia;
  }
  static inline long obejscia = 0;
};

// The depth of the chain from `ogniwo` on, by recursion: each level keeps a frame until the
// levels below return.
__attribute__((noinline)) int Glebokosc(const Punkt* ogniwo) {
  if (ogniwo == nullptr) return 0;
  volatile char ramka[64] = {};
  const int nizej = Glebokosc(ogniwo->sasiad);
  return 1 + nizej + ramka[0];
}

int Blad(const char* co, const char* przyczyna = "") {
  std::fprintf(stderr, "lancuch: %s %s\n", co, przyczyna);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::unique_ptr<Ogniwo>> lancuch;
  for (int i = 0; i < dlugosc; ++i) lancuch.push_back(std::make_unique<Ogniwo>());
  for (int i = 0; i < dlugosc; ++i) {
    lancuch[i]->wartosc = static_cast<std::int16_t>(i % 20000 - 10000);
    if (i + 1 < dlugosc) lancuch[i]->sasiad = lancuch[i + 1].get();
  }
  if (argc > 1 && std::strcmp(argv[1], "rekurencja") == 0) {
    return Glebokosc(lancuch[0].get()) == dlugosc ? 0 : 1;
  }

  Mapa_testowa mapa;
  Tablica_obiektow tablica(dlugosc);
  tablica.Nadaj_mape_klas(&mapa);
  lancuch[0]->Zarejestruj_w_tablicy(&tablica);
  if (tablica.Podaj_ile() != dlugosc || Ogniwo::obejscia != dlugosc) {
    return Blad("the chain was not registered whole");
  }
  for (int i = 0; i < dlugosc; ++i) {
    if (tablica[i] != lancuch[i].get()) return Blad("the chain was registered out of order");
  }
  if (!tablica.Zapisz("lancuch.txt")) return Blad("the save failed:", tablica.Podaj_przyczyne());

  Mapa_testowa druga_mapa;
  Tablica_obiektow wczytana(dlugosc);
  wczytana.Nadaj_mape_klas(&druga_mapa);
  if (!wczytana.Odczytaj("lancuch.txt")) return Blad("the load failed:", wczytana.Podaj_przyczyne());
  const TKol4<Punkt>& punkty = druga_mapa.punkty;
  if (punkty.Podaj_ile() != dlugosc) return Blad("the load did not give the chain whole");
  for (int i = 0; i < dlugosc; ++i) {
    const Punkt* punkt = punkty.Podaj(i);
    if (punkt->Podaj_obiekt_ID() != lancuch[i]->Podaj_obiekt_ID() || punkt->wartosc != lancuch[i]->wartosc ||
        punkt->sasiad != (i + 1 < dlugosc ? punkty.Podaj(i + 1) : nullptr)) {
      return Blad("a loaded link differs from the saved one");
    }
  }
  if (!wczytana.Zapisz("lancuch2.txt")) return Blad("the second save failed:", wczytana.Podaj_przyczyne());
  if (Czytaj_plik("lancuch2.txt") != Czytaj_plik("lancuch.txt")) return Blad("the second save differs");
  return 0;
}
