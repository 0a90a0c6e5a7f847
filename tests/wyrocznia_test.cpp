// The framework's promise to a user's own classes, held against random graphs: what a save
// reports saved reads back as saved (every object, field, link and collection order, and a save
// of the reload writes the same bytes), and what it refuses it refuses with a reason, leaving
// the earlier file untouched. The graphs are of a class of the tests' own (a number, a text, two
// links) in chapters of a book, collections of collections: links inside and outside them,
// null, cycles, shared objects, deep chains, links to objects no registration reaches, texts at
// their bounds, IDs near 32767 and twice the same, registrations repeated after additions, and
// loads followed by additions. KATALOG_WYROCZNIA_GRAFY sets how many graphs the long run takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "f_kol.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "kol2_3.h"
#include "mapa_kl.h"
#include "tab_ob.h"
#include "wsparcie.h"

namespace {

// The tests' class: a number, a text and two links. Its Zarejestruj_powiazania registers a
// link only when told to, as a class that forgets one would.
struct Wezel : PDC_Obiekt {
  static constexpr std::int16_t kod = 2;
  std::int16_t Podaj_kod_klasy() const override { return kod; }
  void Zarejestruj_powiazania(Tablica_obiektow* tablica) override {
    if (rejestruje_lewy && lewy != nullptr) lewy->Zarejestruj_w_tablicy(tablica);
    if (rejestruje_prawy && prawy != nullptr) prawy->Zarejestruj_w_tablicy(tablica);
  }
  std::int16_t liczba = 0;
  std::string tekst;
  Wezel* lewy = nullptr;
  Wezel* prawy = nullptr;
  bool rejestruje_lewy = true;
  bool rejestruje_prawy = true;
};

class Format_wezla : public Format_PDC_obiektow<Wezel> {
 public:
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override { Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Wezel"); }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    Zachowaj_atrybut_liczbowy(plik_wy, pdc_obiekt->liczba);
    Zachowaj_nazwe(plik_wy, pdc_obiekt->tekst.c_str());
  }
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_atrybut_liczbowy(plik_we, pdc_obiekt->liczba);
    const std::unique_ptr<char[]> tekst = Odtworz_nazwe(plik_we);
    if (tekst) pdc_obiekt->tekst = tekst.get();
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    Zachowaj_etykiete_i_ID(plik_wy, "Lewy", ID(pdc_obiekt->lewy));
    Zachowaj_etykiete_i_ID(plik_wy, "Prawy", ID(pdc_obiekt->prawy));
  }
  void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica) override {
    std::int16_t id = -1;
    if (Odtworz_etykiete_i_ID(plik_we, "Lewy", id)) pdc_obiekt->lewy = Jako<Wezel>(tablica->Obiekt_ID(id));
    if (Odtworz_etykiete_i_ID(plik_we, "Prawy", id)) pdc_obiekt->prawy = Jako<Wezel>(tablica->Obiekt_ID(id));
  }

 private:
  static std::int16_t ID(const Wezel* wezel) { return wezel != nullptr ? wezel->Podaj_obiekt_ID() : std::int16_t{-1}; }
};

// A collection that does not own what it holds: the tests' graphs own their objects. Its
// destructor releases the array only.
template <class T>
struct Zbior : TKol4<T> {
  ~Zbior() override {
    while (this->ile > 0) this->elem[--this->ile] = nullptr;
    this->Usun_kolekcje();
  }
  void Dopisz(T* element) {
    this->Zmien(1);
    this->Wstaw(element, this->ile);
  }
};
using Rozdzial = Zbior<Wezel>;
using Ksiazka = Zbior<Rozdzial>;

// A collection's format that notes the count it reads: the map needs it to tell which nodes
// are a chapter's.
class Format_zbioru : public Format_kolekcji {
 public:
  explicit Format_zbioru(std::map<const PDC_Obiekt*, int>& _liczby) : liczby(_liczby) {}
  void Odtworz_atrybuty(std::istream& plik_we) override {
    std::int16_t ile = -1;
    Odtworz_atrybut_liczbowy(plik_we, ile);
    liczby[pdc_obiekt] = ile;
  }

 private:
  std::map<const PDC_Obiekt*, int>& liczby;
};

