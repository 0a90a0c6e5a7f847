// The explanation of a damaged object file: one stretch that does not align, told in words of
// the class map, its formats and the framework.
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

std::string Co_znaleziono(std::string_view linia, std::size_t kolumna, bool poczatek_pliku) {
  const std::string_view reszta = kolumna < linia.size() ? linia.substr(kolumna) : std::string_view();
  if (poczatek_pliku && kolumna == 0 && reszta.substr(0, 3) == "\xEF\xBB\xBF") return "a UTF-8 byte order mark";
  if (reszta.empty()) return kolumna == 0 ? "an empty line" : "the end of the line";
  if (reszta == "\r") return "a carriage return before the line end";
  if (reszta.find_first_not_of(" \t") == brak) {
    if (kolumna == 0) return "a line of white space";
    if (reszta.find('\t') == brak) return "trailing space";
    return reszta.find(' ') == brak ? (reszta.size() == 1 ? "a tab" : "tabs") : "trailing white space";
  }
  if (reszta[0] == '\t') return "a tab";
  if (reszta[0] == '\0') return reszta.size() > 1 && reszta[1] == '\0' ? "NUL bytes" : "a NUL byte";
  return Cytat(reszta);
}

// ---- One stretch that does not align ------------------------------------------------------

void Wyjasnienie::Rozbieznosc_w(const Zapis& zapis, std::size_t od_linii, const Rozbieznosc& r) {
  const bool definicje = od_linii > 0;
  const std::size_t f_od = od_linii + r.a_od;
  if (definicje && od_linii + r.a_do == linie.size() && r.b_do - r.b_od > r.a_do - r.a_od) {
    // The file ends while more was to come: it was cut, whatever its last lines hold.
    Brakujace(zapis, linie.size(), r.b_od, r.b_do);
    return;
  }
  const std::size_t w_przed = r.b_od > 0 ? r.b_od - 1 : brak;
  // The object of the stretch: that of its first line written back, or of the line before.
  const int k = r.b_od < r.b_do ? zapis.role[r.b_od].obiekt : w_przed != brak ? zapis.role[w_przed].obiekt : -1;
  const std::size_t bylo = bledy.size();
  if (definicje && r.a_od < r.a_do) {
    // An object the writers refused: the refusal is the error of its lines.
    const std::size_t w_do = w_przed != brak ? std::max(r.b_do, w_przed + 1) : r.b_do;
    for (std::size_t w = w_przed != brak ? w_przed : r.b_od; w < w_do; ++w) {
      const int obiekt = zapis.role[w].obiekt;
      if (obiekt < 0 || zapis.odmowy[static_cast<std::size_t>(obiekt)].empty() || wyjasniony[static_cast<std::size_t>(obiekt)]) {
        continue;
      }
      Blad_w(Miejsce_linii(f_od), Nazwa(obiekt) + zapis.odmowy[static_cast<std::size_t>(obiekt)]);
      wyjasniony[static_cast<std::size_t>(obiekt)] = true;
      return;
    }
  }
  if (definicje) {
    if (k >= 0 && wyjasniony[static_cast<std::size_t>(k)] && (r.b_od == r.b_do || zapis.role[r.b_do - 1].obiekt == k)) return;
    // Lines of no object as long as a definition: those of entries that made none, or that the
    // load did not read, or that the mending took out, follow from the error at their entries.
    const bool definicja = r.a_do - r.a_od >= min_definicji;
    if (r.b_od == r.b_do && definicja && (!bez_obiektow.empty() || odczyt.bez_formatu >= 0 || po_naprawie)) return;
  }
  if (r.a_od < r.a_do && r.b_od < r.b_do) {
    // The first pair of lines that tells of a damage of its own: one that follows from an
    // error named tells nothing, and the next pair is asked.
    for (std::size_t i = 0; i < r.a_do - r.a_od && i < r.b_do - r.b_od && bledy.size() == bylo; ++i) {
      if (linie[f_od + i] != zapis.linie[r.b_od + i]) Para(zapis, f_od + i, r.b_od + i);
    }
  } else if (r.a_od == r.a_do) {
    Brakujace(zapis, f_od, r.b_od, r.b_do);
  } else {
    Nadmiarowe(zapis, f_od, od_linii + r.a_do, w_przed, definicje);
  }
  if (bledy.size() == bylo || !definicje || k < 0) return;
  // Where lines were split, joined, dropped or added, a note tells how many the definition's
  // attributes and links take.
  if (r.a_do - r.a_od != r.b_do - r.b_od) Uwaga_o_wierszach(zapis, k, f_od);
  // Once a definition's attributes and links depart, the reading of its object is out of step:
  // the rest of its lines follow from the error. Its frame is read as the writers write it.
  const std::size_t w = r.b_od < r.b_do ? r.b_od : w_przed;
  if (w != brak && zapis.role[w].rola == Rola::czesc) wyjasniony[static_cast<std::size_t>(k)] = true;
}

