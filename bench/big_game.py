"""The largest game for the benchmarks: 900 planets, 4 players with 19
fleets each, the caller (Ann Caller, slot 1) knowing 300 planets; one turn
played by everyone on an earlier day, so a turn brings no neutral growth.
Driven over a socket as a BBS starts the door (tests/caller.py), the turn
played with the keys of tests/fleet_play.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from door_folder import DoorFolder, door_sys_lines  # noqa: E402
import fleet_play as fp  # noqa: E402
import galaxy_fixture as gf  # noqa: E402

PLAYERS = 4
FLEETS = 19
PLANETS = 900
EMPIRES = ("Vega Dominion", "Orion League", "Lyra Compact", "Draco Reach")
CALLERS = ("Ann Caller", "Bob Second", "Cy Third", "Di Fourth")


def make_folder(graphics="GR"):
    """`graphics` "NG": the drop file says the caller's terminal takes no ANSI."""
    folder = DoorFolder(seed=True, drop_lines=door_sys_lines(graphics=graphics))
    write_game(folder.path, 1)
    gf.write(folder.path, "games.nd", gf.games_text([(1, PLAYERS, PLAYERS)]))
    gf.write_callers(folder.path, [(c, e, [(1, i + 1)]) for i, (c, e) in enumerate(zip(CALLERS, EMPIRES))])
    return folder


def write_game(path, game_no):
    """Game `game_no` of the largest shape in the folder `path` (its players
    are in no registry: the caller writes games.nd and user.nd)."""
    header = gf.header_text(PLAYERS, 100, FLEETS, PLANETS, 2, 1, 9999, "01-01-2020",
                            [(e, 1) for e in EMPIRES])
    planets = []
    for n in range(1, PLANETS + 1):
        owner = n if n <= PLAYERS else 0
        planets.append(gf.planet_record(n * 7 % 99 + 1, n * 11 % 99 + 1, n * 13 % 99 + 1, n % 16 + 1,
                                        n % 9, n % 20 + 1, owner, 0))
    fleets = {(p, f): fp.fleet(10 * p + f, 10 * p + f, 10 * p + f, fp.ships_of(sc=1, de=f % 3, es=1), 10)
              for p in range(1, PLAYERS + 1) for f in range(1, FLEETS + 1)}
    knowledge = {(1, n): 1 + n % 2 for n in range(1, 301)}
    fp.write_game(path, game_no, header, planets, fleets, FLEETS, PLAYERS, PLANETS, knowledge)


def program(build, name):
    return os.path.abspath(os.path.join(build, name))
