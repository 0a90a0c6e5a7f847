// The check of an object file: the file read as a load reads it, a load that records the tokens
// it reads, the loaded table written again to memory and compared with the file, and, for a file
// that is not sound, the explanation of each place where it departs (wyjasnienie.cpp).
#include "sprawdz.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <istream>
#include <locale>
#include <new>
#include <ostream>
#include <vector>

#include <sys/stat.h>

#include "bufory.h"
#include "form_ob.h"
#include "mapa_kl.h"
#include "naprawa.h"
#include "pdc_ob.h"
#include "tab_ob.h"
#include "wyjasnienie.h"

namespace {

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
  // Where the first byte written departs from the text, or the end of what was written.
  std::size_t Rozbieznosc() const { return rozbieznosc; }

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
    Porownaj_z(znaki, dlugosc);
    return ile;
  }

 private:
  // Compares what the put area holds with the text where it stands, and empties it. A line
  // end's flush leaves it as it is: the comparison is made by the block.
  void Porownaj() {
    const std::size_t ile = static_cast<std::size_t>(pptr() - pbase());
    Wydaj(pbase(), ile);
    Porownaj_z(pbase(), ile);
    setp(dane.data(), dane.data() + dane.size());
  }
  void Porownaj_z(const char* znaki, std::size_t ile) {
    if (zgodny) {
      const std::size_t jest = std::min(ile, wzor.size() - porownane);
      const char* rozne = std::mismatch(znaki, znaki + jest, wzor.data() + porownane).first;
      zgodny = rozne == znaki + ile;
      rozbieznosc = porownane + static_cast<std::size_t>(rozne - znaki);
    }
    porownane += ile;
  }

  const std::string& wzor;  // not owned
  std::vector<char> dane;
  std::size_t porownane = 0;  // bytes compared so far
  std::size_t rozbieznosc = 0;
  bool zgodny = true;
};

// What a load recorded as it read: the tokens, where the table section ended, and the object
// whose class has no format, where reading stopped (-1: none).
struct Zapis_odczytu {
  Rejestr_tokenow tokeny{false};  // what the class map made of each entry; no token
  std::size_t po_tablicy = 0;
  int bez_formatu = -1;
};

// Loads bajty into tablica, through its class map, exactly as Tablica_obiektow::Odczytaj reads a
// file, and records what it read. Returns 0 when memory ran out.
int Wczytaj(const std::string& bajty, Tablica_obiektow& tablica, Zapis_odczytu& zapis) {
  Bufor_pamieci bufor(bajty.data(), bajty.size());
  std::istream we(&bufor);
  we.imbue(std::locale::classic());
  bufor.Przypisz(we);
  bufor.Nadaj_rejestr(&zapis.tokeny);
  tablica.Odtworz(we);
  zapis.po_tablicy = bufor.Pozycja();
  // As the table's own load reads them: the k-th definition into the k-th entry, and no further
  // once an object has no format.
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    if (tablica.Format_obiektu(tablica[i]) == nullptr) {
      zapis.bez_formatu = i;
      break;
    }
    zapis.tokeny.Obiekt(i);
    tablica[i]->Odtworz_wg_tablicy(we, &tablica);
  }
  if (Mapa_klas* mapa = tablica.Podaj_mape_klas()) mapa->Zakoncz_odczyt();
  return !we.bad() && !zapis.tokeny.Brak_pamieci();
}

// The messages of an explanation, each error with its notes, in the order of the places the
// errors name (stable: the first explanation's first).
void Uloz(std::vector<Komunikat_wyjasnienia>& komunikaty) {
  std::vector<std::vector<Komunikat_wyjasnienia>> bledy;
  for (Komunikat_wyjasnienia& k : komunikaty) {
    if (!k.uwaga || bledy.empty()) bledy.emplace_back();
    bledy.back().push_back(std::move(k));
  }
  std::stable_sort(bledy.begin(), bledy.end(), [](const auto& a, const auto& b) { return a[0].miejsce < b[0].miejsce; });
  komunikaty.clear();
  for (auto& blad : bledy) {
    for (Komunikat_wyjasnienia& k : blad) komunikaty.push_back(std::move(k));
  }
}

}  // namespace

