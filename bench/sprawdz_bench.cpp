// The check of an object file (Sprawdz_plik) beside a load of the same file: the 100-object
// table of the catalogue, and the graphs of 10^2 ... 3 x 10^4 objects, whose class and class
// map are a user's own, unknown to the check.
#include <memory>
#include <string>

#include "mapa_kl.h"
#include "pomiar.h"
#include "sprawdz.h"

namespace pomiar {

namespace {

// A check of the set's file as a program makes one: a class map that loads into empty
// containers, and a table of the set's capacity. The class map is made before, and the
// deletion of what the check made comes after.
double Sprawdzenie(Zbior& z, std::string& blad) {
  const std::unique_ptr<Mapa_klas> mapa = z.Mapa_odczytu();
  Wynik_sprawdzenia wynik;
  Stoper stoper;
  stoper.Start();
  const int zdrowy = Sprawdz_plik(z.Plik().c_str(), mapa.get(), z.Pojemnosc(), wynik);
  stoper.Stop();
  z.Oproznij();
  if (!zdrowy) {
    blad = "the check did not find the set's file sound";
    return -1;
  }
  return stoper.Sekundy();
}

}  // namespace

void Zarejestruj_sprawdzenie() {
  Dodaj("Check/Table100", Na_zbiorze(Katalog, Sprawdzenie));
  Dodaj_skale(
      "Check", [](int n) { return Na_zbiorze([n]() -> Zbior& { return Graf(n); }, Sprawdzenie); },
      true);
  // A check costs at most three loads of the same file.
  Dodaj_cel("Check/Table100", "Load/Table100", 3);
  for (const int n : rozmiary_grafow) {
    const std::string rozmiar = "/" + std::to_string(n);
    Dodaj_cel("Scale/Check" + rozmiar, "Scale/Load" + rozmiar, 3);
  }
}

}  // namespace pomiar
