"""Playing turns over the line, for the fleet scenarios and the whole game:
a caller's visit to the lobby and a turn of the turn program driven key by
key, the game files read back from their layouts, and the rules the tests
compute their expectations with (number texts, colour markup as the caller
sees it, the ship table, a fleet's sensor and move, the loss rule, neutral
growth and the score board's figures)."""

import csv
import os
import re
import subprocess

from caller import Caller, program
from door_folder import DATA
import galaxy_fixture as gf

ND1 = program("nd1")
GAME_CHECK = program("game_check")

MARKUP = "@^|{}~`"


# --- Texts as the caller sees them ---------------------------------------------


def plain(text):
    """`text` as the screen shows it: every markup character that has a
    later partner is dropped together with that partner; one without a
    partner stays."""
    chars = list(text)
    i = 0
    while i < len(chars):
        c = chars[i]
        if c in MARKUP:
            try:
                j = chars.index(c, i + 1)
            except ValueError:
                j = -1
            if j > 0:
                del chars[j]
                del chars[i]
                continue
        i += 1
    return "".join(chars)


def nt(value):
    """Number text: a blank before a value that is not negative."""
    return (" " if value >= 0 else "") + str(value)


def r(value, width):
    """`value` right-aligned in `width`; a wider number loses its leading characters."""
    return (" " * width + nt(value))[-width:]


def tech_text(tech):
    return (r(tech, 4) + ".0")[-4:]


def overlay(old, new):
    """A row after `new` is printed from column 1 over `old` without
    clearing it: what is longer in the old text still shows."""
    return (new + old[len(new):]).rstrip()


def round_even(x):
    return int(round(x))


def fleet_line(f, at, left, mark, ships, destination, tech, sensor, move):
    """A fleet's line of the fleet list as the caller sees it; `mark` is
    the fire mark ("  ", " *" or " !")."""
    text = (nt(f)[-2:] + " {" + " ".join(r(v, 4) for v in at) + "{" + "    |" + r(max(left, 0), 3) + "|" +
            "^" + mark + "^@" + "".join("    ." if n == 0 else r(n, 5) for n in ships) + "@  `" +
            r(destination, 3) + "`" + " ~" + tech_text(tech) + "~" + " {" + r(sensor, 3) + "{ |" + r(move, 3) + "|")
    return plain(text).rstrip()


def planet_entry(n, planet, known, dist, player):
    """A planet's entry in a sweep or the galaxy log, as the caller sees it."""
    text = r(n, 3) + " " + " ".join(r(planet[k], 3) for k in ("x", "y", "z"))
    if known < 2:
        text += " " * 12
    else:
        text += " " + " ".join(r(planet[k], 3) for k in ("tech", "resources", "defenses"))
    text += " " + r(dist, 3)
    if known < 2 or planet["owner"] == 0:
        return text + " "
    return text + ("*" if planet["owner"] == player else nt(planet["owner"])[-1])


def entry_rows(entries):
    """Entries two to a row, six blanks between them."""
    return [(entries[k] + ("      " + entries[k + 1] if k + 1 < len(entries) else "")).rstrip()
            for k in range(0, len(entries), 2)]


# --- The ship table ----------------------------------------------------------------


class ShipType:
    def __init__(self, cost, defense, name, move, sensor, war):
        self.cost, self.defense, self.name = cost, defense, name
        self.move, self.sensor, self.war = move, sensor, war


def ship_table(path=os.path.join(DATA, "gal2.dat")):
    with open(path, newline="", encoding="cp437") as f:
        items = [item for row in csv.reader(f) for item in row]
    types = []
    for t in range(7):
        cost, defense, name, move, sensor, war = items[t * 6:t * 6 + 6]
        types.append(ShipType(int(cost), int(defense), name, int(move), int(sensor), int(war)))
    return types


SHIPS = ship_table()
COLONY = 4
DREADNAUGHT = 6


def ships_of(**counts):
    """Seven ship counts from names: ships_of(de=2, cl=1)."""
    order = ("ex", "sc", "de", "es", "cl", "bc", "dn")
    return tuple(counts.get(k, 0) for k in order)


