// Playing a turn, joining a game, and the hand-off to the turn program.
#include <unistd.h>

#include <cerrno>

#include "door/display.h"
#include "door/drop/error_log.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/platform/clock.h"
#include "door/platform/process_id.h"
#include "door/replace_program.h"
#include "door/session.h"
#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/game_registry.h"
#include "game/hand_off.h"
#include "game/markers.h"
#include "lobby/flows.h"
#include "lobby/places.h"

namespace lobby {
namespace {

// Messages share row 22 with the prompts.
constexpr int kMessageRow = 22;

std::string InUseMessage(int node) {
  return "That game is currently in use by node^ " + std::to_string(node) + "^, please select another option.";
}

// The lowest game past `after` that `games` says needs players; 0 for none.
int NextOpenGame(const game::GamesTable& games, int after) {
  for (int g = after + 1; g <= games.gameCount; ++g) {
    if (games.games[g].status == game::GameEntry::kNeedsPlayers) return g;
  }
  return 0;
}

// The hand-off file and the node marker of a game this process holds.
game::Status WriteHandOffFiles(const Lobby& lobby, int gameNo, int playerNo) {
  game::HandOff hand_off;
  hand_off.userRecordNo = lobby.userRecordNo;
  hand_off.gameNo = gameNo;
  hand_off.playerNo = playerNo;
  // The caller's record in "user.nd" already carries the game's slot: the
  // create and the join stored it in the same step that took the place. The
  // game's lock is this process's already (TryLockGame, JoinGame,
  // CreateGame); the turn program holds it on through the replacement.
  game::Status s = game::HoldsGameLock(lobby.dir, gameNo)
                       ? game::Status::Ok()
                       : game::Status::Error(game::ErrorCode::kPermissionDenied, game::GameLockFileName(gameNo));
  if (s.ok()) s = game::WriteHandOffAndMarker(lobby.dir, lobby.nodeNumber, hand_off);
  return s;
}

// The turn program in place of this one, or, when it cannot start (or the
// hand-off was not written), the hand-off taken back and the caller told.
Next StartTurnProgram(Lobby& lobby, const game::Status& written) {
  int place = kPlaceHandOff;
  int error = written.number();
  if (written.ok()) {
    DoorReplaceProgram("nd2", {{game::kHeldLocksVariable, game::HeldLocksText(door::ProcessId())},
                               {kLoggedGamesVariable, LoggedGamesText(lobby.unreadableLogged, door::ProcessId())}});
    place = kPlaceStartTurn;
    error = door::StartErrorNumber(errno);
  }
  // The turn cannot start: everything the hand-off wrote goes again, the
  // sysop finds the reason in the error log, and the caller is told.
  game::TakeBackHandOff(lobby.dir, lobby.nodeNumber);
  door::AppendErrorLog(door::TrapLogLine(error, place, door_session.clock->Now()));
  Tell("That game cannot be played now, please select another option.", kMessageRow);
  Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &lobby.caller), kPlaceHandOff);
  Check(game::LoadGames(lobby.dir, &lobby.games), kPlaceHandOff);
  lobby.firstOpenGame = 0;
  return Next::kStatusAnew;
}

}  // namespace

