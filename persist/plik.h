// Files under the object table: an output file that replaces its target only once complete,
// and an input file that can go back over what the scanner just read.
#ifndef PLIK_H
#define PLIK_H

#include <istream>
#include <ostream>
#include <streambuf>

#include <signal.h>

// Stream buffer that writes to a file descriptor, which it does not own. A flush hands the
// bytes to the system at once. After the first failed write every later one fails too, and
// Blad() gives its errno.
class Bufor_zapisu : public std::streambuf {
 public:
  Bufor_zapisu();
  void Nadaj_fd(int _fd) { fd = _fd; }
  int Blad() const { return blad; }

 protected:
  int_type overflow(int_type znak) override;
  int sync() override;

 private:
  int Oproznij();

  int fd = -1;
  int blad = 0;
  char dane[4096];
};

// Stream buffer that reads from a file descriptor, which it does not own. It keeps the last
// bytes read while it refills, so that a seek back over them never touches the file: a label
// that does not match is undone even on a pipe. Blad() gives the errno of a failed read.
class Bufor_odczytu : public std::streambuf {
 public:
  Bufor_odczytu();
  void Nadaj_fd(int _fd) { fd = _fd; }
  int Blad() const { return blad; }

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* dokad, std::streamsize ile) override;
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override;
  pos_type seekpos(pos_type pozycja, std::ios_base::openmode tryb) override;

 private:
  static constexpr int zachowane = 256;  // bytes kept before the read position on a refill

  int fd = -1;
  int blad = 0;
  long long poczatek = 0;  // file offset of dane[0]
  char dane[65536];        // an object file of a full table fits, and is read in one call
};

// The new content of a file, written where no one sees it and put in place of the target by
// Zatwierdz only once it is complete and on stable storage. Until then, and when anything
// fails, an earlier file of the target's name stays byte for byte as it was, and nothing is
// left behind:
// - the content goes to an unnamed file in the target's folder, which vanishes with the
//   process whatever ends it; Zatwierdz syncs it, gives it a temporary name beside the target
//   (name.XXXXXX), renames it over the target and syncs the folder. Only a SIGKILL or a power
//   cut between the naming and the rename can leave that one temporary file, complete;
// - on a file system without unnamed files, the content goes to the named temporary file from
//   the start, and a SIGKILL or a power cut while it is written leaves it behind;
// - every catchable signal is held while a temporary name exists, and acted on once the file
//   is renamed or removed.
// A target that exists must be a regular file the user may write, as for an in-place write:
// anything else (a folder, a FIFO, a device, a read-only file) is refused before anything is
// written. A target that is a symbolic link is followed: the file it points to is replaced and
// the link stays; a link that points nowhere cannot be written. The new file is a new inode
// (other hard links keep the old content) and takes the permission bits of the file it replaces
// (of a new file: 0666 less the umask). The folder must be readable, so that it can be synced.
// Not copyable.
class Plik_zastepczy {
 public:
  explicit Plik_zastepczy(const char* nazwa);
  ~Plik_zastepczy();
  Plik_zastepczy(const Plik_zastepczy&) = delete;
  Plik_zastepczy& operator=(const Plik_zastepczy&) = delete;

  // 1 when the file to write was created; otherwise 0, with the cause in Blad() and
  // Przyczyna().
  int Otwarty() const { return fd >= 0; }
  // The stream to write to; it formats in the classic locale.
  std::ostream& Strumien() { return strumien; }

  // Flushes everything written to stable storage, then puts the file in place of the target.
  // 1 on success; otherwise 0, with the cause in Blad(). When only the sync of the folder
  // failed, the target has been replaced but the replacement may not survive a power cut.
  int Zatwierdz();

  // The errno of the first failure, a failed write included, or 0.
  int Blad() const { return blad != 0 ? blad : bufor.Blad(); }
  // The cause of a failure that no errno names (a target that is not a regular file), or null.
  const char* Przyczyna() const { return przyczyna; }

 private:
  int Niepowodzenie(int _blad, const char* _przyczyna = nullptr);
  int Sprawdz_cel();
  int Otworz_nienazwany();
  int Otworz_nazwany();
  int Nazwij();
  void Wstrzymaj_sygnaly();
  void Wznow_sygnaly();

  char* cel = nullptr;             // the file to replace, symbolic links resolved (malloc'd)
  const char* nazwa_celu = "";     // its last component, within cel
  char* tymczasowa = nullptr;      // cel and ".XXXXXX": the temporary name (malloc'd)
  const char* nazwa_tymczasowa = "";  // its last component, within tymczasowa
  int folder = -1;                 // the target's folder, open for the *at calls and its sync
  int fd = -1;
  int nazwany = 0;                 // 1 while the temporary name exists and is ours to remove;
                                   // while fd is open and it is 0, fd is an unnamed file
  int istnial = 0;                 // 1 when the target exists; prawa then holds its bits
  unsigned prawa = 0;
  int wstrzymane = 0;              // 1 while signals are held; poprzednia_maska is the mask before
  sigset_t poprzednia_maska;
  int blad = 0;
  const char* przyczyna = nullptr;
  Bufor_zapisu bufor;
  std::ostream strumien;
};

// An object file opened for reading, through a stream that reads in the classic locale. Not
// copyable.
class Plik_do_odczytu {
 public:
  explicit Plik_do_odczytu(const char* nazwa);
  ~Plik_do_odczytu();
  Plik_do_odczytu(const Plik_do_odczytu&) = delete;
  Plik_do_odczytu& operator=(const Plik_do_odczytu&) = delete;

  // 1 when the file is open; otherwise 0, with the cause in Blad().
  int Otwarty() const { return fd >= 0; }
  std::istream& Strumien() { return strumien; }

  // The errno of a failed open or read, or 0.
  int Blad() const { return blad != 0 ? blad : bufor.Blad(); }

 private:
  int fd = -1;
  int blad = 0;
  Bufor_odczytu bufor;
  std::istream strumien;
};

#endif
