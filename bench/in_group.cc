// Starts a program inside a control group, for bench/nodes.py:
//   in_group CGROUP-PROCS-FILE PROGRAM [ARGS...]
// writes its own process into the group's cgroup.procs file and replaces
// itself with the program, so the group's processor time is the program's
// (and the little left of this one after the write), never the time the
// benchmark's caller spent starting it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: in_group CGROUP-PROCS-FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  int fd = open(argv[1], O_WRONLY | O_CLOEXEC);
  if (fd < 0 || write(fd, "0", 1) != 1) {
    std::perror(argv[1]);
    return 1;
  }
  close(fd);
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
