// File descriptors behind the object table's streams, and the replacement of a file by rename.
#include "plik.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Bufor_zapisu::Bufor_zapisu() { setp(dane, dane + sizeof dane); }

int Bufor_zapisu::Oproznij() {
  if (blad != 0) return -1;
  const char* od = pbase();
  while (od < pptr()) {
    const ssize_t zapisane = write(fd, od, static_cast<std::size_t>(pptr() - od));
    if (zapisane < 0 && errno == EINTR) continue;
    if (zapisane <= 0) {
      blad = zapisane < 0 ? errno : ENOSPC;
      return -1;
    }
    od += zapisane;
  }
  setp(dane, dane + sizeof dane);
  return 0;
}

Bufor_zapisu::int_type Bufor_zapisu::overflow(int_type znak) {
  if (Oproznij() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(znak, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(znak);
    pbump(1);
  }
  return traits_type::not_eof(znak);
}

int Bufor_zapisu::sync() { return Oproznij(); }

Bufor_odczytu::Bufor_odczytu() { setg(dane, dane, dane); }

Bufor_odczytu::int_type Bufor_odczytu::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (blad != 0 || fd < 0) return traits_type::eof();
  // Keep the tail of what was read, so that a seek back over it stays inside the buffer.
  const long long koniec = poczatek + (egptr() - eback());
  const int zostaw = static_cast<int>(egptr() - eback() < zachowane ? egptr() - eback() : zachowane);
  std::memmove(dane, egptr() - zostaw, static_cast<std::size_t>(zostaw));
  poczatek = koniec - zostaw;
  ssize_t przeczytane;
  do {
    przeczytane = read(fd, dane + zostaw, sizeof dane - static_cast<std::size_t>(zostaw));
  } while (przeczytane < 0 && errno == EINTR);
  if (przeczytane < 0) blad = errno;
  const int nowe = przeczytane > 0 ? static_cast<int>(przeczytane) : 0;
  setg(dane, dane + zostaw, dane + zostaw + nowe);
  return nowe > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize Bufor_odczytu::xsgetn(char* dokad, std::streamsize ile) {
  // The scanner asks for a label's few characters at a time: served from the buffer at once.
  if (egptr() - gptr() >= ile) {
    std::memcpy(dokad, gptr(), static_cast<std::size_t>(ile));
    gbump(static_cast<int>(ile));
    return ile;
  }
  return std::streambuf::xsgetn(dokad, ile);
}

Bufor_odczytu::pos_type Bufor_odczytu::seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                                              std::ios_base::openmode tryb) {
  if (kierunek == std::ios_base::beg) return seekpos(pos_type(przesuniecie), tryb);
  if (kierunek != std::ios_base::cur) return pos_type(off_type(-1));
  const long long biezaca = poczatek + (gptr() - eback());
  if (przesuniecie == 0) return pos_type(biezaca);  // where reading stands: nothing moves
  return seekpos(pos_type(biezaca + przesuniecie), tryb);
}

Bufor_odczytu::pos_type Bufor_odczytu::seekpos(pos_type pozycja, std::ios_base::openmode tryb) {
  const long long cel = static_cast<long long>(off_type(pozycja));
  if (!(tryb & std::ios_base::in) || cel < poczatek || cel > poczatek + (egptr() - eback())) {
    return pos_type(off_type(-1));
  }
  setg(dane, dane + (cel - poczatek), egptr());
  return pozycja;
}

namespace {

// Resolves a target that is a symbolic link to the file it names; any other name stays as
// given. Returns a malloc'd text, or null with errno set.
char* Rozwiaz_cel(const char* nazwa) {
  struct stat st;
  if (lstat(nazwa, &st) == 0 && S_ISLNK(st.st_mode)) return realpath(nazwa, nullptr);
  char* kopia = static_cast<char*>(std::malloc(std::strlen(nazwa) + 1));
  if (kopia == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  return std::strcpy(kopia, nazwa);
}

// The permission bits the new file takes: those of the file it replaces, or of a new file.
mode_t Prawa_dostepu(const char* cel) {
  struct stat st;
  if (stat(cel, &st) == 0) return st.st_mode & 07777;
  const mode_t maska = umask(0);
  umask(maska);
  return 0666 & ~maska;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void Utrwal_folder(const char* cel) {
  const char* ukosnik = std::strrchr(cel, '/');
  char folder[PATH_MAX];
  if (ukosnik == nullptr) {
    std::strcpy(folder, ".");
  } else if (ukosnik == cel) {
    std::strcpy(folder, "/");
  } else if (static_cast<std::size_t>(ukosnik - cel) < sizeof folder) {
    std::memcpy(folder, cel, static_cast<std::size_t>(ukosnik - cel));
    folder[ukosnik - cel] = '\0';
  } else {
    return;
  }
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Plik_zastepczy::Plik_zastepczy(const char* nazwa) : strumien(&bufor) {
  cel = Rozwiaz_cel(nazwa);
  if (cel == nullptr) {
    Niepowodzenie(errno);
    return;
  }
  static const char wzor[] = ".XXXXXX";
  tymczasowa = static_cast<char*>(std::malloc(std::strlen(cel) + sizeof wzor));
  if (tymczasowa == nullptr) {
    Niepowodzenie(ENOMEM);
    return;
  }
  std::strcat(std::strcpy(tymczasowa, cel), wzor);
  fd = mkostemp(tymczasowa, O_CLOEXEC);
  if (fd < 0) {
    Niepowodzenie(errno);
    std::free(tymczasowa);
    tymczasowa = nullptr;
    return;
  }
  if (fchmod(fd, Prawa_dostepu(cel)) != 0) {
    Niepowodzenie(errno);
    return;
  }
  bufor.Nadaj_fd(fd);
}

Plik_zastepczy::~Plik_zastepczy() {
  if (fd >= 0) close(fd);
  if (tymczasowa != nullptr && !zatwierdzony) unlink(tymczasowa);
  std::free(tymczasowa);
  std::free(cel);
}

int Plik_zastepczy::Niepowodzenie(int _blad) {
  if (blad == 0) blad = _blad;
  strumien.setstate(std::ios::badbit);
  return 0;
}

int Plik_zastepczy::Zatwierdz() {
  if (fd < 0 || blad != 0) return 0;
  strumien.flush();
  if (bufor.Blad() != 0) return Niepowodzenie(bufor.Blad());
  if (!strumien) return Niepowodzenie(EIO);
  if (fsync(fd) != 0) return Niepowodzenie(errno);
  const int zamkniety = close(fd);
  fd = -1;
  if (zamkniety != 0) return Niepowodzenie(errno);
  if (rename(tymczasowa, cel) != 0) return Niepowodzenie(errno);
  zatwierdzony = 1;
  Utrwal_folder(cel);
  return 1;
}

Plik_do_odczytu::Plik_do_odczytu(const char* nazwa) : strumien(&bufor) {
  fd = open(nazwa, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    blad = errno;
    strumien.setstate(std::ios::badbit);
    return;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    fd = -1;
    blad = EISDIR;
    strumien.setstate(std::ios::badbit);
    return;
  }
  bufor.Nadaj_fd(fd);
}

Plik_do_odczytu::~Plik_do_odczytu() {
  if (fd >= 0) close(fd);
}