void Wyjasnienie::Brakujace(const Zapis& zapis, std::size_t f, std::size_t b_od, std::size_t b_do) {
  const Linia_zapisu& rola = zapis.role[b_od];
  const std::size_t miejsce = Miejsce_linii(f);
  const std::string znalezione = f < linie.size() ? ", found " + Cytat(linie[f]) : std::string();
  if (rola.obiekt < 0) {
    // A line of the table section: its labels, and the value the entry lacks.
    std::string oczekiwane;
    const std::vector<Segment> segmenty = Segmenty(zapis, b_od);
    for (const Segment& s : segmenty) {
      if (s.etykieta) oczekiwane += zapis.linie[b_od].substr(s.od, s.do_ - s.od);
    }
    if (rola.wpis >= 0) {
      oczekiwane += ", " + Nazwa_wartosci(zapis, b_od) + " of table entry " + Liczba(rola.wpis + 1);
      wpisy[static_cast<std::size_t>(rola.wpis)].zly = true;
    } else {
      oczekiwane += Kontekst(zapis, b_od, segmenty.front());
    }
    Blad_w(miejsce, f < linie.size() ? "expected " + oczekiwane + znalezione
                                     : "the file ends inside the table section: expected " + oczekiwane);
    return;
  }
  std::size_t k = static_cast<std::size_t>(rola.obiekt);
  bool od_poczatku = zapis.pierwsza_linia[k] == b_od;
  const int przed = b_od > 0 ? zapis.role[b_od - 1].obiekt : -1;
  if (f >= linie.size() && przed >= 0 && przed != rola.obiekt && !zapis.odmowy[static_cast<std::size_t>(przed)].empty()) {
    // The object before was cut short: its write stopped where its reading met the end.
    k = static_cast<std::size_t>(przed);
    od_poczatku = false;
  }
  long dalsze = 0;  // whole definitions after it, missing too
  for (std::size_t j = k + 1; j + 1 < zapis.pierwsza_linia.size() && zapis.pierwsza_linia[j + 1] <= b_do; ++j) ++dalsze;
  const std::string nastepne =
      dalsze == 0 ? std::string()
                  : ", and the next " + (dalsze == 1 ? std::string("definition is") : Liczba(dalsze) + " definitions are") +
                        " missing";
  if (f >= linie.size()) {
    // What a definition the file lacks held is not known: it is named by its class and ID. NUL
    // bytes at the end, as a power cut leaves them, are named where they begin.
    const std::string& bajty = odczyt.bajty;
    std::size_t nul = bajty.size();
    while (nul > 0 && bajty[nul - 1] == '\0') --nul;
    const bool po_nul = nul < bajty.size();
    Blad_w(po_nul ? nul : miejsce, std::string(po_nul ? "the file ends in NUL bytes " : "the file ends ") +
                                       (od_poczatku ? "before the definition of " : "inside the definition of ") +
                                       Nazwa_po_ID(static_cast<int>(k)) + nastepne);
    return;
  }
  const std::string nazwa = Nazwa(rola.obiekt);
  if (od_poczatku) {
    Blad_w(miejsce, "the definition of " + Nazwa_po_ID(rola.obiekt) + " is missing" + nastepne);
  } else if (rola.rola == Rola::czesc) {
    Blad_w(miejsce, nazwa + ": " + Nazwa_wartosci(zapis, b_od) + " is missing" + znalezione + Regula(zapis, b_od));
  } else if (rola.rola == Rola::zamkniecie) {
    Blad_w(miejsce, "expected " + Etykieta_pliku(Etykieta::Koniec_definicji) + ", which closes the definition of " +
                        nazwa + znalezione);
  } else {
    Blad_w(miejsce, "expected " + Cytat(zapis.linie[b_od]) + " in the definition of " + nazwa + znalezione);
  }
}

