// nd2, the turn program: one turn of one game for one caller.
#include "door/error_trap.h"
#include "door/linux_platform.h"
#include "door/session.h"
#include "turn/turn.h"

int main(int argc, char** argv) {
  door_session.commandLine = door::ArgumentWords(argc, argv);
  door::InstallPlatform();
  return door::RunUnderTrap(turn::RunTurn);
}
