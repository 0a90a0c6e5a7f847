// What the writers of the object file's tokens refuse, so that a save reports failure instead
// of writing what would read back as something else: texts and labels their readers would cut
// or end early, a line after the object ID line that would be read into the ID, and numbers
// wider than 16 bits (which do not compile).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "f_kol.h"
#include "licznik.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "mapa_kl.h"
#include "strumien_kontrolny.h"
#include "tab_ob.h"
#include "wsparcie.h"

namespace {

using F = Format_obiektow;

// The protected primitives.
struct Dostep : Format_obiektow {
  using Format_obiektow::Odtworz_slowo;
  using Format_obiektow::Zachowaj_atrybut_liczbowy;
  using Format_obiektow::Zachowaj_etykiete_i_ID;
  using Format_obiektow::Zachowaj_koniec_wiersza;
  using Format_obiektow::Zachowaj_slowo;
  using Format_obiektow::Zachowaj_wiersz_etykiety;
  using Format_obiektow::Zachowaj_znacznik_atrybutow;
};

// Narrower integers are written as the 16-bit values they are (a wider type does not compile:
// tests/szesnastobitowe.cpp, which the suite compiles and expects to fail).
TEST(LiczbyTest, NarrowerIntegersAreWrittenAsTheirValues) {
  std::ostringstream wy;
  Dostep::Zachowaj_atrybut_liczbowy(wy, std::int8_t{-128});
  F::Zachowaj_ID(wy, std::uint8_t{255});
  F::Zachowaj_naglowek_liczbowy(wy, "L", true);
  Dostep::Zachowaj_etykiete_i_ID(wy, "E", 'A');
  EXPECT_EQ(wy.str(), "<-128\n<id>255\n<L>1\n<E><id>65\n");
}

std::string Reszta(std::istream& we) {
  we.clear();
  std::string reszta;
  std::getline(we, reszta, '\0');
  return reszta;
}

struct Tekst {
  const char* nazwa;
  std::string tekst;
};

TEST(TekstTest, AValueTextIsWrittenOnlyWhenItReadsBackAsWritten) {
  const Tekst dobre[] = {
      {"one character", "a"},
      {"empty", ""},
      {"78 characters", std::string(78, 'x')},
      {"white space", "two words\tand a tab"},
      {"a line end inside", "two\nlines"},
      {"a line end at the end", "ends\n"},
      {"a >", "a>b"},
      {"bytes above 127", "\xc5\x81\xc3\xb3\x64\xc5\xba"},
  };
  for (const Tekst& c : dobre) {
    std::ostringstream wyjscie;
    F::Zachowaj_nazwe(wyjscie, c.tekst.c_str());
    EXPECT_FALSE(wyjscie.fail()) << c.nazwa;
    EXPECT_EQ(wyjscie.str(), c.tekst + "\n") << c.nazwa;
    std::istringstream wejscie(wyjscie.str() + "<dalej>");
    EXPECT_EQ(std::string(F::Odtworz_nazwe(wejscie).get()), c.tekst) << c.nazwa;
    EXPECT_EQ(Reszta(wejscie), "<dalej>") << c.nazwa;
  }
  const Tekst zle[] = {
      {"79 characters", std::string(79, 'x')},  // with its line end, one more than the reader takes
      {"far too long", std::string(300, 'x')},
      {"a < alone", "<"},
      {"a < first", "<a"},
      {"a < inside", "a<b"},
      {"a < last", "ab<"},
  };
  for (const Tekst& c : zle) {
    std::ostringstream wyjscie;
    F::Zachowaj_nazwe(wyjscie, c.tekst.c_str());
    EXPECT_TRUE(wyjscie.fail()) << c.nazwa;
    EXPECT_EQ(wyjscie.str(), "") << c.nazwa;
    std::ostringstream naglowek;
    F::Zachowaj_naglowek(naglowek, "Etykieta", c.tekst.c_str());
    EXPECT_TRUE(naglowek.fail()) << c.nazwa;
    EXPECT_EQ(naglowek.str(), "<Etykieta>") << c.nazwa;
  }
  std::ostringstream pusty;
  F::Zachowaj_nazwe(pusty, nullptr);
  EXPECT_EQ(pusty.str(), "\n");
  EXPECT_FALSE(pusty.fail());
}

TEST(EtykietaZapisuTest, ALabelIsWrittenOnlyWhenItsReaderMatchesIt) {
  const Tekst dobre[] = {
      {"a label", "Kod_klasy"},
      {"79 characters", std::string(79, 'a')},
      {"a <", "a<b"},
      {"empty", ""},
  };
  for (const Tekst& c : dobre) {
    std::ostringstream wyjscie;
    F::Zachowaj_etykiete(wyjscie, c.tekst.c_str());
    EXPECT_EQ(wyjscie.str(), "<" + c.tekst + ">") << c.nazwa;
    std::istringstream wejscie(wyjscie.str() + "x");
    EXPECT_EQ(F::Odtworz_etykiete(wejscie, c.tekst.c_str()), 1) << c.nazwa;
    EXPECT_EQ(Reszta(wejscie), "x") << c.nazwa;
  }
  const Tekst zle[] = {
      {"80 characters", std::string(80, 'a')},
      {"a >", "a>b"},
      {"a > alone", ">"},
  };
  for (const Tekst& c : zle) {
    std::ostringstream wyjscie;
    F::Zachowaj_etykiete(wyjscie, c.tekst.c_str());
    EXPECT_TRUE(wyjscie.fail()) << c.nazwa;
    EXPECT_EQ(wyjscie.str(), "") << c.nazwa;
  }
  std::ostringstream bez_etykiety;
  F::Zachowaj_etykiete(bez_etykiety, nullptr);
  F::Zachowaj_naglowek(bez_etykiety, nullptr, "x");
  EXPECT_TRUE(bez_etykiety.fail());
  EXPECT_EQ(bez_etykiety.str(), "");
}

// Each line that puts a label and a value together, at its longest label and its widest value,
// on a stream of the framework's kind and on a string stream: every byte as the parts write it.
TEST(WierszTest, EachCombinedLineIsWholeAtItsLongestLabelAndWidestValue) {
  const std::string a79(79, 'a');
  const std::string x78(78, 'x');
  struct Przypadek {
    const char* nazwa;
    void (*zapis)(std::ostream&, const char*, const char*);
    std::string wynik;
  };
  const Przypadek przypadki[] = {
      {"a label and an ID", [](std::ostream& w, const char* e, const char*) {
         Dostep::Zachowaj_etykiete_i_ID(w, e, std::int16_t{-32768});
       }, "<" + a79 + "><id>-32768\n"},
      {"a header of a number", [](std::ostream& w, const char* e, const char*) {
         F::Zachowaj_naglowek_liczbowy(w, e, std::int16_t{-32768});
       }, "<" + a79 + ">-32768\n"},
      {"a header of a text", [](std::ostream& w, const char* e, const char* t) { F::Zachowaj_naglowek(w, e, t); },
       "<" + a79 + ">" + x78 + "\n"},
      {"a line of a label", [](std::ostream& w, const char* e, const char*) { Dostep::Zachowaj_wiersz_etykiety(w, e); },
       "<" + a79 + ">\n"},
  };
  for (const Przypadek& c : przypadki) {
    Strumien_kontrolny kontrolny;
    c.zapis(kontrolny, a79.c_str(), x78.c_str());
    EXPECT_EQ(kontrolny.Wynik(), c.wynik) << c.nazwa;
    std::ostringstream tekstowy;
    c.zapis(tekstowy, a79.c_str(), x78.c_str());
    EXPECT_TRUE(tekstowy.good()) << c.nazwa;
    EXPECT_EQ(tekstowy.str(), c.wynik) << c.nazwa;
  }
}

// Every refusal of every writer, each on a fresh good stream: the stream is marked failed, and
// nothing of the refused token is written.
TEST(OdmowaTest, EachWriterRefusesOnAFreshStreamOfItsOwn) {
  const std::string a80(80, 'a');
  const std::string x79(79, 'x');
  struct Przypadek {
    const char* nazwa;
    void (*zapis)(std::ostream&, const char*, const char*);
    const char* etykieta;
    const char* tekst;
    const char* wynik;  // what is written before the refusal
  };
  const auto etykieta = [](std::ostream& w, const char* e, const char*) { F::Zachowaj_etykiete(w, e); };
  const auto naglowek = [](std::ostream& w, const char* e, const char* t) { F::Zachowaj_naglowek(w, e, t); };
  const auto liczbowy = [](std::ostream& w, const char* e, const char*) {
    F::Zachowaj_naglowek_liczbowy(w, e, std::int16_t{7});
  };
  const auto z_id = [](std::ostream& w, const char* e, const char*) {
    Dostep::Zachowaj_etykiete_i_ID(w, e, std::int16_t{7});
  };
  const auto wiersz = [](std::ostream& w, const char* e, const char*) { Dostep::Zachowaj_wiersz_etykiety(w, e); };
  const auto nazwa = [](std::ostream& w, const char*, const char* t) { F::Zachowaj_nazwe(w, t); };
  const auto slowo = [](std::ostream& w, const char*, const char* t) { Dostep::Zachowaj_slowo(w, t, 20); };
  const Przypadek przypadki[] = {
      {"a label with >", etykieta, "a>b", nullptr, ""},
      {"a label of 80 characters", etykieta, a80.c_str(), nullptr, ""},
      {"a null label", etykieta, nullptr, nullptr, ""},
      {"a header's label with >", naglowek, "a>b", "tekst", ""},
      {"a header's null label", naglowek, nullptr, "tekst", ""},
      {"a header's label of 80 characters", naglowek, a80.c_str(), "tekst", ""},
      {"a header's text with <", naglowek, "E", "a<b", "<E>"},
      {"a header's text of 79 characters", naglowek, "E", x79.c_str(), "<E>"},
      {"a number header's label with >", liczbowy, "a>b", nullptr, ""},
      {"a number header's null label", liczbowy, nullptr, nullptr, ""},
      {"a link's label with >", z_id, "a>b", nullptr, ""},
      {"a link's null label", z_id, nullptr, nullptr, ""},
      {"a link's label of 80 characters", z_id, a80.c_str(), nullptr, ""},
      {"a label line's label with >", wiersz, "a>b", nullptr, ""},
      {"a label line's null label", wiersz, nullptr, nullptr, ""},
      {"a text with <", nazwa, nullptr, "a<b", ""},
      {"a text of 79 characters", nazwa, nullptr, x79.c_str(), ""},
      {"a word with a space", slowo, nullptr, "a b", ""},
      {"an empty word", slowo, nullptr, "", ""},
      {"a null word", slowo, nullptr, nullptr, ""},
  };
  for (const Przypadek& c : przypadki) {
    std::ostringstream wyjscie;
    c.zapis(wyjscie, c.etykieta, c.tekst);
    EXPECT_TRUE(wyjscie.fail()) << c.nazwa;
    EXPECT_EQ(wyjscie.str(), c.wynik) << c.nazwa;
  }
}

TEST(SlowoTest, AWordIsWrittenOnlyWhenItReadsBackWholeIntoItsField) {
  constexpr int rozmiar = 20;
  const Tekst dobre[] = {
      {"a word", "Tytul1"},
      {"a < first", "<abc"},
      {"< and >", "a<b>c"},
      {"19 characters", std::string(19, 'x')},
  };
  for (const Tekst& c : dobre) {
    std::ostringstream wyjscie;
    Dostep::Zachowaj_slowo(wyjscie, c.tekst.c_str(), rozmiar);
    EXPECT_EQ(wyjscie.str(), c.tekst + "\n") << c.nazwa;
    std::istringstream wejscie(wyjscie.str() + "<dalej>");
    char pole[rozmiar];
    Dostep::Odtworz_slowo(wejscie, pole, rozmiar);
    EXPECT_EQ(std::string(pole), c.tekst) << c.nazwa;
  }
  const Tekst zle[] = {
      {"empty", ""},          {"20 characters", std::string(20, 'x')},
      {"a space", "a b"},     {"a tab", "a\tb"},
      {"a line end", "a\nb"}, {"a vertical tab", "\v"},
  };
  for (const Tekst& c : zle) {
    std::ostringstream wyjscie;
    Dostep::Zachowaj_slowo(wyjscie, c.tekst.c_str(), rozmiar);
    EXPECT_TRUE(wyjscie.fail()) << c.nazwa;
    EXPECT_EQ(wyjscie.str(), "") << c.nazwa;
  }
  std::ostringstream bez_slowa;
  Dostep::Zachowaj_slowo(bez_slowa, nullptr, rozmiar);
  EXPECT_TRUE(bez_slowa.fail());
}

// An object with a text, and a format whose attributes and links are written by the case.
struct Opis : PDC_Obiekt {
  std::int16_t Podaj_kod_klasy() const override { return 2; }
  std::string tekst = "tekst";
};

using Zapis = void (*)(std::ostream&, const char*);

class Format_opisu : public Format_PDC_obiektow<Opis> {
 public:
  explicit Format_opisu(Zapis _atrybuty = nullptr, Zapis _powiazania = nullptr)
      : atrybuty(_atrybuty), powiazania(_powiazania) {}
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "Opis");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override {
    if (atrybuty != nullptr) atrybuty(plik_wy, pdc_obiekt->tekst.c_str());
  }
  void Zachowaj_powiazania(std::ostream& plik_wy) override {
    if (powiazania != nullptr) powiazania(plik_wy, pdc_obiekt->tekst.c_str());
  }
  // The attribute marker, then the text.
  void Odtworz_atrybuty(std::istream& plik_we) override {
    Odtworz_znak(plik_we);
    const std::unique_ptr<char[]> tekst = Odtworz_nazwe(plik_we);
    if (tekst) pdc_obiekt->tekst = tekst.get();
  }

