// The checker's report: messages with the line and caret, counts, colour, and the JSON form.
#include "diagnostyka.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "cytat.h"
#include "konsola.h"

namespace {

const char cyfry[] = "0123456789abcdef";

const char* const sgr_miejsce = "\033[01m";
const char* const sgr_blad = "\033[01;31m";
const char* const sgr_uwaga = "\033[01;36m";
const char* const sgr_karetka = "\033[01;32m";
const char* const sgr_koniec = "\033[m";

void Wypisz_ucieczke(std::ostream& wy, unsigned char bajt) {
  const char zapis[] = {'\\', 'x', cyfry[bajt >> 4], cyfry[bajt & 0xf]};
  wy.write(zapis, sizeof zapis);
}

void Spacje(std::ostream& wy, std::size_t ile) {
  for (; ile > 0; --ile) wy << ' ';
}

// Whether code point znak is one of the format characters that show as nothing or reorder
// the text around them.
bool Znak_formatu(std::uint32_t znak) {
  return (znak >= 0x200b && znak <= 0x200f) || (znak >= 0x202a && znak <= 0x202e) ||
         (znak >= 0x2060 && znak <= 0x2064) || (znak >= 0x2066 && znak <= 0x2069) || znak == 0xfeff;
}

// The valid UTF-8 character at the start of the dlugosc bytes of tekst, whatever the locale:
// its length (0 when the first byte begins none: a stray byte, an overlong form, a surrogate,
// a code point above U+10FFFF, or a character cut short) and its code point.
struct Znak_utf8 {
  std::size_t dlugosc;
  std::uint32_t kod;
};

Znak_utf8 Odczytaj_utf8(const unsigned char* tekst, std::size_t dlugosc) {
  const unsigned char pierwszy = tekst[0];
  if (pierwszy < 0x80) return {1, pierwszy};
  std::size_t ile = 0;
  std::uint32_t kod = 0;
  std::uint32_t najmniejszy = 0;
  if (pierwszy >= 0xc2 && pierwszy <= 0xdf) {
    ile = 2, kod = pierwszy & 0x1fu, najmniejszy = 0x80;
  } else if (pierwszy >= 0xe0 && pierwszy <= 0xef) {
    ile = 3, kod = pierwszy & 0x0fu, najmniejszy = 0x800;
  } else if (pierwszy >= 0xf0 && pierwszy <= 0xf4) {
    ile = 4, kod = pierwszy & 0x07u, najmniejszy = 0x10000;
  } else {
    return {0, 0};
  }
  if (ile > dlugosc) return {0, 0};
  for (std::size_t i = 1; i < ile; ++i) {
    if ((tekst[i] & 0xc0) != 0x80) return {0, 0};
    kod = (kod << 6) | (tekst[i] & 0x3fu);
  }
  if (kod < najmniejszy || kod > 0x10ffff || (kod >= 0xd800 && kod <= 0xdfff)) return {0, 0};
  return {ile, kod};
}

// The bytes of a format character at the start of tekst, which are shown escaped in every
// locale: 3 (each is three bytes in UTF-8), or 0.
std::size_t Dlugosc_formatu(const unsigned char* tekst, std::size_t dlugosc) {
  if (dlugosc < 3 || (tekst[0] != 0xe2 && tekst[0] != 0xef)) return 0;
  const Znak_utf8 znak = Odczytaj_utf8(tekst, dlugosc);
  return znak.dlugosc == 3 && Znak_formatu(znak.kod) ? 3 : 0;
}

// The characters of a text as Wypisz_widoczne shows them, one at a time: each a printable
// character of one column or an escaped byte of four.
class Znaki_widoczne {
 public:
  Znaki_widoczne(const char* _tekst, std::size_t _dlugosc) : tekst(_tekst), dlugosc(_dlugosc) { Ocen(); }

