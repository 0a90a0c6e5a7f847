// The check of an object file: the file read as a load reads it, a load that records where
// each definition was read from, the loaded table written again to memory, and each part of
// the file compared with what a save would write for it.
#include "sprawdz.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <istream>
#include <locale>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

#include "cytat.h"
#include "bufory.h"
#include "czytnik.h"
#include "form_ob.h"
#include "kol1_3.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "tab_ob.h"

namespace {

constexpr std::size_t brak = std::string::npos;
constexpr off_t najwiekszy_zapas = off_t{1} << 26;  // the most room taken for a file at once

// The table format of Mapa_bajtow: where a table section would be read, it takes every byte
// of the file into bajty. Memory running short marks the stream bad, which the load reports.
class Format_bajtow : public Format_obiektow {
 public:
  explicit Format_bajtow(std::string& _bajty) : bajty(_bajty) {}

  void Odtworz(std::istream& plik_we, Tablica_obiektow*) override {
    // What each read of the load's buffer brings, taken from its get area as it lies there.
    Bufor_wejscia* bufor = Bufor_wejscia::Strumienia(plik_we);
    if (bufor == nullptr) {
      plik_we.setstate(std::ios::badbit);
      return;
    }
    try {
      while (bufor->sgetc() != std::streambuf::traits_type::eof()) {
        const std::ptrdiff_t ile = bufor->Koniec_odczytu() - bufor->Odczyt();
        bajty.append(bufor->Odczyt(), static_cast<std::size_t>(ile));
        bufor->Przesun(ile);
      }
    } catch (const std::bad_alloc&) {
      plik_we.setstate(std::ios::badbit);
    }
  }

 private:
  std::string& bajty;  // not owned
};

// A class map whose only format is Format_bajtow, at the table's code: a load through it opens
// and reads a file exactly as every load does (and refuses what a load refuses), registers
// nothing and leaves the file's bytes in bajty.
class Mapa_bajtow : public Mapa_klas {
 public:
  explicit Mapa_bajtow(std::string& bajty) {
    Dodaj_format(new (std::nothrow) Format_bajtow(bajty), Kod_klasy_tablicy());
  }
};

// A stream buffer that reads bytes held in memory, which it does not own, and seeks anywhere
// within them (a label that does not match is undone by a seek back).
class Bufor_pamieci : public Bufor_wejscia {
 public:
  explicit Bufor_pamieci(const std::string& dane) {
    // The readers only read the get area; nothing is ever written through it.
    char* poczatek = const_cast<char*>(dane.data());
    setg(poczatek, poczatek, poczatek + dane.size());
  }
  std::size_t Pozycja() const { return static_cast<std::size_t>(gptr() - eback()); }

 protected:
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override {
    const off_type od = kierunek == std::ios_base::beg   ? 0
                        : kierunek == std::ios_base::cur ? gptr() - eback()
                                                         : egptr() - eback();
    return seekpos(pos_type(od + przesuniecie), tryb);
  }
  pos_type seekpos(pos_type pozycja, std::ios_base::openmode tryb) override {
    const off_type cel = off_type(pozycja);
    if (!(tryb & std::ios_base::in) || cel < 0 || cel > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + cel, egptr());
    return pozycja;
  }
};

// A stream buffer that compares what is written to it with a text instead of keeping it: it
// knows how much was written and whether all of it equals the text. Checks what the formats
// write as a save's file does.
class Bufor_porownania : public Bufor_kontrolny {
 public:
  explicit Bufor_porownania(const std::string& _wzor) : wzor(_wzor), dane(4096) {
    setp(dane.data(), dane.data() + dane.size());
  }
  bool Zgodny() {
    Porownaj();
    return zgodny && porownane == wzor.size();
  }

 protected:
  int_type overflow(int_type znak) override {
    Porownaj();
    if (!traits_type::eq_int_type(znak, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(znak);
      pbump(1);
    }
    return traits_type::not_eof(znak);
  }
  // A token written in one piece is compared where it stands, without a copy.
  std::streamsize xsputn(const char* znaki, std::streamsize ile) override {
    Porownaj();
    const std::size_t dlugosc = static_cast<std::size_t>(ile);
    Wydaj(znaki, dlugosc);
    zgodny = zgodny && porownane + dlugosc <= wzor.size() &&
             std::memcmp(znaki, wzor.data() + porownane, dlugosc) == 0;
    porownane += dlugosc;
    return ile;
  }
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override {
    if (przesuniecie != 0 || kierunek != std::ios_base::cur || !(tryb & std::ios_base::out)) {
      return pos_type(off_type(-1));
    }
    return pos_type(static_cast<off_type>(porownane + static_cast<std::size_t>(pptr() - pbase())));
  }

 private:
  // Compares what the put area holds with the text where it stands, and empties it. A line
  // end's flush leaves it as it is: the comparison is made by the block.
  void Porownaj() {
    const std::size_t ile = static_cast<std::size_t>(pptr() - pbase());
    Wydaj(pbase(), ile);
    zgodny =
        zgodny && porownane + ile <= wzor.size() && std::memcmp(pbase(), wzor.data() + porownane, ile) == 0;
    porownane += ile;
    setp(dane.data(), dane.data() + dane.size());
  }

  const std::string& wzor;  // not owned
  std::vector<char> dane;
  std::size_t porownane = 0;  // bytes compared so far
  bool zgodny = true;
};

// A stream buffer that keeps what is written to it in a text, checking what the formats write
// as a save's file does. Memory running short throws std::bad_alloc, which ends the check.
class Bufor_tekstu : public Bufor_kontrolny {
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
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override {
    if (przesuniecie != 0 || kierunek != std::ios_base::cur || !(tryb & std::ios_base::out)) {
      return pos_type(off_type(-1));
    }
    return pos_type(static_cast<off_type>(tekst.size() + static_cast<std::size_t>(pptr() - pbase())));
  }

