// The shape of the graphs of the scaling benchmarks, shared by the object table's and Boost's.
// A graph of n objects is one collection holding n - 1 nodes in order; node i holds the number
// i and links to node i / 2, node 0 to nothing. Every link points to an earlier node, so that
// registering the collection never goes deeper than one link.
#ifndef BENCH_GRAF_H
#define BENCH_GRAF_H

#include <cstdint>

namespace pomiar {

// The object counts of the graphs: 10^2, 10^3, 10^4 and 3 x 10^4.
constexpr int rozmiary_grafow[] = {100, 1000, 10000, 30000};

// The node node i links to, or -1 for none.
constexpr int Poprzednik(int i) { return i == 0 ? -1 : i / 2; }

// The number node i holds: one to five digits, negative for half the nodes.
constexpr std::int16_t Numer(int i) { return static_cast<std::int16_t>((i * 7) % 32768 - 16384); }

}  // namespace pomiar

#endif
