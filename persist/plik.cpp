// File descriptors behind the object table's streams, and the replacement of a file by rename.
#include "plik.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale>
#include <memory>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

Bufor_zapisu::Bufor_zapisu() { setp(dane, dane + sizeof dane); }

int Bufor_zapisu::Oproznij() {
  if (blad != 0) return -1;
  Wydaj(pbase(), static_cast<std::size_t>(pptr() - pbase()));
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

namespace {

// The buffer of a load of this thread that has ended, kept for the next load: the allocation of
// a buffer of its size costs more than the read of a small file. A load that finds it taken (a
// load within a load) allocates one of its own. Freed when the thread ends.
thread_local std::unique_ptr<char[]> wolny_bufor;

}  // namespace

Bufor_odczytu::~Bufor_odczytu() {
  if (dane != nullptr && wolny_bufor == nullptr) {
    wolny_bufor.reset(dane);
  } else {
    delete[] dane;
  }
}

int Bufor_odczytu::Przydziel() {
  if (dane == nullptr) {
    dane = wolny_bufor != nullptr ? wolny_bufor.release() : new (std::nothrow) char[rozmiar];
  }
  setg(dane, dane, dane);
  return dane != nullptr;
}

Bufor_odczytu::int_type Bufor_odczytu::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (blad != 0 || fd < 0 || dane == nullptr) return traits_type::eof();
  // Keep the tail of what was read, so that a seek back over it stays inside the buffer.
  const long long koniec = poczatek_obszaru + (egptr() - eback());
  const int zostaw = static_cast<int>(egptr() - eback() < zachowane ? egptr() - eback() : zachowane);
  std::memmove(dane, egptr() - zostaw, static_cast<std::size_t>(zostaw));
  poczatek_obszaru = koniec - zostaw;
  ssize_t przeczytane;
  do {
    przeczytane = read(fd, dane + zostaw, rozmiar - static_cast<std::size_t>(zostaw));
  } while (przeczytane < 0 && errno == EINTR);
  if (przeczytane < 0) blad = errno;
  const int nowe = przeczytane > 0 ? static_cast<int>(przeczytane) : 0;
  setg(dane, dane + zostaw, dane + zostaw + nowe);
  return nowe > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

Bufor_odczytu::pos_type Bufor_odczytu::seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                                              std::ios_base::openmode tryb) {
  if (kierunek == std::ios_base::beg) return seekpos(pos_type(przesuniecie), tryb);
  if (kierunek != std::ios_base::cur) return pos_type(off_type(-1));
  const long long biezaca = poczatek_obszaru + (gptr() - eback());
  if (przesuniecie == 0) return pos_type(biezaca);  // where reading stands: nothing moves
  return seekpos(pos_type(biezaca + przesuniecie), tryb);
}

Bufor_odczytu::pos_type Bufor_odczytu::seekpos(pos_type pozycja, std::ios_base::openmode tryb) {
  const long long cel = static_cast<long long>(off_type(pozycja));
  if (!(tryb & std::ios_base::in) || cel < poczatek_obszaru || cel > poczatek_obszaru + (egptr() - eback())) {
    return pos_type(off_type(-1));
  }
  setg(dane, dane + (cel - poczatek_obszaru), egptr());
  return pozycja;
}

namespace {

const char* const nie_zwykly_plik = "Not a regular file";

// Whether st is a regular file, the one kind of file that is read or replaced. Otherwise 0,
// with EISDIR in _blad for a folder, or the reason in _przyczyna for anything else.
int Zwykly_plik(const struct stat& st, int& _blad, const char*& _przyczyna) {
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) {
    _blad = EISDIR;
  } else {
    _przyczyna = nie_zwykly_plik;
  }
  return 0;
}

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

constexpr char przyrostek[] = ".XXXXXX";
constexpr std::size_t dlugosc_przyrostka = sizeof przyrostek - 1;

// The state the temporary names are drawn from, shared by every thread of the process: each
// call advances it by one atomic step and mixes the value it got, so that two threads saving
// at the same nanosecond still draw different names.
std::atomic<unsigned long long> stan_przyrostka{0};

// Replaces the six X at the end of tekst by letters and digits that differ from call to call.
// Safe to call from several threads at once.
void Losuj_przyrostek(char* tekst) {
  static const char znaki[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  timespec teraz = {};
  clock_gettime(CLOCK_REALTIME, &teraz);
  const unsigned long long krok = static_cast<unsigned long long>(teraz.tv_nsec) ^
                                  (static_cast<unsigned long long>(getpid()) << 32) ^ 0x9e3779b97f4a7c15ull;
  unsigned long long x = stan_przyrostka.fetch_add(krok, std::memory_order_relaxed) + krok;
  char* koniec = tekst + std::strlen(tekst);
  for (char* znak = koniec - 6; znak < koniec; ++znak) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 29;
    *znak = znaki[x % (sizeof znaki - 1)];
  }
}

