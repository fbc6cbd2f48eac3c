#include "lobby/lobby.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "door/display.h"
#include "door/drop/error_log.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/node_watch.h"
#include "door/platform/host.h"
#include "door/platform/process_id.h"
#include "door/session.h"
#include "door/session_files.h"
#include "door/text_screens.h"
#include "door/wait.h"
#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/game_end.h"
#include "game/markers.h"
#include "game/random.h"
#include "game/text_number.h"
#include "lobby/end_screen.h"
#include "lobby/flows.h"
#include "lobby/places.h"
#include "lobby/playable.h"

namespace lobby {
namespace {

// A local session has no configuration file to take the limit from, and a
// configuration file may lack the line.
constexpr char kLocalGamesPerCaller[] = "9";


// A game number as the lists of the status screen write it: a blank and the
// digits.
std::string Listed(int number) { return " " + std::to_string(number); }

std::string JoinList(const std::vector<int>& numbers, const std::string& separator, const std::string& none) {
  if (numbers.empty()) return none;
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i > 0 ? separator : "") + Listed(numbers[i]);
  return text;
}

void ReadGamesLimit(Lobby& lobby) {
  DoorSession& s = door_session;
  if (s.localCommand == 1) {
    lobby.maxGamesText = kLocalGamesPerCaller;
  } else {
    const std::vector<std::string>& lines = door::ProgramConfigLines();
    if (lines.empty()) {
      // A configuration without the line plays as a local session does;
      // the sysop finds the missing line in the error log.
      door::LogErrorLine(door::TrapLogLine(62, kPlaceConfigLine, s.clock->Now()));
      lobby.maxGamesText = kLocalGamesPerCaller;
    } else {
      lobby.maxGamesText = lines.front();
    }
  }
  lobby.maxGamesPerCaller = AnswerValue(lobby.maxGamesText);
}

// The caller comes back from a turn when this node's marker names the game
// whose lock the turn program handed on to this process: the marker and the
// lock go. Stale locks and markers (their owners gone) go too.
bool ReturnFromTurn(Lobby& lobby) {
  DoorSession& s = door_session;
  if (std::optional<std::string> held = s.host->GetEnv(game::kHeldLocksVariable)) {
    game::AdoptHeldLocks(lobby.dir, *held, door::ProcessId());
  }
  int game_no = 0;
  Check(game::TakeReturn(lobby.dir, lobby.nodeNumber, &game_no), kPlaceNodeMarker);
  if (game_no == 0) return false;
  s.ansi = -1;
  return true;
}

// A session that ends in the lobby leaves no hand-off of this node behind.
const Lobby* ending_lobby = nullptr;
void TakeBackOnEnd(door::SessionEnd) {
  game::TakeBackHandOff(ending_lobby->dir, ending_lobby->nodeNumber);
  game::DirectoryLock::EndForExit();
}

// A caller just arrived: terminal check, opening screen, hints.
void Arrive(Lobby& lobby) {
  DoorSession& s = door_session;
  if (s.ansi != -1) {
    // No ANSI yet: the caller's terminal cannot be sent to row 23, so the
    // question follows the sentence on its line there; the sysop's screen
    // has them on rows 22 and 23.
    PrintAt("This Door requires ANSI.SYS compatibility!", 22, 1);
    PrintAt("Do you wish to turn it on (Y/N)", 23, 1);
    AskChoice(lobby, "YN");
    if (lobby.key != "Y") {
      // Without ANSI the caller's terminal takes the answer's line end and
      // shows these words on a line of their own; the sysop's screen puts
      // them where the question stands, which goes first.
      ClearRow(23);
      PrintAt("Returning you to the BBS.", 23, 1);
      DoorDelay(3);
      DoorExit("Y");
    }
    s.ansi = -1;
  }
  int black = 0;
  DoorClearScreen(black);
  int screen = 1;
  Check(game::NextOpeningScreen(lobby.dir, &screen), kPlaceOpeningScreen);
  DoorShowAnsiFile("open" + std::to_string(screen) + ".ans", 0, 1);
  PrintAt(Blanks(18) + "Do you wish to read the @Hints@ file? (^Y^/^N^)", 22, 1);
  AskChoice(lobby, "YN");
  if (lobby.key == "Y") {
    DoorClearScreen(black);
    DoorShowTextFile("hints.txt", 1, 1);
  }
}

// Looks the caller up in "user.nd" (made when the folder has none). The
// registry knows the caller by the name cut or padded to 20; the session
// keeps the name as the BBS wrote it, for the status bar and the drop file
// that goes back to the BBS.
game::CallerSearch SearchCaller(const Lobby& lobby) {
  bool created = false;
  Check(game::EnsureCallerRegistry(lobby.dir, &created), kPlaceCallerLookup);
  game::CallerSearch search;
  Check(game::FindCaller(lobby.dir, game::CallerKey(door_session.userName), &search), kPlaceCallerLookup);
  return search;
}

// The caller found by SearchCaller, or a new one enrolled with an empire
// name.
void LookUpCaller(Lobby& lobby, game::CallerSearch search) {
  DoorSession& s = door_session;
  std::string key = game::CallerKey(s.userName);
  if (search.recordNo == 0 && search.freeRecord != 0) {
    PrintAt(Blanks(70), 23, 1);
    PrintAt(Blanks(70), 22, 1);
    std::string empire;
    for (;;) {
      door::Ask({.maxLength = 20,
                 .timeoutSeconds = door_session.answerTimeout,
                 .autoEnter = true,
                 .prompt = "Enter the name of your Empire:",
                 .promptForeground = 14,
                 .row = 23,
                 .column = 1,
                 .echo = true});
      empire = s.inputText;
      if (TimedOut()) QuitSequence();
      // A name of blanks alone, or "None" (the name of a free player slot:
      // a game would give the caller's place to the next joiner and the
      // score board would show nobody there), is asked for again, on a row
      // cleared of it.
      if (!game::TrimRight(empire).empty() && !game::IsFreeEmpireName(empire)) break;
      ClearRow(23);
    }
    game::Enrolment enrolment;
    Check(game::EnrolCaller(lobby.dir, key, empire, &enrolment), kPlaceCallerLookup);
    if (enrolment.outcome == game::EnrolOutcome::kFound || enrolment.outcome == game::EnrolOutcome::kEnrolled) {
      search.recordNo = enrolment.recordNo;
    }
  }
  if (search.recordNo == 0) {
    ClearRow(22);
    PrintAt("This game is @full@, ask your ^Sysop^ to start another.", 22, 1);
    DoorPause();
    QuitSequence();
  }
  lobby.userRecordNo = search.recordNo;
}

// The games of the status screen's lists, judged from the registry and
// each game's header.
struct StatusLists {
  std::vector<int> open, finished, involved, playable, unreadable_games;
};

StatusLists JudgeGames(Lobby& lobby) {
  const game::GamesTable& games = lobby.games;
  StatusLists lists;
  auto& [open, finished, involved, playable, unreadable_games] = lists;
  for (int g = 1; g <= games.gameCount; ++g) {
    int status = games.games[g].status;
    if (status == game::GameEntry::kNeedsPlayers) open.push_back(g);
    if (status == game::GameEntry::kFinished) finished.push_back(g);
  }
  if (lobby.firstOpenGame == 0 && !open.empty()) lobby.firstOpenGame = open.front();
  for (int k = 1; k <= game::kGameSlots; ++k) {
    int g = lobby.caller.slotGame[k];
    lobby.canPlay[k] = 'N';
    if (g <= 0) continue;
    involved.push_back(g);
    int error = 0;
    const Playable verdict = JudgeGame(lobby.dir, games, g, lobby.caller.slotPlayer[k], &error);
    lobby.canPlay[k] = static_cast<char>(verdict);
    if (verdict == Playable::kYes) playable.push_back(g);
    if (verdict == Playable::kUnreadable) {
      // Listed at every redraw, logged once: the caller's other games go on.
      unreadable_games.push_back(g);
      LogUnreadableGame(lobby, g, error, kPlaceHeader);
    }
  }
  lobby.involvedCount = static_cast<int>(involved.size());
  return lists;
}

void ShowStatusScreen(Lobby& lobby, const StatusLists& lists) {
  int black = 0;
  DoorClearScreen(black);
  const auto& [open, finished, involved, playable, unreadable_games] = lists;
  game::Numbered<std::string, 16>& lines = lobby.statusLines;
  lines.fill(" ");
  lines[1] = "Nova Drift game status:";
  lines[2] = "`Number of games you can play in`: ^" + lobby.maxGamesText + "^ (Sysop Controlled)";
  lines[3] = "~Game(s) needing more players:~ " + JoinList(open, ", ", "None");
  lines[5] = "@Games you are involved in:@" + JoinList(involved, ",", "None");
  lines[7] = FinishedRow(finished, lobby.ends);
  lines[8] = "You may play games: " + JoinList(playable, ", ", " None");
  // Row 9 is free: it names the games whose files are damaged.
  if (!unreadable_games.empty()) lines[9] = "@Unreadable, ask your Sysop:@" + JoinList(unreadable_games, ", ", "");
  lines[10] = "Options:";
  lines[11] = "^1^: {Instructions{";
  lines[12] = "^2^: {Play your turn{";
  lines[13] = "^3^: {Generate & start a new galaxy{";
  lines[14] = "^4^: {Join game in progress{";
  lines[15] = "^5^: {View a games score{";
  lines[16] = "^Q^: {Quit back to BBS{";
  for (int row : {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) PrintAt(lines[row], row, 1);
}

bool AnyPlayable(const Lobby& lobby) {
  for (int k = 1; k <= game::kGameSlots; ++k) {
    if (lobby.canPlay[k] == 'Y') return true;
  }
  return false;
}

// The message that refuses the selected option, or "" when it may go on.
// Every check that holds replaces the one before: the last one wins.
std::string Refusal(const Lobby& lobby) {
  int selection = lobby.selection;
  std::string message;
  if (selection == 2 && !AnyPlayable(lobby)) message = "You are not involved in any games at this time.";
  if (selection == 4 && lobby.firstOpenGame == 0) message = "No games need additional players at this time.";
  if ((selection == 3 || selection == 4) && lobby.involvedCount >= lobby.maxGamesPerCaller) {
    message = "You are in the maximum # allowed by your ^SYSOP^.";
  }
  if ((selection == 3 || selection == 4) && lobby.involvedCount == game::kGameSlots) {
    message = "You are already involved in 9 games.";
  }
  // The galaxy table holds ten games: an eleventh cannot be started.
  if (message.empty() && selection == 3 && lobby.games.gameCount >= game::kMaxGames) {
    message = "No room for another galaxy, ask your ^Sysop^.";
  }
  return message;
}

Next Instructions() {
  int black = 0;
  DoorClearScreen(black);
  DoorShowTextFile("player.ins", 1, 1);
  DoorClearScreen(black);
  return Next::kStatusAnew;
}

// The sysop's purge removes games and renumbers the rest, rewriting every
// caller's slots, while callers sit in the lobby; other nodes join and start
// games. What this run holds is compared with the caller's record and the
// registry as they are now; when they differ, the fresh ones replace it and
// the lowest game that needs players is looked for anew. True when they
// differed. Taken in one hold of the folder, so that the two agree.
bool TakeFreshRegistries(Lobby& lobby) {
  game::CallerRecord caller;
  game::GamesTable games;
  Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &caller), kPlaceStatusReload);
  Check(game::LoadGames(lobby.dir, &games), kPlaceStatusReload);
  if (caller == lobby.caller && games == lobby.games) return false;
  lobby.caller = caller;
  lobby.games = games;
  lobby.firstOpenGame = 0;
  return true;
}

