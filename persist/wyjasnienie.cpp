// The explanation of a damaged object file: its lines aligned with what the writers write for
// what the reader read, and each stretch that does not align told in the user's words. Here:
// the whole, the table section and what the class map made of its entries; the definitions are
// in wyjasnienie_definicji.cpp, the words for a stretch in wyjasnienie_slow.cpp.
#include "wyjasnienie.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <locale>
#include <new>
#include <ostream>
#include <unordered_map>

#include "form_ob.h"
#include "form_tob.h"
#include "kol1_3.h"
#include "leksyka_pliku.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "stale_pliku.h"
#include "tab_ob.h"
#include "wyjasnienie_pomoc.h"

using namespace wyjasnienie_pomoc;

Wyjasnienie::Wyjasnienie(const Odczyt_pliku& _odczyt) : odczyt(_odczyt) {
  linie = Linie(odczyt.bajty);
  poczatki.reserve(linie.size());
  crlf = !linie.empty();
  for (const std::string_view& linia : linie) {
    poczatki.push_back(static_cast<std::size_t>(linia.data() - odczyt.bajty.data()));
    crlf = crlf && !linia.empty() && linia.back() == '\r';
  }
}

std::size_t Wyjasnienie::Linia_miejsca(std::size_t miejsce) const {
  return static_cast<std::size_t>(std::upper_bound(poczatki.begin(), poczatki.end(), miejsce) - poczatki.begin()) - 1;
}

bool Wyjasnienie::Wykonaj() {
  Czytaj_wpisy();
  if (odczyt.tablica.Nie_plik_obiektow()) {
    Sekcja_niecala();
    return true;
  }
  linii_tablicy = static_cast<std::size_t>(
      std::lower_bound(poczatki.begin(), poczatki.end(), odczyt.po_tablicy) - poczatki.begin());
  if (odczyt.naprawa != nullptr) {
    Sekcja_naprawiona();
  } else {
    Sekcja_cala();
  }
  Znaczenie_wpisow();
  if (!bez_obiektu.empty()) return false;
  Definicje();
  return true;
}

std::vector<Komunikat_wyjasnienia> Wyjasnienie::Komunikaty() const {
  std::vector<const Blad*> kolejne;
  for (const Blad& blad : bledy) kolejne.push_back(&blad);
  std::stable_sort(kolejne.begin(), kolejne.end(), [](const Blad* a, const Blad* b) {
    return a->komunikaty.front().miejsce < b->komunikaty.front().miejsce;
  });
  std::vector<Komunikat_wyjasnienia> komunikaty;
  for (const Blad* blad : kolejne) komunikaty.insert(komunikaty.end(), blad->komunikaty.begin(), blad->komunikaty.end());
  return komunikaty;
}

// ---- The table section -------------------------------------------------------------------

void Wyjasnienie::Czytaj_wpisy() {
  // The reader's record of the section, in the order it read: an entry's class code label and
  // value, then its ID's labels and value. An ID without its "<id>" reads as -1, with nothing
  // taken. What the end of the file cut is no entry.
  const std::size_t koniec = odczyt.bajty.size();
  Wpis wpis;
  int stan = 0;  // 1: after the class code's label, 2: after its value, 3: after "<id>"
  for (const Token& token : odczyt.tokeny.Tokeny()) {
    if (token.obiekt != -1) break;
    const std::size_t od = static_cast<std::size_t>(token.od);
    if (token.rodzaj == Rodzaj::etykieta && Rowne(token.etykieta, Etykieta::Kod_klasy) && token.wynik == 1) {
      wpis = Wpis();
      wpis.od = od;
      stan = 1;
    } else if (token.rodzaj == Rodzaj::etykieta && Rowne(token.etykieta, Etykieta::Id) && stan == 2 && od < koniec) {
      stan = token.wynik == 1 ? 3 : 0;
      if (stan == 0) {
        wpis.pole_ID = od;
        wpisy.push_back(wpis);
      }
    } else if (token.rodzaj == Rodzaj::dziesietna && od < koniec && (stan == 1 || stan == 3)) {
      (stan == 1 ? wpis.kod : wpis.id) = static_cast<std::int16_t>(token.wynik);
      (stan == 1 ? wpis.pole_kodu : wpis.pole_ID) = od;
      if (stan == 3) wpisy.push_back(wpis);
      stan = stan == 1 ? 2 : 0;
    }
  }
}