 private:
  // Moves what the put area holds to the text, and empties it.
  void Przenies() {
    const std::size_t ile = static_cast<std::size_t>(pptr() - pbase());
    Wydaj(pbase(), ile);
    tekst.append(pbase(), ile);
    setp(dane, dane + sizeof dane);
  }

  std::string tekst;
  char dane[4096];
};

std::size_t Pozycja_zapisu(std::ostream& wy) {
  // Through the buffer: the stream's own tellp says nothing once a format has failed it.
  return static_cast<std::size_t>(wy.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::out));
}

std::string Etykieta_pliku(const char* etykieta) { return std::string("<") + etykieta + ">"; }

bool Zaczyna_sie(const std::string& tekst, std::size_t od, const std::string& przedrostek) {
  return tekst.compare(od, przedrostek.size(), przedrostek) == 0;
}

std::size_t Koniec_wiersza(const std::string& tekst, std::size_t od) {
  const std::size_t koniec = tekst.find('\n', od);
  return koniec == brak ? tekst.size() : koniec;
}

// Where tekst, from od on, departs from wzor (followed by a line end when caly): brak when it
// does not.
std::size_t Rozbieznosc(const std::string& tekst, std::size_t od, const std::string& wzor, bool caly) {
  std::size_t i = 0;
  while (i < wzor.size() && od + i < tekst.size() && tekst[od + i] == wzor[i]) ++i;
  if (i < wzor.size()) return od + i;
  if (caly && (od + i >= tekst.size() || tekst[od + i] != '\n')) return od + i;
  return brak;
}

// Text quoted for a message: at most 60 bytes of it, made safe.
std::string Cytat(const std::string& tekst) {
  constexpr std::size_t najwiecej = 60;
  const bool dlugi = tekst.size() > najwiecej;
  return "\"" + Bezpieczny_tekst(tekst.data(), dlugi ? najwiecej : tekst.size()) + (dlugi ? "...\"" : "\"");
}

// A decimal of the file as the readers take one (an optional sign, then digits), from od up to
// the end of its line.
struct Liczba {
  bool cyfry = false;       // digits were found
  bool w_zakresie = false;  // and the value is a 16-bit one
  bool jak_zapis = false;   // and it is written as the writer writes it
  std::int16_t wartosc = 0;
  std::size_t koniec = 0;  // just after the digits
};

Liczba Czytaj_liczbe(const std::string& tekst, std::size_t od) {
  Liczba liczba;
  std::size_t i = od;
  const bool ujemna = i < tekst.size() && tekst[i] == '-';
  if (i < tekst.size() && (tekst[i] == '-' || tekst[i] == '+')) ++i;
  long wartosc = 0;
  for (; i < tekst.size() && tekst[i] >= '0' && tekst[i] <= '9'; ++i) {
    liczba.cyfry = true;
    if (wartosc <= 100000) wartosc = wartosc * 10 + (tekst[i] - '0');
  }
  liczba.koniec = i;
  if (ujemna) wartosc = -wartosc;
  liczba.w_zakresie = liczba.cyfry && wartosc >= INT16_MIN && wartosc <= INT16_MAX;
  if (liczba.w_zakresie) {
    liczba.wartosc = static_cast<std::int16_t>(wartosc);
    char zapis[8];
    const std::to_chars_result wynik = std::to_chars(zapis, zapis + sizeof zapis, liczba.wartosc);
    liczba.jak_zapis = tekst.compare(od, i - od, zapis, static_cast<std::size_t>(wynik.ptr - zapis)) == 0;
  }
  return liczba;
}

std::string Liczba_tekst(long liczba) { return std::to_string(liczba); }

}  // namespace

// One check: the file's bytes, the load that records where each definition was read from, the
// tables written to memory, and the messages. Lives for one call of Sprawdz_plik.
class Sprawdzenie {
 public:
  explicit Sprawdzenie(Wynik_sprawdzenia& _wynik) : wynik(_wynik) {
    wynik.komunikaty.clear();
    wynik.kody.clear();
    wynik.przerwany = false;
  }

  // Checks the file nazwa, or the bytes of dane when nazwa is null.
  std::int16_t Wykonaj(const char* nazwa, const std::string* dane, Mapa_klas* mapa_klas, int pojemnosc,
                       const Opcje_sprawdzenia& opcje);
  // Leaves wynik saying that the file was not checked, and why; allocates nothing.
  std::int16_t Nie_sprawdzono(const char* przyczyna);

 private:
  // An entry of the table section as the strict reading took it, with where its parts lie.
  struct Wpis {
    std::int16_t kod_klasy;
    std::int16_t obiekt_ID;
    std::size_t wiersz;     // where its first line begins
    std::size_t pole_kodu;  // where its class code begins
    std::size_t pole_ID;    // where its ID begins
  };

  int Wczytaj(Tablica_obiektow& tablica);
  void Zapisz(Tablica_obiektow& tablica, Bufor_kontrolny& bufor);
  void Zapisz_tekst(Tablica_obiektow& tablica);
  bool Zdrowy(Tablica_obiektow& tablica, bool zgodny) const;
  void Przywroc_ID();

  void Blad(std::size_t miejsce, const std::string& tresc) { Dodaj(miejsce, false, tresc); }
  void Uwaga(std::size_t miejsce, const std::string& tresc) { Dodaj(miejsce, true, tresc); }
  void Dodaj(std::size_t miejsce, bool uwaga, const std::string& tresc);

  // The table section: names its first departure and returns true when there is one.
  bool Sprawdz_tablice(Tablica_obiektow& tablica);
  bool Wiersz_tablicy(std::size_t& od, const char* etykieta, const char* nazwa, const char* dopisek);
  bool Pole_liczbowe(std::size_t od, const char* co, std::int16_t& wartosc);
  bool Znaczenie_wpisu(Tablica_obiektow& tablica, std::size_t j, std::size_t& zarejestrowane);
  // The definitions and the end of the file, read after a table section without error.
  void Sprawdz_czesci(Tablica_obiektow& tablica);
  std::size_t Roznica(std::size_t k) const;
  void Wyjasnij(Tablica_obiektow& tablica, std::size_t k, std::size_t j);
  void Uwaga_o_wierszach(std::size_t k, std::size_t miejsce_bledu);