void Wyjasnienie::Nadmiarowe(const Zapis& zapis, std::size_t f_od, std::size_t f_do, std::size_t w_przed,
                             bool definicje) {
  const std::size_t miejsce = Miejsce_linii(f_od);
  const std::string znalezione = Co_znaleziono(linie[f_od], 0, f_od == 0);
  const std::string linia = Jest_cytatem(znalezione) ? "unexpected line " + znalezione : znalezione;
  if (w_przed == brak) {
    Blad_w(miejsce, !definicje ? linia + " before " + Etykieta_pliku(Etykieta::Definicja_obiektu) +
                                     ", which opens the table section"
                    : zapis.linie.empty() ? std::string("unexpected text after the table section, which lists no object")
                                          : linia + " after the table section");
    return;
  }
  const Linia_zapisu& rola = zapis.role[w_przed];
  const std::string nazwa = rola.obiekt >= 0 ? Nazwa(rola.obiekt) : std::string();
  if (rola.wpis >= 0) wpisy[static_cast<std::size_t>(rola.wpis)].zly = true;
  if (f_do == linie.size() && w_przed + 1 == zapis.linie.size() && rola.obiekt >= 0) {
    Blad_w(miejsce, (Jest_cytatem(znalezione) ? std::string("unexpected text") : znalezione) + " after the definition of " +
                        nazwa + ", the last one");
  } else {
    Blad_w(miejsce, (rola.obiekt >= 0 ? nazwa + ": " : std::string()) + linia + " after " + Opis_linii(zapis, w_przed) +
                        (rola.rola == Rola::czesc ? Regula(zapis, w_przed) : std::string()));
  }
}

void Wyjasnienie::Para(const Zapis& zapis, std::size_t f, std::size_t w) {
  // A line of the file where the writers write another: named at the value or label where
  // they part, by what the file holds there.
  const std::string_view plik = linie[f];
  const std::string_view wzor = zapis.linie[w];
  const Linia_zapisu& rola = zapis.role[w];
  std::size_t d = 0;
  while (d < plik.size() && d < wzor.size() && plik[d] == wzor[d]) ++d;
  const std::vector<Segment> segmenty = Segmenty(zapis, w);
  Opis opis;
  opis.kolumna = d;
  if (d >= wzor.size()) {
    if (plik.substr(d) == "\r") {
      opis.tresc = crlf ? "a carriage return before the line end: the file has CRLF line ends"
                        : "a carriage return before the line end";
      opis.pelny = true;
    } else {
      const std::string z = Co_znaleziono(plik, d, false);
      opis.tresc = (Jest_cytatem(z) ? "unexpected " + z : z) + " after " + Opis_segmentu(zapis, w, segmenty.back());
    }
  } else {
    const Segment& s = *std::find_if(segmenty.rbegin(), segmenty.rend(), [d](const Segment& z) { return z.od <= d; });
    opis.kolumna = s.od;
    if (s.etykieta || s.znacznik) {
      opis.tresc = "expected " +
                   (s.znacznik ? std::string("the marker \"<\" that opens the attributes")
                               : std::string(wzor.substr(s.od, s.do_ - s.od)) + Kontekst(zapis, w, s)) +
                   ", found " + Co_znaleziono(plik, s.od, f == 0);
    } else {
      opis = Wartosc(zapis, w, s, f);
      if (opis.tresc.empty()) return;  // it follows from an error told
    }
  }
  std::string tresc = opis.tresc;
  if (!opis.pelny && rola.rola == Rola::czesc && rola.obiekt >= 0) {
    tresc = Nazwa(rola.obiekt) + ": " + tresc + Regula(zapis, w);
  }
  Blad_w(poczatki[f] + opis.kolumna, tresc);
  if (opis.uwaga_miejsce != brak) Uwaga_w(opis.uwaga_miejsce, opis.uwaga);
  if (rola.wpis >= 0) wpisy[static_cast<std::size_t>(rola.wpis)].zly = true;
}

