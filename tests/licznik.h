// A stream buffer that keeps what each flush hands on, so that a test sees which line ends were
// flushed and which flushes came elsewhere; and std::cout sent to one while it lives.
#ifndef LICZNIK_H
#define LICZNIK_H

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

// Collects what is written, and on every sync() (a flush: std::endl, std::flush) moves what was
// written since the last one into a portion of its own. A flush with nothing new hands nothing
// on, as a file buffer then writes nothing, and makes no portion. Not copyable.
class Licznik_oproznien : public std::streambuf {
 public:
  Licznik_oproznien() = default;
  Licznik_oproznien(const Licznik_oproznien&) = delete;
  Licznik_oproznien& operator=(const Licznik_oproznien&) = delete;

  // The flushed portions, in order; when something was written after the last flush, it comes
  // last, marked "(not flushed) ".
  std::vector<std::string> Porcje() const {
    std::vector<std::string> wynik = porcje;
    if (!biezaca.empty()) wynik.push_back("(not flushed) " + biezaca);
    return wynik;
  }

 protected:
  int_type overflow(int_type znak) override {
    if (!traits_type::eq_int_type(znak, traits_type::eof())) biezaca += traits_type::to_char_type(znak);
    return traits_type::not_eof(znak);
  }
  std::streamsize xsputn(const char* tekst, std::streamsize ile) override {
    biezaca.append(tekst, static_cast<std::size_t>(ile));
    return ile;
  }
  int sync() override {
    if (!biezaca.empty()) porcje.push_back(biezaca);
    biezaca.clear();
    return 0;
  }

 private:
  std::vector<std::string> porcje;
  std::string biezaca;  // written since the last flush
};

// The portions a text makes when every line end, and nothing else, is flushed: its lines, each
// with its "\n".
inline std::vector<std::string> Linie(const std::string& tekst) {
  std::vector<std::string> wynik;
  std::string::size_type poczatek = 0;
  while (poczatek < tekst.size()) {
    const std::string::size_type koniec = tekst.find('\n', poczatek);
    if (koniec == std::string::npos) {
      wynik.push_back(tekst.substr(poczatek));
      break;
    }
    wynik.push_back(tekst.substr(poczatek, koniec + 1 - poczatek));
    poczatek = koniec + 1;
  }
  return wynik;
}

// Sends std::cout to a Licznik_oproznien while it lives.
class Wyjscie_liczone {
 public:
  Wyjscie_liczone() : poprzedni(std::cout.rdbuf(&licznik)) {}
  ~Wyjscie_liczone() { std::cout.rdbuf(poprzedni); }
  Wyjscie_liczone(const Wyjscie_liczone&) = delete;
  Wyjscie_liczone& operator=(const Wyjscie_liczone&) = delete;

  std::vector<std::string> Porcje() const { return licznik.Porcje(); }

 private:
  Licznik_oproznien licznik;
  std::streambuf* poprzedni;
};

#endif
