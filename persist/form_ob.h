// Format_obiektow: the base of every format, with the token primitives of the object file and
// the template operations that frame one object definition.
#ifndef FORM_OB_H
#define FORM_OB_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>

#include "leksyka_pliku.h"  // the rules of the file's tokens
#include "stale_pliku.h"    // the label texts and class names

class Tablica_obiektow;

namespace pdc_szczegoly {
// Whether every value of T is a signed 16-bit value, so that a writer of 16-bit numbers takes
// it without cutting it: signed integers of up to 16 bits, unsigned ones of fewer.
template <class T>
constexpr bool Szesnastobitowa =
    std::is_integral_v<T> && (std::is_signed_v<T> ? sizeof(T) <= sizeof(std::int16_t)
                                                  : sizeof(T) < sizeof(std::int16_t));
}  // namespace pdc_szczegoly

// The first line of the error a writer of 16-bit numbers gives for a wider type.
#define PDC_SZESNASTOBITOWA                                                                 \
  "every number of the object file is a signed 16-bit value, -32768 to 32767: give this " \
  "writer a std::int16_t (or a narrower integer); check a wider value's range and convert it yourself"

// A format knows how objects of one class are written to the object file and read back. The
// caller binds it to one object with Nadaj_obiekt, then calls Zachowaj or Odtworz. Owns
// nothing; points to the object it is bound to. Deleted through this base by its class map.
//
// Threads: a format is bound to one object at a time and serves one table in one thread at a
// time; the static primitives may be called from several threads at once, each on a stream of
// its own.
//
// Writers end every line with a newline and a flush. Readers report nothing: a label that does
// not match leaves the stream where it was, and at the end of input labels do not match, value
// texts are empty and numbers are not read. Neither depends on the stream's locale: numbers are
// written and read as plain decimals, and white space is that of the classic "C" locale.
class Format_obiektow {
 public:
  // Longest label or value text that is read in one piece; the rest stays in the stream (the
  // rules of every token are in leksyka_pliku.h).
  static constexpr int max_tekst = Leksyka::max_tekst;

  Format_obiektow() = default;
  virtual ~Format_obiektow();
  Format_obiektow(const Format_obiektow&) = delete;
  Format_obiektow& operator=(const Format_obiektow&) = delete;

  // Writes one definition: its frame around the class name, the attributes and the links.
  virtual void Zachowaj(std::ostream& plik_wy);
  virtual void Zachowaj_powiazania(std::ostream& plik_wy);
  virtual void Zachowaj_nazwe_klasy(std::ostream& plik_wy);
  virtual void Zachowaj_atrybuty(std::ostream& plik_wy);
  // Reads one definition in the same order; links are resolved through tablica_obiektow.
  virtual void Odtworz(std::istream& plik_we, Tablica_obiektow* tablica_obiektow);
  virtual void Odtworz_powiazania(std::istream& plik_we, Tablica_obiektow* tablica_obiektow);
  virtual void Odtworz_atrybuty(std::istream& plik_we);
  // Binds the format to what the next Zachowaj or Odtworz is about. Object formats take a
  // PDC_Obiekt* converted to void*; the table format takes a Tablica_obiektow*.
  virtual void Nadaj_obiekt(void* _obiekt);

  // For messages about a file, which Sprawdz_plik gives once it has bound the format to an
  // object: how a person knows that object ("the title \"Lalka\"", "copy 5"), and each part of
  // its attributes and links, a line of the file counted from 0 after the object ID line (its
  // name, "its author", and the rule it keeps, "a title's words are 1 to 19 characters without
  // white space"). The defaults tell nothing ("" and null): the check then names the object by
  // its ID and a part by its line.
  virtual std::string Opis_obiektu() const;
  virtual const char* Nazwa_czesci(int czesc) const;
  virtual const char* Regula_czesci(int czesc) const;

