// The console's rule of printable text, by the locale's character set: the classifier others
// escape with, and the filter of a terminal's output fed in pieces, a character split between
// two of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "konsola.h"
#include "wsparcie.h"

namespace {

const char* const utf8 = "C.UTF-8";

// Control characters and bytes above 0x7e spelled out, for failure messages.
std::string Widoczny(const std::string& tekst) {
  std::ostringstream wynik;
  for (const unsigned char znak : tekst) {
    if (znak < 0x20 || znak >= 0x7f) {
      wynik << "\\x" << std::hex << static_cast<int>(znak) << std::dec;
    } else {
      wynik << znak;
    }
  }
  return "\"" + wynik.str() + "\"";
}

// ---------------------------------------------------------------------------------------------
// Dlugosc_drukowalnego

struct Klasyfikacja {
  const char* nazwa;
  const char* lokalizacja;
  std::string tekst;
  std::size_t dlugosc;  // expected
};

const Klasyfikacja klasyfikacje[] = {
    {"an ASCII letter", "C", "ab", 1},
    {"a space", "C", " ", 1},
    {"a tilde", utf8, "~", 1},
    {"the newline", utf8, "\n", 0},
    {"a tab", "C", "\t", 0},
    {"ESC", utf8, "\033[2J", 0},
    {"NUL", "C", std::string(1, '\0'), 0},
    {"DEL", utf8, "\x7f", 0},
    {"an empty text", utf8, "", 0},
    // Outside UTF-8: one byte, hidden from 0x80 to 0x9f.
    {"0x80 outside UTF-8", "C", "\x80", 0},
    {"0x9f outside UTF-8", "C", "\x9f", 0},
    {"0xa0 outside UTF-8", "C", "\xa0", 1},
    {"0xff outside UTF-8", "C", "\xff", 1},
    {"the lead byte of l with a stroke outside UTF-8", "C", "\xc5\x82", 1},
    {"its second byte, C1 outside UTF-8", "C", "\x82", 0},
    // In UTF-8: whole characters, from U+00A0 to U+10FFFF, surrogates left out.
    {"l with a stroke", utf8, "\xc5\x82x", 2},
    {"s with an acute", utf8, "\xc5\x9b", 2},
    {"U+00A0, the first after C1", utf8, "\xc2\xa0", 2},
    {"the euro sign", utf8, "\xe2\x82\xac", 3},
    {"U+0800, the first of three bytes", utf8, "\xe0\xa0\x80", 3},
    {"U+D7FF, before the surrogates", utf8, "\xed\x9f\xbf", 3},
    {"U+E000, after them", utf8, "\xee\x80\x80", 3},
    {"an emoji", utf8, "\xf0\x9f\x98\x80", 4},
    {"U+10000, the first of four bytes", utf8, "\xf0\x90\x80\x80", 4},
    {"U+10FFFF, the last code point", utf8, "\xf4\x8f\xbf\xbf", 4},
    {"U+0080, the first C1", utf8, "\xc2\x80", 0},
    {"U+009B, CSI", utf8, "\xc2\x9b", 0},
    {"U+009F, the last C1", utf8, "\xc2\x9f", 0},
    {"an overlong '/' of two bytes", utf8, "\xc0\xaf", 0},
    {"an overlong of 0xc1", utf8, "\xc1\xbf", 0},
    {"an overlong of three bytes", utf8, "\xe0\x9f\xbf", 0},
    {"an overlong of four bytes", utf8, "\xf0\x8f\xbf\xbf", 0},
    {"a surrogate", utf8, "\xed\xa0\x80", 0},
    {"the last surrogate", utf8, "\xed\xbf\xbf", 0},
    {"U+110000, above the last code point", utf8, "\xf4\x90\x80\x80", 0},
    {"0xf5, no lead byte", utf8, "\xf5\x80\x80\x80", 0},
    {"0xff", utf8, "\xff", 0},
    {"a continuation byte alone", utf8, "\x82", 0},
    {"a lead byte before a letter", utf8, "\xc5x", 0},
    {"a lead byte before another", utf8, "\xc5\xc5\x82", 0},
    {"a character cut short by a letter", utf8, "\xe2\x82x", 0},
    {"a character cut short by the text's end", utf8, "\xf0\x9f\x98", 0},
};

TEST(DlugoscDrukowalnegoTest, GivesTheLengthOfThePrintableCharacterOrZero) {
  for (const Klasyfikacja& c : klasyfikacje) {
    const Lokalizacja lokalizacja(c.lokalizacja);
    if (!lokalizacja.Jest()) {
      std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << c.nazwa << '\n';
      continue;
    }
    EXPECT_EQ(Dlugosc_drukowalnego(c.tekst.data(), c.tekst.size()), c.dlugosc)
        << c.nazwa << " in " << c.lokalizacja << ": " << Widoczny(c.tekst);
  }
}

TEST(DlugoscDrukowalnegoTest, LooksNoFurtherThanTheLengthItIsGiven) {
  const Lokalizacja lokalizacja(utf8);
  if (!lokalizacja.Jest()) GTEST_SKIP() << utf8 << " is not installed";
  const std::string euro = "\xe2\x82\xac";
  EXPECT_EQ(Dlugosc_drukowalnego(euro.data(), 3), 3u);
  EXPECT_EQ(Dlugosc_drukowalnego(euro.data(), 2), 0u);
  EXPECT_EQ(Dlugosc_drukowalnego(euro.data(), 1), 0u);
  EXPECT_EQ(Dlugosc_drukowalnego("a", 0), 0u);
}

// ---------------------------------------------------------------------------------------------
// The filter of Wyjscie_konsoli, which only a terminal as standard output gets.

// Makes the filter for std::cout as a program on a terminal gets it, in front of a string: with
// a pseudo-terminal as standard output while Wyjscie_konsoli looks, in the locale named.
class Filtr {
 public:
  explicit Filtr(const char* nazwa) : lokalizacja(nazwa) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    const int stdout_zapisane = dup(STDOUT_FILENO);
    dup2(slave, STDOUT_FILENO);
    filtr = Wyjscie_konsoli(&cel);
    dup2(stdout_zapisane, STDOUT_FILENO);
    for (const int fd : {stdout_zapisane, slave, master}) close(fd);
    if (filtr == &cel) throw std::runtime_error("the terminal got no filter");
  }
  // A tail the case left goes to the string before it goes.
  ~Filtr() { filtr->pubsync(); }
  Filtr(const Filtr&) = delete;
  Filtr& operator=(const Filtr&) = delete;

