// The object table, and the table side of PDC_Obiekt: registration and saving and restoring
// one object through the format of its class code.
#include "tab_ob.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

#include "bufory.h"
#include "cytat.h"
#include "form_ob.h"
#include "kol1_3.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "plik.h"

namespace {

constexpr int bity_id = 16;  // IDs are signed 16-bit values

const char* const bez_nazwy = "no file name was given";
const char* const niepelny_odczyt = "the load of the table did not complete";
const char* const bez_formatu_tekst = "an object of the file has no format in the class map";

// The text of errno blad in opis, by whichever strerror_r the C library has: the GNU one
// returns its text, the POSIX one 0 with the text in opis.
[[maybe_unused]] const char* Tekst_bledu(char* tekst, char*) { return tekst; }
[[maybe_unused]] const char* Tekst_bledu(int wynik, char* opis) { return wynik == 0 ? opis : "unknown error"; }

// Fibonacci hashing of a 16-bit ID: multiplying by an odd constant permutes the 16-bit values,
// and the top bits of the product spread runs of consecutive IDs over the whole index.
unsigned Skrot(std::int16_t obiekt_ID) {
  return (static_cast<unsigned>(static_cast<std::uint16_t>(obiekt_ID)) * 40503u) & 0xffffu;
}

}  // namespace

Tablica_obiektow::Tablica_obiektow() { Przydziel(MAX_OB); }

Tablica_obiektow::Tablica_obiektow(int _pojemnosc) { Przydziel(_pojemnosc); }

Tablica_obiektow::~Tablica_obiektow() {
  std::free(do_obejscia);
  delete[] obejscia;
  delete[] indeks;
  delete[] obiekty;
  delete[] id_obiektow;
}

void Tablica_obiektow::Przydziel(int _pojemnosc) {
  if (_pojemnosc < 1 || _pojemnosc > max_pojemnosc) {
    bez_pojemnosci = "the capacity of the object table is outside 1 to 32767";
    return;
  }
  // At most half the slots of the index are in use, so that a probe ends soon.
  int sloty = 4;
  int bity = 2;
  while (sloty < 2 * _pojemnosc) {
    sloty *= 2;
    ++bity;
  }
  id_obiektow = new (std::nothrow) std::int16_t[_pojemnosc];
  obiekty = new (std::nothrow) PDC_Obiekt*[_pojemnosc];
  indeks = new (std::nothrow) std::int16_t[sloty];
  obejscia = new (std::nothrow) std::uint16_t[_pojemnosc];
  if (id_obiektow == nullptr || obiekty == nullptr || indeks == nullptr || obejscia == nullptr) {
    delete[] obejscia;
    delete[] indeks;
    delete[] obiekty;
    delete[] id_obiektow;
    obejscia = nullptr;
    indeks = nullptr;
    obiekty = nullptr;
    id_obiektow = nullptr;
    bez_pojemnosci = "out of memory for the object table";
    return;
  }
  for (int i = 0; i < sloty; ++i) indeks[i] = -1;
  pojemnosc = _pojemnosc;
  maska_indeksu = sloty - 1;
  przesuniecie = bity_id - bity;
}

int Tablica_obiektow::Miejsce(std::int16_t obiekt_ID) const {
  int miejsce = static_cast<int>(Skrot(obiekt_ID) >> przesuniecie);
  // Linear probing; entries are never removed, so the first empty slot ends the search.
  while (indeks[miejsce] != -1 && id_obiektow[indeks[miejsce]] != obiekt_ID) {
    miejsce = (miejsce + 1) & maska_indeksu;
  }
  return miejsce;
}

void Tablica_obiektow::Zarejestruj_obiekt(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt) {
  Wpisz(obiekt_ID, pdc_obiekt);
}

int Tablica_obiektow::Wpisz(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt) {
  if (pojemnosc == 0) {
    Oznacz_niekompletna(bez_pojemnosci);
    return -1;
  }
  if (pdc_obiekt == nullptr) {
    Oznacz_niekompletna("a null object was registered");
    return -1;
  }
  const int miejsce = Miejsce(obiekt_ID);
  if (indeks[miejsce] != -1) {
    // The same object again is harmless; another one would be missing from the file.
    if (obiekty[indeks[miejsce]] == pdc_obiekt) return indeks[miejsce];
    Oznacz_niekompletna("two objects were registered under one ID");
    return -1;
  }
  if (ile == pojemnosc) {
    Oznacz_niekompletna("the object table was full and left objects out");
    return -1;
  }
  id_obiektow[ile] = obiekt_ID;
  obiekty[ile] = pdc_obiekt;
  obejscia[ile] = 0;
  indeks[miejsce] = ile;
  return ile++;
}