// One check: the file's bytes, the load that records what it reads, the verdict, and the
// explanation. Lives for one call of Sprawdz_plik.
class Sprawdzenie {
 public:
  Sprawdzenie(Wynik_sprawdzenia& _wynik, const Opcje_sprawdzenia& _opcje) : wynik(_wynik), opcje(_opcje) {
    wynik.komunikaty.clear();
    wynik.kody.clear();
    wynik.przerwany = false;
  }

  // Checks the file nazwa, or the bytes of dane when nazwa is null.
  std::int16_t Wykonaj(const char* nazwa, const std::string* dane, Mapa_klas* mapa_klas, int pojemnosc);
  // Leaves wynik saying that the file was not checked, and why; allocates nothing.
  std::int16_t Nie_sprawdzono(const char* przyczyna);

 private:
  const char* Przeczytaj(const char* nazwa, Tablica_obiektow& tablica);
  bool Zdrowy(Tablica_obiektow& tablica);
  std::int16_t Wyjasnij(Tablica_obiektow& tablica, Mapa_klas& mapa_klas);
  void Po_naprawie(Mapa_klas& mapa_klas, int pojemnosc, Wyjasnienie& pliku,
                   std::vector<Komunikat_wyjasnienia>& komunikaty);
  bool Dodaj(std::size_t miejsce, bool uwaga, const std::string& tresc);

  Wynik_sprawdzenia& wynik;
  const Opcje_sprawdzenia& opcje;
  std::string bajty;                 // the file
  std::vector<std::size_t> wiersze;  // where each of its lines begins
  Zapis_odczytu odczyt;              // what the load read
  std::size_t rozbieznosc = 0;       // the first byte a save would write otherwise
};

bool Sprawdzenie::Dodaj(std::size_t miejsce, bool uwaga, const std::string& tresc) {
  // An error past the cap, and its notes, are not told: the check stops.
  if (!uwaga && opcje.max_bledow > 0 && wynik.Ile_bledow() >= opcje.max_bledow) wynik.przerwany = true;
  if (wynik.przerwany) return false;
  // The line that holds miejsce: the last that begins at or before it. The end of the file is
  // in the line after its last line end.
  const std::size_t wiersz =
      static_cast<std::size_t>(std::upper_bound(wiersze.begin(), wiersze.end(), miejsce) - wiersze.begin()) - 1;
  const std::size_t od = wiersze[wiersz];
  const std::size_t kolumna = miejsce - od + 1;
  const std::size_t koniec = std::min(bajty.find('\n', od), bajty.size());
  wynik.komunikaty.push_back({static_cast<int>(wiersz + 1), kolumna > INT_MAX ? INT_MAX : static_cast<int>(kolumna),
                              uwaga, tresc, od < bajty.size() ? bajty.substr(od, koniec - od) : std::string()});
  return true;
}

std::int16_t Sprawdzenie::Nie_sprawdzono(const char* przyczyna) {
  wynik.komunikaty.clear();
  wynik.kody.clear();
  wynik.sprawdzony = false;
  std::snprintf(wynik.przyczyna, sizeof wynik.przyczyna, "%s", przyczyna);
  return 0;
}

