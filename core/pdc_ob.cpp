// Object IDs (the process-wide counter and the record of the IDs live objects hold) and the
// parts of the persistent object base that need no object table.
#include "pdc_ob.h"

#include <atomic>
#include <cstdint>
#include <ostream>

namespace {

// Every counter below is changed by atomic read-modify-writes alone, so that threads may make
// and delete objects at once. Relaxed order suffices: each figure is its own invariant, and no
// other data is published through them.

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
// set; -1 when every positive ID is held. Only the claim of the ID is a read-modify-write, so
// that a search past IDs held costs plain reads: the counter is where a search begins, and two
// threads that begin at one place still take two IDs, since one claim of each ID succeeds.
std::int16_t Wolny_ID(bool wez) {
  std::int16_t obiekt_ID = nast_obiekt_ID.load(std::memory_order_relaxed);
  for (int proba = 0; proba < INT16_MAX; ++proba) {
    obiekt_ID = Nastepny(obiekt_ID);
    std::atomic<std::uint32_t>& zywych = Zywe(obiekt_ID);
    if (zywych.load(std::memory_order_relaxed) != 0) continue;
    std::uint32_t zaden = 0;
    if (!wez || zywych.compare_exchange_strong(zaden, 1, std::memory_order_relaxed)) {
      nast_obiekt_ID.store(obiekt_ID, std::memory_order_relaxed);
      return obiekt_ID;
    }
  }
  if (wez) Zywe(-1).fetch_add(1, std::memory_order_relaxed);
  return -1;
}

}  // namespace

std::int16_t PDC_Obiekt::Podaj_nast_obiekt_ID() { return Wolny_ID(false); }

void PDC_Obiekt::Nadaj_obiekt_ID(std::int16_t _obiekt_ID) {
  if (_obiekt_ID == obiekt_ID) return;
  Zywe(_obiekt_ID).fetch_add(1, std::memory_order_relaxed);
  Zywe(obiekt_ID).fetch_sub(1, std::memory_order_relaxed);
  obiekt_ID = _obiekt_ID;
  // Objects made later start after it, as after an ID handed out. A plain store: the counter
  // only says where a search for a free ID begins, so two threads that move it at once leave
  // it at either ID, and no ID is handed out twice whatever it says.
  if (_obiekt_ID > nast_obiekt_ID.load(std::memory_order_relaxed)) {
    nast_obiekt_ID.store(_obiekt_ID, std::memory_order_relaxed);
  }
}

PDC_Obiekt::PDC_Obiekt() : obiekt_ID(Wolny_ID(true)) {}

PDC_Obiekt::~PDC_Obiekt() { Zywe(obiekt_ID).fetch_sub(1, std::memory_order_relaxed); }

void PDC_Obiekt::Zarejestruj_powiazania(Tablica_obiektow*) {}

std::ostream& operator<<(std::ostream& a, const PDC_Obiekt&) { return a; }