void Tablica_obiektow::Odloz(PDC_Obiekt* pdc_obiekt) {
  if (obejscie_przerwane) return;
  if (ile_do_obejscia == miejsca_do_obejscia) {
    // Room for the whole table at first, in one block: most walks never need more, and a
    // block that grows step by step costs a copy or a remapping at every step.
    const int miejsca = miejsca_do_obejscia == 0 ? std::max(64, pojemnosc) : 2 * miejsca_do_obejscia;
    void* nowe = miejsca_do_obejscia <= INT_MAX / 2
                     ? std::realloc(do_obejscia, static_cast<std::size_t>(miejsca) * sizeof *do_obejscia)
                     : nullptr;
    if (nowe == nullptr) {
      obejscie_przerwane = true;
      Oznacz_niekompletna("out of memory for the objects a registration was to reach");
      return;
    }
    do_obejscia = static_cast<PDC_Obiekt**>(nowe);
    miejsca_do_obejscia = miejsca;
  }
  do_obejscia[ile_do_obejscia++] = pdc_obiekt;
}

void Tablica_obiektow::Zarejestruj_z_powiazaniami(PDC_Obiekt* korzen) {
  if (w_obejsciu) {
    Odloz(korzen);
    return;
  }
  // An entry walked by an earlier registration must not look walked by this one: when the
  // numbers wrap, every entry's number is cleared.
  if (++numer_obejscia == 0) {
    std::fill(obejscia, obejscia + ile, std::uint16_t{0});
    numer_obejscia = 1;
  }
  struct W_obejsciu {  // the walk ends however Zarejestruj_powiazania leaves it
    explicit W_obejsciu(bool& _flaga) : flaga(_flaga) { flaga = true; }
    ~W_obejsciu() { flaga = false; }
    bool& flaga;
  } w_toku(w_obejsciu);
  obejscie_przerwane = false;
  ile_do_obejscia = 0;
  Odloz(korzen);
  // Depth first with the list as a stack: an object is entered when it is taken from the list,
  // and what it names is put back in reverse, so that the first named is taken next. The
  // entries come in the pre-order of a recursive walk, and the stack grows on the heap only.
  // A collection is the one exception: it enters all its elements, in its order, before the
  // walk follows their links (Wpisz_elementy), so that a map which fills collections in table
  // order gives each its order back, whatever links its elements have among themselves.
  while (ile_do_obejscia > 0 && !obejscie_przerwane) {
    PDC_Obiekt* obiekt = do_obejscia[--ile_do_obejscia];
    const int wpis = Wpisz(obiekt->Podaj_obiekt_ID(), obiekt);
    // An object not entered has made the table unsaveable and is not walked, so a cycle
    // through it ends as well.
    if (wpis < 0 || obejscia[wpis] == numer_obejscia) continue;
    obejscia[wpis] = numer_obejscia;
    const int poczatek = ile_do_obejscia;
    obiekt->Zarejestruj_powiazania(this);
    if (dynamic_cast<const TKol0*>(obiekt) != nullptr) Wpisz_elementy(poczatek);
    std::reverse(do_obejscia + poczatek, do_obejscia + ile_do_obejscia);
  }
}

void Tablica_obiektow::Wpisz_elementy(int poczatek) {
  // The list grows while it is read: a collection among the elements notes its own after them.
  for (int i = poczatek; i < ile_do_obejscia && !obejscie_przerwane; ++i) {
    PDC_Obiekt* element = do_obejscia[i];
    const int wpis = Wpisz(element->Podaj_obiekt_ID(), element);
    if (wpis < 0 || obejscia[wpis] == numer_obejscia || dynamic_cast<const TKol0*>(element) == nullptr) continue;
    // Walked now, so that its elements are entered before any link is followed; taken from the
    // list later, it is not walked again.
    obejscia[wpis] = numer_obejscia;
    element->Zarejestruj_powiazania(this);
  }
}

