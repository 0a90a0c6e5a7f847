// TKol4<T>: a sorted, searchable collection with access by index.
#ifndef KOL2_3_H
#define KOL2_3_H

#include "kol2_2.h"

template <class T>
class TKol4 : public TKol3<T> {
 public:
  // The element at indeks, or null when indeks is outside 0 ... ile - 1.
  T* Podaj(int indeks) const { return this->Zakres(indeks) ? this->elem[indeks] : nullptr; }
};

#endif
