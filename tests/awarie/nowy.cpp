// Every form of operator new replaced, so that a run can be made to fail its k-th allocation,
// or every allocation from the k-th on, and can check at exit that it freed all it allocated.
//
// KATALOG_AWARIA=k fails the k-th allocation, k+ fails it and every later one, 0 or unset
// fails none. When KATALOG_AWARIA_RAPORT names a file, the count of allocations and of those
// still live are written to it at exit. Allocations still live at exit end the run with
// status 99.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

namespace {

long przydzialy = 0;   // allocations asked for so far
long zywe = 0;         // allocations not yet freed
long granica = -1;     // the allocation that fails first; -1 until the setting is read
bool od_granicy = false;

void Na_koniec() {
  if (const char* raport = std::getenv("KATALOG_AWARIA_RAPORT")) {
    if (FILE* plik = std::fopen(raport, "w")) {
      std::fprintf(plik, "%ld %ld\n", przydzialy, zywe);
      std::fclose(plik);
    }
  }
  if (zywe != 0) _exit(99);
}

bool Zawiedz() {
  if (granica < 0) {
    const char* ustawienie = std::getenv("KATALOG_AWARIA");
    granica = ustawienie != nullptr ? std::atol(ustawienie) : 0;
    od_granicy = ustawienie != nullptr && std::strchr(ustawienie, '+') != nullptr;
    std::atexit(Na_koniec);
  }
  ++przydzialy;
  return granica > 0 && (przydzialy == granica || (od_granicy && przydzialy > granica));
}

void* Przydziel(std::size_t rozmiar) noexcept {
  if (Zawiedz()) return nullptr;
  void* blok = std::malloc(rozmiar != 0 ? rozmiar : 1);
  if (blok != nullptr) ++zywe;
  return blok;
}

void Zwolnij(void* blok) noexcept {
  if (blok == nullptr) return;
  --zywe;
  std::free(blok);
}

}  // namespace

void* operator new(std::size_t rozmiar) {
  if (void* blok = Przydziel(rozmiar)) return blok;
  throw std::bad_alloc();
}
void* operator new[](std::size_t rozmiar) {
  if (void* blok = Przydziel(rozmiar)) return blok;
  throw std::bad_alloc();
}
void* operator new(std::size_t rozmiar, const std::nothrow_t&) noexcept { return Przydziel(rozmiar); }
void* operator new[](std::size_t rozmiar, const std::nothrow_t&) noexcept { return Przydziel(rozmiar); }
void operator delete(void* blok) noexcept { Zwolnij(blok); }
void operator delete[](void* blok) noexcept { Zwolnij(blok); }
void operator delete(void* blok, std::size_t) noexcept { Zwolnij(blok); }
void operator delete[](void* blok, std::size_t) noexcept { Zwolnij(blok); }
void operator delete(void* blok, const std::nothrow_t&) noexcept { Zwolnij(blok); }
void operator delete[](void* blok, const std::nothrow_t&) noexcept { Zwolnij(blok); }
