// A persistent class of a project that is not the catalogue, end to end: clients with a number,
// a name and the client who recommended them; their format; a class map; and a program that
// saves 250 of them, loads them into fresh objects and checks what came back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include <pdc/f_kol.h>
#include <pdc/form_pdc.h>
#include <pdc/form_tob.h>
#include <pdc/kol2_3.h>
#include <pdc/mapa_kl.h>
#include <pdc/sprawdz.h>
#include <pdc/tab_ob.h>

namespace {

// 1. The class: derived from PDC_Obiekt, with a class code of its own. Its constructor gives it
// the next ID of the process-wide counter; a load replaces that with the ID of the file.
class Klient : public PDC_Obiekt {
 public:
  static constexpr std::int16_t kod = 2;  // the position of its format in the class map
  std::int16_t Podaj_kod_klasy() const override { return kod; }

  // What a saved client takes into the file with it: the client who recommended it. A
  // registration walks each client once, so links may form cycles, and chains of any length.
  void Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow) override {
    if (polecajacy != nullptr) polecajacy->Zarejestruj_w_tablicy(tablica_obiektow);
  }

  std::int16_t numer = 0;
  char nazwa[20] = "";           // one word of 1 to 19 characters
  Klient* polecajacy = nullptr;  // not owned; null: recommended by nobody
};

// 2. Its format: the class name, the attributes, and the link written as an ID. Writer and
// reader of each part stand side by side and take the same lines.
class Format_klienta : public Format_PDC_obiektow<Klient> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Klient");
  }

  // "<" and the number on one line (the attribute section opens with "<"), the name on the
  // next. The name is a value text, which its reader takes up to the next "<": the line after
  // it, the link's, opens with one. A name that holds a "<" would not read back: Zachowaj_nazwe
  // then marks the stream failed, and Zapisz returns 0 and leaves the earlier file as it was.
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->numer);
    Zachowaj_nazwe(plik_wy, pdc_obiekt->nazwa);
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_atrybut_liczbowy(plik_we, pdc_obiekt->numer);
    const std::unique_ptr<char[]> nazwa = Odtworz_nazwe(plik_we);
    if (!nazwa) return;  // out of memory: the stream is bad and the load fails
    // A damaged file may hold a longer text: never store more than the field holds.
    const std::size_t dlugosc = std::min(std::strlen(nazwa.get()), sizeof pdc_obiekt->nazwa - 1);
    std::memcpy(pdc_obiekt->nazwa, nazwa.get(), dlugosc);
    pdc_obiekt->nazwa[dlugosc] = '\0';
  }

  // One line: "<Polecajacy>", "<id>" and the ID of the recommender, or -1 for none. On reading,
  // an ID that names no client (nothing, or an object of another class) leaves the link empty.
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    // The number writers take 16-bit numbers and no wider type: -1 is given as one.
    Zachowaj_etykiete_i_ID(plik_wy, "Polecajacy",
                           pdc_obiekt->polecajacy != nullptr ? pdc_obiekt->polecajacy->Podaj_obiekt_ID()
                                                             : std::int16_t{-1});
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) override {
    std::int16_t id = -1;
    if (Odtworz_etykiete_i_ID(plik_we, "Polecajacy", id)) {
      pdc_obiekt->polecajacy = Jako<Klient>(tablica_obiektow->Obiekt_ID(id));
    }
  }
};