  // What the save writes for the k-th object; what is known of it and of its entry.
  std::string Zapis_obiektu(std::size_t k) const {
    return zapis.substr(zapis_od[k], zapis_od[k + 1] - zapis_od[k]);
  }
  std::string Nazwa_klasy(std::size_t k) const;
  const Wpis& Wpis_obiektu(std::size_t k) const { return wpisy[wpis_obiektu[k]]; }
  std::string Numer_wpisu(std::size_t k) const {
    return Liczba_tekst(static_cast<long>(wpis_obiektu[k] + 1));
  }
  std::string O_obiekcie(std::size_t k) const {
    return "object " + Liczba_tekst(Wpis_obiektu(k).obiekt_ID) + " (table entry " + Numer_wpisu(k) + ")";
  }

  Wynik_sprawdzenia& wynik;
  Mapa_klas* mapa = nullptr;
  int max_bledow = 0;
  std::string bajty;                      // the file
  std::vector<std::size_t> wiersze;       // where each of its lines begins
  std::vector<PDC_Obiekt*> obiekty;       // the registered objects, once the table section is read
  std::size_t po_tablicy = 0;             // where the reading of the table section ended
  std::vector<std::size_t> czytane_od;    // where the reading of each definition began
  std::vector<std::size_t> czytane_do;    // and where it ended
  std::vector<bool> do_konca;             // whether the reader met the end of the file by then
  std::vector<std::int16_t> id_obiektow;  // the ID each had then
  int bez_formatu = -1;                   // the object whose class has no format: reading stopped
  std::string zapis_tablicy;              // the table section a save writes for the objects made
  std::string zapis;                      // what a save of the loaded table writes
  std::vector<std::size_t> zapis_od;      // where each object's definition begins in zapis
  int niezapisywalny = -1;                // the object whose format failed the save
  std::vector<Wpis> wpisy;                // the entries that the strict reading took
  std::vector<std::size_t> wpis_obiektu;  // the entry of each registered object
  std::unordered_map<std::int16_t, std::size_t> pierwszy_wpis;   // of each ID listed
  std::unordered_map<const PDC_Obiekt*, std::size_t> obiekt_nr;  // the registered index of each object
  char bez_obiektu[160] = "";  // why the class map made no object for an entry it has a format for
};

void Sprawdzenie::Dodaj(std::size_t miejsce, bool uwaga, const std::string& tresc) {
  // The line that holds miejsce: the last that begins at or before it. The end of the file is
  // in the line after its last line end.
  std::size_t dolny = 0;
  std::size_t gorny = wiersze.size();
  while (gorny - dolny > 1) {
    const std::size_t srodek = (dolny + gorny) / 2;
    if (wiersze[srodek] <= miejsce) {
      dolny = srodek;
    } else {
      gorny = srodek;
    }
  }
  const long kolumna = static_cast<long>(miejsce - wiersze[dolny]) + 1;
  // An error past the cap, and its notes, are not told.
  if (!uwaga && max_bledow > 0 && wynik.Ile_bledow() >= max_bledow) wynik.przerwany = true;
  if (wynik.przerwany) return;
  const std::size_t od = wiersze[dolny];
  const std::size_t do_ = od < bajty.size() ? Koniec_wiersza(bajty, od) : od;
  wynik.komunikaty.push_back({static_cast<int>(dolny + 1), kolumna > INT_MAX ? INT_MAX : static_cast<int>(kolumna),
                              uwaga, tresc, bajty.substr(std::min(od, bajty.size()), do_ - std::min(od, do_))});
}

std::int16_t Sprawdzenie::Nie_sprawdzono(const char* przyczyna) {
  wynik.komunikaty.clear();
  wynik.kody.clear();
  wynik.sprawdzony = false;
  std::snprintf(wynik.przyczyna, sizeof wynik.przyczyna, "%s", przyczyna);
  return 0;
}

std::int16_t Sprawdzenie::Wykonaj(const char* nazwa, const std::string* dane, Mapa_klas* mapa_klas,
                                  int pojemnosc, const Opcje_sprawdzenia& opcje) {
  if (mapa_klas != nullptr && mapa_klas->Brak_pamieci()) {
    return Nie_sprawdzono("the class map lacks formats: memory ran out as it was made");
  }
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return Nie_sprawdzono("the class map has no format for the table section");
  }
  mapa = mapa_klas;
  max_bledow = opcje.max_bledow;
  Tablica_obiektow tablica(pojemnosc);
  if (dane != nullptr) {
    // Bytes already read: only what a load refuses before it opens a file is refused here.
    if (tablica.Podaj_pojemnosc() == 0) return Nie_sprawdzono("the capacity of the object table is outside 1 to 32767");
    bajty = *dane;
  } else {
    // Room for the whole file at once, where its size can be told: a copy of what is read so
    // far at every growth costs as much as the rest of the check on a large file. Only a hint:
    // the read below decides what the file holds.
    struct stat st;
    if (stat(nazwa, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      try {
        bajty.reserve(static_cast<std::size_t>(std::min<off_t>(st.st_size, najwiekszy_zapas)));
      } catch (const std::bad_alloc&) {
      }
    }
    // The table reads the file through a map of the check's own first, so that the file is
    // opened, refused and read as a load of this very table opens, refuses and reads it.
    Mapa_bajtow mapa_bajtow(bajty);
    tablica.Nadaj_mape_klas(&mapa_bajtow);
    const std::int16_t przeczytany = tablica.Odczytaj(nazwa);
    tablica.Nadaj_mape_klas(nullptr);
    if (!przeczytany) return Nie_sprawdzono(tablica.Podaj_przyczyne());
  }
  tablica.Nadaj_mape_klas(mapa_klas);
  if (!Wczytaj(tablica)) return Nie_sprawdzono("out of memory while the file was read");
  {
    Bufor_porownania porownanie(bajty);
    Zapisz(tablica, porownanie);
    wynik.sprawdzony = true;
    wynik.kody.reserve(static_cast<std::size_t>(tablica.Podaj_ile()));
    for (int i = 0; i < tablica.Podaj_ile(); ++i) wynik.kody.push_back(tablica[i]->Podaj_kod_klasy());
    if (Zdrowy(tablica, porownanie.Zgodny())) return 1;
  }

  wiersze.push_back(0);
  for (std::size_t i = 0; i < bajty.size(); ++i) {
    if (bajty[i] == '\n') wiersze.push_back(i + 1);
  }

  // Each part is compared with what a save writes for the objects with the IDs their entries
  // gave them: a definition that changes its object's ID shows at its own ID line, not again
  // at every link to that object. After an error in the table section, the definitions are
  // read into objects other than those the file lists, and what they would show follows from
  // that error.
  Przywroc_ID();
  {
    std::stringbuf tekst;
    std::ostream wy(&tekst);
    tablica.Zachowaj(wy);
    if (wy.bad()) throw std::bad_alloc();
    zapis_tablicy = tekst.str();
  }
  if (!Sprawdz_tablice(tablica)) {
    Zapisz_tekst(tablica);
    Sprawdz_czesci(tablica);
  } else if (bez_obiektu[0] != '\0') {
    return Nie_sprawdzono(bez_obiektu);
  }
  if (wynik.komunikaty.empty()) {
    // Whatever the parts missed, the verdict stands: the first byte that is not written back.
    std::size_t i = 0;
    while (i < bajty.size() && i < zapis.size() && bajty[i] == zapis[i]) ++i;
    Blad(i, "the file is not written back as it stands");
  }
  return 0;
}

