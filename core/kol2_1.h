// TKol2<T>: a collection that sorts with a comparator and finds the lower bound of a key.
#ifndef KOL2_1_H
#define KOL2_1_H

#include <cstdlib>

#include "kol1_3.h"

// Adds ordering to TKol1<T>. The binary search expects the elements in ascending order of the
// predicate it is given (as Sortuj leaves them with the matching comparator).
template <class T>
class TKol2 : public TKol1<T> {
 public:
  using typename TKol1<T>::Predykat;
  // Sort comparator, as qsort expects: negative, 0 or positive as *a orders before, with or
  // after *b.
  using Porownanie = int (*)(const T** a, const T** b);

  // Lower-bound search. ktory is always left at the first index whose element does not order
  // before the key (ile when every element does): where an element with this key would be
  // inserted. Returns that element when it matches the key, else null. Among equal elements the
  // lowest index is found.
  T* Szukaj(Predykat p, int& ktory, void* b) override;

  // Sorts the elements ascending by p with qsort; equal elements end in no defined order. A
  // null p leaves the order as it is.
  void Sortuj(Porownanie p);

 private:
  static int Porownaj_elementy(const void* a, const void* b);
  static Porownanie porownanie;  // the comparator of the Sortuj that is running
};

template <class T>
typename TKol2<T>::Porownanie TKol2<T>::porownanie = nullptr;

template <class T>
T* TKol2<T>::Szukaj(Predykat p, int& ktory, void* b) {
  if (p == nullptr) return nullptr;
  ktory = this->ile;
  int L = -1;
  while (L + 1 != ktory) {
    const int S = (L + ktory) / 2;
    if (p(this->elem[S], b) < 0) {
      L = S;
    } else {
      ktory = S;
    }
  }
  if (ktory == this->ile) return nullptr;
  if (p(this->elem[ktory], b) != 0) return nullptr;
  return this->elem[ktory];
}

template <class T>
int TKol2<T>::Porownaj_elementy(const void* a, const void* b) {
  // qsort hands over the addresses of two slots of the array, each holding a T*.
  return porownanie(const_cast<const T**>(static_cast<T* const*>(a)),
                    const_cast<const T**>(static_cast<T* const*>(b)));
}

template <class T>
void TKol2<T>::Sortuj(Porownanie p) {
  if (this->ile == 0 || p == nullptr) return;
  const Porownanie poprzednie = porownanie;
  porownanie = p;
  std::qsort(this->elem, static_cast<std::size_t>(this->ile), sizeof(T*), Porownaj_elementy);
  porownanie = poprzednie;
}

#endif
