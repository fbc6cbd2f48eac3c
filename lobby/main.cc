// nd1, the lobby: the program the BBS starts for a caller.
#include "door/error_trap.h"
#include "door/linux_platform.h"
#include "door/serve.h"
#include "door/session.h"
#include "lobby/lobby.h"
#include "lobby/password_book.h"

int main(int argc, char** argv) {
  door_session.commandLine = door::ArgumentWords(argc, argv);
  door::InstallPlatform();
  // Served without a BBS (--serve), the lobby logs its callers on itself;
  // the folder is the current one once the door has gone to it.
  lobby::FolderPasswordBook book(".");
  door::SodiumHasher hasher = door::SodiumHasher::Interactive();
  door::SetLoginSeams(&book, &hasher);
  return door::RunUnderTrap(lobby::RunLobby);
}
