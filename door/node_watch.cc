#include "door/node_watch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "door/console/console.h"
#include "door/drop/drop_format.h"
#include "door/drop/error_log.h"
#include "door/drop/node_files.h"
#include "door/platform/clock.h"
#include "door/session.h"

namespace door {
namespace {

// The status file's size when it is not known: the next write cuts it.
constexpr off_t kSizeUnknown = -1;

// Both descriptors stay open on exec from the start, for the program that
// replaces this one to take over. Only the replacement and the sysop's shell
// are ever started, and the shell closes every descriptor above 2.
struct NodeFiles {
  int statusFd = -1;
  int listenFd = -1;
  std::string socketPath;
  ino_t socketInode = 0;  // the socket file this process bound
  NodeStatus status;
  std::string written;  // the text last written to the status
  off_t fileSize = kSizeUnknown;  // what the status file holds
};

NodeFiles node_files;

void WriteStatus() {
  NodeFiles& f = node_files;
  if (f.statusFd < 0) return;
  DoorSession& s = door_session;
  f.status.node = s.nodeNumber;
  f.status.caller = s.userName;
  f.status.minutesLeft = s.minutesLeft;
  f.status.writtenAt = s.clock->EpochSeconds();
  std::string text = EncodeNodeStatus(f.status);
  if (text == f.written) return;
  // Rewritten in place (the flock is on this file); what is left of a
  // longer text before is cut after. A reader meanwhile finds the new text,
  // whose "end" ends it, or a torn one, whose sum fails (see node_files.h).
  const auto size = static_cast<off_t>(text.size());
  if (pwrite(f.statusFd, text.data(), text.size(), 0) != size) {
    f.written.clear();  // a status not written is a node `who` skips
    f.fileSize = kSizeUnknown;
    return;
  }
  if (f.fileSize == kSizeUnknown || f.fileSize > size) {
    if (ftruncate(f.statusFd, size) != 0) {
      f.written.clear();
      f.fileSize = kSizeUnknown;
      return;
    }
  }
  f.fileSize = size;
  f.written = std::move(text);
}

// The inode of the socket file at `path`, 0 when there is none.
ino_t SocketInode(const std::string& path) {
  struct stat named;
  return lstat(path.c_str(), &named) == 0 && S_ISSOCK(named.st_mode) ? named.st_ino : 0;
}

// True when `fd` is open on the file at `path`; its size in `*size`.
bool SameFile(int fd, const std::string& path, off_t* size = nullptr) {
  struct stat open_file, named;
  if (fstat(fd, &open_file) != 0 || stat(path.c_str(), &named) != 0 || open_file.st_dev != named.st_dev ||
      open_file.st_ino != named.st_ino) {
    return false;
  }
  if (size != nullptr) *size = open_file.st_size;
  return true;
}

// Another user's status or socket, alive, holds one of the node's names:
// the sysop is told, and the node goes unwatched until a later session
// finds the name free.
void LogNodeTaken() { LogErrorLine(TrapLogLine(70, kPlaceNodeTaken, door_session.clock->Now())); }

// True when the file open on `fd` is this process's user's.
bool OwnFile(int fd) {
  struct stat file;
  return fstat(fd, &file) == 0 && file.st_uid == geteuid();
}

void OpenStatus(int node) {
  std::string name = NodeStatusFileName(node);
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 2; ++attempt) {
    fd = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
      // A link planted there would have the status written over a file
      // elsewhere: never followed, and the sysop is told.
      if (errno == ELOOP) LogErrorLine(TrapLogLine(64, kPlaceNodeStatus, door_session.clock->Now()));
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // A living door on the same node number has it, or someone else does.
      if (!OwnFile(fd)) LogNodeTaken();
      close(fd);
      return;
    }
    if (!OwnFile(fd)) {
      // Someone else's that nobody holds: never written into, and gone
      // where the folder lets the door remove it; then made anew.
      bool removed = SameFile(fd, name) && unlink(name.c_str()) == 0;
      close(fd);
      fd = -1;
      if (!removed) {
        LogNodeTaken();
        return;
      }
    }
  }
  if (fd < 0) return;
  node_files.statusFd = fd;
  node_files.fileSize = kSizeUnknown;  // a killed door's text may be longer
  WriteStatus();
}

// Takes over the status `fd` handed on: the node's status file (its flock
// went along with it).
bool AdoptStatus(int fd, int node) {
  NodeFiles& f = node_files;
  off_t size = 0;
  if (fd < 0 || !SameFile(fd, NodeStatusFileName(node), &size)) return false;
  f.statusFd = fd;
  f.fileSize = size;
  // As it stands in the file: this session's; the program writes where the
  // caller is next.
  f.status.node = door_session.nodeNumber;
  f.status.caller = door_session.userName;
  f.status.minutesLeft = door_session.minutesLeft;
  return true;
}

// True when `fd` is a socket bound to `path`.
bool BoundTo(int fd, const std::string& path) {
  struct sockaddr_un address {};
  socklen_t size = sizeof address;
  return fd >= 0 && getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &size) == 0 &&
         address.sun_family == AF_UNIX && size > offsetof(struct sockaddr_un, sun_path) &&
         std::strncmp(address.sun_path, path.c_str(), sizeof address.sun_path) == 0;
}