int Sprawdzenie::Wczytaj(Tablica_obiektow& tablica) {
  Bufor_pamieci bufor(bajty);
  std::istream we(&bufor);
  we.imbue(std::locale::classic());
  bufor.Przypisz(we);
  tablica.Odtworz(we);
  po_tablicy = bufor.Pozycja();
  const std::size_t ile = static_cast<std::size_t>(tablica.Podaj_ile());
  for (std::vector<std::size_t>* pozycje : {&czytane_od, &czytane_do, &zapis_od}) pozycje->reserve(ile + 1);
  obiekty.reserve(ile);
  id_obiektow.reserve(ile);
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    obiekty.push_back(tablica[i]);
    id_obiektow.push_back(tablica[i]->Podaj_obiekt_ID());
  }
  // As the table's own load reads them: the k-th definition into the k-th entry, the count of
  // entries read anew before each, and no further once an object has no format.
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    if (tablica.Format_obiektu(tablica[i]) == nullptr) {
      bez_formatu = i;
      break;
    }
    czytane_od.push_back(bufor.Pozycja());
    tablica[i]->Odtworz_wg_tablicy(we, &tablica);
    czytane_do.push_back(bufor.Pozycja());
    do_konca.push_back(we.eof());
  }
  return !we.bad();
}

void Sprawdzenie::Zapisz(Tablica_obiektow& tablica, Bufor_kontrolny& bufor) {
  // Written as Zapisz writes a file, its writes checked as a file's are.
  std::ostream wy(&bufor);
  wy.imbue(std::locale::classic());
  bufor.Przypisz(wy);
  tablica.Zachowaj(wy);
  zapis_od.assign(1, Pozycja_zapisu(wy));
  niezapisywalny = -1;
  bufor.Nadaj_tablice(&tablica);
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    tablica[i]->Zachowaj_wg_tablicy(wy, &tablica);
    zapis_od.push_back(Pozycja_zapisu(wy));
    // A format that cannot write its object as it would read back fails the stream, and the
    // save with it; nothing more is written.
    if (wy.fail()) {
      niezapisywalny = i;
      break;
    }
  }
  bufor.Nadaj_tablice(nullptr);
  wy.flush();
  if (wy.bad()) throw std::bad_alloc();  // the memory stream could not grow
}

void Sprawdzenie::Zapisz_tekst(Tablica_obiektow& tablica) {
  Bufor_tekstu tekst;
  Zapisz(tablica, tekst);
  zapis = tekst.Tekst();
}

bool Sprawdzenie::Zdrowy(Tablica_obiektow& tablica, bool zgodny) const {
  if (bez_formatu >= 0 || niezapisywalny >= 0 || !zgodny) return false;
  // A save also refuses two objects that hold one ID, and one that holds -1. Registered IDs
  // are distinct, so objects that each hold an ID they are registered under hold distinct IDs.
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    const std::int16_t obiekt_ID = tablica[i]->Podaj_obiekt_ID();
    if (obiekt_ID == -1 || tablica.Obiekt_ID(obiekt_ID) != tablica[i]) return false;
  }
  return true;
}

void Sprawdzenie::Przywroc_ID() {
  for (std::size_t k = 0; k < obiekty.size(); ++k) obiekty[k]->Nadaj_obiekt_ID(id_obiektow[k]);
}

bool Sprawdzenie::Wiersz_tablicy(std::size_t& od, const char* etykieta, const char* nazwa,
                                 const char* dopisek) {
  const std::string wzor = Etykieta_pliku(etykieta) + nazwa;
  const std::size_t miejsce = Rozbieznosc(bajty, od, wzor, true);
  if (miejsce == brak) {
    od = Koniec_wiersza(bajty, od) + 1;
    return false;
  }
  if (bajty.empty()) {
    Blad(miejsce, "the file is empty: expected " + wzor + dopisek);
  } else if (miejsce == bajty.size()) {
    Blad(miejsce, "the file ends inside the table section: expected " + wzor + dopisek);
  } else if (miejsce - od == wzor.size()) {
    Blad(miejsce, "expected a line end after " + wzor);
  } else {
    Blad(miejsce, "expected " + wzor + dopisek);
  }
  return true;
}