void Tablica_obiektow::Zglos_brak_obiektu() {
  Oznacz_niekompletna("out of memory while the objects of the file were created");
}

void Tablica_obiektow::Zglos_brak_sekcji(const char* opis) {
  bez_sekcji = true;
  Niepowodzenie({"not an object file: ", opis});
}

void Tablica_obiektow::Oznacz_niekompletna(const char* _przyczyna) {
  if (niekompletna == nullptr) niekompletna = _przyczyna;
}

std::int16_t Tablica_obiektow::Szukaj_ID(std::int16_t obiekt_ID) const {
  return Obiekt_ID(obiekt_ID) != nullptr;
}

PDC_Obiekt* Tablica_obiektow::Obiekt_ID(std::int16_t obiekt_ID) const {
  if (pojemnosc == 0) return nullptr;
  const std::int16_t wpis = indeks[Miejsce(obiekt_ID)];
  return wpis != -1 ? obiekty[wpis] : nullptr;
}

PDC_Obiekt* Tablica_obiektow::operator[](int i) const {
  return i >= 0 && i < ile ? obiekty[i] : nullptr;
}

Format_obiektow* Tablica_obiektow::Format_obiektu(const PDC_Obiekt* pdc_obiekt) const {
  if (mapa_klas == nullptr || pdc_obiekt == nullptr) return nullptr;
  const std::int16_t kod_klasy = pdc_obiekt->Podaj_kod_klasy();
  // The table format is bound to tables only, never to an object.
  if (kod_klasy == mapa_klas->Kod_klasy_tablicy()) return nullptr;
  return mapa_klas->Podaj_format_wg_kod(kod_klasy);
}

void Tablica_obiektow::Przyczyna::Wyczysc() {
  std::free(tekst);
  tekst = nullptr;
  brak_pamieci = false;
}

void Tablica_obiektow::Przyczyna::Nadaj(std::initializer_list<const char*> czesci, int blad) {
  Wyczysc();
  char opis_bledu[256] = "";
  if (blad != 0) {
    // strerror_r, not strerror: another thread's message must not take this one's place.
    const char* opis = Tekst_bledu(strerror_r(blad, opis_bledu, sizeof opis_bledu), opis_bledu);
    if (opis != opis_bledu) std::snprintf(opis_bledu, sizeof opis_bledu, "%s", opis);
  }
  std::size_t dlugosc = 1;
  for (const char* czesc : czesci) dlugosc += std::strlen(czesc);
  if (blad != 0) dlugosc += (czesci.size() > 0 ? 2 : 0) + std::strlen(opis_bledu);
  tekst = static_cast<char*>(std::malloc(dlugosc));
  if (tekst == nullptr) {
    brak_pamieci = true;
    return;
  }
  char* koniec = tekst;
  const auto dopisz = [&koniec](const char* czesc) {
    const std::size_t dlugosc_czesci = std::strlen(czesc);
    std::memcpy(koniec, czesc, dlugosc_czesci);
    koniec += dlugosc_czesci;
  };
  for (const char* czesc : czesci) dopisz(czesc);
  if (blad != 0) {
    if (czesci.size() > 0) dopisz(": ");
    dopisz(opis_bledu);
  }
  *koniec = '\0';
}

std::int16_t Tablica_obiektow::Niepowodzenie(std::initializer_list<const char*> czesci, int blad) {
  przyczyna.Nadaj(czesci, blad);
  return 0;
}

std::int16_t Tablica_obiektow::Niepowodzenie_pliku(const char* _przyczyna, int blad) {
  // A file's own text says all: it names the errno where one belongs to it.
  return _przyczyna != nullptr ? Niepowodzenie({_przyczyna}) : Niepowodzenie({}, blad);
}

const char* Tablica_obiektow::Wada_przed_plikiem() const {
  if (pojemnosc == 0) return bez_pojemnosci;
  if (mapa_klas != nullptr && mapa_klas->Brak_pamieci()) return "out of memory for the formats of the class map";
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return "no class map with a format for the object table";
  }
  return nullptr;
}

namespace {

// "the object with ID 7 (class code 2)", or "the object with ID 7 has class code 2", for a
// reason that names an object.
struct Nazwa_obiektu {
  explicit Nazwa_obiektu(const PDC_Obiekt* obiekt, bool w_nawiasie = true) {
    std::snprintf(tekst, sizeof tekst, w_nawiasie ? "the object with ID %d (class code %d)"
                                                  : "the object with ID %d has class code %d",
                  obiekt->Podaj_obiekt_ID(), obiekt->Podaj_kod_klasy());
  }
  char tekst[64];
};

}  // namespace

