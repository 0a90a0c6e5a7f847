// The object table, and the table side of PDC_Obiekt: registration and saving and restoring
// one object through the format of its class code.
#include "tab_ob.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

#include "form_ob.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "plik.h"

namespace {

constexpr int bity_id = 16;  // IDs are signed 16-bit values

const char* const bez_nazwy = "no file name was given";
const char* const niezapisywalny = "an object cannot be written in a form that reads back";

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
    niekompletna = bez_pojemnosci;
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
    niekompletna = "two objects were registered under one ID";
    return -1;
  }
  if (ile == pojemnosc) {
    niekompletna = "the object table was full and left objects out";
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
  while (ile_do_obejscia > 0 && !obejscie_przerwane) {
    PDC_Obiekt* obiekt = do_obejscia[--ile_do_obejscia];
    const int wpis = Wpisz(obiekt->Podaj_obiekt_ID(), obiekt);
    // An object not entered has made the table unsaveable and is not walked, so a cycle
    // through it ends as well.
    if (wpis < 0 || obejscia[wpis] == numer_obejscia) continue;
    obejscia[wpis] = numer_obejscia;
    const int poczatek = ile_do_obejscia;
    obiekt->Zarejestruj_powiazania(this);
    std::reverse(do_obejscia + poczatek, do_obejscia + ile_do_obejscia);
  }
}

void Tablica_obiektow::Zglos_brak_obiektu() {
  Oznacz_niekompletna("out of memory while the objects of the file were created");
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

std::int16_t Tablica_obiektow::Niepowodzenie(const char* _przyczyna, int _blad) {
  przyczyna = _przyczyna;
  blad = _blad;
  return 0;
}

const char* Tablica_obiektow::Podaj_przyczyne() const {
  if (przyczyna != nullptr) return przyczyna;
  return blad != 0 ? std::strerror(blad) : "";
}

const char* Tablica_obiektow::Wada_przed_plikiem() const {
  if (pojemnosc == 0) return bez_pojemnosci;
  if (mapa_klas != nullptr && mapa_klas->Brak_pamieci()) return "out of memory for the formats of the class map";
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return "no class map with a format for the object table";
  }
  return nullptr;
}

const char* Tablica_obiektow::Wada_przed_zapisem() const {
  if (niekompletna != nullptr) return niekompletna;
  // The file names every object by the ID it holds now; two alike, or -1, would read back as
  // another catalogue.
  std::bitset<1 << bity_id> zajete;
  for (int i = 0; i < ile; ++i) {
    if (Format_obiektu(obiekty[i]) == nullptr) return "an object's class has no format in the class map";
    const std::int16_t obiekt_ID = obiekty[i]->Podaj_obiekt_ID();
    if (obiekt_ID == -1) return "an object to be saved holds the ID -1, which names no object";
    const std::size_t bit = static_cast<std::uint16_t>(obiekt_ID);
    if (zajete.test(bit)) return "two objects to be saved hold the same ID";
    zajete.set(bit);
  }
  return nullptr;
}

std::int16_t Tablica_obiektow::Zapisz(const char* nazwa) {
  Niepowodzenie(nullptr, 0);
  if (nazwa == nullptr) return Niepowodzenie(bez_nazwy, 0);
  // Everything that can be known before writing is checked first, so that a save that cannot
  // be complete creates no file at all.
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie(wada, 0);
  if (const char* wada = Wada_przed_zapisem()) return Niepowodzenie(wada, 0);
  Plik_zastepczy plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie(plik.Przyczyna(), plik.Blad());
  Zachowaj(plik.Strumien());
  Zachowaj_obiekty(plik.Strumien());
  if (plik.Blad() == 0 && plik.Strumien().fail()) return Niepowodzenie(Opisz_niezapisany(), 0);
  if (!plik.Zatwierdz()) return Niepowodzenie(plik.Przyczyna(), plik.Blad());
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
  for (int i = 0; i < ile && !plik_wy.fail(); ++i) {
    obiekty[i]->Zachowaj_wg_tablicy(plik_wy, this);
    if (plik_wy.fail()) niezapisany = i;
  }
}

const char* Tablica_obiektow::Opisz_niezapisany() {
  if (niezapisany < 0 || niezapisany >= ile) return niezapisywalny;
  std::snprintf(opis_niezapisanego, sizeof opis_niezapisanego, "%s (ID %d, class code %d)", niezapisywalny,
                obiekty[niezapisany]->Podaj_obiekt_ID(), obiekty[niezapisany]->Podaj_kod_klasy());
  return opis_niezapisanego;
}

std::int16_t Tablica_obiektow::Odczytaj(const char* nazwa) {
  Niepowodzenie(nullptr, 0);
  if (nazwa == nullptr) return Niepowodzenie(bez_nazwy, 0);
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie(wada, 0);
  // The file's k-th definition belongs to its k-th entry: entries made before would take the
  // file's definitions into objects that are not the file's.
  if (ile != 0 || niekompletna != nullptr) {
    return Niepowodzenie("a load needs a table in which nothing has been registered", 0);
  }
  Plik_do_odczytu plik(nazwa);
  if (!plik.Otwarty()) {
    // Out of memory for the read buffer, the load failed as one that ran out part way.
    if (plik.Blad() == ENOMEM) Oznacz_niekompletna("the load of the table did not complete");
    return Niepowodzenie(plik.Przyczyna(), plik.Blad());
  }
  Odtworz(plik.Strumien());
  Odtworz_obiekty(plik.Strumien());
  // A read that failed, or a text that found no memory, leaves the stream bad: whatever the
  // table holds then need not be what the file holds.
  if (plik.Blad() != 0 || plik.Strumien().bad()) {
    Oznacz_niekompletna("the load of the table did not complete");
    return Niepowodzenie(nullptr, plik.Blad() != 0 ? plik.Blad() : ENOMEM);
  }
  if (niekompletna != nullptr) return Niepowodzenie(niekompletna, 0);
  return 1;
}

void Tablica_obiektow::Odtworz(std::istream& plik_we) {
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
      Oznacz_niekompletna("an object of the file has no format in the class map");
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
