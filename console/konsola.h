// Console primitives the listings need and the standard library lacks: screen clear, key wait,
// and the filter that keeps bytes of data from driving the terminal.
#ifndef KONSOLA_H
#define KONSOLA_H

#include <streambuf>

// Clears the screen when standard output is a terminal, with the terminal's own sequence: the
// one its type (TERM) has in the terminfo database when the library was found at build time;
// when it was not, or the database does not know the type, "ESC [ H ESC [ 2 J" for the types
// known to take it (xterm, screen, tmux, linux, vt100 and their variants, ...). A terminal
// whose type has no such sequence (dumb), an unknown type and TERM unset or empty get nothing;
// so does output redirected to a file or a pipe, which then holds only what the program prints.
// Flushes std::cout first; the sequence passes the filter of Wyjscie_konsoli unchanged.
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
//   malformed sequence) is the only one ever held back, as the first byte of the next wait.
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

// The stream buffer for std::cout, given dalej, the one that writes standard output (which it
// only points to: dalej must outlive its use). When standard output is a terminal: a filter in
// front of dalej that shows every control character (the bytes 0 to 31 but the newline, and
// 127) as '?', so that no text of the program's data can move the cursor, hide it or switch
// the terminal's character set; it holds no bytes of its own, and a flush goes on to dalej.
// Otherwise (a file, a pipe): dalej itself, so that the bytes go as they are. Set up once, by
// one stream; called again, it points the same filter at the new dalej.
std::streambuf* Wyjscie_konsoli(std::streambuf* dalej);

#endif