int Tablica_obiektow::Do_zapisu() {
  if (niekompletna != nullptr) return Niepowodzenie({niekompletna});
  // The file names every object by the ID it holds now; two alike, or -1, would read back as
  // another catalogue.
  std::bitset<1 << bity_id> zajete;
  for (int i = 0; i < ile; ++i) {
    if (Format_obiektu(obiekty[i]) == nullptr) {
      return Niepowodzenie({Nazwa_obiektu(obiekty[i], false).tekst, ", at which the class map has no format"});
    }
    const std::int16_t obiekt_ID = obiekty[i]->Podaj_obiekt_ID();
    if (obiekt_ID == -1) return Niepowodzenie({"an object to be saved holds the ID -1, which names no object"});
    const std::size_t bit = static_cast<std::uint16_t>(obiekt_ID);
    if (zajete.test(bit)) return Niepowodzenie({"two objects to be saved hold the same ID"});
    zajete.set(bit);
  }
  return 1;
}

std::int16_t Tablica_obiektow::Zapisz(const char* nazwa) {
  przyczyna.Wyczysc();
  if (nazwa == nullptr) return Niepowodzenie({bez_nazwy});
  // Everything that can be known before writing is checked first, so that a save that cannot
  // be complete creates no file at all.
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie({wada});
  if (!Do_zapisu()) return 0;
  Plik_zastepczy plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie_pliku(plik.Przyczyna(), plik.Blad());
  Zachowaj(plik.Strumien());
  Zachowaj_obiekty(plik.Strumien());
  if (plik.Blad() == 0 && plik.Strumien().fail()) {
    Opisz_niezapisany(Bufor_kontrolny::Strumienia(plik.Strumien()));
    return 0;
  }
  if (!plik.Zatwierdz()) return Niepowodzenie_pliku(plik.Przyczyna(), plik.Blad());
  return 1;
}

void Tablica_obiektow::Zachowaj(std::ostream& plik_wy) {
  Format_obiektow* format = mapa_klas != nullptr ? mapa_klas->Podaj_format_tablicy() : nullptr;
  if (format == nullptr) return;
  format->Nadaj_obiekt(this);
  format->Zachowaj(plik_wy);
}

void Tablica_obiektow::Zachowaj_obiekty(std::ostream& plik_wy) {
  niezapisany = -1;
  // On a stream of the framework's own, every link written must name an entry of this table.
  Bufor_kontrolny* bufor = Bufor_kontrolny::Strumienia(plik_wy);
  if (bufor != nullptr) {
    bufor->Nadaj_tablice(this);
    bufor->Wyczysc_odmowe();
  }
  for (int i = 0; i < ile && !plik_wy.fail(); ++i) {
    obiekty[i]->Zachowaj_wg_tablicy(plik_wy, this);
    if (plik_wy.fail()) niezapisany = i;
  }
  if (bufor != nullptr) bufor->Nadaj_tablice(nullptr);
}

void Tablica_obiektow::Opisz_niezapisany(const Bufor_kontrolny* bufor) {
  if (niezapisany < 0 || niezapisany >= ile) {
    Niepowodzenie({"an object cannot be written in a form that reads back"});
    return;
  }
  const Nazwa_obiektu obiekt(obiekty[niezapisany]);
  char opis[Bufor_kontrolny::max_opisu];
  if (bufor == nullptr) {
    Opis_odmowy(Bufor_kontrolny::Odmowa::zadna, nullptr, opis, sizeof opis);
  } else {
    bufor->Opisz_odmowe(opis, sizeof opis);
  }
  // A refused link is the object's fault and no reading's; anything else would not read back.
  const bool powiazanie = bufor != nullptr && bufor->Podaj_odmowe() == Bufor_kontrolny::Odmowa::powiazanie_poza;
  Niepowodzenie({obiekt.tekst, powiazanie ? " " : " cannot be written in a form that reads back: ", opis});
}

