/*
 * Builds the plain listings for the games and callers commands, and the list of a caller's games
 * still in play that forget refuses on. Every text taken from the files is trimmed and escaped
 * before it is shown.
 */
#include "sysop/listing.h"

#include "game/file_format.h"
#include "game/text_number.h"
#include "sysop/shown_text.h"

namespace sysop {
namespace {

// A text of the files, trimmed, as the terminal is given it.
std::string Trimmed(const std::string& text) { return Shown(game::TrimRight(text)); }

std::string Plural(int n, const char* one, const char* many) {
  // Plural(1, "turn", "turns") gives "1 turn", and 0 gives "0 turns".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string PlayersLine(const game::GameHeader& h) {
  std::string line;
  for (int p = 1; p <= h.playerCount; ++p) {
    const std::string name = Trimmed(h.empireName[p]);
    if (!line.empty()) line += ", ";
    // A slot holding the free name is shown as free; the comparison is made after trimming.
    if (name == game::kFreeName) {
      line += "(free slot)";
    } else {
      line += name + " (" + Plural(h.turnsPlayed[p], "turn", "turns") + ")";
    }
  }
  return line;
}

}  // namespace

std::string GamesListing(const std::vector<GameFacts>& games) {
  if (games.empty()) return "no games\n";
  std::string text;
  for (const GameFacts& g : games) {
    text += "game " + std::to_string(g.gameNo) + ": " + GameStatusText(g);
    // An unreadable game has no header to show, so its line ends with the error.
    if (!g.readable) {
      text += " (" + Shown(g.problem) + ")\n";
      continue;
    }
    const game::GameHeader& h = g.header;
    text += "; day " + std::to_string(h.gameDay) + ", last played " + Shown(h.lastPlayed) + "; " +
            Plural(h.playerCount, "player", "players") + ", " + Plural(h.planetCount, "planet", "planets") +
            ", galaxy size " + std::to_string(h.galaxySize) + "\n";
    text += "  " + PlayersLine(h) + "\n";
  }
  return text;
}

std::string CallersListing(const game::CallerTable& callers) {
  std::string text;
  for (int n = 1; n <= game::kCallerSlots; ++n) {
    const game::CallerRecord& c = callers[static_cast<size_t>(n)];
    if (game::IsFreeRecord(c)) continue;
    text += "record " + std::to_string(n) + ": " + Trimmed(c.callerName) + ", empire " + Trimmed(c.empireName);
    std::string slots;
    for (int k = 1; k <= game::kGameSlots; ++k) {
      const int g = c.slotGame[k];
      if (g <= 0) continue;
      slots += (slots.empty() ? "" : ", ") + std::to_string(g) + " as player " +
               std::to_string(c.slotPlayer[k]);
    }
    text += "; games: " + (slots.empty() ? std::string("none") : slots);
    // The all-zero date placeholder and a blank date are both left out.
    if (c.dateText != "00/00/0000" && !Trimmed(c.dateText).empty()) text += "; last on " + Shown(c.dateText);
    text += "\n";
  }
  // When no record is in use, the result is the single line "no callers".
  return text.empty() ? "no callers\n" : text;
}

std::vector<std::string> GamesInPlay(const game::CallerRecord& caller, const std::vector<GameFacts>& games) {
  std::vector<std::string> in_play;
  for (int k = 1; k <= game::kGameSlots; ++k) {
    const int g = caller.slotGame[k];
    // A slot naming no game of the registry holds nothing in play.
    if (g <= 0 || g > static_cast<int>(games.size())) continue;
    const GameFacts& game = games[g - 1];
    // A finished game holds nothing in play, so only games with other statuses are listed.
    if (game.entry.status == game::GameEntry::kFinished) continue;
    in_play.push_back("game " + std::to_string(g) + " (" + GameStatusText(game) + ")");
  }
  return in_play;
}

}  // namespace sysop