  bool Jest() const { return lokalizacja.Jest(); }
  std::streambuf& operator*() const { return *filtr; }
  std::string Tekst() const { return cel.str(); }
  std::stringbuf& Cel() { return cel; }

 private:
  Lokalizacja lokalizacja;
  std::stringbuf cel;
  std::streambuf* filtr = nullptr;
};

struct Kawalki {
  const char* nazwa;
  const char* lokalizacja;
  std::vector<std::string> kawalki;  // written in turn, each with one sputn
  std::vector<std::string> po;       // what the string holds after each piece
  std::string po_oproznieniu;        // and after the flush at the end
};

const Kawalki kawalki[] = {
    {"l with a stroke split after its lead byte", utf8, {"a\xc5", "\x82z"}, {"a", "a\xc5\x82z"}, "a\xc5\x82z"},
    {"the euro sign split after two bytes", utf8, {"\xe2\x82", "\xac"}, {"", "\xe2\x82\xac"}, "\xe2\x82\xac"},
    {"an emoji byte by byte", utf8, {"\xf0", "\x9f", "\x98", "\x80!"},
     {"", "", "", "\xf0\x9f\x98\x80!"}, "\xf0\x9f\x98\x80!"},
    {"CSI split after its lead byte", utf8, {"\xc2", "\x9b?25l"}, {"", "???25l"}, "???25l"},
    {"a lead byte the next piece does not continue", utf8, {"x\xc5", "y"}, {"x", "x?y"}, "x?y"},
    {"a lead byte before a newline", utf8, {"\xc5", "\n"}, {"", "?\n"}, "?\n"},
    {"a tail still incomplete at the flush", utf8, {"x\xe2\x82"}, {"x"}, "x??"},
    {"a piece of a lone lead byte at the flush", utf8, {"ab", "\xf0"}, {"ab", "ab"}, "ab?"},
    {"whole characters in one piece, nothing held", utf8, {"\xc5\x82\xc5\x9b\n"},
     {"\xc5\x82\xc5\x9b\n"}, "\xc5\x82\xc5\x9b\n"},
    {"control characters", utf8, {"\033[2J\a\t\x7f\n"}, {"?[2J???\n"}, "?[2J???\n"},
    // Outside UTF-8 nothing is held: each byte is judged alone.
    {"l with a stroke split in C", "C", {"a\xc5", "\x82z"}, {"a\xc5", "a\xc5?z"}, "a\xc5?z"},
    {"one-byte CSI in C", "C", {"\x9b?25l\x9d"}, {"??25l?"}, "??25l?"},
};

