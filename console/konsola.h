// Console primitives the listings need and the standard library lacks: screen clear, key wait,
// and the filter that keeps bytes of data from driving the terminal.
#ifndef KONSOLA_H
#define KONSOLA_H

#include <cstddef>
#include <streambuf>

// Clears the screen when standard output is a terminal, with the terminal's own sequence: the
// one its type (TERM) has in the terminfo database when the library was found at build time;
// when it was not, or the database does not know the type, "ESC [ H ESC [ 2 J" for the types
// known to take it (xterm, screen, tmux, linux, vt100 and their variants, ...). A terminal
// whose type has no such sequence (dumb), an unknown type and TERM unset or empty get nothing;
// so does output redirected to a file or a pipe, which then holds only what the program prints.
// Flushes std::cout first; the sequence passes the filter of Wyjscie_konsoli unchanged. The
// terminfo library is opened at the first lookup and closed when the program exits (from an
// atexit handler): a clear after that uses the list. What the library keeps of the database
// in its own statics no call of its frees: console/terminfo.supp names those blocks for
// valgrind, which must be run with --keep-debuginfo=yes to see their frames in a library
// that is no longer loaded.
void Wyczysc_ekran();

// Flushes std::cout, then waits for one key press and discards it. Which wait happens depends
// on what standard input and standard output are (isatty on descriptors 0 and 1):
// - Both terminals: reads one key without echo and without Enter, and not a byte more. A key
//   that sends several bytes counts once and is read to its last byte: an escape sequence
//   (ESC [ up to its final byte, ESC [ [ and a letter, ESC O and a byte, ESC and a printable
//   byte), a UTF-8 character of two to four bytes. The rest of a key must come within
//   100 ms of its first byte, which every terminal's single write of it does; so a lone ESC
//   ends the wait 100 ms after it came. Keys typed ahead, even before the program started,
//   are taken one per wait, and what no wait takes stays in the terminal for the program that
//   reads it next (the shell). A byte that turns out not to belong to the key before it (a
//   malformed sequence) is the only one ever held back, as the first byte of the next wait;
//   after the program's last wait it is lost with the program, since it had to be read to be
//   judged and a terminal cannot be given a byte back.
//   The wait waits whatever the descriptor's mode: a terminal left non-blocking (O_NONBLOCK)
//   by a parent is waited on all the same, and its mode is never changed.
//   The terminal's settings are restored after the key, and also when a signal whose default
//   action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the
//   real-time signals and every other such signal) arrives during the wait: the program then
//   ends as it would have, by the same signal; a signal ignored when the wait began stays
//   ignored. When the program is stopped (SIGTSTP) during the wait the settings are restored
//   too, and after SIGCONT the wait goes on. A terminal that hangs up ends the wait.
// - Standard input a terminal, standard output not (a pipe, a file): nobody sees the screen,
//   so nobody is asked for a key. Returns at once, reads nothing, never touches the terminal's
//   settings or the signal dispositions.
// - Standard input not a terminal (a file, a pipe, /dev/null, closed), whatever standard
//   output is: reads one byte, waiting for it on a non-blocking pipe too. At end of input, or
//   on an error such as a closed descriptor, it returns at once.
void Czekaj_na_klawisz();

// Which bytes of a text a terminal may be given as they are, by the character set of the
// LC_CTYPE locale in force (nl_langinfo(CODESET); a program that never calls setlocale is in
// the "C" locale). Returns the byte length of the printable character at the start of tekst,
// which holds dlugosc bytes (no terminating zero is looked for):
// - 1 for printable ASCII (a byte from 0x20 to 0x7e), in every locale;
// - in a UTF-8 locale, 2 to 4 for a valid UTF-8 character of U+00A0 to U+10FFFF that is not a
//   surrogate (U+D800 to U+DFFF), in its shortest form;
// - in any other locale, 1 for a byte from 0xa0 to 0xff, a printable character of Latin-1 and
//   its kin.
// Returns 0 when the first byte must be hidden or escaped instead: a C0 control character (the
// newline and the tab too) and DEL; the C1 control characters, as bytes 0x80 to 0x9f outside
// UTF-8 and as U+0080 to U+009F (0xc2 0x80 to 0xc2 0x9f) in UTF-8; in UTF-8 also an overlong
// form, a surrogate, a code point above U+10FFFF, a byte that cannot begin a character, and a
// character cut short by the end of the text or by a byte that cannot continue it; and an
// empty text. A caller that escapes byte by byte takes the first byte alone after a 0 and asks
// again at the next, so an unprintable sequence comes out as one escape per byte. Reads only
// tekst and the locale; safe from any thread, as long as no thread changes the locale.
std::size_t Dlugosc_drukowalnego(const char* tekst, std::size_t dlugosc);

// The stream buffer for std::cout, given dalej, the one that writes standard output (which it
// only points to: dalej must outlive its use). When standard output is a terminal: a filter in
// front of dalej that shows each byte Dlugosc_drukowalnego does not pass as '?', the newline
// excepted, so that no text of the program's data can move the cursor, hide it, set the
// window's title or switch the terminal's character set; every byte goes on as one byte,
// itself or '?', so a character of several bytes that is not printable shows as one '?' per
// byte. The character set is the one of the LC_CTYPE locale when this is called (a program
// sets its locale first). The filter gets its text in pieces and judges a character split
// between two of them whole: it holds the incomplete tail of a piece (at most 3 bytes of a
// UTF-8 character) until the next piece comes, and a flush gives a tail still incomplete on
// as '?'s before it flushes dalej; nothing else is held. A write that dalej refuses ends
// there. Otherwise (a file, a pipe): dalej itself, so that the bytes go as they are. Set up
// once, by one stream, used by one thread; called again, it gives a held tail to the former
// dalej as '?'s, then points the same filter at the new dalej.
std::streambuf* Wyjscie_konsoli(std::streambuf* dalej);

#endif