// The objects a load made, in the order of the table section, and the book they make.
struct Wczytany {
  std::vector<std::unique_ptr<Wezel>> wezly;
  std::vector<std::unique_ptr<Rozdzial>> rozdzialy;
  std::unique_ptr<Ksiazka> ksiazka;
  std::map<const PDC_Obiekt*, int> liczby;  // the count each collection's definition gave
  bool za_duzo = false;                      // a collection entry the book has no place for
  // Destroyed book first: it points to the chapters, they to the nodes.
  ~Wczytany() {
    ksiazka.reset();
    rozdzialy.clear();
  }

  // Puts the chapters into the book and the nodes into the chapters, as the table section
  // orders them: a book's chapters stand right after it, then the nodes of each chapter in
  // turn, each block in the chapter's order, then the nodes that are in no chapter.
  std::string Zloz() {
    if (za_duzo || !ksiazka) return "the file's collections are not a book and its chapters";
    const int rozdzialow = liczby[ksiazka.get()];
    if (rozdzialow != static_cast<int>(rozdzialy.size())) return "the book's count is not its chapters'";
    std::size_t wezel = 0;
    for (auto& rozdzial : rozdzialy) {
      ksiazka->Dopisz(rozdzial.get());
      for (int i = 0; i < liczby[rozdzial.get()]; ++i) {
        if (wezel == wezly.size()) return "a chapter counts more nodes than the file holds";
        rozdzial->Dopisz(wezly[wezel++].get());
      }
    }
    return "";
  }
};

class Mapa_wyroczni : public Mapa_klas {
 public:
  explicit Mapa_wyroczni(Wczytany& _wczytany) : wczytany(_wczytany) {
    Dodaj_format(new (std::nothrow) Format_tablicy_obiektow, 0);
    Dodaj_format(new (std::nothrow) Format_zbioru(wczytany.liczby), 1);
    Dodaj_format(new (std::nothrow) Format_wezla, Wezel::kod);
  }
  void Odtworz_obiekt(std::int16_t ID_obiektu, std::int16_t kod_klasy, Tablica_obiektow* tablica) override {
    PDC_Obiekt* obiekt = nullptr;
    if (kod_klasy == 1 && !wczytany.ksiazka) {
      wczytany.ksiazka = std::make_unique<Ksiazka>();
      obiekt = wczytany.ksiazka.get();
    } else if (kod_klasy == 1) {
      wczytany.rozdzialy.push_back(std::make_unique<Rozdzial>());
      obiekt = wczytany.rozdzialy.back().get();
    } else if (kod_klasy == Wezel::kod) {
      wczytany.wezly.push_back(std::make_unique<Wezel>());
      obiekt = wczytany.wezly.back().get();
    } else {
      return;
    }
    obiekt->Nadaj_obiekt_ID(ID_obiektu);
    tablica->Zarejestruj_obiekt(ID_obiektu, obiekt);
  }

 private:
  Wczytany& wczytany;
};

// A deterministic source of random numbers (a linear congruential generator, 64 bits).
class Los {
 public:
  explicit Los(unsigned long long ziarno) : stan(ziarno * 0x9e3779b97f4a7c15ull + 1) {}
  unsigned Liczba(unsigned zakres) {
    stan = stan * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>((stan >> 33) % zakres);
  }
  bool Czy(unsigned procent) { return Liczba(100) < procent; }

 private:
  unsigned long long stan;
};

// A graph to save: a book of chapters, nodes in them and outside them, and the roots that are
// registered after the book, in order.
struct Graf {
  std::vector<std::unique_ptr<Wezel>> wezly;
  std::vector<std::unique_ptr<Rozdzial>> rozdzialy;
  Ksiazka ksiazka;
  std::vector<Wezel*> korzenie;
};

std::string Tekst(Los& los) {
  static const char znaki[] = "abcXYZ 019\t\n\xc5\x82\xff>\\;&";
  const unsigned rodzaj = los.Liczba(10);
  const std::size_t dlugosc = rodzaj == 0 ? 78 : rodzaj == 1 ? 79 : rodzaj == 2 ? 0 : los.Liczba(30);
  std::string tekst;
  for (std::size_t i = 0; i < dlugosc; ++i) tekst += znaki[los.Liczba(sizeof znaki - 1)];
  if (los.Czy(3)) tekst.insert(los.Liczba(static_cast<unsigned>(tekst.size()) + 1), "<");
  return tekst;
}

