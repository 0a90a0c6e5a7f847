// Fuzz target for the object-file reader: loads the bytes as catalogue_reloader does, through
// the read buffer of the programs, checks the links of what it got and saves that; a file that
// a save wrote with success must load and save again to the very same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "m_bibl.h"
#include "rejestry.h"
#include "tab_ob.h"

namespace {

void Usun_folder();

// A private folder for the files of one run, on a memory file system where there is one; it
// is removed when the process ends.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string wzor = access("/dev/shm", W_OK) == 0 ? "/dev/shm/czytnik.XXXXXX" : "/tmp/czytnik.XXXXXX";
    if (mkdtemp(&wzor[0]) == nullptr) std::abort();
    return wzor;
  }();
  static const int usuwany = std::atexit(Usun_folder);
  (void)usuwany;
  return folder;
}

void Usun_folder() { rmdir(Folder().c_str()); }

// Every link a load yields is empty or names a live object of this load of the class expected.
void Sprawdz_powiazania() {
  for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
    const TPozycja* pozycja = Pozycje.Podaj_elem()[i];
    if (pozycja->Podaj_wypozyczenie() != nullptr) std::abort();  // no loan is ever loaded
    const TTytul* tytul = pozycja->Podaj_tytul();
    if (tytul == nullptr) continue;
    bool zywy = false;
    for (int j = 0; j < Zasoby.Podaj_ile() && !zywy; ++j) zywy = Zasoby.Podaj_elem()[j] == tytul;
    if (!zywy) std::abort();
  }
}

struct Wynik {
  int wczytany;  // what Odczytaj returned
  int zapisany;  // what Zapisz returned
};

// Loads plik into the registers, checks it, saves it as zapis and empties the registers.
Wynik Wczytaj_i_zapisz(const std::string& plik, const std::string& zapis) {
  Tablica_obiektow tablica_obiektow;
  Mapa_bibl* mapa_bibl = new (std::nothrow) Mapa_bibl(Zasoby, Pozycje, Rezerwacje);
  if (mapa_bibl == nullptr) return {0, 0};
  tablica_obiektow.Nadaj_mape_klas(mapa_bibl);
  const int wczytany = tablica_obiektow.Odczytaj(plik.c_str());
  Sprawdz_powiazania();
  const int zapisany = tablica_obiektow.Zapisz(zapis.c_str());
  Oproznij_rejestry();
  delete mapa_bibl;
  return {wczytany, zapisany};
}

std::string Zawartosc(const std::string& plik) {
  std::ifstream we(plik, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(we), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
  const std::string wejscie = Folder() + "/proba1.txt";
  const std::string wyjscie = Folder() + "/proba2.txt";
  const std::string ponownie = Folder() + "/proba3.txt";
  const int plik = open(wejscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (plik < 0 || write(plik, dane, rozmiar) != static_cast<ssize_t>(rozmiar)) std::abort();
  close(plik);
  if (Wczytaj_i_zapisz(wejscie, wyjscie).zapisany) {
    // The writer refuses what would not read back, so what it wrote reads back as it was saved.
    const Wynik drugi = Wczytaj_i_zapisz(wyjscie, ponownie);
    if (!drugi.wczytany || !drugi.zapisany) {
      std::fprintf(stderr, "a file that a save wrote does not %s\n", drugi.wczytany ? "save again" : "load");
      std::abort();
    }
    if (Zawartosc(wyjscie) != Zawartosc(ponownie)) {
      std::fprintf(stderr, "a file that a save wrote loads and saves to other bytes\n");
      std::abort();
    }
  }
  unlink(wejscie.c_str());
  unlink(wyjscie.c_str());
  unlink(ponownie.c_str());
  return 0;
}
