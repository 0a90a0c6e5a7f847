// Files under the object table: an output file that replaces its target only once complete,
// and an input file that can go back over what the scanner just read.
#ifndef PLIK_H
#define PLIK_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>

#include <limits.h>
#include <signal.h>
#include <sys/types.h>

#include "bufory.h"
#include "leksyka_pliku.h"

// Stream buffer that writes to a file descriptor, which it does not own. A flush hands the
// bytes to the system at once. After the first failed write every later one fails too, and
// Blad() gives its errno. One of the framework's own buffers (Bufor_kontrolny): a save's
// stream is checked through it.
class Bufor_zapisu : public Bufor_kontrolny {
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
// that does not match is undone even on a pipe. Its buffer lives on the heap, so that a reader
// costs a caller's stack next to nothing; a file larger than the buffer is read in refills.
// One of the framework's own buffers (Bufor_wejscia): its reader reads its get area in place.
// Blad() gives the errno of a failed read. Not copyable.
class Bufor_odczytu : public Bufor_wejscia {
 public:
  Bufor_odczytu();
  ~Bufor_odczytu() override;
  Bufor_odczytu(const Bufor_odczytu&) = delete;
  Bufor_odczytu& operator=(const Bufor_odczytu&) = delete;

  // Allocates the buffer; 1 on success, 0 when there is no memory for it. Until it succeeds
  // every read finds the end of the file.
  int Przydziel();
  void Nadaj_fd(int _fd) { fd = _fd; }
  int Blad() const { return blad; }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type przesuniecie, std::ios_base::seekdir kierunek,
                   std::ios_base::openmode tryb) override;
  pos_type seekpos(pos_type pozycja, std::ios_base::openmode tryb) override;

 private:
  static constexpr int zachowane = 256;            // bytes kept before the read position on a refill
  static constexpr std::size_t rozmiar = 65536;    // bytes of the buffer, asked of read() at once
  // A label that does not match goes back over what its reader took, across a refill too.
  static_assert(zachowane >= Leksyka::max_cofniecia, "the bytes kept on a refill must hold a label's step back");

  int fd = -1;
  int blad = 0;
  char* dane = nullptr;    // rozmiar bytes from new (std::nothrow), owned; kept for the next
                           // load of the thread when this one ends
};

