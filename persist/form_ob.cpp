// Token primitives of the object file and the base template operations.
#include "form_ob.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <streambuf>

namespace {

// Stands in for a stream's buffer until the first character is written through it: a "<"
// hands the stream back to its own buffer and goes on to it, anything else fails the stream
// and is dropped, with everything after it. The stream's state is kept across each switch.
class Otwarcie_wiersza : public std::streambuf {
 public:
  explicit Otwarcie_wiersza(std::ostream& _strumien) : strumien(_strumien), cel(_strumien.rdbuf()) {
    if (cel != nullptr) Przelacz(this);
  }
  ~Otwarcie_wiersza() override {
    if (strumien.rdbuf() == this) Przelacz(cel);
  }
  Otwarcie_wiersza(const Otwarcie_wiersza&) = delete;
  Otwarcie_wiersza& operator=(const Otwarcie_wiersza&) = delete;

 protected:
  int_type overflow(int_type znak) override {
    if (traits_type::eq_int_type(znak, traits_type::eof())) return traits_type::not_eof(znak);
    const char c = traits_type::to_char_type(znak);
    if (!Przepusc(c)) return znak;
    return cel->sputc(c);
  }
  std::streamsize xsputn(const char* znaki, std::streamsize ile) override {
    if (ile <= 0 || !Przepusc(znaki[0])) return ile;
    return cel->sputn(znaki, ile);
  }
  int sync() override { return stan == Stan::odrzucony ? 0 : cel->pubsync(); }

 private:
  enum class Stan { czeka, przepuszcza, odrzucony };

  // Whether c goes on to the stream's own buffer. A write under way when the stream is handed
  // back may still send characters here; they go on, or are dropped after a refusal.
  bool Przepusc(char c) {
    if (stan == Stan::czeka) {
      stan = c == '<' ? Stan::przepuszcza : Stan::odrzucony;
      Przelacz(cel);
      if (stan == Stan::odrzucony) strumien.setstate(std::ios::failbit);
    }
    return stan == Stan::przepuszcza;
  }
  void Przelacz(std::streambuf* bufor) {
    const std::ios::iostate stan_strumienia = strumien.rdstate();
    strumien.rdbuf(bufor);  // which clears the state
    strumien.clear(stan_strumienia);
  }

  std::ostream& strumien;
  std::streambuf* cel;  // the stream's own buffer
  Stan stan = Stan::czeka;
};

}  // namespace

Format_obiektow::~Format_obiektow() = default;

void Format_obiektow::Zachowaj(std::ostream& plik_wy) {
  Zachowaj_poczatek_def(plik_wy);
  Zachowaj_nazwe_klasy(plik_wy);
  Zachowaj_atrybuty_i_powiazania(plik_wy);
  Zachowaj_koniec_def(plik_wy);
}

void Format_obiektow::Zachowaj_atrybuty_i_powiazania(std::ostream& plik_wy) {
  Otwarcie_wiersza otwarcie(plik_wy);
  Zachowaj_atrybuty(plik_wy);
  Zachowaj_powiazania(plik_wy);
}

void Format_obiektow::Zachowaj_powiazania(std::ostream&) {}

void Format_obiektow::Zachowaj_nazwe_klasy(std::ostream&) {}

void Format_obiektow::Zachowaj_atrybuty(std::ostream&) {}

void Format_obiektow::Odtworz(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) {
  Odtworz_poczatek_def(plik_we);
  Pomin_nazwe_klasy(plik_we);  // the class is known from the table section
  Odtworz_atrybuty(plik_we);
  Odtworz_powiazania(plik_we, tablica_obiektow);
  Odtworz_koniec_def(plik_we);
}

void Format_obiektow::Odtworz_powiazania(std::istream&, Tablica_obiektow*) {}

void Format_obiektow::Odtworz_atrybuty(std::istream&) {}

void Format_obiektow::Nadaj_obiekt(void*) {}

