// The check of an object file against a load of the same file, on catalogues of 10^2 to
// 3 x 10^4 objects: a program of its own (sprawdz_bench). Its catalogues use the catalogue's
// formats and a class map that appends what it makes, so that the load itself grows linearly
// and the check's own cost shows; each file is made and saved once, in a scratch folder.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "f_kol.h"
#include "f_poz.h"
#include "f_tyt4.h"
#include "form_tob.h"
#include "kol2_3.h"
#include "mapa_kl.h"
#include "sprawdz.h"
#include "tab_ob.h"
#include "tpoz3.h"
#include "trez1.h"
#include "ttytul4.h"

namespace {

constexpr int rozmiary[] = {100, 1000, 10000, 30000};

// Titles and copies, owned: emptied when it goes.
struct Katalog {
  Katalog() = default;
  ~Katalog() {
    pozycje.Usun_kolekcje();
    tytuly.Usun_kolekcje();
  }
  Katalog(const Katalog&) = delete;
  Katalog& operator=(const Katalog&) = delete;

  TKol4<TTytul> tytuly;
  TKol4<TPozycja> pozycje;
  TKol4<TRezerwacja> rezerwacje;
};

template <class T>
bool Dopisz(TKol4<T>& kolekcja, T* element) {
  if (element == nullptr || !kolekcja.Zmien(1)) {
    delete element;
    return false;
  }
  return kolekcja.Wstaw(element, kolekcja.Podaj_ile()) == 1;
}

// The catalogue's four formats; the first collection of a file is the titles, later ones the
// copies, and every title and copy is appended to its collection.
class Mapa_katalogu : public Mapa_klas {
 public:
  explicit Mapa_katalogu(Katalog& _katalog) : katalog(_katalog) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_kolekcji, 1);
    Dodaj_format(new (std::nothrow) Format_tytulu, 2);
    Dodaj_format(new (std::nothrow) Format_pozycji, 3);
  }

  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy, Tablica_obiektow* tablica) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1) {
      obiekt = kolekcje++ == 0 ? static_cast<PDC_Obiekt*>(&katalog.tytuly) : &katalog.pozycje;
    } else if (kod_klasy == 2) {
      TTytul* tytul = new (std::nothrow) TTytul("", "", "", &katalog.pozycje, &katalog.rezerwacje);
      if (Dopisz(katalog.tytuly, tytul)) obiekt = tytul;
    } else if (kod_klasy == 3) {
      TPozycja* pozycja = new (std::nothrow) TPozycja(0, nullptr, nullptr);
      if (Dopisz(katalog.pozycje, pozycja)) obiekt = pozycja;
    } else {
      return;
    }
    if (obiekt == nullptr) {
      tablica->Zglos_brak_obiektu();
      return;
    }
    obiekt->Nadaj_obiekt_ID(ID_obiektu);
    tablica->Zarejestruj_obiekt(ID_obiektu, obiekt);
  }

 private:
  Katalog& katalog;
  int kolekcje = 0;
};

std::string folder;

std::string Plik(int rozmiar) { return folder + "/katalog" + std::to_string(rozmiar) + ".txt"; }

// A catalogue of rozmiar objects: its two collections, half the rest titles and the other
// half copies, copy i of title i, saved.
bool Zapisz_katalog(int rozmiar) {
  Katalog katalog;
  const int tytuly = (rozmiar - 2) / 2;
  for (int i = 0; i < tytuly; ++i) {
    const std::string numer = std::to_string(i);
    const std::string nazwa = "Tytul" + numer;
    const std::string autor = "Autor" + numer;
    const std::string isbn = "ISBN" + numer;
    if (!Dopisz(katalog.tytuly, new (std::nothrow) TTytul(nazwa.c_str(), autor.c_str(), isbn.c_str(),
                                                          &katalog.pozycje, &katalog.rezerwacje))) {
      return false;
    }
  }
  for (int i = 0; i < rozmiar - 2 - tytuly; ++i) {
    if (!Dopisz(katalog.pozycje, new (std::nothrow) TPozycja(static_cast<std::int16_t>(i),
                                                             katalog.tytuly.Podaj(i % tytuly), nullptr))) {
      return false;
    }
  }
  Mapa_katalogu mapa(katalog);
  Tablica_obiektow tablica(rozmiar);
  tablica.Nadaj_mape_klas(&mapa);
  katalog.tytuly.Zarejestruj_w_tablicy(&tablica);
  katalog.pozycje.Zarejestruj_w_tablicy(&tablica);
  if (!tablica.Zapisz(Plik(rozmiar).c_str())) {
    std::fprintf(stderr, "sprawdz_bench: cannot save %s: %s\n", Plik(rozmiar).c_str(),
                 tablica.Podaj_przyczyne());
    return false;
  }
  return true;
}

using Zegar = std::chrono::steady_clock;

