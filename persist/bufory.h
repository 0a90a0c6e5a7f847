// The bases of the framework's own stream buffers: Bufor_kontrolny of its output buffers (a
// save's file, a check's write-back), through which it checks what the formats write, and
// Bufor_wejscia of its input buffers (a load's file, a check's copy of it), whose get area its
// reader reads in place.
#ifndef BUFORY_H
#define BUFORY_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "leksyka_pliku.h"

class Tablica_obiektow;

// What the reader read, or the writers wrote, of an object file, token by token, for a check
// that explains a file from it: each token's kind, where it began and ended (offsets of the
// stream), the object it belongs to, and for a label the label asked for or written. Kept only
// where a check attaches one to a buffer of the framework's own; a load or a save records
// nothing. Memory that runs short stops the record, which then says so. Not copyable.
class Rejestr_tokenow {
 public:
  struct Token {
    Leksyka::Rodzaj rodzaj;
    long long od;
    long long do_;
    int obiekt;            // the object's index, as Obiekt set it; -1 before the first
    const char* etykieta;  // a label's text, as asked for or written; otherwise null
    int wynik;             // a label read: 1 when it matched; a decimal, an ID or a number: its
                           // value (bez_liczby: a number not read)
  };
  static constexpr int bez_liczby = INT_MIN;

  // z_tokenami: the tokens are recorded; otherwise only what the class map made of each entry
  // (Wynik_wpisu), which costs a load next to nothing, and the reader reads as in a load.
  explicit Rejestr_tokenow(bool _z_tokenami = true) : z_tokenami(_z_tokenami) {}
  Rejestr_tokenow(const Rejestr_tokenow&) = delete;
  Rejestr_tokenow& operator=(const Rejestr_tokenow&) = delete;
  bool Z_tokenami() const { return z_tokenami; }

  // The object the tokens recorded from now on belong to.
  void Obiekt(int _obiekt) { obiekt = _obiekt; }
  int Obiekt() const { return obiekt; }
  // Out of line, so that a reader that records keeps its read position in registers.
  void Dodaj(Leksyka::Rodzaj rodzaj, long long od, long long do_, const char* etykieta = nullptr, int wynik = 0);
  const std::vector<Token>& Tokeny() const { return tokeny; }
  bool Brak_pamieci() const { return brak_pamieci; }
  // Where the attributes and links of the object being written begin (Format_obiektow's frame
  // tells), by object.
  void Czesci(long long od) { Dodaj(Leksyka::Rodzaj::czesci, od, od); }
  // How many objects the table held after the class map was asked for the object of each entry
  // of a table section, in order.
  void Wynik_wpisu(int ile) {
    if (brak_pamieci) return;
    try {
      po_wpisach.push_back(ile);
    } catch (...) {
      brak_pamieci = true;
    }
  }
  const std::vector<int>& Po_wpisach() const { return po_wpisach; }

 private:
  std::vector<Token> tokeny;
  std::vector<int> po_wpisach;
  int obiekt = -1;
  bool z_tokenami;
  bool brak_pamieci = false;
};

namespace bufory_szczegoly {
// The slot of a stream's own storage (pword) that names the framework's buffer the stream
// writes to or reads from.
inline int Klucz() {
  static const int klucz = std::ios_base::xalloc();
  return klucz;
}
// The buffer Przypisz joined strumien to, while the stream still uses it; otherwise null.
template <class Bufor, class Strumien>
Bufor* Bufor_strumienia(Strumien& strumien) {
  void* const bufor = strumien.pword(Klucz());
  return bufor != nullptr && bufor == static_cast<void*>(strumien.rdbuf()) ? static_cast<Bufor*>(bufor) : nullptr;
}
}  // namespace bufory_szczegoly

// What the framework checks where it owns the stream buffer that formats write to: Zapisz's file
// and Sprawdz_plik's write-back. A format may write to its stream by any means (the primitives,
// operator<<, std::endl), so these rules are checked on the bytes the buffer is given, not in the
// primitives:
// - the attributes and links written right after a line whose value text runs to the next "<"
//   (the object ID line) open with "<" (Oczekuj_znacznika, Znacznik_dotrzymany);
// - every link a format's Zachowaj_powiazania writes names an entry of the table being saved
//   (Nadaj_tablice, W_powiazaniach: the ID writers ask Czy_wpis);
// and the first refusal of a write (by a primitive, or by one of these rules) is recorded, with
// what was refused, so that the save can say which object it could not write and why.
//
// Every derived buffer calls Wydaj with each stretch of bytes it hands on, in order, before it
// empties its put area. A stream is checked only once Przypisz has joined it to its buffer; on
// any other stream (a caller's own, a test's string stream) the formats are left to themselves:
// the primitives refuse what their readers would not give back, and nothing else is checked.
// Not copyable. Used from one thread at a time.
class Bufor_kontrolny : public std::streambuf {
 public:
  // What a refused write was.
  enum class Odmowa {
    zadna,
    tekst_ze_znacznikiem,    // a value text that holds "<"
    tekst_za_dlugi,          // a value text longer than its reader takes with its line end
    etykieta_brak,           // a null label
    etykieta_za_dluga,       // a label longer than its reader takes
    etykieta_z_zamknieciem,  // a label that holds ">"
    slowo_puste,             // a null or empty word
    slowo_za_dlugie,         // a word longer than its field holds
    slowo_z_bialym,          // a word that holds white space
    bez_znacznika,           // what follows the object ID line does not open with "<"
    powiazanie_poza,         // a link to an ID that no entry of the table holds
    pusty_element,           // a collection with a slot that holds null
    inna_klasa,              // a format given an object of a class it does not write
  };