void Wyjasnienie::Zapisz_tablice(Zapis& zapis) {
  // The writer of the table section over the entries as read, each under its own index.
  Strumien_zapisu strumien(zapis.tokeny);
  Format_tablicy_obiektow format;
  Format_obiektow::Zachowaj_poczatek_def(strumien.wy);
  format.Zachowaj_nazwe_klasy(strumien.wy);
  format.Zachowaj_poczatek_tablicy(strumien.wy);
  for (std::size_t j = 0; j < wpisy.size(); ++j) {
    zapis.tokeny.Obiekt(static_cast<int>(j));
    format.Zachowaj_wpis(strumien.wy, wpisy[j].kod, wpisy[j].id);
  }
  zapis.tokeny.Obiekt(-1);
  format.Zachowaj_koniec_tablicy(strumien.wy);
  Format_obiektow::Zachowaj_koniec_def(strumien.wy);
  zapis.tekst = strumien.Tekst();
  if (zapis.tokeny.Brak_pamieci()) throw std::bad_alloc();
  Podziel(zapis, true);
}

void Wyjasnienie::Sekcja_naprawiona() {
  // An entry next to a mended line is not judged: its lines may be what the mending made.
  po_naprawie = true;
  liczby_niepewne = true;
  const std::vector<bool>& naprawiona = odczyt.naprawa->naprawiona;
  const auto blisko = [&](std::size_t miejsce) {
    const std::size_t l = Linia_miejsca(miejsce);
    return (l < naprawiona.size() && naprawiona[l]) || (l + 1 < naprawiona.size() && naprawiona[l + 1]);
  };
  for (Wpis& wpis : wpisy) wpis.zly = wpis.zly || blisko(wpis.od) || blisko(wpis.pole_ID);
}

void Wyjasnienie::Sekcja_cala() {
  Zapis zapis;
  Zapisz_tablice(zapis);
  const std::vector<std::string_view> sekcja(linie.begin(), linie.begin() + static_cast<long>(linii_tablicy));
  for (const Rozbieznosc& r : Wyrownaj(sekcja, zapis.linie)) Rozbieznosc_w(zapis, 0, r);
}

void Wyjasnienie::Sekcja_po_naprawie(const Wyjasnienie& naprawiona, std::size_t linii) {
  // The section's lines after the break, against the section written for the entries the
  // mended file lists: what the mending took out or put in there is a damage of its own.
  wpisy = naprawiona.wpisy;
  linii_tablicy = std::min(linii, linie.size());
  Zapis zapis;
  Zapisz_tablice(zapis);
  const std::vector<std::string_view> sekcja(linie.begin(), linie.begin() + static_cast<long>(linii_tablicy));
  for (const Rozbieznosc& r : Wyrownaj(sekcja, zapis.linie)) {
    if (r.a_od > linia_przerwy || (r.a_od == r.a_do && r.a_od == linia_przerwy + 1)) Rozbieznosc_w(zapis, 0, r);
  }
}

void Wyjasnienie::Sekcja_niecala() {
  std::size_t miejsce = 0;
  std::size_t przed_przerwa = 0;
  std::string tresc;
  Przerwa(miejsce, przed_przerwa, tresc);
  if (odczyt.tokeny.Tokeny().empty()) {  // nothing but white space: nothing was read
    Blad_w(miejsce, tresc);
    return;
  }
  // The lines before the break (before the entry it cut, when it cut one), against the section
  // written for the entries read whole: a damage there is told, and a break right after it
  // follows from it. What the section's writer writes past the break is not the file's.
  const std::size_t linia = przed_przerwa < odczyt.bajty.size() ? Linia_miejsca(przed_przerwa) : linie.size();
  linia_przerwy = miejsce < odczyt.bajty.size() ? Linia_miejsca(miejsce) : linie.size();
  Zapis zapis;
  Zapisz_tablice(zapis);
  const std::vector<std::string_view> przed(linie.begin(), linie.begin() + static_cast<long>(linia));
  bool przy_przerwie = false;
  for (const Rozbieznosc& r : Wyrownaj(przed, zapis.linie)) {
    if (r.a_od == r.a_do) continue;  // what the break cut off
    Rozbieznosc_w(zapis, 0, r);
    przy_przerwie = przy_przerwie || r.a_do == linia;
  }
  if (!przy_przerwie) Blad_w(miejsce, tresc);
}

