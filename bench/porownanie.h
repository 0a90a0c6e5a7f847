// The 100-object table of the catalogue and the scaling graphs saved and loaded through another
// serialization library, for comparison with the object table: the same objects, held as a C++
// user of that library would hold them, and the same steps, timed as the object table's are.
//
// One template serves every library. A library is a class L with
//   template <class T> using Wsk = ...;  how one object points to another: T* where the library
//                                        tracks raw pointers, std::shared_ptr<T> where it tracks
//                                        only shared ones;
//   template <class M> struct Serializacja;  the empty base through which mirror M gives the
//                                        library the serialize member it looks for, which calls
//                                        M::Pola(archive);
//   template <class O> static void Zapisz(const O&, const std::string& sciezka);  a new file;
//   template <class O> static void Wczytaj(O&, const std::string& sciezka);  into an empty O;
//   static constexpr const char* nazwa;  "Boost", "Cereal": the first part of the names;
//   static constexpr double cel;         the target: the object table's load of Table100 takes at
//                                        most cel times the library's.
// A source file that includes the library's headers and this one defines L and a group that
// calls Zarejestruj_porownanie<L>().
#ifndef BENCH_POROWNANIE_H
#define BENCH_POROWNANIE_H

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pomiar.h"
#include "rejestry.h"

