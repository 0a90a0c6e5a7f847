// Every allocation the programs' own code asks for can be made to fail: every form of operator
// new (replaced here), and malloc, calloc, realloc, free and realpath's allocation of its
// result (wrapped by the linker, --wrap, so that only the calls of the programs' code pass
// through here, not those inside the C and C++ libraries). A run can be made to fail its k-th
// allocation, or every allocation from the k-th on, and checks at exit that it freed all it
// allocated.
//
// KATALOG_AWARIA=k fails the k-th allocation, k+ fails it and every later one, 0 or unset
// fails none. When KATALOG_AWARIA_RAPORT names a file, the count of allocations and of those
// still live are written to it at exit. Allocations still live at exit end the run with
// status 99.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

extern "C" {
void* __real_malloc(std::size_t rozmiar);
void* __real_calloc(std::size_t ile, std::size_t rozmiar);
void* __real_realloc(void* blok, std::size_t rozmiar);
void __real_free(void* blok);
char* __real_realpath(const char* nazwa, char* wynik);
}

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

void Zwolnij(void* blok) noexcept {
  if (blok == nullptr) return;
  --zywe;
  __real_free(blok);
}

// One allocation of the programs' code, made by przydziel unless it is to fail (then null, with
// errno ENOMEM, as the C library's own functions fail); a block made counts as live.
template <class Przydzial>
auto Policz(Przydzial przydziel) -> decltype(przydziel()) {
  if (Zawiedz()) {
    errno = ENOMEM;
    return nullptr;
  }
  auto blok = przydziel();
  if (blok != nullptr) ++zywe;
  return blok;
}

// Every form of operator new.
void* Przydziel(std::size_t rozmiar) noexcept {
  return Policz([&] { return __real_malloc(rozmiar != 0 ? rozmiar : 1); });
}

}  // namespace

extern "C" {

void* __wrap_malloc(std::size_t rozmiar) {
  return Policz([&] { return __real_malloc(rozmiar); });
}

void* __wrap_calloc(std::size_t ile, std::size_t rozmiar) {
  return Policz([&] { return __real_calloc(ile, rozmiar); });
}

void* __wrap_realloc(void* blok, std::size_t rozmiar) {
  if (blok == nullptr) return Policz([&] { return __real_realloc(nullptr, rozmiar); });
  // A failure leaves the block as it was; a block that moves or grows stays one allocation.
  if (Zawiedz()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __real_realloc(blok, rozmiar);
}

void __wrap_free(void* blok) { Zwolnij(blok); }

// Only a call that allocates its result counts; one given a buffer allocates nothing.
char* __wrap_realpath(const char* nazwa, char* wynik) {
  if (wynik != nullptr) return __real_realpath(nazwa, wynik);
  return Policz([&] { return __real_realpath(nazwa, nullptr); });
}

}  // extern "C"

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