namespace {

// What a label of the table section that did not match stands for, as the reader asked for it.
std::string Oczekiwana_etykieta(const char* etykieta) {
  std::string oczekiwane = Etykieta_pliku(etykieta);
  if (Rowne(etykieta, Etykieta::Kod_klasy)) return oczekiwane + " or " + Etykieta_pliku(Etykieta::Koniec_tablicy);
  if (Rowne(etykieta, Etykieta::Obiekt_ID)) return oczekiwane + Etykieta_pliku(Etykieta::Id);
  if (Rowne(etykieta, Etykieta::Definicja_obiektu)) return oczekiwane + ", which opens the table section";
  if (Rowne(etykieta, Etykieta::Tablica_obiektow)) return oczekiwane + ", which opens the list of entries";
  if (Rowne(etykieta, Etykieta::Koniec_definicji)) return oczekiwane + ", which closes the table section";
  return oczekiwane;
}

// The lines a label of the table section that did not match may begin, as the writer writes
// them.
std::vector<std::string> Pelne_etykiety(const char* etykieta) {
  if (Rowne(etykieta, Etykieta::Kod_klasy)) return {Etykieta_pliku(etykieta), Etykieta_pliku(Etykieta::Koniec_tablicy)};
  if (Rowne(etykieta, Etykieta::Obiekt_ID)) return {Etykieta_pliku(etykieta) + Etykieta_pliku(Etykieta::Id)};
  return {Etykieta_pliku(etykieta)};
}

}  // namespace

void Wyjasnienie::Przerwa(std::size_t& miejsce, std::size_t& przed_przerwa, std::string& tresc) const {
  // The first token of the section the reader could not read: there the load gave up. The
  // lines before it are compared on their own, up to the entry it cuts.
  const std::vector<Token>& tokeny = odczyt.tokeny.Tokeny();
  const std::string& bajty = odczyt.bajty;
  std::size_t wpis_od = brak;  // where the entry being read began
  const auto przy = [&](std::size_t od, const std::string& oczekiwane, const std::vector<std::string>& pelne = {}) {
    miejsce = od;
    przed_przerwa = wpis_od != brak ? wpis_od : od;
    // A file cut in the middle of a label asked for ends with the label's head.
    const std::string_view reszta = std::string_view(bajty).substr(std::min(od, bajty.size()));
    bool ucieta = false;
    for (const std::string& pelna : pelne) {
      ucieta = ucieta || (!reszta.empty() && reszta.size() < pelna.size() && pelna.compare(0, reszta.size(), reszta) == 0);
    }
    if (od >= bajty.size()) {
      tresc = "the file ends inside the table section: expected " + oczekiwane;
    } else if (ucieta) {
      tresc = "the file ends inside the table section, after " + Cytat(reszta) + ": expected " + oczekiwane;
    } else {
      const std::size_t l = Linia_miejsca(od);
      tresc = "expected " + oczekiwane + ", found " + Co_znaleziono(linie[l], od - poczatki[l], od == 0);
    }
  };
  for (std::size_t i = 0; i < tokeny.size() && tokeny[i].obiekt == -1; ++i) {
    const Token& t = tokeny[i];
    std::size_t od = static_cast<std::size_t>(t.od);
    if (t.rodzaj == Rodzaj::etykieta && t.wynik == 1) {
      if (Rowne(t.etykieta, Etykieta::Kod_klasy)) wpis_od = od;
    } else if (t.rodzaj == Rodzaj::etykieta) {
      const bool kod = Rowne(t.etykieta, Etykieta::Kod_klasy);
      if (kod && i + 1 < tokeny.size() && tokeny[i + 1].od == t.od && tokeny[i + 1].wynik == 1) continue;  // the list ends
      if (kod) wpis_od = brak;
      // A label's reader takes one character unseen: a line end there is the line before's.
      if (od < bajty.size() && bajty[od] == '\n') ++od;
      przy(od, Oczekiwana_etykieta(t.etykieta), Pelne_etykiety(t.etykieta));
      return;
    } else if (t.rodzaj == Rodzaj::dziesietna) {
      const bool kod = i > 0 && Rowne(tokeny[i - 1].etykieta, Etykieta::Kod_klasy);
      if (t.do_ == t.od && od >= bajty.size()) {
        przy(od, kod ? "the class code" : "the ID");
        return;
      }
      if (kod && t.wynik == -1) {
        miejsce = od;
        przed_przerwa = wpis_od;
        tresc = Kod_minus_jeden(od);
        return;
      }
      if (!kod) wpis_od = brak;  // the entry is read whole
    }
  }
  miejsce = przed_przerwa = bajty.size();
  tresc = std::string(bajty.empty() ? "the file is empty" : "the file holds nothing but white space") +
          ": expected " + Etykieta_pliku(Etykieta::Definicja_obiektu) + ", which opens the table section";
}

