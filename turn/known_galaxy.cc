// Fleet menu choice 8: the player's map of the galaxy, every planet
// detected or known in full, with its distance from the operating fleet.
#include <string>

#include "door/display.h"
#include "game/text_number.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/flows.h"
#include "turn/sensors.h"

namespace turn {
namespace {

// 19 rows of two, rows 3 to 21; the continue prompt takes row 23.
constexpr int kEntriesPerPage = 38;
// The entries of a page on rows 3 to 17, which stay in sight once the fleet
// menu is drawn over rows 18 to 22.
constexpr int kEntriesAboveFleetMenu = 30;

// A page of the log: the screen cleared, the title and the column header.
// Later pages carry "@X0E" in the title as it has always shown, and a plain
// header.
void StartPage(const Turn& turn, bool first) {
  int black = 0;
  DoorClearScreen(black);
  const int turns = turn.game->header.turnsPlayed[turn.playerNo];
  PrintAt("Galaxy Log using Fleet-" + game::NumberText(turn.fleetOps.operatingFleet) + " for game #" +
              turn.gameText + (first ? "  Turn #" : "  Turn #@X0E") + game::NumberText(turns),
          1, 1);
  PrintAt(first ? "  #   {x   y   z{ ~Tec~ @Res@ ^Def^ |Dis|         #   {x   y   z{ ~Tec~ @Res@ ^Def^ |Dis|"
                : "  #   x   y   z Tec Res Def Dis |   #   x   y   z Tec Res Def Dis  ",
          2);
}

RowList PageRows() { return RowList(2, 3, Blanks(5), " "); }

}  // namespace

// A planet destroyed since the player last looked (negative x) is not
// listed and is forgotten: from now on it is unknown.
FleetNext KnownGalaxy(Turn& turn) {
  StartPage(turn, true);
  const Point at = OperatingPosition(turn);
  RowList rows = PageRows();
  for (int n = 1; n <= turn.game->header.planetCount; ++n) {
    int& known = turn.knowledge(turn.playerNo, n);
    if (known == game::KnowledgeRecord::kUnknown) continue;
    if (turn.planet(n).x < 0) {
      known = game::KnowledgeRecord::kUnknown;
      continue;
    }
    rows.Add(PlanetEntry(turn, n, PlanetDistance(turn, at, n).distance));
    if (rows.count() < kEntriesPerPage) continue;
    if (ContinuePrompt(turn) != 'Y') return FleetNext::kFleetMenu;
    StartPage(turn, false);
    rows = PageRows();
  }
  rows.Finish();
  // The fleet menu comes back over rows 18 to 22: a page that reaches them
  // waits to be read.
  if (rows.count() > kEntriesAboveFleetMenu) ContinuePrompt(turn);
  return FleetNext::kFleetMenu;
}

}  // namespace turn
