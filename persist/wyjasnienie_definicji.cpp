// The explanation of a damaged object file: the objects written back, each definition found and
// read again from its frame, and aligned with its object's lines.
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

// ---- The write-backs -----------------------------------------------------------------------

void Wyjasnienie::Podziel(Zapis& zapis, bool tablica) const {
  // What each line is, told by the first token written on it; a line no token opens (a format
  // that writes to the stream itself) goes on from the line before.
  zapis.linie = Linie(zapis.tekst);
  const std::size_t ile = zapis.linie.size();
  zapis.role.assign(ile, {-1, -1, Rola::ramka, 0, 0});
  zapis.tokeny_linii.assign(ile + 1, 0);
  const std::vector<Token>& tokeny = zapis.tokeny.Tokeny();
  std::vector<bool> okreslona(ile, false);
  std::unordered_map<int, std::size_t> czesci_od;  // of each object, its first line of parts
  std::size_t t = 0;
  for (std::size_t l = 0; l < ile; ++l) {
    Linia_zapisu& rola = zapis.role[l];
    rola.od = static_cast<std::size_t>(zapis.linie[l].data() - zapis.tekst.data());
    const std::size_t koniec = rola.od + zapis.linie[l].size() + 1;
    zapis.tokeny_linii[l] = t;
    for (; t < tokeny.size() && static_cast<std::size_t>(tokeny[t].od) < koniec; ++t) {
      const Token& token = tokeny[t];
      if (token.rodzaj == Rodzaj::czesci) {
        czesci_od.emplace(token.obiekt, l);
        continue;
      }
      if (okreslona[l]) continue;
      okreslona[l] = true;
      rola.obiekt = tablica ? -1 : token.obiekt;
      rola.wpis = tablica ? token.obiekt : -1;
      const auto czesci = czesci_od.find(token.obiekt);
      if (Rowne(token.etykieta, Etykieta::Definicja_obiektu) || Rowne(token.etykieta, Etykieta::Tablica_obiektow) ||
          Rowne(token.etykieta, Etykieta::Koniec_tablicy)) {
        rola.rola = Rola::ramka;
      } else if (Rowne(token.etykieta, Etykieta::Koniec_definicji)) {
        rola.rola = Rola::zamkniecie;
      } else if (Rowne(token.etykieta, Etykieta::Nazwa_klasy)) {
        rola.rola = Rola::nazwa_klasy;
      } else if (tablica) {
        rola.rola = Rola::czesc;
        rola.czesc = Rowne(token.etykieta, Etykieta::Kod_klasy) ? 0 : 1;
      } else if (czesci == czesci_od.end()) {
        rola.rola = Rola::ID;
      } else {
        rola.rola = Rola::czesc;
        rola.czesc = static_cast<int>(l - czesci->second);
      }
    }
    if (!okreslona[l] && l > 0) {
      const std::size_t od = rola.od;
      rola = zapis.role[l - 1];
      rola.od = od;
      if (rola.rola == Rola::czesc) ++rola.czesc;
    }
  }
  zapis.tokeny_linii[ile] = tokeny.size();
}