def recompute(ships, tech):
    """(sensor, move) of a fleet with these ships built at `tech`."""
    sensor = move = 0
    for t in range(6, -1, -1):
        if ships[t] > 0:
            sensor = SHIPS[t].sensor
    if ships[COLONY] > 0 and ships[0] == 0:
        sensor = SHIPS[COLONY].sensor
    for t in range(7):
        if ships[t] > 0:
            move = SHIPS[t].move
    if sensor > 0:
        bonus = tech // 5 - 2
        sensor += bonus
        move += bonus
    return sensor, move


def fleet(x, y, z, ships, tech, destination=0):
    """A fleet record whose sensor and move follow from its ships."""
    sensor, move = recompute(ships, tech)
    return gf.fleet_record(x, y, z, sensor=sensor, move=move, destination=destination, tech=tech, ships=ships)


def loss_rule(ships, damage):
    """The ships left after `damage` against them."""
    left = list(ships)
    for t in range(7):
        while left[t] > 0 and SHIPS[t].defense <= damage:
            left[t] -= 1
            damage -= SHIPS[t].defense
    return tuple(left)


def fleet_war(ships):
    return sum(n * SHIPS[t].war for t, n in enumerate(ships))


def distance(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))


def grow(p):
    """A neutral planet after one game day (a copy)."""
    p = dict(p)
    p["bank"] += p["bank"] // 20
    if p["defenses"] < 0:
        p["defenses"] += p["bank"]
        p["bank"] = 0
        if p["defenses"] < 0:
            p["defenses"] += p["resources"]
            return p
    p["bank"] += p["resources"]
    if p["defenses"] <= p["tech"]:
        p["defenses"] += p["bank"]
        p["bank"] = 0
    elif p["bank"] >= p["tech"] + 1:
        p["tech"] += 1
        p["bank"] -= p["tech"]
    elif p["bank"] >= p["resources"] + 1:
        p["resources"] += 1
        p["bank"] -= p["resources"]
    return p


# --- Game files ----------------------------------------------------------------------


def read_header(folder, game):
    lines = gf.read(folder, "%d.gax" % game).split("\r\n")
    nums = [int(lines[i].split()[0]) for i in range(7)]
    h = dict(players=nums[0], size=nums[1], fleets=nums[2], planets=nums[3], day=nums[4], vtype=nums[5],
             target=nums[6], last=lines[7], empires=[None], turns=[None])
    for p in range(nums[0]):
        h["empires"].append(lines[8 + 2 * p].strip())
        h["turns"].append(int(lines[9 + 2 * p].split()[0]))
    return h


def read_planets(folder, game, count):
    """Planets 1..count (index 0 unused)."""
    text = gf.read(folder, "%d.PLT" % game)
    return [None] + [gf.parse_planet(text[n * 48:(n + 1) * 48]) for n in range(count)]


def parse_fleet(record):
    def num(a):
        text = record[a:a + 4].strip()
        return int(text) if text else 0
    stored = [num(28 + 4 * k) for k in range(7)]
    ships = [0] * 7
    for k, t in enumerate(gf.SHIP_ORDER):
        ships[t] = stored[k]
    return dict(x=num(0), y=num(4), z=num(8), sensor=num(12), move=num(16), destination=num(20), tech=num(24),
                ships=tuple(ships))


def read_fleets(folder, game, players, per_player):
    text = gf.read(folder, "%d.FLT" % game)
    fleets = {}
    for p in range(1, players + 1):
        for f in range(1, per_player + 1):
            k = (p - 1) * per_player + f - 1
            fleets[(p, f)] = parse_fleet(text[k * 76:(k + 1) * 76].ljust(76))
    return fleets


def read_knowledge(folder, game, players, planets):
    text = gf.read(folder, "%d.VIS" % game)
    known = {}
    for p in range(1, players + 1):
        for n in range(1, planets + 1):
            k = (p - 1) * planets + n - 1
            field = text[k * 2:k * 2 + 2].strip()
            known[(p, n)] = int(field) if field else 0
    return known


def game_check(folder, game):
    """What the game library loads from the game's files; fails the test
    (AssertionError) when they do not load."""
    run = subprocess.run([GAME_CHECK, folder, str(game)], capture_output=True, text=True, timeout=20)
    if run.returncode != 0:
        raise AssertionError("game %d does not load: %s" % (game, run.stderr))
    return run.stdout