// Games an older door left behind unjudged are judged and finished when won
// (once: see game_end.h), then the outcome files of the finished games are
// read, those already read kept unless the registries changed (a purge
// renumbers games). The caller's finished games whose end the caller has not
// seen are noted for ShowEndScreens.
// REQUIRES: the folder is held.
void TakeOutcomes(Lobby& lobby, bool changed) {
  if (!lobby.judged) {
    std::vector<int> finished;
    Check(game::JudgeUnjudgedGamesLocked(lobby.dir, &lobby.games, &finished), kPlaceOutcomes);
    if (!finished.empty()) lobby.firstOpenGame = 0;
    lobby.judged = game::FileExists(lobby.dir, game::kJudgedFile);
  }
  if (changed) {
    lobby.ends.clear();
    lobby.unseenEnds.clear();
  }
  for (int g = 1; g <= lobby.games.gameCount; ++g) {
    if (lobby.games.games[g].status != game::GameEntry::kFinished || lobby.ends.contains(g) ||
        !game::FileExists(lobby.dir, game::OutcomeFileName(g))) {
      continue;
    }
    game::GameEnd end;
    // A damaged outcome file only costs the names on the finished row.
    if (!game::ReadGameEndLocked(lobby.dir, g, &end).ok()) continue;
    lobby.ends[g] = end;
    const int k = game::FindGameSlot(lobby.caller, g);
    const int player = k == 0 ? 0 : lobby.caller.slotPlayer[k];
    if (player >= 1 && player <= end.table.playerCount && end.seen[player] == 0) lobby.unseenEnds.push_back(g);
  }
}

