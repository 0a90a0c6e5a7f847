// TKol3<T>: a sorted collection with an exact-match binary search.
#ifndef KOL2_2_H
#define KOL2_2_H

#include "kol2_1.h"

template <class T>
class TKol3 : public TKol2<T> {
 public:
  using typename TKol1<T>::Predykat;

  // Exact-match binary search over elements in ascending order of p. Returns the first element
  // a probe meets that matches the key, with its index in ktory. On a miss returns null, with
  // the last index probed in ktory; on an empty collection ktory keeps the caller's value.
  T* Szukaj(Predykat p, int& ktory, void* b) override;
};

template <class T>
T* TKol3<T>::Szukaj(Predykat p, int& ktory, void* b) {
  if (p == nullptr) return nullptr;
  int L = 0;
  int P = this->ile - 1;
  while (L <= P) {
    ktory = (L + P) / 2;
    const int wynik = p(this->elem[ktory], b);
    if (wynik < 0) {
      L = ktory + 1;
    } else if (wynik > 0) {
      P = ktory - 1;
    } else {
      return this->elem[ktory];
    }
  }
  return nullptr;
}

#endif