  Bufor_kontrolny() = default;
  Bufor_kontrolny(const Bufor_kontrolny&) = delete;
  Bufor_kontrolny& operator=(const Bufor_kontrolny&) = delete;

  // The buffer through which strumien's writes are checked, or null on a stream that
  // Przypisz has not joined to its own buffer.
  static Bufor_kontrolny* Strumienia(std::ostream& strumien) {
    return bufory_szczegoly::Bufor_strumienia<Bufor_kontrolny>(strumien);
  }
  // Joins strumien, which writes to this buffer, to it: its writes are checked from now on.
  void Przypisz(std::ostream& strumien) { strumien.pword(bufory_szczegoly::Klucz()) = this; }

  // The writers' funnel: a line or a token handed on whole, as sputn and pubsync would hand it
  // on. Miejsce gives room for dlugosc bytes in the put area, or null when it has less; Zajmij
  // takes the dlugosc bytes put there. Wpisz hands on dlugosc bytes from tekst. Then, when
  // oproznij is set, both flush. Both return false when the buffer would not take the bytes or
  // the flush failed: the stream is then bad.
  char* Miejsce(std::size_t dlugosc) {
    return static_cast<std::size_t>(epptr() - pptr()) >= dlugosc ? pptr() : nullptr;
  }
  bool Zajmij(std::size_t dlugosc, bool oproznij) {
    pbump(static_cast<int>(dlugosc));
    return !oproznij || pubsync() != -1;
  }
  bool Wpisz(const char* tekst, std::size_t dlugosc, bool oproznij) {
    if (sputn(tekst, static_cast<std::streamsize>(dlugosc)) != static_cast<std::streamsize>(dlugosc)) return false;
    return !oproznij || pubsync() != -1;
  }

  // The record of what is written to it, or null (a save records nothing), and where the next
  // byte written goes: an offset of the stream.
  Rejestr_tokenow* Rejestr() const { return rejestr; }
  void Nadaj_rejestr(Rejestr_tokenow* _rejestr) { rejestr = _rejestr; }
  std::uint64_t Pozycja_zapisu() const { return Pozycja(); }

  // The table whose objects are written (null: none, and links are not checked).
  void Nadaj_tablice(const Tablica_obiektow* _tablica) { tablica = _tablica; }
  // While set, every ID written is a link of a format's Zachowaj_powiazania.
  void W_powiazaniach(bool _w_powiazaniach) { w_powiazaniach = _w_powiazaniach; }
  // Whether an ID written now may stand: anything outside the links, -1 ("none"), and a link
  // to an ID that an entry of the table holds. Otherwise false, and the refusal is recorded.
  bool Czy_wpis(std::int16_t obiekt_ID);

  // The next byte written must be "<": Znacznik_dotrzymany then says whether it was (or whether
  // nothing was written since), and stops expecting it.
  void Oczekuj_znacznika();
  bool Znacznik_dotrzymany();

  // Records the first refusal since Wyczysc_odmowe: its kind, up to max_cytat bytes of what was
  // refused (tekst may be null), and for what is too long, the most that may be written.
  void Odmow(Odmowa rodzaj, const char* tekst = nullptr, std::size_t dlugosc = 0, int najwiecej = 0);
  Odmowa Podaj_odmowe() const { return odmowa; }
  int Podaj_najwiecej() const { return najwiecej_odmowy; }
  // The bytes kept of what the first refusal refused, and whether it was longer.
  const char* Podaj_cytat() const { return cytat; }
  std::size_t Dlugosc_cytatu() const { return dlugosc_cytatu; }
  bool Cytat_uciety() const { return cytat_uciety; }
  // The ID of a refused link.
  std::int16_t Podaj_ID_odmowy() const { return ID_odmowy; }
  void Wyczysc_odmowe();
  // Why the first write was refused, in a person's words, into dokad (miejsce bytes, at most
  // max_opisu needed): what was refused and the rule ("its text "a<b" holds a "<", where a
  // text's reader stops"); for a link, "links to ID 7, which no object of the table holds, ...".
  static constexpr std::size_t max_opisu = 320;
  void Opisz_odmowe(char* dokad, std::size_t miejsce) const;

  static constexpr std::size_t max_cytat = 40;

 protected:
  // Tells the base of ile bytes handed on from od, in order, the put area's first.
  void Wydaj(const char* od, std::size_t ile);

