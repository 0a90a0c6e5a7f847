// The explanation of a damaged object file: its lines aligned with what the writers write for
// what the reader read, and each stretch that does not align told in the user's words.
#include "wyjasnienie.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <locale>
#include <new>
#include <ostream>
#include <unordered_map>

#include "cytat.h"
#include "form_ob.h"
#include "form_tob.h"
#include "kol1_3.h"
#include "leksyka_pliku.h"
#include "mapa_kl.h"
#include "pdc_ob.h"
#include "stale_pliku.h"
#include "tab_ob.h"

namespace {

constexpr std::size_t brak = std::string::npos;
constexpr std::size_t max_cytatu = 40;  // bytes of the file quoted in a message
constexpr std::size_t min_definicji = 4;  // lines: its opening, class name, ID and closing

using Token = Rejestr_tokenow::Token;
using Rodzaj = Leksyka::Rodzaj;

std::string Cytat(std::string_view tekst) {
  const bool dlugi = tekst.size() > max_cytatu;
  return "\"" + Bezpieczny_tekst(tekst.data(), dlugi ? max_cytatu : tekst.size()) + (dlugi ? "...\"" : "\"");
}

std::string Etykieta_pliku(const char* etykieta) {
  return std::string(1, Leksyka::otwarcie) + etykieta + Leksyka::zamkniecie;
}

bool Rowne(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

std::string Liczba(long liczba) { return std::to_string(liczba); }

std::string Elementy(long ile) { return Liczba(ile) + (ile == 1 ? " element" : " elements"); }

// A decimal of the file's text as its readers take one (leksyka_pliku.h).
struct Dziesietna {
  bool cyfry;
  bool w_zakresie;
  std::int16_t wartosc;
  std::size_t koniec;  // where the digits end
};

Dziesietna Czytaj_dziesietna(std::string_view tekst) {
  Leksyka::Liczba_dziesietna liczba;
  std::size_t i = 0;
  const auto znak = [&] { return i < tekst.size() ? static_cast<int>(static_cast<unsigned char>(tekst[i])) : -1; };
  liczba.Czytaj(znak(), [&] {
    ++i;
    return znak();
  });
  Dziesietna wynik{liczba.Cyfry(), false, 0, i};
  wynik.w_zakresie = liczba.Wynik(wynik.wartosc);
  return wynik;
}

bool Jest_cytatem(const std::string& opis) { return !opis.empty() && opis[0] == '"'; }

// Of a Wyrownaj result, the line of a that each line of b stands with, or -1.
std::vector<long> Pary(const std::vector<Rozbieznosc>& rozbieznosci, std::size_t ile_a, std::size_t ile_b) {
  std::vector<long> para(ile_b, -1);
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k <= rozbieznosci.size(); ++k) {
    const std::size_t a_do = k < rozbieznosci.size() ? rozbieznosci[k].a_od : ile_a;
    for (; i < a_do && j < ile_b; ++i, ++j) para[j] = static_cast<long>(i);
    if (k < rozbieznosci.size()) {
      i = rozbieznosci[k].a_do;
      j = rozbieznosci[k].b_do;
    }
  }
  return para;
}

}  // namespace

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

namespace {

// A stream that writes into a Bufor_tekstu with a record, as the check's write-backs do.
struct Strumien_zapisu {
  explicit Strumien_zapisu(Rejestr_tokenow& rejestr) : wy(&bufor) {
    wy.imbue(std::locale::classic());
    bufor.Przypisz(wy);
    bufor.Nadaj_rejestr(&rejestr);
  }
  std::string Tekst() {
    wy.flush();
    if (wy.bad()) throw std::bad_alloc();  // the text could not grow
    return bufor.Tekst();
  }
  Bufor_tekstu bufor;
  std::ostream wy;
};

}  // namespace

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

void Wyjasnienie::Przerwa(std::size_t& miejsce, std::size_t& przed_przerwa, std::string& tresc) const {
  // The first token of the section the reader could not read: there the load gave up. The
  // lines before it are compared on their own, up to the entry it cuts.
  const std::vector<Token>& tokeny = odczyt.tokeny.Tokeny();
  const std::string& bajty = odczyt.bajty;
  std::size_t wpis_od = brak;  // where the entry being read began
  const auto przy = [&](std::size_t od, const std::string& oczekiwane) {
    miejsce = od;
    przed_przerwa = wpis_od != brak ? wpis_od : od;
    if (od >= bajty.size()) {
      tresc = "the file ends inside the table section: expected " + oczekiwane;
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
      continue;
    }
    if (t.rodzaj == Rodzaj::etykieta) {
      // A label's reader takes one character unseen: a line end there is the line before's.
      if (od < bajty.size() && bajty[od] == '\n') ++od;
      std::string oczekiwane = Etykieta_pliku(t.etykieta);
      if (Rowne(t.etykieta, Etykieta::Kod_klasy)) {
        if (i + 1 < tokeny.size() && tokeny[i + 1].od == t.od && tokeny[i + 1].wynik == 1) continue;  // the list ends
        oczekiwane += " or " + Etykieta_pliku(Etykieta::Koniec_tablicy);
        wpis_od = brak;
      } else if (Rowne(t.etykieta, Etykieta::Obiekt_ID)) {
        oczekiwane += Etykieta_pliku(Etykieta::Id);
      } else if (Rowne(t.etykieta, Etykieta::Definicja_obiektu)) {
        oczekiwane += ", which opens the table section";
      } else if (Rowne(t.etykieta, Etykieta::Tablica_obiektow)) {
        oczekiwane += ", which opens the list of entries";
      } else if (Rowne(t.etykieta, Etykieta::Koniec_definicji)) {
        oczekiwane += ", which closes the table section";
      }
      przy(od, oczekiwane);
      return;
    }
    if (t.rodzaj != Rodzaj::dziesietna) continue;
    const bool kod = i > 0 && Rowne(tokeny[i - 1].etykieta, Etykieta::Kod_klasy);
    if (t.do_ == t.od && od >= bajty.size()) {
      przy(od, kod ? "the class code" : "the ID");
      return;
    }
    if (kod) {
      if (t.wynik != -1) continue;
      // The list of entries ends at a class code read as -1: one written so, or one outside
      // the 16-bit range.
      miejsce = od;
      przed_przerwa = wpis_od;
      const std::size_t l = Linia_miejsca(od);
      const std::string_view pole = linie[l].substr(od - poczatki[l]);
      const Dziesietna d = Czytaj_dziesietna(pole);
      tresc = d.w_zakresie ? "the class code -1 ends the list of entries when the file is read: no class has it"
                           : "the class code " + Cytat(pole.substr(0, d.koniec)) +
                                 " is outside the 16-bit range, -32768 to 32767";
      return;
    }
    wpis_od = brak;  // the entry is read whole
  }
  miejsce = przed_przerwa = bajty.size();
  tresc = std::string(bajty.empty() ? "the file is empty" : "the file holds nothing but white space") +
          ": expected " + Etykieta_pliku(Etykieta::Definicja_obiektu) + ", which opens the table section";
}

void Wyjasnienie::Znaczenie_wpisow() {
  // What the class map made for each entry, as the load recorded it.
  Tablica_obiektow& tablica = odczyt.tablica;
  const std::vector<int>& po = odczyt.tokeny.Po_wpisach();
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
    // What a definition the file lacks held is not known: it is named by its class and ID.
    Blad_w(miejsce, (od_poczatku ? "the file ends before the definition of " : "the file ends inside the definition of ") +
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
