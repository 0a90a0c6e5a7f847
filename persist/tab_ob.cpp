// The object table, and the table side of PDC_Obiekt: registration and saving and restoring
// one object through the format of its class code.
#include "tab_ob.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "form_ob.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "plik.h"

void Tablica_obiektow::Zarejestruj_obiekt(std::int16_t obiekt_ID, PDC_Obiekt* pdc_obiekt) {
  if (Szukaj_ID(obiekt_ID)) return;
  if (ile == MAX_OB) {
    niekompletna = "the object table was full and left objects out";
    return;
  }
  id_obiektow[ile] = obiekt_ID;
  obiekty[ile] = pdc_obiekt;
  ++ile;
}

void Tablica_obiektow::Zglos_brak_obiektu() {
  if (niekompletna == nullptr) niekompletna = "out of memory while the objects of the file were created";
}

std::int16_t Tablica_obiektow::Szukaj_ID(std::int16_t obiekt_ID) const {
  return Obiekt_ID(obiekt_ID) != nullptr;
}

PDC_Obiekt* Tablica_obiektow::Obiekt_ID(std::int16_t obiekt_ID) const {
  for (int i = 0; i < ile; ++i) {
    if (id_obiektow[i] == obiekt_ID) return obiekty[i];
  }
  return nullptr;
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

std::int16_t Tablica_obiektow::Zapisz(const char* nazwa) {
  Niepowodzenie(nullptr, 0);
  // Everything that can be known before writing is checked first, so that a save that cannot
  // be complete creates no file at all.
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return Niepowodzenie("no class map with a format for the object table", 0);
  }
  if (niekompletna != nullptr) return Niepowodzenie(niekompletna, 0);
  for (int i = 0; i < ile; ++i) {
    if (Format_obiektu(obiekty[i]) == nullptr) {
      return Niepowodzenie("an object's class has no format in the class map", 0);
    }
  }
  Plik_zastepczy plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie(nullptr, plik.Blad());
  Zachowaj(plik.Strumien());
  Zachowaj_obiekty(plik.Strumien());
  if (plik.Blad() == 0 && plik.Strumien().fail()) {
    return Niepowodzenie("an object cannot be written in a form that reads back", 0);
  }
  if (!plik.Zatwierdz()) return Niepowodzenie(nullptr, plik.Blad());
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
  if (mapa_klas == nullptr || mapa_klas->Podaj_format_tablicy() == nullptr) {
    return Niepowodzenie("no class map with a format for the object table", 0);
  }
  Plik_do_odczytu plik(nazwa);
  if (!plik.Otwarty()) return Niepowodzenie(nullptr, plik.Blad());
  Odtworz(plik.Strumien());
  Odtworz_obiekty(plik.Strumien());
  // A read that failed, or a text that found no memory, leaves the stream bad: whatever the
  // table holds then need not be what the file holds.
  if (plik.Blad() != 0 || plik.Strumien().bad()) {
    if (niekompletna == nullptr) niekompletna = "the load of the table did not complete";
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

void Tablica_obiektow::Odtworz_obiekty(std::istream& plik_we) {
  // The k-th definition belongs to the k-th entry, by position alone.
  for (int i = 0; i < ile; ++i) obiekty[i]->Odtworz_wg_tablicy(plik_we, this);
}

void PDC_Obiekt::Zarejestruj_w_tablicy(Tablica_obiektow* tablica_obiektow) {
  tablica_obiektow->Zarejestruj_obiekt(Podaj_obiekt_ID(), this);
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
  if (format == nullptr) return;
  format->Nadaj_obiekt(static_cast<PDC_Obiekt*>(this));
  format->Odtworz(plik_we, tablica_obiektow);
}