 private:
  // The position of the next byte written: those handed on, then the put area's.
  std::uint64_t Pozycja() const { return wydane + static_cast<std::uint64_t>(pptr() - pbase()); }

  const Tablica_obiektow* tablica = nullptr;
  Rejestr_tokenow* rejestr = nullptr;
  bool w_powiazaniach = false;
  std::uint64_t wydane = 0;        // bytes handed on so far
  bool oczekuje = false;           // a "<" is expected at the position oczekiwany
  std::uint64_t oczekiwany = 0;
  int znaleziony = -1;             // the byte handed on at oczekiwany, or -1 while not yet
  Odmowa odmowa = Odmowa::zadna;
  char cytat[max_cytat] = {};
  std::size_t dlugosc_cytatu = 0;
  bool cytat_uciety = false;
  std::int16_t ID_odmowy = -1;
  int najwiecej_odmowy = 0;
};

// The framework's own input buffers: what the reader reads in place (Czytnik), for as long as
// the get area lasts; beyond it, and on any other stream, the reader takes one character at a
// time through the buffer's own sgetc and sbumpc. A buffer of this kind must be able to seek
// back over the Leksyka::max_cofniecia characters a label's reader may have taken. A stream
// reads in place only once Przypisz has joined it to its own buffer. Not copyable.
class Bufor_wejscia : public std::streambuf {
 public:
  Bufor_wejscia() = default;
  Bufor_wejscia(const Bufor_wejscia&) = delete;
  Bufor_wejscia& operator=(const Bufor_wejscia&) = delete;

  // The buffer strumien reads in place, or null on a stream that Przypisz has not joined to its
  // own buffer.
  static Bufor_wejscia* Strumienia(std::istream& strumien) {
    return bufory_szczegoly::Bufor_strumienia<Bufor_wejscia>(strumien);
  }
  // Joins strumien, which reads from this buffer, to it.
  void Przypisz(std::istream& strumien) { strumien.pword(bufory_szczegoly::Klucz()) = this; }

  // The record of what is read from it, or null (a load records nothing).
  Rejestr_tokenow* Rejestr() const { return rejestr; }
  void Nadaj_rejestr(Rejestr_tokenow* _rejestr) { rejestr = _rejestr; }

  // The get area: the read position and the end of what is at hand.
  const char* Odczyt() const { return gptr(); }
  const char* Koniec_odczytu() const { return egptr(); }
  // Takes ile characters of the get area, which holds at least that many.
  void Przesun(std::ptrdiff_t ile) {
    for (; ile > INT_MAX; ile -= INT_MAX) gbump(INT_MAX);
    gbump(static_cast<int>(ile));
  }
  // The offset in the stream of a character of the get area.
  long long Pozycja(const char* znak) const { return poczatek_obszaru + (znak - eback()); }

 protected:
  long long poczatek_obszaru = 0;  // the offset in the stream of eback(): derived buffers keep it

 private:
  Rejestr_tokenow* rejestr = nullptr;
};

// A buffer of the framework's own kind that keeps what is written to it in a text: a check's
// write-back, whose writes are checked as a save's file's are. Memory that runs short throws
// std::bad_alloc from the writes (the stream then turns bad); a check catches it. Not copyable.
class Bufor_tekstu : public Bufor_kontrolny {
 public:
  // rozmiar: the bytes its put area holds before they are moved to the text (a small one has
  // the writers meet its end often, as a test wants).
  explicit Bufor_tekstu(std::size_t rozmiar = 4096);
  // What was written so far.
  const std::string& Tekst();

 protected:
  int_type overflow(int_type znak) override;
  int sync() override;

 private:
  void Przenies();  // the put area into the text

  std::string tekst;
  std::vector<char> dane;
};

// A buffer of the framework's own kind over bytes held in memory, which it does not own and
// never writes: the reader reads them in place, and seeks anywhere within them. Not copyable.
class Bufor_pamieci : public Bufor_wejscia {
 public:
  Bufor_pamieci(const char* dane, std::size_t dlugosc);
  // Where the read stands: an offset of the bytes. Ustaw puts it at od (at most their end).
  std::size_t Pozycja() const { return static_cast<std::size_t>(gptr() - eback()); }
  void Ustaw(std::size_t od);

 protected:
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek, std::ios_base::openmode tryb) override;
  pos_type seekpos(pos_type pozycja, std::ios_base::openmode tryb) override;
};

// What Bufor_kontrolny::Opisz_odmowe says of a refusal of the kind rodzaj, for a buffer that
// recorded it (null: nothing recorded, "its format failed the stream").
void Opis_odmowy(Bufor_kontrolny::Odmowa rodzaj, const Bufor_kontrolny* bufor, char* dokad, std::size_t miejsce);

// Marks plik_wy failed for a refused write, and records the refusal where plik_wy is checked.
void Odmow_zapisu(std::ostream& plik_wy, Bufor_kontrolny::Odmowa rodzaj, const char* tekst = nullptr,
                  std::size_t dlugosc = 0, int najwiecej = 0);

#endif
