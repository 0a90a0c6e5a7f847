// The token readers' fallbacks, which read one character at a time and reach the stream
// buffer's own operations wherever the get area ends.
#include "czytnik.h"

int Czytnik::Podglad_w_buforze() {
  Oddaj();
  const int znak = bufor->sgetc();
  Wez();
  return znak;
}

int Czytnik::Pobierz_z_bufora() {
  Oddaj();
  const int znak = bufor->sbumpc();
  Wez();
  return znak;
}

void Czytnik::Ustaw(std::ios::iostate stan) {
  plik_we.setstate(stan);
  dobry = plik_we.good();
}

std::int16_t Czytnik::Cofnij(std::streamsize pobrane) {
  if (pobrane > 0) {
    Oddaj();
    const bool cofniety = bufor->pubseekoff(-pobrane, std::ios::cur, std::ios::in) != std::streampos(-1);
    Wez();
    if (!cofniety) Ustaw(std::ios::failbit);
  }
  return 0;
}

std::int16_t Czytnik::Etykieta_znak_po_znaku(const char* etykieta) {
  if (!dobry) {  // the end of input, or a stream failed before: nothing matches
    Ustaw(std::ios::failbit);
    return 0;
  }
  const std::size_t dlugosc = std::strlen(etykieta);
  std::streamsize pobrane = !Koniec(Pobierz());  // the "<", not looked at
  if (dlugosc < static_cast<std::size_t>(max_tekst) && std::memchr(etykieta, '>', dlugosc) == nullptr) {
    // A label shorter than the longest text read, without a ">": it matches when its characters
    // come next and then a ">" or the end of input. Its characters and the one after them are
    // taken as far as the input reaches, and decided on afterwards.
    const std::streamsize potrzebne = static_cast<std::streamsize>(dlugosc) + 1;
    std::streamsize wczytane = 0;
    bool tekst_etykiety = true;
    int ostatni = Znaki::eof();
    while (wczytane < potrzebne) {
      ostatni = Pobierz();
      if (Koniec(ostatni)) break;
      if (wczytane < potrzebne - 1 && Znaki::to_char_type(ostatni) != etykieta[wczytane]) tekst_etykiety = false;
      ++wczytane;
    }
    pobrane += wczytane;
    if (tekst_etykiety && wczytane == potrzebne) {
      if (ostatni == '>') return 1;
    } else if (tekst_etykiety && wczytane == potrzebne - 1) {
      Ustaw(std::ios::eofbit | std::ios::failbit);  // the end of input where the ">" stands
      return 1;
    }
    return Cofnij(pobrane);
  }
  // A label as long as the longest text read, or holding a ">": compared as the scanner
  // reads, up to the first character that differs.
  const char* oczekiwany = etykieta;
  for (int i = 0; i < max_tekst; ++i) {
    const int znak = Podglad();
    if (Koniec(znak) || znak == '>') break;
    if (*oczekiwany == '\0' || *oczekiwany != Znaki::to_char_type(znak)) break;
    ++oczekiwany;
    Pobierz();
    ++pobrane;
  }
  if (*oczekiwany == '\0' && pobrane == static_cast<std::streamsize>(dlugosc) + 1) {
    if (Koniec(Pobierz())) Ustaw(std::ios::eofbit | std::ios::failbit);
    return 1;
  }
  return Cofnij(pobrane);
}

void Czytnik::Tekst_znak_po_znaku(char* tekst) {
  int dlugosc = 0;
  if (!dobry) {
    Ustaw(std::ios::failbit);
  } else {
    for (int znak = Podglad_tekstu(0); !Koniec(znak); znak = Podglad_tekstu(dlugosc)) {
      tekst[dlugosc++] = Znaki::to_char_type(znak);
      Pobierz();
    }
  }
  tekst[dlugosc] = '\0';
  if (dlugosc > 0 && tekst[dlugosc - 1] == '\n') tekst[dlugosc - 1] = '\0';
}

std::int16_t Czytnik::Dziesietna_znak_po_znaku() {
  if (!dobry) {
    Ustaw(std::ios::failbit);
    return 0;
  }
  int dlugosc = 0;
  const auto dalej = [&] {
    Pobierz();
    return Podglad_tekstu(++dlugosc);
  };
  Liczba_dziesietna liczba;
  for (int znak = liczba.Czytaj(Podglad_tekstu(0), dalej); !Koniec(znak);) znak = dalej();
  std::int16_t wynik = 0;
  return liczba.Wynik(wynik) ? wynik : std::int16_t{-1};
}

void Czytnik::Slowo_znak_po_znaku(char* pole, int rozmiar) {
  int dlugosc = 0;
  if (!dobry) {
    Ustaw(std::ios::failbit);
  } else {
    int znak = Podglad();
    while (!Koniec(znak) && Bialy(znak)) znak = Nastepny();
    for (; !Koniec(znak) && !Bialy(znak); znak = Nastepny()) {
      if (dlugosc < rozmiar - 1) pole[dlugosc++] = Znaki::to_char_type(znak);
    }
    if (Koniec(znak)) Ustaw(dlugosc == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  }
  if (rozmiar > 0) pole[dlugosc] = '\0';
}