bool Sprawdzenie::Pole_liczbowe(std::size_t od, const char* co, std::int16_t& wartosc) {
  const Liczba liczba = Czytaj_liczbe(bajty, od);
  const std::string tekst = bajty.substr(od, liczba.koniec - od);
  if (!liczba.cyfry) {
    Blad(od, od == bajty.size() ? std::string("the file ends inside the table section: expected ") + co
                                : std::string("expected ") + co + ", a decimal");
  } else if (!liczba.w_zakresie) {
    Blad(od, std::string(co) + " " + tekst + " is outside the 16-bit range, -32768 to 32767");
  } else if (!liczba.jak_zapis) {
    Blad(od, std::string(co) + " " + Cytat(tekst) + " is not written as the writer writes it, " +
                 Liczba_tekst(liczba.wartosc));
  } else if (liczba.koniec == bajty.size()) {
    Blad(liczba.koniec, "the file ends inside the table section: expected a line end");
  } else if (bajty[liczba.koniec] != '\n') {
    Blad(liczba.koniec,
         "unexpected " +
             Cytat(bajty.substr(liczba.koniec, Koniec_wiersza(bajty, liczba.koniec) - liczba.koniec)) +
             " after " + co + " " + tekst);
  } else {
    wartosc = liczba.wartosc;
    return false;
  }
  return true;
}

bool Sprawdzenie::Sprawdz_tablice(Tablica_obiektow& tablica) {
  std::size_t od = 0;
  if (Wiersz_tablicy(od, Etykieta::Definicja_obiektu, "", ", which opens the table section") ||
      Wiersz_tablicy(od, Etykieta::Nazwa_klasy, Nazwa_klasy::Tablica_obiektow, "") ||
      Wiersz_tablicy(od, Etykieta::Tablica_obiektow, "", ", which opens the list of entries")) {
    return true;
  }
  const std::string koniec_listy = Etykieta_pliku(Etykieta::Koniec_tablicy);
  const std::string etykieta_kodu = Etykieta_pliku(Etykieta::Kod_klasy);
  const std::string etykieta_ID = Etykieta_pliku(Etykieta::Obiekt_ID) + Etykieta_pliku(Etykieta::Id);
  std::size_t zarejestrowane = 0;
  for (;;) {
    const std::size_t koniec = Rozbieznosc(bajty, od, koniec_listy, true);
    if (koniec == brak) {
      od = Koniec_wiersza(bajty, od) + 1;
      break;
    }
    Wpis wpis{};
    wpis.wiersz = od;
    const std::size_t kod = Rozbieznosc(bajty, od, etykieta_kodu, false);
    if (kod != brak) {
      const std::size_t miejsce = std::max(kod, koniec);
      if (miejsce == bajty.size()) {
        Blad(miejsce,
             "the file ends inside the table section: expected " + etykieta_kodu + " or " + koniec_listy);
      } else if (miejsce == koniec && koniec - od == koniec_listy.size()) {
        Blad(miejsce, "expected a line end after " + koniec_listy);
      } else {
        Blad(miejsce, "expected " + etykieta_kodu + " or " + koniec_listy);
      }
      return true;
    }
    wpis.pole_kodu = od + etykieta_kodu.size();
    if (Pole_liczbowe(wpis.pole_kodu, "the class code", wpis.kod_klasy)) return true;
    od = Koniec_wiersza(bajty, od) + 1;
    const std::size_t id = Rozbieznosc(bajty, od, etykieta_ID, false);
    if (id != brak) {
      Blad(id, id == bajty.size() ? "the file ends inside the table section: expected " + etykieta_ID
                                  : "expected " + etykieta_ID);
      return true;
    }
    wpis.pole_ID = od + etykieta_ID.size();
    if (Pole_liczbowe(wpis.pole_ID, "the ID", wpis.obiekt_ID)) return true;
    od = Koniec_wiersza(bajty, od) + 1;
    wpisy.push_back(wpis);
    if (Znaczenie_wpisu(tablica, wpisy.size() - 1, zarejestrowane)) return true;
  }
  if (Wiersz_tablicy(od, Etykieta::Koniec_definicji, "", ", which closes the table section")) return true;
  if (zarejestrowane < obiekty.size()) {
    Blad(od, "the class map registered " + Liczba_tekst(static_cast<long>(obiekty.size())) +
                 " objects for the " + Liczba_tekst(static_cast<long>(wpisy.size())) + " entries");
    return true;
  }
  std::size_t i = 0;
  while (i < od && i < zapis_tablicy.size() && bajty[i] == zapis_tablicy[i]) ++i;
  if (i < od || zapis_tablicy.size() != od) {
    Blad(i, "the table section is not written back as it stands");
    return true;
  }
  return false;
}

