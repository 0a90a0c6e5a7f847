// Persistent object base: object IDs from one process-wide counter, the class code, and the
// members through which an object table registers, saves and restores an object.
#ifndef PDC_OB_H
#define PDC_OB_H

#include <cstdint>
#include <iosfwd>
#include <type_traits>
#include <typeinfo>
#include <utility>

class Tablica_obiektow;

// Base of every class whose objects can be written to an object file. Each object takes, when
// constructed, an ID of one counter shared by all classes (the first object gets 1): the
// counter's next value that no live object holds, after 32767 again from 1, never 0 or a
// negative ID. An ID is live while an object holds it, whatever gave it (the constructor or
// Nadaj_obiekt_ID), so a new object never takes the ID of one that a load gave an ID of the
// file. At most 32767 objects can hold IDs of their own at once: every persistent object counts,
// the collections of the program and of every class map (its formats) included; the next one
// made while all 32767 positive IDs are held gets -1, which a save refuses.
// Not copyable: a copy would carry the same ID. Deletion through a PDC_Obiekt pointer is sound.
//
// Threads: objects may be made, given IDs and deleted in several threads at once (the counter
// and the record of live IDs are atomic); one object, like an object table and its class map,
// is used from one thread at a time.
class PDC_Obiekt {
 public:
  // Advances the counter to its next value that no live object holds and returns it, or -1
  // when every positive ID is held. The ID is not taken: the next object made may get it.
  static std::int16_t Podaj_nast_obiekt_ID();

  PDC_Obiekt();
  virtual ~PDC_Obiekt();
  PDC_Obiekt(const PDC_Obiekt&) = delete;
  PDC_Obiekt& operator=(const PDC_Obiekt&) = delete;

  std::int16_t Podaj_obiekt_ID() const { return obiekt_ID; }

  // The class code: the position of the class's format in a class map.
  virtual std::int16_t Podaj_kod_klasy() const = 0;

  // Replaces this object's ID, and moves the counter past it when it is ahead of the counter,
  // so that objects made later start after it. Any ID may be given, one that another object
  // holds too: a save then refuses the two.
  void Nadaj_obiekt_ID(std::int16_t _obiekt_ID);

  // Registers the objects this object refers to, each with Zarejestruj_w_tablicy on the table.
  // The base refers to nothing.
  virtual void Zarejestruj_powiazania(Tablica_obiektow* tablica_obiektow);

  // The table side, defined with the object table (persist/tab_ob.cpp).
  // Registers this object under its ID, then what it refers to, depth first: each entry comes
  // before the entries of what its object refers to, in the order its Zarejestruj_powiazania
  // names them. A collection (TKol0) enters all its elements, in its order, before the walk
  // follows their links, and so does every collection among them, so that each collection's
  // elements that it enters stand in the table in its order. One registration walks every object it
  // reaches once: an object already in the table is walked again (so what was added to it
  // since is entered), an object this registration has walked is not (so a cycle ends), and an
  // object that could not be entered (a full table, or its ID held by another object) is not
  // walked at all. Called from inside a Zarejestruj_powiazania, it only notes the object, which
  // the registration in progress enters once that Zarejestruj_powiazania returns, in the order
  // the objects were named: the walk keeps its own list on the heap and never recurses, so the
  // depth of a graph is bounded by memory, not by the stack. Does nothing for a null table.
  void Zarejestruj_w_tablicy(Tablica_obiektow* tablica_obiektow);
  // Writes this object's definition with the format that the table's class map files under
  // this object's class code; writes nothing when there is no such format, or no table.
  void Zachowaj_wg_tablicy(std::ostream& plik_wy, Tablica_obiektow* tablica_obiektow);
  // Reads the next definition into this object with the format of its class code; reads
  // nothing when there is no such format, or no table.
  void Odtworz_wg_tablicy(std::istream& plik_we, Tablica_obiektow* tablica_obiektow);

 private:
  std::int16_t obiekt_ID;
};

namespace pdc_szczegoly {
// Whether a PDC_Obiekt pointer converts to a T pointer with static_cast: T derives from
// PDC_Obiekt once and not virtually.
template <class T, class = void>
struct Rzutowanie_statyczne : std::false_type {};
template <class T>
struct Rzutowanie_statyczne<T, std::void_t<decltype(static_cast<T*>(std::declval<PDC_Obiekt*>()))>>
    : std::true_type {};
}  // namespace pdc_szczegoly

// obiekt as a T, or null when it is not one (or is null): what dynamic_cast gives, with the
// common case of an object of class T itself told by its type alone.
template <class T>
T* Jako(PDC_Obiekt* obiekt) {
  if constexpr (pdc_szczegoly::Rzutowanie_statyczne<T>::value) {
    if (obiekt != nullptr && typeid(*obiekt) == typeid(T)) return static_cast<T*>(obiekt);
  }
  return dynamic_cast<T*>(obiekt);
}

// Persistent objects have no listing of their own: this prints nothing.
std::ostream& operator<<(std::ostream& a, const PDC_Obiekt& b);

#endif