 private:
  Zapis atrybuty;
  Zapis powiazania;
};

void Z_markerem(std::ostream& w, const char* tekst) {
  w << '<';
  F::Zachowaj_nazwe(w, tekst);
}

void Zachowaj_tekst(std::ostream& w, const char* tekst) { F::Zachowaj_nazwe(w, tekst); }

// What the definition of object 8, its attributes written by atrybuty, comes to, after the
// head of its definition.
std::string Wewnetrzny(const std::string& po_glowie) {
  return "<Definicja_obiektu>\n<Nazwa_klasy>Opis\n<Obiekt_ID><id>8\n" + po_glowie;
}

std::string Zapisz_wewnetrzny(Zapis atrybuty) {
  Format_opisu format(atrybuty);
  Opis opis;
  opis.Nadaj_obiekt_ID(8);
  Strumien_kontrolny wyjscie;
  format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&opis));
  format.Zachowaj(wyjscie);
  return wyjscie.Wynik();
}

// The marker and the text, then the definition of object 8 written meanwhile.
template <Zapis atrybuty>
void Z_markerem_i_wewnetrzny(std::ostream& w, const char* tekst) {
  const std::string wewnetrzny = Zapisz_wewnetrzny(atrybuty);
  Z_markerem(w, tekst);
  w << wewnetrzny;
}