// The text of the last failure of this thread that was a folder's (see Plik_zastepczy::
// Przyczyna): a folder's path of PATH_MAX bytes fits, with room for the rest of the line.
thread_local char przyczyna_folderu[PATH_MAX + 128];

// Appends tekst to the line that ends at *koniec, as far as it fits before granica; a control
// character becomes '?', so that the line stays one line.
void Dopisz(char*& koniec, const char* granica, const char* tekst) {
  for (; *tekst != '\0' && koniec < granica; ++tekst, ++koniec) {
    const unsigned char znak = static_cast<unsigned char>(*tekst);
    *koniec = znak < 0x20 || znak == 0x7f ? '?' : *tekst;
  }
}

}  // namespace

Plik_zastepczy::Plik_zastepczy(const char* nazwa) : strumien(&bufor) {
  strumien.imbue(std::locale::classic());
  bufor.Przypisz(strumien);
  cel = nazwa != nullptr ? Rozwiaz_cel(nazwa) : nullptr;
  if (cel == nullptr) {
    Niepowodzenie(nazwa != nullptr ? errno : EINVAL);
    return;
  }
  // The folder is everything before the last '/' ("." when there is none, "/" for a file at
  // the root); from here on the target is only a name in it.
  char* ukosnik = std::strrchr(cel, '/');
  if (ukosnik == nullptr) {
    nazwa_celu = cel;
  } else {
    *ukosnik = '\0';
    nazwa_celu = ukosnik + 1;
    folder_celu = ukosnik == cel ? "/" : cel;
  }
  if (*nazwa_celu == '\0') {  // "name/" names a folder
    Niepowodzenie(EISDIR);
    return;
  }
  folder = open(folder_celu, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    Niepowodzenie_folderu("cannot open the folder", errno);
    return;
  }
  // The temporary name: the target's, cut short where it would pass the folder's limit.
  long najdluzsza = fpathconf(folder, _PC_NAME_MAX);
  if (najdluzsza < 0 || najdluzsza > NAME_MAX) najdluzsza = NAME_MAX;
  const std::size_t poczatek_nazwy =
      std::min(std::strlen(nazwa_celu),
               static_cast<std::size_t>(std::max(najdluzsza, static_cast<long>(dlugosc_przyrostka))) -
                   dlugosc_przyrostka);
  std::memcpy(tymczasowa, nazwa_celu, poczatek_nazwy);
  std::memcpy(tymczasowa + poczatek_nazwy, przyrostek, sizeof przyrostek);
  if (!Sprawdz_cel()) return;
  if (!Otworz()) return;
  bufor.Nadaj_fd(fd);
}

int Plik_zastepczy::Sprawdz_cel() {
  struct stat st;
  if (fstatat(folder, nazwa_celu, &st, 0) != 0) {
    if (errno == ENOENT) return 1;
    // Without the right to search the folder nothing in it can be looked up.
    return errno == EACCES ? Niepowodzenie_folderu("cannot search the folder", errno) : Niepowodzenie(errno);
  }
  // Only what an in-place write could open and would leave a regular file is replaced: never a
  // FIFO or a device (it is not even opened), never a file the user may not write.
  int _blad = 0;
  const char* _przyczyna = nullptr;
  if (!Zwykly_plik(st, _blad, _przyczyna)) return Niepowodzenie(_blad, _przyczyna);
  if (faccessat(folder, nazwa_celu, W_OK, AT_EACCESS) != 0) return Niepowodzenie(errno);
  istnial = 1;
  prawa = st.st_mode & (07777 & ~(S_ISUID | S_ISGID));
  wlasciciel = st.st_uid;
  grupa = st.st_gid;
  return 1;
}

int Plik_zastepczy::Otworz() {
  fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // These mean that the system or the file system has no unnamed files; any other failure
  // would meet a named file too.
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return Niepowodzenie_folderu("cannot create a file in the folder", errno);
  }
  if (fd >= 0 && !Mozna_nazwac()) {
    close(fd);
    fd = -1;
  }
  if (fd < 0) {
    // The name exists from its creation until the rename or the removal: signals wait.
    Wstrzymaj_sygnaly();
    if (!Nadaj_nazwe(1)) return 0;
  }
  if (!istnial) return 1;
  // The owner and group first: a change of owner may clear mode bits, which fchmod then sets.
  // EPERM means the process may not give them (an ordinary user, and another user's file or a
  // group the user is not in): the new file keeps what a new file gets.
  if (fchown(fd, wlasciciel, grupa) != 0 && errno != EPERM) return Niepowodzenie(errno);
  if (fchmod(fd, prawa) != 0) return Niepowodzenie(errno);
  return 1;
}

