// What both programs do to the process around their scenario: the signals and standard
// descriptors they start with, and the report of standard output that could not be written.
#ifndef PROCES_H
#define PROCES_H

// Called first in main. Ignores SIGPIPE (a reader of the output that went away must not end
// the run before its save) and SIGXFSZ (a file size limit then fails the save's write, which
// the save reports, instead of killing the process). Opens /dev/null on a standard descriptor
// that is closed, so that no file the program opens takes its number: standard input
// write-only and standard output and error read-only, so that using them fails as on a closed
// descriptor. When standard output is a terminal, takes the character set of the user's locale
// (Przyjmij_kodowanie), which the console's filter follows. Sends std::cout through a buffer
// that writes each flushed line to standard output with one write (waiting, on a non-blocking
// descriptor, until it can go on) and remembers the first error; on a terminal, through the
// console's filter of control characters first.
void Przygotuj_proces();

// Takes the character set of the user's locale, once: setlocale(LC_CTYPE, ""), nothing else of
// the locale, and a locale that cannot be set leaves the "C" one. Whatever shows text by the
// character set (Dlugosc_drukowalnego) calls it first; a program that shows none never loads
// the locale's tables (about 150 KiB more at its peak in a UTF-8 locale).
void Przyjmij_kodowanie();

// Called last in main, after everything was printed: flushes std::cout and gives it its own
// buffer back. Returns 1 when all output was written, or when only a reader that went away
// (EPIPE) lost it; otherwise writes one line, "program: cannot write standard output: reason",
// on standard error and returns 0.
int Zakoncz_wyjscie(const char* program);

#endif