bool Sprawdzenie::Znaczenie_wpisu(Tablica_obiektow& tablica, std::size_t j, std::size_t& zarejestrowane) {
  const Wpis& wpis = wpisy[j];
  const std::string numer = Liczba_tekst(static_cast<long>(j + 1));
  if (wpis.kod_klasy == -1) {
    Blad(wpis.pole_kodu, "the class code -1 ends the list of entries when the file is read: no class has it");
    return true;
  }
  if (wpis.obiekt_ID == -1) {
    Blad(wpis.pole_ID, "the ID -1 names no object");
    return true;
  }
  // A file without a whole table section makes no object: its entries have no objects to
  // judge, and the strict reading goes on to where the section breaks.
  if (tablica.Nie_plik_obiektow()) return false;
  PDC_Obiekt* obiekt = tablica.Obiekt_ID(wpis.obiekt_ID);
  if (zarejestrowane < obiekty.size() && obiekt == obiekty[zarejestrowane] &&
      pierwszy_wpis.find(wpis.obiekt_ID) == pierwszy_wpis.end()) {
    const auto wczesniejszy = obiekt_nr.find(obiekt);
    if (wczesniejszy != obiekt_nr.end()) {
      const std::size_t tamten = wpis_obiektu[wczesniejszy->second];
      Blad(wpis.wiersz, "the class map gives table entry " + numer + " the object of table entry " +
                            Numer_wpisu(wczesniejszy->second) +
                            " again, and a save would write both under one ID");
      Uwaga(wpisy[tamten].wiersz, "table entry " + Numer_wpisu(wczesniejszy->second) + " is here");
      return true;
    }
    if (tablica.Format_obiektu(obiekt) == nullptr) {
      Blad(wpis.pole_kodu, "class code " + Liczba_tekst(wpis.kod_klasy) +
                               " has no format in the class map: no definition from here on is read");
      return true;
    }
    if (obiekt->Podaj_kod_klasy() != wpis.kod_klasy) {
      Blad(wpis.pole_kodu, "the class map made an object of class code " +
                               Liczba_tekst(obiekt->Podaj_kod_klasy()) + " for class code " +
                               Liczba_tekst(wpis.kod_klasy));
      return true;
    }
    pierwszy_wpis.emplace(wpis.obiekt_ID, j);
    obiekt_nr.emplace(obiekt, zarejestrowane);
    wpis_obiektu.push_back(j);
    ++zarejestrowane;
    return false;
  }
  // The entry has no object of its own in the table.
  const auto pierwszy = pierwszy_wpis.find(wpis.obiekt_ID);
  if (pierwszy != pierwszy_wpis.end()) {
    Blad(wpis.pole_ID, "object ID " + Liczba_tekst(wpis.obiekt_ID) + " listed twice");
    Uwaga(wpisy[pierwszy->second].pole_ID,
          "first listed here, by table entry " + Liczba_tekst(static_cast<long>(pierwszy->second + 1)));
  } else if (static_cast<int>(zarejestrowane) >= tablica.Podaj_pojemnosc()) {
    Blad(wpis.wiersz, "table entry " + numer + " is one more than the object table holds, " +
                          Liczba_tekst(tablica.Podaj_pojemnosc()) + " objects");
    return true;
  } else if (mapa->Podaj_format_wg_kod(wpis.kod_klasy) == nullptr ||
             wpis.kod_klasy == mapa->Kod_klasy_tablicy()) {
    Blad(wpis.pole_kodu, "class code " + Liczba_tekst(wpis.kod_klasy) + " names no class of the class map");
  } else {
    // A class map makes an object for every code it has a format for, unless it cannot: the
    // load failed, and says nothing of the file.
    std::snprintf(bez_obiektu, sizeof bez_obiektu,
                  "the class map could not make the object of table entry %zu (class code %d, ID %d)", j + 1,
                  wpis.kod_klasy, wpis.obiekt_ID);
    return true;
  }
  if (zarejestrowane < czytane_od.size()) {
    Uwaga(czytane_od[zarejestrowane],
          "so the definitions from here on are read into the objects of the entries after their own");
  }
  return true;
}

std::string Sprawdzenie::Nazwa_klasy(std::size_t k) const {
  const std::string definicja = Zapis_obiektu(k);
  const std::string etykieta = "\n" + Etykieta_pliku(Etykieta::Nazwa_klasy);
  const std::size_t od = definicja.find(etykieta);
  if (od == brak) return "";
  const std::size_t nazwa = od + etykieta.size();
  return definicja.substr(nazwa, Koniec_wiersza(definicja, nazwa) - nazwa);
}

std::size_t Sprawdzenie::Roznica(std::size_t k) const {
  // Where the file, from where the reading of the k-th definition began, departs from what
  // the save writes for it. A definition that the save could not write departs where the
  // writing stopped.
  const std::size_t od = czytane_od[k];
  const std::string definicja = Zapis_obiektu(k);
  std::size_t j = 0;
  while (j < definicja.size() && od + j < bajty.size() && bajty[od + j] == definicja[j]) ++j;
  return j < definicja.size() || static_cast<int>(k) == niezapisywalny ? j : brak;
}

void Sprawdzenie::Sprawdz_czesci(Tablica_obiektow& tablica) {
  // After an error, the reader may stand out of step, or read a definition into another
  // object: every part up to the next definition that reads back as written follows from that
  // error, and is counted into its message instead of listed.
  std::size_t blad = brak;      // the message of the error the parts follow from
  bool na_koncu_bledu = false;  // it tells of the end of the file
  long dalsze = 0;              // definitions that follow from it
  bool dalszy_koniec = false;   // and text left at the end
  const auto zamknij = [&]() {
    if (blad == brak) return;
    std::string& tresc = wynik.komunikaty[blad].tresc;
    const std::string nastepne =
        dalsze == 1 ? "the next definition" : "the next " + Liczba_tekst(dalsze) + " definitions";
    if (na_koncu_bledu && dalsze > 0) {
      tresc += ", and " + nastepne + (dalsze == 1 ? " is" : " are") + " missing";
    } else if (dalsze > 0) {
      tresc += "; " + nastepne + (dalsze == 1 ? " departs" : " depart") + " too" +
               (dalszy_koniec ? ", and text is left at the end" : "");
    } else if (dalszy_koniec) {
      tresc += "; text is left at the end";
    }
    blad = brak;
    dalsze = 0;
    dalszy_koniec = false;
  };
  // Only objects that an entry lists: one the class map registered later has no definition in
  // the file, and the fallback of Wykonaj tells of it.
  const std::size_t ile = std::min(czytane_od.size(), wpis_obiektu.size());
  for (std::size_t k = 0; k < ile; ++k) {
    if (niezapisywalny >= 0 && k > static_cast<std::size_t>(niezapisywalny)) {
      // The save wrote nothing for it; it can only be missing from the end of the file too.
      if (blad != brak && na_koncu_bledu && czytane_od[k] >= bajty.size()) ++dalsze;
      continue;
    }
    const std::size_t j = Roznica(k);
    if (j == brak) {
      zamknij();
      continue;
    }
    if (blad != brak) {
      ++dalsze;
      continue;
    }
    const std::string definicja = Zapis_obiektu(k);
    blad = wynik.komunikaty.size();
    na_koncu_bledu = czytane_od[k] + j >= bajty.size() || (j == definicja.size() && do_konca[k]);
    Wyjasnij(tablica, k, j);
  }
  const std::size_t od = czytane_do.empty() ? po_tablicy : czytane_do.back();
  if (od < bajty.size()) {
    if (blad != brak) {
      dalszy_koniec = true;
    } else {
      Blad(od, czytane_do.empty()
                   ? std::string("unexpected text after the table section, which lists no object")
                   : "unexpected text after the definition of " + O_obiekcie(czytane_do.size() - 1) +
                         ", the last one");
    }
  }
  zamknij();
}

