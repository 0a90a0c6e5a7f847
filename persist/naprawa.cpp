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
#include "tab_ob.h"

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
  Bufor_pamieci bufor(tekst.data(), tekst.size());
  std::istream we(&bufor);
  we.imbue(std::locale::classic());
  bufor.Przypisz(we);
  Rejestr_tokenow rejestr;
  bufor.Nadaj_rejestr(&rejestr);
  Tablica_obiektow tablica(1);  // without a class map: the section is read, and nothing made
  format_tablicy.Odtworz(we, &tablica);
  if (rejestr.Brak_pamieci()) throw std::bad_alloc();
  Odczyt_sekcji odczyt{!tablica.Nie_plik_obiektow(), 0, {}, 0};
  const std::vector<Rejestr_tokenow::Token>& tokeny = rejestr.Tokeny();
  for (const Rejestr_tokenow::Token& token : tokeny) {
    odczyt.wpisow += token.rodzaj == Leksyka::Rodzaj::etykieta && token.wynik == 1 &&
                     std::strcmp(token.etykieta, Etykieta::Id) == 0;
  }
  // The reader's last tokens are where it gave up: the probes that fail stand there together.
  // A label's reader takes one character unseen, so a line end there is the line before's.
  std::size_t od = bufor.Pozycja();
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

}  // namespace

bool Napraw_sekcje(const std::string& bajty, Format_obiektow& format_tablicy, Naprawa& naprawa) {
  const bool z_koncem = !bajty.empty() && bajty.back() == Leksyka::koniec_wiersza;
  Linie_tekstu linie;
  for (std::size_t od = 0; od < bajty.size();) {
    std::size_t koniec = bajty.find(Leksyka::koniec_wiersza, od);
    if (koniec == std::string::npos) koniec = bajty.size();
    linie.push_back({std::string_view(bajty).substr(od, koniec - od), linie.size(), false, false});
    od = koniec + 1;
  }
  std::deque<std::string> wstawione;  // the lines put in, which the lines point to
  Odczyt_sekcji stan = Czytaj(bajty, format_tablicy);
  // How far a read got in the file: the file's line it gave up at (or read the section up to),
  // then whether it read whole, whether that line is the file's own, and how many entries with
  // IDs it kept. A mend that ends the section early gets no further than one that keeps them.
  const auto dokad = [](const Linie_tekstu& t, const Odczyt_sekcji& s) {
    const std::size_t z = s.linia < t.size() ? t[s.linia].z_pliku : t.empty() ? 0 : t.back().z_pliku + 1;
    const bool wlasna = s.linia >= t.size() || !t[s.linia].wstawiona;
    return std::make_tuple(z, s.cala, wlasna, s.wpisow);
  };
  for (int proba = 0; proba < max_napraw && !stan.cala; ++proba) {
    const std::size_t l = stan.linia;
    if (l >= linie.size()) return false;  // the file ends in the section: nothing follows it
    const auto wstaw = [&](std::string tekst) {
      wstawione.push_back(std::move(tekst));
      return Linia{wstawione.back(), linie[l].z_pliku, true, true};
    };
    std::vector<Linie_tekstu> kandydaci;
    // The line taken out.
    kandydaci.push_back(linie);
    kandydaci.back().erase(kandydaci.back().begin() + static_cast<long>(l));
    if (l < kandydaci.back().size()) kandydaci.back()[l].naprawiona = true;
    // The line joined with the next, as a line end that split it would leave them.
    if (l + 1 < linie.size()) {
      kandydaci.push_back(linie);
      kandydaci.back()[l] = wstaw(std::string(linie[l].tekst) + std::string(linie[l + 1].tekst));
      kandydaci.back().erase(kandydaci.back().begin() + static_cast<long>(l) + 1);
    }
    // The labels asked for, one or more of them in turn, in place of the line's own labels;
    // and a label of the frame alone, in place of the line or before it.
    const std::string_view tekst = linie[l].tekst;
    const std::size_t zamkniecie = tekst.rfind(Leksyka::zamkniecie);
    const std::string_view wartosc = zamkniecie == std::string_view::npos ? tekst : tekst.substr(zamkniecie + 1);
    std::string etykiety;
    for (const char* etykieta : stan.etykiety) {
      etykiety += std::string(1, Leksyka::otwarcie) + etykieta + Leksyka::zamkniecie;
      kandydaci.push_back(linie);
      kandydaci.back()[l] = wstaw(etykiety + std::string(wartosc));
      if (!Ramka(etykieta)) continue;
      const Linia ramka = wstaw(std::string(1, Leksyka::otwarcie) + etykieta + Leksyka::zamkniecie);
      kandydaci.push_back(linie);
      kandydaci.back()[l] = ramka;
      kandydaci.push_back(linie);
      kandydaci.back().insert(kandydaci.back().begin() + static_cast<long>(l), ramka);
    }
    std::size_t najlepszy = 0;
    std::vector<Odczyt_sekcji> stany;
    for (std::size_t k = 0; k < kandydaci.size(); ++k) {
      stany.push_back(Czytaj(Zlacz(kandydaci[k], z_koncem), format_tablicy));
      if (dokad(kandydaci[k], stany[k]) > dokad(kandydaci[najlepszy], stany[najlepszy])) najlepszy = k;
    }
    if (dokad(kandydaci[najlepszy], stany[najlepszy]) <= dokad(linie, stan)) return false;  // no further
    linie = std::move(kandydaci[najlepszy]);
    stan = stany[najlepszy];
  }
  if (!stan.cala) return false;
  naprawa.tekst = Zlacz(linie, z_koncem);
  naprawa.z_pliku.clear();
  naprawa.naprawiona.clear();
  naprawa.utracone.clear();
  std::vector<bool> zostala(linie.empty() ? 0 : linie.back().z_pliku + 1, false);  // as it was
  for (const Linia& linia : linie) {
    naprawa.z_pliku.push_back(linia.z_pliku);
    naprawa.naprawiona.push_back(linia.naprawiona);
    if (!linia.wstawiona && linia.z_pliku < zostala.size()) zostala[linia.z_pliku] = true;
  }
  // The number after the last ">" of each line of the file that is gone.
  std::size_t od = 0;
  for (std::size_t i = 0; i < zostala.size() && od < bajty.size(); ++i) {
    std::size_t koniec = bajty.find(Leksyka::koniec_wiersza, od);
    if (koniec == std::string::npos) koniec = bajty.size();
    const std::size_t zamkniecie = bajty.rfind(Leksyka::zamkniecie, koniec);
    const std::size_t wartosc = zamkniecie != std::string::npos && zamkniecie >= od ? zamkniecie + 1 : od;
    Leksyka::Liczba_dziesietna liczba;
    std::size_t j = wartosc;
    const auto znak = [&] { return j < koniec ? static_cast<int>(static_cast<unsigned char>(bajty[j])) : -1; };
    liczba.Czytaj(znak(), [&] {
      ++j;
      return znak();
    });
    std::int16_t id = 0;
    if (!zostala[i] && liczba.Cyfry() && liczba.Wynik(id)) naprawa.utracone.push_back(id);
    od = koniec + 1;
  }
  return true;
}
