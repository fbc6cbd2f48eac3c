// nd1, the lobby: the program the BBS starts for a caller.
#include "door/error_trap.h"
#include "door/linux_platform.h"
#include "door/session.h"
#include "lobby/lobby.h"

int main(int argc, char** argv) {
  door_session.commandLine = door::ArgumentWords(argc, argv);
  door::InstallPlatform();
  return door::RunUnderTrap(lobby::RunLobby);
}
