// Preloaded into the console by the end-to-end tests: the process's first socketpair() fails
// with EMFILE, and with ORVI_FAIL_PIPE set its first pipe2() too, as when the process is out of
// descriptors at start. Later calls (the libraries' own) go through.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

int socketpair(int domain, int type, int protocol, int sv[2]) {
  static int calls = 0;
  if (calls++ == 0) {
    errno = EMFILE;
    return -1;
  }
  int (*real)(int, int, int, int[2]);
  *(void**)&real = dlsym(RTLD_NEXT, "socketpair");  /* the POSIX way to take a function from dlsym */
  return real(domain, type, protocol, sv);
}

int pipe2(int fds[2], int flags) {
  static int calls = 0;
  if (calls++ == 0 && getenv("ORVI_FAIL_PIPE")) {
    errno = EMFILE;
    return -1;
  }
  int (*real)(int[2], int);
  *(void**)&real = dlsym(RTLD_NEXT, "pipe2");
  return real(fds, flags);
}