Wyjasnienie::Opis Wyjasnienie::Wartosc(const Zapis& zapis, std::size_t w, const Segment& s, std::size_t f) {
  const std::string_view plik = linie[f];
  const std::string_view wzor = zapis.linie[w].substr(s.od, s.do_ - s.od);
  const std::string_view pole = plik.substr(std::min(s.od, plik.size()));
  const Linia_zapisu& rola = zapis.role[w];
  const std::string nazwa = Nazwa_wartosci(zapis, w);
  Opis opis;
  opis.kolumna = s.od;
  const Rodzaj rodzaj = s.token != nullptr ? s.token->rodzaj : Rodzaj::znak;
  if (rodzaj == Rodzaj::dziesietna || rodzaj == Rodzaj::ID || rodzaj == Rodzaj::liczba) {
    const Dziesietna d = Czytaj_dziesietna(pole);
    const std::string tekst = Cytat(pole.substr(0, d.koniec));
    if (!d.cyfry) {
      opis.tresc = "expected " + nazwa + ", a decimal, found " + Co_znaleziono(plik, s.od, false);
    } else if (!d.w_zakresie) {
      opis.tresc = nazwa + " " + tekst + " is outside the 16-bit range, -32768 to 32767";
    } else if (d.wartosc == s.token->wynik) {
      opis.tresc = nazwa + " " + tekst + " is not written as a save writes it: " + Cytat(wzor);
    } else if (rola.rola == Rola::ID && rola.obiekt >= 0) {
      return Inne_ID(rola.obiekt, d.wartosc, opis.kolumna);
    } else if (rola.rola == Rola::czesc && rola.obiekt >= 0 && rodzaj == Rodzaj::liczba && rola.czesc == 0 &&
               Jako<TKol0>(odczyt.tablica[rola.obiekt]) != nullptr) {
      if (liczby_niepewne) return Opis();
      opis.tresc = Nazwa(rola.obiekt) + " counts " + Elementy(d.wartosc) + ", but holds " + std::string(wzor);
      opis.pelny = true;
    } else if (rola.rola == Rola::czesc && rodzaj == Rodzaj::ID) {
      opis.tresc = Powiazanie(zapis, d.wartosc, nazwa);
    } else {
      opis.tresc = nazwa + " is " + tekst + ", where a save writes " + std::string(wzor);
    }
  } else if (rola.rola == Rola::nazwa_klasy) {
    if (rola.obiekt < 0) {
      opis.tresc = "the table section's class name is " + Cytat(pole) + ", where a save writes " + Cytat(wzor);
    } else {
      const Wpis& wpis = wpisy[static_cast<std::size_t>(wpis_obiektu[static_cast<std::size_t>(rola.obiekt)])];
      const std::string numer = Numer_wpisu(rola.obiekt);
      const char* kod = odczyt.mapa.Nazwa_kodu(wpis.kod);
      opis.tresc = "the definition of " + Nazwa(rola.obiekt) + " is of class " + Cytat(pole) + ", but table entry " +
                   numer + " gives it class code " + Liczba(wpis.kod) +
                   (kod != nullptr ? std::string(" (") + kod + ")" : std::string()) + ", of class " + std::string(wzor);
      opis.uwaga_miejsce = wpis.pole_kodu;
      opis.uwaga = "table entry " + numer + " gives class code " + Liczba(wpis.kod) + " here";
    }
    opis.pelny = true;
  } else if (s.od >= plik.size()) {
    opis.tresc = "expected " + nazwa + ", found the end of the line";
  } else {
    opis.tresc = nazwa + " is " + Cytat(pole) + ", where a save writes " + Cytat(wzor);
  }
  return opis;
}

