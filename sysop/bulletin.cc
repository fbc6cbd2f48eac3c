/*
 * Writes the sysop's standings bulletin. Under the folder lock it reads each listed game, scoring
 * those whose files can be read and keeping the error text of the rest. After that block it
 * renders one list of lines twice, as plain CR LF text and as an ANSI screen. It adds an SVG map
 * for each scored game that is not finished and writes everything into out_dir. Map files of game
 * numbers that got no map this time are then deleted.
 */
#include "sysop/bulletin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "door/drop/shared_file.h"
#include "door/platform/cp437.h"
#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/text_number.h"

namespace sysop {
namespace {

// Long lines are cut to this width, and the title row is padded to end exactly at it.
constexpr int kWidth = 79;

// The colours of player slots 1..4 (index 0: nobody), on the screen and on
// the map: the PC's bright red, green, cyan and magenta.
constexpr const char* kAnsiColours[] = {"\x1b[0;37m", "\x1b[1;31m", "\x1b[1;32m", "\x1b[1;36m", "\x1b[1;35m"};
// Indexed by owner slot like kAnsiColours. Index 0 serves planets with no valid owner and the
// legend's unclaimed row.
constexpr const char* kMapColours[] = {"#aaaaaa", "#ff5555", "#55ff55", "#55ffff", "#ff55ff"};
constexpr char kReset[] = "\x1b[0m";

std::string Cut(std::string text) {
  if (text.size() > static_cast<size_t>(kWidth)) text.resize(kWidth);
  return text;
}

std::string TimeText(const door::ClockTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

// A game that could not be scored shows its status and the read error instead of header figures.
std::string TitleLine(const GameStanding& g) {
  const GameFacts& f = g.facts;
  std::string line = "Game " + std::to_string(f.gameNo) + ": " + GameStatusText(f);
  if (!g.scored) return Cut(line + " (" + g.problem + ")");
  const game::GameHeader& h = f.header;
  return Cut(line + ", day " + std::to_string(h.gameDay) + ", last played " + h.lastPlayed + ", " +
             std::to_string(h.playerCount) + " players, " + std::to_string(h.planetCount) + " planets");
}

// A CP437 text as UTF-8 with the characters XML gives a meaning escaped.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Every other byte is taken as a CP437 character and written as UTF-8, matching the encoding
      // the SVG declares.
      default: door::AppendCp437AsUtf8(static_cast<uint8_t>(c), out);
    }
  }
  return out;
}

// One decimal place for SVG coordinates and radii, so 35 prints as "35.0".
std::string Number(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

}  // namespace

std::vector<std::string> StandingsLines(const std::vector<GameStanding>& games, const door::ClockTime& now,
                                        bool ansi) {
  // In plain mode every colour prefix is empty, so both outputs share one set of lines.
  auto colour = [ansi](const char* code) { return ansi ? std::string(code) : std::string(); };
  std::vector<std::string> lines;
  const std::string title = "Nova Drift standings";
  const std::string as_of = "as of " + game::DateText(now.month, now.day, now.year) + " " + TimeText(now);
  // The gap is 79 minus both texts' lengths, which puts the as-of text against the right edge.
  lines.push_back(colour("\x1b[1;37m") + title + std::string(kWidth - title.size() - as_of.size(), ' ') + as_of);
  lines.push_back("");
  if (games.empty()) lines.push_back(colour("\x1b[0;37m") + "No games yet.");
  for (const GameStanding& g : games) {
    lines.push_back(colour("\x1b[1;33m") + TitleLine(g));
    if (g.scored) {
      const game::GameHeader& h = g.facts.header;
      const std::vector<std::string>& heads = game::StandingHeadLines();
      lines.push_back(colour("\x1b[0;36m") + heads[0]);
      lines.push_back(heads[1]);
      // The ANSI form replaces the third head line with a full-width rule of one repeated CP437
      // character.
      lines.push_back(ansi ? "\x1b[0;34m" + std::string(kWidth, '\xC4') : heads[2]);
      // The score table, not the header, sets how many player rows there are; each row takes its
      // slot's colour.
      for (int p = 1; p <= g.table.playerCount; ++p) {
        const size_t slot = static_cast<size_t>(p);
        lines.push_back(colour(kAnsiColours[p]) + game::StandingLine(h.empireName[slot], g.table.players[slot]));
      }
      lines.push_back(colour("\x1b[0;37m") + game::VictoryLine(h));
      if (g.outcome.won()) {
        lines.push_back(colour("\x1b[1;33m") + Cut(game::WonByLine(g.outcome, h.empireName)));
      }
    }
    // A blank line follows every game, scored or not.
    lines.push_back("");
  }
  return lines;
}

std::string StandingsText(const std::vector<GameStanding>& games, const door::ClockTime& now) {
  std::string text;
  for (const std::string& line : StandingsLines(games, now, false)) text += line + "\r\n";
  return text;
}

std::string StandingsScreen(const std::vector<GameStanding>& games, const door::ClockTime& now) {
  // Resets attributes, clears the screen and homes the cursor before the first line; the closing
  // reset leaves default colours behind.
  std::string text = std::string(kReset) + "\x1b[2J\x1b[H";
  for (const std::string& line : StandingsLines(games, now, true)) text += line + "\r\n";
  return text + kReset;
}

// Game 3's map is "galaxy3.svg". WriteBulletin also uses this name to find the maps it deletes.
std::string MapFileName(int game_no) { return "galaxy" + std::to_string(game_no) + ".svg"; }

