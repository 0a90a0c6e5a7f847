// The object table, and the table side of PDC_Obiekt: registration and saving and restoring
// one object through the format of its class code.
#include "tab_ob.h"

#include <bitset>
#include <cerrno>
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

// Fibonacci hashing of a 16-bit ID: multiplying by an odd constant permutes the 16-bit values,
// and the top bits of the product spread runs of consecutive IDs over the whole index.
unsigned Skrot(std::int16_t obiekt_ID) {
  return (static_cast<unsigned>(static_cast<std::uint16_t>(obiekt_ID)) * 40503u) & 0xffffu;
}

}  // namespace

Tablica_obiektow::Tablica_obiektow() { Przydziel(MAX_OB); }

Tablica_obiektow::Tablica_obiektow(int _pojemnosc) { Przydziel(_pojemnosc); }

Tablica_obiektow::~Tablica_obiektow() {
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
  if (id_obiektow == nullptr || obiekty == nullptr || indeks == nullptr) {
    delete[] indeks;
    delete[] obiekty;
    delete[] id_obiektow;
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
  if (pojemnosc == 0) {
    niekompletna = bez_pojemnosci;
    return;
  }
  const int miejsce = Miejsce(obiekt_ID);
  if (indeks[miejsce] != -1) {
    // The same object again is harmless; another one would be missing from the file.
    if (obiekty[indeks[miejsce]] != pdc_obiekt) {
      niekompletna = "two objects were registered under one ID";
    }
    return;
  }
  if (ile == pojemnosc) {
    niekompletna = "the object table was full and left objects out";
    return;
  }
  id_obiektow[ile] = obiekt_ID;
  obiekty[ile] = pdc_obiekt;
  indeks[miejsce] = ile;
  ++ile;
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
  if (mapa_klas == nullptr) return nullptr;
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
  // Everything that can be known before writing is checked first, so that a save that cannot
  // be complete creates no file at all.
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie(wada, 0);
  if (const char* wada = Wada_przed_zapisem()) return Niepowodzenie(wada, 0);
  Plik_zastepczy plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie(plik.Przyczyna(), plik.Blad());
  Zachowaj(plik.Strumien());
  Zachowaj_obiekty(plik.Strumien());
  if (plik.Blad() == 0 && plik.Strumien().fail()) {
    return Niepowodzenie("an object cannot be written in a form that reads back", 0);
  }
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
  for (int i = 0; i < ile; ++i) obiekty[i]->Zachowaj_wg_tablicy(plik_wy, this);
}

std::int16_t Tablica_obiektow::Odczytaj(const char* nazwa) {
  Niepowodzenie(nullptr, 0);
  if (const char* wada = Wada_przed_plikiem()) return Niepowodzenie(wada, 0);
  Plik_do_odczytu plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie(nullptr, plik.Blad());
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
      return;
    }
    Odtworz_formatem(format, obiekty[i], plik_we, this);
  }
}

void PDC_Obiekt::Zarejestruj_w_tablicy(Tablica_obiektow* tablica_obiektow) {
  // What an object refers to is walked once, when the object enters the table: an object
  // already there (so also every object of a cycle) is not walked again, and one that was not
  // entered (a full table, or its ID taken by another object) has made the table unsaveable.
  if (tablica_obiektow->Obiekt_ID(Podaj_obiekt_ID()) == this) return;
  tablica_obiektow->Zarejestruj_obiekt(Podaj_obiekt_ID(), this);
  if (tablica_obiektow->Obiekt_ID(Podaj_obiekt_ID()) != this) return;
  Zarejestruj_powiazania(tablica_obiektow);
}

void PDC_Obiekt::Zachowaj_wg_tablicy(std::ostream& plik_wy, Tablica_obiektow* tablica_obiektow) {
  Format_obiektow* format = tablica_obiektow->Format_obiektu(this);
  if (format == nullptr) return;
  format->Nadaj_obiekt(static_cast<PDC_Obiekt*>(this));
  format->Zachowaj(plik_wy);
}

void PDC_Obiekt::Odtworz_wg_tablicy(std::istream& plik_we, Tablica_obiektow* tablica_obiektow) {
  Format_obiektow* format = tablica_obiektow->Format_obiektu(this);
  if (format != nullptr) Odtworz_formatem(format, this, plik_we, tablica_obiektow);
}