// 3. The class map: the table section at 0, collections at 1, clients at 2, from 0 without a gap.
// A collection's definition holds only its element count, so this map decides where loaded
// objects go: it binds the collection entry to `klienci` and appends every client it creates to
// it. That collection is how the program gets its loaded clients back.
class Mapa_klientow : public Mapa_klas {
 public:
  explicit Mapa_klientow(TKol4<Klient>& _klienci) : klienci(_klienci) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_kolekcji, 1);
    Dodaj_format(new (std::nothrow) Format_klienta, Klient::kod);
  }

  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                      Tablica_obiektow* tablica_obiektow) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1) {
      obiekt = &klienci;
    } else if (kod_klasy == Klient::kod) {
      Klient* klient = new (std::nothrow) Klient;
      if (klient == nullptr || !klienci.Zmien(1)) {
        delete klient;
        tablica_obiektow->Zglos_brak_obiektu();  // the load then fails
        return;
      }
      // At the end: a collection registered before anything that links into it enters its
      // clients in its order, whatever links they have among them, so they come back in it.
      klienci.Wstaw(klient, klienci.Podaj_ile());
      obiekt = klient;
    } else {
      return;  // a code this map does not know
    }
    obiekt->Nadaj_obiekt_ID(ID_obiektu);
    tablica_obiektow->Zarejestruj_obiekt(ID_obiektu, obiekt);
  }

 private:
  TKol4<Klient>& klienci;  // not owned: the program's
};

// 4. The program's side: saving a collection with everything it refers to, and loading it.
int Zapisz(TKol4<Klient>& klienci, const char* plik, std::string& przyczyna) {
  TKol4<Klient> nieuzywana;  // a map needs a collection to load into; a save loads nothing
  Mapa_klientow mapa(nieuzywana);
  // The collection and its clients: more than the 100 objects of a default table. Every
  // recommender is a client of the collection; objects outside it would need room of their own.
  Tablica_obiektow tablica(1 + klienci.Podaj_ile());
  tablica.Nadaj_mape_klas(&mapa);
  klienci.Zarejestruj_w_tablicy(&tablica);  // the collection, its clients, their recommenders
  const int zapisany = tablica.Zapisz(plik);
  przyczyna = tablica.Podaj_przyczyne();
  return zapisany;
}

int Wczytaj(TKol4<Klient>& klienci, const char* plik, std::string& przyczyna) {
  Mapa_klientow mapa(klienci);
  // The largest table, for a file of any size: it allocates about 512 KiB once.
  Tablica_obiektow tablica(Tablica_obiektow::max_pojemnosc);
  tablica.Nadaj_mape_klas(&mapa);
  const int wczytany = tablica.Odczytaj(plik);
  przyczyna = tablica.Podaj_przyczyne();
  return wczytany;
}

std::string Zawartosc(const std::string& plik) {
  std::ifstream we(plik, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(we), std::istreambuf_iterator<char>());
}

// What a check found, as a compiler shows it: FILE:LINE:COLUMN: error: MESSAGE, each error
// followed by its notes. A message quotes the file's text made safe to show; the line as found
// (linia) is the file's raw bytes.
void Wypisz(const std::string& plik, const Wynik_sprawdzenia& wynik) {
  if (wynik.Przyczyna() != nullptr) {
    std::printf("%s: not checked: %s\n", plik.c_str(), wynik.Przyczyna());
    return;
  }
  for (const Komunikat_sprawdzenia& k : wynik.Komunikaty()) {
    std::printf("%s:%d:%d: %s: %s\n", plik.c_str(), k.wiersz, k.kolumna, k.uwaga ? "note" : "error", k.tresc.c_str());
  }
}

int bledy = 0;

