// The table section: its writer and its reader.
#include "form_tob.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

#include "cytat.h"
#include "czytnik.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "tab_ob.h"

namespace {

// The class code that opens an entry, or -1 (nothing taken) when the label "Kod_klasy" is not
// there.
std::int16_t Kod_klasy_wpisu(Czytnik& czytnik) {
  return czytnik.Etykieta(Etykieta::Kod_klasy) ? czytnik.Dziesietna() : std::int16_t{-1};
}

// The entries of a table section as read, before the class map is asked for their objects.
// Memory that cannot be had marks the stream bad: the load then fails as one that could not
// complete.
class Wpisy {
 public:
  Wpisy() = default;
  ~Wpisy() { std::free(wpisy); }
  Wpisy(const Wpisy&) = delete;
  Wpisy& operator=(const Wpisy&) = delete;

  // Reads entries while they begin with the label "Kod_klasy". Every entry read takes at least
  // its label, so the loop ends with the input. Returns 1 when the list ended at an entry whose
  // class code reads as -1, which cannot be told from the end of the list.
  int Czytaj(Czytnik& czytnik, std::istream& plik_we) {
    for (;;) {
      if (!czytnik.Etykieta(Etykieta::Kod_klasy)) return 0;
      const std::int16_t kod_klasy = czytnik.Dziesietna();
      if (kod_klasy == -1) return 1;
      czytnik.Etykieta(Etykieta::Obiekt_ID);  // not checked
      const std::int16_t id_obiektu = czytnik.ID();
      if (!Dodaj(kod_klasy, id_obiektu)) {
        plik_we.setstate(std::ios::badbit);
        return 0;
      }
    }
  }
  // Has the table's class map create the object of every entry, in file order; where a check
  // keeps a record, it notes how many objects the table holds after each.
  void Utworz(Tablica_obiektow* tablica_obiektow, Rejestr_tokenow* rejestr) const {
    Mapa_klas* mapa_klas = tablica_obiektow->Podaj_mape_klas();
    if (mapa_klas == nullptr) return;
    for (int i = 0; i < ile; ++i) {
      mapa_klas->Odtworz_obiekt(wpisy[i].id, wpisy[i].kod, tablica_obiektow);
      if (rejestr != nullptr) rejestr->Wynik_wpisu(tablica_obiektow->Podaj_ile());
    }
  }

 private:
  struct Wpis {
    std::int16_t kod;
    std::int16_t id;
  };
  bool Dodaj(std::int16_t kod, std::int16_t id) {
    if (ile == miejsca) {
      const int nowe = miejsca == 0 ? 128 : miejsca <= INT_MAX / 2 ? 2 * miejsca : 0;
      void* blok = nowe > 0 ? std::realloc(wpisy, static_cast<std::size_t>(nowe) * sizeof *wpisy) : nullptr;
      if (blok == nullptr) return false;
      wpisy = static_cast<Wpis*>(blok);
      miejsca = nowe;
    }
    wpisy[ile++] = {kod, id};
    return true;
  }