Wezel* Nowy_wezel(Graf& graf, Los& los) {
  graf.wezly.push_back(std::make_unique<Wezel>());
  Wezel* wezel = graf.wezly.back().get();
  wezel->liczba = static_cast<std::int16_t>(static_cast<int>(los.Liczba(65536)) - 32768);
  wezel->tekst = Tekst(los);
  wezel->rejestruje_lewy = !los.Czy(4);
  wezel->rejestruje_prawy = !los.Czy(4);
  return wezel;
}

// Links every node of od and after at random: null, another node (often a near one, for deep
// chains and cycles), itself.
void Polacz(Graf& graf, Los& los, std::size_t od) {
  const unsigned n = static_cast<unsigned>(graf.wezly.size());
  for (std::size_t i = od; i < graf.wezly.size(); ++i) {
    for (Wezel** link : {&graf.wezly[i]->lewy, &graf.wezly[i]->prawy}) {
      const unsigned rodzaj = los.Liczba(10);
      if (rodzaj < 3) continue;
      *link = rodzaj < 6 && i + 1 < n ? graf.wezly[i + 1].get() : graf.wezly[los.Liczba(n)].get();
    }
  }
}

// Adds to wpisane the objects a registration from korzen enters: what its walk reaches
// through the links its objects register. Each registration walks the whole graph it reaches,
// objects entered by an earlier one too.
void Osiagalne(PDC_Obiekt* korzen, std::set<const PDC_Obiekt*>& wpisane) {
  std::set<const PDC_Obiekt*> obejrzane;
  std::vector<PDC_Obiekt*> do_obejscia = {korzen};
  while (!do_obejscia.empty()) {
    PDC_Obiekt* obiekt = do_obejscia.back();
    do_obejscia.pop_back();
    if (!obejrzane.insert(obiekt).second) continue;
    wpisane.insert(obiekt);
    if (auto* ksiazka = dynamic_cast<Ksiazka*>(obiekt)) {
      for (int i = 0; i < ksiazka->Podaj_ile(); ++i) do_obejscia.push_back(ksiazka->Podaj(i));
    } else if (auto* rozdzial = dynamic_cast<Rozdzial*>(obiekt)) {
      for (int i = 0; i < rozdzial->Podaj_ile(); ++i) do_obejscia.push_back(rozdzial->Podaj(i));
    } else if (auto* wezel = dynamic_cast<Wezel*>(obiekt)) {
      if (wezel->rejestruje_lewy && wezel->lewy != nullptr) do_obejscia.push_back(wezel->lewy);
      if (wezel->rejestruje_prawy && wezel->prawy != nullptr) do_obejscia.push_back(wezel->prawy);
    }
  }
}

// Whether a save of the table holding wpisane must succeed: every object under an ID of its
// own that is not -1, every text one a text's reader gives back, every link to an entry.
bool Do_zapisu(const std::set<const PDC_Obiekt*>& wpisane) {
  std::set<int> id;
  for (const PDC_Obiekt* obiekt : wpisane) {
    if (obiekt->Podaj_obiekt_ID() == -1 || !id.insert(obiekt->Podaj_obiekt_ID()).second) return false;
    if (const auto* wezel = dynamic_cast<const Wezel*>(obiekt)) {
      if (wezel->tekst.size() > 78 || wezel->tekst.find('<') != std::string::npos) return false;
      for (const Wezel* link : {wezel->lewy, wezel->prawy}) {
        if (link != nullptr && wpisane.count(link) == 0) return false;
      }
    }
  }
  return true;
}

