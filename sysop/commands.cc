/*
 * Runs ndsysop's command line: RunCommandLine separates its own options from the command word and
 * the command's arguments, finds the command in the static table, checks that the folder holds a
 * game's files, and calls that row's function. Each Run function checks its arguments, leaves the
 * work to the folder, purge, forget, bulletin, who or watch code, and writes to the context's
 * streams. Problems go through Usage, which adds the usage text and returns 1, or Failed, which
 * returns 2; both escape the problem with Shown.
 */
#include "sysop/commands.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "game/directory_lock.h"
#include "game/file_format.h"
#include "sysop/bulletin.h"
#include "sysop/folder.h"
#include "sysop/forget.h"
#include "sysop/listing.h"
#include "sysop/purge.h"
#include "sysop/shown_text.h"
#include "sysop/watch.h"
#include "sysop/who.h"

namespace sysop {
namespace {

// A problem's text may hold what the command line or the folder's files
// gave: shown escaped, as every text of theirs.
int Usage(CommandContext& context, const std::string& problem) {
  *context.err << "ndsysop: " << Shown(problem) << "\n" << UsageText();
  return kExitUsage;
}

int Failed(CommandContext& context, const std::string& problem) {
  *context.err << "ndsysop: " << Shown(problem) << "\n";
  return kExitRefused;
}

int FolderError(CommandContext& context, const game::Status& s) {
  return Failed(context, "game folder " + context.dir + ": " + s.ToString());
}

// The whole text must be a decimal count: "12x" fails because parsing stops before the end, "-3"
// because it is negative, " 5" and "+5" because from_chars accepts neither; *value may still be
// overwritten when false is returned.
bool ParseCount(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && at == end && *value >= 0;
}

// Reads the folder under its lock, for the listings.
game::Status ReadFolder(const std::string& dir, FolderFacts* facts) {
  game::DirectoryLock lock;
  game::Status s = lock.Acquire(dir);
  if (s.ok()) s = ReadFolderLocked(dir, facts);
  return s;
}

int RunGames(const std::vector<std::string>& args, CommandContext& context) {
  if (!args.empty()) return Usage(context, "games takes no arguments");
  FolderFacts facts;
  game::Status s = ReadFolder(context.dir, &facts);
  if (!s.ok()) return FolderError(context, s);
  *context.out << GamesListing(facts.games);
  return kExitOk;
}

int RunPurge(const std::vector<std::string>& args, CommandContext& context) {
  PurgeRule rule;
  bool dry_run = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dry-run") {
      dry_run = true;
    } else if (args[i] == "--idle" && i + 1 < args.size() && ParseCount(args[i + 1], &rule.idleDays)) {
      ++i;
    } else if (args[i].starts_with("--idle=") && ParseCount(args[i].substr(7), &rule.idleDays)) {
    } else {
      return Usage(context, "purge: unexpected \"" + args[i] + "\"");
    }
  }
  std::vector<std::string> lines;
  game::Status s = Purge(context.dir, rule, context.clock->Now(), dry_run, &lines);
  if (!s.ok()) return FolderError(context, s);
  for (const std::string& line : lines) *context.out << Shown(line) << "\n";
  return kExitOk;
}

int RunCallers(const std::vector<std::string>& args, CommandContext& context) {
  if (!args.empty()) return Usage(context, "callers takes no arguments");
  FolderFacts facts;
  game::Status s = ReadFolder(context.dir, &facts);
  if (!s.ok()) return FolderError(context, s);
  *context.out << CallersListing(facts.callers);
  return kExitOk;
}

int RunForget(const std::vector<std::string>& args, CommandContext& context) {
  if (args.empty()) return Usage(context, "forget needs the caller's name");
  // A name of several words may come unquoted.
  std::string name;
  // Words are joined with single spaces: {"Old", "Sailor"} gives "Old Sailor".
  for (const std::string& word : args) name += (name.empty() ? "" : " ") + word;
  Forgetting result;
  game::Status s = ForgetCaller(context.dir, name, &result);
  if (!s.ok()) return FolderError(context, s);
  // A refusal exits with code 2 even though the folder was read and nothing failed.
  if (!result.forgotten) return Failed(context, "not forgotten: " + result.refusal);
  *context.out << "forgot " << Shown(name) << " (record " << result.recordNo << " is free)\n";
  return kExitOk;
}