def write_game(folder, game_no, header, planets, fleets, per_player, players, planet_count, knowledge=None,
               filler=(90, 90, 90)):
    """A whole game: `planets` the first planet records, the rest unowned
    fillers at `filler`; `fleets` {(player, fleet): record}; `knowledge`
    {(player, planet): value}, everything else unknown."""
    base = str(game_no)
    gf.write(folder, base + ".gax", header)
    records = list(planets) + [gf.planet_record(*filler, 1, 1, 1, 0, 0)] * (planet_count - len(planets))
    gf.write(folder, base + ".PLT", "".join(records))
    flt = ""
    for p in range(1, players + 1):
        for f in range(1, per_player + 1):
            flt += fleets.get((p, f), " " * 76)
    gf.write(folder, base + ".FLT", flt)
    knowledge = knowledge or {}
    gf.write(folder, base + ".VIS", "".join(gf.left(knowledge.get((p, n), 0), 2)
                                           for p in range(1, players + 1) for n in range(1, planet_count + 1)))


# --- The caller's side ---------------------------------------------------------------


class Line:
    """A caller's visit: the door over a socket, the screen read by pyte.
    Each `type` sets a mark; `wait` looks only at what arrived after it, so
    a text left on the screen from before never answers a wait.

    `caller`, when given, is the caller's end of a door started some other
    way: anything with Caller's `raw`, `type`, `wait_for`, `settle`, `row`,
    `find`, `dump` and `stop`, whose bytes are in `encoding`."""

    def __init__(self, folder, test=None, caller=None, encoding="cp437"):
        self.c = caller or Caller([ND1, folder.config], cwd=folder.path)
        self.encoding = encoding
        if test is not None:
            test.addCleanup(self.c.stop)
        self.mark = 0

    # typing
    def type(self, keys):
        self.mark = len(self.c.raw)
        self.c.type(keys)

    def key(self, key, until, timeout=8):
        """One key, then waits for `until` to arrive."""
        self.type(key)
        self.wait(until, timeout)

    def enter(self, text, length, until=None, timeout=8):
        """An answer of a number prompt of `length` characters and its ENTER,
        as callers type it: a full answer ends the prompt by itself, and the
        ENTER after it goes with it, never to the next prompt."""
        assert len(text) <= length, "%r is longer than its prompt takes" % text
        self.type(text + "\r")
        if until:
            self.wait(until, timeout)

    # reading
    def arrived(self):
        return bytes(self.c.raw[self.mark:]).decode(self.encoding, errors="replace")

    def arrived_plain(self):
        """What arrived after the last key with the terminal's control
        sequences taken out: the texts as printed, one after the other,
        also those a later screen has covered."""
        return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", self.drawn()).replace("\b", "")

    def drawn(self):
        """What arrived after the last key, a cursor step forward written as
        the blanks it passes: the door leaves out blanks the caller's screen
        already shows, so a text is looked for without its blanks at either end."""
        return re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), self.arrived())

    def shows(self, text):
        return text.strip(" ") in self.drawn()

    def wait(self, text, timeout=8):
        self.c.wait_for(lambda: self.shows(text), timeout, "%r after the last key" % text)

    def wait_any(self, texts, timeout=8):
        self.c.wait_for(lambda: any(self.shows(t) for t in texts), timeout, "one of %r" % (texts,))
        return next(t for t in texts if self.shows(t))

    def settle(self, quiet=0.15):
        self.c.settle(quiet)

    def row(self, n):
        return self.c.row(n)

    def rows(self, first, last):
        return [self.c.row(n) for n in range(first, last + 1)]

    def find(self, text):
        return self.c.find(text)

    def dump(self):
        return self.c.dump()

    def stop(self):
        self.c.stop()


# Texts that tell where the turn stands (printed without markup inside).
LOBBY = "Nova Drift game status:"
LOBBY_PROMPT = "Selection: "
OPS_MENU = "Nova Drift Operations Menu"
FLEET_QUESTION = "Select a fleet operate ("
FLEET_MENU = "Selection:" + " " * 55
PAUSE = "to Continue"
FLEET_LOST = "Your fleet was destroyed!"


def arrive(folder, test, empire=None, line=None):
    """A caller starts the lobby (on `line`, else over a socket): no hints;
    a new caller names an empire. Ends at the lobby's selection prompt."""
    line = line or Line(folder, test)
    line.wait("Do you wish to read the ", timeout=10)
    if empire:
        line.key("n", "Enter the name of your Empire:")
        line.key(empire + "\r", LOBBY_PROMPT)
    else:
        line.key("n", LOBBY_PROMPT)
    line.settle()
    return line


