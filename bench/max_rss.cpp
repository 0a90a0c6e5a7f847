// max_rss: runs one program and prints its peak resident set size.
// The program runs in a given folder, with standard input from a file and its output discarded.
//
// Usage: max_rss FOLDER INPUT PROGRAM [ARGUMENT...]
// Prints "<peak KiB> <exit status> <own peak KiB>" on one line. A child inherits, across exec,
// the peak of the process it was forked from, so the peak of a program is known only when it is
// larger than this helper's own; the helper is linked statically and uses only the C library,
// and prints its own peak so that the caller can check it is smaller.
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: max_rss FOLDER INPUT PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("max_rss: fork");
    return 2;
  }
  if (pid == 0) {
    const int wejscie = open(argv[2], O_RDONLY);
    const int nic = open("/dev/null", O_WRONLY);
    if (chdir(argv[1]) != 0 || wejscie < 0 || nic < 0 || dup2(wejscie, 0) < 0 || dup2(nic, 1) < 0 ||
        dup2(nic, 2) < 0) {
      _exit(126);
    }
    execv(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  struct rusage dziecko;
  if (wait4(pid, &status, 0, &dziecko) != pid) {
    std::perror("max_rss: wait4");
    return 2;
  }
  struct rusage wlasne;
  getrusage(RUSAGE_SELF, &wlasne);
  const int kod = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%ld %d %ld\n", dziecko.ru_maxrss, kod, wlasne.ru_maxrss);
  return 0;
}