void Wyjasnienie::Zapisz_obiekty(Zapis& zapis) {
  // Each object on a stream of its own state, so that one the writers refuse leaves the others
  // written; its lines end where the refusal left them, and why is kept.
  Tablica_obiektow& tablica = odczyt.tablica;
  const int ile = odczyt.bez_formatu >= 0 ? odczyt.bez_formatu : tablica.Podaj_ile();
  Strumien_zapisu strumien(zapis.tokeny);
  strumien.bufor.Nadaj_tablice(&tablica);
  std::vector<std::size_t> od(static_cast<std::size_t>(ile) + 1);
  zapis.odmowy.assign(static_cast<std::size_t>(ile), std::string());
  for (int k = 0; k < ile; ++k) {
    od[static_cast<std::size_t>(k)] = strumien.bufor.Pozycja_zapisu();
    zapis.tokeny.Obiekt(k);
    strumien.wy.clear();
    strumien.bufor.Wyczysc_odmowe();
    tablica[k]->Zachowaj_wg_tablicy(strumien.wy, &tablica);
    if (strumien.wy.bad()) throw std::bad_alloc();
    if (!strumien.wy.fail()) continue;
    char opis[Bufor_kontrolny::max_opisu];
    strumien.bufor.Opisz_odmowe(opis, sizeof opis);
    // A refused link is the object's fault and no reading's; anything else would not read back.
    const bool powiazanie = strumien.bufor.Podaj_odmowe() == Bufor_kontrolny::Odmowa::powiazanie_poza;
    zapis.odmowy[static_cast<std::size_t>(k)] =
        (powiazanie ? " " : " cannot be written in a form that reads back: ") + std::string(opis);
    strumien.wy.clear();
    const std::string& dotad = strumien.bufor.Tekst();
    if (!dotad.empty() && dotad.back() != '\n') strumien.wy.put('\n');
  }
  od[static_cast<std::size_t>(ile)] = strumien.bufor.Pozycja_zapisu();
  strumien.bufor.Nadaj_tablice(nullptr);
  zapis.tekst = strumien.Tekst();
  if (zapis.tokeny.Brak_pamieci()) throw std::bad_alloc();
  Podziel(zapis, false);
  zapis.pierwsza_linia.assign(od.size(), zapis.linie.size());
  for (std::size_t l = zapis.linie.size(); l-- > 0;) {
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(od.begin(), od.end(), zapis.role[l].od) - od.begin()) - 1;
    if (k < zapis.pierwsza_linia.size() - 1) zapis.pierwsza_linia[k] = l;
  }
  for (std::size_t k = zapis.pierwsza_linia.size() - 1; k-- > 0;) {
    zapis.pierwsza_linia[k] = std::min(zapis.pierwsza_linia[k], zapis.pierwsza_linia[k + 1]);
  }
}

// ---- The definitions -----------------------------------------------------------------------

void Wyjasnienie::Definicje() {
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::size_t ile = static_cast<std::size_t>(tablica.Podaj_ile());
  id_wyjasnione.assign(ile, false);
  id_definicji.assign(ile, -1);
  // Every object holds the ID the table holds it under (an object registered twice, its first).
  for (std::size_t k = ile; k-- > 0;) {
    tablica[static_cast<int>(k)]->Nadaj_obiekt_ID(tablica.ID_wpisu(static_cast<int>(k)));
    obiekt_o_id.emplace(tablica.ID_wpisu(static_cast<int>(k)), static_cast<int>(k));
    id_definicji[k] = tablica.ID_wpisu(static_cast<int>(k));
  }
  const std::vector<std::string_view> pliku(linie.begin() + static_cast<long>(linii_tablicy), linie.end());
  const std::vector<long> od = Czytaj_ponownie(pliku);
  Zapis zapis;
  Zapisz_obiekty(zapis);
  // Each definition found is aligned with its object's lines apart from the others, so that
  // lines of no object between two (a definition the load read into none) stay the file's own.
  std::vector<Rozbieznosc> rozbieznosci;  // of the lines from linii_tablicy on
  para.assign(zapis.linie.size(), -1);
  std::size_t f = linii_tablicy;
  std::size_t w = 0;
  const auto wyrownaj_do = [&](std::size_t f_do, std::size_t w_do) {
    const std::vector<std::string_view> a(linie.begin() + static_cast<long>(f), linie.begin() + static_cast<long>(f_do));
    const std::vector<std::string_view> b(zapis.linie.begin() + static_cast<long>(w),
                                          zapis.linie.begin() + static_cast<long>(w_do));
    const std::vector<Rozbieznosc> czesc = Wyrownaj(a, b);
    const std::vector<long> pary = Pary(czesc, a.size(), b.size());
    for (std::size_t i = 0; i < pary.size(); ++i) {
      if (pary[i] >= 0) para[w + i] = static_cast<long>(f) + pary[i];
    }
    for (const Rozbieznosc& r : czesc) {
      rozbieznosci.push_back({r.a_od + f - linii_tablicy, r.a_do + f - linii_tablicy, r.b_od + w, r.b_do + w});
    }
    f = f_do;
    w = w_do;
  };
  for (std::size_t k = 0; k < od.size(); ++k) {
    if (od[k] >= static_cast<long>(f)) wyrownaj_do(static_cast<std::size_t>(od[k]), zapis.pierwsza_linia[k]);
  }
  wyrownaj_do(linie.size(), zapis.linie.size());
  poczatki_definicji = Poczatki(zapis, para);
  Klasy(zapis, poczatki_definicji);
  Identyfikatory(zapis, poczatki_definicji, rozbieznosci);
  for (const Rozbieznosc& r : rozbieznosci) Rozbieznosc_w(zapis, linii_tablicy, r);
  const std::string& bajty = odczyt.bajty;
  if (!bajty.empty() && bajty.back() != '\n' && (bledy.empty() || bledy.back().komunikaty.front().miejsce < poczatki.back())) {
    Blad_w(bajty.size(), "the file ends without the line end of its last line");
  }
}