  bool Koniec() const { return od >= dlugosc; }
  std::size_t Od() const { return od; }        // the character's first byte
  std::size_t Bajtow() const { return bajtow; }
  bool Ucieczka() const { return ucieczka; }
  std::size_t Szerokosc() const { return ucieczka ? 4 : 1; }
  void Dalej() {
    od += bajtow;
    Ocen();
  }
  // Writes the character as it is shown.
  void Wypisz(std::ostream& wy) const {
    if (ucieczka) {
      Wypisz_ucieczke(wy, static_cast<unsigned char>(tekst[od]));
    } else {
      wy.write(tekst + od, static_cast<std::streamsize>(bajtow));
    }
  }

 private:
  void Ocen() {
    if (od >= dlugosc) return;
    const unsigned char* bajty = reinterpret_cast<const unsigned char*>(tekst + od);
    if (ukryte == 0) ukryte = Dlugosc_formatu(bajty, dlugosc - od);
    const std::size_t drukowalny = ukryte > 0 ? 0 : Dlugosc_drukowalnego(tekst + od, dlugosc - od);
    if (ukryte > 0) --ukryte;
    ucieczka = drukowalny == 0;
    bajtow = ucieczka ? 1 : drukowalny;
  }

  const char* tekst;
  std::size_t dlugosc;
  std::size_t od = 0;
  std::size_t bajtow = 0;
  bool ucieczka = false;
  std::size_t ukryte = 0;  // bytes of a format character still to escape, the current one's included
};

}  // namespace

void Wypisz_widoczne(std::ostream& wy, const char* tekst, std::size_t dlugosc) {
  for (Znaki_widoczne znak(tekst, dlugosc); !znak.Koniec(); znak.Dalej()) znak.Wypisz(wy);
}

namespace {

// The column the caret stands in under the byte cel of linia, and the width of the whole line
// as shown, the caret's column after the last character included.
void Kolumny_karetki(const std::string& linia, std::size_t cel, std::size_t& karetka, std::size_t& calosc) {
  karetka = 0;
  calosc = 0;
  bool znaleziona = false;
  for (Znaki_widoczne znak(linia.data(), linia.size()); !znak.Koniec(); znak.Dalej()) {
    if (!znaleziona && znak.Od() + znak.Bajtow() > cel) {
      karetka = calosc;
      znaleziona = true;
    }
    calosc += znak.Szerokosc();
  }
  if (!znaleziona) karetka = calosc;
  if (karetka + 1 > calosc) calosc = karetka + 1;
}

}  // namespace

void Wypisz_linie_z_karetka(std::ostream& wy, const std::string& linia, int kolumna, bool kolor,
                            std::size_t szerokosc) {
  if (szerokosc < 16) szerokosc = 16;
  std::size_t karetka = 0;
  std::size_t calosc = 0;
  Kolumny_karetki(linia, kolumna > 1 ? static_cast<std::size_t>(kolumna - 1) : 0, karetka, calosc);

  // The columns [poczatek, koniec) of the shown line that are written, and whether an end is
  // cut ("..." stands for it). Uncut when the whole fits; otherwise about half the width before
  // the caret, or the end of the line when the caret stands near it. A character is written
  // only when it lies wholly inside, so the cut sides narrow by at most three columns.
  constexpr std::size_t znacznik = 3;  // "..."
  std::size_t poczatek = 0;
  std::size_t koniec = calosc;
  if (calosc > szerokosc) {
    const std::size_t przed = szerokosc / 2 - znacznik;
    poczatek = karetka > przed ? karetka - przed : 0;
    koniec = poczatek + szerokosc - (poczatek > 0 ? znacznik : 0) - znacznik;
    if (koniec >= calosc) {
      koniec = calosc;
      poczatek = calosc - (szerokosc - znacznik);
    }
  }
  std::size_t kolumna_znaku = 0;
  std::size_t pierwsza = 0;  // the shown column of the first character written
  bool pierwszy = true;
  bool uciety_koniec = false;
  for (Znaki_widoczne znak(linia.data(), linia.size()); !znak.Koniec(); znak.Dalej()) {
    const std::size_t za = kolumna_znaku + znak.Szerokosc();
    if (kolumna_znaku >= poczatek && za <= koniec) {
      if (pierwszy) {
        pierwsza = kolumna_znaku;
        if (kolumna_znaku > 0) wy << "...";
        pierwszy = false;
      }
      znak.Wypisz(wy);
    } else if (kolumna_znaku >= poczatek) {
      uciety_koniec = true;
      break;
    }
    kolumna_znaku = za;
  }
  if (pierwszy) pierwsza = karetka;  // nothing written: an empty line, or the caret past it
  if (uciety_koniec) wy << "...";
  wy << '\n';
  Spacje(wy, (pierwsza > 0 ? znacznik : 0) + karetka - pierwsza);
  if (kolor) wy << sgr_karetka;
  wy << '^';
  if (kolor) wy << sgr_koniec;
  wy << '\n';
}

