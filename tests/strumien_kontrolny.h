// A stream in memory that the framework checks as it checks a save's file (Bufor_kontrolny):
// the tests' way to see what a save refuses without a file.
#ifndef STRUMIEN_KONTROLNY_H
#define STRUMIEN_KONTROLNY_H

#include <ostream>
#include <string>

#include "bufory.h"

namespace strumien_kontrolny_szczegoly {
struct Z_buforem {
  Bufor_tekstu bufor{64};  // small, so that the put area is emptied often
};
}  // namespace strumien_kontrolny_szczegoly

// An output stream on a Bufor_tekstu (what a save would refuse is refused, and the refusal
// recorded), joined to it. Not copyable.
class Strumien_kontrolny : private strumien_kontrolny_szczegoly::Z_buforem, public std::ostream {
 public:
  Strumien_kontrolny() : std::ostream(&bufor) { bufor.Przypisz(*this); }
  // What was written, and "(failed)" when the stream failed.
  std::string Wynik() { return bufor.Tekst() + (fail() ? "(failed)" : ""); }
  Bufor_tekstu& Bufor() { return bufor; }
};

#endif