Wyjasnienie::Opis Wyjasnienie::Inne_ID(int k, std::int16_t v, std::size_t kolumna) {
  // A definition's ID line that names another ID than its entry gives.
  Opis opis;
  if (id_wyjasnione[static_cast<std::size_t>(k)]) return opis;
  const Wpis& wpis = wpisy[static_cast<std::size_t>(wpis_obiektu[static_cast<std::size_t>(k)])];
  const std::string numer = Numer_wpisu(k);
  const auto inny = obiekt_o_id.find(v);
  opis.kolumna = kolumna;
  opis.tresc = "the definition of " + Nazwa(k) + " gives it ID " + Liczba(v) +
               (inny != obiekt_o_id.end() ? ", the ID of table entry " + Numer_wpisu(inny->second) : std::string()) +
               ", but table entry " + numer + " gives it ID " + Liczba(wpis.id);
  opis.pelny = true;
  opis.uwaga_miejsce = wpis.pole_ID;
  opis.uwaga = "table entry " + numer + " gives ID " + Liczba(wpis.id) + " here";
  return opis;
}

std::string Wyjasnienie::Powiazanie(const Zapis& zapis, std::int16_t cel, const std::string& nazwa) {
  // A link that a load leaves empty: its ID names no object, or one its format does not take.
  if (std::find(bez_obiektow.begin(), bez_obiektow.end(), cel) != bez_obiektow.end()) return std::string();
  const auto obiekt = obiekt_o_id.find(cel);
  const std::string tresc = nazwa + " names ID " + Liczba(cel);
  if (obiekt == obiekt_o_id.end() && po_naprawie) {
    const std::vector<std::int16_t>& utracone = odczyt.naprawa->utracone;
    if (std::find(utracone.begin(), utracone.end(), cel) != utracone.end()) return std::string();  // mended away
  }
  if (obiekt == obiekt_o_id.end()) return tresc + ", which no object of the file holds";
  const std::string klasa = Klasa(zapis, obiekt->second);
  return tresc + ", " + Nazwa(obiekt->second) + (klasa.empty() ? std::string(", which it does not link to")
                                                                : ", of class " + klasa + ", which it does not link to");
}

void Wyjasnienie::Uwaga_o_wierszach(const Zapis& zapis, int k, std::size_t f_od) {
  // Where a line was split or joined, the error shows where the definition's lines ran out of
  // step; the note names where its attributes and links begin, and how many lines they take.
  const std::size_t obiekt = static_cast<std::size_t>(k);
  if (poczatki_definicji[obiekt] < 0) return;
  const std::size_t pierwsza = zapis.pierwsza_linia[obiekt];
  const std::size_t ostatnia = zapis.pierwsza_linia[obiekt + 1];
  std::size_t czesci = pierwsza;
  while (czesci < ostatnia && zapis.role[czesci].rola != Rola::czesc) ++czesci;
  if (czesci == ostatnia || zapis.role[ostatnia - 1].rola != Rola::zamkniecie || para[ostatnia - 1] < 0) return;
  // Where they begin: the line that stands with the first of them, or the one after the ID line.
  long od = para[czesci];
  if (od < 0) od = czesci > pierwsza && para[czesci - 1] >= 0 ? para[czesci - 1] + 1
                                                              : poczatki_definicji[obiekt] + static_cast<long>(czesci - pierwsza);
  const long w_pliku = para[ostatnia - 1] - od;
  const long w_zapisie = static_cast<long>(ostatnia - 1 - czesci);
  if (w_pliku == w_zapisie || w_pliku < 0 || static_cast<std::size_t>(od) == f_od) return;
  Uwaga_w(Miejsce_linii(static_cast<std::size_t>(od)),
          "the attributes and links of " + Nazwa(k) + " begin here: a save writes them in " + Liczba(w_zapisie) +
              (w_zapisie == 1 ? " line" : " lines") + ", here " + Liczba(w_pliku));
}