// A value text first, after the definition of object 8 written meanwhile.
void Wewnetrzny_i_tekst(std::ostream& w, const char* tekst) {
  const std::string wewnetrzny = Zapisz_wewnetrzny(Z_markerem);
  F::Zachowaj_nazwe(w, tekst);
  w << wewnetrzny;
}

TEST(PoIdTest, WhatFollowsTheObjectIdLineMustOpenWithALabelOrTheAttributeMarker) {
  // On a stream the framework checks, what the case writes after the head is written, and the
  // stream failed after it when it does not open with "<": the definition is not closed.
  const std::string glowa = "<Definicja_obiektu>\n<Nazwa_klasy>Opis\n<Obiekt_ID><id>7\n";
  using Odmowa = Bufor_kontrolny::Odmowa;
  struct Przypadek {
    const char* nazwa;
    Zapis atrybuty;
    Zapis powiazania;
    std::string wynik;  // what is written after the head, and "(failed)" when the stream fails
    const char* znaleziony;  // the byte a refusal names, or null
  };
  const Przypadek przypadki[] = {
      {"the attribute marker", Z_markerem, nullptr, "<tekst\n<\\Definicja_obiektu>\n", nullptr},
      {"a number attribute",
       [](std::ostream& w, const char*) { Dostep::Zachowaj_atrybut_liczbowy(w, std::int16_t{-4}); }, nullptr,
       "<-4\n<\\Definicja_obiektu>\n", nullptr},
      {"no attributes, a link", nullptr,
       [](std::ostream& w, const char*) {
         F::Zachowaj_etykiete(w, "L");
         F::Zachowaj_ID(w, std::int16_t{3});
       },
       "<L><id>3\n<\\Definicja_obiektu>\n", nullptr},
      {"nothing", nullptr, nullptr, "<\\Definicja_obiektu>\n", nullptr},
      {"a value text first", [](std::ostream& w, const char* t) { F::Zachowaj_nazwe(w, t); }, nullptr,
       "tekst\n(failed)", "t"},
      {"a number written by hand", [](std::ostream& w, const char*) { w << 5 << std::endl; }, nullptr,
       "5\n(failed)", "5"},
      {"a space written by hand, then the marker", [](std::ostream& w, const char* t) {
         w << ' ';
         Z_markerem(w, t);
       },
       nullptr, " <tekst\n(failed)", " "},
      {"a word first", [](std::ostream& w, const char* t) { Dostep::Zachowaj_slowo(w, t, 20); }, nullptr,
       "tekst\n(failed)", "t"},
      {"no attributes, a text for a link", nullptr,
       [](std::ostream& w, const char* t) { F::Zachowaj_nazwe(w, t); }, "tekst\n(failed)", "t"},
      // Another object's definition, sound or refused, written to a stream of its own before the
      // attributes or after them, changes nothing of this one's.
      {"a sound definition written within", Z_markerem_i_wewnetrzny<Z_markerem>, nullptr,
       "<tekst\n" + Wewnetrzny("<tekst\n<\\Definicja_obiektu>\n") + "<\\Definicja_obiektu>\n", nullptr},
      {"a refused definition written within", Z_markerem_i_wewnetrzny<Zachowaj_tekst>, nullptr,
       "<tekst\n" + Wewnetrzny("tekst\n(failed)") + "<\\Definicja_obiektu>\n", nullptr},
      {"a refused text after a definition written within", Wewnetrzny_i_tekst, nullptr,
       "tekst\n" + Wewnetrzny("<tekst\n<\\Definicja_obiektu>\n") + "(failed)", "t"},
  };
  for (const Przypadek& c : przypadki) {
    Format_opisu format(c.atrybuty, c.powiazania);
    Opis opis;
    opis.Nadaj_obiekt_ID(7);
    Strumien_kontrolny wyjscie;
    format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&opis));
    format.Zachowaj(wyjscie);
    EXPECT_EQ(wyjscie.Wynik(), glowa + c.wynik) << c.nazwa;
    const Bufor_kontrolny& bufor = wyjscie.Bufor();
    EXPECT_EQ(bufor.Podaj_odmowe(), c.znaleziony != nullptr ? Odmowa::bez_znacznika : Odmowa::zadna) << c.nazwa;
    if (c.znaleziony != nullptr) {
      EXPECT_EQ(std::string(bufor.Podaj_cytat(), bufor.Dlugosc_cytatu()), c.znaleziony) << c.nazwa;
    }
    // On a caller's own stream the format is left to itself: everything is written.
    std::ostringstream wlasny;
    format.Zachowaj(wlasny);
    EXPECT_TRUE(wlasny.good()) << c.nazwa;
  }
}