void Sprawdzenie::Wyjasnij(Tablica_obiektow& tablica, std::size_t k, std::size_t j) {
  const std::size_t od = czytane_od[k];
  const std::size_t miejsce = od + j;
  const std::string definicja = Zapis_obiektu(k);
  const std::string o_obiekcie = O_obiekcie(k);
  if (j == definicja.size()) {  // all that the save wrote before its format failed is there
    if (do_konca[k]) {
      Blad(bajty.size(), "the file ends inside the definition of " + o_obiekcie);
    } else {
      Blad(miejsce,
           o_obiekcie + ", a " + Nazwa_klasy(k) + " as read, cannot be written in a form that reads back");
    }
    return;
  }
  if (miejsce >= bajty.size()) {
    Blad(miejsce,
         (j == 0 ? "the file ends before the definition of " : "the file ends inside the definition of ") +
             o_obiekcie);
    return;
  }
  // The line of the definition as written back that holds the difference, and the line of the
  // file that stands in its place.
  const std::size_t poczatek = j == 0 ? 0 : definicja.rfind('\n', j - 1) + 1;
  const std::string wzor = definicja.substr(poczatek, Koniec_wiersza(definicja, poczatek) - poczatek);
  const std::string wiersz =
      bajty.substr(od + poczatek, Koniec_wiersza(bajty, od + poczatek) - od - poczatek);
  const std::size_t kolumna = j - poczatek;
  const std::string otwarcie = Etykieta_pliku(Etykieta::Definicja_obiektu);
  const std::string zamkniecie = Etykieta_pliku(Etykieta::Koniec_definicji);
  const std::string etykieta_nazwy = Etykieta_pliku(Etykieta::Nazwa_klasy);
  const std::string etykieta_ID = Etykieta_pliku(Etykieta::Obiekt_ID) + Etykieta_pliku(Etykieta::Id);
  const std::string koniec_wiersza = kolumna == wzor.size() ? "expected a line end after " + wzor : "";
  const Wpis& wpis = Wpis_obiektu(k);

  if (poczatek == 0 && wzor == otwarcie) {
    Blad(miejsce, koniec_wiersza.empty()
                      ? "expected " + otwarcie + ", which opens the definition of " + o_obiekcie
                      : koniec_wiersza);
    return;
  }
  if (poczatek == otwarcie.size() + 1 && Zaczyna_sie(wzor, 0, etykieta_nazwy)) {
    if (kolumna >= etykieta_nazwy.size() && Zaczyna_sie(wiersz, 0, etykieta_nazwy) &&
        koniec_wiersza.empty()) {
      Blad(od + poczatek + etykieta_nazwy.size(),
           "this definition is of class " + Cytat(wiersz.substr(etykieta_nazwy.size())) +
               ", but table entry " + Numer_wpisu(k) + " lists an object of class " + Nazwa_klasy(k) +
               " (class code " + Liczba_tekst(wpis.kod_klasy) + ")");
      Uwaga(wpis.pole_kodu,
            "table entry " + Numer_wpisu(k) + " gives class code " + Liczba_tekst(wpis.kod_klasy) + " here");
    } else {
      Blad(miejsce, koniec_wiersza.empty() ? "expected " + wzor : koniec_wiersza);
    }
    return;
  }
  if (Zaczyna_sie(wzor, 0, etykieta_ID) && poczatek == definicja.find("\n" + etykieta_ID) + 1) {
    const Liczba liczba = Czytaj_liczbe(wiersz, etykieta_ID.size());
    if (kolumna >= etykieta_ID.size() && liczba.jak_zapis && liczba.koniec == wiersz.size()) {
      const auto inny = pierwszy_wpis.find(liczba.wartosc);
      Blad(od + poczatek + etykieta_ID.size(),
           "this definition's ID " + Liczba_tekst(liczba.wartosc) + " is not the ID " +
               Liczba_tekst(wpis.obiekt_ID) + " of table entry " + Numer_wpisu(k) +
               (inny != pierwszy_wpis.end()
                    ? ", but that of table entry " + Liczba_tekst(static_cast<long>(inny->second + 1))
                    : ""));
      Uwaga(wpis.pole_ID,
            "table entry " + Numer_wpisu(k) + " lists ID " + Liczba_tekst(wpis.obiekt_ID) + " here");
    } else {
      Blad(miejsce, koniec_wiersza.empty() ? "expected " + wzor + ", the ID of table entry " + Numer_wpisu(k)
                                           : koniec_wiersza);
    }
    return;
  }
  if (poczatek + wzor.size() + 1 == definicja.size() && wzor == zamkniecie) {
    Blad(miejsce, koniec_wiersza.empty()
                      ? "expected " + zamkniecie + ", which closes the definition of " + o_obiekcie
                      : koniec_wiersza);
    Uwaga_o_wierszach(k, miejsce);
    return;
  }

  // The attributes and links of the class.
  const TKol0* kolekcja = Jako<TKol0>(obiekty[k]);
  const Liczba w_pliku = Czytaj_liczbe(wiersz, 1);
  const std::string etykieta_id = Etykieta_pliku(Etykieta::Id);
  const std::size_t etykieta_powiazania = wzor.find(">" + etykieta_id);
  const std::size_t pole = etykieta_powiazania == brak ? brak : etykieta_powiazania + 1 + etykieta_id.size();
  const Liczba cel = pole == brak ? Liczba() : Czytaj_liczbe(wiersz, pole);
  if (kolekcja != nullptr && wzor == "<" + Liczba_tekst(kolekcja->Podaj_ile()) && !wiersz.empty() &&
      wiersz[0] == '<' && w_pliku.jak_zapis && w_pliku.koniec == wiersz.size()) {
    const long elementy = kolekcja->Podaj_ile();
    Blad(od + poczatek + 1, "the count " + Liczba_tekst(w_pliku.wartosc) + " differs from the " +
                                Liczba_tekst(elementy) + (elementy == 1 ? " element" : " elements"));
  } else if (pole != brak && wzor.compare(pole, brak, "-1") == 0 &&
             wiersz.compare(0, pole, wzor, 0, pole) == 0 && cel.jak_zapis && cel.koniec == wiersz.size()) {
    // A link that comes back empty: its ID names no object, or one its format does not take.
    const PDC_Obiekt* obiekt = tablica.Obiekt_ID(cel.wartosc);
    const auto nr = obiekt_nr.find(obiekt);
    const std::string powiazanie = wzor.substr(0, etykieta_powiazania + 1);
    std::string tresc = "a link to ID " + Liczba_tekst(cel.wartosc);
    if (obiekt == nullptr) {
      tresc += ", which names no object of the file";
    } else if (nr != obiekt_nr.end() && nr->second + 1 < zapis_od.size()) {
      tresc += ", which is a " + Nazwa_klasy(nr->second) + ": " + powiazanie + " does not link to one";
    } else {
      tresc += ", which " + powiazanie + " does not link to";
    }
    Blad(od + poczatek + pole, tresc);
  } else if (wiersz == zamkniecie) {
    Blad(od + poczatek,
         "the definition of " + o_obiekcie + " closes here, where " + Cytat(wzor) + " is written back");
  } else if (kolumna == wiersz.size()) {
    Blad(miejsce, "the line ends early: it is written back as " + Cytat(wzor));
  } else if (kolumna == wzor.size()) {
    Blad(miejsce,
         "unexpected " + Cytat(wiersz.substr(kolumna)) + ": the line is written back as " + Cytat(wzor));
  } else {
    Blad(miejsce, "the line is written back as " + Cytat(wzor) + ", not as " + Cytat(wiersz));
  }
  Uwaga_o_wierszach(k, miejsce);
}