namespace pomiar {
namespace lustro {

template <class L, class T>
using Wsk = typename L::template Wsk<T>;

template <class T>
T* Adres(T* w) {
  return w;
}
template <class T>
T* Adres(const std::shared_ptr<T>& w) {
  return w.get();
}
template <class T>
void Utworz(T*& w) {
  w = new T;
}
template <class T>
void Utworz(std::shared_ptr<T>& w) {
  w = std::make_shared<T>();
}
// Deletes the objects that the vector owns, and empties it.
template <class T>
void Zwolnij(std::vector<T*>& v) {
  for (T* w : v) delete w;
  v.clear();
}
template <class T>
void Zwolnij(std::vector<std::shared_ptr<T>>& v) {
  v.clear();
}

// Mirrors of the catalogue's classes, holding what the object file holds of them.
template <class L>
struct Tytul : L::template Serializacja<Tytul<L>> {
  std::string nazwa;
  std::string autor;
  std::string isbn;
  template <class A>
  void Pola(A& a) {
    a & nazwa & autor & isbn;
  }
};

template <class L>
struct Wypozyczenie : L::template Serializacja<Wypozyczenie<L>> {
  std::int16_t numer = 0;
  template <class A>
  void Pola(A& a) {
    a & numer;
  }
};

template <class L>
struct Pozycja : L::template Serializacja<Pozycja<L>> {
  std::int16_t numer = 0;
  Wsk<L, Tytul<L>> tytul{};                // one of the titles of the table
  Wsk<L, Wypozyczenie<L>> wypozyczenie{};  // null: not lent
  template <class A>
  void Pola(A& a) {
    a & numer & tytul & wypozyczenie;
  }
};

// The two registers; owns their elements. Not copyable.
template <class L>
struct Tabela : L::template Serializacja<Tabela<L>> {
  std::vector<Wsk<L, Tytul<L>>> tytuly;
  std::vector<Wsk<L, Pozycja<L>>> pozycje;
  Tabela() = default;
  Tabela(const Tabela&) = delete;
  Tabela& operator=(const Tabela&) = delete;
  ~Tabela() {
    Zwolnij(pozycje);
    Zwolnij(tytuly);
  }
  template <class A>
  void Pola(A& a) {
    a & tytuly & pozycje;
  }
};

// A node of a scaling graph (pomiar.h): its number and the node it links to, not owned.
template <class L>
struct Wezel : L::template Serializacja<Wezel<L>> {
  std::int16_t numer = 0;
  Wsk<L, Wezel<L>> poprzedni{};
  template <class A>
  void Pola(A& a) {
    a & numer & poprzedni;
  }
};

// The n - 1 nodes of a graph of n objects, in order; owns them. Not copyable.
template <class L>
struct Graf : L::template Serializacja<Graf<L>> {
  std::vector<Wsk<L, Wezel<L>>> wezly;
  Graf() = default;
  Graf(const Graf&) = delete;
  Graf& operator=(const Graf&) = delete;
  ~Graf() { Zwolnij(wezly); }
  template <class A>
  void Pola(A& a) {
    a & wezly;
  }
};

// The mirror of the 100-object table as the registers hold it, or null when the table could
// not be made; built once.
template <class L>
const Tabela<L>* Tabela_wzorcowa() {
  static const std::unique_ptr<Tabela<L>> wzor = [] {
    std::unique_ptr<Tabela<L>> t;
    if (Katalog().Blad() != nullptr) return t;
    t.reset(new Tabela<L>);
    std::map<const TTytul*, Wsk<L, Tytul<L>>> tytuly;
    for (int i = 0; i < Zasoby.Podaj_ile(); ++i) {
      const TTytul* tytul = Zasoby.Podaj_elem()[i];
      Wsk<L, Tytul<L>> w;
      Utworz(w);
      w->nazwa = tytul->Podaj_nazwe();
      w->autor = tytul->Podaj_autora();
      w->isbn = tytul->Podaj_ISBN();
      t->tytuly.push_back(w);
      tytuly[tytul] = w;
    }
    for (int i = 0; i < Pozycje.Podaj_ile(); ++i) {
      const TPozycja* pozycja = Pozycje.Podaj_elem()[i];
      Wsk<L, Pozycja<L>> w;
      Utworz(w);
      w->numer = pozycja->Podaj_Numer();
      w->tytul = tytuly.at(pozycja->Podaj_tytul());
      t->pozycje.push_back(w);
    }
    return t;
  }();
  return wzor.get();
}

// The mirror of the graph of n objects; built once for each n.
template <class L>
const Graf<L>* Graf_wzorcowy(int n) {
  static std::map<int, std::unique_ptr<Graf<L>>> wzory;
  std::unique_ptr<Graf<L>>& wzor = wzory[n];
  if (wzor == nullptr) {
    wzor.reset(new Graf<L>);
    for (int i = 0; i < n - 1; ++i) {
      Wsk<L, Wezel<L>> w;
      Utworz(w);
      w->numer = Numer(i);
      if (Poprzednik(i) >= 0) w->poprzedni = wzor->wezly[static_cast<std::size_t>(Poprzednik(i))];
      wzor->wezly.push_back(w);
    }
  }
  return wzor.get();
}

// The mirror of the catalogue of n objects (pomiar.h: Katalog_skali); built once for each n.
template <class L>
const Tabela<L>* Katalog_wzorcowy(int n) {
  static std::map<int, std::unique_ptr<Tabela<L>>> wzory;
  std::unique_ptr<Tabela<L>>& wzor = wzory[n];
  if (wzor == nullptr) {
    wzor.reset(new Tabela<L>);
    const int tytuly = Tytuly_katalogu(n);
    for (int i = 0; i < tytuly; ++i) {
      const Teksty_tytulu teksty = Tytul_katalogu(i);
      Wsk<L, Tytul<L>> w;
      Utworz(w);
      w->nazwa = teksty.nazwa;
      w->autor = teksty.autor;
      w->isbn = teksty.isbn;
      wzor->tytuly.push_back(w);
    }
    for (int j = 0; j < n - 2 - tytuly; ++j) {
      Wsk<L, Pozycja<L>> w;
      Utworz(w);
      w->numer = Numer(j);
      w->tytul = wzor->tytuly[static_cast<std::size_t>(j % tytuly)];
      wzor->pozycje.push_back(w);
    }
  }
  return wzor.get();
}

// 1 when b holds what a holds: the same attributes in the same order, and every link to b's
// own object in the place that a's link points to.
template <class L>
int Zgodne(const Tabela<L>& a, const Tabela<L>& b) {
  if (a.tytuly.size() != b.tytuly.size() || a.pozycje.size() != b.pozycje.size()) return 0;
  std::set<const Tytul<L>*> tytuly_b;
  for (std::size_t i = 0; i < a.tytuly.size(); ++i) {
    const Tytul<L>& ta = *a.tytuly[i];
    const Tytul<L>& tb = *b.tytuly[i];
    if (ta.nazwa != tb.nazwa || ta.autor != tb.autor || ta.isbn != tb.isbn) return 0;
    tytuly_b.insert(&tb);
  }
  for (std::size_t i = 0; i < a.pozycje.size(); ++i) {
    const Pozycja<L>& pa = *a.pozycje[i];
    const Pozycja<L>& pb = *b.pozycje[i];
    if (pa.numer != pb.numer || Adres(pb.wypozyczenie) != nullptr) return 0;
    if (tytuly_b.count(Adres(pb.tytul)) == 0 || Adres(pb.tytul)->nazwa != Adres(pa.tytul)->nazwa) {
      return 0;
    }
  }
  return 1;
}

template <class L>
int Zgodne(const Graf<L>& a, const Graf<L>& b) {
  if (a.wezly.size() != b.wezly.size()) return 0;
  for (std::size_t i = 0; i < b.wezly.size(); ++i) {
    const int p = Poprzednik(static_cast<int>(i));
    const Wezel<L>* oczekiwany = p >= 0 ? Adres(b.wezly[static_cast<std::size_t>(p)]) : nullptr;
    if (b.wezly[i]->numer != a.wezly[i]->numer || Adres(b.wezly[i]->poprzedni) != oczekiwany) {
      return 0;
    }
  }
  return 1;
}

// The seconds of f(), or -1 with the reason when the library threw.
template <class F>
double Zmierz(F f, std::string& blad) {
  Stoper stoper;
  try {
    stoper.Start();
    f();
    stoper.Stop();
  } catch (const std::exception& e) {
    blad = e.what();
    return -1;
  }
  return stoper.Sekundy();
}

// The mirror, or null with the reason in blad.
template <class O>
const O* Wzor(const std::function<const O*()>& wzor, std::string& blad) {
  const O* w = wzor();
  if (w == nullptr) blad = "the 100-object table could not be made";
  return w;
}

// A save of the mirror to the file cel.
template <class L, class O>
Przygotowanie Zapis(std::function<const O*()> wzor, const std::string& cel) {
  return [wzor, cel](std::string& blad) -> Operacja {
    const O* w = Wzor(wzor, blad);
    if (w == nullptr) return Operacja();
    return [w, cel](std::string& b) { return Zmierz([&] { L::Zapisz(*w, cel); }, b); };
  };
}

// A load of the mirror's file, saved by the preparation, into an empty mirror; the check and the
// deletion of what the load made come after.
template <class L, class O>
Przygotowanie Odczyt(std::function<const O*()> wzor, const std::string& plik) {
  return [wzor, plik](std::string& blad) -> Operacja {
    const O* w = Wzor(wzor, blad);
    if (w == nullptr) return Operacja();
    if (Zmierz([&] { L::Zapisz(*w, plik); }, blad) < 0) return Operacja();
    return [w, plik](std::string& b) {
      O wczytany;
      const double sekundy = Zmierz([&] { L::Wczytaj(wczytany, plik); }, b);
      if (sekundy >= 0 && !Zgodne(*w, wczytany)) {
        b = "the load did not give back what was saved";
        return -1.0;
      }
      return sekundy;
    };
  };
}

}  // namespace lustro

// Adds L/Save/Table100, L/Load/Table100, Scale/L/Save/n and Scale/L/Load/n, and the target;
// Scale/L/Catalogue/Load/n, and its ratio to the load through the catalogue's own map.
template <class L>
void Zarejestruj_porownanie() {
  using namespace lustro;
  const std::string n = L::nazwa;
  Dodaj(n + "/Save/Table100",
        Zapis<L, Tabela<L>>(Tabela_wzorcowa<L>, Sciezka(n + "_Table100_save")));
  Dodaj(n + "/Load/Table100",
        Odczyt<L, Tabela<L>>(Tabela_wzorcowa<L>, Sciezka(n + "_Table100_load")));
  const auto graf = [](int k) { return [k] { return Graf_wzorcowy<L>(k); }; };
  const auto plik = [n](const char* co, int k) {
    return Sciezka(n + "_Scale_" + std::to_string(k) + co);
  };
  Dodaj_skale(
      n + "/Save", [=](int k) { return Zapis<L, lustro::Graf<L>>(graf(k), plik("_save", k)); },
      false);
  Dodaj_skale(
      n + "/Load", [=](int k) { return Odczyt<L, lustro::Graf<L>>(graf(k), plik("_load", k)); },
      false);
  Dodaj_cel("Load/Table100", n + "/Load/Table100", L::cel);
  // The catalogues of Katalog_skali, loaded by the library beside the catalogue's own map.
  const auto katalog = [](int k) { return [k] { return Katalog_wzorcowy<L>(k); }; };
  Dodaj_skale(
      n + "/Catalogue/Load",
      [=](int k) { return Odczyt<L, Tabela<L>>(katalog(k), plik("_catalogue_load", k)); }, false);
  for (const int k : rozmiary_grafow) {
    const std::string rozmiar = "/" + std::to_string(k);
    Dodaj_cel("Scale/Catalogue/Load" + rozmiar, "Scale/" + n + "/Catalogue/Load" + rozmiar, 0);
  }
}

}  // namespace pomiar

#endif
