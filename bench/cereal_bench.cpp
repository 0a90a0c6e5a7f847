// The comparison with cereal's portable binary archive, which tracks only shared pointers.
#include <fstream>
#include <memory>
#include <string>

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "porownanie.h"

namespace pomiar {

namespace {

// Gives Zarejestruj_porownanie the same set of members as a type argument, but with links held in
// std::shared_ptr, because cereal does not serialize raw pointers. Saving and loading each open
// the file, wrap it in a binary archive and pass the whole object through.
struct Cereal {
  static constexpr const char* nazwa = "Cereal";
  static constexpr double cel = 0.75;
  template <class T>
  using Wsk = std::shared_ptr<T>;
  template <class M>
  struct Serializacja {
    template <class A>
    void serialize(A& a) {
      static_cast<M*>(this)->Pola(a);
    }
  };
  template <class O>
  static void Zapisz(const O& obiekt, const std::string& sciezka) {
    // Binary mode keeps the stream from translating bytes that happen to equal a newline.
    std::ofstream plik(sciezka, std::ios::binary);
    cereal::PortableBinaryOutputArchive archiwum(plik);
    archiwum(obiekt);
  }
  template <class O>
  static void Wczytaj(O& obiekt, const std::string& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    cereal::PortableBinaryInputArchive archiwum(plik);
    // Pointers saved as sharing one object come back sharing one object.
    archiwum(obiekt);
  }
};

}  // namespace

void Zarejestruj_cereal() { Zarejestruj_porownanie<Cereal>(); }

}  // namespace pomiar
