// Files under the object table: an output file that replaces its target only once complete,
// and an input file that can go back over what the scanner just read. Neither allocates.
#ifndef PLIK_H
#define PLIK_H

#include <istream>
#include <ostream>
#include <streambuf>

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

// A file written under a temporary name beside its target and renamed over the target by
// Zatwierdz. Until then, and when anything fails, an earlier file of the target's name stays
// byte for byte as it was; a temporary file that was not renamed is removed by the destructor.
// The new file takes the permission bits of the file it replaces (of a new file: 0666 less the
// umask). A target that is a symbolic link is followed: the file it points to is replaced and
// the link stays; a link that points nowhere cannot be written. Not copyable.
class Plik_zastepczy {
 public:
  explicit Plik_zastepczy(const char* nazwa);
  ~Plik_zastepczy();
  Plik_zastepczy(const Plik_zastepczy&) = delete;
  Plik_zastepczy& operator=(const Plik_zastepczy&) = delete;

  // 1 when the temporary file was created; otherwise 0, with the cause in Blad().
  int Otwarty() const { return fd >= 0; }
  std::ostream& Strumien() { return strumien; }

  // Flushes everything written to stable storage, then renames the file over the target.
  // 1 on success; otherwise 0, with the cause in Blad().
  int Zatwierdz();

  // The errno of the first failure, a failed write included, or 0.
  int Blad() const { return blad != 0 ? blad : bufor.Blad(); }

 private:
  int Niepowodzenie(int _blad);

  char* cel = nullptr;         // the file to replace, symbolic links resolved (malloc'd)
  char* tymczasowa = nullptr;  // the temporary file beside it (malloc'd)
  int fd = -1;
  int blad = 0;
  int zatwierdzony = 0;
  Bufor_zapisu bufor;
  std::ostream strumien;
};

// An object file opened for reading. Not copyable.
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
