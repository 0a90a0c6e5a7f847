// File descriptors behind the object table's streams, and the replacement of a file by rename.
#include "plik.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

Bufor_zapisu::Bufor_zapisu() { setp(dane, dane + sizeof dane); }

int Bufor_zapisu::Oproznij() {
  if (blad != 0) return -1;
  const char* od = pbase();
  while (od < pptr()) {
    const ssize_t zapisane = write(fd, od, static_cast<std::size_t>(pptr() - od));
    if (zapisane < 0 && errno == EINTR) continue;
    if (zapisane < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor (a terminal a parent left so) that is full: wait until it
      // takes more, and lose nothing.
      pollfd gotowosc = {fd, POLLOUT, 0};
      if (poll(&gotowosc, 1, -1) >= 0 || errno == EINTR) continue;
    }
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

// The permission bits of a new file: 0666 less the umask.
mode_t Prawa_nowego_pliku() {
  const mode_t maska = umask(0);
  umask(maska);
  return 0666 & ~maska;
}

// The last component of a path.
const char* Nazwa_w_folderze(const char* sciezka) {
  const char* ukosnik = std::strrchr(sciezka, '/');
  return ukosnik != nullptr ? ukosnik + 1 : sciezka;
}

constexpr char wzor[] = ".XXXXXX";

// Replaces the six X at the end of tekst by letters and digits that differ from call to call.
void Losuj_przyrostek(char* tekst) {
  static const char znaki[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long long stan = 0;
  timespec teraz = {};
  clock_gettime(CLOCK_REALTIME, &teraz);
  stan += static_cast<unsigned long long>(teraz.tv_nsec) ^
          (static_cast<unsigned long long>(getpid()) << 32) ^ 0x9e3779b97f4a7c15ull;
  unsigned long long x = stan;
  char* koniec = tekst + std::strlen(tekst);
  for (char* znak = koniec - 6; znak < koniec; ++znak) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 29;
    *znak = znaki[x % (sizeof znaki - 1)];
  }
}

}  // namespace

Plik_zastepczy::Plik_zastepczy(const char* nazwa) : strumien(&bufor) {
  strumien.imbue(std::locale::classic());
  cel = Rozwiaz_cel(nazwa);
  if (cel == nullptr) {
    Niepowodzenie(errno);
    return;
  }
  nazwa_celu = Nazwa_w_folderze(cel);
  tymczasowa = static_cast<char*>(std::malloc(std::strlen(cel) + sizeof wzor));
  if (tymczasowa == nullptr) {
    Niepowodzenie(ENOMEM);
    return;
  }
  std::strcat(std::strcpy(tymczasowa, cel), wzor);
  char* koniec_folderu = tymczasowa + (nazwa_celu - cel);
  nazwa_tymczasowa = koniec_folderu;
  // The folder: everything before the last component ("." when there is none, "/" for a file
  // at the root), cut out of tymczasowa for the open, then put back.
  const char* sciezka_folderu = tymczasowa;
  if (koniec_folderu == tymczasowa) {
    sciezka_folderu = ".";
  } else if (koniec_folderu - 1 == tymczasowa) {
    sciezka_folderu = "/";
  } else {
    koniec_folderu[-1] = '\0';
  }
  folder = open(sciezka_folderu, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int blad_folderu = errno;
  if (sciezka_folderu == tymczasowa) koniec_folderu[-1] = '/';
  if (folder < 0) {
    Niepowodzenie(blad_folderu);
    return;
  }
  if (!Sprawdz_cel()) return;
  if (!Otworz_nienazwany()) return;
  bufor.Nadaj_fd(fd);
}

int Plik_zastepczy::Sprawdz_cel() {
  struct stat st;
  if (fstatat(folder, nazwa_celu, &st, 0) != 0) {
    return errno == ENOENT ? 1 : Niepowodzenie(errno);
  }
  // Only what an in-place write could open and would leave a regular file is replaced: never a
  // FIFO or a device (it is not even opened), never a file the user may not write.
  if (S_ISDIR(st.st_mode)) return Niepowodzenie(EISDIR);
  if (!S_ISREG(st.st_mode)) return Niepowodzenie(0, "Not a regular file");
  if (faccessat(folder, nazwa_celu, W_OK, AT_EACCESS) != 0) return Niepowodzenie(errno);
  istnial = 1;
  prawa = st.st_mode & 07777;
  return 1;
}

int Plik_zastepczy::Otworz_nienazwany() {
  fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A file system without unnamed files answers one of these.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Otworz_nazwany();
    return Niepowodzenie(errno);
  }
  if (istnial && fchmod(fd, prawa) != 0) return Niepowodzenie(errno);
  return 1;
}

int Plik_zastepczy::Otworz_nazwany() {
  // The name exists from here until the rename or the removal: signals wait until then.
  Wstrzymaj_sygnaly();
  fd = mkostemp(tymczasowa, O_CLOEXEC);
  if (fd < 0) return Niepowodzenie(errno);
  nazwany = 1;
  if (fchmod(fd, istnial ? prawa : Prawa_nowego_pliku()) != 0) return Niepowodzenie(errno);
  return 1;
}

int Plik_zastepczy::Nazwij() {
  char sciezka_fd[32] = "/proc/self/fd/";
  const std::size_t przedrostek = std::strlen(sciezka_fd);
  *std::to_chars(sciezka_fd + przedrostek, sciezka_fd + sizeof sciezka_fd - 1, fd).ptr = '\0';
  for (int proba = 0; proba < 100; ++proba) {
    Losuj_przyrostek(tymczasowa);
    if (linkat(AT_FDCWD, sciezka_fd, folder, nazwa_tymczasowa, AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && linkat(fd, "", folder, nazwa_tymczasowa, AT_EMPTY_PATH) == 0)) {
      nazwany = 1;
      return 1;
    }
    if (errno != EEXIST) return Niepowodzenie(errno);
  }
  return Niepowodzenie(EEXIST);
}

void Plik_zastepczy::Wstrzymaj_sygnaly() {
  if (wstrzymane) return;
  // Every signal that can be held; the faults of the program itself are left to strike.
  sigset_t wszystkie;
  sigfillset(&wszystkie);
  for (int sygnal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&wszystkie, sygnal);
  if (pthread_sigmask(SIG_BLOCK, &wszystkie, &poprzednia_maska) == 0) wstrzymane = 1;
}

void Plik_zastepczy::Wznow_sygnaly() {
  if (!wstrzymane) return;
  wstrzymane = 0;
  pthread_sigmask(SIG_SETMASK, &poprzednia_maska, nullptr);  // a held signal strikes here
}

Plik_zastepczy::~Plik_zastepczy() {
  if (fd >= 0) close(fd);
  if (nazwany) unlinkat(folder, nazwa_tymczasowa, 0);
  Wznow_sygnaly();
  if (folder >= 0) close(folder);
  std::free(tymczasowa);
  std::free(cel);
}

int Plik_zastepczy::Niepowodzenie(int _blad, const char* _przyczyna) {
  if (blad == 0 && przyczyna == nullptr) {
    blad = _blad;
    przyczyna = _przyczyna;
  }
  strumien.setstate(std::ios::badbit);
  return 0;
}

int Plik_zastepczy::Zatwierdz() {
  if (fd < 0 || blad != 0 || przyczyna != nullptr) return 0;
  strumien.flush();
  if (bufor.Blad() != 0) return Niepowodzenie(bufor.Blad());
  if (!strumien) return Niepowodzenie(EIO);
  if (fsync(fd) != 0) return Niepowodzenie(errno);
  if (!nazwany) {  // an unnamed file: it gets its name now
    Wstrzymaj_sygnaly();
    if (!Nazwij()) return 0;
  }
  if (renameat(folder, nazwa_tymczasowa, folder, nazwa_celu) != 0) return Niepowodzenie(errno);
  nazwany = 0;
  Wznow_sygnaly();
  const int zamkniety = close(fd);
  fd = -1;
  if (zamkniety != 0) return Niepowodzenie(errno);
  // The rename itself reaches stable storage with the folder.
  if (fsync(folder) != 0) return Niepowodzenie(errno);
  return 1;
}

Plik_do_odczytu::Plik_do_odczytu(const char* nazwa) : strumien(&bufor) {
  strumien.imbue(std::locale::classic());
  fd = open(nazwa, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    blad = errno;
    strumien.setstate(std::ios::badbit);
    return;
  }
  bufor.Nadaj_fd(fd);
  // The first read is made here: a folder opens, but cannot be read, and counts as a file that
  // cannot be opened.
  if (bufor.sgetc() == std::istream::traits_type::eof() && bufor.Blad() == EISDIR) {
    close(fd);
    fd = -1;
    blad = EISDIR;
    strumien.setstate(std::ios::badbit);
  }
}

Plik_do_odczytu::~Plik_do_odczytu() {
  if (fd >= 0) close(fd);
}
