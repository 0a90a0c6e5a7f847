// Wyjasnienie: why an object file that a load and a save would not give back as it stands is
// damaged, told at each place where it departs, in the words of the class map and its formats.
// The check's own part of Sprawdz_plik (sprawdz.cpp); not a header of the framework's interface.
#ifndef WYJASNIENIE_H
#define WYJASNIENIE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bufory.h"
#include "naprawa.h"
#include "roznice.h"

class Format_obiektow;
class Mapa_klas;
class PDC_Obiekt;
class Tablica_obiektow;

// What the check's load of the file knew: the file's bytes, the table it filled, the class map,
// the tokens its table section's reader reads (a read of the section alone, which makes
// nothing), how many objects the table held after each entry, where the section ended, and the
// object whose class has no format, where reading stopped (-1: none). Only points to them.
struct Odczyt_pliku {
  const std::string& bajty;
  Tablica_obiektow& tablica;
  Mapa_klas& mapa;
  const Rejestr_tokenow& tokeny;          // of the table section, read again
  const std::vector<int>& po_wpisach;     // what the load's class map made (Rejestr_tokenow::Po_wpisach)
  std::size_t po_tablicy;  // where the read of the table section ended
  int bez_formatu;
  // For a file whose table section was mended to be read (Napraw_sekcje), how; null for a file
  // read as it stands. The section of a mended file is not explained again, and nothing that
  // may follow from the mending is told.
  const Naprawa* naprawa = nullptr;
};

// One message: an offset of the file's bytes (their size for the end of the file), whether it
// is a note on the error before it, and what it says.
struct Komunikat_wyjasnienia {
  std::size_t miejsce;
  bool uwaga;
  std::string tresc;
};

// Names each damage of a file that is not sound. The file's lines are aligned with what the
// writers write for what the reader read (as diff aligns lines), and every stretch that does not
// align is one error, named where it begins, unless it follows from an error already named (a
// definition read into no object, a count thrown off by a wrong class code). A definition is
// read again from where the alignment finds it, so one that begins where the writer would
// begin it is judged on its own whatever came before. The objects of the table keep what that
// read gave them. Memory running short throws std::bad_alloc.
class Wyjasnienie {
 public:
  explicit Wyjasnienie(const Odczyt_pliku& _odczyt);

  // Finds the damages. Returns false when the class map could not make an object for an entry
  // it has a format for (Bez_obiektu then says why: the file is not checked).
  bool Wykonaj();
  // The errors, each followed by its notes, in the order of the places the errors name.
  std::vector<Komunikat_wyjasnienia> Komunikaty() const;
  const std::string& Bez_obiektu() const { return bez_obiektu; }
  // For a file whose section the load gave up on, once Wykonaj has named where: its section's
  // later lines (of the first linii, where the mended file's section ends) explained against
  // the entries of the mended file, as naprawiona read them.
  void Sekcja_po_naprawie(const Wyjasnienie& naprawiona, std::size_t linii);
  // The file's line where the definitions begin: one past the table section.
  std::size_t Linii_tablicy() const { return linii_tablicy; }
  // For a file whose section the load gave up on: whether the file ends at that line, cut
  // inside its table section. All that a mending then finds missing after it follows from that.
  bool Konczy_sie_w_sekcji() const { return linia_przerwy + 1 >= linie.size(); }

 private:
  // An entry of the table section as the reader read it.
  struct Wpis {
    std::int16_t kod = -1;
    std::int16_t id = -1;
    std::size_t od = 0;        // where its class code's label begins
    std::size_t pole_kodu = 0;  // where the values begin
    std::size_t pole_ID = 0;
    int obiekt = -1;    // the table entry it made, or -1
    bool zly = false;   // it has an error of its own, and what follows from it is not told
  };
  // What a line of a write-back is: which object's (-1: the table section's), and its part.
  enum class Rola { ramka, nazwa_klasy, ID, czesc, zamkniecie };
  struct Linia_zapisu {
    int obiekt;
    int wpis;      // in the table section, the entry the line writes, or -1
    Rola rola;
    int czesc;     // for Rola::czesc, counted from 0
    std::size_t od;  // where the line begins in the write-back
  };
  // A write-back: its text, its lines and what each is, the tokens written, and of each object
  // where its lines begin and why its write was refused ("" when it was not).
  struct Zapis {
    std::string tekst;
    std::vector<std::string_view> linie;
    std::vector<Linia_zapisu> role;
    std::vector<std::size_t> tokeny_linii;  // of each line, its first token; then their count
    Rejestr_tokenow tokeny;
    std::vector<std::size_t> pierwsza_linia;  // of each object; one past them all at the end
    std::vector<std::string> odmowy;
  };
  // A stretch of a written line: where it begins and ends, and the token it belongs to.
  struct Segment {
    std::size_t od, do_;
    const Rejestr_tokenow::Token* token;  // null: a line no token opens
    bool etykieta;                        // a label of a token that opens with labels
    bool znacznik;                        // the marker that opens the attributes
  };
  struct Blad {
    std::vector<Komunikat_wyjasnienia> komunikaty;  // the error, then its notes
  };
  // What is wrong with a value, where, and a note's place and text (brak: no note). pelny: the
  // text names its object itself.
  struct Opis {
    std::string tresc;
    std::size_t kolumna = 0;
    bool pelny = false;
    std::size_t uwaga_miejsce = std::string::npos;
    std::string uwaga;
  };

