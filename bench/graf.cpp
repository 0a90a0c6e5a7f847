// The scaling graphs: a class of the benchmarks' own, its format and class map, as a user of the
// framework writes them, and the graph of each size saved through them.
#include <cstdint>
#include <new>
#include <string>

#include "f_kol.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "granica.h"
#include "kol2_3.h"
#include "mapa_kl.h"
#include "pomiar.h"
#include "tab_ob.h"

namespace pomiar {

namespace {

// A node: a number and a link to another node, which it does not own.
class Wezel : public PDC_Obiekt {
 public:
  static constexpr std::int16_t kod = 2;
  std::int16_t Podaj_kod_klasy() const override { return kod; }
  void Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow) override {
    if (poprzedni != nullptr) poprzedni->Zarejestruj_w_tablicy(tablica_obiektow);
  }

  std::int16_t numer = 0;
  Wezel* poprzedni = nullptr;
};

// A node's definition: "<Nazwa_klasy>Wezel", the ID line, "<" and the number, then
// "<Poprzedni>" and the ID of the node it links to.
class Format_wezla : public Format_PDC_obiektow<Wezel> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Wezel");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->numer);
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_atrybut_liczbowy(plik_we, pdc_obiekt->numer);
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    const Wezel* poprzedni = pdc_obiekt->poprzedni;
    Zachowaj_etykiete_i_ID(plik_wy, "Poprzedni", poprzedni != nullptr ? poprzedni->Podaj_obiekt_ID() : std::int16_t{-1});
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) override {
    std::int16_t id = -1;
    if (Odtworz_etykiete_i_ID(plik_we, "Poprzedni", id)) pdc_obiekt->poprzedni = Jako<Wezel>(tablica_obiektow->Obiekt_ID(id));
  }
};

// A collection of nodes, which deletes them when it goes.
struct Wezly : TKol4<Wezel> {
  Wezly() = default;
  ~Wezly() { Usun_kolekcje(); }
};

// The table section at 0, the collection at 1, nodes at 2. On loading, the collection entry is
// bound to wezly and every node is created at its end, so nodes come back in file order.
// Points to wezly without owning it; owns its formats.
class Mapa_wezlow : public Mapa_klas {
 public:
  explicit Mapa_wezlow(Wezly& _wezly) : wezly(_wezly) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_kolekcji, 1);
    Dodaj_format(new (std::nothrow) Format_wezla, Wezel::kod);
  }
  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy,
                      Tablica_obiektow* tablica_obiektow) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1) {
      obiekt = &wezly;
    } else if (kod_klasy == Wezel::kod) {
      Wezel* wezel = new (std::nothrow) Wezel;
      if (wezel == nullptr || !wezly.Zmien(1)) {
        delete wezel;
        tablica_obiektow->Zglos_brak_obiektu();
        return;
      }
      wezly.Wstaw(wezel, wezly.Podaj_ile());
      obiekt = wezel;
    } else {
      return;
    }
    obiekt->Nadaj_obiekt_ID(ID_obiektu);
    tablica_obiektow->Zarejestruj_obiekt(ID_obiektu, obiekt);
  }

 private:
  Wezly& wezly;
};

class Graf_wezlow : public Zbior {
 public:
  // The collection takes ID 1 and node i ID i + 2, so that the file is the same in every run.
  explicit Graf_wezlow(int n) : mapa_zapisu(graf) {
    graf.Nadaj_obiekt_ID(1);
    for (int i = 0; i < n - 1; ++i) {
      Wezel* wezel = new Wezel;
      wezel->Nadaj_obiekt_ID(static_cast<std::int16_t>(i + 2));
      wezel->numer = Numer(i);
      wezel->poprzedni = Poprzednik(i) >= 0 ? graf.Podaj(Poprzednik(i)) : nullptr;
      graf.Zmien(1);
      graf.Wstaw(wezel, i);
    }
    Utrwal("Scale_" + std::to_string(n), n);
  }

  void Zarejestruj(Tablica_obiektow& tablica) override {
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    graf.Zarejestruj_w_tablicy(&tablica);
  }
  std::unique_ptr<Mapa_klas> Mapa_odczytu() override {
    return std::unique_ptr<Mapa_klas>(new Mapa_wezlow(wczytany));
  }
  void Oproznij() override { wczytany.Usun_kolekcje(); }

  // The collection, then a node for each entry, its number and link as its definition gives.
  int Czytaj_granica(const std::string& tresc) override {
    Skaner s(tresc.data(), tresc.data() + tresc.size());
    const std::vector<Wpis_granicy> wpisy = Czytaj_tablice(s);
    Po_ID po_id(wpisy);
    for (const Wpis_granicy& wpis : wpisy) {
      s.Wiersz();  // <Definicja_obiektu>
      s.Wiersz();  // the class name
      s.Jest("<Obiekt_ID><id>");
      const std::int16_t id = s.Liczba();
      if (wpis.kod == 1) {
        wczytany.Nadaj_obiekt_ID(id);
        s.Wiersz();  // the count
      } else {
        Wezel* wezel = new Wezel;
        wezel->Nadaj_obiekt_ID(id);
        s.Jest("<");
        wezel->numer = s.Liczba();
        s.Jest("<Poprzedni><id>");
        const std::int16_t poprzedni = s.Liczba();
        wezel->poprzedni = poprzedni != -1 ? static_cast<Wezel*>(po_id[poprzedni]) : nullptr;
        po_id[id] = wezel;
        wczytany.Zmien(1);
        wczytany.Wstaw(wezel, wczytany.Podaj_ile());
      }
      s.Wiersz();  // <\Definicja_obiektu>
    }
    return 1;
  }
  int Granica_cala() override {
    Tablica_obiektow tablica(Pojemnosc());
    tablica.Nadaj_mape_klas(&mapa_zapisu);
    wczytany.Zarejestruj_w_tablicy(&tablica);
    return Wczytany_caly(tablica);
  }

 private:
  Wezly graf;
  Wezly wczytany;  // what the loads make
  Mapa_wezlow mapa_zapisu;
};

}  // namespace

Zbior& Graf(int n) {
  static std::unique_ptr<Graf_wezlow> grafy[std::size(rozmiary_grafow)];
  std::size_t k = 0;
  while (k + 1 < std::size(rozmiary_grafow) && rozmiary_grafow[k] != n) ++k;
  if (grafy[k] == nullptr) grafy[k].reset(new Graf_wezlow(rozmiary_grafow[k]));
  return *grafy[k];
}

}  // namespace pomiar