Next PlayYourTurn(Lobby& lobby) {
  for (;;) {
    int n = AnswerValue(AskLine(3, "Enter game # to play:", 22, 1));
    if (n == 0) return Next::kSelectionPrompt;
    int k = game::FindGameSlot(lobby.caller, n);
    if (k == 0) {
      Tell("You are not involved in that game, please try again.", kMessageRow);
      continue;
    }
    if (lobby.canPlay[k] == 'U') {
      Tell(kDamagedGameMessage, kMessageRow);
      continue;
    }
    if (lobby.canPlay[k] != 'Y') {
      Tell("It is not your turn in that game yet, please select another option.", kMessageRow);
      continue;
    }
    // The game's lock, the caller's record and the hand-off are taken and
    // written in one hold of the folder; messages wait until it is let go.
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlacePlay);
    // Taking the lock is the test: two nodes can never both have the game.
    game::LockAttempt attempt;
    Check(game::TryLockGame(lobby.dir, n, lobby.nodeNumber, &attempt), kPlacePlay);
    if (!attempt.locked) {
      hold.Release();
      Tell(InUseMessage(attempt.holderNode), kMessageRow);
      continue;
    }
    // The numbers on the status screen may be stale: the sysop's purge
    // renumbers games and rewrites the callers' slots. With the game held,
    // the caller's record read afresh must still say what the screen said;
    // otherwise the game goes back and the status screen is shown anew.
    game::CallerRecord fresh;
    Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &fresh), kPlacePlay);
    if (fresh.slotGame != lobby.caller.slotGame || fresh.slotPlayer != lobby.caller.slotPlayer) {
      Check(game::ReleaseGameLock(lobby.dir, n), kPlacePlay);
      lobby.caller = fresh;
      Check(game::LoadGames(lobby.dir, &lobby.games), kPlacePlay);
      lobby.firstOpenGame = 0;
      return Next::kStatusAnew;
    }
    game::Status written = WriteHandOffFiles(lobby, n, lobby.caller.slotPlayer[k]);
    hold.Release();
    return StartTurnProgram(lobby, written);
  }
}

Next JoinGameInProgress(Lobby& lobby) {
  int g = lobby.firstOpenGame;
  if (game::FindGameSlot(lobby.caller, g) > 0) {
    Tell("You are already involved in that game!", kMessageRow);
    return Next::kStatusAnew;
  }
  // The join reads the registry, the header and the caller record afresh
  // under the folder's lock, so what another node did meanwhile counts.
  game::Joining joining;
  for (;;) {
    Check(game::JoinGame(lobby.dir, g, lobby.userRecordNo, lobby.nodeNumber, &joining), kPlaceJoin);
    if (joining.outcome != game::JoinOutcome::kUnreadable) break;
    // A damaged game takes nobody: the caller is told, the sysop finds it
    // in the error log (once a call), and the next game that needs players
    // is the one to join.
    LogUnreadableGame(lobby, g, joining.error, kPlaceJoin);
    Tell(kDamagedGameMessage, kMessageRow);
    Check(game::LoadGames(lobby.dir, &lobby.games), kPlaceJoin);
    g = NextOpenGame(lobby.games, g);
    if (g == 0) {
      joining.outcome = game::JoinOutcome::kNotOpen;
      break;
    }
  }
  switch (joining.outcome) {
    case game::JoinOutcome::kJoined:
      Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &lobby.caller), kPlaceJoin);
      return HandOff(lobby, g, joining.playerNo);
    case game::JoinOutcome::kAlreadyInvolved:
      Tell("You are already involved in that game!", kMessageRow);
      break;
    case game::JoinOutcome::kInUse:
      Tell(InUseMessage(joining.holderNode), kMessageRow);
      return Next::kSelectionPrompt;
    case game::JoinOutcome::kNotOpen:
    case game::JoinOutcome::kUnreadable:  // passed over above, never left here
      Tell("No games need additional players at this time.", kMessageRow);
      break;
    case game::JoinOutcome::kNoCallerSlot:
      Tell("You are already involved in 9 games.", kMessageRow);
      break;
    case game::JoinOutcome::kNoPlayerSlot:
      Tell("That game has no free player slot, ask your ^Sysop^.", kMessageRow);
      break;
  }
  // The registry changed under the caller's feet: show it as it is now,
  // with the lowest game that still needs players.
  Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &lobby.caller), kPlaceJoin);
  Check(game::LoadGames(lobby.dir, &lobby.games), kPlaceJoin);
  lobby.firstOpenGame = 0;
  return Next::kStatusAnew;
}

Next HandOff(Lobby& lobby, int gameNo, int playerNo) {
  game::Status written;
  {
    game::DirectoryLock hold;
    written = hold.Acquire(lobby.dir);
    if (written.ok()) written = WriteHandOffFiles(lobby, gameNo, playerNo);
  }
  return StartTurnProgram(lobby, written);
}

}  // namespace lobby