std::string Wyjasnienie::Kod_minus_jeden(std::size_t od) const {
  // The list of entries ends at a class code read as -1: one written so, or one outside the
  // 16-bit range.
  const std::size_t l = Linia_miejsca(od);
  const std::string_view pole = linie[l].substr(od - poczatki[l]);
  const Dziesietna d = Czytaj_dziesietna(pole);
  return d.w_zakresie ? "the class code -1 ends the list of entries when the file is read: no class has it"
                      : "the class code " + Cytat(pole.substr(0, d.koniec)) + " is outside the 16-bit range, -32768 to 32767";
}

void Wyjasnienie::Znaczenie_wpisow() {
  // What the class map made for each entry, as the load recorded it.
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::vector<int>& po = odczyt.po_wpisach;
  const std::size_t ile_obiektow = static_cast<std::size_t>(tablica.Podaj_ile());
  wpis_obiektu.assign(ile_obiektow, -1);
  wyjasniony.assign(ile_obiektow, false);
  std::unordered_map<const PDC_Obiekt*, int> wczesniej;  // each object registered, and its first index
  int przed = 0;
  for (std::size_t j = 0; j < wpisy.size() && j < po.size(); ++j) {
    Wpis& wpis = wpisy[j];
    const int ile = po[j];
    for (int k = przed; k < ile; ++k) wpis_obiektu[static_cast<std::size_t>(k)] = static_cast<int>(j);
    if (ile == przed) {
      if (!Wpis_bez_obiektu(j, przed)) return;
      continue;
    }
    wpis.obiekt = przed;
    const PDC_Obiekt* obiekt = tablica[przed];
    const auto ponownie = wczesniej.emplace(obiekt, przed);
    przed = ile;
    if (!ponownie.second) {
      Wpis_ponownie(j, ponownie.first->second);
      continue;
    }
    if (wpis.zly) continue;
    const std::string numer = Liczba(static_cast<long>(j + 1));
    if (ile - wpis.obiekt > 1) {
      Blad_w(wpis.od, "the class map registered " + Liczba(ile - wpis.obiekt) + " objects for table entry " + numer);
    } else if (wpis.id == -1) {
      Blad_w(wpis.pole_ID, "the ID -1 names no object");
    } else if (obiekt->Podaj_kod_klasy() != wpis.kod) {
      Blad_w(wpis.pole_kodu, "the class map made an object of class code " + Liczba(obiekt->Podaj_kod_klasy()) +
                                 " for class code " + Liczba(wpis.kod));
    } else if (wpis.obiekt == odczyt.bez_formatu) {
      Blad_w(wpis.pole_kodu, "class code " + Liczba(wpis.kod) +
                                 " has no format in the class map: no definition from here on is read");
    } else {
      continue;
    }
    wpis.zly = true;
  }
  if (static_cast<std::size_t>(przed) < ile_obiektow && bez_obiektu.empty()) {
    Blad_w(odczyt.po_tablicy, "the class map registered " + Liczba(tablica.Podaj_ile()) + " objects for the " +
                                  Liczba(static_cast<long>(wpisy.size())) + " entries");
  }
}