  // Writing: "<etykieta>"; a value text and a line end; both as one header line; a header line
  // whose value is a decimal; "<id>" and a decimal; the lines that open and close a definition.
  // What would not read back as written is not written, and the stream is marked failed
  // (Tablica_obiektow::Zapisz then fails): a null label, or one longer than max_tekst or
  // holding a ">"; a value text longer than max_tekst - 1 characters (its reader takes
  // max_tekst with the line end) or holding a "<" (where its reader stops). A null value text
  // is written as an empty one. Numbers are 16-bit: a wider type does not compile.
  //
  // What is checked where: these refusals on any stream. Where the framework owns the stream's
  // buffer (Zapisz's file, Sprawdz_plik's write-back; see Bufor_kontrolny) it also checks what a
  // format wrote by any means: that what follows the object ID line opens with "<", and that a
  // link written in Zachowaj_powiazania names an entry of the table; and it records why a write
  // was refused, for the save's reason. A format driven on a caller's own stream is left to the
  // primitives' refusals.
  static void Zachowaj_etykiete(std::ostream& plik_wy, const char* etykieta);
  static void Zachowaj_nazwe(std::ostream& plik_wy, const char* nazwa);
  static void Zachowaj_naglowek(std::ostream& plik_wy, const char* etykieta, const char* nazwa);
  static void Zachowaj_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta,
                                         std::int16_t liczba);
  template <class T>
  static void Zachowaj_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta, T liczba) {
    static_assert(pdc_szczegoly::Szesnastobitowa<T>, PDC_SZESNASTOBITOWA);
    Zachowaj_naglowek_liczbowy(plik_wy, etykieta, static_cast<std::int16_t>(liczba));
  }
  // An ID value. Where the framework checks its writes (a save), an ID written as a link
  // (in Zachowaj_powiazania) must name an entry of the table being saved, or -1.
  static void Zachowaj_ID(std::ostream& plik_wy, std::int16_t obiekt_ID);
  template <class T>
  static void Zachowaj_ID(std::ostream& plik_wy, T obiekt_ID) {
    static_assert(pdc_szczegoly::Szesnastobitowa<T>, PDC_SZESNASTOBITOWA);
    Zachowaj_ID(plik_wy, static_cast<std::int16_t>(obiekt_ID));
  }
  static void Zachowaj_poczatek_def(std::ostream& plik_wy);
  static void Zachowaj_koniec_def(std::ostream& plik_wy);

  // The readers. Each token of the file has one reader (Czytnik, persist/czytnik.h); these
  // read one token or one stretch of tokens with it.
  //
  // Label match: takes one character unseen, then up to max_tekst characters before the next
  // ">". Returns 1 and takes the ">" when they equal etykieta; otherwise returns 0 with the
  // read position where it was (on a stream that cannot seek back, the stream fails instead).
  static std::int16_t Odtworz_etykiete(std::istream& plik_we, const char* etykieta) {
    return Odtworz_etykiete(plik_we, etykieta, std::strlen(etykieta));
  }
  // Value text: up to max_tekst characters before the next "<", without a final newline. The
  // text belongs to the caller. When memory is short: null, and the stream is marked bad.
  static std::unique_ptr<char[]> Odtworz_nazwe(std::istream& plik_we);
  // ID value: "<id>" and a decimal. -1 when the label does not match (nothing is taken) or the
  // decimal is outside the 16-bit range.
  static std::int16_t Odtworz_ID(std::istream& plik_we);
  // The frame lines: the label, whether it matches or not, then one character (the line end).
  static void Odtworz_poczatek_def(std::istream& plik_we);
  static void Odtworz_koniec_def(std::istream& plik_we);
  // Class-name line: the label, whether it matches or not, then the value text.
  static std::unique_ptr<char[]> Odtworz_nazwe_klasy(std::istream& plik_we);
  // Header line: the label, whether it matches or not, then the value text.
  static std::unique_ptr<char[]> Odtworz_naglowek(std::istream& plik_we, const char* etykieta);

  // A value text read as a decimal: white space skipped, an optional sign, the digits up to the
  // first other character; no digits give 0, a value outside the 16-bit range gives -1. A null
  // text reads as an empty one.
  static std::int16_t Na_liczbe(const char* tekst);
  // The length of the word slowo when the word writer (Zachowaj_slowo) writes it: 1 to
  // rozmiar - 1 characters, none of them white space of the classic "C" locale, which is what
  // the word reader reads back whole into a field of rozmiar characters. -1 for any other word,
  // and for null.
  static int Dlugosc_slowa(const char* slowo, int rozmiar);
  // Refuses slowo, a word Dlugosc_slowa does not take for a field of rozmiar characters: marks
  // the stream failed and, where the stream is checked, records why (empty, white space, too
  // long).
  static void Odmow_slowa(std::ostream& plik_wy, const char* slowo, int rozmiar);

 protected:
  // Attribute section of one number: the attribute marker "<", the decimal, a line end.
  static void Zachowaj_atrybut_liczbowy(std::ostream& plik_wy, std::int16_t liczba);
  // Reads it back: one character unseen, a number as formatted input reads one (white space
  // skipped, an optional sign, the digits), one character. Returns 1 and stores the number when
  // one in the 16-bit range was read; otherwise returns 0 and leaves liczba as it was.
  static int Odtworz_atrybut_liczbowy(std::istream& plik_we, std::int16_t& liczba);
  // A wider number would be cut to 16 bits: it does not compile.
  template <class T>
  static void Zachowaj_atrybut_liczbowy(std::ostream& plik_wy, T liczba) {
    static_assert(pdc_szczegoly::Szesnastobitowa<T>, PDC_SZESNASTOBITOWA);
    Zachowaj_atrybut_liczbowy(plik_wy, static_cast<std::int16_t>(liczba));
  }
  // The attribute marker "<" that opens an attribute section, on the line of its first value.
  static void Zachowaj_znacznik_atrybutow(std::ostream& plik_wy);
  // One word, read back by Odtworz_slowo into a field of rozmiar characters: the word and a
  // line end. A word may hold a "<", since its reader stops only at white space. Writes
  // nothing and marks the stream failed for a null or empty word, one longer than rozmiar - 1
  // or one holding white space (that of the classic "C" locale).
  static void Zachowaj_slowo(std::ostream& plik_wy, const char* slowo, int rozmiar);

  // The attributes and then the links of a definition, written right after a line whose value
  // text its reader takes up to the next "<" (the object ID line, or the class-name line):
  // when what they write does not open with a "<", it would be read as part of that value, so
  // it is not written and the stream is marked failed.
  void Zachowaj_atrybuty_i_powiazania(std::ostream& plik_wy);

  // A line end: a newline and a flush.
  static void Zachowaj_koniec_wiersza(std::ostream& plik_wy);
  // A line of one label, as the frames of definitions and of the table's list are: the label
  // and a line end. Read back: the label, whether it matches or not, then one character.
  static void Zachowaj_wiersz_etykiety(std::ostream& plik_wy, const char* etykieta);
  static void Odtworz_wiersz_etykiety(std::istream& plik_we, const char* etykieta) {
    Odtworz_wiersz_etykiety(plik_we, etykieta, std::strlen(etykieta));
  }
  static void Odtworz_wiersz_etykiety(std::istream& plik_we, const char* etykieta,
                                      std::size_t dlugosc);

  // The head of an object's definition: the frame line, the class-name line (its name not
  // wanted) and the object ID line, as Odtworz_poczatek_def, Pomin_nazwe_klasy and
  // Odtworz_etykiete_i_ID with "Obiekt_ID" read them. Returns 1 with the ID when the object ID
  // line is there; otherwise 0 with obiekt_ID unchanged.
  static int Odtworz_poczatek_z_ID(std::istream& plik_we, std::int16_t& obiekt_ID);
  // A line of a label and an ID value, such as a link or an object ID line: "<etykieta>",
  // "<id>" and the decimal of obiekt_ID, as Zachowaj_etykiete and Zachowaj_ID write them.
  static void Zachowaj_etykiete_i_ID(std::ostream& plik_wy, const char* etykieta,
                                     std::int16_t obiekt_ID);
  template <class T>
  static void Zachowaj_etykiete_i_ID(std::ostream& plik_wy, const char* etykieta, T obiekt_ID) {
    static_assert(pdc_szczegoly::Szesnastobitowa<T>, PDC_SZESNASTOBITOWA);
    Zachowaj_etykiete_i_ID(plik_wy, etykieta, static_cast<std::int16_t>(obiekt_ID));
  }
  // Read back as an optional line: returns 1 with the ID (as
  // Odtworz_ID reads it) when the label matches; otherwise 0 with nothing taken and obiekt_ID
  // unchanged.
  static int Odtworz_etykiete_i_ID(std::istream& plik_we, const char* etykieta,
                                   std::int16_t& obiekt_ID) {
    return Odtworz_etykiete_i_ID(plik_we, etykieta, std::strlen(etykieta), obiekt_ID);
  }
  // An attribute section of ile words: the attribute marker, not looked at; each word into its
  // field of pola, as Odtworz_slowo puts it (at most rozmiar - 1 characters); the line end.
  static void Odtworz_slowa(std::istream& plik_we, char* const* pola, int ile, int rozmiar);

  // Takes one character, as istream::get does (at the end of input the stream fails).
  static int Odtworz_znak(std::istream& plik_we);
  // One white-space-delimited word, as formatted text input reads one: white space (line ends
  // included) skipped, then the characters up to the next white space, which is not taken. At
  // most rozmiar - 1 of them are stored in pole, terminated; the rest of the word is taken and
  // dropped. At the end of input before a word the field is empty and the stream fails.
  static void Odtworz_slowo(std::istream& plik_we, char* pole, int rozmiar);
  // A class-name line whose name is not wanted: the label, whether it matches or not, then the
  // value text, taken and dropped.
  static void Pomin_nazwe_klasy(std::istream& plik_we);
  // A value text read as a decimal, as Na_liczbe converts it.
  static std::int16_t Odtworz_dziesietna(std::istream& plik_we);

  // The label readers above, told the label's length beside it (inline, so that for a label
  // known where a reader is called the compiler knows it, and the reader measures nothing).
  static std::int16_t Odtworz_etykiete(std::istream& plik_we, const char* etykieta,
                                       std::size_t dlugosc);
  static int Odtworz_etykiete_i_ID(std::istream& plik_we, const char* etykieta, std::size_t dlugosc,
                                   std::int16_t& obiekt_ID);
};

// Formats have no listing: this prints nothing.
std::ostream& operator<<(std::ostream& a, const Format_obiektow& b);

#endif