void Format_obiektow::Zachowaj_etykiete(std::ostream& plik_wy, const char* etykieta) {
  // The label match takes at most max_tekst characters, up to the first ">".
  const std::size_t dlugosc = etykieta != nullptr ? std::strlen(etykieta) : 0;
  if (etykieta == nullptr || dlugosc > static_cast<std::size_t>(max_tekst) ||
      std::memchr(etykieta, '>', dlugosc) != nullptr) {
    plik_wy.setstate(std::ios::failbit);
    return;
  }
  plik_wy.put('<');
  plik_wy.write(etykieta, static_cast<std::streamsize>(dlugosc));
  plik_wy.put('>');
}

void Format_obiektow::Zachowaj_nazwe(std::ostream& plik_wy, const char* nazwa) {
  // Odtworz_nazwe takes at most max_tekst characters, up to the first "<", and drops one line
  // end: the text with its line end must fit, and hold no "<".
  const std::size_t dlugosc = nazwa != nullptr ? std::strlen(nazwa) : 0;
  if (dlugosc >= static_cast<std::size_t>(max_tekst) ||
      (nazwa != nullptr && std::memchr(nazwa, '<', dlugosc) != nullptr)) {
    plik_wy.setstate(std::ios::failbit);
    return;
  }
  plik_wy.write(nazwa, static_cast<std::streamsize>(dlugosc));
  Zachowaj_koniec_wiersza(plik_wy);
}

void Format_obiektow::Zachowaj_naglowek(std::ostream& plik_wy, const char* etykieta,
                                        const char* nazwa) {
  Zachowaj_etykiete(plik_wy, etykieta);
  Zachowaj_nazwe(plik_wy, nazwa);
}

void Format_obiektow::Zachowaj_naglowek_liczbowy(std::ostream& plik_wy, const char* etykieta,
                                                 std::int16_t liczba) {
  char pom[max_tekst + 1];
  Zachowaj_naglowek(plik_wy, etykieta, Na_tekst(liczba, pom));
}

void Format_obiektow::Zachowaj_ID(std::ostream& plik_wy, std::int16_t obiekt_ID) {
  Zachowaj_naglowek_liczbowy(plik_wy, Etykieta::Id, obiekt_ID);
}

void Format_obiektow::Zachowaj_poczatek_def(std::ostream& plik_wy) {
  Zachowaj_etykiete(plik_wy, Etykieta::Definicja_obiektu);
  Zachowaj_koniec_wiersza(plik_wy);
}

void Format_obiektow::Zachowaj_koniec_def(std::ostream& plik_wy) {
  Zachowaj_etykiete(plik_wy, Etykieta::Koniec_definicji);
  Zachowaj_koniec_wiersza(plik_wy);
}

void Format_obiektow::Zachowaj_koniec_wiersza(std::ostream& plik_wy) {
  plik_wy.put('\n');
  plik_wy.flush();
}

char* Format_obiektow::Na_tekst(std::int16_t liczba, char (&pom)[max_tekst + 1]) {
  const std::to_chars_result koniec = std::to_chars(pom, pom + max_tekst, liczba);
  *koniec.ptr = '\0';
  return pom;
}

// The readers take characters as the stream buffer's own sgetc, sbumpc, snextc and sgetn would,
// and set the stream's state as the stream's unformatted input would; a label that does not
// match is undone by a seek back, which the object table's read buffer serves without touching
// the file. Where the characters lie in the buffer's get area they are scanned there in place;
// at the end of the get area every reader goes back to the buffer's own operations, so that a
// refill, the end of input and a failed read come exactly where they came character by
// character.

