// Console primitives the listings need and the standard library lacks: screen clear and key wait.
#ifndef KONSOLA_H
#define KONSOLA_H

// Clears the screen when standard output is a terminal; writes nothing otherwise, so that
// output redirected to a file or a pipe holds only what the program prints.
void Wyczysc_ekran();

// Waits for one key press and discards it.
// - Standard input a terminal: reads one key without echo and without Enter. A key that sends
//   several bytes (an arrow, a function key, a letter of several UTF-8 bytes) counts once, and
//   keys typed ahead of the wait are taken one per wait. The terminal's settings are restored
//   after the key, and also when the program is ended (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or
//   stopped (SIGTSTP) during the wait; after SIGCONT the wait goes on.
// - Otherwise: reads one byte. At end of input, or when standard input is closed, it returns
//   at once.
void Czekaj_na_klawisz();

#endif