std::string GalaxySvg(int game_no, const game::Game& game) {
  const game::GameHeader& h = game.header;
  constexpr int kMap = 600, kMargin = 20, kTop = 50, kLegend = 200;
  // Galaxy coordinates are scaled onto a 600-pixel square, and a size below 1 counts as 1 so the
  // division never meets zero. With size 20 the scale is 30, and a planet at x = 1 is drawn at 20
  // + 0.5 * 30 = 35, the middle of the first cell.
  const double scale = kMap / static_cast<double>(std::max(h.galaxySize, 1));
  // 840 by 670 pixels. Across: two margins, the map and the legend. Down: the title band, the map
  // and a margin.
  const std::string width = std::to_string(kMargin * 2 + kMap + kLegend);
  const std::string height = std::to_string(kTop + kMap + kMargin);
  const std::string caption = "Nova Drift, game " + std::to_string(game_no) + ", day " + std::to_string(h.gameDay);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\">\n";
  svg += "<title>" + caption + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#000018\"/>\n";
  svg += "<text x=\"" + std::to_string(kMargin) + "\" y=\"32\" fill=\"#ffffff\" font-family=\"monospace\" "
         "font-size=\"20\">" + caption + "</text>\n";
  svg += "<rect x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" +
         std::to_string(kMap) + "\" height=\"" + std::to_string(kMap) + "\" fill=\"none\" stroke=\"#333366\"/>\n";
  svg += "<g id=\"planets\">\n";
  for (int n = 1; n <= h.planetCount; ++n) {
    const game::PlanetRecord& p = game.planets[n];
    // Owners outside 1..playerCount are drawn as unclaimed.
    const int owner = p.owner >= 1 && p.owner <= h.playerCount ? p.owner : 0;
    // The radius grows with the square root of resources, and negative resources count as 0. 25
    // resources give 1.5 + 5 * 1.2 = 7.5; none give 1.5.
    const double radius = 1.5 + std::sqrt(std::max(p.resources, 0)) * 1.2;
    svg += "<circle cx=\"" + Number(kMargin + (p.x - 0.5) * scale) + "\" cy=\"" + Number(kTop + (p.y - 0.5) * scale) +
           "\" r=\"" + Number(radius) + "\" fill=\"" + kMapColours[owner] + "\"><title>planet " + std::to_string(n) +
           ", resources " + std::to_string(p.resources) + "</title></circle>\n";
  }
  svg += "</g>\n<g id=\"legend\" font-family=\"monospace\" font-size=\"14\">\n";
  const int legend_x = kMargin * 2 + kMap;
  // Legend row 0 is "unclaimed", then one row per empire, 24 pixels apart from y = 60. Names are
  // trimmed and escaped.
  for (int p = 0; p <= h.playerCount; ++p) {
    const std::string y = std::to_string(kTop + 10 + 24 * p);
    const std::string name = p == 0 ? std::string("unclaimed")
                                    : std::string(game::TrimRight(h.empireName[p]));
    svg += "<circle cx=\"" + std::to_string(legend_x + 6) + "\" cy=\"" + y + "\" r=\"6\" fill=\"" + kMapColours[p] +
           "\"/><text x=\"" + std::to_string(legend_x + 18) + "\" y=\"" + y + "\" dy=\"5\" fill=\"#ffffff\">" +
           XmlText(name) + "</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

game::Status WriteBulletin(const std::string& dir, const std::string& out_dir, const door::ClockTime& now) {
  std::vector<GameStanding> games;
  {
    game::DirectoryLock lock;
    FolderFacts facts;
    game::Status s = lock.Acquire(dir);
    if (s.ok()) s = ReadFolderLocked(dir, &facts);
    // A failure to take the lock or read the folder returns before any output is written.
    if (!s.ok()) return s;
    for (GameFacts& f : facts.games) {
      GameStanding g;
      g.game = std::make_unique<game::Game>();
      s = game::ReadScoredGameLocked(dir, f.gameNo, g.game.get());
      // An unreadable game is still listed, with its error text, but its Game is freed and it gets
      // no table or map.
      g.scored = s.ok();
      if (g.scored) {
        g.table = game::ScoreGame(*g.game);
        g.outcome = game::DecideOutcome(g.table, g.game->header.victoryType, g.game->header.victoryTarget);
      } else {
        g.problem = s.ToString();
        g.game.reset();
      }
      g.facts = std::move(f);
      games.push_back(std::move(g));
    }
  }
  std::vector<std::pair<std::string, std::string>> files = {
      {kStandingsText, StandingsText(games, now)},
      {kStandingsScreen, StandingsScreen(games, now)},
  };
  std::vector<bool> mapped(game::kMaxGames + 1, false);
  for (const GameStanding& g : games) {
    // Finished and unscored games get no map; `mapped` records the games that did get one.
    if (!g.scored || g.facts.entry.status == game::GameEntry::kFinished) continue;
    files.push_back({MapFileName(g.facts.gameNo), GalaxySvg(g.facts.gameNo, *g.game)});
    mapped[static_cast<size_t>(g.facts.gameNo)] = true;
  }
  // A nightly event's folder is made the first time (its parent must be
  // there).
  if (mkdir(out_dir.c_str(), 0777) != 0 && errno != EEXIST) {
    return game::Status::FromErrno(errno, out_dir);
  }
  for (const auto& [name, contents] : files) {
    const std::string path = game::JoinPath(out_dir, name);
    // The first failed replace stops the run. Files before it are already written; later ones and
    // the map deletion are not done.
    if (int error = door::ReplaceFile(path, contents); error != 0) {
      return game::Status::Error(static_cast<game::ErrorCode>(error), path);
    }
  }
  // Deletes galaxyN.svg for every game number that got no map now. unlink failing on a file that
  // is not there is ignored.
  for (int n = 1; n <= game::kMaxGames; ++n) {
    if (!mapped[static_cast<size_t>(n)]) unlink(game::JoinPath(out_dir, MapFileName(n)).c_str());
  }
  return game::Status::Ok();
}

}  // namespace sysop