namespace {

using Znaki = std::istream::traits_type;

// White space as the classic "C" locale has it, whatever the stream's locale: the space and
// the characters from "\t" to "\r". Every other character, a byte above 127 too, is not.
bool Bialy(int znak) {
  constexpr unsigned long long biale = 1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' |
                                       1ULL << '\f' | 1ULL << '\r';
  return znak >= 0 && znak <= ' ' && (biale >> znak & 1) != 0;
}

bool Bialy(char znak) { return Bialy(static_cast<int>(static_cast<unsigned char>(znak))); }

// The decimal at the head of the text tekst ... koniec: white space skipped, an optional sign,
// the digits up to the first other character; no digits give 0, a value outside the 16-bit
// range gives -1. tekst is left where the conversion stopped.
inline std::int16_t Dziesietna(const char*& tekst, const char* koniec) {
  while (tekst < koniec && Bialy(*tekst)) ++tekst;
  const bool ujemna = tekst < koniec && *tekst == '-';
  if (tekst < koniec && (*tekst == '-' || *tekst == '+')) ++tekst;
  long wartosc = 0;
  for (; tekst < koniec && static_cast<unsigned char>(*tekst - '0') < 10; ++tekst) {
    // Past the range nothing more is added: the value is outside it, whatever follows.
    if (wartosc <= -static_cast<long>(INT16_MIN)) wartosc = wartosc * 10 + (*tekst - '0');
  }
  if (wartosc > -static_cast<long>(INT16_MIN)) return -1;
  if (ujemna) wartosc = -wartosc;
  return wartosc > INT16_MAX ? std::int16_t{-1} : static_cast<std::int16_t>(wartosc);
}

// The get area of any stream buffer. Its members are protected; pointers to them taken through
// this derived class apply to every std::streambuf.
class Obszar : public std::streambuf {
 public:
  static char* Biezacy(std::streambuf* bufor) { return (bufor->*&Obszar::gptr)(); }
  static char* Koniec(std::streambuf* bufor) { return (bufor->*&Obszar::egptr)(); }
  // Takes ile characters of the get area, which holds at least that many.
  static void Przesun(std::streambuf* bufor, std::ptrdiff_t ile) {
    for (; ile > INT_MAX; ile -= INT_MAX) (bufor->*&Obszar::gbump)(INT_MAX);
    (bufor->*&Obszar::gbump)(static_cast<int>(ile));
  }
};

// How many characters of a value text can be looked at in place from obszar on: those of the
// get area up to its end koniec, at most max_tekst.
int Do_konca_tekstu(const char* obszar, const char* koniec) {
  return static_cast<int>(std::min<std::ptrdiff_t>(Format_obiektow::max_tekst, koniec - obszar));
}

// The end of the value text that begins at obszar, when the text ends before the end koniec of
// the get area: at the next "<" or after max_tekst characters. Otherwise null.
const char* Koniec_tekstu(const char* obszar, const char* koniec) {
  const int ile = Do_konca_tekstu(obszar, koniec);
  int dlugosc = 0;
  while (dlugosc < ile && obszar[dlugosc] != '<') ++dlugosc;
  return dlugosc < ile || dlugosc == Format_obiektow::max_tekst ? obszar + dlugosc : nullptr;
}

// A read position over one stream buffer: sgetc, sbumpc and snextc served from the get area as
// long as it lasts, and by the buffer itself beyond it. What it took goes back to the buffer
// before each call of the buffer's own, and when its user calls Oddaj.
class Kursor {
 public:
  explicit Kursor(std::streambuf* _bufor) : bufor(_bufor) { Wez(); }
  Kursor(const Kursor&) = delete;
  Kursor& operator=(const Kursor&) = delete;

  int Podglad() {  // sgetc
    if (biezacy < koniec) return Znaki::to_int_type(*biezacy);
    Oddaj();
    const int znak = bufor->sgetc();
    Wez();
    return znak;
  }
  int Pobierz() {  // sbumpc
    if (biezacy < koniec) return Znaki::to_int_type(*biezacy++);
    Oddaj();
    const int znak = bufor->sbumpc();
    Wez();
    return znak;
  }
  int Nastepny() {  // snextc
    if (Pobierz() == Znaki::eof()) return Znaki::eof();
    return Podglad();
  }
  // Hands the read position to the buffer.
  void Oddaj() {
    if (biezacy != poczatek) Obszar::Przesun(bufor, biezacy - poczatek);
    poczatek = biezacy;
  }

 private:
  void Wez() {
    poczatek = biezacy = Obszar::Biezacy(bufor);
    koniec = Obszar::Koniec(bufor);
  }