std::vector<long> Wyjasnienie::Poczatki(const Zapis& zapis, const std::vector<long>& pary) {
  // The file's line where each object's definition begins: counted back from the line that
  // stands with its ID line (held once), or else with its class line or its first line; a
  // first line found a little above that (a line of the head split in two) begins it. -1 where
  // none is found. pary gives the file's lines.
  constexpr long zapas = 2;  // lines a head may have gained
  const std::size_t ile = zapis.pierwsza_linia.size() - 1;
  std::vector<long> od(ile, -1);
  long poprzedni = -1;  // the last line of the file that stands with a line of the objects before
  for (std::size_t k = 0; k < ile; ++k) {
    const std::size_t pierwsza = zapis.pierwsza_linia[k];
    const auto para_linii = [&](std::size_t i) {
      return pierwsza + i < zapis.pierwsza_linia[k + 1] ? pary[pierwsza + i] : -1;
    };
    long linia = -1;
    for (std::size_t i = 3; i-- > 0 && linia < 0;) {
      if (para_linii(i) >= 0) linia = para_linii(i) - static_cast<long>(i);
    }
    for (std::size_t i = 0; i < 2 && linia >= 0; ++i) {
      const long wyzej = para_linii(i) - static_cast<long>(i);
      if (para_linii(i) >= 0 && wyzej < linia && wyzej >= linia - zapas) linia = wyzej;
    }
    // A head that lost lines (two joined) begins after the lines of the objects before.
    if (linia >= 0 && linia <= poprzedni && para_linii(2) > poprzedni) linia = poprzedni + 1;
    if (linia > poprzedni) od[k] = linia;
    for (std::size_t w = pierwsza; w < zapis.pierwsza_linia[k + 1]; ++w) poprzedni = std::max(poprzedni, pary[w]);
  }
  return od;
}

std::vector<long> Wyjasnienie::Czytaj_ponownie(const std::vector<std::string_view>& pliku) {
  // Where each definition stands, by the lines that frame each object's definition as the
  // writers write them (what the load read into its attributes may be another's' and is left
  // out): the ID lines, each held once, anchor them.
  Zapis zapis;
  Zapisz_obiekty(zapis);
  std::vector<std::string_view> ramy;
  std::vector<std::size_t> gdzie;  // the line of the write-back each frame line is
  for (std::size_t w = 0; w < zapis.linie.size(); ++w) {
    if (zapis.role[w].rola == Rola::czesc) continue;
    ramy.push_back(zapis.linie[w]);
    gdzie.push_back(w);
  }
  const std::vector<long> pary_ram = Pary(Wyrownaj(pliku, ramy), pliku.size(), ramy.size());
  std::vector<long> pary(zapis.linie.size(), -1);
  for (std::size_t i = 0; i < ramy.size(); ++i) {
    if (pary_ram[i] >= 0) pary[gdzie[i]] = pary_ram[i] + static_cast<long>(linii_tablicy);
  }
  const std::vector<long> od = Poczatki(zapis, pary);
  // Each object is read again from its frame as the writers write it, followed by the file's
  // lines of its attributes and links up to the next definition: a damaged frame line puts
  // the reading out of step no more. An object whose attributes were not found keeps what the
  // load read.
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::string& bajty = odczyt.bajty;
  for (std::size_t k = 0; k < od.size(); ++k) {
    if (wyjasniony[k] || od[k] < 0) continue;  // registered again: its own reading stands
    const std::size_t pierwsza = zapis.pierwsza_linia[k];
    std::size_t czesci = pierwsza;  // the write-back's first line after its frame's head
    while (czesci < zapis.pierwsza_linia[k + 1] && (zapis.role[czesci].rola == Rola::ramka ||
                                                     zapis.role[czesci].rola == Rola::nazwa_klasy ||
                                                     zapis.role[czesci].rola == Rola::ID)) {
      ++czesci;
    }
    const long id = czesci > pierwsza ? pary[czesci - 1] : -1;
    const std::size_t f_od = id >= 0 ? static_cast<std::size_t>(id) + 1 : static_cast<std::size_t>(od[k]) + (czesci - pierwsza);
    std::size_t f_do = linie.size();
    for (std::size_t j = k + 1; j < od.size(); ++j) {
      if (od[j] >= 0) {
        f_do = static_cast<std::size_t>(od[j]);
        break;
      }
    }
    if (f_od > f_do) continue;
    id_definicji[k] = ID_definicji(zapis, k, static_cast<std::size_t>(od[k]), czesci);
    const std::size_t od_ramy = zapis.role[pierwsza].od;
    const std::size_t do_ramy = czesci < zapis.linie.size() ? zapis.role[czesci].od : zapis.tekst.size();
    const std::string tekst = zapis.tekst.substr(od_ramy, do_ramy - od_ramy) +
                              bajty.substr(Miejsce_linii(f_od), Miejsce_linii(f_do) - Miejsce_linii(f_od));
    Bufor_pamieci bufor(tekst.data(), tekst.size());
    std::istream we(&bufor);
    we.imbue(std::locale::classic());
    bufor.Przypisz(we);
    tablica[static_cast<int>(k)]->Odtworz_wg_tablicy(we, &tablica);
    tablica[static_cast<int>(k)]->Nadaj_obiekt_ID(tablica.ID_wpisu(static_cast<int>(k)));
  }
  return od;
}