// Compares a load with the graph it came from, object by object through the IDs.
std::string Porownaj(const Graf& graf, const std::set<const PDC_Obiekt*>& wpisane, const Wczytany& wczytany) {
  std::map<int, const Wezel*> wczytane;
  for (const auto& wezel : wczytany.wezly) wczytane[wezel->Podaj_obiekt_ID()] = wezel.get();
  const auto odpowiednik = [&](const Wezel* wezel) -> const Wezel* {
    if (wezel == nullptr) return nullptr;
    const auto znaleziony = wczytane.find(wezel->Podaj_obiekt_ID());
    return znaleziony != wczytane.end() ? znaleziony->second : nullptr;
  };
  std::size_t wezlow = 0;
  for (const auto& wezel : graf.wezly) {
    if (wpisane.count(wezel.get()) == 0) continue;
    ++wezlow;
    const Wezel* w = odpowiednik(wezel.get());
    const std::string kto = "node " + std::to_string(wezel->Podaj_obiekt_ID());
    if (w == nullptr) return kto + " did not come back";
    if (w->liczba != wezel->liczba || w->tekst != wezel->tekst) return kto + " came back with other fields";
    if (w->lewy != odpowiednik(wezel->lewy) || w->prawy != odpowiednik(wezel->prawy)) {
      return kto + " came back with other links";
    }
  }
  if (wezlow != wczytany.wezly.size()) return "the load made more nodes than were saved";
  if (wczytany.ksiazka->Podaj_obiekt_ID() != graf.ksiazka.Podaj_obiekt_ID()) return "the book has another ID";
  if (wczytany.ksiazka->Podaj_ile() != graf.ksiazka.Podaj_ile()) return "the book has another count";
  for (int r = 0; r < graf.ksiazka.Podaj_ile(); ++r) {
    const Rozdzial* zapisany = graf.ksiazka.Podaj(r);
    const Rozdzial* rozdzial = wczytany.ksiazka->Podaj(r);
    if (rozdzial->Podaj_obiekt_ID() != zapisany->Podaj_obiekt_ID()) return "the book's chapters came back reordered";
    if (rozdzial->Podaj_ile() != zapisany->Podaj_ile()) return "a chapter came back with another count";
    for (int i = 0; i < zapisany->Podaj_ile(); ++i) {
      if (rozdzial->Podaj(i) != odpowiednik(zapisany->Podaj(i))) return "a chapter's nodes came back reordered";
    }
  }
  return "";
}

// Loads plik into wczytany and puts its book together.
std::string Wczytaj(const std::string& plik, Wczytany& wczytany, Tablica_obiektow& tablica) {
  if (!tablica.Odczytaj(plik.c_str())) return std::string("the load failed: ") + tablica.Podaj_przyczyne();
  return wczytany.Zloz();
}

// A save of tablica over an earlier file, held against what the model says of it: saved, and
// then loaded back whole, or refused with a reason and the earlier file untouched. Returns a
// description of the first departure, or "".
std::string Zapisz_i_sprawdz(const Folder_tymczasowy& folder, Tablica_obiektow& tablica, const Graf& graf,
                             const std::set<const PDC_Obiekt*>& wpisane, bool& zapisany) {
  const std::string plik = folder / "graf.txt";
  const std::string wczesniej = "earlier\n";
  Zapisz_plik(plik, wczesniej);
  const bool oczekiwany = Do_zapisu(wpisane);
  zapisany = tablica.Zapisz(plik.c_str()) == 1;
  if (zapisany != oczekiwany) {
    return std::string(zapisany ? "saved what it should refuse" : "refused what it should save: ") +
           tablica.Podaj_przyczyne();
  }
  if (!zapisany) {
    if (*tablica.Podaj_przyczyne() == '\0') return "refused without a reason";
    if (Czytaj_plik(plik) != wczesniej) return "a refused save changed the earlier file";
    if (folder.Zawartosc() != "graf.txt") return "a refused save left " + folder.Zawartosc();
    return "";
  }
  if (static_cast<std::size_t>(tablica.Podaj_ile()) != wpisane.size()) return "the table holds other objects";
  Wczytany wczytany;
  Mapa_wyroczni mapa(wczytany);
  Tablica_obiektow wczytana(Tablica_obiektow::max_pojemnosc);
  wczytana.Nadaj_mape_klas(&mapa);
  std::string blad = Wczytaj(plik, wczytany, wczytana);
  if (blad.empty()) blad = Porownaj(graf, wpisane, wczytany);
  if (!blad.empty()) return blad;
  // Saved again as the load left it, it writes the same bytes.
  const std::string tresc = Czytaj_plik(plik);
  if (!wczytana.Zapisz((folder / "znowu.txt").c_str())) return std::string("the reload did not save: ") + wczytana.Podaj_przyczyne();
  if (Czytaj_plik(folder / "znowu.txt") != tresc) return "the reload saved other bytes";
  unlink((folder / "znowu.txt").c_str());
  return "";
}

