/*
 * ProcessId caches getpid() in an atomic. A fork handler, registered on first use, clears the
 * cache in each child so the child reads its own pid.
 */
#include "door/platform/process_id.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace door {
namespace {

std::atomic<pid_t> remembered{0};

void ForgetInChild() { remembered.store(0, std::memory_order_relaxed); }

}  // namespace

pid_t ProcessId() {
  pid_t pid = remembered.load(std::memory_order_relaxed);
  if (pid != 0) return pid;
  // The static initialiser runs once, on the first call that finds the cache empty, before any pid
  // is stored.
  static const bool registered = [] { return pthread_atfork(nullptr, nullptr, ForgetInChild) == 0; }();
  (void)registered;
  pid = getpid();
  remembered.store(pid, std::memory_order_relaxed);
  return pid;
}

}  // namespace door
