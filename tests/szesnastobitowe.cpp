// Not a test program: a file that must not compile. Every writer of a 16-bit number given a wider
// type, each call on a line marked "odrzucona"; tests/bez_kompilacji.sh compiles it and expects
// one error for each marked line, each opening with the sentence that names the 16-bit range.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "form_ob.h"

namespace {

enum Wyliczenie { jeden = 1 };

struct Zapis : Format_obiektow {
  template <class T>
  static void Kazdy(std::ostream& wy, T liczba) {
    Zachowaj_atrybut_liczbowy(wy, liczba);       // odrzucona
    Zachowaj_ID(wy, liczba);                     // odrzucona
    Zachowaj_naglowek_liczbowy(wy, "L", liczba); // odrzucona
    Zachowaj_etykiete_i_ID(wy, "E", liczba);     // odrzucona
  }
};

}  // namespace

// 40000 in an int would be cut to -25536 without a word, so none of these compiles.
void Zbyt_szerokie(std::ostream& wy) {
  Zapis::Kazdy(wy, 40000);
  Zapis::Kazdy(wy, 40000u);
  Zapis::Kazdy(wy, std::uint16_t{40000});
  Zapis::Kazdy(wy, 40000L);
  Zapis::Kazdy(wy, 40000LL);
  Zapis::Kazdy(wy, std::size_t{40000});
  Zapis::Kazdy(wy, 4.0);
  Zapis::Kazdy(wy, jeden);
}