// A format bound to nothing, whose definition has no object ID line: its attributes follow
// the class-name line, whose value text runs to the next "<" as well.
struct Format_bez_id : Format_obiektow {
  void Zachowaj_nazwe_klasy(std::ostream& plik_wy) override {
    Zachowaj_naglowek(plik_wy, Etykieta::Nazwa_klasy, "X");
  }
  void Zachowaj_atrybuty(std::ostream& plik_wy) override { Zachowaj_nazwe(plik_wy, "pierwszy"); }
};

TEST(PoIdTest, WhatFollowsTheClassNameLineOfAFormatWithoutIdMustOpenWithALabelToo) {
  Format_bez_id format;
  Strumien_kontrolny wyjscie;
  wyjscie << std::hex;  // a state of its own that the check must leave alone
  format.Zachowaj(wyjscie);
  EXPECT_EQ(wyjscie.Wynik(), "<Definicja_obiektu>\n<Nazwa_klasy>X\npierwszy\n(failed)");
  EXPECT_TRUE(wyjscie.flags() & std::ios::hex);
}

// Objects with a text, saved and loaded through a table: created by the map, appended to
// `opisy`.
struct Mapa_opisow : Mapa_klas {
  Mapa_opisow() {
    Dodaj_format(new Format_tablicy_obiektow, 0);
    Dodaj_format(new Format_kolekcji, 1);
    Dodaj_format(new Format_opisu(Z_markerem), 2);
  }
  ~Mapa_opisow() override { opisy.Usun_kolekcje(); }
  void Odtworz_obiekt(std::int16_t id, std::int16_t kod, Tablica_obiektow* tablica) override {
    if (kod != 2 || !opisy.Zmien(1)) return;
    Opis* opis = new Opis;
    opisy.Wstaw(opis, opisy.Podaj_ile());
    opis->Nadaj_obiekt_ID(id);
    tablica->Zarejestruj_obiekt(id, opis);
  }
  TKol4<Opis> opisy;
};