int RunBulletin(const std::vector<std::string>& args, CommandContext& context) {
  if (args.size() != 1) return Usage(context, "bulletin needs the folder to write to");
  game::Status s = WriteBulletin(context.dir, args[0], context.clock->Now());
  if (!s.ok()) return Failed(context, "bulletin: " + s.ToString());
  return kExitOk;
}

int RunWho(const std::vector<std::string>& args, CommandContext& context) {
  if (!args.empty()) return Usage(context, "who takes no arguments");
  *context.out << WhoListing(ReadLiveNodes(context.dir), context.clock->EpochSeconds());
  return kExitOk;
}

int RunWatch(const std::vector<std::string>& args, CommandContext& context) {
  int node = 0;
  if (args.size() != 1 || !ParseCount(args[0], &node) || node < 1) {
    return Usage(context, "watch needs the node's number");
  }
  // Anything still buffered on out is written before WatchNode runs, since WatchNode is handed
  // only err.
  context.out->flush();
  return WatchNode(context.dir, node, *context.err);
}

}  // namespace

const std::vector<Command>& Commands() {
  // Built once on first use; this order is both the usage text's order and the order in which
  // names are matched.
  static const std::vector<Command> commands = {
      {"who", "", "the nodes playing now: caller, game, lobby or turn, minutes left", RunWho},
      {"watch", "N", "be node N's console (screen, status bar, sysop keys); Ctrl-] detaches", RunWatch},
      {"games", "", "every game: players, day, turns, last played, status, size", RunGames},
      {"purge", "[--idle DAYS] [--dry-run]",
       "remove finished games (and games nobody played for more than DAYS days), renumber the rest", RunPurge},
      {"callers", "", "every caller: name, empire, games", RunCallers},
      {"forget", "NAME", "free the record of a caller who is not on a node and in no game being played", RunForget},
      {"bulletin", "DIR", "write standings.ans, standings.txt and galaxyN.svg maps into DIR", RunBulletin},
  };
  return commands;
}

std::string UsageText() {
  std::string text = "usage: ndsysop [--dir GAME-FOLDER] COMMAND\n";
  for (const Command& c : Commands()) {
    // A command without arguments gets no trailing space: "who", but "watch N".
    std::string call = std::string(c.name) + (c.arguments[0] != '\0' ? " " + std::string(c.arguments) : "");
    // Pads the call to 34 columns so the summaries line up; "purge [--idle DAYS] [--dry-run]" is
    // 31 long and gets 3 spaces, while a call of 34 or more gets one.
    text += "  " + call + std::string(call.size() < 34 ? 34 - call.size() : 1, ' ') + c.summary + "\n";
  }
  return text;
}

int RunCommandLine(const std::vector<std::string>& args, door::Clock& clock, std::ostream& out, std::ostream& err) {
  CommandContext context;
  context.clock = &clock;
  context.out = &out;
  context.err = &err;
  // ndsysop's own options may stand before or after the command; "--" ends
  // them (a caller's name may begin with dashes). Whatever else follows the
  // command is the command's.
  std::optional<std::string> command;
  std::vector<std::string> rest;
  bool options = true;
  // A trailing "--dir" with no folder after it is not taken as an option: before the command it is
  // reported as an unknown option, after the command it becomes one of the command's arguments.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--dir" && i + 1 < args.size()) {
      context.dir = args[++i];
    } else if (options && arg.starts_with("--dir=")) {
      context.dir = arg.substr(6);
    } else if (options && arg == "--help") {
      out << UsageText();
      return kExitOk;
    } else if (!command) {
      // After "--" a dashed word may become the command, and it then fails as an unknown command.
      if (options && arg.starts_with("--")) return Usage(context, "unknown option \"" + arg + "\"");
      command = arg;
    } else {
      rest.push_back(arg);
    }
  }
  if (!command) return Usage(context, "no command");
  for (const Command& c : Commands()) {
    if (*command != c.name) continue;
    // The folder is checked only once the command is known, so an unknown command or --help never
    // looks at the folder.
    if (!IsGameFolder(context.dir)) {
      std::error_code error;
      // Shows the absolute, normalized path so that the default "." names the real directory.
      const std::string shown = std::filesystem::absolute(context.dir, error).lexically_normal().string();
      return Failed(context, shown + " is not a game folder (no " + game::kGamesFile + ", " +
                                 game::kCallerFile + " or " + game::kShipTableFile + " there)");
    }
    return c.run(rest, context);
  }
  return Usage(context, "unknown command \"" + *command + "\"");
}

}  // namespace sysop
