// The parse limit's shared parts: the one read, and the table section.
#include "granica.h"

#include <fcntl.h>
#include <unistd.h>

namespace pomiar {

std::string Przeczytaj_raz(const std::string& sciezka, std::size_t rozmiar) {
  std::string bajty(rozmiar + 1, '\0');
  const int fd = open(sciezka.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t przeczytane = fd >= 0 ? read(fd, bajty.data(), bajty.size()) : -1;
  if (fd >= 0) close(fd);
  bajty.resize(przeczytane > 0 ? static_cast<std::size_t>(przeczytane) : 0);
  return bajty;
}

std::vector<Wpis_granicy> Czytaj_tablice(Skaner& s) {
  for (int i = 0; i < 3; ++i) s.Wiersz();  // <Definicja_obiektu>, the class name, <Tablica_obiektow>
  std::vector<Wpis_granicy> wpisy;
  while (s.Jest("<Kod_klasy>")) {
    const std::int16_t kod = s.Liczba();
    s.Jest("<Obiekt_ID><id>");
    wpisy.push_back({kod, s.Liczba()});
  }
  s.Wiersz();  // <\Tablica_obiektow>
  s.Wiersz();  // <\Definicja_obiektu>
  return wpisy;
}

}  // namespace pomiar
