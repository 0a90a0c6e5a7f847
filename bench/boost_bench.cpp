// The comparison with Boost.Serialization's text archive, which tracks raw pointers.
#include <fstream>
#include <string>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "porownanie.h"

namespace pomiar {

namespace {

// Serves as the template argument of Zarejestruj_porownanie: it bundles a raw pointer type, a
// serialize hook and a save and load that each run one whole object through a text archive on a
// file.
struct Boost {
  static constexpr const char* nazwa = "Boost";
  static constexpr double cel = 0.5;
  template <class T>
  using Wsk = T*;
  template <class M>
  struct Serializacja {
    template <class A>
    void serialize(A& a, unsigned) {
      // The downcast is valid only if M itself derives from Serializacja<M>; one Pola call serves
      // both directions, since A is the output or the input archive.
      static_cast<M*>(this)->Pola(a);
    }
  };
  template <class O>
  static void Zapisz(const O& obiekt, const std::string& sciezka) {
    std::ofstream plik(sciezka);
    // Declared after the stream, so it is destroyed first, while the file is still open.
    boost::archive::text_oarchive archiwum(plik);
    archiwum << obiekt;
  }
  template <class O>
  static void Wczytaj(O& obiekt, const std::string& sciezka) {
    std::ifstream plik(sciezka);
    boost::archive::text_iarchive archiwum(plik);
    archiwum >> obiekt;
  }
};

}  // namespace

void Zarejestruj_boost() { Zarejestruj_porownanie<Boost>(); }

}  // namespace pomiar
