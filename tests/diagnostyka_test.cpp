// The checker's report in the test's own process: a line shown with its caret, in each locale,
// cut when long; text shown safe; text written as the inside of a JSON string.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "diagnostyka.h"
#include "wsparcie.h"

namespace {

const char* const utf8 = "C.UTF-8";

// Control characters and bytes above 0x7e spelled out, for failure messages.
std::string Widoczny(const std::string& tekst) {
  static const char cyfry[] = "0123456789abcdef";
  std::string wynik = "\"";
  // The loop variable is unsigned so that znak >> 4 stays within 0 to 15. With a signed char, a
  // byte such as 0xc5 would be negative and index before the digit table.
  for (const unsigned char znak : tekst) {
    if (znak < 0x20 || znak >= 0x7f) {
      // The std::string around "<" makes + append the digits; a bare literal plus a char would
      // move a pointer instead. ESC, 0x1b, comes out as <1b>, a notation that cannot be mistaken
      // for the \x1b the code under test writes.
      wynik += std::string("<") + cyfry[znak >> 4] + cyfry[znak & 0xf] + ">";
    } else {
      wynik += static_cast<char>(znak);
    }
  }
  return wynik + "\"";
}

std::string Spacje(std::size_t ile) { return std::string(ile, ' '); }

// ---------------------------------------------------------------------------------------------
// Wypisz_linie_z_karetka

struct Linia {
  const char* nazwa;
  const char* lokalizacja;
  std::string linia;
  // Counts bytes of the raw line from 1, while karetka counts columns of the shown line from 0. In
  // "a\tb" the b is byte 3, but the tab before it is shown as the four columns \x09, so the caret
  // goes to column 1 + 4 = 5.
  int kolumna;
  std::string widoczna;  // the line as shown
  std::size_t karetka;   // the caret's column, from 0
};

// The same bytes need different carets in the two locales. In the Polish title, column 9 is the
// space after eight bytes. In UTF-8 these are five characters, so the caret is at 5; in C each
// byte stands alone and 0x81 becomes a four-column escape, giving 7 + 4 = 11. A column inside a
// shown character points at its start, but inside an escaped one at that byte's own escape.
// Literals are split, as in "\xb3" "d", where the next letter would otherwise be read as another
// hex digit.
const Linia linie[] = {
    {"ASCII, the caret inside", "C", "<2x", 3, "<2x", 2},
    {"the first column", utf8, "<2x", 1, "<2x", 0},
    {"a column below 1", "C", "<2x", 0, "<2x", 0},
    {"the column just past the end", "C", "<2x", 4, "<2x", 3},
    {"a column far past the end", utf8, "<2x", 40, "<2x", 3},
    {"an empty line", utf8, "", 1, "", 0},
    {"a tab before the column", "C", "a\tb", 3, "a\\x09b", 5},
    {"the column on a tab", utf8, "a\tb", 2, "a\\x09b", 1},
    {"a carriage return at the end", utf8, "<Definicja_obiektu>\r", 20, "<Definicja_obiektu>\\x0d", 19},
    {"after a carriage return", "C", "ab\r", 4, "ab\\x0d", 6},
    {"NUL", utf8, std::string("<2\0x", 4), 4, "<2\\x00x", 6},
    {"ESC and BEL", utf8, "\x1b]0;t\x07x", 7, "\\x1b]0;t\\x07x", 12},
    {"DEL", "C", "a\x7f" "b", 3, "a\\x7fb", 5},
    {"a byte order mark at 1:1 in UTF-8", utf8, "\xef\xbb\xbf<D", 1, "\\xef\\xbb\\xbf<D", 0},
    {"a byte order mark at 1:1 in C", "C", "\xef\xbb\xbf<D", 1, "\\xef\\xbb\\xbf<D", 0},
    {"after a byte order mark", "C", "\xef\xbb\xbf<D", 4, "\\xef\\xbb\\xbf<D", 12},
    {"inside a byte order mark", utf8, "\xef\xbb\xbf<D", 2, "\\xef\\xbb\\xbf<D", 4},
    {"a Polish title in UTF-8", utf8, "<\xc5\x81\xc3\xb3" "d\xc5\xba i okolice<x", 9,
     "<\xc5\x81\xc3\xb3" "d\xc5\xba i okolice<x", 5},
    {"a Polish title in C", "C", "<\xc5\x81\xc3\xb3" "d\xc5\xba i okolice<x", 9,
     "<\xc5\\x81\xc3\xb3" "d\xc5\xba i okolice<x", 11},
    {"the column on the second byte of a character", utf8, "<\xc5\x81x", 3, "<\xc5\x81x", 1},
    {"a zero-width space", utf8, "a\xe2\x80\x8b" "b", 5, "a\\xe2\\x80\\x8bb", 13},
    {"a right-to-left override", utf8, "a\xe2\x80\xae" "b", 5, "a\\xe2\\x80\\xaeb", 13},
    {"a right-to-left override in C", "C", "a\xe2\x80\xae" "b", 5, "a\\xe2\\x80\\xaeb", 13},
    {"C1 in UTF-8", utf8, "\xc2\x9b" "2J", 3, "\\xc2\\x9b2J", 8},
    {"C1 in C", "C", "\xc2\x9b" "2J", 3, "\xc2\\x9b" "2J", 5},
    {"a byte that is no UTF-8", utf8, "a\xff" "b", 3, "a\\xffb", 5},
    {"the same byte in C", "C", "a\xff" "b", 3, "a\xff" "b", 2},
    {"a character cut by the end of the line", utf8, "ab\xc5", 3, "ab\\xc5", 2},
};

TEST(LiniaZKaretkaTest, ShowsTheLineAsTheTerminalMayAndTheCaretUnderTheColumnsCharacter) {
  for (const Linia& c : linie) {
    const Lokalizacja lokalizacja(c.lokalizacja);
    // A missing locale drops one row and goes on. GTEST_SKIP here would leave the whole test, and
    // the "C" rows after it would not run.
    if (!lokalizacja.Jest()) {
      std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << c.nazwa << '\n';
      continue;
    }
    std::ostringstream wy;
    Wypisz_linie_z_karetka(wy, c.linia, c.kolumna, false);
    // The caret line is padded with plain spaces, one for each shown column before the caret, so
    // it lines up with the escaped text and not with the raw bytes.
    const std::string oczekiwane = c.widoczna + "\n" + Spacje(c.karetka) + "^\n";
    EXPECT_EQ(wy.str(), oczekiwane) << c.nazwa << ": " << Widoczny(wy.str()) << " for " << Widoczny(oczekiwane);
  }
}

TEST(LiniaZKaretkaTest, ColourWrapsTheCaretAlone) {
  std::ostringstream wy;
  // Column 4 is the x. Before it stand "<2" and the four columns of the escaped ESC, hence six
  // spaces. The colour starts after the padding and is reset before the newline, and the ESC from
  // the line itself appears as text, so the terminal acts on the caret's own sequences alone.
  Wypisz_linie_z_karetka(wy, "<2\x1bx", 4, true);
  EXPECT_EQ(wy.str(), "<2\\x1bx\n      \033[01;32m^\033[m\n");
}

// A long line: 80 columns at most, the caret's included, the cut ends shown as "...".
std::string Cyfry(std::size_t ile) {
  std::string tekst;
  // The digits repeat every ten characters, so a cut that is off by one shows in the compared
  // text, which a run of one letter would hide inside the line.
  for (std::size_t i = 0; i < ile; ++i) tekst += static_cast<char>('0' + i % 10);
  return tekst;
}

// The columns mean the same as in Linia. No locale is set for these rows, because their texts are
// digits and \x01 bytes.
struct Dluga {
  const char* nazwa;
  std::string linia;
  int kolumna;
  std::string widoczna;
  std::size_t karetka;
};

TEST(LiniaZKaretkaTest, ALongLineIsCutAroundTheCaret) {
  const std::string dwiescie = Cyfry(200);
  const std::string sterujace(100, '\x01');
  std::string ucieczki;  // \x01 eighteen times: the escapes that lie wholly in the window
  for (int i = 0; i < 18; ++i) ucieczki += "\\x01";
  // For column 101 of 200 the text kept starts at index 63, so the caret stands at 3 + (100 - 63)
  // = 40, and 3 + 74 + 3 fills 80 columns. A caret past the end needs a column of its own, which
  // is why 80 characters fit with the caret at 1 but are cut with it at 81. In the escapes row the
  // caret belongs at column 196 of the escaped line and the first whole escape kept starts at 160,
  // so it lands at 3 + 36 = 39; the line is 78 wide because split escapes are dropped.
  const Dluga przypadki[] = {
      {"80 columns with the caret: not cut", Cyfry(79), 80, Cyfry(79), 79},
      {"80 columns of text: not cut", Cyfry(80), 1, Cyfry(80), 0},
      {"80 columns of text and the caret after them", Cyfry(80), 81, "..." + Cyfry(80).substr(4), 79},
      {"the caret at the start", dwiescie, 1, dwiescie.substr(0, 77) + "...", 0},
      {"the caret near the start", dwiescie, 30, dwiescie.substr(0, 77) + "...", 29},
      {"the caret in the middle", dwiescie, 101, "..." + dwiescie.substr(63, 74) + "...", 40},
      {"the caret on the last character", dwiescie, 200, "..." + dwiescie.substr(123), 79},
      {"the caret past the end", dwiescie, 201, "..." + dwiescie.substr(124), 79},
      {"escapes cut where they would be split", sterujace, 50, "..." + ucieczki + "...", 39},
  };
  for (const Dluga& c : przypadki) {
    std::ostringstream wy;
    Wypisz_linie_z_karetka(wy, c.linia, c.kolumna, false);
    const std::string oczekiwane = c.widoczna + "\n" + Spacje(c.karetka) + "^\n";
    EXPECT_EQ(wy.str(), oczekiwane) << c.nazwa;
    // The output is ASCII here, so the position of the first newline equals the width of the shown
    // line. This ties the literal 80s of the table to szerokosc_linii; with no newline at all,
    // find gives npos and the check fails.
    const std::size_t koniec = wy.str().find('\n');
    EXPECT_LE(koniec, szerokosc_linii) << c.nazwa;
  }
}

// ---------------------------------------------------------------------------------------------
// Wypisz_widoczne: the format characters, at the edges of their ranges.

struct Widoczny_znak {
  const char* nazwa;
  std::string znak;
  bool ukryty;  // shown as escapes in UTF-8
};

// Rows come from both sides of a range's edge, so a bound moved by one fails. U+2064 and U+2066
// are escaped while U+2065 between them is not, and their encodings differ in the last byte alone:
// a4, a5, a6.
const Widoczny_znak znaki_formatu[] = {
    {"U+200A hair space", "\xe2\x80\x8a", false},
    {"U+200B zero width space", "\xe2\x80\x8b", true},
    {"U+200F right-to-left mark", "\xe2\x80\x8f", true},
    {"U+2010 hyphen", "\xe2\x80\x90", false},
    {"U+2029 paragraph separator", "\xe2\x80\xa9", false},
    {"U+202A left-to-right embedding", "\xe2\x80\xaa", true},
    {"U+202E right-to-left override", "\xe2\x80\xae", true},
    {"U+202F narrow no-break space", "\xe2\x80\xaf", false},
    {"U+205F medium mathematical space", "\xe2\x81\x9f", false},
    {"U+2060 word joiner", "\xe2\x81\xa0", true},
    {"U+2064 invisible plus", "\xe2\x81\xa4", true},
    {"U+2065, between the two ranges", "\xe2\x81\xa5", false},
    {"U+2066 left-to-right isolate", "\xe2\x81\xa6", true},
    {"U+2069 pop directional isolate", "\xe2\x81\xa9", true},
    {"U+206A", "\xe2\x81\xaa", false},
    {"U+FEFE", "\xef\xbb\xbe", false},
    {"U+FEFF byte order mark", "\xef\xbb\xbf", true},
};

TEST(WidoczneTest, FormatCharactersAreEscapedEvenInUtf8AndTheirNeighboursAreNot) {
  const Lokalizacja lokalizacja(utf8);
  // Here the whole test is skipped, since each row depends on UTF-8.
  if (!lokalizacja.Jest()) GTEST_SKIP() << utf8 << " is not installed";
  for (const Widoczny_znak& c : znaki_formatu) {
    std::ostringstream wy;
    // The letters on both sides show that the escape takes in the character's own bytes and
    // nothing next to them.
    const std::string tekst = "a" + c.znak + "b";
    Wypisz_widoczne(wy, tekst.data(), tekst.size());
    std::string oczekiwane = tekst;
    if (c.ukryty) {
      static const char cyfry[] = "0123456789abcdef";
      oczekiwane = "a";
      for (unsigned char bajt : c.znak) oczekiwane += std::string("\\x") + cyfry[bajt >> 4] + cyfry[bajt & 0xf];
      oczekiwane += "b";
    }
    EXPECT_EQ(wy.str(), oczekiwane) << c.nazwa;
  }
}

// Wypisz_widoczne must leave a backslash alone. If it escaped that too, a message already holding
// \x1b would change again on a second pass.
TEST(WidoczneTest, TextAlreadyShownSafeComesOutUnchanged) {
  // What a message of the check holds: escapes already made, printable characters of the locale.
  const struct {
    const char* lokalizacja;
    std::string tekst;
  } przypadki[] = {
      {utf8, "unexpected \"\\x1b[2J\": the line is written back as \"<2\""},
      {utf8, "the title \"\xc5\x81\xc3\xb3" "d\xc5\xba\""},
      {"C", "the title \"\xc5\\x81\xc3\xb3" "d\xc5\xba\""},
  };
  for (const auto& c : przypadki) {
    const Lokalizacja lokalizacja(c.lokalizacja);
    if (!lokalizacja.Jest()) continue;
    std::ostringstream wy;
    Wypisz_widoczne(wy, c.tekst.data(), c.tekst.size());
    EXPECT_EQ(wy.str(), c.tekst) << c.lokalizacja;
  }
}

// ---------------------------------------------------------------------------------------------
// Wypisz_json

struct Json {
  const char* nazwa;
  std::string tekst;
  // The expected text has no surrounding quotes; the caller of Wypisz_json has to supply them.
  std::string zapis;
};

const Json jsony[] = {
    {"plain text", "zly.txt", "zly.txt"},
    {"a quote and a backslash", "a\"b\\c", "a\\\"b\\\\c"},
    {"C0 controls", "\x01\n\t\x1f", "\\u0001\\u000a\\u0009\\u001f"},
    {"NUL", std::string("a\0b", 3), "a\\u0000b"},
    {"DEL", "\x7f", "\\u007f"},
    {"C1 controls", "\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009b\\u009f"},
    {"U+00A0, the first after C1", "\xc2\xa0", "\xc2\xa0"},
    {"Polish letters", "\xc5\x82\xc3\xb3\xc5\xba", "\xc5\x82\xc3\xb3\xc5\xba"},
    {"a character of four bytes", "\xf0\x9f\x93\x9a", "\xf0\x9f\x93\x9a"},
    {"the format characters", "\xe2\x80\x8b\xe2\x80\xae\xef\xbb\xbf", "\\u200b\\u202e\\ufeff"},
    {"a stray byte", "a\xff" "b", "a\\\\xffb"},
    {"a continuation byte alone", "\x80", "\\\\x80"},
    {"an overlong slash", "\xc0\xaf", "\\\\xc0\\\\xaf"},
    {"an overlong three-byte form", "\xe0\x80\xaf", "\\\\xe0\\\\x80\\\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\\\xed\\\\xa0\\\\x80"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\\\xf4\\\\x90\\\\x80\\\\x80"},
    {"a character cut by the end", "a\xe2\x82", "a\\\\xe2\\\\x82"},
    {"a character cut by another", "\xe2\x82" "a", "\\\\xe2\\\\x82a"},
};

TEST(JsonTest, WritesValidUtf8WithControlCharactersEscaped) {
  // The same in every locale: JSON is UTF-8 whatever the terminal's character set.
  for (const char* nazwa_lokalizacji : {"C", utf8}) {
    const Lokalizacja lokalizacja(nazwa_lokalizacji);
    if (!lokalizacja.Jest()) continue;
    for (const Json& c : jsony) {
      std::ostringstream wy;
      // The length is passed explicitly, so the NUL row is written whole instead of ending at its
      // second byte.
      Wypisz_json(wy, c.tekst.data(), c.tekst.size());
      EXPECT_EQ(wy.str(), c.zapis) << c.nazwa << " in " << nazwa_lokalizacji << ": " << Widoczny(wy.str());
    }
  }
}

}  // namespace
