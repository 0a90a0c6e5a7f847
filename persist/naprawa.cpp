// The mending of a table section the reader gives up on, by the reader's own record.
#include "naprawa.h"

#include <cstring>
#include <deque>
#include <istream>
#include <locale>
#include <new>
#include <string_view>
#include <tuple>
#include <utility>

#include "bufory.h"
#include "form_ob.h"
#include "leksyka_pliku.h"
#include "stale_pliku.h"
#include "roznice.h"
#include "tab_ob.h"
#include "wyjasnienie_pomoc.h"

namespace {

constexpr int max_napraw = 16;  // mends tried, one after another

struct Linia {
  std::string_view tekst;
  std::size_t z_pliku;
  bool naprawiona;  // put in, or after lines taken out
  bool wstawiona;   // put in
};
using Linie_tekstu = std::vector<Linia>;

std::string Zlacz(const Linie_tekstu& linie, bool z_koncem) {
  std::string tekst;
  for (const Linia& linia : linie) {
    tekst.append(linia.tekst);
    tekst.push_back(Leksyka::koniec_wiersza);
  }
  if (!z_koncem && !tekst.empty()) tekst.pop_back();
  return tekst;
}

// Where a read of the section gave up: the line, and the labels it asked for there in turn
// (none for a value); or, when it read whole (cala), the line after the section. And how many
// entries it read with an ID of their own (one without its "<id>" reads as -1).
struct Odczyt_sekcji {
  bool cala;
  std::size_t linia;
  std::vector<const char*> etykiety;
  int wpisow;
};

Odczyt_sekcji Czytaj(const std::string& tekst, Format_obiektow& format_tablicy) {
  Rejestr_tokenow rejestr;
  bool cala = false;
  const std::size_t po = Czytaj_sekcje(tekst, format_tablicy, rejestr, cala);
  Odczyt_sekcji odczyt{cala, 0, {}, 0};
  const std::vector<Rejestr_tokenow::Token>& tokeny = rejestr.Tokeny();
  for (const Rejestr_tokenow::Token& token : tokeny) {
    odczyt.wpisow += token.rodzaj == Leksyka::Rodzaj::etykieta && token.wynik == 1 &&
                     std::strcmp(token.etykieta, Etykieta::Id) == 0;
  }
  // The reader's last tokens are where it gave up: the probes that fail stand there together.
  // A label's reader takes one character unseen, so a line end there is the line before's.
  std::size_t od = po;
  if (!odczyt.cala && !tokeny.empty()) {
    od = static_cast<std::size_t>(tokeny.back().od);
    for (std::size_t i = tokeny.size(); i-- > 0 && tokeny[i].od == tokeny.back().od;) {
      if (tokeny[i].rodzaj == Leksyka::Rodzaj::etykieta) odczyt.etykiety.insert(odczyt.etykiety.begin(), tokeny[i].etykieta);
    }
    if (od < tekst.size() && tekst[od] == Leksyka::koniec_wiersza) ++od;
  }
  for (std::size_t i = 0; i < od && i < tekst.size(); ++i) odczyt.linia += tekst[i] == Leksyka::koniec_wiersza;
  return odczyt;
}

// A label that frames the section, which the reader asks for in one place only.
bool Ramka(const char* etykieta) {
  for (const char* ramka : {Etykieta::Definicja_obiektu, Etykieta::Tablica_obiektow, Etykieta::Koniec_tablicy,
                            Etykieta::Koniec_definicji}) {
    if (etykieta != nullptr && std::strcmp(etykieta, ramka) == 0) return true;
  }
  return false;
}

// The file's lines, each its own.
Linie_tekstu Linie_pliku(const std::string& bajty) {
  Linie_tekstu linie;
  for (const std::string_view& linia : Linie(bajty)) linie.push_back({linia, linie.size(), false, false});
  return linie;
}

// The mends tried where a read gave up at line l, each the whole text: the line taken out; the
// line joined with the next, as a line end that split it would leave them; the line before
// without the white space at its end; the labels asked
// for, one or more of them in turn, in place of the line's own labels; a label of the frame
// alone, in place of the line or before it. What is put in is kept in wstawione.
std::vector<Linie_tekstu> Kandydaci(const Linie_tekstu& linie, const Odczyt_sekcji& stan, std::deque<std::string>& wstawione) {
  const std::size_t l = stan.linia;
  const auto wstaw = [&](std::string tekst) {
    wstawione.push_back(std::move(tekst));
    return Linia{wstawione.back(), linie[l].z_pliku, true, true};
  };
  std::vector<Linie_tekstu> kandydaci;
  kandydaci.push_back(linie);
  kandydaci.back().erase(kandydaci.back().begin() + static_cast<long>(l));
  if (l < kandydaci.back().size()) kandydaci.back()[l].naprawiona = true;
  if (l + 1 < linie.size()) {
    kandydaci.push_back(linie);
    kandydaci.back()[l] = wstaw(std::string(linie[l].tekst) + std::string(linie[l + 1].tekst));
    kandydaci.back().erase(kandydaci.back().begin() + static_cast<long>(l) + 1);
  }
  // The line before with the white space at its end taken off: after a frame's label the
  // reader takes one character, and a space there leaves the line end to the next label.
  if (l > 0) {
    const std::string_view przed = linie[l - 1].tekst;
    std::size_t koniec = przed.size();
    while (koniec > 0 && Leksyka::Bialy(static_cast<unsigned char>(przed[koniec - 1]))) --koniec;
    if (koniec < przed.size()) {
      wstawione.emplace_back(przed.substr(0, koniec));
      kandydaci.push_back(linie);
      kandydaci.back()[l - 1] = Linia{wstawione.back(), linie[l - 1].z_pliku, true, true};
    }
  }
  const std::string_view tekst = linie[l].tekst;
  const std::size_t zamkniecie = tekst.rfind(Leksyka::zamkniecie);
  const std::string_view wartosc = zamkniecie == std::string_view::npos ? tekst : tekst.substr(zamkniecie + 1);
  std::string etykiety;
  for (const char* etykieta : stan.etykiety) {
    etykiety += wyjasnienie_pomoc::Etykieta_pliku(etykieta);
    kandydaci.push_back(linie);
    kandydaci.back()[l] = wstaw(etykiety + std::string(wartosc));
    if (!Ramka(etykieta)) continue;
    const Linia ramka = wstaw(wyjasnienie_pomoc::Etykieta_pliku(etykieta));
    kandydaci.push_back(linie);
    kandydaci.back()[l] = ramka;
    kandydaci.push_back(linie);
    kandydaci.back().insert(kandydaci.back().begin() + static_cast<long>(l), ramka);
  }
  return kandydaci;
}

// How far a read got in the file: the file's line it gave up at (or read the section up to),
// then whether it read whole, whether that line is the file's own, and how many entries with
// IDs it kept. A mend that ends the section early gets no further than one that keeps them.
std::tuple<std::size_t, bool, bool, int> Dokad(const Linie_tekstu& t, const Odczyt_sekcji& s) {
  const std::size_t z = s.linia < t.size() ? t[s.linia].z_pliku : t.empty() ? 0 : t.back().z_pliku + 1;
  const bool wlasna = s.linia >= t.size() || !t[s.linia].wstawiona;
  return std::make_tuple(z, s.cala, wlasna, s.wpisow);
}

// The mended lines into naprawa, with the numbers that end the file's lines that are gone.
void Zapisz_naprawe(const std::string& bajty, const Linie_tekstu& linie, bool z_koncem, Naprawa& naprawa) {
  naprawa.tekst = Zlacz(linie, z_koncem);
  naprawa.z_pliku.clear();
  naprawa.naprawiona.clear();
  naprawa.utracone.clear();
  const std::vector<std::string_view> pliku = Linie(bajty);
  std::vector<bool> zostala(pliku.size(), false);  // as it was
  for (const Linia& linia : linie) {
    naprawa.z_pliku.push_back(linia.z_pliku);
    naprawa.naprawiona.push_back(linia.naprawiona);
    if (!linia.wstawiona && linia.z_pliku < zostala.size()) zostala[linia.z_pliku] = true;
  }
  for (std::size_t i = 0; i < pliku.size(); ++i) {
    if (zostala[i]) continue;
    const std::size_t zamkniecie = pliku[i].rfind(Leksyka::zamkniecie);
    const wyjasnienie_pomoc::Dziesietna d = wyjasnienie_pomoc::Czytaj_dziesietna(
        zamkniecie == std::string_view::npos ? pliku[i] : pliku[i].substr(zamkniecie + 1));
    if (d.cyfry && d.w_zakresie) naprawa.utracone.push_back(d.wartosc);
  }
}

}  // namespace