  void Blad_w(std::size_t miejsce, std::string tresc) { bledy.push_back({{{miejsce, false, std::move(tresc)}}}); }
  void Uwaga_w(std::size_t miejsce, std::string tresc) {
    bledy.back().komunikaty.push_back({miejsce, true, std::move(tresc)});
  }

  // The table section.
  void Czytaj_wpisy();
  void Zapisz_tablice(Zapis& zapis);
  void Podziel(Zapis& zapis, bool tablica) const;
  void Sekcja_cala();
  void Sekcja_naprawiona();
  void Sekcja_niecala();
  void Przerwa(std::size_t& miejsce, std::size_t& przed_przerwa, std::string& tresc) const;
  std::string Kod_minus_jeden(std::size_t od) const;
  void Znaczenie_wpisow();
  void Wpis_ponownie(std::size_t j, int tamten);
  bool Wpis_bez_obiektu(std::size_t j, int przed);
  // The definitions.
  void Definicje();
  void Zapisz_obiekty(Zapis& zapis);
  std::vector<long> Poczatki(const Zapis& zapis, const std::vector<long>& pary);
  std::vector<long> Czytaj_ponownie(const std::vector<std::string_view>& pliku);
  std::int16_t ID_definicji(const Zapis& zapis, std::size_t k, std::size_t od, std::size_t czesci) const;
  void Klasy(const Zapis& zapis, const std::vector<long>& od);
  void Identyfikatory(const Zapis& zapis, const std::vector<long>& od, const std::vector<Rozbieznosc>& rozbieznosci);
  // One stretch that does not align, of the file's lines from od_linii on.
  void Rozbieznosc_w(const Zapis& zapis, std::size_t od_linii, const Rozbieznosc& r);
  void Brakujace(const Zapis& zapis, std::size_t f, std::size_t b_od, std::size_t b_do);
  void Nadmiarowe(const Zapis& zapis, std::size_t f_od, std::size_t f_do, std::size_t w_przed, bool definicje);
  void Para(const Zapis& zapis, std::size_t f, std::size_t w);
  Opis Wartosc(const Zapis& zapis, std::size_t w, const Segment& s, std::size_t f);
  Opis Inne_ID(int k, std::int16_t v, std::size_t kolumna);
  std::string Powiazanie(const Zapis& zapis, std::int16_t cel, const std::string& nazwa);
  void Uwaga_o_wierszach(const Zapis& zapis, int k, std::size_t f_od);

  // Words for the messages.
  std::vector<Segment> Segmenty(const Zapis& zapis, std::size_t w) const;
  std::string Kontekst(const Zapis& zapis, std::size_t w, const Segment& s) const;
  std::string Nazwa_wartosci(const Zapis& zapis, std::size_t w) const;
  std::string Opis_segmentu(const Zapis& zapis, std::size_t w, const Segment& s) const;
  std::string Opis_linii(const Zapis& zapis, std::size_t w) const;
  std::string Nazwa(int k) const;
  std::string Nazwa_po_ID(int k) const;
  std::string Regula(const Zapis& zapis, std::size_t w) const;
  Format_obiektow* Format(int k) const;
  std::string Klasa(const Zapis& zapis, int k) const;
  std::string Numer_wpisu(int k) const { return std::to_string(wpis_obiektu[static_cast<std::size_t>(k)] + 1); }

  std::size_t Miejsce_linii(std::size_t f) const { return f < poczatki.size() ? poczatki[f] : odczyt.bajty.size(); }
  std::size_t Linia_miejsca(std::size_t miejsce) const;

  const Odczyt_pliku& odczyt;
  std::vector<std::string_view> linie;  // of the file
  std::vector<std::size_t> poczatki;    // where each begins
  bool crlf = false;                    // every line ends with a carriage return
  std::size_t linii_tablicy = 0;        // the file's lines of the table section
  std::size_t linia_przerwy = 0;        // the line where the load gave up on the section
  std::vector<Wpis> wpisy;
  std::vector<int> wpis_obiektu;        // the entry of each registered object
  std::vector<std::int16_t> id_definicji;  // the ID each object's definition gave it
  std::vector<bool> wyjasniony;         // an object whose definition follows from an error named
  std::vector<std::int16_t> bez_obiektow;  // IDs of entries that made no object, or a wrong one
  std::vector<bool> id_wyjasnione;      // an object whose definition's ID follows from an error named
  std::unordered_map<std::int16_t, int> obiekt_o_id;  // the registered object of each ID
  std::vector<long> para;                // of each line of the definitions' write-back, the file's
  std::vector<long> poczatki_definicji;  // the file's line where each definition begins, or -1
  bool liczby_niepewne = false;         // collections' counts follow from an error named
  bool po_naprawie = false;             // the section was mended: what a lost entry held is not known
  std::vector<Blad> bledy;
  std::string bez_obiektu;
};

// What stands in linia from its column kolumna (from 0) on, where something else was expected,
// in a person's words: "a UTF-8 byte order mark" (at the start of the file), "a carriage return
// before the line end", "trailing space", "a tab", "NUL bytes", "the end of the line", or the
// text quoted (at most 40 bytes of it, made safe to show).
std::string Co_znaleziono(std::string_view linia, std::size_t kolumna, bool poczatek_pliku);

#endif