def create_galaxy(line):
    """Lobby key 3: a galaxy of 100 x 100 x 100 with 900 planets, 7 fleets
    a player and 9999 victory points to win."""
    line.key("3", "Select # of players desired")
    line.key("2", "Select Galaxy dimensions")
    line.key("1", "Select # of Fleets")
    line.key("3", "Select # of Planets")
    line.key("9", "Select the Victory Condition needed to Win the game")
    line.key("1", "Enter amount of Victory Points")
    line.key("9999\r", "Do you wish to change any of your selections")
    line.type("n")


def into_turn(line):
    """Through the hints of a first turn to the colonization report."""
    while True:
        seen = line.wait_any(["Colonization Report", PAUSE], timeout=20)
        if seen == "Colonization Report":
            return
        line.type("\r")


NEWS = "What happened since your last turn"


def play(line, game=1):
    """Lobby key 2 and the game number: up to the colonization report,
    through the pages of what happened since the last turn when there is
    news. Returns the rows of those pages (none without news)."""
    line.key("2", "Enter game # to play:")
    line.enter(str(game), 3)
    news = []
    while True:
        seen = line.wait_any(["Colonization Report", "to continue the list.", PAUSE], timeout=12)
        if seen == "Colonization Report":
            return news
        line.settle()
        assert line.row(1).strip() == NEWS, line.dump()
        news += [row for row in line.rows(3, 21) if row]
        line.type("y" if seen == "to continue the list." else "\r")


def report_to_menu(line):
    """From a colonization report without offers to the operations menu."""
    line.wait("No planets ready for Colonization.")
    line.wait(PAUSE)
    line.key("\r", OPS_MENU)
    line.settle()


def fleet_list(line):
    """Operations menu key 3: the fleet list, up to its question."""
    line.key("3", FLEET_QUESTION)
    line.settle()


def choose_fleet(line, f):
    """At the fleet list's question: fleet `f`, up to its menu."""
    line.enter(str(f), 2, FLEET_MENU)
    line.settle()


def fleet_menu_key(line, key, until):
    line.key(key, until)


def scan(line, kind, number, until=FLEET_MENU):
    """Fleet menu key 2: scans planet `number` (`kind` "p") or fleet
    `number` of player `kind` (a digit)."""
    line.key("2", "Select type of object to Scan:  Planets or Fleets (")
    if kind == "p":
        line.key("p", "Enter Planet to Scan: ")
        line.enter(str(number), 3, until)
    else:
        line.key("f", "Player #: ")
        line.key(kind, "Fleet #: ")
        line.enter(str(number), 2, until)
    line.settle()


def attack_fleet(line, player, fleet, until="to abort."):
    """Fleet menu key 6 at fleet `fleet` of `player`, up to the war screen."""
    line.key("6", "Select object you wish to attack (")
    line.key("f", "Player # : ")
    line.key(str(player), "Fleet # : ")
    line.enter(str(fleet), 2, until)
    line.settle()


# The end-of-game screen's title ("Nova Drift: game 1 is over.").
GAME_OVER = " is over."


def end_turn(line, first="q"):
    """From the fleet menu or the operations menu: Q until the turn is
    saved and the lobby is back, Y to every warning. From the fleet list's
    question the first key is "q\r"."""
    line.type(first)
    while True:
        seen = line.wait_any([LOBBY, "this turn anyway?", OPS_MENU, GAME_OVER], timeout=15)
        if seen == GAME_OVER:
            # The turn won the game: its end, once, on the way to the lobby.
            line.c.wait_for(lambda: line.c.find("to Continue") is not None, 10, "the pause under the end of the game")
            line.settle()
            line.type("\r")
            line.wait(LOBBY_PROMPT, timeout=10)
            line.settle()
            return
        if seen == LOBBY:
            line.wait(LOBBY_PROMPT, timeout=10)
            line.settle()
            return
        if seen == OPS_MENU:
            line.settle()
            line.type("q")
            continue
        line.settle(0.1)
        line.type("y")


def leave(line):
    """Q at the lobby: the door ends."""
    line.type("q")
    code = line.c.wait_exit(timeout=10)
    line.stop()
    return code
