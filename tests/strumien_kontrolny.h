// A stream in memory that the framework checks as it checks a save's file (Bufor_kontrolny):
// the tests' way to see what a save refuses without a file.
#ifndef STRUMIEN_KONTROLNY_H
#define STRUMIEN_KONTROLNY_H

#include <ostream>
#include <string>

#include "bufory.h"

// Keeps what is written; what a save would refuse is refused, and the refusal recorded.
class Bufor_pamieci_kontrolny : public Bufor_kontrolny {
 public:
  const std::string& Tekst() {
    Przenies();
    return tekst;
  }

 protected:
  int_type overflow(int_type znak) override {
    Przenies();
    if (!traits_type::eq_int_type(znak, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(znak);
      pbump(1);
    }
    return traits_type::not_eof(znak);
  }
  int sync() override {
    Przenies();
    return 0;
  }

 private:
  void Przenies() {
    const std::size_t ile = static_cast<std::size_t>(pptr() - pbase());
    Wydaj(pbase(), ile);
    tekst.append(pbase(), ile);
    setp(dane, dane + sizeof dane);
  }

  std::string tekst;
  char dane[64];  // small, so that the put area is emptied often
};

namespace strumien_kontrolny_szczegoly {
struct Z_buforem {
  Bufor_pamieci_kontrolny bufor;
};
}  // namespace strumien_kontrolny_szczegoly

// An output stream on a Bufor_pamieci_kontrolny, joined to it. Not copyable.
class Strumien_kontrolny : private strumien_kontrolny_szczegoly::Z_buforem, public std::ostream {
 public:
  Strumien_kontrolny() : std::ostream(&bufor) { bufor.Przypisz(*this); }
  // What was written, and "(failed)" when the stream failed.
  std::string Wynik() { return bufor.Tekst() + (fail() ? "(failed)" : ""); }
  Bufor_pamieci_kontrolny& Bufor() { return bufor; }
};

#endif
