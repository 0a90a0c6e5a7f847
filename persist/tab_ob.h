// Tablica_obiektow: the object table, which registers objects under their IDs and drives the
// saving and loading of an object file; and the table side of PDC_Obiekt.
#ifndef TAB_OB_H
#define TAB_OB_H

#include <cstdint>
#include <iosfwd>

class Format_obiektow;
class Mapa_klas;
class PDC_Obiekt;

// Capacity of an object table.
const int MAX_OB = 100;

// Up to MAX_OB objects, each under the ID it had when registered, in order of registration.
// An entry is never removed or replaced. Owns neither the objects nor the class map; both
// must outlive the table's use of them. Allocates nothing. Not copyable.
class Tablica_obiektow {
 public:
  Tablica_obiektow() = default;
  Tablica_obiektow(const Tablica_obiektow&) = delete;
  Tablica_obiektow& operator=(const Tablica_obiektow&) = delete;

  void Nadaj_mape_klas(Mapa_klas* _mapa_klas) { mapa_klas = _mapa_klas; }
  Mapa_klas* Podaj_mape_klas() const { return mapa_klas; }

  // Adds an entry at the end. An ID that is present already changes nothing (the first entry
  // keeps it). A full table changes nothing either, but then the table cannot be saved.
  void Zarejestruj_obiekt(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt);

  // Records, during a load, that an object the file names could not be created (memory ran
  // out): the table then cannot be saved, and the load reports failure.
  void Zglos_brak_obiektu();

  // 1 when an entry holds the ID, else 0.
  std::int16_t Szukaj_ID(std::int16_t obiekt_ID) const;
  // The object registered under the ID, or null. Callers turn it into the class they expect
  // with dynamic_cast, which gives null for an object of another class.
  PDC_Obiekt* Obiekt_ID(std::int16_t obiekt_ID) const;
  // The object of entry i, or null when i is outside 0 ... ile - 1.
  PDC_Obiekt* operator[](int i) const;
  std::int16_t Podaj_ile() const { return ile; }

  // Writes the object file nazwa: the table section, then every entry's definition in table
  // order. The file replaces an earlier one only when complete (see Plik_zastepczy). Returns 1
  // on success. Returns 0 and leaves any earlier file untouched when there is no class map, a
  // registered object has no format, the table lacks objects it should hold (it refused a
  // registration for want of room, or a load did not complete), an object cannot be written
  // in a form that reads back, or the file cannot be created, written, flushed or renamed;
  // Podaj_przyczyne() then tells why.
  std::int16_t Zapisz(const char* nazwa);
  void Zachowaj(std::ostream& plik_wy);
  void Zachowaj_obiekty(std::ostream& plik_wy);

  // Reads the object file nazwa into this table, which holds no entries: the table section
  // has the class map create and register every object listed, then the k-th definition is
  // read into the k-th entry. Damaged files are read on without a word. Returns 1 when the
  // file was read through. Returns 0 when there is no class map or the file cannot be opened,
  // and the table is then unchanged; or when the load could not complete (a read failed, or
  // memory ran out), and the table then cannot be saved. Podaj_przyczyne() tells why.
  std::int16_t Odczytaj(const char* nazwa);
  void Odtworz(std::istream& plik_we);
  void Odtworz_obiekty(std::istream& plik_we);

  // Why the last Zapisz or Odczytaj failed, for a message to a person; "" after a success.
  const char* Podaj_przyczyne() const;

  // The format that writes and reads pdc_obiekt: the one its class code has in the class map.
  // Null when there is no class map, no such format, or the code is the table section's own.
  Format_obiektow* Format_obiektu(const PDC_Obiekt* pdc_obiekt) const;

 private:
  std::int16_t Niepowodzenie(const char* _przyczyna, int _blad);

  std::int16_t id_obiektow[MAX_OB];
  PDC_Obiekt* obiekty[MAX_OB];
  Mapa_klas* mapa_klas = nullptr;
  std::int16_t ile = 0;
  const char* niekompletna = nullptr;  // why the table lacks objects it should hold, if it does
  const char* przyczyna = nullptr;     // why the last save or load failed, when not an errno
  int blad = 0;                        // the errno of the last failed save or load
};

#endif