// The caller's record and the registry, read afresh, and the games judged.
StatusLists ReloadStatus(Lobby& lobby) {
  game::DirectoryLock hold;
  Check(hold.Acquire(lobby.dir), kPlaceStatusReload);
  const bool changed = TakeFreshRegistries(lobby);
  TakeOutcomes(lobby, changed);
  return JudgeGames(lobby);
}

// The status screen drawn from the registries as they are now, the games
// judged in the same hold of the folder: a game judged by a number a purge
// has just given to another, or taken away, would be reported damaged.
void ShowStatusScreen(Lobby& lobby) {
  StatusLists lists;
  {
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlaceStatusReload);
    lists = ReloadStatus(lobby);
  }
  ShowEndScreens(lobby);
  ShowStatusScreen(lobby, lists);
}

// Before an option acts on the numbers the screen shows: when the registries
// changed under the caller, the screen is drawn anew and the option goes on
// with the games as they are now.
void CatchUp(Lobby& lobby) {
  std::optional<StatusLists> lists;
  {
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlaceStatusReload);
    if (TakeFreshRegistries(lobby)) {
      TakeOutcomes(lobby, true);
      lists = JudgeGames(lobby);
    }
  }
  if (lists) ShowStatusScreen(lobby, *lists);
}

// One menu choice, carried out. Returns where the caller goes next.
Next Choose(Lobby& lobby) {
  ClearRow(22);
  PrintAt("Selection: ", 22, 1);
  AskChoice(lobby, "12345Q");
  if (lobby.key != "1" && lobby.key != "Q") CatchUp(lobby);
  std::string refusal = Refusal(lobby);
  if (!refusal.empty()) {
    Tell(refusal, 20);
    return Next::kSelectionPrompt;
  }
  switch (lobby.key[0]) {
    case '1':
      return Instructions();
    case '2':
      return PlayYourTurn(lobby);
    case '3': {
      if (!NewGameNumberFree(lobby)) return Next::kSelectionPrompt;
      game::Random random;
      game::GameHeader settings = ConfigureGalaxy(lobby, random);
      return GenerateGalaxy(lobby, settings, random);
    }
    case '4':
      return JoinGameInProgress(lobby);
    case '5':
      if (lobby.games.gameCount == 0) {
        Tell("No games created yet.", 20);
        return Next::kSelectionPrompt;
      }
      return ViewScore(lobby);
    default:
      QuitSequence();
  }
}