  std::streambuf* bufor;
  char* poczatek;  // the buffer's read position as the buffer knows it
  char* biezacy;   // the read position
  char* koniec;    // the end of the get area
};

}  // namespace

int Format_obiektow::Odtworz_znak(std::istream& plik_we) {
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    return Znaki::eof();
  }
  const int znak = plik_we.rdbuf()->sbumpc();
  if (znak == Znaki::eof()) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
  return znak;
}

namespace {

// A label that does not match: the pobrane characters taken for it go back.
std::int16_t Cofnij(std::istream& plik_we, std::streambuf* bufor, std::streamsize pobrane) {
  if (pobrane > 0 && bufor->pubseekoff(-pobrane, std::ios::cur, std::ios::in) == std::streampos(-1)) {
    plik_we.setstate(std::ios::failbit);
  }
  return 0;
}

// The label match where it cannot be decided in the get area: through the buffer's own sbumpc,
// sgetc and sgetn.
std::int16_t Etykieta_z_bufora(std::istream& plik_we, const char* etykieta, std::size_t dlugosc,
                               bool krotka) {
  if (!plik_we.good()) {  // end of input: nothing matches
    plik_we.setstate(std::ios::failbit);
    return 0;
  }
  std::streambuf* bufor = plik_we.rdbuf();
  std::streamsize pobrane = bufor->sbumpc() != Znaki::eof();  // the "<", not looked at
  char tekst[Format_obiektow::max_tekst + 1];
  if (krotka) {
    const std::streamsize wczytane = bufor->sgetn(tekst, static_cast<std::streamsize>(dlugosc) + 1);
    pobrane += wczytane;
    const bool tekst_etykiety =
        wczytane >= static_cast<std::streamsize>(dlugosc) && std::memcmp(tekst, etykieta, dlugosc) == 0;
    if (tekst_etykiety && wczytane == static_cast<std::streamsize>(dlugosc) + 1) {
      if (tekst[dlugosc] == '>') return 1;
    } else if (tekst_etykiety) {
      plik_we.setstate(std::ios::eofbit | std::ios::failbit);  // the end of input where the ">" stands
      return 1;
    }
    return Cofnij(plik_we, bufor, pobrane);
  }
  // A label as long as the longest text read (or holding a ">"): compared as the scanner reads,
  // character by character.
  const char* oczekiwany = etykieta;
  for (int i = 0; i < Format_obiektow::max_tekst; ++i) {
    const int znak = bufor->sgetc();
    if (znak == Znaki::eof() || znak == '>') break;
    if (*oczekiwany == '\0' || *oczekiwany != Znaki::to_char_type(znak)) break;
    ++oczekiwany;
    bufor->sbumpc();
    ++pobrane;
  }
  if (*oczekiwany == '\0' && (pobrane == static_cast<std::streamsize>(dlugosc) + 1)) {
    if (bufor->sbumpc() == Znaki::eof()) plik_we.setstate(std::ios::eofbit | std::ios::failbit);
    return 1;
  }
  return Cofnij(plik_we, bufor, pobrane);
}

// The label match of Odtworz_etykiete. The label matches when the text up to the next ">" (at
// most max_tekst characters, or up to the end of input) equals it: when its characters come next
// and then a ">" or the end. A short label (one that holds no ">") is decided on the character
// before it, not looked at, its own characters and one more: in place when all of them lie in
// the get area. Inline, so that the length of a label known here is known to the compiler.
inline std::int16_t Dopasuj_etykiete(std::istream& plik_we, const char* etykieta) {
  const std::size_t dlugosc = std::strlen(etykieta);
  const bool krotka = dlugosc < static_cast<std::size_t>(Format_obiektow::max_tekst) &&
                      std::memchr(etykieta, '>', dlugosc) == nullptr;
  if (krotka && plik_we.good()) {
    std::streambuf* bufor = plik_we.rdbuf();
    const char* tekst = Obszar::Biezacy(bufor);
    const std::streamsize pobrane = static_cast<std::streamsize>(dlugosc) + 2;
    if (Obszar::Koniec(bufor) - tekst >= pobrane) {
      const bool zgodna = std::memcmp(tekst + 1, etykieta, dlugosc) == 0 && tekst[dlugosc + 1] == '>';
      Obszar::Przesun(bufor, pobrane);
      return zgodna ? 1 : Cofnij(plik_we, bufor, pobrane);
    }
  }
  return Etykieta_z_bufora(plik_we, etykieta, dlugosc, krotka);
}

}  // namespace