void Sprawdzenie::Uwaga_o_wierszach(std::size_t k, std::size_t miejsce_bledu) {
  // Where a line was split or joined, the error shows where the definition's lines ran out of
  // step; the note names where its attributes and links began, and how many lines they take.
  const std::string definicja = Zapis_obiektu(k);
  const std::string etykieta_ID = Etykieta_pliku(Etykieta::Obiekt_ID) + Etykieta_pliku(Etykieta::Id);
  const std::string zamkniecie = Etykieta_pliku(Etykieta::Koniec_definicji);
  const std::string otwarcie = Etykieta_pliku(Etykieta::Definicja_obiektu);
  const std::size_t wiersz_ID = definicja.find("\n" + etykieta_ID);
  if (wiersz_ID == brak || definicja.size() < zamkniecie.size() + 1) return;
  const std::size_t tresc = Koniec_wiersza(definicja, wiersz_ID + 1) + 1;
  const std::size_t koniec = definicja.size() - zamkniecie.size() - 1;
  if (tresc > koniec || definicja.compare(koniec, brak, zamkniecie + "\n") != 0) return;
  long w_zapisie = 0;
  for (std::size_t i = tresc; i < koniec; ++i) w_zapisie += definicja[i] == '\n';
  const std::size_t od = czytane_od[k] + tresc;
  // Not on the error's own line, and only where the file's lines up to the closing line differ
  // in number from those written back.
  if (Koniec_wiersza(bajty, od) >= miejsce_bledu) return;
  long w_pliku = 0;
  for (std::size_t wiersz = od;; ++w_pliku) {
    if (wiersz >= bajty.size()) return;
    const std::size_t nastepny = Koniec_wiersza(bajty, wiersz);
    const std::string tekst = bajty.substr(wiersz, nastepny - wiersz);
    if (tekst == zamkniecie) break;
    if (tekst == otwarcie) return;
    wiersz = nastepny + 1;
  }
  if (w_pliku == w_zapisie) return;
  Uwaga(od, "the attributes and links of " + O_obiekcie(k) + " begin here: written back they take " +
                Liczba_tekst(w_zapisie) + (w_zapisie == 1 ? " line" : " lines") + ", here " +
                Liczba_tekst(w_pliku));
}

int Wynik_sprawdzenia::Ile_obiektow(std::int16_t kod_klasy) const {
  int ile = 0;
  for (std::int16_t kod : kody) ile += kod == kod_klasy;
  return ile;
}

int Wynik_sprawdzenia::Ile_bledow() const {
  int ile = 0;
  for (const Komunikat_sprawdzenia& komunikat : komunikaty) ile += !komunikat.uwaga;
  return ile;
}

std::int16_t Sprawdz_plik(const char* nazwa, Mapa_klas* mapa_klas, int pojemnosc, Wynik_sprawdzenia& wynik,
                         const Opcje_sprawdzenia& opcje) {
  Sprawdzenie sprawdzenie(wynik);
  try {
    return sprawdzenie.Wykonaj(nazwa, nullptr, mapa_klas, pojemnosc, opcje);
  } catch (const std::bad_alloc&) {
    return sprawdzenie.Nie_sprawdzono("out of memory while the file was checked");
  }
}

std::int16_t Sprawdz_tresc(const char* dane, std::size_t dlugosc, Mapa_klas* mapa_klas, int pojemnosc,
                           Wynik_sprawdzenia& wynik, const Opcje_sprawdzenia& opcje) {
  Sprawdzenie sprawdzenie(wynik);
  try {
    const std::string tresc(dane != nullptr ? dane : "", dane != nullptr ? dlugosc : 0);
    return sprawdzenie.Wykonaj(nullptr, &tresc, mapa_klas, pojemnosc, opcje);
  } catch (const std::bad_alloc&) {
    return sprawdzenie.Nie_sprawdzono("out of memory while the file was checked");
  }
}
