// Token primitives of the object file and the base template operations.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "form_ob.h"
#include "form_tob.h"
#include "wsparcie.h"

namespace {

using F = Format_obiektow;

std::string Reszta(std::istream& we) {
  we.clear();
  std::string reszta;
  std::getline(we, reszta, '\0');
  return reszta;
}

std::string Tekst(const std::unique_ptr<char[]>& tekst) { return tekst ? tekst.get() : "(null)"; }

TEST(ZapisTest, PrimitivesWriteTheirTokensExactly) {
  struct Przypadek {
    const char* nazwa;
    void (*zapis)(std::ostream&);
    const char* wynik;
  };
  const Przypadek przypadki[] = {
      {"label", [](std::ostream& w) { F::Zachowaj_etykiete(w, "Kod_klasy"); }, "<Kod_klasy>"},
      {"value text", [](std::ostream& w) { F::Zachowaj_nazwe(w, "TKol1"); }, "TKol1\n"},
      {"header", [](std::ostream& w) { F::Zachowaj_naglowek(w, "Nazwa_klasy", "TTytul"); },
       "<Nazwa_klasy>TTytul\n"},
      {"ID -1", [](std::ostream& w) { F::Zachowaj_ID(w, -1); }, "<id>-1\n"},
      {"ID 0", [](std::ostream& w) { F::Zachowaj_ID(w, 0); }, "<id>0\n"},
      {"ID 32767", [](std::ostream& w) { F::Zachowaj_ID(w, 32767); }, "<id>32767\n"},
      {"ID -32768", [](std::ostream& w) { F::Zachowaj_ID(w, -32768); }, "<id>-32768\n"},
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
  const Przypadek przypadki[] = {
      {"value and newline", "Tablica_obiektow\n<Tablica_obiektow>", "Tablica_obiektow", "<Tablica_obiektow>"},
      {"label follows at once", "<Tablica_obiektow>", "", "<Tablica_obiektow>"},
      {"only one newline dropped", "abc\n\n<x", "abc\n", "<x"},
      {"carriage return kept", "abc\r\n<x", "abc\r", "<x"},
      {"cut after 79 characters", dluga + "\n<", std::string(79, 'b'), std::string(21, 'b') + "\n<"},
      {"end of input", "", "", ""},
      {"text up to the end of input", "abc", "abc", ""},
  };
  for (const Przypadek& c : przypadki) {
    std::istringstream wejscie(c.wejscie);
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
  std::istringstream zla("xInna>TTytul\n<x");
  EXPECT_EQ(Tekst(F::Odtworz_naglowek(zla, "Nazwa_klasy")), "xInna>TTytul");
  EXPECT_EQ(Reszta(zla), "<x");
}

TEST(RamkaTest, BaseTemplateWritesTheFrameAndReadsItBackWhole) {
  Format_obiektow format;
  std::ostringstream wyjscie;
  format.Zachowaj(wyjscie);
  EXPECT_EQ(wyjscie.str(), "<Definicja_obiektu>\n<\\Definicja_obiektu>\n");
  std::istringstream wejscie(wyjscie.str() + "<Dalej>");
  format.Odtworz(wejscie, nullptr);
  EXPECT_EQ(Reszta(wejscie), "<Dalej>");
}

// Reaches the protected readers.
struct Czytnik : Format_obiektow {
  using Format_obiektow::Odtworz_atrybut_liczbowy;
  using Format_obiektow::Odtworz_slowo;
  using Format_obiektow::Odtworz_znak;
  using Format_obiektow::Pomin_nazwe_klasy;
};

// Reads one copy's definition as the object table does, and the table entry after it, recording
// every token and the stream's state after it; then what the stream has left.
std::vector<std::string> Tokeny(std::istream& we) {
  std::vector<std::string> tokeny;
  const auto zapisz = [&](const std::string& token) {
    tokeny.push_back(token + " " + std::to_string(we.rdstate()));
  };
  std::int16_t numer = 0;
  Czytnik::Odtworz_poczatek_def(we);
  zapisz("def");
  zapisz(Tekst(Czytnik::Odtworz_nazwe_klasy(we)));
  zapisz(std::to_string(Czytnik::Odtworz_etykiete(we, "Obiekt_ID")));
  zapisz(std::to_string(Czytnik::Odtworz_ID(we)));
  zapisz(std::to_string(Czytnik::Odtworz_atrybut_liczbowy(we, numer)) + "/" + std::to_string(numer));
  zapisz(std::to_string(Czytnik::Odtworz_etykiete(we, "TTytul")));
  zapisz(std::to_string(Czytnik::Odtworz_ID(we)));
  zapisz(std::to_string(Czytnik::Odtworz_etykiete(we, "TWypozyczenie")));
  zapisz(std::to_string(Czytnik::Odtworz_ID(we)));
  Czytnik::Odtworz_koniec_def(we);
  zapisz("end");
  zapisz(std::to_string(Czytnik::Odtworz_etykiete(we, "Kod_klasy")));
  char slowo[20];
  Czytnik::Odtworz_slowo(we, slowo, sizeof slowo);
  zapisz(slowo);
  zapisz(Tekst(Czytnik::Odtworz_nazwe(we)));
  Czytnik::Pomin_nazwe_klasy(we);
  zapisz("skipped");
  zapisz(std::to_string(Czytnik::Odtworz_znak(we)));
  tokeny.push_back(Reszta(we));
  return tokeny;
}

TEST(BuforTest, ReadersTakeTheSameTokensWhateverPartOfTheTextTheGetAreaHolds) {
  const std::string dluga(100, 'x');
  const std::string kopia =
      "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>12\n<-7\n<TTytul><id>6\n"
      "<TWypozyczenie><id>-1\n<\\Definicja_obiektu>\n";
  struct Przypadek {
    const char* nazwa;
    std::string tekst;
  };
  const Przypadek przypadki[] = {
      {"labels that match", kopia + "<Kod_klasy>3\n  Tytul1 \n<Nazwa_klasy>TKol1\n"},
      {"labels that do not", "<Definicja>\n<Klasa>TPozycja\n<ID><id>12\n<-7\n<Tytul><id>6\n<x>\n"},
      {"texts and labels cut at 79 characters",
       "<" + dluga + ">\n<Nazwa_klasy>" + dluga + "\n<Obiekt_ID><id>" + dluga + "\n<" + dluga + "\n"},
      {"a word longer than its field", kopia + "<Kod_klasy>\n" + dluga + " " + dluga + "<x"},
      {"cut in the middle of a label", kopia.substr(0, 52)},
      {"cut in the middle of the last label", kopia + "<Kod_kl"},
      {"cut in the middle of a label after a number", kopia.substr(0, 67)},
      {"cut in the middle of a number", kopia.substr(0, 63)},
      {"cut in the middle of an ID", kopia.substr(0, 58)},
      {"empty", ""},
  };
  for (const Przypadek& c : przypadki) {
    std::istringstream caly(c.tekst);  // the whole text in its get area
    const std::vector<std::string> oczekiwane = Tokeny(caly);
    for (std::size_t porcja : {1, 2, 3, 5, 8}) {
      Bufor_porcjami bufor(c.tekst, porcja);
      std::istream we(&bufor);
      EXPECT_EQ(Tokeny(we), oczekiwane) << c.nazwa << ", " << porcja << " characters at a time";
    }
  }
}

// Reaches the readers of a stretch of tokens.
struct Czytnik_odcinkow : Format_obiektow {
  using Format_obiektow::Odtworz_etykiete_i_ID;
  using Format_obiektow::Odtworz_poczatek_z_ID;
  using Format_obiektow::Odtworz_slowa;
  using Format_obiektow::Odtworz_slowo;
  using Format_obiektow::Odtworz_znak;
  using Format_obiektow::Pomin_nazwe_klasy;
};
using C = Czytnik_odcinkow;

// What a read left: the state, what the stream has left, and the values read.
std::string Stan(std::istream& we, const std::string& wartosci) {
  const std::string stan = std::to_string(we.rdstate());
  return stan + " [" + wartosci + "] " + Reszta(we);
}

// A stretch read by one reader, and the token readers it stands for, one by one.
struct Odcinek {
  const char* nazwa;
  std::string tekst;  // as the writer writes it
  std::string (*razem)(std::istream&);
  std::string (*po_kolei)(std::istream&);
  std::vector<std::string> inne;  // texts that differ from it in what a character cannot show
};

const Odcinek odcinki[] = {
    {"the head of a definition", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>-12\n<5\n",
     [](std::istream& we) {
       std::int16_t id = 77;
       const int wynik = C::Odtworz_poczatek_z_ID(we, id);
       return std::to_string(wynik) + " " + std::to_string(id);
     },
     [](std::istream& we) {
       C::Odtworz_poczatek_def(we);
       C::Pomin_nazwe_klasy(we);
       if (!C::Odtworz_etykiete(we, Etykieta::Obiekt_ID)) return std::string("0 77");
       return "1 " + std::to_string(C::Odtworz_ID(we));
     },
     {}},
    {"a link", "<TWypozyczenie><id>32767\n<\\Definicja_obiektu>\n",
     [](std::istream& we) {
       std::int16_t id = 77;
       const int wynik = C::Odtworz_etykiete_i_ID(we, "TWypozyczenie", id);
       return std::to_string(wynik) + " " + std::to_string(id);
     },
     [](std::istream& we) {
       if (!C::Odtworz_etykiete(we, "TWypozyczenie")) return std::string("0 77");
       return "1 " + std::to_string(C::Odtworz_ID(we));
     },
     {"<TWypozyczenie><id>-40000\n<"}},
    {"a section of three words", "<Lalka\n\tPrus \n83-240-0123456789012345\n<\\Definicja_obiektu>\n",
     [](std::istream& we) {
       char pola[3][8] = {"a", "b", "c"};
       char* const wskazniki[] = {pola[0], pola[1], pola[2]};
       C::Odtworz_slowa(we, wskazniki, 3, 8);
       return std::string(pola[0]) + "|" + pola[1] + "|" + pola[2];
     },
     [](std::istream& we) {
       char pola[3][8] = {"a", "b", "c"};
       C::Odtworz_znak(we);
       for (char* pole : pola) C::Odtworz_slowo(we, pole, 8);
       C::Odtworz_znak(we);
       return std::string(pola[0]) + "|" + pola[1] + "|" + pola[2];
     },
     {}},
};

TEST(OdcinekTest, AStretchReadInOnePassLeavesWhatItsTokenReadersLeave) {
  for (const Odcinek& o : odcinki) {
    // The stretch as written, every prefix of it, and each character replaced in turn.
    std::vector<std::string> teksty;
    for (std::size_t n = 0; n <= o.tekst.size(); ++n) teksty.push_back(o.tekst.substr(0, n));
    for (std::size_t i = 0; i < o.tekst.size(); ++i) {
      for (char znak : {'x', '<', '>', '\n', ' ', '-', '9'}) {
        std::string tekst = o.tekst;
        tekst[i] = znak;
        teksty.push_back(tekst);
      }
    }
    const std::string dluga(90, 'n');
    teksty.push_back(o.tekst.substr(0, 14) + dluga + o.tekst.substr(14));  // texts cut at 79
    teksty.insert(teksty.end(), o.inne.begin(), o.inne.end());
    for (const std::string& tekst : teksty) {
      std::istringstream wzor(tekst);
      const std::string oczekiwany = Stan(wzor, o.po_kolei(wzor));
      for (std::size_t porcja : {std::size_t{1}, std::size_t{3}, std::size_t{8}, tekst.size() + 1}) {
        Bufor_porcjami bufor(tekst, porcja);
        bufor.sgetc();  // the get area filled, as a read buffer's is after a refill
        std::istream we(&bufor);
        EXPECT_EQ(Stan(we, o.razem(we)), oczekiwany)
            << o.nazwa << ": " << tekst << " (" << porcja << " characters at a time)";
      }
    }
  }
}

// Reaches the protected attribute readers.
struct Format_liczbowy : Format_obiektow {
  using Format_obiektow::Odtworz_atrybut_liczbowy;
};

TEST(LiczbaTest, ANumberThatIsNotThereIsSkippedButABadStreamStaysBad) {
  std::int16_t liczba = 5;
  std::istringstream brak("<-\n<x");
  EXPECT_EQ(Format_liczbowy::Odtworz_atrybut_liczbowy(brak, liczba), 0);
  EXPECT_EQ(liczba, 5);
  EXPECT_EQ(Reszta(brak), "<x");  // read on in step
  // A stream marked bad (a text that found no memory) must not be made good again by a reader
  // that skips a missing number: the load would go on and be taken as complete.
  std::istringstream zly("<7\n");
  zly.setstate(std::ios::badbit);
  EXPECT_EQ(Format_liczbowy::Odtworz_atrybut_liczbowy(zly, liczba), 0);
  EXPECT_TRUE(zly.bad());
}

TEST(LiczbaTest, DecimalTextsConvertAsTheStandardConversionWithinSixteenBits) {
  EXPECT_EQ(F::Na_liczbe(" -12abc"), -12);
  EXPECT_EQ(F::Na_liczbe("+5"), 5);
  EXPECT_EQ(F::Na_liczbe(""), 0);
  EXPECT_EQ(F::Na_liczbe(nullptr), 0);
  EXPECT_EQ(F::Na_liczbe("-32769"), -1);
}

}  // namespace
