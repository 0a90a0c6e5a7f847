// Token primitives of the object file and the base template operations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "form_ob.h"

namespace {

using F = Format_obiektow;

// Reading to the end of input sets flags that would make getline fail, so they are cleared first.
// That also wipes a badbit, so a test of the stream's state has to come before this call. The '\0'
// delimiter makes getline take newlines too, as the inputs hold no NUL.
std::string Reszta(std::istream& we) {
  we.clear();
  std::string reszta;
  std::getline(we, reszta, '\0');
  return reszta;
}

// A null result becomes a readable mismatch; building a std::string from a null pointer would be
// undefined. It also tells null from an empty text.
std::string Tekst(const std::unique_ptr<char[]>& tekst) { return tekst ? tekst.get() : "(null)"; }

TEST(ZapisTest, PrimitivesWriteTheirTokensExactly) {
  struct Przypadek {
    const char* nazwa;
    // The primitives take different arguments, so each row wraps its call in a lambda without
    // captures, which converts to this one pointer type.
    void (*zapis)(std::ostream&);
    const char* wynik;
  };
  // A label alone ends without a newline and a value ends with one, so a header, label then value,
  // fills exactly one line. The closing frame label differs from the opening one by a single
  // backslash, doubled here for C++.
  const Przypadek przypadki[] = {
      {"label", [](std::ostream& w) { F::Zachowaj_etykiete(w, "Kod_klasy"); }, "<Kod_klasy>"},
      {"value text", [](std::ostream& w) { F::Zachowaj_nazwe(w, "TKol1"); }, "TKol1\n"},
      {"value text of two lines", [](std::ostream& w) { F::Zachowaj_nazwe(w, "Krem\nwaniliowy"); }, "Krem\nwaniliowy\n"},
      {"header", [](std::ostream& w) { F::Zachowaj_naglowek(w, "Nazwa_klasy", "TTytul"); },
       "<Nazwa_klasy>TTytul\n"},
      {"ID -1", [](std::ostream& w) { F::Zachowaj_ID(w, std::int16_t{-1}); }, "<id>-1\n"},
      {"ID 0", [](std::ostream& w) { F::Zachowaj_ID(w, std::int16_t{0}); }, "<id>0\n"},
      {"ID 32767", [](std::ostream& w) { F::Zachowaj_ID(w, std::int16_t{32767}); }, "<id>32767\n"},
      {"ID -32768", [](std::ostream& w) { F::Zachowaj_ID(w, std::int16_t{-32768}); }, "<id>-32768\n"},
      {"definition opens", [](std::ostream& w) { F::Zachowaj_poczatek_def(w); }, "<Definicja_obiektu>\n"},
      {"definition closes", [](std::ostream& w) { F::Zachowaj_koniec_def(w); }, "<\\Definicja_obiektu>\n"},
  };
  for (const Przypadek& c : przypadki) {
    std::ostringstream wyjscie;
    c.zapis(wyjscie);
    EXPECT_EQ(wyjscie.str(), c.wynik) << c.nazwa;
  }
}

TEST(EtykietaTest, MatchesOrLeavesTheStreamWhereItWas) {
  const std::string dluga(100, 'a');
  const std::string dluga79(79, 'a');
  struct Przypadek {
    const char* nazwa;
    std::string wejscie;
    std::string etykieta;
    int wynik;
    std::string reszta;
  };
  // A match consumes the first character, the label and the character after it; a mismatch gives
  // back everything, even after the end of input was reached. At most 79 characters are compared.
  // In the cut row those 79 match, the 80th is taken where the > would stand, and 100 - 80 = 20
  // letters remain.
  const Przypadek przypadki[] = {
      {"match", "<Kod_klasy>1", "Kod_klasy", 1, "1"},
      {"other label", "<Kod_klasy>1", "Obiekt_ID", 0, "<Kod_klasy>1"},
      {"first character not looked at", "xKod_klasy>1", "Kod_klasy", 1, "1"},
      {"longer text", "<Kod_klasyX>1", "Kod_klasy", 0, "<Kod_klasyX>1"},
      {"shorter text", "<Kod>1", "Kod_klasy", 0, "<Kod>1"},
      {"cut after 79 characters", "<" + dluga + ">", dluga79, 1, std::string(20, 'a') + ">"},
      {"long mismatch", "<" + dluga + ">x", "Kod_klasy", 0, "<" + dluga + ">x"},
      {"end of input", "", "Kod_klasy", 0, ""},
      {"end of input inside the label", "<Kod_kl", "Kod_klasy", 0, "<Kod_kl"},
      {"end of input where the > stands", "<id", "id", 1, ""},
  };
  for (const Przypadek& c : przypadki) {
    std::istringstream wejscie(c.wejscie);
    EXPECT_EQ(F::Odtworz_etykiete(wejscie, c.etykieta.c_str()), c.wynik) << c.nazwa;
    EXPECT_EQ(Reszta(wejscie), c.reszta) << c.nazwa;
  }
}

TEST(NazwaTest, ReadsUpToTheNextLabelAndDropsOneNewline) {
  const std::string dluga(100, 'b');
  struct Przypadek {
    const char* nazwa;
    std::string wejscie;
    std::string wynik;
    std::string reszta;
  };
  // The < is left in the stream for the next label reader. One newline before it belongs to the
  // format and is dropped, while others are part of the value. When the text is cut at 79
  // characters the remainder stays unread: 100 - 79 = 21 letters and the newline. The end of input
  // gives an empty text, not null.
  const Przypadek przypadki[] = {
      {"value and newline", "Tablica_obiektow\n<Tablica_obiektow>", "Tablica_obiektow", "<Tablica_obiektow>"},
      {"label follows at once", "<Tablica_obiektow>", "", "<Tablica_obiektow>"},
      {"only one newline dropped", "abc\n\n<x", "abc\n", "<x"},
      {"a line end inside the text", "Krem\nwaniliowy\n<x", "Krem\nwaniliowy", "<x"},
      {"carriage return kept", "abc\r\n<x", "abc\r", "<x"},
      {"cut after 79 characters", dluga + "\n<", std::string(79, 'b'), std::string(21, 'b') + "\n<"},
      {"end of input", "", "", ""},
      {"text up to the end of input", "abc", "abc", ""},
  };
  for (const Przypadek& c : przypadki) {
    std::istringstream wejscie(c.wejscie);
    // The read and the check of what remains are separate statements because the second depends on
    // where the first left the stream.
    EXPECT_EQ(Tekst(F::Odtworz_nazwe(wejscie)), c.wynik) << c.nazwa;
    EXPECT_EQ(Reszta(wejscie), c.reszta) << c.nazwa;
  }
}

TEST(IdTest, ReadsTheDecimalOrGivesMinusOne) {
  struct Przypadek {
    const char* wejscie;
    int wynik;
    const char* reszta;
  };
  // With the label present the rest of the line is dropped, newline included, even when the digits
  // stop early, as in "  7x". No digits give 0, while a number outside 16 bits gives -1. A
  // different label also gives -1 but consumes nothing, so a caller cannot tell a stored -1 from a
  // missing ID by the result.
  const Przypadek przypadki[] = {
      {"<id>12\n<x", 12, "<x"},      {"<id>-1\n", -1, ""},          {"<id>0\n", 0, ""},
      {"<id>  7x\n", 7, ""},         {"<id>abc\n", 0, ""},          {"<id>\n<x", 0, "<x"},
      {"<id>-32768\n", -32768, ""},  {"<id>32768\n", -1, ""},       {"<id>999999999999\n", -1, ""},
      {"<Obiekt_ID>", -1, "<Obiekt_ID>"}, {"", -1, ""},
  };
  for (const Przypadek& c : przypadki) {
    std::istringstream wejscie(c.wejscie);
    EXPECT_EQ(F::Odtworz_ID(wejscie), c.wynik) << c.wejscie;
    EXPECT_EQ(Reszta(wejscie), c.reszta) << c.wejscie;
  }
}

TEST(RamkaTest, FrameLabelsTakeOneCharacterAfterThemWhetherTheyMatchOrNot) {
  std::istringstream dobra("<Definicja_obiektu>\nX");
  F::Odtworz_poczatek_def(dobra);
  EXPECT_EQ(Reszta(dobra), "X");
  // The label does not match and is put back, but the one character meant to be the newline is
  // still taken, here the <. After a wrong frame label the stream is therefore one character
  // further on.
  std::istringstream zla("<Inna>\nX");
  F::Odtworz_poczatek_def(zla);
  EXPECT_EQ(Reszta(zla), "Inna>\nX");
  std::istringstream koniec("<\\Definicja_obiektu>\nX");
  F::Odtworz_koniec_def(koniec);
  EXPECT_EQ(Reszta(koniec), "X");
}

TEST(RamkaTest, ClassNameLineGivesTheNameWhetherTheLabelMatchesOrNot) {
  std::istringstream dobra("<Nazwa_klasy>TTytul\n<x");
  EXPECT_EQ(Tekst(F::Odtworz_nazwe_klasy(dobra)), "TTytul");
  EXPECT_EQ(Reszta(dobra), "<x");
  // The result of the label check does not stop the reading of the name, so the whole text up to
  // the next < becomes the name. The input starts with x because a < there would end the name at
  // once and leave it empty.
  std::istringstream zla("xInna>TTytul\n<x");
  EXPECT_EQ(Tekst(F::Odtworz_naglowek(zla, "Nazwa_klasy")), "xInna>TTytul");
  EXPECT_EQ(Reszta(zla), "<x");
}

TEST(RamkaTest, BaseTemplateWritesTheFrameAndReadsItBackWhole) {
  Format_obiektow format;
  std::ostringstream wyjscie;
  format.Zachowaj(wyjscie);
  EXPECT_EQ(wyjscie.str(), "<Definicja_obiektu>\n<\\Definicja_obiektu>\n");
  // The extra label shows that reading stops right after the newline of the closing frame label
  // and takes nothing of what follows.
  std::istringstream wejscie(wyjscie.str() + "<Dalej>");
  // The base template reads the two frame labels and no attributes, so it can do without an
  // object.
  format.Odtworz(wejscie, nullptr);
  EXPECT_EQ(Reszta(wejscie), "<Dalej>");
}

// Reaches the protected attribute readers.
struct Format_liczbowy : Format_obiektow {
  using Format_obiektow::Odtworz_atrybut_liczbowy;
};

TEST(LiczbaTest, ANumberThatIsNotThereIsSkippedButABadStreamStaysBad) {
  // The 5 is a marker: a reader that finds no number must return 0 and leave the variable as it
  // was.
  std::int16_t liczba = 5;
  // The lone minus has no digits after it. The reader still moves past the newline, so the next
  // label is read from its proper place.
  std::istringstream brak("<-\n<x");
  EXPECT_EQ(Format_liczbowy::Odtworz_atrybut_liczbowy(brak, liczba), 0);
  EXPECT_EQ(liczba, 5);
  EXPECT_EQ(Reszta(brak), "<x");  // read on in step
  // A stream marked bad (a text that found no memory) must not be made good again by a reader
  // that skips a missing number: the load would go on and be taken as complete.
  std::istringstream zly("<7\n");
  zly.setstate(std::ios::badbit);
  EXPECT_EQ(Format_liczbowy::Odtworz_atrybut_liczbowy(zly, liczba), 0);
  // Checked on the stream directly, because Reszta would clear the very flag in question.
  EXPECT_TRUE(zly.bad());
}

// Each number reader at the values whose digits stop at its guard, one step inside and one past
// it, and at decimals wider than any integer: what lies outside 16 bits is never read as a value
// within them.
TEST(LiczbaTest, EachNumberReaderTellsTheLastValuesWithinSixteenBitsFromTheFirstOutside) {
  struct Przypadek {
    const char* tekst;
    bool w_zakresie;
    // Used in the rows within range alone; for the others each reader's own failure result is
    // expected.
    std::int16_t wartosc;
  };
  // Simply cutting a wide value to 16 bits would let some rows pass as good numbers: -327680 is -5
  // times 65536 and would turn into 0. The row with leading zeros shows that the value decides,
  // not the count of digits.
  const Przypadek przypadki[] = {
      {"32767", true, 32767},
      {"-32768", true, -32768},
      {"0000032767", true, 32767},
      {"32768", false, 0},
      {"-32769", false, 0},
      {"327670", false, 0},
      {"-327680", false, 0},
      {"-327689", false, 0},
      {"3276800000", false, 0},
      {"9223372036854775807", false, 0},
      {"-99999999999999999999", false, 0},
  };
  for (const Przypadek& c : przypadki) {
    const std::string tekst = c.tekst;
    std::istringstream id("<id>" + tekst + "\n<x");
    EXPECT_EQ(F::Odtworz_ID(id), c.w_zakresie ? c.wartosc : -1) << tekst;
    EXPECT_EQ(Reszta(id), "<x") << tekst;
    std::int16_t liczba = 5;
    std::istringstream atrybut("<" + tekst + "\n<x");
    // The readers report failure differently: Odtworz_ID and Na_liczbe return -1, whereas this one
    // returns 0 and keeps the 5. Both stream readers must still finish the line, so that the next
    // label stays in step.
    EXPECT_EQ(Format_liczbowy::Odtworz_atrybut_liczbowy(atrybut, liczba), c.w_zakresie ? 1 : 0) << tekst;
    EXPECT_EQ(liczba, c.w_zakresie ? c.wartosc : 5) << tekst;
    EXPECT_EQ(Reszta(atrybut), "<x") << tekst;
    EXPECT_EQ(F::Na_liczbe(c.tekst), c.w_zakresie ? c.wartosc : -1) << tekst;
  }
}

TEST(LiczbaTest, DecimalTextsConvertAsTheStandardConversionWithinSixteenBits) {
  EXPECT_EQ(F::Na_liczbe(" -12abc"), -12);
  EXPECT_EQ(F::Na_liczbe("+5"), 5);
  EXPECT_EQ(F::Na_liczbe(""), 0);
  // Null is accepted and counts as an empty text, which the standard atoi does not promise.
  EXPECT_EQ(F::Na_liczbe(nullptr), 0);
  // One below the lowest 16-bit value gives -1 instead of wrapping round to 32767.
  EXPECT_EQ(F::Na_liczbe("-32769"), -1);
}

}  // namespace