namespace {

// "/proc/self/fd/N": the name through which an unnamed file is reached.
struct Sciezka_fd {
  explicit Sciezka_fd(int fd) {
    *std::to_chars(tekst + sizeof przedrostek - 1, tekst + sizeof tekst - 1, fd).ptr = '\0';
  }
  static constexpr char przedrostek[] = "/proc/self/fd/";
  char tekst[32] = "/proc/self/fd/";
};

}  // namespace

int Plik_zastepczy::Mozna_nazwac() const {
  return faccessat(AT_FDCWD, Sciezka_fd(fd).tekst, F_OK, 0) == 0;
}

int Plik_zastepczy::Nadaj_nazwe(int utworz) {
  const Sciezka_fd sciezka(fd);
  for (int proba = 0; proba < 100; ++proba) {
    Losuj_przyrostek(tymczasowa);
    if (utworz) {
      fd = openat(folder, tymczasowa, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    }
    if (utworz ? fd >= 0
               : linkat(AT_FDCWD, sciezka.tekst, folder, tymczasowa, AT_SYMLINK_FOLLOW) == 0) {
      nazwany = 1;
      return 1;
    }
    if (errno != EEXIST) break;
  }
  return Niepowodzenie_folderu("cannot create a file in the folder", errno);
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
  if (nazwany) unlinkat(folder, tymczasowa, 0);
  Wznow_sygnaly();
  if (folder >= 0) close(folder);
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

int Plik_zastepczy::Niepowodzenie_folderu(const char* czynnosc, int _blad) {
  if (blad != 0 || przyczyna != nullptr) return Niepowodzenie(_blad);
  char* koniec = przyczyna_folderu;
  const char* const granica = przyczyna_folderu + sizeof przyczyna_folderu - 1;
  const char* const czesci[] = {czynnosc, " '", folder_celu, "': ", std::strerror(_blad)};
  for (const char* czesc : czesci) Dopisz(koniec, granica, czesc);
  *koniec = '\0';
  return Niepowodzenie(_blad, przyczyna_folderu);
}

int Plik_zastepczy::Zatwierdz() {
  if (fd < 0 || blad != 0 || przyczyna != nullptr) return 0;
  strumien.flush();
  if (bufor.Blad() != 0) return Niepowodzenie(bufor.Blad());
  if (!strumien) return Niepowodzenie(EIO);
  if (fsync(fd) != 0) return Niepowodzenie(errno);
  // From the naming until the folder is synced no catchable signal acts: a Ctrl-C in between
  // takes effect once the new file is in place for good.
  Wstrzymaj_sygnaly();
  if (!nazwany && !Nadaj_nazwe(0)) return 0;
  // A close can report a failed write (NFS does): it fails the save while the earlier file is
  // still in place.
  const int zamkniety = close(fd);
  fd = -1;
  if (zamkniety != 0) return Niepowodzenie(errno);
  if (renameat(folder, tymczasowa, folder, nazwa_celu) != 0) {
    return Niepowodzenie_folderu("cannot rename a file in the folder", errno);
  }
  nazwany = 0;
  // The rename itself reaches stable storage with the folder.
  const int zsynchronizowany = fsync(folder) == 0;
  const int blad_synchronizacji = errno;
  Wznow_sygnaly();
  if (!zsynchronizowany) return Niepowodzenie_folderu("cannot sync the folder", blad_synchronizacji);
  return 1;
}

Plik_do_odczytu::Plik_do_odczytu(const char* nazwa) : strumien(&bufor) {
  strumien.imbue(std::locale::classic());
  bufor.Przypisz(strumien);
  // O_NONBLOCK: the open of a FIFO would otherwise wait for a writer, for ever. Nothing but a
  // regular file is read, and a regular file reads the same with the flag or without it.
  fd = nazwa != nullptr ? open(nazwa, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  struct stat st;
  int _blad = 0;
  const char* _przyczyna = nullptr;
  if (fd < 0 || fstat(fd, &st) != 0) {
    Odrzuc(nazwa != nullptr ? errno : EINVAL);
  } else if (!Zwykly_plik(st, _blad, _przyczyna)) {
    Odrzuc(_blad, _przyczyna);
  } else if (!bufor.Przydziel()) {
    Odrzuc(ENOMEM, "out of memory for the read buffer");
  } else {
    bufor.Nadaj_fd(fd);
  }
}

void Plik_do_odczytu::Odrzuc(int _blad, const char* _przyczyna) {
  if (fd >= 0) close(fd);
  fd = -1;
  blad = _blad;
  przyczyna = _przyczyna;
  strumien.setstate(std::ios::badbit);
}

Plik_do_odczytu::~Plik_do_odczytu() {
  if (fd >= 0) close(fd);
}
