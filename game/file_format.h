// The byte layout of every file of the game, field by field, in one place.
// Numbers are text (see text_number.h): "R w" is a right-aligned number field
// of width w, "L w" a left-aligned one, "T w" a text field padded or cut on
// the right. Line files end every line in CR LF.
//
// ---- Per game; base name = the game number in decimal ("3") ----------------
//
// Header, base + ".gax": a line file, one item per line.
//    1 playerCount      2..4 player slots
//    2 galaxySize       coordinates run 1..galaxySize
//    3 fleetsPerPlayer  3..19 fleet slots per player
//    4 planetCount      100..900
//    5 gameDay          1 in a new game
//    6 victoryType      1..4
//    7 victoryTarget
//    8 lastPlayed       text "MM-DD-YYYY", the date of the last save
//    then per player 1..playerCount: empireName (text; "None" for a free
//    slot), turnsPlayed (number)
//
// Planets, base + ".PLT": record n (48 bytes) = planet n.
//    0 R4 x     4 R4 y     8 R4 z    12 R3 tech     15 R4 defenses
//   19 R3 resources       22 L2 owner (0 = nobody)  24 R4 bank
//   28 T20 reserved (kept as read)
//
// Fleets, base + ".FLT": record (player - 1) * fleetsPerPlayer + fleet
// (76 bytes). A slot whose sensor is 0 holds no fleet.
//    0 R4 x     4 R4 y     8 R4 z    12 R4 sensor   16 R4 move
//   20 R4 destination     24 R4 tech
//   28 R4 ships[0]  32 R4 ships[1]  36 R4 ships[2]  40 R4 ships[5]
//   44 R4 ships[3]  48 R4 ships[4]  52 R4 ships[6]   (type 5 before type 3)
//   56 T20 reserved (kept as read)
//
// Knowledge, base + ".VIS": record (player - 1) * planetCount + planet
// (2 bytes): L2 knowledge, 0 unknown, 1 detected, 2 known in full.
//
// Fixed-record files have no header, separators or line ends; record n starts
// at byte (n - 1) * size. A field of blanks, or a record past the end of the
// file, reads as 0.
//
// ---- Shared by all games ----------------------------------------------------
//
// Ship table, "gal2.dat": 42 items, for types 0..6 in order: cost, defense,
// name, move, sensor, war. Items end at a comma or a line end; a text item may
// be enclosed in double quotes (and must be if it holds a comma).
//
// Hand-off, "PLAYER<node>.ND" ("PLAYER2.ND" on node 2), one per node: line 1
// userRecordNo (number line); line 2 the game number as text (" 3"); line 3
// the player slot as text (" 2").
//
// Callers, "user.nd": 50 slots of 132 bytes; slot n holds caller record n in
// its first 131 bytes (byte 132 is written as a blank and never read).
//    0 T20 callerName ("None" + 16 blanks when free)
//   20 T20 empireName ("None" + 16 blanks when free)
//   40 T10 dateText "00/00/0000"
//   50 T8  reserved1 "       0"
//   58 + 5 * (k - 1), k = 1..9: R3 slotGame(k) (0 = empty), then
//                               L2 slotPlayer(k)
//  103 T4  reserved2 "   0"    107 T4 reserved3 "   0"   111 T20 reserved4
//
// Games, "games.nd": a line file. Line 1 gameCount (0..10); then per game
// status (0 needs players, 1 full, 2 finished), joinedCount, spare (2),
// playerCount. Rewritten through "temp.nd".
//
// Score board, base + ".scr": the text last shown, CR LF lines.
// Outcome, base + ".end", once the game is won (game_end.h): a line file.
//    winnerCount, then each winner's player slot
//    gameDay, victoryType, victoryTarget, playerCount
//    then per player 1..playerCount: empireName (text), turnsPlayed,
//    planetsColonized, highestTech, creditsPerTurn, totalWorth, seen (1 once
//    the player has been shown the end of the game, else 0)
// Judgement, "judged.nd": line the version of the victory rule the folder's
// games were judged by (game_end.h).
// Game lock, base + ".loc": lines game number, node number.
// Node marker, node + ".nod": line game number.
// Opening-screen counter, "open.fil": line 1 or 2.
#ifndef NOVADRIFT_GAME_FILE_FORMAT_H_
#define NOVADRIFT_GAME_FILE_FORMAT_H_

namespace game {

// Capacities: the largest game, and the registries.
inline constexpr int kMaxPlayers = 4;
inline constexpr int kMaxFleets = 19;
inline constexpr int kMaxPlanets = 900;
inline constexpr int kShipTypes = 7;
inline constexpr int kCallerSlots = 50;
inline constexpr int kGameSlots = 9;  // games one caller can be in
inline constexpr int kMaxGames = 10;

inline constexpr int kPlanetRecordSize = 48;
inline constexpr int kFleetRecordSize = 76;
inline constexpr int kKnowledgeRecordSize = 2;
inline constexpr int kCallerSlotSize = 132;
inline constexpr int kCallerRecordSize = 131;
inline constexpr int kReservedSize = 20;
inline constexpr int kNameSize = 20;

// The order in which a fleet record stores its seven ship counts, and the
// width of each count's field (R4).
inline constexpr int kStoredShipOrder[kShipTypes] = {0, 1, 2, 5, 3, 4, 6};
inline constexpr int kShipCountWidth = 4;

inline constexpr char kHeaderExtension[] = ".gax";
inline constexpr char kPlanetExtension[] = ".PLT";
inline constexpr char kFleetExtension[] = ".FLT";
inline constexpr char kKnowledgeExtension[] = ".VIS";
inline constexpr char kScoreExtension[] = ".scr";  // the last score board shown
inline constexpr char kEventExtension[] = ".evt";  // what happened, for the players away
inline constexpr char kOutcomeExtension[] = ".end";  // who won a finished game
inline constexpr char kGameLockExtension[] = ".loc";
inline constexpr char kNodeMarkerExtension[] = ".nod";
inline constexpr char kShipTableFile[] = "gal2.dat";
inline constexpr char kHandOffPrefix[] = "PLAYER";
inline constexpr char kHandOffExtension[] = ".ND";
inline constexpr char kCallerFile[] = "user.nd";
inline constexpr char kGamesFile[] = "games.nd";
inline constexpr char kGamesTempFile[] = "temp.nd";
inline constexpr char kOpenCounterFile[] = "open.fil";
inline constexpr char kJudgedFile[] = "judged.nd";

// The text of a free caller record's names and of a free player slot.
inline constexpr char kFreeName[] = "None";

}  // namespace game

#endif  // NOVADRIFT_GAME_FILE_FORMAT_H_