const char* Sprawdzenie::Przeczytaj(const char* nazwa, Tablica_obiektow& tablica) {
  // Room for the whole file at once, where its size can be told: a copy of what is read so far
  // at every growth costs as much as the rest of the check on a large file. Only a hint: the
  // read below decides what the file holds.
  struct stat st;
  if (nazwa != nullptr && stat(nazwa, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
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
  return przeczytany ? nullptr : tablica.Podaj_przyczyne();
}

std::int16_t Sprawdzenie::Wykonaj(const char* nazwa, const std::string* dane, Mapa_klas* mapa_klas,
                                  int pojemnosc) {
  if (mapa_klas != nullptr && mapa_klas->Brak_pamieci()) {
    return Nie_sprawdzono("the class map lacks formats: memory ran out as it was made");
  }
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return Nie_sprawdzono("the class map has no format for the table section");
  }
  Tablica_obiektow tablica(pojemnosc);
  if (dane != nullptr) {
    // Bytes already read: only what a load refuses before it opens a file is refused here.
    if (tablica.Podaj_pojemnosc() == 0) return Nie_sprawdzono("the capacity of the object table is outside 1 to 32767");
    bajty = *dane;
  } else if (const char* przyczyna = Przeczytaj(nazwa, tablica)) {
    return Nie_sprawdzono(przyczyna);
  }
  tablica.Nadaj_mape_klas(mapa_klas);
  if (!Wczytaj(bajty, tablica, odczyt)) return Nie_sprawdzono("out of memory while the file was read");
  wynik.sprawdzony = true;
  wynik.kody.reserve(static_cast<std::size_t>(tablica.Podaj_ile()));
  for (int i = 0; i < tablica.Podaj_ile(); ++i) wynik.kody.push_back(tablica[i]->Podaj_kod_klasy());
  if (Zdrowy(tablica)) return 1;
  return Wyjasnij(tablica, *mapa_klas);
}

bool Sprawdzenie::Zdrowy(Tablica_obiektow& tablica) {
  if (odczyt.bez_formatu >= 0 || tablica.Nie_plik_obiektow()) return false;
  // Written as Zapisz writes a file, its writes checked as a file's are.
  Bufor_porownania porownanie(bajty);
  std::ostream wy(&porownanie);
  wy.imbue(std::locale::classic());
  porownanie.Przypisz(wy);
  tablica.Zachowaj(wy);
  tablica.Zachowaj_obiekty(wy);
  wy.flush();
  const bool zgodny = porownanie.Zgodny();
  rozbieznosc = std::min(porownanie.Rozbieznosc(), bajty.size());
  if (wy.fail() || !zgodny) return false;
  // A save also refuses two objects that hold one ID, and one that holds -1. Registered IDs
  // are distinct, so objects that each hold an ID they are registered under hold distinct IDs.
  for (int i = 0; i < tablica.Podaj_ile(); ++i) {
    const std::int16_t obiekt_ID = tablica[i]->Podaj_obiekt_ID();
    if (obiekt_ID == -1 || tablica.Obiekt_ID(obiekt_ID) != tablica[i]) return false;
  }
  return true;
}

std::int16_t Sprawdzenie::Wyjasnij(Tablica_obiektow& tablica, Mapa_klas& mapa_klas) {
  wiersze.push_back(0);
  for (std::size_t i = 0; i < bajty.size(); ++i) {
    if (bajty[i] == '\n') wiersze.push_back(i + 1);
  }
  // The tokens of the table section, read again: a sound file, the common case, is checked
  // without a record of them.
  Rejestr_tokenow sekcja;
  bool cala = false;
  Czytaj_sekcje(bajty, *mapa_klas.Podaj_format_tablicy(), sekcja, cala);
  const Odczyt_pliku plik{bajty, tablica, mapa_klas, sekcja, odczyt.tokeny.Po_wpisach(), odczyt.po_tablicy,
                          odczyt.bez_formatu};
  Wyjasnienie wyjasnienie(plik);
  if (!wyjasnienie.Wykonaj()) return Nie_sprawdzono(wyjasnienie.Bez_obiektu().c_str());
  // A table section the load gave up on leaves the rest unread: it is read from the file with
  // its section mended, so that later damages are named too.
  std::vector<Komunikat_wyjasnienia> dalsze;
  if (tablica.Nie_plik_obiektow()) Po_naprawie(mapa_klas, tablica.Podaj_pojemnosc(), wyjasnienie, dalsze);
  std::vector<Komunikat_wyjasnienia> komunikaty = wyjasnienie.Komunikaty();
  komunikaty.insert(komunikaty.end(), dalsze.begin(), dalsze.end());
  Uloz(komunikaty);
  for (const Komunikat_wyjasnienia& k : komunikaty) {
    if (!Dodaj(k.miejsce, k.uwaga, k.tresc)) break;
  }
  // Whatever the explanation missed, the verdict stands: the first byte a save writes otherwise.
  if (wynik.komunikaty.empty()) Dodaj(rozbieznosc, false, "the file is not written back as it stands");
  return 0;
}

void Sprawdzenie::Po_naprawie(Mapa_klas& mapa_klas, int pojemnosc, Wyjasnienie& pliku,
                              std::vector<Komunikat_wyjasnienia>& komunikaty) {
  Naprawa naprawa;
  if (!Napraw_sekcje(bajty, *mapa_klas.Podaj_format_tablicy(), naprawa)) return;
  // The mended file is loaded as the file would be, into a table of the same capacity: what the
  // class map makes stays where it puts it, as every object of a check does.
  Tablica_obiektow tablica(pojemnosc);
  tablica.Nadaj_mape_klas(&mapa_klas);
  Zapis_odczytu zapis;
  if (!Wczytaj(naprawa.tekst, tablica, zapis)) throw std::bad_alloc();
  Rejestr_tokenow sekcja;
  bool cala = false;
  Czytaj_sekcje(naprawa.tekst, *mapa_klas.Podaj_format_tablicy(), sekcja, cala);
  const Odczyt_pliku plik{naprawa.tekst, tablica, mapa_klas, sekcja, zapis.tokeny.Po_wpisach(), zapis.po_tablicy,
                          zapis.bez_formatu, &naprawa};
  Wyjasnienie wyjasnienie(plik);
  if (!wyjasnienie.Wykonaj()) return;
  const std::size_t linii = wyjasnienie.Linii_tablicy();
  pliku.Sekcja_po_naprawie(wyjasnienie, linii < naprawa.z_pliku.size() ? naprawa.z_pliku[linii] : wiersze.size());
  // Its places are the mended text's: each at the same column of the file's line it stands for.
  std::vector<std::size_t> poczatki = {0};
  for (std::size_t i = 0; i < naprawa.tekst.size(); ++i) {
    if (naprawa.tekst[i] == '\n') poczatki.push_back(i + 1);
  }
  for (Komunikat_wyjasnienia k : wyjasnienie.Komunikaty()) {
    const std::size_t l =
        static_cast<std::size_t>(std::upper_bound(poczatki.begin(), poczatki.end(), k.miejsce) - poczatki.begin()) - 1;
    if (l >= naprawa.z_pliku.size()) {
      k.miejsce = bajty.size();
    } else {
      const std::size_t f = naprawa.z_pliku[l];
      const std::size_t koniec = f + 1 < wiersze.size() ? wiersze[f + 1] - 1 : bajty.size();
      k.miejsce = std::min(wiersze[f] + (k.miejsce - poczatki[l]), koniec);
    }
    // At the end of a file cut inside its section: the cut, told already.
    if (k.miejsce >= bajty.size() && pliku.Konczy_sie_w_sekcji()) continue;
    komunikaty.push_back(std::move(k));
  }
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
  Sprawdzenie sprawdzenie(wynik, opcje);
  try {
    return sprawdzenie.Wykonaj(nazwa, nullptr, mapa_klas, pojemnosc);
  } catch (const std::bad_alloc&) {
    return sprawdzenie.Nie_sprawdzono("out of memory while the file was checked");
  }
}

std::int16_t Sprawdz_tresc(const char* dane, std::size_t dlugosc, Mapa_klas* mapa_klas, int pojemnosc,
                           Wynik_sprawdzenia& wynik, const Opcje_sprawdzenia& opcje) {
  Sprawdzenie sprawdzenie(wynik, opcje);
  try {
    const std::string tresc(dane != nullptr ? dane : "", dane != nullptr ? dlugosc : 0);
    return sprawdzenie.Wykonaj(nullptr, &tresc, mapa_klas, pojemnosc);
  } catch (const std::bad_alloc&) {
    return sprawdzenie.Nie_sprawdzono("out of memory while the file was checked");
  }
}
