// The builder's catalogue operations on the global registers.
#ifndef OPERACJE_H
#define OPERACJE_H

#include <cstdint>

// Adds the title (a, author b, ISBN c) at position 0 of Zasoby, with Pozycje and Rezerwacje as
// its collections. Silent, and creates nothing, when a title named a is there already (found by
// linear search, in any order), when a text would not save and read back intact (see
// TTytul::Tekst_poprawny), or when memory is short.
void Wstaw_tytul(const char* a, const char* b, const char* c);

// Looks b up in Zasoby with its binary search (sound only while Zasoby is sorted by title) and
// prints the title with its index, or that it is missing.
void Szukaj_wyswietl_zasob(const char* b);

// Adds the copy numbered numer to the title ctytul (binary search of Zasoby), unless a copy of
// any title has that number; prints that the title is missing when it is.
void Zwieksz_zasob(const char* ctytul, std::int16_t numer);

// Removes and deletes the copy numbered numer through the title ctytul, whatever title the copy
// belongs to; prints that the title is missing when it is.
void Zmniejsz_zasob(const char* ctytul, std::int16_t numer);

#endif
