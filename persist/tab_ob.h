// Tablica_obiektow: the object table, which registers objects under their IDs and drives the
// saving and loading of an object file; and the table side of PDC_Obiekt.
#ifndef TAB_OB_H
#define TAB_OB_H

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iosfwd>

class Bufor_kontrolny;
class Format_obiektow;
class Mapa_klas;
class PDC_Obiekt;

// Capacity of an object table made by the default constructor.
const int MAX_OB = 100;

// Up to its capacity of objects, each under the ID it had when registered, in order of
// registration. An entry is never removed or replaced. Owns neither the objects nor the class
// map; both must outlive the table's use of them. The entries and an index over their IDs are
// allocated once, by the constructor; lookups by ID take constant time. Not copyable.
//
// A table can be saved only when it holds every object it was asked to hold, each under an ID
// of its own: a registration refused for want of room, a different object registered under an
// ID that an entry holds already, a null object, a registration that found no memory for its
// walk, or a load that did not complete make Zapisz fail.
//
// Threads: a table, its class map and the objects it holds are used from one thread at a time;
// tables of their own, with maps and objects of their own, may save and load in several threads
// at once. A save holds signals in the calling thread only. Each table keeps the reason of its
// own last failure.
class Tablica_obiektow {
 public:
  // The largest capacity: object IDs are signed 16-bit values.
  static constexpr int max_pojemnosc = 32767;

  // A table of MAX_OB entries.
  Tablica_obiektow();
  // A table of pojemnosc entries, 1 ... max_pojemnosc. A capacity outside that range, or one
  // whose entries cannot be allocated, gives a table that holds nothing, refuses every
  // registration and fails Zapisz and Odczytaj; Podaj_pojemnosc() is then 0.
  explicit Tablica_obiektow(int pojemnosc);
  ~Tablica_obiektow();
  Tablica_obiektow(const Tablica_obiektow&) = delete;
  Tablica_obiektow& operator=(const Tablica_obiektow&) = delete;

  void Nadaj_mape_klas(Mapa_klas* _mapa_klas) { mapa_klas = _mapa_klas; }
  Mapa_klas* Podaj_mape_klas() const { return mapa_klas; }

  // Adds an entry at the end. The same object under an ID it holds already changes nothing. A
  // different object under such an ID, any object when the table is full, and a null object
  // are not entered: the first entry keeps the ID, and the table cannot be saved.
  void Zarejestruj_obiekt(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt);

  // Records, during a load, that an object the file names could not be created (memory ran
  // out): the table then cannot be saved, and the load reports failure.
  void Zglos_brak_obiektu();
  // Records, during a load, that the file does not begin with a whole table section, so that it
  // is no object file at all; opis says what stands there instead. Nothing has been made: the
  // load fails as a file that cannot be opened fails, and the table stays as it was.
  void Zglos_brak_sekcji(const char* opis);
  // 1 when the last load found no whole table section (see Zglos_brak_sekcji), else 0.
  int Nie_plik_obiektow() const { return bez_sekcji; }

  // 1 when an entry holds the ID, else 0.
  std::int16_t Szukaj_ID(std::int16_t obiekt_ID) const;
  // The object registered under the ID, or null. Callers turn it into the class they expect
  // with Jako<T> (pdc_ob.h), which gives null for an object of another class.
  PDC_Obiekt* Obiekt_ID(std::int16_t obiekt_ID) const;
  // The object of entry i, or null when i is outside 0 ... ile - 1.
  PDC_Obiekt* operator[](int i) const;
  // The ID entry i is registered under (whatever its object holds now), or -1 outside them.
  std::int16_t ID_wpisu(int i) const { return i >= 0 && i < ile ? id_obiektow[i] : std::int16_t{-1}; }
  std::int16_t Podaj_ile() const { return ile; }
  int Podaj_pojemnosc() const { return pojemnosc; }

  // Writes the object file nazwa: the table section, then every entry's definition in table
  // order. The file replaces an earlier one only when complete (see Plik_zastepczy). Returns 1
  // on success. Returns 0 and leaves any earlier file untouched when nazwa is null, the table
  // has no capacity, there is no class map, a registered object has no format (the reason names
  // it and its class code), the table lacks objects it should hold (see above), two entries'
  // objects hold the same ID or one holds -1 (the file would not read back as saved), an object
  // cannot be written in a form that reads back, or the file cannot be created, written,
  // flushed or renamed; Podaj_przyczyne() then tells why. An object cannot be written when its
  // format fails the stream: a primitive refused what its reader would not give back, what
  // follows its object ID line does not open with "<", or its Zachowaj_powiazania writes a
  // link to an ID that no entry of the table holds (a link a load would lose: the object it
  // names was not registered); the reason names the object (ID and class code), what was
  // refused and why. A failure to make the rename durable (the folder's sync) also returns 0,
  // after the file was replaced.
  std::int16_t Zapisz(const char* nazwa);
  void Zachowaj(std::ostream& plik_wy);
  // Writes the definitions in table order, up to the first whose format fails the stream. On a
  // stream of the framework's own (Bufor_kontrolny) the links are checked too (see Zapisz).
  void Zachowaj_obiekty(std::ostream& plik_wy);

  // Reads the object file nazwa into this table, in which nothing has been registered: the
  // table section has the class map create and register every object listed, then the k-th
  // definition is read into the k-th entry. A damaged object file is read on without a word.
  // Returns 1 when the file was read through. Returns 0 when nazwa is null, the table has no
  // capacity, there is no class map, something has been registered in it (a load or a
  // registration), the file cannot be opened, or it is no object file at all (it does not
  // begin, after white space, with a whole table section: an empty file, one of another kind,
  // one with CRLF line ends; Nie_plik_obiektow() then gives 1), and the table and its objects
  // are then unchanged; or when the load could not complete (a read failed, memory ran out, or
  // an object the class map made has no format: the objects after it are left unread), and
  // the table then cannot be saved. Podaj_przyczyne() tells why.
  std::int16_t Odczytaj(const char* nazwa);
  void Odtworz(std::istream& plik_we);
  void Odtworz_obiekty(std::istream& plik_we);