std::int16_t Wyjasnienie::ID_definicji(const Zapis& zapis, std::size_t k, std::size_t od, std::size_t czesci) const {
  // The ID the definition's own ID line gives, where its labels are the writers': otherwise
  // the entry's.
  const std::int16_t wpisu = odczyt.tablica.ID_wpisu(static_cast<int>(k));
  const std::size_t pierwsza = zapis.pierwsza_linia[k];
  if (czesci == pierwsza || zapis.role[czesci - 1].rola != Rola::ID) return wpisu;
  const std::size_t w = czesci - 1;
  const std::size_t f = od + (w - pierwsza);
  if (f >= linie.size()) return wpisu;
  const std::size_t kolumna = Segmenty(zapis, w).back().od;
  if (linie[f].substr(0, kolumna) != zapis.linie[w].substr(0, kolumna)) return wpisu;
  const Dziesietna d = Czytaj_dziesietna(linie[f].substr(kolumna));
  return d.cyfry && d.w_zakresie && d.koniec == linie[f].size() - kolumna ? d.wartosc : wpisu;
}

void Wyjasnienie::Klasy(const Zapis& zapis, const std::vector<long>& od) {
  // A definition whose class line is another object's while its other lines do not fit its
  // entry's class: the entry's class code is the damage, and what it throws off follows. Not
  // after a mending, which may have taken out the entry that makes the class map's choices.
  if (po_naprawie) return;
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::size_t ile = od.size();
  std::unordered_map<std::string_view, int> klasy;  // a class line written back, and its object
  for (std::size_t t = 0; t < ile; ++t) {
    const std::size_t w = zapis.pierwsza_linia[t] + 1;
    if (w < zapis.pierwsza_linia[t + 1] && zapis.role[w].rola == Rola::nazwa_klasy) klasy.emplace(zapis.linie[w], static_cast<int>(t));
  }
  for (std::size_t k = 0; k < ile; ++k) {
    const std::size_t pierwsza = zapis.pierwsza_linia[k];
    const std::size_t w = pierwsza + 1;
    if (wyjasniony[k] || od[k] < 0 || w >= zapis.pierwsza_linia[k + 1] || zapis.role[w].rola != Rola::nazwa_klasy) {
      continue;
    }
    const std::size_t f = static_cast<std::size_t>(od[k]) + 1;
    if (f >= linie.size() || linie[f] == zapis.linie[w]) continue;
    bool reszta = true;  // every other line of the definition as written back
    for (std::size_t v = pierwsza; v < zapis.pierwsza_linia[k + 1] && reszta; ++v) {
      const std::size_t g = static_cast<std::size_t>(od[k]) + (v - pierwsza);
      reszta = v == w || (g < linie.size() && linie[g] == zapis.linie[v]);
    }
    const auto inna = klasy.find(linie[f]);
    if (reszta || inna == klasy.end()) continue;
    const std::int16_t kod = tablica[inna->second]->Podaj_kod_klasy();
    Wpis& wpis = wpisy[static_cast<std::size_t>(wpis_obiektu[k])];
    if (kod == wpis.kod) continue;
    const std::size_t kolumna = Segmenty(zapis, w).back().od;
    const std::string klasa = Cytat(linie[f].substr(std::min(kolumna, linie[f].size())));
    const char* nazwa = odczyt.mapa.Nazwa_kodu(wpis.kod);
    const char* inna_nazwa = odczyt.mapa.Nazwa_kodu(kod);
    const std::string numer = Numer_wpisu(static_cast<int>(k));
    Blad_w(wpis.pole_kodu, "table entry " + numer + " gives class code " + Liczba(wpis.kod) +
                               (nazwa != nullptr ? std::string(" (") + nazwa + ")" : std::string()) +
                               ", but its definition is of class " + klasa + ", which has class code " + Liczba(kod) +
                               (inna_nazwa != nullptr ? std::string(" (") + inna_nazwa + ")" : std::string()));
    Uwaga_w(Miejsce_linii(f) + kolumna, "the definition of table entry " + numer + " is of class " + klasa + " here");
    wyjasniony[k] = true;
    wpis.zly = true;
    liczby_niepewne = true;
    bez_obiektow.push_back(wpis.id);
  }
}