void Wyjasnienie::Wpis_ponownie(std::size_t j, int tamten) {
  // The class map gave the entry an object it had registered for an earlier one: both would be
  // saved under one ID, and the second of its definitions follows from it.
  Wpis& wpis = wpisy[j];
  const int k = wpis.obiekt;
  wyjasniony[static_cast<std::size_t>(k)] = true;
  liczby_niepewne = true;
  bez_obiektow.push_back(wpis.id);
  if (wpis.zly) return;
  wpis.zly = true;
  const int wpis_tamtego = wpis_obiektu[static_cast<std::size_t>(tamten)];
  // Which of the two entries is the damaged one is not known: neither's definition is told.
  wyjasniony[static_cast<std::size_t>(tamten)] = true;
  bez_obiektow.push_back(wpisy[static_cast<std::size_t>(wpis_tamtego)].id);
  const std::string opis = odczyt.mapa.Opis_obiektu(odczyt.tablica[k]);
  const char* regula = odczyt.mapa.Regula_wpisow();
  Blad_w(wpis.od, "the class map gives table entry " + Liczba(static_cast<long>(j + 1)) + " the object of table entry " +
                      Liczba(wpis_tamtego + 1) + (opis.empty() ? std::string() : ", " + opis + ",") +
                      " again, and a save would write both under one ID" +
                      (regula != nullptr ? std::string(": ") + regula : std::string()));
  Uwaga_w(wpisy[static_cast<std::size_t>(wpis_tamtego)].od, "table entry " + Liczba(wpis_tamtego + 1) + " is here");
}

bool Wyjasnienie::Wpis_bez_obiektu(std::size_t j, int przed) {
  // The entry has no object of its own: what follows from it is not told again.
  Wpis& wpis = wpisy[j];
  liczby_niepewne = true;
  bez_obiektow.push_back(wpis.id);
  if (wpis.zly) return true;
  wpis.zly = true;
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::string numer = Liczba(static_cast<long>(j + 1));
  const char* regula = odczyt.mapa.Regula_wpisow();
  const std::string z_regula = regula != nullptr ? std::string(": ") + regula : std::string();
  const auto pierwszy = std::find_if(wpisy.begin(), wpisy.begin() + static_cast<long>(j),
                                     [&](const Wpis& w) { return w.id == wpis.id && w.obiekt >= 0; });
  if (wpis.id == -1) {
    Blad_w(wpis.pole_ID, "the ID -1 names no object");
  } else if (pierwszy != wpisy.begin() + static_cast<long>(j)) {
    // Which of the two entries' definitions the one object reads is not known: none of it is
    // told again.
    wyjasniony[static_cast<std::size_t>(pierwszy->obiekt)] = true;
    Blad_w(wpis.pole_ID, "object ID " + Liczba(wpis.id) + " listed twice");
    Uwaga_w(pierwszy->pole_ID,
            "first listed here, by table entry " + Liczba(static_cast<long>(pierwszy - wpisy.begin() + 1)));
  } else if (przed >= tablica.Podaj_pojemnosc()) {
    Blad_w(wpis.od, "table entry " + numer + " is one more than the object table holds, " +
                        Liczba(tablica.Podaj_pojemnosc()) + " objects");
    for (std::size_t i = j + 1; i < wpisy.size(); ++i) {
      wpisy[i].zly = true;
      bez_obiektow.push_back(wpisy[i].id);
    }
  } else if (odczyt.mapa.Podaj_format_wg_kod(wpis.kod) == nullptr || wpis.kod == odczyt.mapa.Kod_klasy_tablicy()) {
    Blad_w(wpis.pole_kodu, "class code " + Liczba(wpis.kod) + " names no class of the class map" + z_regula);
  } else {
    // A class map makes an object for every code it has a format for, unless it cannot: the
    // load failed, and says nothing of the file.
    bez_obiektu = "the class map could not make the object of table entry " + numer + " (class code " +
                  Liczba(wpis.kod) + ", ID " + Liczba(wpis.id) + ")";
    return false;
  }
  return true;
}
