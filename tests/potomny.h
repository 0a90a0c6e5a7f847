// Running a piece of a test in a child process: as it is, as the user nobody, or with /proc
// hidden so that a save takes its named path.
#ifndef POTOMNY_H
#define POTOMNY_H

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wsparcie.h"

// Runs cialo in a child process and returns its exit status (-1 when it did not exit).
template <class Cialo>
int W_procesie_potomnym(Cialo cialo) {
  const pid_t pid = fork();
  if (pid == 0) _exit(cialo());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: becomes the user nobody (when this process is root) and returns cialo(), or 2 when
// the user cannot be changed.
template <class Cialo>
int Jako_nobody(Cialo cialo) {
  return W_procesie_potomnym([&] {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(uid_nobody) != 0 || setuid(uid_nobody) != 0)) {
      return 2;
    }
    return cialo();
  });
}

// In a child: on the named path first hides /proc in a mount namespace of its own, so that an
// unnamed file could not be named and the save writes the named temporary file from the start;
// returns cialo(), or 2 when /proc cannot be hidden here.
template <class Cialo>
int Droga_zapisu(bool nazwana, Cialo cialo) {
  return W_procesie_potomnym([&] {
    if (nazwana && (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    umount2("/proc", MNT_DETACH) != 0 || access("/proc/self/fd", F_OK) == 0)) {
      return 2;
    }
    return cialo();
  });
}

inline const char* Nazwa_drogi(bool nazwana) { return nazwana ? "named temporary file" : "unnamed file"; }

#endif
