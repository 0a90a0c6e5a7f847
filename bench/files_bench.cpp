// Saving and loading the two catalogues through the object table, and the floors beside them.
// The floors write and read the same bytes with bare system calls.
#include "benchmarks.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "fixtures.h"
#include "m_bibl.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

using Kawalki = std::vector<std::pair<std::size_t, std::size_t>>;  // offset and length

// The program's save of its two registers, as catalogue_builder makes it: a new table, both
// registers registered with their elements, Zapisz.
int Zapisz_rejestry(Mapa_bibl& mapa, const char* sciezka) {
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  Zasoby.Zarejestruj_w_tablicy(&tablica);
  Pozycje.Zarejestruj_w_tablicy(&tablica);
  return tablica.Zapisz(sciezka);
}

// The program's load, as catalogue_reloader makes it, into registers that must be empty.
int Wczytaj_rejestry(Mapa_bibl& mapa, const char* sciezka) {
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  return tablica.Odczytaj(sciezka);
}

int Wczytany_caly(const Katalog& k) {
  return Zasoby.Podaj_ile() == k.tytuly && Pozycje.Podaj_ile() == k.pozycje;
}

// The teardown after a load: what Oproznij_rejestry does to the two registers a load fills.
void Oproznij_wczytane() {
  Pozycje.Usun_kolekcje();
  Zasoby.Usun_kolekcje();
}

int Zapisz_wszystko(int fd, const char* dane, std::size_t ile) {
  while (ile > 0) {
    const ssize_t zapisane = write(fd, dane, ile);
    if (zapisane <= 0) return 0;
    dane += zapisane;
    ile -= static_cast<std::size_t>(zapisane);
  }
  return 1;
}

int Zapisz_kawalki(int fd, const std::string& bajty, const Kawalki& kawalki) {
  for (const auto& kawalek : kawalki) {
    if (!Zapisz_wszystko(fd, bajty.data() + kawalek.first, kawalek.second)) return 0;
  }
  return 1;
}