void Wypisz_json(std::ostream& wy, const char* tekst, std::size_t dlugosc) {
  const unsigned char* bajty = reinterpret_cast<const unsigned char*>(tekst);
  for (std::size_t i = 0; i < dlugosc;) {
    const Znak_utf8 znak = Odczytaj_utf8(bajty + i, dlugosc - i);
    if (znak.dlugosc == 0) {
      wy << '\\';
      Wypisz_ucieczke(wy, bajty[i]);
      ++i;
      continue;
    }
    if (znak.kod == '"' || znak.kod == '\\') {
      wy << '\\' << static_cast<char>(znak.kod);
    } else if (znak.kod < 0x20 || (znak.kod >= 0x7f && znak.kod <= 0x9f) || Znak_formatu(znak.kod)) {
      const char zapis[] = {'\\', 'u', cyfry[(znak.kod >> 12) & 0xf], cyfry[(znak.kod >> 8) & 0xf],
                            cyfry[(znak.kod >> 4) & 0xf], cyfry[znak.kod & 0xf]};
      wy.write(zapis, sizeof zapis);
    } else {
      wy.write(tekst + i, static_cast<std::streamsize>(znak.dlugosc));
    }
    i += znak.dlugosc;
  }
}

// ---------------------------------------------------------------------------------------------

void Raport_sprawdzenia::Kolor(const char* sekwencja) {
  if (ustawienia.kolor) wy << sekwencja;
}

void Raport_sprawdzenia::Poczatek() {
  if (ustawienia.format == Format_raportu::json) wy << "{\n  \"files\": [";
}

void Raport_sprawdzenia::Koniec() {
  if (ustawienia.format != Format_raportu::json) return;
  wy << (wpisow > 0 ? "\n  ]\n}\n" : "]\n}\n");
}

void Raport_sprawdzenia::Zdrowy(const char* nazwa, int kolekcje, int tytuly, int pozycje) {
  if (ustawienia.cicho) return;
  if (ustawienia.format == Format_raportu::json) {
    Wpis_json(nazwa, true, nullptr, true, 0, false);
    wy << ",\n      \"objects\": {\"collections\": " << kolekcje << ", \"titles\": " << tytuly
       << ", \"copies\": " << pozycje << "},\n      \"diagnostics\": []\n    }";
    return;
  }
  Wypisz_bezpiecznie(wy, nazwa) << ": " << kolekcje << (kolekcje == 1 ? " collection, " : " collections, ")
                                << tytuly << (tytuly == 1 ? " title, " : " titles, ") << pozycje
                                << (pozycje == 1 ? " copy" : " copies") << '\n';
}

void Raport_sprawdzenia::Niesprawdzony(const char* nazwa, const char* przyczyna) {
  if (ustawienia.format != Format_raportu::json) return;
  Wpis_json(nazwa, false, przyczyna, false, 0, false);
  wy << ",\n      \"objects\": null,\n      \"diagnostics\": []\n    }";
}