void Sprawdz(bool warunek, const char* co, const std::string& przyczyna = "") {
  if (!warunek) {
    std::fprintf(stderr, "FAILED: %s%s%s\n", co, przyczyna.empty() ? "" : ": ", przyczyna.c_str());
    ++bledy;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string plik = std::string(argc > 1 ? argv[1] : ".") + "/klienci.txt";
  std::string przyczyna;

  // 250 clients, each but the first recommended by an earlier one, and the first by the last: a
  // cycle, and a link to a client later in the collection.
  constexpr int ile = 250;
  TKol4<Klient> zapisani;
  for (int i = 0; i < ile; ++i) {
    Klient* klient = new (std::nothrow) Klient;
    if (klient == nullptr || !zapisani.Zmien(1)) {
      delete klient;
      std::fprintf(stderr, "out of memory\n");
      zapisani.Usun_kolekcje();
      return 1;
    }
    klient->numer = static_cast<std::int16_t>(1000 + i);
    std::snprintf(klient->nazwa, sizeof klient->nazwa, "Klient%03d", i);
    klient->polecajacy = i > 0 ? zapisani.Podaj((i - 1) / 2) : nullptr;
    zapisani.Wstaw(klient, i);
  }
  zapisani.Podaj(0)->polecajacy = zapisani.Podaj(ile - 1);
  Sprawdz(Zapisz(zapisani, plik.c_str(), przyczyna) == 1, "the clients are saved", przyczyna);

  TKol4<Klient> wczytani;
  Sprawdz(Wczytaj(wczytani, plik.c_str(), przyczyna) == 1, "the clients are loaded", przyczyna);
  Sprawdz(wczytani.Podaj_ile() == ile, "every client comes back");
  Sprawdz(wczytani.Podaj_obiekt_ID() == zapisani.Podaj_obiekt_ID(), "the collection keeps its ID");
  for (int i = 0; i < ile && wczytani.Podaj_ile() == ile; ++i) {
    const Klient* a = zapisani.Podaj(i);
    const Klient* b = wczytani.Podaj(i);
    Sprawdz(b != a, "a loaded client is a fresh object");
    Sprawdz(b->Podaj_obiekt_ID() == a->Podaj_obiekt_ID(), "a client keeps its ID");
    Sprawdz(b->numer == a->numer && std::strcmp(b->nazwa, a->nazwa) == 0, "a client keeps its fields");
    // Links compared by identity: the recommender is the loaded object, not the saved one.
    Sprawdz(b->polecajacy == wczytani.Podaj(i > 0 ? (i - 1) / 2 : ile - 1),
            "a link points to the loaded client");
  }

  // The file checked through the same class map, as a load would read it: every object the
  // check's load makes goes into a collection of the program's, emptied after each check.
  const auto sprawdz_plik = [](const std::string& nazwa, Wynik_sprawdzenia& wynik) {
    TKol4<Klient> sprawdzani;
    Mapa_klientow mapa(sprawdzani);
    const int zdrowy = Sprawdz_plik(nazwa.c_str(), &mapa, Tablica_obiektow::max_pojemnosc, wynik);
    sprawdzani.Usun_kolekcje();
    return zdrowy;
  };
  Wynik_sprawdzenia wynik;
  Sprawdz(sprawdz_plik(plik, wynik) == 1, "the saved file is sound");
  std::ofstream(plik + ".uciety", std::ios::binary) << Zawartosc(plik).substr(0, 300);
  Sprawdz(sprawdz_plik(plik + ".uciety", wynik) == 0 && wynik.Ile_bledow() > 0,
          "a file cut short is damaged, and the check says where");
  Wypisz("klienci.txt.uciety", wynik);

  // A name that would not read back makes the save fail, names the client, and leaves the
  // file as it was.
  const std::string przed = Zawartosc(plik);
  std::strcpy(zapisani.Podaj(7)->nazwa, "Jan<Nowak");
  Sprawdz(Zapisz(zapisani, plik.c_str(), przyczyna) == 0, "a name with a \"<\" is refused");
  char opis[200];
  std::snprintf(opis, sizeof opis,
                "the object with ID %d (class code %d) cannot be written in a form that reads back: "
                "its text \"Jan<Nowak\" holds a \"<\", where a text's reader stops",
                zapisani.Podaj(7)->Podaj_obiekt_ID(), Klient::kod);
  Sprawdz(przyczyna == opis, "a refused save names the client", przyczyna);
  Sprawdz(Zawartosc(plik) == przed, "a refused save leaves the file as it was");

  // The collections own their clients, but release them only when told.
  zapisani.Usun_kolekcje();
  wczytani.Usun_kolekcje();
  if (bledy == 0) std::printf("the framework saved and loaded %d clients\n", ile);
  return bledy == 0 ? 0 : 1;
}