// A plain write of the file: create or truncate, the writes, close.
int Zapisz_zwyczajnie(const char* cel, const std::string& bajty, const Kawalki& kawalki) {
  const int fd = open(cel, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  const int zapisany = Zapisz_kawalki(fd, bajty, kawalki);
  return close(fd) == 0 && zapisany;
}

// The write of the file with the system calls of Plik_zastepczy and nothing else: the
// symbolic-link check of the target, the folder opened, the target's type and write permission
// checked, an unnamed file in the folder given the target's permission bits, the writes, fsync,
// signals held, the file linked under a temporary name beside the target and renamed over it,
// signals released, close, fsync of the folder. Without utrwal, the two fsync calls are left
// out, which tells the cost of the flushes to stable storage from that of the rest.
int Zapisz_atomowo(const char* cel, const std::string& bajty, const Kawalki& kawalki,
                   int utrwal = 1) {
  struct stat st;
  if (lstat(cel, &st) == 0 && S_ISLNK(st.st_mode)) return 0;  // the targets here are files
  const char* ukosnik = std::strrchr(cel, '/');
  const std::string sciezka_folderu = ukosnik != nullptr ? std::string(cel, ukosnik) : ".";
  const char* nazwa = ukosnik != nullptr ? ukosnik + 1 : cel;
  const int folder = open(sciezka_folderu.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  const int istnieje = fstatat(folder, nazwa, &st, 0) == 0;
  if (istnieje && (!S_ISREG(st.st_mode) || faccessat(folder, nazwa, W_OK, AT_EACCESS) != 0)) {
    close(folder);
    return 0;
  }
  const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  int udany = fd >= 0 && (!istnieje || fchmod(fd, st.st_mode & 07777) == 0) &&
              Zapisz_kawalki(fd, bajty, kawalki) && (!utrwal || fsync(fd) == 0);
  sigset_t wszystkie;
  sigset_t poprzednia;
  sigfillset(&wszystkie);
  pthread_sigmask(SIG_BLOCK, &wszystkie, &poprzednia);
  char sciezka_fd[32];
  std::snprintf(sciezka_fd, sizeof sciezka_fd, "/proc/self/fd/%d", fd);
  const std::string tymczasowa = std::string(nazwa) + ".floor1";
  udany = udany && linkat(AT_FDCWD, sciezka_fd, folder, tymczasowa.c_str(), AT_SYMLINK_FOLLOW) == 0;
  if (udany && renameat(folder, tymczasowa.c_str(), folder, nazwa) != 0) {
    unlinkat(folder, tymczasowa.c_str(), 0);
    udany = 0;
  }
  pthread_sigmask(SIG_SETMASK, &poprzednia, nullptr);
  if (fd >= 0) udany = close(fd) == 0 && udany;
  if (udany && utrwal) udany = fsync(folder) == 0;
  close(folder);
  return udany;
}

void BM_Save(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + "_save.txt");
  Zbuduj(rodzaj);
  Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
  for (auto _ : state) {
    if (!Zapisz_rejestry(mapa, cel.c_str())) {
      state.SkipWithError("Zapisz failed");
      break;
    }
  }
  if (Przeczytaj_plik(cel) != k.bajty) state.SkipWithError("the save wrote other bytes");
  Oproznij_rejestry();
}

// Registration alone, the part of a save before Zapisz.
void BM_Register(benchmark::State& state, Rodzaj rodzaj) {
  Zbuduj(rodzaj);
  Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
  for (auto _ : state) {
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    Zasoby.Zarejestruj_w_tablicy(&tablica);
    Pozycje.Zarejestruj_w_tablicy(&tablica);
    benchmark::DoNotOptimize(tablica.Podaj_ile());
  }
  Oproznij_rejestry();
}

// Manual time: from empty registers and a new class map (made untimed) to the end of Odczytaj;
// emptying the registers afterwards is not timed.
void BM_Load(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  Oproznij_rejestry();
  for (auto _ : state) {
    Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
    const Zegar::time_point od = Zegar::now();
    const int wczytany = Wczytaj_rejestry(mapa, k.plik.c_str());
    const Zegar::time_point az = Zegar::now();
    state.SetIterationTime(Sekundy(od, az));
    if (!wczytany || !Wczytany_caly(k)) {
      state.SkipWithError("Odczytaj did not read the catalogue back");
      break;
    }
    Oproznij_wczytane();
  }
  Oproznij_rejestry();
}

// The whole cycle of a load with automatic time: class map, Odczytaj, emptying the registers.
void BM_LoadCycle(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  Oproznij_rejestry();
  for (auto _ : state) {
    Mapa_bibl mapa(Zasoby, Pozycje, Rezerwacje);
    if (!Wczytaj_rejestry(mapa, k.plik.c_str()) || !Wczytany_caly(k)) {
      state.SkipWithError("Odczytaj did not read the catalogue back");
      break;
    }
    Oproznij_wczytane();
  }
  Oproznij_rejestry();
}

// Manual time of what BM_Load leaves out of a cycle: making the class map, and emptying the
// registers and deleting the map after the load. LoadCycle - LoadSetupTeardown checks Load.
void BM_LoadSetupTeardown(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  Oproznij_rejestry();
  for (auto _ : state) {
    const Zegar::time_point t0 = Zegar::now();
    std::unique_ptr<Mapa_bibl> mapa(new Mapa_bibl(Zasoby, Pozycje, Rezerwacje));
    const Zegar::time_point t1 = Zegar::now();
    const int wczytany = Wczytaj_rejestry(*mapa, k.plik.c_str()) && Wczytany_caly(k);
    const Zegar::time_point t2 = Zegar::now();
    Oproznij_wczytane();
    mapa.reset();
    const Zegar::time_point t3 = Zegar::now();
    state.SetIterationTime(Sekundy(t0, t1) + Sekundy(t2, t3));
    if (!wczytany) {
      state.SkipWithError("Odczytaj did not read the catalogue back");
      break;
    }
  }
  Oproznij_rejestry();
}

// Manual time: a save of the registers, then (after emptying them, untimed) a load of that
// file, which fills them again for the next iteration.
void BM_SaveLoad(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + "_saveload.txt");
  Zbuduj(rodzaj);
  Mapa_bibl mapa_zapisu(Zasoby, Pozycje, Rezerwacje);
  for (auto _ : state) {
    const Zegar::time_point t0 = Zegar::now();
    const int zapisany = Zapisz_rejestry(mapa_zapisu, cel.c_str());
    const Zegar::time_point t1 = Zegar::now();
    Oproznij_wczytane();
    Mapa_bibl mapa_odczytu(Zasoby, Pozycje, Rezerwacje);
    const Zegar::time_point t2 = Zegar::now();
    const int wczytany = Wczytaj_rejestry(mapa_odczytu, cel.c_str());
    const Zegar::time_point t3 = Zegar::now();
    state.SetIterationTime(Sekundy(t0, t1) + Sekundy(t2, t3));
    if (!zapisany || !wczytany || !Wczytany_caly(k)) {
      state.SkipWithError("the catalogue did not save and load back");
      break;
    }
  }
  Oproznij_rejestry();
}