TEST(PoIdTest, ASaveOfATextThatWouldNotReadBackFailsNamingItsObjectAndWhy) {
  // Three objects, the middle one's text the case: its loss would also put the third out of
  // step.
  struct Przypadek {
    const char* nazwa;
    std::string tekst;
    std::string dlaczego;  // empty: it is saved
  };
  const Przypadek przypadki[] = {
      {"78 characters", std::string(78, 'x'), ""},
      {"white space", "a b\tc", ""},
      {"empty", "", ""},
      {"79 characters", std::string(79, 'x'),
       "its text \"" + std::string(40, 'x') +
           "...\" is longer than 78 characters, the most a text's reader takes with its line end"},
      {"a <", "a<b", "its text \"a<b\" holds a \"<\", where a text's reader stops"},
      {"a < at the 40th byte", std::string(39, 'x') + "<",
       "its text \"" + std::string(39, 'x') + "<\" holds a \"<\", where a text's reader stops"},
      {"a < at the 41st byte", std::string(40, 'x') + "<",
       "its text \"" + std::string(40, 'x') + "...\" holds a \"<\", where a text's reader stops"},
      {"a < and DEL", "a\x7f<", "its text \"a\\x7f<\" holds a \"<\", where a text's reader stops"},
      {"a < and control characters", "\x1b[2J<", "its text \"\\x1b[2J<\" holds a \"<\", where a text's reader stops"},
  };
  for (const Przypadek& c : przypadki) {
    const bool zapisywalny = c.dlaczego.empty();
    Opis pierwszy, drugi, trzeci;
    drugi.tekst = c.tekst;
    trzeci.tekst = "ostatni";
    Mapa_opisow mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    for (Opis* opis : {&pierwszy, &drugi, &trzeci}) opis->Zarejestruj_w_tablicy(&tablica);
    Folder_tymczasowy folder;
    Zapisz_plik(folder / "o.txt", "earlier\n");
    ASSERT_EQ(tablica.Zapisz((folder / "o.txt").c_str()), zapisywalny ? 1 : 0) << c.nazwa;
    if (!zapisywalny) {
      EXPECT_EQ(std::string(tablica.Podaj_przyczyne()),
                "the object with ID " + std::to_string(drugi.Podaj_obiekt_ID()) +
                    " (class code 2) cannot be written in a form that reads back: " + c.dlaczego)
          << c.nazwa;
      EXPECT_EQ(Czytaj_plik(folder / "o.txt"), "earlier\n") << c.nazwa;
      EXPECT_EQ(folder.Zawartosc(), "o.txt") << c.nazwa;
      continue;
    }
    Mapa_opisow druga_mapa;
    Tablica_obiektow wczytana;
    wczytana.Nadaj_mape_klas(&druga_mapa);
    ASSERT_EQ(wczytana.Odczytaj((folder / "o.txt").c_str()), 1) << c.nazwa;
    ASSERT_EQ(druga_mapa.opisy.Podaj_ile(), 3) << c.nazwa;
    EXPECT_EQ(druga_mapa.opisy.Podaj(1)->tekst, c.tekst) << c.nazwa;
    EXPECT_EQ(druga_mapa.opisy.Podaj(2)->tekst, "ostatni") << c.nazwa;
  }
}

