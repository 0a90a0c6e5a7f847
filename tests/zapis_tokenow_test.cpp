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
#include <type_traits>
#include <utility>

#include "f_kol.h"
#include "form_pdc.h"
#include "form_tob.h"
#include "mapa_kl.h"
#include "tab_ob.h"
#include "wsparcie.h"

namespace {

using F = Format_obiektow;

// The protected primitives, and whether each writer of a 16-bit number takes a T.
struct Dostep : Format_obiektow {
  using Format_obiektow::Odtworz_slowo;
  using Format_obiektow::Zachowaj_atrybut_liczbowy;
  using Format_obiektow::Zachowaj_slowo;

  template <class T>
  static auto Atrybut(int)
      -> decltype(Zachowaj_atrybut_liczbowy(std::declval<std::ostream&>(), std::declval<T>()),
                  std::true_type{});
  template <class T>
  static std::false_type Atrybut(...);
  template <class T>
  static auto Id(int)
      -> decltype(Zachowaj_ID(std::declval<std::ostream&>(), std::declval<T>()), std::true_type{});
  template <class T>
  static std::false_type Id(...);
  template <class T>
  static auto Naglowek(int)
      -> decltype(Zachowaj_naglowek_liczbowy(std::declval<std::ostream&>(), "", std::declval<T>()),
                  std::true_type{});
  template <class T>
  static std::false_type Naglowek(...);
  template <class T>
  static constexpr bool przyjmuje =
      std::conjunction_v<decltype(Atrybut<T>(0)), decltype(Id<T>(0)), decltype(Naglowek<T>(0))>;
  template <class T>
  static constexpr bool odrzuca =
      !std::disjunction_v<decltype(Atrybut<T>(0)), decltype(Id<T>(0)), decltype(Naglowek<T>(0))>;
};

enum Wyliczenie { jeden = 1 };

// Every value of these is a 16-bit value: they are written as they are.
static_assert(Dostep::przyjmuje<std::int16_t>);
static_assert(Dostep::przyjmuje<std::int8_t>);
static_assert(Dostep::przyjmuje<std::uint8_t>);
static_assert(Dostep::przyjmuje<bool>);
// These would be cut to 16 bits without a word (40000 written as -25536): a call does not
// compile.
static_assert(Dostep::odrzuca<int>);
static_assert(Dostep::odrzuca<unsigned>);
static_assert(Dostep::odrzuca<std::uint16_t>);
static_assert(Dostep::odrzuca<long>);
static_assert(Dostep::odrzuca<long long>);
static_assert(Dostep::odrzuca<std::size_t>);
static_assert(Dostep::odrzuca<double>);
static_assert(Dostep::odrzuca<Wyliczenie>);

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

TEST(PoIdTest, WhatFollowsTheObjectIdLineMustOpenWithALabelOrTheAttributeMarker) {
  const std::string glowa = "<Definicja_obiektu>\n<Nazwa_klasy>Opis\n<Obiekt_ID><id>7\n";
  struct Przypadek {
    const char* nazwa;
    Zapis atrybuty;
    Zapis powiazania;
    std::string wynik;  // what is written after the head, and "(failed)" when the stream fails
  };
  const Przypadek przypadki[] = {
      {"the attribute marker", Z_markerem, nullptr, "<tekst\n<\\Definicja_obiektu>\n"},
      {"a number attribute",
       [](std::ostream& w, const char*) { Dostep::Zachowaj_atrybut_liczbowy(w, std::int16_t{-4}); }, nullptr,
       "<-4\n<\\Definicja_obiektu>\n"},
      {"no attributes, a link", nullptr,
       [](std::ostream& w, const char*) {
         F::Zachowaj_etykiete(w, "L");
         F::Zachowaj_ID(w, std::int16_t{3});
       },
       "<L><id>3\n<\\Definicja_obiektu>\n"},
      {"nothing", nullptr, nullptr, "<\\Definicja_obiektu>\n"},
      {"a value text first", [](std::ostream& w, const char* t) { F::Zachowaj_nazwe(w, t); }, nullptr,
       "(failed)"},
      {"a number written by hand", [](std::ostream& w, const char*) { w << 5 << std::endl; }, nullptr,
       "(failed)"},
      {"a word first", [](std::ostream& w, const char* t) { Dostep::Zachowaj_slowo(w, t, 20); }, nullptr,
       "(failed)"},
      {"no attributes, a text for a link", nullptr,
       [](std::ostream& w, const char* t) { F::Zachowaj_nazwe(w, t); }, "(failed)"},
  };
  for (const Przypadek& c : przypadki) {
    Format_opisu format(c.atrybuty, c.powiazania);
    Opis opis;
    opis.Nadaj_obiekt_ID(7);
    std::ostringstream wyjscie;
    std::streambuf* bufor = wyjscie.rdbuf();
    format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&opis));
    format.Zachowaj(wyjscie);
    EXPECT_EQ(wyjscie.str() + (wyjscie.fail() ? "(failed)" : ""), glowa + c.wynik) << c.nazwa;
    EXPECT_EQ(wyjscie.rdbuf(), bufor) << c.nazwa;  // the stream writes to its own buffer again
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
  std::ostringstream wyjscie;
  wyjscie << std::hex;  // a state of its own that the check must leave alone
  format.Zachowaj(wyjscie);
  EXPECT_TRUE(wyjscie.fail());
  EXPECT_EQ(wyjscie.str(), "<Definicja_obiektu>\n<Nazwa_klasy>X\n");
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

TEST(PoIdTest, ASaveOfATextThatWouldNotReadBackFailsNamingItsObject) {
  // Three objects, the middle one's text the case: its loss would also put the third out of
  // step.
  const Tekst przypadki[] = {
      {"78 characters", std::string(78, 'x')},
      {"white space", "a b\tc"},
      {"empty", ""},
      {"79 characters", std::string(79, 'x')},
      {"a <", "a<b"},
  };
  for (const Tekst& c : przypadki) {
    const bool zapisywalny = c.tekst.size() < 79 && c.tekst.find('<') == std::string::npos;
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
                "an object cannot be written in a form that reads back (ID " +
                    std::to_string(drugi.Podaj_obiekt_ID()) + ", class code 2)")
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

}  // namespace