void Wyjasnienie::Identyfikatory(const Zapis& zapis, const std::vector<long>& od,
                                 const std::vector<Rozbieznosc>& rozbieznosci) {
  // A definition whose ID no entry gives, while links of the file name that ID and find no
  // object: the entry's ID is the damage, and the links follow from it.
  for (std::size_t k = 0; k < od.size(); ++k) {
    const std::int16_t v = id_definicji[k];
    if (od[k] < 0 || wyjasniony[k] || v == odczyt.tablica.ID_wpisu(static_cast<int>(k))) continue;
    const std::size_t j = static_cast<std::size_t>(wpis_obiektu[k]);
    if (wpisy[j].zly) {
      // The entry's own error is told: the definition's ID and the links to it follow.
      id_wyjasnione[k] = true;
      bez_obiektow.push_back(v);
      continue;
    }
    if (obiekt_o_id.count(v) != 0) continue;
    bool linki = false;
    for (const Rozbieznosc& r : rozbieznosci) {
      for (std::size_t i = 0; i < r.a_do - r.a_od && i < r.b_do - r.b_od && !linki; ++i) {
        const std::size_t w = r.b_od + i;
        const std::vector<Segment> segmenty = Segmenty(zapis, w);
        const Segment& s = segmenty.back();
        if (zapis.role[w].rola != Rola::czesc || s.token == nullptr || s.token->rodzaj != Rodzaj::ID || s.token->wynik != -1) {
          continue;
        }
        const std::string_view linia = linie[linii_tablicy + r.a_od + i];
        const Dziesietna d = Czytaj_dziesietna(linia.substr(std::min(s.od, linia.size())));
        linki = d.cyfry && d.w_zakresie && d.wartosc == v;
      }
    }
    if (!linki) continue;
    Blad_w(wpisy[j].pole_ID, "table entry " + Liczba(static_cast<long>(j + 1)) + " gives ID " +
                                 Liczba(odczyt.tablica.ID_wpisu(static_cast<int>(k))) + ", but the definition of " + Nazwa(static_cast<int>(k)) +
                                 " and the links to it give " + Liczba(v));
    const std::size_t w = zapis.pierwsza_linia[k] + 2;
    if (w < zapis.pierwsza_linia[k + 1] && zapis.role[w].rola == Rola::ID) {
      const std::size_t f = static_cast<std::size_t>(od[k]) + 2;
      Uwaga_w(Miejsce_linii(f) + std::min(Segmenty(zapis, w).back().od, f < linie.size() ? linie[f].size() : 0),
              "the definition gives ID " + Liczba(v) + " here");
    }
    id_wyjasnione[k] = true;
    wpisy[j].zly = true;
    bez_obiektow.push_back(v);
  }
}
