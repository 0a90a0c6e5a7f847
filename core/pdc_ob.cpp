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

// Advances the counter by one, after 32767 to 1, and returns the new value.
std::int16_t Przesun_licznik() {
  std::int16_t ostatni = nast_obiekt_ID.load(std::memory_order_relaxed);
  std::int16_t nastepny;
  do {
    nastepny = ostatni < INT16_MAX ? static_cast<std::int16_t>(ostatni + 1) : std::int16_t{1};
  } while (!nast_obiekt_ID.compare_exchange_weak(ostatni, nastepny, std::memory_order_relaxed));
  return nastepny;
}

// The next ID from the counter on that no live object holds, taken for a new object when
// wez is set (so that no other thread takes it too); -1 when every positive ID is held.
std::int16_t Wolny_ID(bool wez) {
  for (int proba = 0; proba < INT16_MAX; ++proba) {
    const std::int16_t obiekt_ID = Przesun_licznik();
    std::uint32_t zaden = 0;
    if (wez ? Zywe(obiekt_ID).compare_exchange_strong(zaden, 1, std::memory_order_relaxed)
            : Zywe(obiekt_ID).load(std::memory_order_relaxed) == 0) {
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
  // Objects made later start after it, as after an ID handed out.
  std::int16_t ostatni = nast_obiekt_ID.load(std::memory_order_relaxed);
  while (_obiekt_ID > ostatni &&
         !nast_obiekt_ID.compare_exchange_weak(ostatni, _obiekt_ID, std::memory_order_relaxed)) {
  }
}

PDC_Obiekt::PDC_Obiekt() : obiekt_ID(Wolny_ID(true)) {}

PDC_Obiekt::~PDC_Obiekt() { Zywe(obiekt_ID).fetch_sub(1, std::memory_order_relaxed); }

void PDC_Obiekt::Zarejestruj_powiazania(Tablica_obiektow*) {}

std::ostream& operator<<(std::ostream& a, const PDC_Obiekt&) { return a; }