// The new content of a file, written where no one sees it and put in place of the target by
// Zatwierdz only once it is complete and on stable storage. Until then, and when anything
// fails, an earlier file of the target's name stays byte for byte as it was, and nothing is
// left behind:
// - the content goes to an unnamed file in the target's folder, which vanishes with the
//   process whatever ends it; Zatwierdz syncs it, gives it a temporary name beside the target
//   (name.XXXXXX, the name cut short where the temporary one would pass the folder's limit of a
//   name), closes it, renames it over the target and syncs the folder. Only a SIGKILL or a
//   power cut between the naming and the rename can leave that one temporary file, complete;
// - where unnamed files cannot be had, or cannot be named later (no /proc), the content goes
//   to the named temporary file from the start, and a SIGKILL or a power cut while it is
//   written leaves it behind;
// - every catchable signal is held from the moment a temporary name exists until the folder
//   is synced (or the name removed), and acted on then.
// A target that exists must be a regular file the user may write, as for an in-place write:
// anything else (a folder, a FIFO, a device, a read-only file) is refused before anything is
// written. A target that is a symbolic link is followed: the file it points to is replaced and
// the link stays; a link that points nowhere cannot be written. The new file is a new inode
// (other hard links keep the old content). It takes the owner and the group of the file it
// replaces where the process may give them, as a write in place keeps them: root gives any, a
// user who owns the file gives a group the user is in. Where the process may not (fchown
// refuses with EPERM), the new file keeps the owner and group a new file gets; any other
// failure of that change fails the save. It takes the permission bits and the sticky bit
// of the file it replaces, but not its set-user-ID and set-group-ID bits, which belonged to the
// old file's owner (a write in place clears them too); a new file gets 0666 less the umask.
// The folder must be readable, so that it can be synced.
//
// Linux-only calls: the unnamed file (openat with O_TMPFILE) and its naming (linkat through
// /proc/self/fd with AT_SYMLINK_FOLLOW). Where O_TMPFILE is refused (EOPNOTSUPP, EISDIR or
// EINVAL: another system, an older kernel, a file system without it) or /proc/self/fd is not
// there, the save uses only POSIX calls: openat with O_CREAT | O_EXCL in the folder, fchown,
// fchmod, renameat, fsync. Threads: one Plik_zastepczy is used from one thread; files of
// different targets may be saved from several threads at once (the temporary names are drawn
// from one atomic state; the signal hold and the folder's failure text are the thread's own).
// The mode of a new file comes from the process's umask. Not copyable.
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
  // 1 on success; otherwise 0, with the cause in Blad() and Przyczyna(). When only the sync of
  // the folder failed, the target has been replaced but the replacement may not survive a
  // power cut.
  int Zatwierdz();

  // The errno of the first failure, a failed write included, or 0.
  int Blad() const { return blad != 0 ? blad : bufor.Blad(); }
  // The cause of the first failure as a text for a person, when the errno alone would mislead,
  // or null. A target that is not a regular file gives "Not a regular file"; a failure that is
  // the folder's, not the file's, names the folder and the errno in one line, as in "cannot
  // create a file in the folder 'dane': Permission denied" (a control character of the
  // folder's name shown as '?'). That text lives in a buffer of the thread, until a later
  // Plik_zastepczy of the same thread fails for its folder.
  const char* Przyczyna() const { return przyczyna; }

 private:
  int Niepowodzenie(int _blad, const char* _przyczyna = nullptr);
  int Niepowodzenie_folderu(const char* czynnosc, int _blad);
  int Sprawdz_cel();
  int Otworz();
  int Mozna_nazwac() const;
  int Nadaj_nazwe(int utworz);
  void Wstrzymaj_sygnaly();
  void Wznow_sygnaly();

  char* cel = nullptr;             // the target, symbolic links resolved, its folder cut off
                                   // from its name (malloc'd)
  const char* folder_celu = ".";   // the target's folder, as opened
  const char* nazwa_celu = "";     // the target's last component
  char tymczasowa[NAME_MAX + 1] = {};  // the temporary name, a component of the target's folder
  int folder = -1;                 // the target's folder, open for the *at calls and its sync
  int fd = -1;
  int nazwany = 0;                 // 1 while the temporary name exists and is ours to remove;
                                   // while fd is open and it is 0, fd is an unnamed file
  int istnial = 0;                 // 1 when the target exists; prawa, wlasciciel and grupa
  unsigned prawa = 0;              // then hold its bits, its owner and its group
  uid_t wlasciciel = 0;
  gid_t grupa = 0;
  int wstrzymane = 0;              // 1 while signals are held; poprzednia_maska is the mask before
  sigset_t poprzednia_maska;
  int blad = 0;
  const char* przyczyna = nullptr;
  Bufor_zapisu bufor;
  std::ostream strumien;
};

// An object file opened for reading, through a stream that reads in the classic locale. Only
// a regular file is read: the open never waits (a FIFO without a writer does not hold it up),
// and a folder, a FIFO, a device or a socket, also behind a symbolic link, is refused before
// its first byte is read. Not copyable.
class Plik_do_odczytu {
 public:
  explicit Plik_do_odczytu(const char* nazwa);
  ~Plik_do_odczytu();
  Plik_do_odczytu(const Plik_do_odczytu&) = delete;
  Plik_do_odczytu& operator=(const Plik_do_odczytu&) = delete;

  // 1 when the file is open; otherwise 0, with the cause in Blad() and Przyczyna().
  int Otwarty() const { return fd >= 0; }
  std::istream& Strumien() { return strumien; }

  // The errno of a failed open or read, or 0.
  int Blad() const { return blad != 0 ? blad : bufor.Blad(); }
  // The cause of a failed open that no errno names ("Not a regular file", "out of memory for
  // the read buffer"), or null.
  const char* Przyczyna() const { return przyczyna; }

 private:
  void Odrzuc(int _blad, const char* _przyczyna = nullptr);

  int fd = -1;
  int blad = 0;
  const char* przyczyna = nullptr;
  Bufor_odczytu bufor;
  std::istream strumien;
};

#endif