// Every writer hands its bytes on as the stream's own write and flush would: to a stream that is
// not good, nothing, and the stream is marked failed; each line end flushed at once, nothing
// else; a tied stream flushed before the bytes, and a unit-buffered one after them.
struct Pisarz {
  const char* nazwa;
  void (*zapisz)(std::ostream&);
  std::vector<std::string> porcje;  // what reaches the buffer, flush by flush
};
const Pisarz pisarze[] = {
    {"label", [](std::ostream& o) { F::Zachowaj_etykiete(o, "Kod_klasy"); }, {"(not flushed) <Kod_klasy>"}},
    {"value text", [](std::ostream& o) { F::Zachowaj_nazwe(o, "TKol1"); }, {"TKol1\n"}},
    {"header line", [](std::ostream& o) { F::Zachowaj_naglowek(o, "Nazwa_klasy", "TTytul"); },
     {"<Nazwa_klasy>TTytul\n"}},
    {"header line of a number", [](std::ostream& o) { F::Zachowaj_naglowek_liczbowy(o, "Kod_klasy", std::int16_t{-32768}); },
     {"<Kod_klasy>-32768\n"}},
    {"ID value", [](std::ostream& o) { F::Zachowaj_ID(o, std::int16_t{32767}); }, {"<id>32767\n"}},
    {"label and ID", [](std::ostream& o) { Dostep::Zachowaj_etykiete_i_ID(o, "TTytul", std::int16_t{-1}); },
     {"<TTytul><id>-1\n"}},
    {"line of a label", [](std::ostream& o) { Dostep::Zachowaj_wiersz_etykiety(o, "Tablica_obiektow"); },
     {"<Tablica_obiektow>\n"}},
    {"frame", [](std::ostream& o) { F::Zachowaj_poczatek_def(o); }, {"<Definicja_obiektu>\n"}},
    {"number attribute", [](std::ostream& o) { Dostep::Zachowaj_atrybut_liczbowy(o, std::int16_t{7}); }, {"<7\n"}},
    {"marker and word", [](std::ostream& o) {
       Dostep::Zachowaj_znacznik_atrybutow(o);
       Dostep::Zachowaj_slowo(o, "Tytul<1", 20);
     }, {"<Tytul<1\n"}},
    {"line end", [](std::ostream& o) { Dostep::Zachowaj_koniec_wiersza(o); }, {"\n"}},
};

