// The allocation functions of both programs, on malloc and free: a nothrow form that fails
// returns null without throwing on the inside. The library's own nothrow forms call the
// throwing ones and catch what they throw, and in a tight address space the exception itself
// cannot be allocated: the program would abort in its first new (std::nothrow). Every form
// that pairs with them is replaced too, so that each block is freed as it was allocated.
// Linked into the programs' executables only: the allocation failure runs replace the same
// forms with their own.
#include <cstdlib>
#include <new>

namespace {

// malloc for an allocation function: a size of 0 still gives a block of its own.
void* Przydziel(std::size_t rozmiar) noexcept { return std::malloc(rozmiar != 0 ? rozmiar : 1); }

// The loop of an allocation function: retries while a new handler makes room; null when none
// is installed or the handler gives up by throwing.
void* Przydziel_z_obsluga(std::size_t rozmiar) noexcept {
  for (;;) {
    if (void* blok = Przydziel(rozmiar)) return blok;
    const std::new_handler obsluga = std::get_new_handler();
    if (obsluga == nullptr) return nullptr;
    try {
      obsluga();
    } catch (...) {
      return nullptr;
    }
  }
}

void* Przydziel_lub_rzuc(std::size_t rozmiar) {
  if (void* blok = Przydziel_z_obsluga(rozmiar)) return blok;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t rozmiar) { return Przydziel_lub_rzuc(rozmiar); }
void* operator new[](std::size_t rozmiar) { return Przydziel_lub_rzuc(rozmiar); }
void* operator new(std::size_t rozmiar, const std::nothrow_t&) noexcept {
  return Przydziel_z_obsluga(rozmiar);
}
void* operator new[](std::size_t rozmiar, const std::nothrow_t&) noexcept {
  return Przydziel_z_obsluga(rozmiar);
}
void operator delete(void* blok) noexcept { std::free(blok); }
void operator delete[](void* blok) noexcept { std::free(blok); }
void operator delete(void* blok, std::size_t) noexcept { std::free(blok); }
void operator delete[](void* blok, std::size_t) noexcept { std::free(blok); }
void operator delete(void* blok, const std::nothrow_t&) noexcept { std::free(blok); }
void operator delete[](void* blok, const std::nothrow_t&) noexcept { std::free(blok); }