TEST(FiltrKonsoliTest, ACharacterSplitBetweenPiecesIsJudgedWhole) {
  for (const Kawalki& c : kawalki) {
    Filtr filtr(c.lokalizacja);
    if (!filtr.Jest()) {
      std::cerr << "skipped (" << c.lokalizacja << " is not installed): " << c.nazwa << '\n';
      continue;
    }
    for (std::size_t i = 0; i < c.kawalki.size(); ++i) {
      const std::string& kawalek = c.kawalki[i];
      EXPECT_EQ((*filtr).sputn(kawalek.data(), static_cast<std::streamsize>(kawalek.size())),
                static_cast<std::streamsize>(kawalek.size()))
          << c.nazwa << ", piece " << i;
      EXPECT_EQ(Widoczny(filtr.Tekst()), Widoczny(c.po[i])) << c.nazwa << ", after piece " << i;
    }
    EXPECT_EQ((*filtr).pubsync(), 0) << c.nazwa;
    EXPECT_EQ(Widoczny(filtr.Tekst()), Widoczny(c.po_oproznieniu)) << c.nazwa << ", after the flush";
  }
}

// std::cout's single characters come one by one, through overflow: the same rule.
TEST(FiltrKonsoliTest, CharactersPutOneByOneAreJudgedAsAPieceWouldBe) {
  Filtr filtr(utf8);
  if (!filtr.Jest()) GTEST_SKIP() << utf8 << " is not installed";
  std::ostream wy(&*filtr);
  for (const char znak : std::string("\xc5\x82\xc2\x9b\xe2\x82\xac\xc5")) wy.put(znak);
  EXPECT_EQ(Widoczny(filtr.Tekst()), Widoczny("\xc5\x82??\xe2\x82\xac"));
  wy << std::endl;  // the lead byte before the newline, then the flush
  EXPECT_EQ(Widoczny(filtr.Tekst()), Widoczny("\xc5\x82??\xe2\x82\xac?\n"));
  EXPECT_TRUE(wy.good());
}

// A long piece goes on whole, its characters judged across the filter's own chunks.
TEST(FiltrKonsoliTest, APieceLongerThanTheFiltersChunkLosesNothing) {
  Filtr filtr(utf8);
  if (!filtr.Jest()) GTEST_SKIP() << utf8 << " is not installed";
  std::string tekst;
  std::string widoczny;
  for (int i = 0; i < 300; ++i) {
    tekst += i % 3 == 0 ? "\xe2\x82\xac" : i % 3 == 1 ? "\xc2\x9b" : "a";
    widoczny += i % 3 == 0 ? "\xe2\x82\xac" : i % 3 == 1 ? "??" : "a";
  }
  for (const std::size_t poczatek : {std::size_t{0}, std::size_t{1}}) {
    filtr.Cel().str("");
    const std::string kawalek = tekst.substr(poczatek) + "\n";
    EXPECT_EQ((*filtr).sputn(kawalek.data(), static_cast<std::streamsize>(kawalek.size())),
              static_cast<std::streamsize>(kawalek.size()));
    // From its second byte on, the text begins with a continuation byte: one '?'.
    EXPECT_EQ(filtr.Tekst(), (poczatek == 0 ? widoczny : "??" + widoczny.substr(3)) + "\n") << poczatek;
  }
}

}  // namespace
