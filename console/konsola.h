// Console primitives the listings need and the standard library lacks: screen clear and key wait.
#ifndef KONSOLA_H
#define KONSOLA_H

// Clears the screen when standard output is a terminal; writes nothing otherwise, so that
// output redirected to a file or a pipe holds only what the program prints.
void Wyczysc_ekran();

// Flushes std::cout, then waits for one key press and discards it. Which wait happens depends
// on what standard input and standard output are (isatty on descriptors 0 and 1):
// - Both terminals: reads one key without echo and without Enter. A key that sends several
//   bytes (an arrow, a function key, a letter of several UTF-8 bytes) counts once, and keys
//   typed ahead, even before the program started, are taken one per wait. The terminal's
//   settings are restored after the key, and also when a signal whose default action ends the
//   process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the real-time
//   signals and every other such signal) arrives during the wait: the program then ends as it
//   would have, by the same signal; a signal ignored when the wait began stays ignored. When
//   the program is stopped (SIGTSTP) during the wait the settings are restored too, and after
//   SIGCONT the wait goes on.
// - Standard input a terminal, standard output not (a pipe, a file): nobody sees the screen,
//   so nobody is asked for a key. Returns at once, reads nothing, never touches the terminal's
//   settings or the signal dispositions.
// - Standard input not a terminal (a file, a pipe, /dev/null, closed), whatever standard
//   output is: reads one byte. At end of input, or on an error such as a closed descriptor,
//   it returns at once.
void Czekaj_na_klawisz();

#endif
