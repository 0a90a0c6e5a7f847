// The readers of the object file's tokens: what each takes and leaves at the end of input, with
// the get area refilled anywhere, after a failed read and on a stream that cannot seek back;
// the white space they skip; and labels of every length across a refill of the read buffer of
// the programs' files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <istream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "form_ob.h"
#include "plik.h"
#include "wsparcie.h"

namespace {

// Reaches the protected readers.
struct C : Format_obiektow {
  using Format_obiektow::Odtworz_atrybut_liczbowy;
  using Format_obiektow::Odtworz_dziesietna;
  using Format_obiektow::Odtworz_etykiete_i_ID;
  using Format_obiektow::Odtworz_poczatek_z_ID;
  using Format_obiektow::Odtworz_slowa;
  using Format_obiektow::Odtworz_slowo;
  using Format_obiektow::Odtworz_znak;
  using Format_obiektow::Pomin_nazwe_klasy;
};

std::string Tekst(const std::unique_ptr<char[]>& tekst) { return tekst ? tekst.get() : "(null)"; }

const std::string a78(78, 'a');
const std::string a79(79, 'a');
const std::string a80(80, 'a');
const std::string a100(100, 'a');

// Every reader of a token or a stretch, run on a stream; gives what it read as text. Fields are
// of 5 characters, so that cutting shows.
struct Czytnik_tokenu {
  const char* nazwa;
  std::string (*czytaj)(std::istream&);
};
const Czytnik_tokenu czytniki[] = {
    {"znak", [](std::istream& w) { return std::to_string(C::Odtworz_znak(w)); }},
    {"etykieta",
     [](std::istream& w) { return std::to_string(C::Odtworz_etykiete(w, "Kod_klasy")); }},
    {"etykieta78",
     [](std::istream& w) { return std::to_string(C::Odtworz_etykiete(w, a78.c_str())); }},
    {"etykieta79",
     [](std::istream& w) { return std::to_string(C::Odtworz_etykiete(w, a79.c_str())); }},
    {"etykieta80",
     [](std::istream& w) { return std::to_string(C::Odtworz_etykiete(w, a80.c_str())); }},
    {"etykieta>", [](std::istream& w) { return std::to_string(C::Odtworz_etykiete(w, "a>b")); }},
    {"nazwa", [](std::istream& w) { return Tekst(C::Odtworz_nazwe(w)); }},
    {"id", [](std::istream& w) { return std::to_string(C::Odtworz_ID(w)); }},
    {"dziesietna", [](std::istream& w) { return std::to_string(C::Odtworz_dziesietna(w)); }},
    {"pomin",
     [](std::istream& w) {
       C::Pomin_nazwe_klasy(w);
       return std::string();
     }},
    {"slowo",
     [](std::istream& w) {
       char pole[5] = "????";
       C::Odtworz_slowo(w, pole, sizeof pole);
       return std::string(pole);
     }},
    {"liczba",
     [](std::istream& w) {
       std::int16_t liczba = 5;
       const int wynik = C::Odtworz_atrybut_liczbowy(w, liczba);
       return std::to_string(wynik) + "/" + std::to_string(liczba);
     }},
    {"ramka",
     [](std::istream& w) {
       C::Odtworz_poczatek_def(w);
       return std::string();
     }},
    {"glowa",
     [](std::istream& w) {
       std::int16_t id = 5;
       const int wynik = C::Odtworz_poczatek_z_ID(w, id);
       return std::to_string(wynik) + "/" + std::to_string(id);
     }},
    {"powiazanie",
     [](std::istream& w) {
       std::int16_t id = 5;
       const int wynik = C::Odtworz_etykiete_i_ID(w, "TTytul", id);
       return std::to_string(wynik) + "/" + std::to_string(id);
     }},
    {"slowa",
     [](std::istream& w) {
       char pola[2][5] = {"????", "????"};
       char* const wskazniki[] = {pola[0], pola[1]};
       C::Odtworz_slowa(w, wskazniki, 2, 5);
       return std::string(pola[0]) + "|" + pola[1];
     }},
};

const Czytnik_tokenu& Czytnik(const std::string& nazwa) {
  for (const Czytnik_tokenu& c : czytniki) {
    if (nazwa == c.nazwa) return c;
  }
  ADD_FAILURE() << "no reader " << nazwa;
  return czytniki[0];
}

std::string Reszta(std::istream& we) {
  we.clear();
  std::string reszta;
  std::getline(we, reszta, '\0');
  return reszta;
}

// What a reader left: its result, the stream's state and everything the stream holds after it.
std::string Po(const Czytnik_tokenu& c, std::istream& we) {
  const std::string wynik = c.czytaj(we);
  const std::string stan = std::to_string(we.rdstate());
  return wynik + " | state " + stan + " | rest " + Reszta(we);
}

std::string Po(const Czytnik_tokenu& c, const std::string& tekst) {
  std::istringstream we(tekst);
  return Po(c, we);
}

struct Przypadek {
  const char* czytnik;
  std::string wejscie;
  std::string wynik;
  int stan;  // eofbit 2, failbit 4
  std::string reszta;
};

void Sprawdz(const Przypadek& c, std::istream& we) {
  EXPECT_EQ(Po(Czytnik(c.czytnik), we),
            c.wynik + " | state " + std::to_string(c.stan) + " | rest " + c.reszta)
      << c.czytnik << " on \"" << c.wejscie << "\"";
}

TEST(KoniecWejsciaTest, EachReaderAtTheEndOfInput) {
  // A label matches up to the end of input; a value text ends there with eofbit; a label or a
  // number that is not there takes nothing and leaves the stream good.
  const Przypadek przypadki[] = {
      {"znak", "", "-1", 6, ""},
      {"znak", "x", "120", 0, ""},
      {"etykieta", "", "0", 0, ""},
      {"etykieta", "<", "0", 0, "<"},
      {"etykieta", "<Kod_kl", "0", 0, "<Kod_kl"},
      {"etykieta", "<Kod_klasy", "1", 6, ""},
      {"etykieta", "<Kod_klasy>", "1", 0, ""},
      // One short of the longest: a ">" must close it, as any shorter label; the longest is read
      // to its end whatever follows, and that character taken as its ">".
      {"etykieta78", "<" + a78 + ">", "1", 0, ""},
      {"etykieta78", "<" + a78 + "b>", "0", 0, "<" + a78 + "b>"},
      {"etykieta78", "<" + a78, "1", 6, ""},
      {"etykieta79", "<" + a79, "1", 6, ""},
      {"etykieta79", "<" + a79 + "b", "1", 0, ""},
      {"etykieta80", "<" + a80 + ">", "0", 0, "<" + a80 + ">"},
      {"etykieta>", "<a>b>", "0", 0, "<a>b>"},
      {"nazwa", "", "", 2, ""},
      {"nazwa", "TKol1", "TKol1", 2, ""},
      {"nazwa", "TKol1\n", "TKol1", 2, ""},
      {"nazwa", "TKol1\n<", "TKol1", 0, "<"},
      {"id", "", "-1", 0, ""},
      {"id", "<id", "0", 6, ""},
      {"id", "<id>", "0", 2, ""},
      {"id", "<id>-", "0", 2, ""},
      {"id", "<id>12", "12", 2, ""},
      {"id", "<id>12\n<", "12", 0, "<"},
      {"dziesietna", "", "0", 2, ""},
      {"dziesietna", " -7", "-7", 2, ""},
      {"dziesietna", "40000\n<", "-1", 0, "<"},
      {"pomin", "", "", 2, ""},
      {"pomin", "<Nazwa_klasy>TTytul", "", 2, ""},
      {"pomin", "<Nazwa_klasy>TTytul\n<", "", 0, "<"},
      {"slowo", "", "", 6, ""},
      {"slowo", " \n\t", "", 6, ""},
      {"slowo", " Lalka", "Lalk", 2, ""},
      {"slowo", " Lalka\n", "Lalk", 0, "\n"},
      {"slowo", " Pan Tadeusz", "Pan", 0, " Tadeusz"},
      {"liczba", "", "0/5", 6, ""},
      {"liczba", "<", "0/5", 6, ""},
      {"liczba", "<-", "0/5", 6, ""},
      {"liczba", "<12", "1/12", 6, ""},
      {"liczba", "<12\n", "1/12", 0, ""},
      {"liczba", "<12\n<", "1/12", 0, "<"},
      {"liczba", "< +12x\n", "1/12", 0, "\n"},
      {"liczba", "<99999\n", "0/5", 0, ""},
      {"ramka", "", "", 6, ""},
      {"ramka", "<Definicja_obiektu>", "", 6, ""},
      {"ramka", "<Definicja_obiektu>\n<", "", 0, "<"},
      {"glowa", "", "0/5", 6, ""},
      {"glowa", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n", "0/5", 6, ""},
      {"glowa", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>", "1/0", 2, ""},
      {"glowa", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>8", "1/8", 2, ""},
      {"glowa", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>8\n<", "1/8", 0, "<"},
      {"powiazanie", "", "0/5", 0, ""},
      {"powiazanie", "<TTytul", "1/-1", 6, ""},
      {"powiazanie", "<TTytul>", "1/-1", 0, ""},
      {"powiazanie", "<TTytul><id>6", "1/6", 2, ""},
      {"powiazanie", "<TTytul><id>6\n<", "1/6", 0, "<"},
      {"powiazanie", "<TWypozyczenie><id>6\n<", "0/5", 0, "<TWypozyczenie><id>6\n<"},
      {"slowa", "", "|", 6, ""},
      {"slowa", "<Ala", "Ala|", 6, ""},
      {"slowa", "<Ala\nma", "Ala|ma", 6, ""},
      {"slowa", "<Ala\nma\n", "Ala|ma", 0, ""},
      {"slowa", "<Ala\nma\n<", "Ala|ma", 0, "<"},
  };
  // Read one character at a time (a stream of another kind than the framework's) and in place
  // (the framework's buffer, the whole text in its get area).
  for (const Przypadek& c : przypadki) {
    std::istringstream we(c.wejscie);
    Sprawdz(c, we);
    Bufor_porcjami bufor(c.wejscie, c.wejscie.size() + 1);
    std::istream w_miejscu(&bufor);
    bufor.Przypisz(w_miejscu);
    Sprawdz(c, w_miejscu);
  }
}

TEST(NieprzewijalnyTest, ALabelThatDoesNotMatchFailsAStreamThatCannotSeekBack) {
  // What a label took cannot be given back: the stream fails, and stands after what was taken
  // (the character taken unseen, and the characters compared: up to the first that differs,
  // a ">" or the end of input).
  const Przypadek przypadki[] = {
      {"etykieta", "<Kod_klasy>3\n", "1", 0, "3\n"},
      {"etykieta", "<Obiekt_ID><id>3\n", "0", 4, "Obiekt_ID><id>3\n"},
      {"etykieta", "<Kod_kl", "0", 4, ""},
      {"etykieta", "x", "0", 4, ""},
      {"etykieta", "<KodXklasy>3\n", "0", 4, "Xklasy>3\n"},
      {"etykieta79", "<" + a100 + ">x", "1", 0, std::string(20, 'a') + ">x"},
      {"etykieta80", "<" + a79 + ">x", "0", 4, ">x"},
      {"etykieta>", "<a>b>x", "0", 4, ">b>x"},
      {"id", "<Obiekt_ID><id>3\n", "-1", 4, "Obiekt_ID><id>3\n"},
      {"powiazanie", "<TWypozyczenie><id>6\n<", "0/5", 4, "Wypozyczenie><id>6\n<"},
      {"glowa", "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<3\n", "0/5", 4, "3\n"},
      {"ramka", "<Definicja>\nX", "", 4, ">\nX"},
      {"liczba", "<12\n", "1/12", 0, ""},
  };
  for (const Przypadek& c : przypadki) {
    Bufor_porcjami bufor(c.wejscie, 1000, false);
    std::istream we(&bufor);
    Sprawdz(c, we);
  }
}

// Texts for the readers: stretches as the writer writes them, cut short, and damaged.
std::vector<std::string> Teksty() {
  const std::string kopia =
      "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>12\n<-7\n<TTytul><id>6\n"
      "<TWypozyczenie><id>-1\n<\\Definicja_obiektu>\n";
  std::vector<std::string> teksty = {
      kopia,
      "<Kod_klasy>3\n<Obiekt_ID><id>407\n<\\Tablica_obiektow>\n",
      "<Lalka\n\tPrus \n83-240-0123456789012345\n<\\Definicja_obiektu>\n",
      "<" + a100 + ">\n<Nazwa_klasy>" + a100 + "\n<Obiekt_ID><id>" + a100 + "\n<" + a100 + "\n",
      "<" + a79 + ">" + a79 + "b>a>b>\n<",
      "  \n\t 12 x\n<  -32768\n<+40000\n<a>b>",
      "<Definicja>\n<Klasa>TPozycja\n<ID><id>12\n<-\n<Tytul><id>6\n<x>\n",
  };
  for (std::size_t i = 0; i < kopia.size(); i += 7) teksty.push_back(kopia.substr(i));
  return teksty;
}

TEST(DoladowanieTest, EachReaderReadsTheSameWhereverTheGetAreaIsRefilled) {
  for (const std::string& tekst : Teksty()) {
    for (const Czytnik_tokenu& c : czytniki) {
      const std::string oczekiwane = Po(c, tekst);
      for (std::size_t porcja : {1, 2, 3, 5, 8, 13}) {
        Bufor_porcjami bufor(tekst, porcja);
        std::istream we(&bufor);
        bufor.Przypisz(we);
        EXPECT_EQ(Po(c, we), oczekiwane)
            << c.nazwa << " on \"" << tekst << "\", " << porcja << " at a time";
      }
    }
  }
}

TEST(NieudanyOdczytTest, AReadThatFailsPartWayReadsAsTheEndOfInputThere) {
  for (const std::string& tekst : Teksty()) {
    for (const Czytnik_tokenu& c : czytniki) {
      for (std::size_t blad_od = 0; blad_od <= tekst.size(); ++blad_od) {
        Bufor_porcjami bufor(tekst, 4, true, blad_od);
        std::istream we(&bufor);
        bufor.Przypisz(we);
        EXPECT_EQ(Po(c, we), Po(c, tekst.substr(0, blad_od)))
            << c.nazwa << " on \"" << tekst << "\", reads failing from " << blad_od;
      }
    }
  }
}

// The readers with a rule for white space, on byte b in each place where white space matters.
// Read whole and one character at a time, so that the in-place scans and the fallbacks both
// show. White space is the classic "C" locale's, whatever the stream's or the global locale.
TEST(BialeZnakiTest, EveryByteOfTheClassicWhiteSpaceAndNoOtherIsWhiteSpace) {
  // A word read into a field of 5, every byte of the field shown (a NUL of the word too).
  const auto slowo = [](std::istream& we) {
    char pole[5] = {'?', '?', '?', '?', '?'};
    C::Odtworz_slowo(we, pole, sizeof pole);
    return std::string(pole, sizeof pole);
  };
  const auto pole = [](const std::string& slowo_pola) {
    const std::string uciete = slowo_pola.substr(0, 4);
    return uciete + '\0' + std::string(4 - uciete.size(), '?');
  };
  for (int b = 0; b < 256; ++b) {
    const char znak = static_cast<char>(b);
    const bool bialy = std::isspace(znak, std::locale::classic());
    const bool cyfra = b >= '0' && b <= '9';
    const std::string z(1, znak);
    struct Oczekiwanie {
      const char* nazwa;
      std::string (*czytaj)(std::istream&);
      std::string wejscie;
      std::string wynik;
    };
    const Oczekiwanie oczekiwania[] = {
        // After a word: it ends there, or the byte belongs to it.
        {"a word's end", slowo, "ab" + z + "c ", pole(bialy ? "ab" : "ab" + z + "c")},
        // Before a word: skipped, or the word begins with it.
        {"a word's start", slowo, z + "ab ", pole(bialy ? "ab" : z + "ab")},
        // Before a decimal: skipped, a sign, a digit, or the end of the digits.
        {"a decimal", Czytnik("dziesietna").czytaj, z + "7\n<",
         std::to_string(bialy || b == '+' ? 7
                        : b == '-'        ? -7
                        : cyfra           ? (b - '0') * 10 + 7
                                          : 0)},
        {"a number attribute", Czytnik("liczba").czytaj, "<" + z + "7\n",
         bialy || b == '+' ? "1/7"
         : b == '-'        ? "1/-7"
         : cyfra           ? "1/" + std::to_string((b - '0') * 10 + 7)
                           : "0/5"},
    };
    for (const Oczekiwanie& o : oczekiwania) {
      for (std::size_t porcja : {std::size_t{1000}, std::size_t{1}}) {
        Bufor_porcjami bufor(o.wejscie, porcja);
        std::istream we(&bufor);
        bufor.Przypisz(we);
        EXPECT_EQ(o.czytaj(we), o.wynik)
            << o.nazwa << " with byte " << b << ", " << porcja << " at a time";
      }
    }
  }
}

// Reads one copy's definition as the object table does, and the table entry after it, recording
// every token and the stream's state after it; then what the stream has left.
std::vector<std::string> Tokeny(std::istream& we) {
  std::vector<std::string> tokeny;
  const auto zapisz = [&](const std::string& token) {
    tokeny.push_back(token + " " + std::to_string(we.rdstate()));
  };
  std::int16_t numer = 0;
  C::Odtworz_poczatek_def(we);
  zapisz("def");
  zapisz(Tekst(C::Odtworz_nazwe_klasy(we)));
  zapisz(std::to_string(C::Odtworz_etykiete(we, "Obiekt_ID")));
  zapisz(std::to_string(C::Odtworz_ID(we)));
  zapisz(std::to_string(C::Odtworz_atrybut_liczbowy(we, numer)) + "/" + std::to_string(numer));
  zapisz(std::to_string(C::Odtworz_etykiete(we, "TTytul")));
  zapisz(std::to_string(C::Odtworz_ID(we)));
  zapisz(std::to_string(C::Odtworz_etykiete(we, "TWypozyczenie")));
  zapisz(std::to_string(C::Odtworz_ID(we)));
  C::Odtworz_koniec_def(we);
  zapisz("end");
  zapisz(std::to_string(C::Odtworz_etykiete(we, "Kod_klasy")));
  char slowo[20];
  C::Odtworz_slowo(we, slowo, sizeof slowo);
  zapisz(slowo);
  zapisz(Tekst(C::Odtworz_nazwe(we)));
  C::Pomin_nazwe_klasy(we);
  zapisz("skipped");
  zapisz(std::to_string(C::Odtworz_znak(we)));
  tokeny.push_back(Reszta(we));
  return tokeny;
}

TEST(BuforTest, ReadersTakeTheSameTokensWhateverPartOfTheTextTheGetAreaHolds) {
  const std::string dluga(100, 'x');
  const std::string kopia =
      "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>12\n<-7\n<TTytul><id>6\n"
      "<TWypozyczenie><id>-1\n<\\Definicja_obiektu>\n";
  struct Tekst_probny {
    const char* nazwa;
    std::string tekst;
  };
  const Tekst_probny przypadki[] = {
      {"labels that match", kopia + "<Kod_klasy>3\n  Tytul1 \n<Nazwa_klasy>TKol1\n"},
      {"labels that do not", "<Definicja>\n<Klasa>TPozycja\n<ID><id>12\n<-7\n<Tytul><id>6\n<x>\n"},
      {"texts and labels cut at 79 characters", "<" + dluga + ">\n<Nazwa_klasy>" + dluga +
                                                    "\n<Obiekt_ID><id>" + dluga + "\n<" + dluga +
                                                    "\n"},
      {"a word longer than its field", kopia + "<Kod_klasy>\n" + dluga + " " + dluga + "<x"},
      {"cut in the middle of a label", kopia.substr(0, 52)},
      {"cut in the middle of the last label", kopia + "<Kod_kl"},
      {"cut in the middle of a label after a number", kopia.substr(0, 67)},
      {"cut in the middle of a number", kopia.substr(0, 63)},
      {"cut in the middle of an ID", kopia.substr(0, 58)},
      {"empty", ""},
  };
  for (const Tekst_probny& c : przypadki) {
    std::istringstream caly(c.tekst);  // the whole text in its get area
    const std::vector<std::string> oczekiwane = Tokeny(caly);
    for (std::size_t porcja : {1, 2, 3, 5, 8}) {
      Bufor_porcjami bufor(c.tekst, porcja);
      std::istream we(&bufor);
      bufor.Przypisz(we);
      EXPECT_EQ(Tokeny(we), oczekiwane) << c.nazwa << ", " << porcja << " characters at a time";
    }
  }
}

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
    {"the head of a definition",
     "<Definicja_obiektu>\n<Nazwa_klasy>TPozycja\n<Obiekt_ID><id>-12\n<5\n",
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
    {"a link",
     "<TWypozyczenie><id>32767\n<\\Definicja_obiektu>\n",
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
    {"a section of three words",
     "<Lalka\n\tPrus \n83-240-0123456789012345\n<\\Definicja_obiektu>\n",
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
      for (std::size_t porcja :
           {std::size_t{1}, std::size_t{3}, std::size_t{8}, tekst.size() + 1}) {
        Bufor_porcjami bufor(tekst, porcja);
        bufor.sgetc();  // the get area filled, as a read buffer's is after a refill
        std::istream we(&bufor);
        bufor.Przypisz(we);
        EXPECT_EQ(Stan(we, o.razem(we)), oczekiwany)
            << o.nazwa << ": " << tekst << " (" << porcja << " characters at a time)";
      }
    }
  }
}

// A file of which a test writes the tail again and again, and the stream that the programs'
// file reader gives for it, positioned where the tail begins.
class Plik_z_ogonem {
 public:
  Plik_z_ogonem(const std::string& _sciezka, std::size_t rozmiar) : sciezka(_sciezka) {
    Zapisz_plik(sciezka, std::string(rozmiar, 'x'));
    fd = open(sciezka.c_str(), O_WRONLY);
  }
  ~Plik_z_ogonem() { close(fd); }
  Plik_z_ogonem(const Plik_z_ogonem&) = delete;
  Plik_z_ogonem& operator=(const Plik_z_ogonem&) = delete;

  // Writes ogon at od, after filler, and ends the file there.
  void Ogon(std::size_t od, const std::string& ogon) {
    const std::string wypelnienie(512, 'x');
    const std::size_t poczatek = od > wypelnienie.size() ? od - wypelnienie.size() : 0;
    ASSERT_EQ(pwrite(fd, wypelnienie.data(), od - poczatek, static_cast<off_t>(poczatek)),
              static_cast<ssize_t>(od - poczatek));
    ASSERT_EQ(pwrite(fd, ogon.data(), ogon.size(), static_cast<off_t>(od)),
              static_cast<ssize_t>(ogon.size()));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(od + ogon.size())), 0);
  }
  const std::string& Sciezka() const { return sciezka; }

 private:
  std::string sciezka;
  int fd;
};

// The programs read a file through a buffer that keeps its last bytes when it refills, so that
// a label that does not match steps back even there. Labels of every length, at every offset of
// the refill, matching, differing in their last character, longer than the longest text read or
// than the bytes kept, read there as from a whole text.
TEST(BuforOdczytuTest, ALabelOfAnyLengthReadsAcrossARefillAsFromAWholeText) {
  Folder_tymczasowy folder;
  std::size_t blok = 0;  // what the first read of the file brings: where the first refill is
  {
    Zapisz_plik(folder / "duzy.txt", std::string(1 << 20, 'x'));
    Plik_do_odczytu plik((folder / "duzy.txt").c_str());
    ASSERT_TRUE(plik.Otwarty());
    plik.Strumien().rdbuf()->sgetc();  // the first read of the file
    blok = static_cast<std::size_t>(plik.Strumien().rdbuf()->in_avail());
  }
  ASSERT_GT(blok, 300u) << "the first read brings too little to put a label across a refill";
  Plik_z_ogonem plik_testu(folder / "plik.txt", blok + 1024);
  std::vector<std::size_t> dlugosci;
  for (std::size_t d = 0; d <= 100; ++d) dlugosci.push_back(d);
  for (std::size_t d : {254, 255, 256, 257, 258, 300}) dlugosci.push_back(d);
  int przypadki = 0;
  for (std::size_t dlugosc : dlugosci) {
    const std::string tekst(dlugosc, 'a');
    const std::string ogon = "<" + tekst + ">" + "<Kod_klasy>3\n";
    std::vector<std::string> etykiety = {tekst, tekst + "a", "Kod_klasy", a79, a80};
    if (dlugosc > 0) etykiety.push_back(tekst.substr(0, dlugosc - 1) + "b");
    // The refill falls on every character of the label and of the ">" after it.
    for (std::size_t przed = 0; przed <= dlugosc + 3; ++przed) {
      plik_testu.Ogon(blok - przed, ogon);
      for (const std::string& etykieta : etykiety) {
        Plik_do_odczytu plik(plik_testu.Sciezka().c_str());
        std::istream& we = plik.Strumien();
        we.rdbuf()->sgetc();  // the first read, within which the test seeks
        ASSERT_TRUE(we.seekg(static_cast<std::streamoff>(blok - przed)))
            << dlugosc << ", " << przed;
        std::istringstream caly(ogon);
        const int wynik = C::Odtworz_etykiete(we, etykieta.c_str());
        EXPECT_EQ(wynik, C::Odtworz_etykiete(caly, etykieta.c_str()))
            << "a label of " << dlugosc << " against one of " << etykieta.size() << ", " << przed
            << " before the refill";
        if (etykieta == tekst && dlugosc < 79) {
          EXPECT_EQ(wynik, 1) << dlugosc << ", " << przed;
        }
        EXPECT_EQ(we.rdstate(), caly.rdstate())
            << dlugosc << " / " << etykieta.size() << ", " << przed;
        EXPECT_EQ(Reszta(we), Reszta(caly)) << dlugosc << " / " << etykieta.size() << ", " << przed;
        ++przypadki;
      }
    }
  }
  EXPECT_GT(przypadki, 30000);
}

// A file's read buffer outlives its read, for the next file read in the thread. Files open at
// once in one thread, before and after such a buffer is kept, each read only their own bytes,
// across refills.
TEST(BuforOdczytuTest, FilesOpenAtOnceInOneThreadEachReadTheirOwnBytes) {
  Folder_tymczasowy folder;
  std::vector<std::string> tresci;
  for (char poczatek : {'a', 'k', 'u'}) {
    std::string tresc;
    for (std::size_t i = 0; i < 200000; ++i) tresc += static_cast<char>(poczatek + i % 7);
    Zapisz_plik(folder / std::string(1, poczatek), tresc);
    tresci.push_back(tresc);
  }
  auto Sciezka = [&](std::size_t i) { return folder / std::string(1, tresci[i][0]); };
  for (int przebieg = 0; przebieg < 2; ++przebieg) {  // the second finds a buffer kept
    std::string przeczytane[3];
    auto pierwszy = std::make_unique<Plik_do_odczytu>(Sciezka(0).c_str());
    Plik_do_odczytu drugi(Sciezka(1).c_str());
    ASSERT_TRUE(pierwszy->Otwarty() && drugi.Otwarty());
    for (std::size_t i = 0; i < 100000; ++i) {
      przeczytane[0] += static_cast<char>(pierwszy->Strumien().get());
      przeczytane[1] += static_cast<char>(drugi.Strumien().get());
    }
    pierwszy.reset();  // its buffer is kept, while the second still reads
    Plik_do_odczytu trzeci(Sciezka(2).c_str());
    ASSERT_TRUE(trzeci.Otwarty());
    for (int c; (c = drugi.Strumien().get()) != EOF;) {
      przeczytane[1] += static_cast<char>(c);
      const int d = trzeci.Strumien().get();
      if (d != EOF) przeczytane[2] += static_cast<char>(d);
    }
    EXPECT_EQ(przeczytane[0], tresci[0].substr(0, 100000)) << przebieg;
    EXPECT_EQ(przeczytane[1], tresci[1]) << przebieg;
    EXPECT_EQ(przeczytane[2], tresci[2].substr(0, 100000)) << przebieg;
  }
}

}  // namespace