// ---- Words ---------------------------------------------------------------------------------

std::vector<Wyjasnienie::Segment> Wyjasnienie::Segmenty(const Zapis& zapis, std::size_t w) const {
  // Where each token of the line begins, and each label of a token that opens with labels.
  const std::string_view linia = zapis.linie[w];
  const std::size_t od = zapis.role[w].od;
  const std::vector<Token>& tokeny = zapis.tokeny.Tokeny();
  std::vector<Segment> segmenty;
  const auto dodaj = [&](std::size_t kolumna, const Token* token, bool etykieta, bool znacznik) {
    if (kolumna > linia.size()) return;
    if (!segmenty.empty() && segmenty.back().od == kolumna) segmenty.pop_back();
    segmenty.push_back({kolumna, linia.size(), token, etykieta, znacznik});
  };
  for (std::size_t t = zapis.tokeny_linii[w]; t < zapis.tokeny_linii[w + 1]; ++t) {
    const Token& token = tokeny[t];
    if (token.rodzaj == Rodzaj::czesci) continue;
    std::size_t p = static_cast<std::size_t>(token.od) > od ? static_cast<std::size_t>(token.od) - od : 0;
    if (token.rodzaj == Rodzaj::znacznik) {
      dodaj(p, &token, false, true);
      continue;
    }
    if (token.rodzaj == Rodzaj::liczba && p < linia.size() && linia[p] == Leksyka::otwarcie) dodaj(p++, &token, false, true);
    const bool z_etykietami = token.rodzaj == Rodzaj::etykieta || token.rodzaj == Rodzaj::dziesietna || token.rodzaj == Rodzaj::ID;
    while (z_etykietami && p < linia.size() && linia[p] == Leksyka::otwarcie) {
      const std::size_t q = linia.find(Leksyka::zamkniecie, p);
      if (q == brak) break;
      dodaj(p, &token, true, false);
      p = q + 1;
    }
    if (p < linia.size() || segmenty.empty()) dodaj(p, &token, false, false);
  }
  if (segmenty.empty()) segmenty.push_back({0, linia.size(), nullptr, false, false});
  for (std::size_t i = 0; i + 1 < segmenty.size(); ++i) segmenty[i].do_ = segmenty[i + 1].od;
  return segmenty;
}

std::string Wyjasnienie::Kontekst(const Zapis& zapis, std::size_t w, const Segment& s) const {
  const std::string_view etykieta = zapis.linie[w].substr(s.od, s.do_ - s.od);
  const int k = zapis.role[w].obiekt;
  const std::string czego = k >= 0 ? "the definition of " + Nazwa(k) : std::string("the table section");
  if (etykieta == Etykieta_pliku(Etykieta::Definicja_obiektu)) return ", which opens " + czego;
  if (etykieta == Etykieta_pliku(Etykieta::Koniec_definicji)) return ", which closes " + czego;
  if (etykieta == Etykieta_pliku(Etykieta::Tablica_obiektow)) return ", which opens the list of entries";
  if (etykieta == Etykieta_pliku(Etykieta::Koniec_tablicy)) return ", which closes the list of entries";
  return std::string();
}

std::string Wyjasnienie::Nazwa_wartosci(const Zapis& zapis, std::size_t w) const {
  const Linia_zapisu& rola = zapis.role[w];
  switch (rola.rola) {
    case Rola::nazwa_klasy:
      return rola.obiekt < 0 ? "the table section's class name" : "the class name";
    case Rola::ID:
      return "the ID";
    case Rola::czesc:
      if (rola.obiekt < 0) return rola.czesc == 0 ? "the class code" : "the ID";
      if (const Format_obiektow* format = Format(rola.obiekt)) {
        if (const char* nazwa = format->Nazwa_czesci(rola.czesc)) return nazwa;
      }
      return "line " + Liczba(rola.czesc + 1) + " of its attributes and links";
    default:
      return "the line";
  }
}

