// Saving and loading through the object table, the floors beside them: the 100-object table of
// the catalogue, and the graphs of 10^2 ... 3 x 10^4 objects.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "mapa_kl.h"
#include "plik.h"
#include "pomiar.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

using Wybor = Zbior& (*)(const benchmark::State&);  // the set a run of a benchmark measures

Zbior& Tabela(const benchmark::State&) { return Katalog(); }
Zbior& Wg_rozmiaru(const benchmark::State& state) { return Graf(static_cast<int>(state.range(0))); }

// The set, or null when it could not be made: the run then stops with the reason.
Zbior* Przygotuj(benchmark::State& state, Wybor wybor) {
  Zbior& zbior = wybor(state);
  if (zbior.Blad() == nullptr) return &zbior;
  Przerwij(state, zbior.Blad());
  return nullptr;
}

// Ends the run of a benchmark that wrote cel: cel must hold the set's file byte for byte.
void Sprawdz_zapis(benchmark::State& state, const Zbior& z, const std::string& cel) {
  if (!state.error_occurred() && Przeczytaj_plik(cel) != z.Bajty()) {
    Przerwij(state, "the file written is not the set's file");
  }
}

// Registration alone: a new table of the set's capacity, given the class map and the objects.
void BM_Register(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  for (auto _ : state) {
    Tablica_obiektow tablica(z->Pojemnosc());
    z->Zarejestruj(tablica);
    if (tablica.Podaj_ile() != z->Obiekty()) {
      Przerwij(state, "the table did not take every object");
      break;
    }
  }
}

// What a program does to save: registration as above, then Zapisz.
void BM_Save(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  const std::string cel = Sciezka(z->Nazwa() + "_save.txt");
  for (auto _ : state) {
    Tablica_obiektow tablica(z->Pojemnosc());
    z->Zarejestruj(tablica);
    if (!tablica.Zapisz(cel.c_str())) {
      Przerwij(state, tablica.Podaj_przyczyne());
      break;
    }
  }
  Sprawdz_zapis(state, *z, cel);
}

// Manual time: a new table of the set's capacity and Odczytaj of the set's file, into empty
// containers. The class map is made before, and the check and the deletion of what the load
// made come after, untimed.
void BM_Load(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  for (auto _ : state) {
    const std::unique_ptr<Mapa_klas> mapa = z->Mapa_odczytu();
    Stoper stoper;
    stoper.Start();
    Tablica_obiektow tablica(z->Pojemnosc());
    tablica.Nadaj_mape_klas(mapa.get());
    const int wczytany = tablica.Odczytaj(z->Plik().c_str());
    stoper.Stop();
    state.SetIterationTime(stoper.Sekundy());
    const int caly = wczytany && z->Wczytany_caly(tablica);
    z->Oproznij();
    if (!caly) {
      Przerwij(state, "Odczytaj did not read the set back");
      break;
    }
  }
}

// The floor of a load: open, one read() of the whole file, close.
void BM_FloorOneRead(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  std::vector<char> bufor(z->Bajty().size() + 1);
  for (auto _ : state) {
    const int fd = open(z->Plik().c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t przeczytane = fd >= 0 ? read(fd, bufor.data(), bufor.size()) : -1;
    if (fd >= 0) close(fd);
    if (przeczytane != static_cast<ssize_t>(z->Bajty().size())) {
      Przerwij(state, "the one read of the file failed");
      break;
    }
    benchmark::DoNotOptimize(bufor.data());
  }
}

// The bytes of the set's file, one line at a time, each line flushed: the write() calls of a
// save, whose every line end is a flush.
int Zapisz_wierszami(std::ostream& strumien, const Zbior& z) {
  for (const auto& wiersz : z.Wiersze()) {
    strumien.write(z.Bajty().data() + wiersz.first, static_cast<std::streamsize>(wiersz.second));
    strumien.flush();
  }
  return static_cast<bool>(strumien);
}

// The floor of a save: the file's lines written through Plik_zastepczy, as Zapisz writes them,
// with nothing of the table (registration, formats) around them.
void BM_FloorLineFlush(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  const std::string cel = Sciezka(z->Nazwa() + "_floor.txt");
  for (auto _ : state) {
    Plik_zastepczy plik(cel.c_str());
    if (!plik.Otwarty() || !Zapisz_wierszami(plik.Strumien(), *z) || !plik.Zatwierdz()) {
      Przerwij(state, "the line-by-line write through Plik_zastepczy failed");
      break;
    }
  }
  Sprawdz_zapis(state, *z, cel);
}

// The same lines written in place: create or truncate, the writes, close. Its difference from
// BM_FloorLineFlush is the cost of replacing the file only once it is complete and durable.
void BM_FloorLineFlushPlain(benchmark::State& state, Wybor wybor) {
  Zbior* z = Przygotuj(state, wybor);
  if (z == nullptr) return;
  const std::string cel = Sciezka(z->Nazwa() + "_plain.txt");
  for (auto _ : state) {
    const int fd = open(cel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    Bufor_zapisu bufor;
    bufor.Nadaj_fd(fd);
    std::ostream strumien(&bufor);
    const int zapisany = fd >= 0 && Zapisz_wierszami(strumien, *z);
    if (fd < 0 || close(fd) != 0 || !zapisany) {
      Przerwij(state, "the line-by-line write in place failed");
      break;
    }
  }
  Sprawdz_zapis(state, *z, cel);
}

struct Krok {
  const char* nazwa;
  void (*funkcja)(benchmark::State&, Wybor);
  bool reczny_czas;  // manual time; otherwise real time
  bool tabela;       // run on the 100-object table, as "NAME/Table100"
  bool skala;        // run on the graphs, as "Scale/NAME/n"
};

void Czas(benchmark::internal::Benchmark* b, bool reczny_czas) {
  if (reczny_czas) {
    b->UseManualTime();
  } else {
    b->UseRealTime();
  }
}

constexpr Krok kroki[] = {
    {"Register", BM_Register, false, false, true},
    {"Save", BM_Save, false, true, true},
    {"Load", BM_Load, true, true, true},
    {"Floor/OneRead", BM_FloorOneRead, false, true, true},
    {"Floor/LineFlush", BM_FloorLineFlush, false, true, false},
    {"Floor/LineFlush/Plain", BM_FloorLineFlushPlain, false, true, false},
};

}  // namespace

void Zarejestruj_tablice() {
  for (const Krok& k : kroki) {
    if (k.tabela) {
      Czas(benchmark::RegisterBenchmark((std::string(k.nazwa) + "/Table100").c_str(),
                                        k.funkcja, Tabela),
           k.reczny_czas);
    }
    if (k.skala) {
      Czas(benchmark::RegisterBenchmark(("Scale/" + std::string(k.nazwa)).c_str(), k.funkcja,
                                        Wg_rozmiaru)
               ->Apply(Na_rozmiarach),
           k.reczny_czas);
    }
  }
}

}  // namespace pomiar