void Raport_sprawdzenia::Uszkodzony(const char* nazwa, const Wynik_sprawdzenia& wynik) {
  const int bledow = wynik.Ile_bledow();
  if (ustawienia.format == Format_raportu::json) {
    Wpis_json(nazwa, true, nullptr, false, bledow, wynik.Przerwany());
    wy << ",\n      \"objects\": null,\n      \"diagnostics\": [";
    // Each error with the notes after it in its "notes"; a note before any error stands alone.
    const std::vector<Komunikat_sprawdzenia>& komunikaty = wynik.Komunikaty();
    for (std::size_t i = 0; i < komunikaty.size();) {
      wy << (i == 0 ? "\n" : ",\n");
      Komunikat_json(nazwa, komunikaty[i], "        ");
      std::size_t j = i + 1;
      if (!komunikaty[i].uwaga) {
        wy << ",\n          \"notes\": [";
        for (; j < komunikaty.size() && komunikaty[j].uwaga; ++j) {
          wy << (j == i + 1 ? "\n" : ",\n");
          Komunikat_json(nazwa, komunikaty[j], "            ");
          wy << "\n            }";
        }
        wy << (j == i + 1 ? "]" : "\n          ]");
      }
      wy << "\n        }";
      i = j;
    }
    wy << (komunikaty.empty() ? "]\n    }" : "\n      ]\n    }");
    return;
  }
  for (const Komunikat_sprawdzenia& komunikat : wynik.Komunikaty()) Komunikat_tekstem(nazwa, komunikat);
  if (wynik.Przerwany()) {
    Kolor(sgr_miejsce);
    Wypisz_bezpiecznie(wy, nazwa) << ':';
    Kolor(sgr_koniec);
    wy << " too many errors, stopped after " << bledow << " [-fmax-errors=]\n";
  }
  wy << bledow << (bledow == 1 ? " error generated.\n" : " errors generated.\n");
}

void Raport_sprawdzenia::Komunikat_tekstem(const char* nazwa, const Komunikat_sprawdzenia& komunikat) {
  Kolor(sgr_miejsce);
  Wypisz_bezpiecznie(wy, nazwa) << ':' << komunikat.wiersz << ':' << komunikat.kolumna << ':';
  Kolor(sgr_koniec);
  wy << ' ';
  Kolor(komunikat.uwaga ? sgr_uwaga : sgr_blad);
  wy << (komunikat.uwaga ? "note:" : "error:");
  Kolor(sgr_koniec);
  wy << ' ';
  Wypisz_widoczne(wy, komunikat.tresc.data(), komunikat.tresc.size());
  wy << '\n';
  if (ustawienia.linia) Wypisz_linie_z_karetka(wy, komunikat.linia, komunikat.kolumna, ustawienia.kolor);
}

void Raport_sprawdzenia::Komunikat_json(const char* nazwa, const Komunikat_sprawdzenia& komunikat,
                                        const char* wciecie) {
  wy << wciecie << "{\n" << wciecie << "  \"kind\": \"" << (komunikat.uwaga ? "note" : "error") << "\",\n"
     << wciecie << "  \"file\": \"";
  Wypisz_json(wy, nazwa, std::strlen(nazwa));
  wy << "\",\n" << wciecie << "  \"line\": " << komunikat.wiersz << ",\n"
     << wciecie << "  \"column\": " << komunikat.kolumna << ",\n" << wciecie << "  \"message\": \"";
  Wypisz_json(wy, komunikat.tresc.data(), komunikat.tresc.size());
  wy << '"';
}

void Raport_sprawdzenia::Wpis_json(const char* nazwa, bool sprawdzony, const char* przyczyna, bool zdrowy,
                                   int bledow, bool przerwany) {
  wy << (wpisow > 0 ? ",\n    {\n" : "\n    {\n") << "      \"file\": \"";
  ++wpisow;
  Wypisz_json(wy, nazwa, std::strlen(nazwa));
  wy << "\",\n      \"checked\": " << (sprawdzony ? "true" : "false") << ",\n      \"reason\": ";
  if (przyczyna != nullptr) {
    wy << '"';
    Wypisz_json(wy, przyczyna, std::strlen(przyczyna));
    wy << '"';
  } else {
    wy << "null";
  }
  wy << ",\n      \"sound\": " << (zdrowy ? "true" : "false") << ",\n      \"errors\": " << bledow
     << ",\n      \"stopped\": " << (przerwany ? "true" : "false");
}