  Wpis* wpisy = nullptr;  // malloc'd
  int ile = 0;
  int miejsca = 0;
};

// Why a file is not an object file, told as the table section is read: where its first token
// departs, and what stands there instead. What it looks at is taken: the load ends there.
// Allocates nothing.
class Brak_sekcji {
 public:
  // The label that opens the file, then one character as its line end. 1 when the label
  // matched; otherwise 0, with what the file begins with instead.
  int Otwarcie(Czytnik& czytnik) {
    if (!czytnik.Etykieta(Etykieta::Definicja_obiektu)) {
      char znalezione[max_cytat];
      Znalezione(czytnik, znalezione);
      std::snprintf(powod, sizeof powod, "it begins with %s, not with <%s>", znalezione, Etykieta::Definicja_obiektu);
      return 0;
    }
    Koniec_wiersza(czytnik);
    return 1;
  }
  // The label of a later frame line, then one character as its line end. 1 when the label
  // matched; otherwise 0, with what stands there instead. rola says what the label does.
  int Ramka(Czytnik& czytnik, const char* etykieta, const char* rola) {
    if (!czytnik.Etykieta(etykieta)) {
      char znalezione[max_cytat];
      if (Znalezione(czytnik, znalezione)) {
        std::snprintf(powod, sizeof powod, "%s stands where <%s> %s", znalezione, etykieta, rola);
      } else {
        std::snprintf(powod, sizeof powod, "it ends inside the table section, before <%s>", etykieta);
      }
      return 0;
    }
    Koniec_wiersza(czytnik);
    return 1;
  }
  // The list of entries ended at an entry of class code -1.
  void Kod_minus_jeden() {
    std::snprintf(powod, sizeof powod, "an entry of class code -1 ends the list of entries early: no class has it");
  }
  void Pusty(bool biale) {
    std::snprintf(powod, sizeof powod, biale ? "the file holds nothing but white space" : "the file is empty");
  }
  const char* Powod() const { return crlf ? "the file has CRLF line ends" : powod; }

 private:
  // The character a frame line ends with. A carriage return where the line end stands is what
  // an editor that writes CRLF leaves.
  void Koniec_wiersza(Czytnik& czytnik) {
    if (czytnik.Znak() == '\r') crlf = true;
  }

  static constexpr int najwiecej = 40;  // characters quoted
  static constexpr std::size_t max_cytat = 4 * najwiecej + 8;

  // Takes the text at the read position up to its line end, and quotes at most 40 characters
  // of it. Its first character is taken whatever it is, a line end too: a label's reader takes
  // it unseen. Returns 0 when the input ends before a line end: the file was cut there.
  static int Znalezione(Czytnik& czytnik, char (&cytat)[max_cytat]) {
    char tekst[najwiecej];
    int dlugosc = 0;
    bool uciety = false;
    for (;;) {
      const int znak = czytnik.Znak();
      if (Czytnik::Znaki::eq_int_type(znak, Czytnik::Znaki::eof())) {
        Zapisz_cytat(cytat, sizeof cytat, tekst, static_cast<std::size_t>(dlugosc), uciety);
        return 0;
      }
      if (znak == '\n' && dlugosc > 0) break;
      if (dlugosc == najwiecej) {
        uciety = true;
        break;
      }
      tekst[dlugosc++] = Czytnik::Znaki::to_char_type(znak);
    }
    Zapisz_cytat(cytat, sizeof cytat, tekst, static_cast<std::size_t>(dlugosc), uciety);
    return 1;
  }

  char powod[2 * max_cytat] = "";
  bool crlf = false;
};

}  // namespace

void Format_tablicy_obiektow::Zachowaj(std::ostream& plik_wy) {
  Zachowaj_poczatek_def(plik_wy);
  Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_poczatek_tablicy(plik_wy);
  Zachowaj_ID_obiektow(plik_wy);
  Zachowaj_koniec_tablicy(plik_wy);
  Zachowaj_koniec_def(plik_wy);
}

void Format_tablicy_obiektow::Odtworz(std::istream& plik_we, Tablica_obiektow* _tablica_obiektow) {
  tablica_obiektow = _tablica_obiektow;
  Wpisy wpisy;
  Brak_sekcji brak;
  int cala = 0;
  {
    // One read position for the whole section. The class name is not compared: the table
    // section always comes first.
    Czytnik czytnik(plik_we);
    const bool biale = Leksyka::Bialy(czytnik.Podglad());
    czytnik.Pomin_biale();
    if (Czytnik::Znaki::eq_int_type(czytnik.Podglad(), Czytnik::Znaki::eof())) {
      brak.Pusty(biale);
    } else if (brak.Otwarcie(czytnik)) {
      czytnik.Etykieta(Etykieta::Nazwa_klasy);
      czytnik.Pomin_tekst();
      if (brak.Ramka(czytnik, Etykieta::Tablica_obiektow, "opens the list of entries")) {
        const int minus_jeden = wpisy.Czytaj(czytnik, plik_we);
        cala = brak.Ramka(czytnik, Etykieta::Koniec_tablicy, "closes the list of entries") &&
               brak.Ramka(czytnik, Etykieta::Koniec_definicji, "closes the table section");
        if (!cala && minus_jeden) brak.Kod_minus_jeden();
      }
    }
  }
  if (tablica_obiektow == nullptr) return;
  if (!cala) {
    tablica_obiektow->Zglos_brak_sekcji(brak.Powod());
  } else if (!plik_we.bad()) {
    const Bufor_wejscia* bufor = Bufor_wejscia::Strumienia(plik_we);
    wpisy.Utworz(tablica_obiektow, bufor != nullptr ? bufor->Rejestr() : nullptr);
  }
}

