// The screens of a turn, each in its own file.
#ifndef NOVADRIFT_TURN_FLOWS_H_
#define NOVADRIFT_TURN_FLOWS_H_

#include "turn/state.h"

namespace turn {

// The colonization report that opens every turn; leads to the colonized
// planets (an offer was made) or the operations menu. Never returns.
[[noreturn]] void ColonizationReport(Turn& turn);

// The hub of the turn: menu, dispatch, end of turn. Never returns.
[[noreturn]] void OperationsMenu(Turn& turn);

// Menu choice 1: the colonized planets and their four modification screens.
// Returns to the operations menu.
void ColonizedPlanets(Turn& turn);

// Menu choice 2: building and launching fleets. Returns to the operations
// menu.
void FleetConstruction(Turn& turn);

// Menu choice 3: fleet selection and the fleet menu. Returns to the
// operations menu.
void FleetSelection(Turn& turn);

// Prints the facts of planet `n` two rows below the current row (the caller
// sets turn.lastDistance first); the player now knows the planet in full.
void PlanetBreakdown(Turn& turn, int n);

// Rows 19-23 overwritten with 76 blanks at the current column.
void ClearLowerRows();
// ClearLowerRows from column 1: the fleet menu's rows whole, even when a
// refusal there left the print position at its column.
void ClearFleetMenuRows();

// "Press (Y) to continue the list." on row 23; the key (Y, blank or C).
char ContinuePrompt(Turn& turn);

}  // namespace turn

#endif  // NOVADRIFT_TURN_FLOWS_H_