// One graph from ziarno, through its saves: the first registration, another after additions,
// and one of the loaded graph after additions of its own.
std::string Sprawdz_graf(unsigned long long ziarno, const Folder_tymczasowy& folder) {
  Los los(ziarno);
  Graf graf;
  const unsigned rozdzialow = los.Liczba(4);
  for (unsigned r = 0; r < rozdzialow; ++r) {
    graf.rozdzialy.push_back(std::make_unique<Rozdzial>());
    graf.ksiazka.Dopisz(graf.rozdzialy.back().get());
  }
  const unsigned wezlow = 1 + los.Liczba(los.Czy(5) ? 400 : 40);
  for (unsigned i = 0; i < wezlow; ++i) {
    Wezel* wezel = Nowy_wezel(graf, los);
    if (rozdzialow > 0 && los.Czy(60)) graf.rozdzialy[los.Liczba(rozdzialow)]->Dopisz(wezel);
    if (los.Czy(15)) graf.korzenie.push_back(wezel);
  }
  Polacz(graf, los, 0);
  // What the first registration enters: the book first, then the roots, in order.
  std::set<const PDC_Obiekt*> wpisane;
  Osiagalne(&graf.ksiazka, wpisane);
  for (Wezel* korzen : graf.korzenie) Osiagalne(korzen, wpisane);
  // IDs of the file's own: near 32767 for some graphs, each held once; now and then one that
  // another entered node holds too, or -1. (Two objects under one ID of which only one is
  // entered are beyond any save: a link to the other names the entered one.)
  std::set<int> zajete;
  for (const auto& wezel : graf.wezly) zajete.insert(wezel->Podaj_obiekt_ID());
  if (los.Czy(30)) {
    for (const auto& wezel : graf.wezly) {
      if (!los.Czy(50)) continue;
      const int id = 32767 - static_cast<int>(los.Liczba(80));
      if (zajete.insert(id).second) wezel->Nadaj_obiekt_ID(static_cast<std::int16_t>(id));
    }
  }
  std::vector<Wezel*> wpisane_wezly;
  for (const auto& wezel : graf.wezly) {
    if (wpisane.count(wezel.get()) > 0) wpisane_wezly.push_back(wezel.get());
  }
  const unsigned ile_wpisanych = static_cast<unsigned>(wpisane_wezly.size());
  if (ile_wpisanych > 0 && los.Czy(3)) {
    wpisane_wezly[los.Liczba(ile_wpisanych)]->Nadaj_obiekt_ID(wpisane_wezly[los.Liczba(ile_wpisanych)]->Podaj_obiekt_ID());
  }
  if (ile_wpisanych > 0 && los.Czy(2)) wpisane_wezly[los.Liczba(ile_wpisanych)]->Nadaj_obiekt_ID(-1);

  Tablica_obiektow tablica(Tablica_obiektow::max_pojemnosc);
  Wczytany do_mapy;
  Mapa_wyroczni mapa(do_mapy);
  tablica.Nadaj_mape_klas(&mapa);
  graf.ksiazka.Zarejestruj_w_tablicy(&tablica);
  for (Wezel* korzen : graf.korzenie) korzen->Zarejestruj_w_tablicy(&tablica);
  bool zapisany = false;
  std::string blad = Zapisz_i_sprawdz(folder, tablica, graf, wpisane, zapisany);
  if (!blad.empty()) return "first save: " + blad;

  // Additions: new nodes outside the chapters, linked to and from the old ones, and the book
  // and a new root registered again.
  if (los.Czy(40)) {
    const std::size_t stare = graf.wezly.size();
    for (unsigned i = 1 + los.Liczba(20); i > 0; --i) Nowy_wezel(graf, los);
    Polacz(graf, los, stare);
    graf.wezly[los.Liczba(static_cast<unsigned>(stare))]->lewy = graf.wezly[stare].get();
    graf.korzenie.push_back(graf.wezly.back().get());
    graf.ksiazka.Zarejestruj_w_tablicy(&tablica);
    Osiagalne(&graf.ksiazka, wpisane);
    graf.korzenie.back()->Zarejestruj_w_tablicy(&tablica);
    Osiagalne(graf.korzenie.back(), wpisane);
    blad = Zapisz_i_sprawdz(folder, tablica, graf, wpisane, zapisany);
    if (!blad.empty()) return "save after additions: " + blad;
  }
  if (!zapisany) return "";

  // The loaded graph, grown by nodes of its own: new objects take IDs no loaded one holds, so it
  // saves, and loads back whole.
  Wczytany wczytany;
  Mapa_wyroczni mapa_odczytu(wczytany);
  Tablica_obiektow wczytana(Tablica_obiektow::max_pojemnosc);
  wczytana.Nadaj_mape_klas(&mapa_odczytu);
  blad = Wczytaj(folder / "graf.txt", wczytany, wczytana);
  if (!blad.empty()) return "load for additions: " + blad;
  Graf dalszy;
  for (auto& wezel : wczytany.wezly) dalszy.wezly.push_back(std::move(wezel));
  for (auto& rozdzial : wczytany.rozdzialy) dalszy.rozdzialy.push_back(std::move(rozdzial));
  for (int r = 0; r < wczytany.ksiazka->Podaj_ile(); ++r) dalszy.ksiazka.Dopisz(wczytany.ksiazka->Podaj(r));
  dalszy.ksiazka.Nadaj_obiekt_ID(wczytany.ksiazka->Podaj_obiekt_ID());
  wczytany.ksiazka.reset();
  const std::size_t stare = dalszy.wezly.size();
  for (unsigned i = 1 + los.Liczba(10); i > 0; --i) {
    Wezel* wezel = Nowy_wezel(dalszy, los);
    wezel->tekst = "nowy";
    wezel->rejestruje_lewy = wezel->rejestruje_prawy = true;
    wezel->lewy = stare > 0 ? dalszy.wezly[los.Liczba(static_cast<unsigned>(stare))].get() : nullptr;
    if (!dalszy.rozdzialy.empty()) dalszy.rozdzialy[los.Liczba(static_cast<unsigned>(dalszy.rozdzialy.size()))]->Dopisz(wezel);
  }
  Wczytany do_drugiej_mapy;
  Mapa_wyroczni druga_mapa(do_drugiej_mapy);
  Tablica_obiektow druga(Tablica_obiektow::max_pojemnosc);
  druga.Nadaj_mape_klas(&druga_mapa);
  dalszy.ksiazka.Zarejestruj_w_tablicy(&druga);
  std::set<const PDC_Obiekt*> wpisane_dalej;
  Osiagalne(&dalszy.ksiazka, wpisane_dalej);
  for (std::size_t i = 0; i < stare; ++i) {
    if (!los.Czy(10)) continue;
    dalszy.wezly[i]->Zarejestruj_w_tablicy(&druga);
    Osiagalne(dalszy.wezly[i].get(), wpisane_dalej);
  }
  blad = Zapisz_i_sprawdz(folder, druga, dalszy, wpisane_dalej, zapisany);
  if (!blad.empty()) return "save of the loaded graph after additions: " + blad;
  if (!zapisany) return "the loaded graph with additions of its own was refused: " + std::string(druga.Podaj_przyczyne());
  return "";
}

