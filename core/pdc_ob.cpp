// Object IDs (the process-wide counter and the record of the IDs live objects hold) and the
// parts of the persistent object base that need no object table.
#include "pdc_ob.h"

#include <atomic>
#include <cstdint>
#include <ostream>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#endif

namespace {

// Every counter below is changed by atomic read-modify-writes while the process has threads, so
// that threads may make and delete objects at once. Relaxed order suffices: each figure is its
// own invariant, and no other data is published through them.
//
// While the process has only the one thread (the C library says so, as it does for the standard
// library's own reference counts), nothing can change a counter between its read and its write:
// a plain read and write do, at a fraction of a locked instruction's cost, which a load pays
// three times for every object it makes. The first thread the process starts ends that for
// good, and its start orders every plain write before it ahead of everything the new thread does.
bool Jeden_watek() {
#if __has_include(<sys/single_threaded.h>)
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

// Adds o (1, or -1 as its 32-bit complement) to a counter.
void Dodaj(std::atomic<std::uint32_t>& licznik, std::uint32_t o) {
  if (Jeden_watek()) {
    licznik.store(licznik.load(std::memory_order_relaxed) + o, std::memory_order_relaxed);
  } else {
    licznik.fetch_add(o, std::memory_order_relaxed);
  }
}
void Zwieksz(std::atomic<std::uint32_t>& licznik) { Dodaj(licznik, 1); }
void Zmniejsz(std::atomic<std::uint32_t>& licznik) { Dodaj(licznik, UINT32_MAX); }

// Takes a counter from 0 to 1; false when it was not 0.
bool Zajmij(std::atomic<std::uint32_t>& licznik) {
  if (Jeden_watek()) {
    if (licznik.load(std::memory_order_relaxed) != 0) return false;
    licznik.store(1, std::memory_order_relaxed);
    return true;
  }
  std::uint32_t zaden = 0;
  return licznik.compare_exchange_strong(zaden, 1, std::memory_order_relaxed);
}

// How many live objects hold each ID, by the ID's 16 bits: an ID is handed out only while no
// live object holds it. Two loads of two files may each hold an ID, so a count, not a flag.
// Zero before the first object is made (static storage), whatever the order of start-up.
std::atomic<std::uint32_t> zywe[1 << 16];

// The last ID handed out, 0 ... 32767; 0 before the first object.
std::atomic<std::int16_t> nast_obiekt_ID{0};

std::atomic<std::uint32_t>& Zywe(std::int16_t obiekt_ID) {
  return zywe[static_cast<std::uint16_t>(obiekt_ID)];
}

// The ID after obiekt_ID in the counter's order: after 32767 comes 1.
std::int16_t Nastepny(std::int16_t obiekt_ID) {
  return obiekt_ID > 0 && obiekt_ID < INT16_MAX ? static_cast<std::int16_t>(obiekt_ID + 1) : std::int16_t{1};
}

// The next ID after the counter that no live object holds, taken for a new object when wez is
// set; -1 when every positive ID is held. Only the claim of the ID is a read-modify-write (with
// threads), so that a search past IDs held costs plain reads: the counter is where a search begins, and two
// threads that begin at one place still take two IDs, since one claim of each ID succeeds.
std::int16_t Wolny_ID(bool wez) {
  std::int16_t obiekt_ID = nast_obiekt_ID.load(std::memory_order_relaxed);
  for (int proba = 0; proba < INT16_MAX; ++proba) {
    obiekt_ID = Nastepny(obiekt_ID);
    std::atomic<std::uint32_t>& zywych = Zywe(obiekt_ID);
    if (zywych.load(std::memory_order_relaxed) != 0) continue;
    if (!wez || Zajmij(zywych)) {
      nast_obiekt_ID.store(obiekt_ID, std::memory_order_relaxed);
      return obiekt_ID;
    }
  }
  if (wez) Zwieksz(Zywe(-1));
  return -1;
}

}  // namespace

std::int16_t PDC_Obiekt::Podaj_nast_obiekt_ID() { return Wolny_ID(false); }

void PDC_Obiekt::Nadaj_obiekt_ID(std::int16_t _obiekt_ID) {
  if (_obiekt_ID == obiekt_ID) return;
  Zwieksz(Zywe(_obiekt_ID));
  Zmniejsz(Zywe(obiekt_ID));
  obiekt_ID = _obiekt_ID;
  // Objects made later start after it, as after an ID handed out. A plain store: the counter
  // only says where a search for a free ID begins, so two threads that move it at once leave
  // it at either ID, and no ID is handed out twice whatever it says.
  if (_obiekt_ID > nast_obiekt_ID.load(std::memory_order_relaxed)) {
    nast_obiekt_ID.store(_obiekt_ID, std::memory_order_relaxed);
  }
}

PDC_Obiekt::PDC_Obiekt() : obiekt_ID(Wolny_ID(true)) {}

PDC_Obiekt::~PDC_Obiekt() { Zmniejsz(Zywe(obiekt_ID)); }

void PDC_Obiekt::Zarejestruj_powiazania(Tablica_obiektow*) {}

std::ostream& operator<<(std::ostream& a, const PDC_Obiekt&) { return a; }
