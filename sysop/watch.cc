#include "sysop/watch.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "door/drop/node_files.h"
#include "door/platform/tty_restore.h"
#include "game/folder_view.h"
#include "sysop/folder.h"

namespace sysop {
namespace {

// Colours reset, cursor shown, the terminal's main screen back (the door
// draws on the alternate one).
constexpr std::string_view kFarewell = "\x1b[0m\x1b[?25h\x1b[?1049l";

// How long a watcher whose connection ended waits for the node's socket to
// come back (the door replacing its program), in tries of 100 ms.
constexpr int kReconnectTries = 50;
constexpr int kTryMs = 100;

// A connected socket to `path`, or -1 with errno set.
int Connect(const std::string& path) {
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) != 0) {
    int err = errno;
    close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// Why the listener `fd` is connected to at `path` is not the node's door,
// "" when it is: the door runs as the folder's owner and binds the socket
// as that user. The peer's credentials are the kernel's, taken when it
// listened; the file's owner tells a socket of the door's from one someone
// else put at the name and that a process of the door's user listens on.
std::string Impostor(int fd, const std::string& path, uid_t owner) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return "the listener on " + path + " does not say who it is";
  }
  const std::string door_user = "the door's user (uid " + std::to_string(owner) + ")";
  if (peer.uid != owner) {
    return "the listener on " + path + " runs as uid " + std::to_string(peer.uid) + ", not " + door_user;
  }
  struct stat named;
  if (lstat(path.c_str(), &named) != 0 || !S_ISSOCK(named.st_mode)) {
    return path + " is not a socket of the door's";
  }
  if (named.st_uid != owner) {
    return path + " belongs to uid " + std::to_string(named.st_uid) + ", not " + door_user;
  }
  return "";
}

// Connects to `path` when the node's door listens there: -1 with errno set
// when nothing does, -1 with *impostor saying why when something else does
// (let go before a byte passes either way).
int ConnectToDoor(const std::string& path, uid_t owner, std::string* impostor) {
  int fd = Connect(path);
  if (fd < 0) return -1;
  *impostor = Impostor(fd, path, owner);
  if (impostor->empty()) return fd;
  close(fd);
  return -1;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

void WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

// The terminal's size as a window-size report, for the door to fit its
// screen to (a terminal of 24 rows gets the status bar on one row).
std::string SizeReport() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return "";
  return "\x1b[8;" + std::to_string(size.ws_row) + ";" + std::to_string(size.ws_col) + "t";
}

void RawMode() {
  struct termios modes {};
  tcgetattr(STDIN_FILENO, &modes);
  cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

enum class Ending { kDetached, kSessionOver, kRefused, kImpostor };

struct Relay {
  uid_t owner = 0;  // the door's user: the game folder's owner
  int sock = -1;
  bool fresh = true;  // nothing received yet on this connection
  std::string refusal;   // the door's, kRefused
  std::string impostor;  // why what listens now is not the door, kImpostor
};

// Waits up to kReconnectTries tries for the node's socket again; Ctrl-]
// still detaches meanwhile. Returns the new socket, or -1 (with *impostor
// saying why when what listens there now is not the door).
int Reconnect(const std::string& path, uid_t owner, bool* detached, std::string* impostor) {
  for (int i = 0; i < kReconnectTries; ++i) {
    struct pollfd keys {STDIN_FILENO, POLLIN, 0};
    if (poll(&keys, 1, kTryMs) > 0 && (keys.revents & POLLIN)) {
      char buffer[64];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0 || std::memchr(buffer, kDetachKey, static_cast<size_t>(got)) != nullptr) {
        *detached = true;
        return -1;
      }
    }
    int fd = ConnectToDoor(path, owner, impostor);
    if (fd >= 0 || !impostor->empty()) return fd;
  }
  return -1;
}

Ending RelayUntilDone(const std::string& path, Relay& relay) {
  char buffer[4096];
  for (;;) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {relay.sock, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Ending::kSessionOver;
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) return Ending::kDetached;
      std::string_view keys(buffer, static_cast<size_t>(got));
      size_t detach = keys.find(kDetachKey);
      SendAll(relay.sock, keys.substr(0, detach));
      if (detach != std::string_view::npos) return Ending::kDetached;
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t got = read(relay.sock, buffer, sizeof buffer);
      if (got > 0) {
        std::string_view screen(buffer, static_cast<size_t>(got));
        if (relay.fresh && screen.starts_with(door::kWatchRefusal)) {
          relay.refusal = std::string(screen.substr(0, screen.find('\r')));
          return Ending::kRefused;
        }
        relay.fresh = false;
        WriteOut(screen);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      // The door let go: its session ended, or its program is being
      // replaced and will listen again.
      close(relay.sock);
      bool detached = false;
      relay.sock = Reconnect(path, relay.owner, &detached, &relay.impostor);
      if (detached) return Ending::kDetached;
      if (!relay.impostor.empty()) return Ending::kImpostor;
      if (relay.sock < 0) return Ending::kSessionOver;
      relay.fresh = true;
      SendAll(relay.sock, SizeReport());
    }
  }
}

}  // namespace

int WatchNode(const std::string& dir, int node, std::ostream& err) {
  const std::string path = game::JoinPath(dir, door::NodeSocketName(node));
  const std::string who = "node " + std::to_string(node);
  Relay relay;
  if (!FolderOwner(dir, &relay.owner)) {
    err << "ndsysop: cannot look at the game folder " << dir << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  std::string impostor;
  relay.sock = ConnectToDoor(path, relay.owner, &impostor);
  if (!impostor.empty()) {
    err << "ndsysop: not watching " << who << ": " << impostor << "\n";
    return 2;
  }
  if (relay.sock < 0) {
    if (errno == EACCES || errno == EPERM) {
      err << "ndsysop: not allowed to watch " << who << " (" << path << "): " << std::strerror(errno) << "\n";
    } else {
      err << "ndsysop: " << who << " is not playing (no door listens on " << path << ")\n";
    }
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !door::SaveTerminal(STDIN_FILENO, kFarewell)) {
    close(relay.sock);
    err << "ndsysop: watch needs a terminal\n";
    return 2;
  }
  RawMode();
  SendAll(relay.sock, SizeReport());
  Ending ending = RelayUntilDone(path, relay);
  if (relay.sock >= 0) close(relay.sock);
  door::RestoreTerminal(STDIN_FILENO);
  switch (ending) {
    case Ending::kRefused:
      err << "ndsysop: " << who << " " << relay.refusal << "\n";
      return 2;
    case Ending::kImpostor:
      err << "ndsysop: not watching " << who << " any more: " << relay.impostor << "\n";
      return 2;
    case Ending::kDetached:
      err << "detached from " << who << "\n";
      return 0;
    case Ending::kSessionOver:
      err << who << ": the session ended\n";
      return 0;
  }
  return 0;
}

}  // namespace sysop
