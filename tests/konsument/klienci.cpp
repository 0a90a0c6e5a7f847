// A persistent class of a project that is not the catalogue: clients with a number, a name and
// the client who recommended them, saved with the framework and loaded into fresh objects.
#include <cstdio>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <string>

#include <pdc/f_kol.h>
#include <pdc/form_pdc.h>
#include <pdc/form_tob.h>
#include <pdc/kol2_3.h>
#include <pdc/mapa_kl.h>
#include <pdc/tab_ob.h>

namespace {

// 1. The class: derived from PDC_Obiekt, with a class code of its own.
struct Klient : PDC_Obiekt {
  static constexpr std::int16_t kod = 2;
  std::int16_t Podaj_kod_klasy() const override { return kod; }
  std::int16_t numer = 0;
  char nazwa[20] = "";
  Klient* polecajacy = nullptr;  // not owned
};

// 2. Its format: the class name, the attributes, and the link written as an ID.
class Format_klienta : public Format_PDC_obiektow<Klient> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Klient");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    plik_wy << '<' << pdc_obiekt->numer << ' ' << pdc_obiekt->nazwa << std::endl;
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    plik_we.get();
    plik_we >> pdc_obiekt->numer >> std::ws;
    plik_we.getline(pdc_obiekt->nazwa, sizeof pdc_obiekt->nazwa);
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    Zachowaj_etykiete(plik_wy, "Polecajacy");
    Zachowaj_ID(plik_wy, pdc_obiekt->polecajacy ? pdc_obiekt->polecajacy->Podaj_obiekt_ID() : -1);
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica) override {
    if (Odtworz_etykiete(plik_we, "Polecajacy")) {
      pdc_obiekt->polecajacy = dynamic_cast<Klient*>(tablica->Obiekt_ID(Odtworz_ID(plik_we)));
    }
  }
};

// 3. A class map: the table format at 0, collections at 1, clients at 2; on loading, the
// collection entry is bound to `klienci` and every client created into it.
class Mapa_klientow : public Mapa_klas {
 public:
  explicit Mapa_klientow(TKol4<Klient>& _klienci) : klienci(_klienci) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_kolekcji, 1);
    Dodaj_format(new (std::nothrow) Format_klienta, Klient::kod);
  }
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod_klasy, Tablica_obiektow* tablica) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1) {
      obiekt = &klienci;
    } else if (kod_klasy == Klient::kod) {
      Klient* klient = new (std::nothrow) Klient;
      if (klient == nullptr || !klienci.Zmien(1)) {
        delete klient;
        tablica->Zglos_brak_obiektu();
        return;
      }
      klienci.Wstaw(klient, klienci.Podaj_ile());
      obiekt = klient;
    } else {
      return;
    }
    obiekt->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, obiekt);
  }

 private:
  TKol4<Klient>& klienci;
};

int bledy = 0;

void Sprawdz(bool warunek, const char* co) {
  if (!warunek) {
    std::fprintf(stderr, "FAILED: %s\n", co);
    ++bledy;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string plik = std::string(argc > 1 ? argv[1] : ".") + "/klienci.txt";

  TKol4<Klient> zapisani;
  const char* nazwy[] = {"Nowak", "Kowalska", "Wisniewski"};
  for (int i = 0; i < 3; ++i) {
    Klient* klient = new Klient;
    klient->numer = static_cast<std::int16_t>(100 + i);
    std::strcpy(klient->nazwa, nazwy[i]);
    zapisani.Zmien(1);
    zapisani.Wstaw(klient, i);
  }
  zapisani.Podaj(1)->polecajacy = zapisani.Podaj(0);
  zapisani.Podaj(2)->polecajacy = zapisani.Podaj(1);

  {
    TKol4<Klient> nieuzywani;
    Mapa_klientow mapa(nieuzywani);
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    zapisani.Zarejestruj_w_tablicy(&tablica);
    Sprawdz(tablica.Zapisz(plik.c_str()) == 1, "the clients are saved");
  }

  TKol4<Klient> wczytani;
  Mapa_klientow mapa(wczytani);
  Tablica_obiektow tablica;
  tablica.Nadaj_mape_klas(&mapa);
  Sprawdz(tablica.Odczytaj(plik.c_str()) == 1, "the clients are loaded");
  Sprawdz(wczytani.Podaj_ile() == 3, "three clients come back");
  Sprawdz(wczytani.Podaj_obiekt_ID() == zapisani.Podaj_obiekt_ID(), "the collection keeps its ID");
  for (int i = 0; i < 3 && wczytani.Podaj_ile() == 3; ++i) {
    const Klient* a = zapisani.Podaj(i);
    const Klient* b = wczytani.Podaj(i);
    Sprawdz(b != a, "fresh objects");
    Sprawdz(b->Podaj_obiekt_ID() == a->Podaj_obiekt_ID(), "each client keeps its ID");
    Sprawdz(b->numer == a->numer && std::strcmp(b->nazwa, a->nazwa) == 0, "each client keeps its fields");
  }
  if (wczytani.Podaj_ile() == 3) {
    Sprawdz(wczytani.Podaj(0)->polecajacy == nullptr, "the first client has no recommender");
    Sprawdz(wczytani.Podaj(1)->polecajacy == wczytani.Podaj(0), "a link points to the loaded client");
    Sprawdz(wczytani.Podaj(2)->polecajacy == wczytani.Podaj(1), "a link points to the loaded client");
  }
  zapisani.Usun_kolekcje();
  wczytani.Usun_kolekcje();
  std::printf(bledy == 0 ? "the framework saved and loaded the clients\n" : "");
  return bledy == 0 ? 0 : 1;
}