TEST(StanStrumieniaTest, EveryWriterWritesAndFlushesAsTheStreamWould) {
  for (const Pisarz& c : pisarze) {
    Licznik_oproznien licznik;
    std::ostream wyjscie(&licznik);
    c.zapisz(wyjscie);
    EXPECT_EQ(licznik.Porcje(), c.porcje) << c.nazwa;
    EXPECT_TRUE(wyjscie.good()) << c.nazwa;
  }
}

TEST(StanStrumieniaTest, AStreamThatIsNotGoodTakesNothingAndKeepsTheStateItsOwnWriteLeaves) {
  for (const Pisarz& c : pisarze) {
    for (const std::ios::iostate stan : {std::ios::eofbit, std::ios::failbit, std::ios::badbit}) {
      Licznik_oproznien licznik, wzor;
      std::ostream wyjscie(&licznik), wlasny(&wzor);
      wyjscie.setstate(stan);
      wlasny.setstate(stan);
      c.zapisz(wyjscie);
      wlasny.write("x", 1);
      wlasny.flush();
      EXPECT_TRUE(licznik.Porcje().empty()) << c.nazwa << ", state " << stan;
      EXPECT_EQ(wyjscie.rdstate(), wlasny.rdstate()) << c.nazwa << ", state " << stan;
    }
  }
}