[[noreturn]] void Menu(Lobby& lobby, const StatusLists& lists) {
  ShowEndScreens(lobby);
  ShowStatusScreen(lobby, lists);
  for (;;) {
    if (Choose(lobby) == Next::kStatusAnew) ShowStatusScreen(lobby);
  }
}

}  // namespace

void StatusScreenAndMenu(Lobby& lobby, bool reload) {
  Menu(lobby, reload ? ReloadStatus(lobby) : JudgeGames(lobby));
}

void RunLobby() {
  DoorSession& s = door_session;
  s.doorTitle = "Nova Drift";
  s.shortName = "nd1";
  s.doorVersion = " 2.21";
  DoorStart();
  door::SetNodePlace("lobby", 0);

  Lobby lobby;
  lobby.nodeNumber = s.nodeNumber;
  lobby.nodeName = std::to_string(s.nodeNumber);
  ending_lobby = &lobby;
  s.sessionEndHook = TakeBackOnEnd;
  // A caller back from a turn brings the games this call logged already.
  if (std::optional<std::string> logged = s.host->GetEnv(kLoggedGamesVariable)) {
    lobby.unreadableLogged = LoggedGamesOf(*logged, door::ProcessId());
  }
  ReadGamesLimit(lobby);
  // A caller back from a turn brings the terminal's answer along: asking
  // again would only cost the caller the wait.
  if (s.carriedOver == 0 || s.ansi != -1) DoorDetectGraphics();
  // A caller back from a turn finds the status screen with what one hold of
  // the folder reads: the return (marker and lock taken back), the caller's
  // record, the registry and the games' headers. Nothing is shown while the
  // folder is held; a caller whose record is gone is looked after below.
  game::CallerSearch search;
  bool back = false;
  std::optional<StatusLists> lists;
  {
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlaceNodeMarker);
    back = ReturnFromTurn(lobby);
    if (back) {
      search = SearchCaller(lobby);
      if (search.recordNo != 0) {
        lobby.userRecordNo = search.recordNo;
        lists = ReloadStatus(lobby);
      }
    }
  }
  if (lists) Menu(lobby, *lists);
  if (!back) {
    Arrive(lobby);
    // The caller's record, the registry and the games' headers, in one
    // hold of the folder as on the way back from a turn: every hold is a
    // wait in line behind the other nodes. A new caller is enrolled below,
    // with the folder let go while he names his empire.
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlaceCallerLookup);
    search = SearchCaller(lobby);
    if (search.recordNo != 0) {
      lobby.userRecordNo = search.recordNo;
      lists = ReloadStatus(lobby);
    }
  }
  if (lists) Menu(lobby, *lists);
  LookUpCaller(lobby, search);
  StatusScreenAndMenu(lobby, true);
}

}  // namespace lobby