std::size_t Czytaj_sekcje(const std::string& bajty, Format_obiektow& format_tablicy, Rejestr_tokenow& rejestr,
                          bool& cala) {
  Bufor_pamieci bufor(bajty.data(), bajty.size());
  std::istream we(&bufor);
  we.imbue(std::locale::classic());
  bufor.Przypisz(we);
  bufor.Nadaj_rejestr(&rejestr);
  Tablica_obiektow tablica(1);  // without a class map: the section is read, and nothing made
  format_tablicy.Odtworz(we, &tablica);
  // Bytes in memory fail a stream only where memory for the entries ran out.
  if (rejestr.Brak_pamieci() || we.bad()) throw std::bad_alloc();
  cala = !tablica.Nie_plik_obiektow();
  return bufor.Pozycja();
}

bool Napraw_sekcje(const std::string& bajty, Format_obiektow& format_tablicy, Naprawa& naprawa) {
  const bool z_koncem = !bajty.empty() && bajty.back() == Leksyka::koniec_wiersza;
  Linie_tekstu linie = Linie_pliku(bajty);
  std::deque<std::string> wstawione;  // the lines put in, which the lines point to
  Odczyt_sekcji stan = Czytaj(bajty, format_tablicy);
  // Each time the mend that reads furthest, while one reads further.
  for (int proba = 0; proba < max_napraw && !stan.cala; ++proba) {
    if (stan.linia >= linie.size()) return false;  // the file ends in the section: nothing follows it
    std::vector<Linie_tekstu> kandydaci = Kandydaci(linie, stan, wstawione);
    std::size_t najlepszy = 0;
    std::vector<Odczyt_sekcji> stany;
    for (std::size_t k = 0; k < kandydaci.size(); ++k) {
      stany.push_back(Czytaj(Zlacz(kandydaci[k], z_koncem), format_tablicy));
      if (Dokad(kandydaci[k], stany[k]) > Dokad(kandydaci[najlepszy], stany[najlepszy])) najlepszy = k;
    }
    if (Dokad(kandydaci[najlepszy], stany[najlepszy]) <= Dokad(linie, stan)) return false;
    linie = std::move(kandydaci[najlepszy]);
    stan = stany[najlepszy];
  }
  if (!stan.cala) return false;
  Zapisz_naprawe(bajty, linie, z_koncem, naprawa);
  return true;
}