// Takes over the listening socket `fd` handed on, bound to `path`, whose
// file has `inode` (0: looked up, and a file gone leaves the socket closed).
bool AdoptSocket(int fd, const std::string& path, ino_t inode) {
  if (inode == 0) inode = SocketInode(path);
  if (inode == 0) {
    close(fd);
    return false;
  }
  node_files.listenFd = fd;
  node_files.socketPath = path;
  node_files.socketInode = inode;
  return true;
}

// True when something listens on the socket at `path` (a connection to it
// is made and closed at once; never waited for: a listener whose queue is
// full listens).
bool Listened(const std::string& path) {
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;
  bool listened =
      connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  close(fd);
  return listened;
}

void OpenSocket(int node) {
  std::string path = NodeSocketName(node);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // What is there is a stale socket of a killed door or the one this
  // process had before it replaced its program: this node is ours now.
  // Another user's socket is taken back only when nothing listens on it.
  struct stat named;
  if (lstat(path.c_str(), &named) == 0 && named.st_uid != geteuid() && Listened(path)) {
    LogNodeTaken();
    close(fd);
    return;
  }
  unlink(path.c_str());
  // Made for the owner only from the start (0700 under the mask, then
  // 0600): no moment in which others could connect.
  mode_t mask = umask(077);
  int bound = bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address);
  umask(mask);
  if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 1) != 0) {
    close(fd);
    return;
  }
  node_files.listenFd = fd;
  node_files.socketPath = path;
  node_files.socketInode = SocketInode(path);
}

}  // namespace

void OpenNodeFiles(int status_fd, int watch_fd, ino_t watch_inode) {
  CloseNodeFiles();
  int node = door_session.nodeNumber;
  if (node < 1) return;
  // A descriptor handed on that is not what it claims is left alone: it is
  // not known to be ours. The socket handed on with the status taken over
  // and the inode of its file is the one this process bound and kept open
  // across exec: taken as it is. Any other is looked at: one bound to the
  // node's name is ours, and goes with a status that could not be taken
  // over.
  bool status_taken = AdoptStatus(status_fd, node);
  bool socket_taken = false;
  if (watch_fd >= 0 && status_taken && watch_inode != 0) {
    socket_taken = AdoptSocket(watch_fd, NodeSocketName(node), watch_inode);
  } else if (BoundTo(watch_fd, NodeSocketName(node))) {
    if (status_taken) {
      socket_taken = AdoptSocket(watch_fd, NodeSocketName(node), watch_inode);
    } else {
      close(watch_fd);
    }
  }
  if (!status_taken) OpenStatus(node);
  // Another living door on this node number keeps its status and socket.
  if (node_files.statusFd >= 0 && !socket_taken) OpenSocket(node);
}

int ClaimFreeNode(int last, int* status_fd) {
  for (int node = 1; node <= last; ++node) {
    int fd = open(NodeStatusFileName(node).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !OwnFile(fd) || ftruncate(fd, 0) != 0) {
      close(fd);
      continue;
    }
    *status_fd = fd;
    return node;
  }
  return 0;
}

void HandOnNodeFiles(int* status_fd, int* watch_fd, long* watch_inode) {
  *status_fd = node_files.statusFd;
  *watch_fd = node_files.listenFd;
  *watch_inode = node_files.listenFd >= 0 ? static_cast<long>(node_files.socketInode) : 0;
}

void SetNodePlace(const std::string& place, int game) {
  node_files.status.place = place;
  node_files.status.game = game;
  WriteStatus();
}

void UpdateNodeStatus() {
  if (node_files.statusFd >= 0 && door_session.minutesLeft != node_files.status.minutesLeft) WriteStatus();
}

int WatchListenFd() { return node_files.listenFd; }

void AcceptWatcher() {
  if (node_files.listenFd < 0) return;
  int fd = accept4(node_files.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  struct ucred peer {};
  socklen_t size = sizeof peer;
  Console* console = door_session.console;
  WatchAdmission admission = WatchAdmission::kNotAllowed;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer) {
    bool watched = console != nullptr && console->watched();
    bool terminal = console == nullptr || (console->attached() && !watched);
    admission = AdmitWatcher(peer.uid, geteuid(), watched, terminal);
  }
  if (admission != WatchAdmission::kAdmitted) {
    std::string refusal = WatchRefusalText(admission);
    ssize_t ignored = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
    close(fd);
    return;
  }
  console->AttachStream(fd);
}

void CloseNodeFiles() {
  NodeFiles& f = node_files;
  if (f.listenFd >= 0) {
    // Only our own: a socket another door made at this path stays.
    if (f.socketInode != 0 && SocketInode(f.socketPath) == f.socketInode) unlink(f.socketPath.c_str());
    close(f.listenFd);
    f.listenFd = -1;
  }
  if (f.statusFd >= 0) {
    std::string name = NodeStatusFileName(f.status.node);
    if (SameFile(f.statusFd, name)) unlink(name.c_str());
    close(f.statusFd);
    f.statusFd = -1;
    f.written.clear();
    f.fileSize = kSizeUnknown;
  }
}

}  // namespace door