void Format_tablicy_obiektow::Zachowaj_nazwe_klasy(std::ostream& plik_wy) {
  Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, Nazwa_klasy::Tablica_obiektow);
}

void Format_tablicy_obiektow::Zachowaj_atrybuty(std::ostream&) {}

void Format_tablicy_obiektow::Odtworz_atrybuty(std::istream&) {}

void Format_tablicy_obiektow::Nadaj_obiekt(void* obiekt) {
  tablica_obiektow = static_cast<Tablica_obiektow*>(obiekt);
}

void Format_tablicy_obiektow::Zachowaj_poczatek_tablicy(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Tablica_obiektow);
}

void Format_tablicy_obiektow::Zachowaj_koniec_tablicy(std::ostream& plik_wy) {
  Zachowaj_wiersz_etykiety(plik_wy, Etykieta::Koniec_tablicy);
}

void Format_tablicy_obiektow::Zachowaj_ID_obiektow(std::ostream& plik_wy) {
  if (tablica_obiektow == nullptr) return;
  for (int i = 0;; ++i) {
    const PDC_Obiekt* pdc_obiekt = (*tablica_obiektow)[i];
    if (pdc_obiekt == nullptr) break;
    Zachowaj_wpis(plik_wy, pdc_obiekt->Podaj_kod_klasy(), pdc_obiekt->Podaj_obiekt_ID());
  }
}

void Format_tablicy_obiektow::Zachowaj_wpis(std::ostream& plik_wy, std::int16_t _kod_klasy, std::int16_t obiekt_ID) {
  Zachowaj_kod_klasy(plik_wy, _kod_klasy);
  Zachowaj_etykiete_i_ID(plik_wy, Etykieta::Obiekt_ID, obiekt_ID);
}

void Format_tablicy_obiektow::Zachowaj_kod_klasy(std::ostream& plik_wy, std::int16_t _kod_klasy) {
  Zachowaj_naglowek_liczbowy(plik_wy, Etykieta::Kod_klasy, _kod_klasy);
}

void Format_tablicy_obiektow::Odtworz_poczatek_tablicy(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Tablica_obiektow);
}

void Format_tablicy_obiektow::Odtworz_koniec_tablicy(std::istream& plik_we) {
  Odtworz_wiersz_etykiety(plik_we, Etykieta::Koniec_tablicy);
}

void Format_tablicy_obiektow::Odtworz_ID_obiektow(std::istream& plik_we,
                                                  Tablica_obiektow* _tablica_obiektow) {
  tablica_obiektow = _tablica_obiektow;
  if (tablica_obiektow == nullptr) return;
  Wpisy wpisy;
  {
    Czytnik czytnik(plik_we);
    wpisy.Czytaj(czytnik, plik_we);
  }
  if (!plik_we.bad()) wpisy.Utworz(tablica_obiektow, nullptr);
}

std::int16_t Format_tablicy_obiektow::Odtworz_kod_klasy(std::istream& plik_we) {
  Czytnik czytnik(plik_we);
  return Kod_klasy_wpisu(czytnik);
}