std::int16_t Tablica_obiektow::Odczytaj(const char* nazwa) {
  przyczyna.Wyczysc();
  bez_sekcji = false;
  if (nazwa == nullptr) return Niepowodzenie({bez_nazwy});
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie({wada});
  // The file's k-th definition belongs to its k-th entry: entries made before would take the
  // file's definitions into objects that are not the file's.
  if (ile != 0 || niekompletna != nullptr) {
    return Niepowodzenie({"a load needs a table in which nothing has been registered"});
  }
  Plik_do_odczytu plik(nazwa);
  if (!plik.Otwarty()) {
    // Out of memory for the read buffer, the load failed as one that ran out part way.
    if (plik.Blad() == ENOMEM) Oznacz_niekompletna(niepelny_odczyt);
    return Niepowodzenie_pliku(plik.Przyczyna(), plik.Blad());
  }
  Odtworz(plik.Strumien());
  // A read that failed, or memory that ran out, leaves the stream bad: whatever the table holds
  // then need not be what the file holds.
  const auto przerwany = [&plik] { return plik.Blad() != 0 || plik.Strumien().bad(); };
  if (!przerwany()) {
    // No object file at all: nothing was made, and the reason is told.
    if (bez_sekcji) return 0;
    Odtworz_obiekty(plik.Strumien());
  }
  bez_sekcji = false;
  if (przerwany()) {
    Oznacz_niekompletna(niepelny_odczyt);
    return Niepowodzenie({}, plik.Blad() != 0 ? plik.Blad() : ENOMEM);
  }
  if (niekompletna == bez_formatu_tekst && bez_formatu >= 0) {
    return Niepowodzenie({Nazwa_obiektu(obiekty[bez_formatu], false).tekst,
                          ", at which the class map has no format: the objects from it on are left unread"});
  }
  if (niekompletna != nullptr) return Niepowodzenie({niekompletna});
  return 1;
}

void Tablica_obiektow::Odtworz(std::istream& plik_we) {
  bez_sekcji = false;
  Format_obiektow* format = mapa_klas != nullptr ? mapa_klas->Podaj_format_tablicy() : nullptr;
  if (format == nullptr) return;
  format->Nadaj_obiekt(this);
  format->Odtworz(plik_we, this);
}

namespace {

// Reads the next definition into pdc_obiekt with format, the format of its class code.
void Odtworz_formatem(Format_obiektow* format, PDC_Obiekt* pdc_obiekt, std::istream& plik_we,
                      Tablica_obiektow* tablica_obiektow) {
  format->Nadaj_obiekt(pdc_obiekt);
  format->Odtworz(plik_we, tablica_obiektow);
}

}  // namespace

void Tablica_obiektow::Odtworz_obiekty(std::istream& plik_we) {
  // The k-th definition belongs to the k-th entry, by position alone. An object without a
  // format leaves its definition unread, and every later one would be read out of step. The
  // format is looked up once per object: the one that decides whether to read reads.
  for (int i = 0; i < ile; ++i) {
    Format_obiektow* format = Format_obiektu(obiekty[i]);
    if (format == nullptr) {
      if (niekompletna == nullptr) bez_formatu = i;
      Oznacz_niekompletna(bez_formatu_tekst);
      break;
    }
    Odtworz_formatem(format, obiekty[i], plik_we, this);
  }
  // The load ends here, whatever it read: the class map finishes what it made.
  if (mapa_klas != nullptr) mapa_klas->Zakoncz_odczyt();
}

void PDC_Obiekt::Zarejestruj_w_tablicy(Tablica_obiektow* tablica_obiektow) {
  if (tablica_obiektow != nullptr) tablica_obiektow->Zarejestruj_z_powiazaniami(this);
}

void PDC_Obiekt::Zachowaj_wg_tablicy(std::ostream& plik_wy, Tablica_obiektow* tablica_obiektow) {
  Format_obiektow* format = tablica_obiektow != nullptr ? tablica_obiektow->Format_obiektu(this) : nullptr;
  if (format == nullptr) return;
  format->Nadaj_obiekt(static_cast<PDC_Obiekt*>(this));
  format->Zachowaj(plik_wy);
}

void PDC_Obiekt::Odtworz_wg_tablicy(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) {
  Format_obiektow* format = tablica_obiektow != nullptr ? tablica_obiektow->Format_obiektu(this) : nullptr;
  if (format != nullptr) Odtworz_formatem(format, this, plik_we, tablica_obiektow);
}