// A load of the file as a program makes one (a table of its size, a fresh map, Odczytaj), or
// its check with a table of the same size and a fresh map: the seconds it took, without the
// deletion of what it made; 0 when the load failed or the file is not sound.
double Czas(bool sprawdzenie, int rozmiar) {
  const std::string plik = Plik(rozmiar);
  Katalog katalog;
  Mapa_katalogu mapa(katalog);
  const Zegar::time_point poczatek = Zegar::now();
  bool udany;
  if (sprawdzenie) {
    Wynik_sprawdzenia wynik;
    udany = Sprawdz_plik(plik.c_str(), &mapa, rozmiar, wynik) == 1;
  } else {
    Tablica_obiektow tablica(rozmiar);
    tablica.Nadaj_mape_klas(&mapa);
    udany = tablica.Odczytaj(plik.c_str()) == 1;
  }
  const std::chrono::duration<double> czas = Zegar::now() - poczatek;
  return udany ? czas.count() : 0;
}

// Loads alone (odczyt), checks alone (sprawdzenie), or the two in turn with the ratio of their
// times, so that the ratio is measured in the same conditions for both.
void BM_Pomiar(benchmark::State& stan, bool odczyt, bool sprawdzenie) {
  const int rozmiar = static_cast<int>(stan.range(0));
  double odczyty = 0;
  double sprawdzenia = 0;
  for (auto _ : stan) {
    const double czas_odczytu = odczyt ? Czas(false, rozmiar) : 0;
    const double czas_sprawdzenia = sprawdzenie ? Czas(true, rozmiar) : 0;
    if ((odczyt && czas_odczytu == 0) || (sprawdzenie && czas_sprawdzenia == 0)) {
      stan.SkipWithError("the load failed, or the file is not sound");
    }
    odczyty += czas_odczytu;
    sprawdzenia += czas_sprawdzenia;
    stan.SetIterationTime(czas_odczytu + czas_sprawdzenia);
  }
  if (odczyt && sprawdzenie) stan.counters["check_per_load"] = odczyty > 0 ? sprawdzenia / odczyty : 0;
}

// A stream buffer that keeps nothing: what a write through the framework's writers costs by
// itself, whatever is done with what they write.
class Bufor_pusty : public std::streambuf {
 protected:
  int_type overflow(int_type znak) override {
    setp(dane, dane + sizeof dane);
    return traits_type::not_eof(znak);
  }

 private:
  char dane[4096];
};

// A load, then a save of what it loaded into a buffer that keeps nothing, each timed, with the
// ratio of their times: the floor of a check that writes the loaded table again.
void BM_Zapis_do_odczytu(benchmark::State& stan) {
  const int rozmiar = static_cast<int>(stan.range(0));
  double odczyty = 0;
  double zapisy = 0;
  for (auto _ : stan) {
    Katalog katalog;
    Mapa_katalogu mapa(katalog);
    const Zegar::time_point poczatek = Zegar::now();
    Tablica_obiektow tablica(rozmiar);
    tablica.Nadaj_mape_klas(&mapa);
    if (!tablica.Odczytaj(Plik(rozmiar).c_str())) stan.SkipWithError("the load failed");
    const Zegar::time_point po_odczycie = Zegar::now();
    Bufor_pusty bufor;
    std::ostream wy(&bufor);
    tablica.Zachowaj(wy);
    tablica.Zachowaj_obiekty(wy);
    wy.flush();
    const std::chrono::duration<double> odczyt = po_odczycie - poczatek;
    const std::chrono::duration<double> zapis = Zegar::now() - po_odczycie;
    odczyty += odczyt.count();
    zapisy += zapis.count();
    stan.SetIterationTime(odczyt.count() + zapis.count());
  }
  stan.counters["write_per_load"] = odczyty > 0 ? zapisy / odczyty : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string wzor = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/sprawdz_bench.XXXXXX";
  if (mkdtemp(&wzor[0]) == nullptr) {
    std::perror("sprawdz_bench: mkdtemp");
    return 1;
  }
  folder = wzor;
  benchmark::Initialize(&argc, argv);
  int status = benchmark::ReportUnrecognizedArguments(argc, argv) ? 1 : 0;
  for (int rozmiar : rozmiary) {
    if (status == 0 && !Zapisz_katalog(rozmiar)) status = 1;
  }
  if (status == 0) {
    struct Pomiar {
      const char* nazwa;
      bool odczyt, sprawdzenie;
    };
    for (const Pomiar& p : {Pomiar{"BM_Odczytaj", true, false}, Pomiar{"BM_Sprawdz_plik", false, true},
                            Pomiar{"BM_Sprawdz_do_odczytu", true, true}}) {
      for (int rozmiar : rozmiary) {
        benchmark::RegisterBenchmark(p.nazwa, BM_Pomiar, p.odczyt, p.sprawdzenie)
            ->Arg(rozmiar)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
    for (int rozmiar : rozmiary) {
      benchmark::RegisterBenchmark("BM_Zapis_do_odczytu", BM_Zapis_do_odczytu)
          ->Arg(rozmiar)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  for (int rozmiar : rozmiary) std::remove(Plik(rozmiar).c_str());
  rmdir(folder.c_str());
  return status;
}