std::int16_t Format_obiektow::Odtworz_etykiete(std::istream& plik_we, const char* etykieta) {
  // The common case with a label not known here (the other formats' labels): a short label
  // that matches where the get area holds it, compared as it is read, with no pass over the
  // label beforehand. Anything else is decided as Dopasuj_etykiete decides it, from the start.
  if (plik_we.good()) {
    std::streambuf* bufor = plik_we.rdbuf();
    const char* tekst = Obszar::Biezacy(bufor);
    const std::ptrdiff_t w_obszarze = Obszar::Koniec(bufor) - tekst;
    std::ptrdiff_t i = 0;
    while (i < max_tekst && i + 1 < w_obszarze && etykieta[i] != '\0' && etykieta[i] != '>' &&
           tekst[i + 1] == etykieta[i]) {
      ++i;
    }
    if (etykieta[i] == '\0' && i < max_tekst && i + 1 < w_obszarze) {
      const bool zgodna = tekst[i + 1] == '>';
      Obszar::Przesun(bufor, i + 2);
      return zgodna ? 1 : Cofnij(plik_we, bufor, i + 2);
    }
  }
  return Dopasuj_etykiete(plik_we, etykieta);
}

void Format_obiektow::Odtworz_tekst(std::istream& plik_we, char* tekst) {
  int dlugosc = 0;
  if (plik_we.good()) {
    std::streambuf* bufor = plik_we.rdbuf();
    // As much of the text as the get area holds, in place; then character by character.
    const char* obszar = Obszar::Biezacy(bufor);
    const int w_obszarze = Do_konca_tekstu(obszar, Obszar::Koniec(bufor));
    while (dlugosc < w_obszarze && obszar[dlugosc] != '<') {
      tekst[dlugosc] = obszar[dlugosc];
      ++dlugosc;
    }
    if (dlugosc > 0) Obszar::Przesun(bufor, dlugosc);
    if (dlugosc == w_obszarze) {
      while (dlugosc < max_tekst) {
        const int znak = bufor->sgetc();
        if (znak == Znaki::eof()) {
          plik_we.setstate(std::ios::eofbit);
          break;
        }
        if (znak == '<') break;
        tekst[dlugosc++] = Znaki::to_char_type(znak);
        bufor->sbumpc();
      }
    }
  } else {
    plik_we.setstate(std::ios::failbit);
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
}

void Format_obiektow::Odtworz_slowo(std::istream& plik_we, char* pole, int rozmiar) {
  int dlugosc = 0;
  if (!plik_we.good()) {
    plik_we.setstate(std::ios::failbit);
    pole[0] = '\0';
    return;
  }
  std::streambuf* bufor = plik_we.rdbuf();
  {
    // A word that ends inside the get area, at the white space after it, is read there.
    const char* obszar = Obszar::Biezacy(bufor);
    const char* koniec = Obszar::Koniec(bufor);
    const char* znak = obszar;
    while (znak < koniec && Bialy(*znak)) ++znak;
    const char* slowo = znak;
    while (znak < koniec && !Bialy(*znak)) ++znak;
    if (znak < koniec) {
      dlugosc = static_cast<int>(std::min<std::ptrdiff_t>(znak - slowo, rozmiar - 1));
      std::memcpy(pole, slowo, static_cast<std::size_t>(dlugosc));
      pole[dlugosc] = '\0';
      Obszar::Przesun(bufor, znak - obszar);
      return;
    }
  }
  Kursor kursor(bufor);
  int znak = kursor.Podglad();
  while (znak != Znaki::eof() && Bialy(znak)) znak = kursor.Nastepny();
  for (; znak != Znaki::eof() && !Bialy(znak); znak = kursor.Nastepny()) {
    if (dlugosc < rozmiar - 1) pole[dlugosc++] = Znaki::to_char_type(znak);
  }
  kursor.Oddaj();
  if (znak == Znaki::eof()) {
    plik_we.setstate(dlugosc == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  }
  pole[dlugosc] = '\0';
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe(std::istream& plik_we) {
  std::unique_ptr<char[]> tekst(new (std::nothrow) char[max_tekst + 1]);
  if (!tekst) {
    plik_we.setstate(std::ios::badbit);  // the text is lost: nothing after it reads in step
    return tekst;
  }
  Odtworz_tekst(plik_we, tekst.get());
  return tekst;
}

std::int16_t Format_obiektow::Odtworz_dziesietna(std::istream& plik_we) {
  if (plik_we.good()) {
    // A text that ends inside the get area is converted where it lies, in one pass.
    std::streambuf* bufor = plik_we.rdbuf();
    const char* tekst = Obszar::Biezacy(bufor);
    const char* granica = tekst + Do_konca_tekstu(tekst, Obszar::Koniec(bufor));
    const char* znak = tekst;
    const std::int16_t liczba = Dziesietna(znak, granica);
    while (znak < granica && *znak != '<') ++znak;
    if (znak < granica || granica - tekst == max_tekst) {
      Obszar::Przesun(bufor, znak - tekst);
      return liczba;
    }
  }
  char tekst[max_tekst + 1];
  Odtworz_tekst(plik_we, tekst);
  return Na_liczbe(tekst);
}

std::int16_t Format_obiektow::Na_liczbe(const char* tekst) {
  if (tekst == nullptr) return 0;
  const char* koniec = tekst + std::strlen(tekst);
  return Dziesietna(tekst, koniec);
}

namespace {

// A stretch of the get area read as the token readers would read it when the text is as the
// writer writes it: each step takes what its reader would take, or gives up when the text is
// otherwise or would run past the get area. Nothing is taken from the buffer until the caller
// has read the whole stretch.
class Odcinek {
 public:
  Odcinek(const char* _biezacy, const char* _koniec) : biezacy(_biezacy), koniec(_koniec) {}

  // A label that matches: one character not looked at, the label's text, ">".
  bool Etykieta(const char* etykieta) { return Etykieta(etykieta, std::strlen(etykieta)); }
  bool Etykieta(const char* etykieta, std::size_t dlugosc) {
    if (koniec - biezacy < static_cast<std::ptrdiff_t>(dlugosc) + 2 ||
        std::memcmp(biezacy + 1, etykieta, dlugosc) != 0 || biezacy[dlugosc + 1] != '>') {
      return false;
    }
    biezacy += dlugosc + 2;
    return true;
  }
  // One character, whatever it is.
  bool Znak() {
    if (biezacy == koniec) return false;
    ++biezacy;
    return true;
  }
  // A value text that ends at a "<" in the get area, before max_tekst characters.
  bool Tekst() {
    const char* k = Koniec_tekstu(biezacy, koniec);
    if (k == nullptr || k == koniec || *k != '<') return false;
    biezacy = k;
    return true;
  }
  // A value text, as Tekst, read as a decimal.
  bool Dziesietna(std::int16_t& liczba) {
    const char* tekst = biezacy;
    if (!Tekst()) return false;
    liczba = ::Dziesietna(tekst, biezacy);
    return true;
  }
  // An ID value: "<id>" and a decimal.
  bool ID(std::int16_t& obiekt_ID) { return Etykieta(Etykieta::Id) && Dziesietna(obiekt_ID); }
  // A word as Odtworz_slowo takes one: white space skipped, then the characters up to the white
  // space after them, which must lie in the get area and is not taken.
  bool Slowo(const char*& slowo, std::ptrdiff_t& dlugosc) {
    while (biezacy < koniec && Bialy(*biezacy)) ++biezacy;
    slowo = biezacy;
    while (biezacy < koniec && !Bialy(*biezacy)) ++biezacy;
    dlugosc = biezacy - slowo;
    return biezacy < koniec;
  }
  const char* Pozycja() const { return biezacy; }

 private:
  const char* biezacy;
  const char* koniec;
};

// Reads a stretch of the get area of plik_we with czytaj, given an Odcinek over it. When czytaj
// reads it whole, takes what it read from the buffer and returns 1; otherwise returns 0 and
// takes nothing.
template <class Czytaj>
int Odczytaj_odcinek(std::istream& plik_we, Czytaj czytaj) {
  if (!plik_we.good()) return 0;
  std::streambuf* bufor = plik_we.rdbuf();
  const char* poczatek = Obszar::Biezacy(bufor);
  Odcinek odcinek(poczatek, Obszar::Koniec(bufor));
  if (!czytaj(odcinek)) return 0;
  Obszar::Przesun(bufor, odcinek.Pozycja() - poczatek);
  return 1;
}

}  // namespace

int Format_obiektow::Odtworz_poczatek_z_ID(std::istream& plik_we, std::int16_t& obiekt_ID) {
  std::int16_t id = 0;
  if (!Odczytaj_odcinek(plik_we, [&](Odcinek& o) {
        return o.Etykieta(Etykieta::Definicja_obiektu) && o.Znak() && o.Etykieta(Etykieta::Nazwa_klasy) &&
               o.Tekst() && o.Etykieta(Etykieta::Obiekt_ID) && o.ID(id);
      })) {
    return 0;
  }
  obiekt_ID = id;
  return 1;
}

int Format_obiektow::Odtworz_wpis_tablicy(std::istream& plik_we, std::int16_t& kod_klasy,
                                          std::int16_t& obiekt_ID) {
  std::int16_t kod = 0;
  std::int16_t id = 0;
  // A code of -1 ends the list of entries before its ID is read: that is left to the readers.
  if (!Odczytaj_odcinek(plik_we, [&](Odcinek& o) {
        return o.Etykieta(Etykieta::Kod_klasy) && o.Dziesietna(kod) && kod != -1 &&
               o.Etykieta(Etykieta::Obiekt_ID) && o.ID(id);
      })) {
    return 0;
  }
  kod_klasy = kod;
  obiekt_ID = id;
  return 1;
}

int Format_obiektow::Odtworz_powiazanie(std::istream& plik_we, const char* etykieta,
                                        std::int16_t& obiekt_ID) {
  // A label as the readers take one: shorter than the longest text read, with no ">".
  const std::size_t dlugosc = std::strlen(etykieta);
  if (dlugosc >= static_cast<std::size_t>(max_tekst) || std::memchr(etykieta, '>', dlugosc) != nullptr) {
    return 0;
  }
  std::int16_t id = 0;
  if (!Odczytaj_odcinek(plik_we, [&](Odcinek& o) { return o.Etykieta(etykieta, dlugosc) && o.ID(id); })) {
    return 0;
  }
  obiekt_ID = id;
  return 1;
}

int Format_obiektow::Odtworz_slowa(std::istream& plik_we, char* const* pola, int ile, int rozmiar) {
  constexpr int najwiecej = 8;  // words of one section read at once; more go one by one
  if (ile > najwiecej) return 0;
  const char* slowa[najwiecej];
  std::ptrdiff_t dlugosci[najwiecej];
  // The attribute marker, not looked at; the words; the line end after the last word, which is
  // the white space that ended it.
  if (!Odczytaj_odcinek(plik_we, [&](Odcinek& o) {
        if (!o.Znak()) return false;
        for (int i = 0; i < ile; ++i) {
          if (!o.Slowo(slowa[i], dlugosci[i])) return false;
        }
        return o.Znak();
      })) {
    return 0;
  }
  for (int i = 0; i < ile; ++i) {
    const std::ptrdiff_t dlugosc = std::min<std::ptrdiff_t>(dlugosci[i], rozmiar - 1);
    std::memcpy(pola[i], slowa[i], static_cast<std::size_t>(dlugosc));
    pola[i][dlugosc] = '\0';
  }
  return 1;
}

std::int16_t Format_obiektow::Odtworz_ID(std::istream& plik_we) {
  if (!Dopasuj_etykiete(plik_we, Etykieta::Id)) return -1;
  return Odtworz_dziesietna(plik_we);
}

void Format_obiektow::Odtworz_poczatek_def(std::istream& plik_we) {
  Dopasuj_etykiete(plik_we, Etykieta::Definicja_obiektu);
  Odtworz_znak(plik_we);
}

void Format_obiektow::Odtworz_koniec_def(std::istream& plik_we) {
  Dopasuj_etykiete(plik_we, Etykieta::Koniec_definicji);
  Odtworz_znak(plik_we);
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_nazwe_klasy(std::istream& plik_we) {
  return Odtworz_naglowek(plik_we, Etykieta::Nazwa_klasy);
}

void Format_obiektow::Pomin_nazwe_klasy(std::istream& plik_we) {
  Dopasuj_etykiete(plik_we, Etykieta::Nazwa_klasy);
  if (plik_we.good()) {
    // A name that ends inside the get area is passed over there.
    std::streambuf* bufor = plik_we.rdbuf();
    const char* nazwa = Obszar::Biezacy(bufor);
    const char* koniec = Koniec_tekstu(nazwa, Obszar::Koniec(bufor));
    if (koniec != nullptr) {
      Obszar::Przesun(bufor, koniec - nazwa);
      return;
    }
  }
  char nazwa[max_tekst + 1];
  Odtworz_tekst(plik_we, nazwa);
}

std::unique_ptr<char[]> Format_obiektow::Odtworz_naglowek(std::istream& plik_we,
                                                          const char* etykieta) {
  Odtworz_etykiete(plik_we, etykieta);
  return Odtworz_nazwe(plik_we);
}

void Format_obiektow::Zachowaj_atrybut_liczbowy(std::ostream& plik_wy, std::int16_t liczba) {
  char pom[max_tekst + 1];
  plik_wy << '<';
  Zachowaj_nazwe(plik_wy, Na_tekst(liczba, pom));
}

void Format_obiektow::Zachowaj_slowo(std::ostream& plik_wy, const char* slowo, int rozmiar) {
  const std::size_t dlugosc = slowo != nullptr ? std::strlen(slowo) : 0;
  if (dlugosc == 0 || rozmiar < 1 || dlugosc > static_cast<std::size_t>(rozmiar - 1) ||
      std::any_of(slowo, slowo + dlugosc, [](char znak) { return Bialy(znak); })) {
    plik_wy.setstate(std::ios::failbit);
    return;
  }
  plik_wy.write(slowo, static_cast<std::streamsize>(dlugosc));
  Zachowaj_koniec_wiersza(plik_wy);
}

int Format_obiektow::Odtworz_atrybut_liczbowy(std::istream& plik_we, std::int16_t& liczba) {
  Odtworz_znak(plik_we);  // the attribute marker, not looked at
  int przeczytana = 0;
  if (plik_we.good()) {
    Kursor kursor(plik_we.rdbuf());
    int znak = kursor.Podglad();
    while (znak != Znaki::eof() && Bialy(znak)) znak = kursor.Nastepny();
    const bool ujemna = znak == '-';
    if (znak == '-' || znak == '+') znak = kursor.Nastepny();
    long wartosc = 0;
    bool cyfry = false;
    for (; znak >= '0' && znak <= '9'; znak = kursor.Nastepny()) {
      cyfry = true;
      if (wartosc <= -static_cast<long>(INT16_MIN)) wartosc = wartosc * 10 + (znak - '0');
    }
    kursor.Oddaj();
    if (znak == Znaki::eof()) plik_we.setstate(cyfry ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
    if (ujemna) wartosc = -wartosc;
    // Without digits nothing is read, and reading goes on from where the attempt stopped.
    if (cyfry && wartosc >= INT16_MIN && wartosc <= INT16_MAX) {
      liczba = static_cast<std::int16_t>(wartosc);
      przeczytana = 1;
    }
  }
  Odtworz_znak(plik_we);  // the line end
  return przeczytana;
}

std::ostream& operator<<(std::ostream& a, const Format_obiektow&) { return a; }