std::string Wyjasnienie::Opis_segmentu(const Zapis& zapis, std::size_t w, const Segment& s) const {
  const std::string_view tekst = zapis.linie[w].substr(s.od, s.do_ - s.od);
  if (s.etykieta) return std::string(tekst);
  if (s.znacznik) return "the marker \"<\"";
  const Linia_zapisu& rola = zapis.role[w];
  if (rola.rola == Rola::czesc && rola.obiekt >= 0) return Nazwa_wartosci(zapis, w);
  return Nazwa_wartosci(zapis, w) + " " + std::string(tekst);
}

std::string Wyjasnienie::Opis_linii(const Zapis& zapis, std::size_t w) const {
  const Linia_zapisu& rola = zapis.role[w];
  if (rola.rola == Rola::ramka || rola.rola == Rola::zamkniecie) return std::string(zapis.linie[w]);
  if (rola.wpis >= 0) return Nazwa_wartosci(zapis, w) + " of table entry " + Liczba(rola.wpis + 1);
  if (rola.rola == Rola::ID) return "its ID line";
  return Nazwa_wartosci(zapis, w);
}

Format_obiektow* Wyjasnienie::Format(int k) const {
  PDC_Obiekt* obiekt = odczyt.tablica[k];
  Format_obiektow* format = odczyt.tablica.Format_obiektu(obiekt);
  if (format != nullptr) format->Nadaj_obiekt(static_cast<void*>(obiekt));
  return format;
}

std::string Wyjasnienie::Nazwa(int k) const {
  // As the class map knows the object, or its format, or else by its ID and entry.
  const PDC_Obiekt* obiekt = odczyt.tablica[k];
  std::string nazwa = odczyt.mapa.Opis_obiektu(obiekt);
  if (nazwa.empty()) {
    if (const Format_obiektow* format = Format(k)) nazwa = format->Opis_obiektu();
  }
  if (!nazwa.empty()) return nazwa;
  return "object " + Liczba(odczyt.tablica.ID_wpisu(k)) + " (table entry " + Numer_wpisu(k) + ")";
}

std::string Wyjasnienie::Nazwa_po_ID(int k) const {
  // As the class map knows the object, or by what its class code stands for and its ID.
  const PDC_Obiekt* obiekt = odczyt.tablica[k];
  const std::string nazwa = odczyt.mapa.Opis_obiektu(obiekt);
  if (!nazwa.empty()) return nazwa;
  const std::string id = Liczba(odczyt.tablica.ID_wpisu(k));
  const char* kod = odczyt.mapa.Nazwa_kodu(obiekt->Podaj_kod_klasy());
  const char* rzecz = kod == nullptr ? nullptr : std::strncmp(kod, "a ", 2) == 0 ? kod + 2 : std::strncmp(kod, "an ", 3) == 0 ? kod + 3 : nullptr;
  if (rzecz != nullptr) return std::string("the ") + rzecz + " with ID " + id;
  return "object " + id + " (table entry " + Numer_wpisu(k) + ")";
}

std::string Wyjasnienie::Regula(const Zapis& zapis, std::size_t w) const {
  const Linia_zapisu& rola = zapis.role[w];
  if (rola.rola != Rola::czesc || rola.obiekt < 0) return std::string();
  const Format_obiektow* format = Format(rola.obiekt);
  const char* regula = format != nullptr ? format->Regula_czesci(rola.czesc) : nullptr;
  return regula != nullptr ? std::string("; ") + regula : std::string();
}

std::string Wyjasnienie::Klasa(const Zapis& zapis, int k) const {
  // The class name the object's definition is written with.
  const std::size_t obiekt = static_cast<std::size_t>(k);
  if (obiekt + 1 >= zapis.pierwsza_linia.size()) return std::string();
  for (std::size_t w = zapis.pierwsza_linia[obiekt]; w < zapis.pierwsza_linia[obiekt + 1]; ++w) {
    if (zapis.role[w].rola != Rola::nazwa_klasy) continue;
    const Segment s = Segmenty(zapis, w).back();
    return std::string(zapis.linie[w].substr(s.od));
  }
  return std::string();
}
