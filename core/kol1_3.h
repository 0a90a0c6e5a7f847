// TKol1<T>: the collection of object pointers (storage, insertion, removal, linear search) and
// its console listing; TKol0, the view of a collection that does not depend on its element type.
#ifndef KOL1_3_H
#define KOL1_3_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "konsola.h"
#include "pdc_ob.h"
#include "stale_pliku.h"

// What every collection is, whatever its element type: a persistent object with an element
// count. Code that holds a collection only as a PDC_Obiekt pointer reaches the count through
// this class (dynamic_cast<TKol0*>).
class TKol0 : public PDC_Obiekt {
 public:
  std::int16_t Podaj_ile() const { return ile; }

  // 1 when one of the slots in use holds null, else 0.
  virtual int Ma_pusty_element() const = 0;

 protected:
  std::int16_t ile = 0;  // elements in use: elem[0] ... elem[ile-1]
};

// A persistent collection of pointers to T, in a meaningful order, with the class code of every
// collection (Kod_klasy::Kolekcja). Owns its elements in that Usun, _Usun and Usun_kolekcje
// delete them; the destructor releases neither the elements nor the array. Every insertion is
// Zmien(1) followed by Wstaw. The array has room for at least what the last successful Zmien
// asked for; it grows geometrically, so that n insertions resize it O(log n) times, and
// Zmien(0) gives back the spare room. A slot may hold null; removal then deletes nothing. Not
// copyable.
template <class T>
class TKol1 : public TKol0 {
 public:
  // Search predicate: 0 when the element matches the key, negative when the element orders
  // before it, positive after it.
  using Predykat = int (*)(T*, void*);

  // The largest count a collection can hold; ile is a signed 16-bit count.
  static constexpr int max_ile = INT16_MAX;

  TKol1() = default;

  // 1 when p is null, else 0.
  int Pusty(T** p) const { return p == nullptr; }

  // Makes the array hold room for ile + delta pointers, keeping the elements; Zmien(0) shrinks
  // it to exactly ile. 1 on success; 0 with the collection unchanged when memory is short,
  // delta is negative or ile + delta is outside 1 ... max_ile (so the count can never wrap).
  int Zmien(int delta);

  // 1 when 0 <= ktory < ile.
  int Zakres(int ktory) const { return ktory >= 0 && ktory < ile; }

  // Inserts dane at ktory (0 ... ile; ile appends). Needs room: call only after Zmien(1) gave 1.
  // Returns 0 and changes nothing when ktory is outside 0 ... ile.
  int Wstaw(T* dane, int ktory);

  // Deletes the element at ktory and closes the gap; the array keeps its size. Returns 0 and
  // changes nothing when ktory is outside 0 ... ile - 1.
  int Usun(int ktory);

  // Moves the last ostatnie elements, in reverse order, before the others, which keep theirs:
  // the order that inserting each of them at position 0 would have given, in time linear in
  // ile. Changes nothing when ostatnie is outside 1 ... ile.
  void Przenies_na_poczatek(int ostatnie);

  // Usun, then shrinks the array to fit, or releases it when no element is left.
  void _Usun(int ktory);

  // Deletes every element, last first, and releases the array: the collection is empty.
  void Usun_kolekcje();

  // Linear search from the last element. On a match returns it, with its index in ktory;
  // otherwise null, with ktory 0. Every search of the family finds nothing with a null p: it
  // returns null and leaves ktory as the caller gave it.
  virtual T* Szukaj(Predykat p, int& ktory, void* b);

  std::int16_t Podaj_kod_klasy() const override { return Kod_klasy::Kolekcja; }

  int Ma_pusty_element() const override;

  // Registers every element in the table, index 0 first, each with what it refers to. A null
  // slot registers nothing.
  void Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow) override;

  // The element array, elem[0] ... elem[ile-1]; null while the collection has no array.
  T* const* Podaj_elem() const { return elem; }

 protected:
  T** elem = nullptr;

 private:
  // Resizes the array to rozmiar pointers; 0 with nothing changed when memory is short.
  int Przydziel(int rozmiar);

  int pojemnosc = 0;  // pointers the array has room for, at least ile; 0 while elem is null
};

