// Roznice: which lines of two texts stand for each other, as diff aligns them, and the stretches
// that do not: the check aligns a file with what a save would write for it.
#ifndef ROZNICE_H
#define ROZNICE_H

#include <cstddef>
#include <string_view>
#include <vector>

// The lines of a text: each without its line end; a text that does not end with one has a last
// line all the same. Views into the text, which must outlive them.
std::vector<std::string_view> Linie(std::string_view tekst);

// A stretch where two sequences of lines do not align: lines a_od ... a_do - 1 of the first
// stand where lines b_od ... b_do - 1 of the second stand (either stretch may be empty).
struct Rozbieznosc {
  std::size_t a_od, a_do;
  std::size_t b_od, b_do;
};

// Aligns a with b as a patience diff does: lines that each text holds once, taken in the order
// both texts give them, anchor the alignment; between anchors the longest common run of lines
// aligns, while the stretch is small enough to compare line against line, and otherwise stays
// unaligned; of equal alignments, the one that pairs b's lines soonest. Returns the stretches
// that do not align, in order. Every line of either text lies
// in an aligned pair or in one stretch.
std::vector<Rozbieznosc> Wyrownaj(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b);

#endif