TEST(StanStrumieniaTest, ATiedStreamIsFlushedAndAUnitBufferedOneLeavesNothingUnflushed) {
  for (const Pisarz& c : pisarze) {
    Licznik_oproznien powiazany_bufor;
    std::ostream powiazany(&powiazany_bufor);
    powiazany << "before";
    Licznik_oproznien licznik;
    std::ostream wyjscie(&licznik);
    wyjscie.tie(&powiazany);
    wyjscie.setf(std::ios::unitbuf);
    c.zapisz(wyjscie);
    EXPECT_EQ(powiazany_bufor.Porcje(), std::vector<std::string>{"before"}) << c.nazwa;
    // Unit-buffered, every piece is flushed as it is written: nothing is left unflushed.
    std::string wszystko;
    for (const std::string& porcja : licznik.Porcje()) {
      EXPECT_EQ(porcja.rfind("(not flushed)", 0), std::string::npos) << c.nazwa;
      wszystko += porcja;
    }
    std::string oczekiwane;
    for (std::string porcja : c.porcje) {
      if (porcja.rfind("(not flushed) ", 0) == 0) porcja.erase(0, 14);
      oczekiwane += porcja;
    }
    EXPECT_EQ(wszystko, oczekiwane) << c.nazwa;
  }
}

// A buffer that takes fewer bytes than it is given, or fails its sync, marks the stream bad.
class Odmowa : public std::streambuf {
 public:
  explicit Odmowa(bool _zapis) : zapis(_zapis) {}

 protected:
  int_type overflow(int_type znak) override { return zapis ? traits_type::eof() : traits_type::not_eof(znak); }
  std::streamsize xsputn(const char*, std::streamsize ile) override { return zapis ? ile - 1 : ile; }
  int sync() override { return zapis ? 0 : -1; }

 private:
  bool zapis;  // the write fails; otherwise the sync
};

TEST(StanStrumieniaTest, AWriteOrAFlushThatFailsMarksTheStreamBad) {
  for (const Pisarz& c : pisarze) {
    for (const bool zapis : {true, false}) {
      Odmowa bufor(zapis);
      std::ostream wyjscie(&bufor);
      c.zapisz(wyjscie);
      const bool oproznia = c.porcje.back().rfind("(not flushed)", 0) != 0;
      EXPECT_EQ(wyjscie.bad(), zapis || oproznia) << c.nazwa << (zapis ? ", write" : ", sync");
    }
  }
}

}  // namespace
