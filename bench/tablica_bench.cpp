// Saving and loading through the object table, the floors beside them: the 100-object table of
// the catalogue, and the graphs of 10^2 ... 3 x 10^4 objects.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "granica.h"
#include "mapa_kl.h"
#include "plik.h"
#include "pomiar.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

// -1 with the reason, for a failed check.
double Niepowodzenie(std::string& blad, const char* przyczyna) {
  blad = przyczyna;
  return -1;
}

// The seconds of a write of the file cel, once cel is checked to hold the set's file byte for
// byte.
double Sprawdz_zapis(const Stoper& stoper, const Zbior& z, const std::string& cel,
                     std::string& blad) {
  if (Przeczytaj_plik(cel) != z.Bajty()) {
    return Niepowodzenie(blad, "the file written is not the set's");
  }
  return stoper.Sekundy();
}

// Registration alone: a new table of the set's capacity, given the class map and the objects.
double Rejestracja(Zbior& z, std::string& blad) {
  Stoper stoper;
  stoper.Start();
  {
    Tablica_obiektow tablica(z.Pojemnosc());
    z.Zarejestruj(tablica);
    if (tablica.Podaj_ile() != z.Obiekty()) {
      return Niepowodzenie(blad, "the table did not take every object");
    }
  }
  stoper.Stop();
  return stoper.Sekundy();
}

// What a program does to save: registration as above, then Zapisz.
double Zapis(Zbior& z, std::string& blad) {
  const std::string cel = Sciezka(z.Nazwa() + "_save.txt");
  Stoper stoper;
  stoper.Start();
  {
    Tablica_obiektow tablica(z.Pojemnosc());
    z.Zarejestruj(tablica);
    if (!tablica.Zapisz(cel.c_str())) return Niepowodzenie(blad, tablica.Podaj_przyczyne());
  }
  stoper.Stop();
  return Sprawdz_zapis(stoper, z, cel, blad);
}

// A new table of the set's capacity and Odczytaj of the set's file, into empty containers. The
// class map is made before, and the check and the deletion of what the load made come after.
double Odczyt(Zbior& z, std::string& blad) {
  const std::unique_ptr<Mapa_klas> mapa = z.Mapa_odczytu();
  Stoper stoper;
  stoper.Start();
  Tablica_obiektow tablica(z.Pojemnosc());
  tablica.Nadaj_mape_klas(mapa.get());
  const int wczytany = tablica.Odczytaj(z.Plik().c_str());
  stoper.Stop();
  const int caly = wczytany && z.Wczytany_caly(tablica);
  z.Oproznij();
  return caly ? stoper.Sekundy() : Niepowodzenie(blad, "Odczytaj did not read the set back");
}

// The floor of a load: open, one read() of the whole file, close.
double Jeden_odczyt(Zbior& z, std::string& blad) {
  std::vector<char> bufor(z.Bajty().size() + 1);
  Stoper stoper;
  stoper.Start();
  const int fd = open(z.Plik().c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t przeczytane = fd >= 0 ? read(fd, bufor.data(), bufor.size()) : -1;
  if (fd >= 0) close(fd);
  stoper.Stop();
  if (przeczytane != static_cast<ssize_t>(z.Bajty().size())) {
    return Niepowodzenie(blad, "the one read of the file failed");
  }
  return stoper.Sekundy();
}

// The parse limit (granica.h): one read of the file and the simplest reader that makes its
// objects, timed; what it made is checked to be the set, then deleted.
double Granica(Zbior& z, std::string& blad) {
  Stoper stoper;
  stoper.Start();
  const std::string bajty = Przeczytaj_raz(z.Plik(), z.Bajty().size());
  const int przeczytany = bajty.size() == z.Bajty().size() && z.Czytaj_granica(bajty);
  stoper.Stop();
  const int caly = przeczytany && z.Granica_cala();
  z.Oproznij();
  return caly ? stoper.Sekundy() : Niepowodzenie(blad, "the parse limit did not read the set back");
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
double Wiersze_zastepczo(Zbior& z, std::string& blad) {
  const std::string cel = Sciezka(z.Nazwa() + "_floor.txt");
  Stoper stoper;
  stoper.Start();
  {
    Plik_zastepczy plik(cel.c_str());
    if (!plik.Otwarty() || !Zapisz_wierszami(plik.Strumien(), z) || !plik.Zatwierdz()) {
      return Niepowodzenie(blad, "the line-by-line write through Plik_zastepczy failed");
    }
  }
  stoper.Stop();
  return Sprawdz_zapis(stoper, z, cel, blad);
}

// The same lines written in place: create or truncate, the writes, close. What the floor above
// takes more is the cost of replacing the file only once it is complete and durable.
double Wiersze_w_miejscu(Zbior& z, std::string& blad) {
  const std::string cel = Sciezka(z.Nazwa() + "_plain.txt");
  Stoper stoper;
  stoper.Start();
  const int fd = open(cel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  Bufor_zapisu bufor;
  bufor.Nadaj_fd(fd);
  std::ostream strumien(&bufor);
  const int zapisany = fd >= 0 && Zapisz_wierszami(strumien, z);
  if (fd < 0 || close(fd) != 0 || !zapisany) {
    return Niepowodzenie(blad, "the line-by-line write in place failed");
  }
  stoper.Stop();
  return Sprawdz_zapis(stoper, z, cel, blad);
}

struct Krok {
  const char* nazwa;
  double (*krok)(Zbior&, std::string&);
  bool tabela;   // on the 100-object table, as "NAME/Table100"
  bool skala;    // on the graphs, as "Scale/NAME/n"
  bool liniowy;  // and there, growing linearly
};

constexpr Krok kroki[] = {
    {"Register", Rejestracja, false, true, true},
    {"Save", Zapis, true, true, true},
    {"Load", Odczyt, true, true, true},
    {"Floor/OneRead", Jeden_odczyt, true, true, false},
    {"Limit/Parse", Granica, true, true, true},
    {"Floor/LineFlush", Wiersze_zastepczo, true, false, false},
    {"Floor/LineFlush/Plain", Wiersze_w_miejscu, true, false, false},
};

}  // namespace

void Zarejestruj_tablice() {
  for (const Krok& k : kroki) {
    if (k.tabela) Dodaj(std::string(k.nazwa) + "/Table100", Na_zbiorze(Katalog, k.krok));
    if (!k.skala) continue;
    const auto krok = k.krok;
    Dodaj_skale(
        k.nazwa, [krok](int n) { return Na_zbiorze([n]() -> Zbior& { return Graf(n); }, krok); },
        k.liniowy);
  }
  Dodaj_cel("Load/Table100", "Floor/OneRead/Table100", 4.5);
  Dodaj_cel("Load/Table100", "Limit/Parse/Table100", 1.5);
  Dodaj_cel("Scale/Load/30000", "Scale/Limit/Parse/30000", 1.5);
  Dodaj_cel("Save/Table100", "Floor/LineFlush/Table100", 1.15);
  Dodaj_cel("Floor/LineFlush/Table100", "Floor/LineFlush/Plain/Table100", 0);  // the replacement
}

}  // namespace pomiar