template <class T>
int TKol1<T>::Zmien(int delta) {
  const long nowy_rozmiar = static_cast<long>(ile) + delta;
  if (delta < 0 || nowy_rozmiar < 1 || nowy_rozmiar > max_ile) return 0;
  const int rozmiar = static_cast<int>(nowy_rozmiar);
  if (delta == 0) return rozmiar == pojemnosc || Przydziel(rozmiar);
  if (rozmiar <= pojemnosc) return 1;
  // Twice what the array holds (8 pointers at first), so that one-by-one insertions resize it
  // O(log n) times; when that much cannot be had, exactly what was asked for, as a resize to
  // it would.
  const int zapas = pojemnosc == 0 ? 8 : pojemnosc <= max_ile / 2 ? 2 * pojemnosc : max_ile;
  return (zapas > rozmiar && Przydziel(zapas)) || Przydziel(rozmiar);
}

template <class T>
int TKol1<T>::Przydziel(int rozmiar) {
  void* nowa = std::realloc(elem, static_cast<std::size_t>(rozmiar) * sizeof(T*));
  if (nowa == nullptr) return 0;
  elem = static_cast<T**>(nowa);
  pojemnosc = rozmiar;
  return 1;
}

template <class T>
int TKol1<T>::Wstaw(T* dane, int ktory) {
  if (ktory < 0 || ktory > ile) return 0;
  if (ktory < ile) {
    std::memmove(elem + ktory + 1, elem + ktory, static_cast<std::size_t>(ile - ktory) * sizeof(T*));
  }
  elem[ktory] = dane;
  ++ile;
  return 1;
}

template <class T>
int TKol1<T>::Usun(int ktory) {
  if (!Zakres(ktory)) return 0;
  delete elem[ktory];
  --ile;
  if (ktory < ile) {
    std::memmove(elem + ktory, elem + ktory + 1, static_cast<std::size_t>(ile - ktory) * sizeof(T*));
  }
  return 1;
}

template <class T>
void TKol1<T>::Przenies_na_poczatek(int ostatnie) {
  if (ostatnie < 1 || ostatnie > ile) return;
  std::reverse(elem + ile - ostatnie, elem + ile);
  std::rotate(elem, elem + ile - ostatnie, elem + ile);
}

template <class T>
void TKol1<T>::_Usun(int ktory) {
  Usun(ktory);
  if (ile == 0) {
    Usun_kolekcje();
  } else {
    Zmien(0);  // when the smaller block cannot be had, the larger one simply stays
  }
}

template <class T>
void TKol1<T>::Usun_kolekcje() {
  for (int i = ile - 1; i >= 0; --i) delete elem[i];
  std::free(elem);
  elem = nullptr;
  pojemnosc = 0;
  ile = 0;
}

template <class T>
T* TKol1<T>::Szukaj(Predykat p, int& ktory, void* b) {
  if (p == nullptr) return nullptr;
  ktory = ile;
  int pom = 1;
  while (ktory > 0 && pom != 0) {
    --ktory;
    pom = p(elem[ktory], b);
  }
  return pom == 0 ? elem[ktory] : nullptr;
}

template <class T>
int TKol1<T>::Ma_pusty_element() const {
  for (int i = 0; i < ile; ++i) {
    if (elem[i] == nullptr) return 1;
  }
  return 0;
}

template <class T>
void TKol1<T>::Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow) {
  // Formats and other non-persistent elements have nothing to register.
  if constexpr (std::is_base_of_v<PDC_Obiekt, T>) {
    for (int i = 0; i < ile; ++i) {
      if (elem[i] != nullptr) elem[i]->Zarejestruj_w_tablicy(tablica_obiektow);
    }
  }
}

// Lists every element with its own listing, in index order, and waits for one key press after
// each of them. An empty collection prints nothing and waits for nothing.
template <class T>
std::ostream& operator<<(std::ostream& a, const TKol1<T>& k) {
  T* const* elem = k.Podaj_elem();
  for (int i = 0; i < k.Podaj_ile(); ++i) {
    if (elem[i] != nullptr) a << *elem[i];
    Czekaj_na_klawisz();
  }
  return a;
}

#endif