// atomowo: 0 plain, 1 as Zapisz, 2 as Zapisz without the two fsync calls.
void BM_FloorLineFlush(benchmark::State& state, Rodzaj rodzaj, int atomowo) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + (atomowo ? "_atomic.txt" : "_plain.txt"));
  for (auto _ : state) {
    const int zapisany = atomowo ? Zapisz_atomowo(cel.c_str(), k.bajty, k.wiersze, atomowo == 1)
                                 : Zapisz_zwyczajnie(cel.c_str(), k.bajty, k.wiersze);
    if (!zapisany) {
      state.SkipWithError("the floor write failed");
      break;
    }
  }
  state.counters["writes"] = static_cast<double>(k.wiersze.size());
}

void BM_FloorOneWrite(benchmark::State& state, Rodzaj rodzaj, int atomowo) {
  const Katalog& k = Podaj_katalog(rodzaj);
  const std::string cel = Sciezka(k.nazwa + (atomowo ? "_atomic.txt" : "_plain.txt"));
  const Kawalki calosc{{0, k.bajty.size()}};
  for (auto _ : state) {
    const int zapisany = atomowo ? Zapisz_atomowo(cel.c_str(), k.bajty, calosc)
                                 : Zapisz_zwyczajnie(cel.c_str(), k.bajty, calosc);
    if (!zapisany) {
      state.SkipWithError("the floor write failed");
      break;
    }
  }
}

// Open, one read of the whole file, close: of the file the loads read.
void BM_FloorOneRead(benchmark::State& state, Rodzaj rodzaj) {
  const Katalog& k = Podaj_katalog(rodzaj);
  static char bufor[1 << 16];
  if (k.bajty.size() >= sizeof bufor) {
    state.SkipWithError("the file is larger than the read buffer");
    return;
  }
  for (auto _ : state) {
    const int fd = open(k.plik.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t przeczytane = fd >= 0 ? read(fd, bufor, sizeof bufor) : -1;
    if (fd >= 0) close(fd);
    if (przeczytane != static_cast<ssize_t>(k.bajty.size())) {
      state.SkipWithError("the floor read failed");
      break;
    }
    benchmark::DoNotOptimize(bufor);
  }
}

}  // namespace

void Zarejestruj_benchmarki_plikow() {
  for (const Rodzaj rodzaj : {Rodzaj::Builder, Rodzaj::Table100}) {
    const std::string n = "/" + Podaj_katalog(rodzaj).nazwa;
    benchmark::RegisterBenchmark(("Save" + n).c_str(), BM_Save, rodzaj)->UseRealTime();
    benchmark::RegisterBenchmark(("Register" + n).c_str(), BM_Register, rodzaj)->UseRealTime();
    benchmark::RegisterBenchmark(("Load" + n).c_str(), BM_Load, rodzaj)->UseManualTime();
    benchmark::RegisterBenchmark(("LoadCycle" + n).c_str(), BM_LoadCycle, rodzaj)->UseRealTime();
    // Each iteration also makes a whole load that its manual time leaves out: a fixed count of
    // iterations keeps the run short.
    benchmark::RegisterBenchmark(("LoadSetupTeardown" + n).c_str(), BM_LoadSetupTeardown, rodzaj)
        ->UseManualTime()
        ->Iterations(rodzaj == Rodzaj::Builder ? 2000 : 300);
    benchmark::RegisterBenchmark(("SaveLoad" + n).c_str(), BM_SaveLoad, rodzaj)->UseManualTime();
    benchmark::RegisterBenchmark(("Floor/LineFlush/Plain" + n).c_str(), BM_FloorLineFlush, rodzaj,
                                 0)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Floor/LineFlush/Atomic" + n).c_str(), BM_FloorLineFlush, rodzaj,
                                 1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Floor/LineFlush/AtomicNoFsync" + n).c_str(), BM_FloorLineFlush,
                                 rodzaj, 2)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Floor/OneWrite/Plain" + n).c_str(), BM_FloorOneWrite, rodzaj, 0)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Floor/OneWrite/Atomic" + n).c_str(), BM_FloorOneWrite, rodzaj, 1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Floor/OneRead" + n).c_str(), BM_FloorOneRead, rodzaj)
        ->UseRealTime();
  }
}

}  // namespace pomiar