  // Why the last Zapisz or Odczytaj of this table failed, for a message to a person; "" after a
  // success. The text is the table's own, until its next Zapisz or Odczytaj.
  const char* Podaj_przyczyne() const { return przyczyna.Tekst(); }

  // The format that writes and reads pdc_obiekt: the one its class code has in the class map.
  // Null when pdc_obiekt is null, there is no class map, no such format, or the code is the
  // table section's own.
  Format_obiektow* Format_obiektu(const PDC_Obiekt* pdc_obiekt) const;

 private:
  friend class PDC_Obiekt;  // its Zarejestruj_w_tablicy is the walk below

  // The text of why the last save or load failed: a copy of the table's own, so that no later
  // failure of another table, in this thread or another, changes it. A text that finds no
  // memory for its copy is told by a fixed one.
  class Przyczyna {
   public:
    Przyczyna() = default;
    ~Przyczyna() { std::free(tekst); }
    Przyczyna(const Przyczyna&) = delete;
    Przyczyna& operator=(const Przyczyna&) = delete;
    // Forgets the reason: the operation succeeded so far.
    void Wyczysc();
    // The reason: the parts, in order, then ": " and strerror(blad) when blad is not 0.
    void Nadaj(std::initializer_list<const char*> czesci, int blad = 0);
    const char* Tekst() const { return tekst != nullptr ? tekst : brak_pamieci ? zastepczy : ""; }

   private:
    static constexpr const char* zastepczy = "the operation failed, and no memory was left to tell why";
    char* tekst = nullptr;  // malloc'd
    bool brak_pamieci = false;
  };

  // The walk of PDC_Obiekt::Zarejestruj_w_tablicy: enters korzen and what it refers to, each
  // object it reaches walked once. Called while a walk is in progress (from an object's
  // Zarejestruj_powiazania), it notes korzen for that walk instead.
  void Zarejestruj_z_powiazaniami(PDC_Obiekt* korzen);
  // Adds pdc_obiekt to the objects the walk is still to reach. When memory for that cannot be
  // had, the walk stops and the table cannot be saved.
  void Odloz(PDC_Obiekt* pdc_obiekt);
  // A collection's elements, noted in the list from poczatek on: entered now, in order, and
  // every collection among them walked at once, its elements noted after the others and entered
  // in their turn, so that every collection reached through collections has its elements
  // entered, each in its order, before the walk follows any other link.
  void Wpisz_elementy(int poczatek);
  // Zarejestruj_obiekt: the entry that holds pdc_obiekt under obiekt_ID, made now when the ID
  // is new; -1 when the object is not entered.
  int Wpisz(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt);
  void Przydziel(int _pojemnosc);
  // The slot of the index that holds obiekt_ID's entry, or the empty slot where it would go.
  int Miejsce(std::int16_t obiekt_ID) const;
  // Records why the table lacks objects it should hold, unless a reason is recorded already.
  void Oznacz_niekompletna(const char* _przyczyna);
  // Why neither a save nor a load can begin (no capacity, no usable class map), or null.
  const char* Wada_przed_plikiem() const;
  // Records why the table cannot be saved as it stands and returns 0; returns 1 when it can.
  int Do_zapisu();
  // Records why the entry niezapisany could not be written, from what bufor recorded of the
  // refusal (null: a stream of no checks).
  void Opisz_niezapisany(const Bufor_kontrolny* bufor);
  // Records the failure and returns 0.
  std::int16_t Niepowodzenie(std::initializer_list<const char*> czesci, int blad = 0);
  // The same for a file that failed: its own text (przyczyna, when it has one) or its errno.
  std::int16_t Niepowodzenie_pliku(const char* _przyczyna, int blad);

  std::int16_t* id_obiektow = nullptr;  // the ID of each entry, in order of registration
  PDC_Obiekt** obiekty = nullptr;       // the object of each entry
  std::int16_t* indeks = nullptr;       // open addressing over the IDs: entry number, or -1
  std::uint16_t* obejscia = nullptr;    // the number of the registration that last walked
                                        // each entry's object; 0: none since the numbers began
  std::uint16_t numer_obejscia = 0;     // the number of the last registration, 1 ... 65535
  PDC_Obiekt** do_obejscia = nullptr;   // the objects the walk is still to reach, the next last
                                        // (malloc'd, kept for the next registration)
  int ile_do_obejscia = 0;
  int miejsca_do_obejscia = 0;          // what do_obejscia has room for
  bool w_obejsciu = false;              // a walk is in progress
  bool obejscie_przerwane = false;      // its list found no memory: it ends at once
  int pojemnosc = 0;
  int maska_indeksu = 0;                // the index has maska_indeksu + 1 slots, a power of 2
  int przesuniecie = 0;                 // 16 less the bits of a slot number
  Mapa_klas* mapa_klas = nullptr;
  std::int16_t ile = 0;
  const char* bez_pojemnosci = nullptr;  // why the table has no capacity, if it has none
  const char* niekompletna = nullptr;    // why the table lacks objects it should hold, if it does
  bool bez_sekcji = false;               // the last load found no whole table section
  int niezapisany = -1;                  // the entry whose format failed the stream, or -1
  int bez_formatu = -1;                  // the entry a load found without a format, or -1
  Przyczyna przyczyna;                   // why the last save or load failed
};

#endif