// How many graphs a long run takes, from the environment, or dom.
unsigned long long Ile_grafow(unsigned long long dom) {
  const char* ile = std::getenv("KATALOG_WYROCZNIA_GRAFY");
  return ile != nullptr && *ile != '\0' ? std::strtoull(ile, nullptr, 10) : dom;
}

TEST(WyroczniaTest, WhatASaveReportsSavedReadsBackAsSavedAndWhatItRefusesItSaysWhy) {
  Folder_tymczasowy folder;
  const unsigned long long grafow = Ile_grafow(2000);
  for (unsigned long long ziarno = 1; ziarno <= grafow; ++ziarno) {
    const std::string blad = Sprawdz_graf(ziarno, folder);
    ASSERT_EQ(blad, "") << "graph of seed " << ziarno;
  }
}

TEST(WyroczniaTest, TwoThreadsEachSavingAndLoadingTheirOwnGraphsAgree) {
  // Each thread with its tables, maps and objects, at once; the IDs and the temporary names
  // are the process's to share.
  std::string bledy[2];
  const auto praca = [&bledy](int watek) {
    Folder_tymczasowy folder;
    for (unsigned long long ziarno = 1; ziarno <= 300 && bledy[watek].empty(); ++ziarno) {
      bledy[watek] = Sprawdz_graf(1000003ull * static_cast<unsigned long long>(watek + 1) + ziarno, folder);
      if (!bledy[watek].empty()) bledy[watek] += " (seed " + std::to_string(ziarno) + ")";
    }
  };
  std::thread a(praca, 0), b(praca, 1);
  a.join();
  b.join();
  EXPECT_EQ(bledy[0], "");
  EXPECT_EQ(bledy[1], "");
}

}  // namespace
