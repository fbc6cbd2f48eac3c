"""One whole game, as two callers play it: Ann creates a galaxy in the lobby,
Bob joins it, and they take turns through the lobby and the turn program
until each has built fleets, settled a planet his fleets cleared of
defenses, and Bob's scout has caught up with Ann's fleets and attacked
them. The galaxy is random, so every plan is computed from the game files
at the start of the turn; every turn's result is checked against a model
of the game kept by the test (the whole planet, fleet and knowledge
tables), the files must load after every turn, and the score board at the
end must show what the files hold."""

import math
import os
import re
import sys
import time
import unittest
from fractions import Fraction

from door_folder import DoorFolder, door_sys_lines
import fleet_play as fp
from fleet_play import r

GAME = 1
FLEETS = 7            # fleets per player: key 3 of the configuration
PLANETS = 900         # key 9
SIZE = 100            # key 1
MAX_TURNS = 8         # each; the plan needs three to five
LOW_TECH = 4          # a target planet of at most this technology falls to a few destroyers
HOME = dict(tech=10, resources=20, defenses=1)

COLONY_SHIP = fp.ships_of(cl=1)
DESTROYER = fp.ships_of(de=1)
SCOUT = fp.ships_of(sc=1)


class Side:
    """A caller, his drop file, and the test's plan for his player slot."""

    def __init__(self, slot, name, empire):
        self.slot, self.name, self.empire = slot, name, empire
        self.drop = door_sys_lines(name=name)
        self.turns = 0
        self.home = None
        self.target = None       # the planet to settle
        self.colony = None       # the colony fleet's slot
        self.strikers = []       # fleet slots sent against the target
        self.chaser = None       # Bob's scout
        self.settled_on = None   # the turn the target was settled
        self.chase = None        # what the scout's attack did
        self.news = []           # the rows of "What happened since your last turn", turn by turn


def news_entries(rows):
    """The entries of news rows: an entry's day and its rows joined."""
    entries = []
    for row in rows:
        if row[:9].strip():
            entries.append(row[:9].strip() + " " + row[9:].strip())
        else:
            entries[-1] += " " + row.strip()
    return entries


def log(text):
    """With ND_VERBOSE set, the course of the game on standard error."""
    if os.environ.get("ND_VERBOSE"):
        sys.stderr.write(text + "\n")


def strength_text(war, percent):
    value = Fraction(war * percent, 100)
    if value.denominator == 1:
        return fp.nt(int(value))
    return (" " if value >= 0 else "") + str(float(value))


def choose_percent(war, defenses, resources):
    """The largest share whose hit cannot drive the defenses below
    -2 x resources (no collapse: the planet keeps its resources), with the
    strength fired; None when even 10 % could, or when the strength fired
    would be below 2 (its hit would always be 0)."""
    for percent in range(100, 0, -10):
        fired = round(Fraction(war * percent, 100))
        if fired <= defenses + 2 * resources + 1:
            return (percent, fired) if fired >= 2 else None
    return None


def clamp(value, limit):
    return max(-limit, min(limit, value))


class Turn:
    """One turn of one side, driven over the line, with the game as the test
    expects it after each step: `planets`, `fleets`, `known`."""

    def __init__(self, test, side, line, model):
        self.t, self.side, self.line = test, side, line
        self.header, self.planets, self.fleets, self.known = model
        self.slot = side.slot
        self.used = {}       # movement points spent this turn, per fleet
        self.shots = {}      # shots fired this turn, per fleet
        self.where = "ops"
        self.operating = None

    # --- the model -------------------------------------------------------------

    def fleet(self, f, player=None):
        return self.fleets[(player or self.slot, f)]

    def position(self, f, player=None):
        fl = self.fleet(f, player)
        return fl["x"], fl["y"], fl["z"]

    def place(self, n):
        p = self.planets[n]
        return p["x"], p["y"], p["z"]

    def left(self, f):
        return self.fleet(f)["move"] - self.used.get(f, 0)

    def set_ships(self, f, ships, player=None):
        fl = self.fleet(f, player)
        fl["ships"] = tuple(ships)
        fl["sensor"], fl["move"] = fp.recompute(ships, fl["tech"])

    # --- moving about the menus -------------------------------------------------

    def open_fleet(self, f):
        line = self.line
        if self.where == "menu" and self.operating == f:
            return
        if self.where == "ops":
            fp.fleet_list(line)
        elif self.where == "menu":
            line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, f)
        self.where, self.operating = "menu", f

    def to_ops(self):
        if self.where == "menu":
            self.line.key("q", fp.OPS_MENU)
        elif self.where == "list":
            self.line.enter("q", 2, fp.OPS_MENU)
        self.line.settle()
        self.where = "ops"

    def back(self):
        """After an operation: the fleet menu, or the list when the fleet is gone.
        A fleet the counter-fire destroyed says so, and the result stays until
        the player has read it."""
        seen = self.line.wait_any([fp.FLEET_MENU, fp.FLEET_QUESTION, fp.FLEET_LOST])
        if seen == fp.FLEET_LOST:
            self.line.wait(fp.PAUSE)
            self.line.settle()
            self.t.assertEqual(fp.FLEET_LOST, self.line.row(22))
            self.line.key("\r", fp.FLEET_QUESTION)
            seen = fp.FLEET_QUESTION
        self.line.settle()
        self.where = "menu" if seen == fp.FLEET_MENU else "list"
        if self.where == "menu":
            self.operating = int(self.line.row(18).split(":")[1].split()[0])

    # --- building -----------------------------------------------------------------

    def build(self, orders):
        """Each order (seven ship counts) becomes a fleet launched from the
        home planet, which the first launch list shows on a first turn."""
        line = self.line
        line.key("2", "How many ")
        launched = False
        for k, ships in enumerate(orders):
            if k > 0:
                line.key("y", "How many ")
            line.settle()
            slot = int(re.search(r"Building Fleet:\s*(\d+)", line.row(3)).group(1))
            for t in range(7):
                line.enter(str(ships[t]) if ships[t] else "", 3,
                           "How many " if t < 6 else "Is this order correct? (Y/N)")
            line.key("y", "Launch from:")
            line.settle()
            offered = [int(n) for n in re.findall(r"(\d+):\(\s*\d+\)", line.row(15))]
            if self.side.home is None:
                self.t.assertEqual(1, len(offered), line.dump())
                self.claim_home(offered[0])
            self.t.assertEqual(sorted(n for n in range(1, PLANETS + 1) if self.planets[n]["owner"] == self.slot),
                               offered)
            if launched:
                line.key("y", "Do you wish to build another Fleet? (")
            else:
                line.enter(str(self.side.home), 3, "Do you wish to build another Fleet? (")
            launched = True
            home = self.planets[self.side.home]
            fl = self.fleets[(self.slot, slot)]
            fl.update(x=home["x"], y=home["y"], z=home["z"], destination=0, tech=home["tech"])
            self.set_ships(slot, ships)
            yield slot
        line.key("n", fp.OPS_MENU)
        line.settle()

    def claim_home(self, n):
        """A first turn's home planet, as the launch list names it."""
        p = self.planets[n]
        self.t.assertEqual(0, p["owner"], "the home planet was someone's")
        p.update(HOME, owner=self.slot)
        self.known[(self.slot, n)] = 2
        self.side.home = n

    # --- fleet operations -----------------------------------------------------------

    def sweep(self, f):
        self.open_fleet(f)
        self.line.key("1", "Select type of object to sensor for Planets or Fleets (")
        self.line.key("p", fp.FLEET_MENU)
        self.line.settle()
        self.swept(f)

    def swept(self, f):
        """What a planet sweep from fleet `f` shows and marks."""
        at, sensor = self.position(f), self.fleet(f)["sensor"]
        self.t.assertTrue(self.line.row(1).startswith("Sensor Area (PLANETS) using Fleet-%s for Game #" % fp.nt(f)),
                          self.line.dump())
        entries = []
        for n in range(1, PLANETS + 1):
            d = fp.distance(at, self.place(n))
            if d <= sensor:
                entries.append(fp.planet_entry(n, self.planets[n], self.known[(self.slot, n)], d, self.slot))
                self.known[(self.slot, n)] = max(1, self.known[(self.slot, n)])
        # The rows that fit above the fleet menu.
        self.t.assertEqual(fp.entry_rows(entries)[:15], [row for row in self.line.rows(3, 17) if row][:15])

    def move_to_planet(self, f, n):
        line = self.line
        self.open_fleet(f)
        fl = self.fleet(f)
        line.key("3", "Enter type of Destination (")
        if fl["destination"]:
            line.key("p", "Do you wish to continue to")
            if fl["destination"] == n:
                # Taken, the fleet moves at once: the destination line it
                # prints is wiped before the door waits, as what follows shows.
                line.type("y")
            else:
                line.key("n", "Enter Destination:")
                line.enter(str(n), 3)
        else:
            line.key("p", "Enter Destination:")
            line.enter(str(n), 3)
        d, left = fp.distance(self.position(f), self.place(n)), self.left(f)
        fl["destination"] = n
        if left >= d:
            fl["x"], fl["y"], fl["z"] = self.place(n)
            self.used[f] = self.used.get(f, 0) + d
            self.known[(self.slot, n)] = 2
        else:
            line.wait("Fleet moved, however Destination not reached.")
            line.wait(fp.PAUSE)
            line.type("\r")
            fl["x"], fl["y"], fl["z"] = (c - (clamp(c - p, left)) for c, p in zip(self.position(f), self.place(n)))
            self.used[f] = fl["move"]
        line.wait(fp.FLEET_MENU)
        line.settle()
        self.swept(f)

    def manual(self, f, changes):
        """A move by hand; a change of -1 is made 0 (-1 is also what a
        time-out answers, and at the coordinate questions it ends the turn)."""
        changes = [0 if c == -1 else c for c in changes]
        line = self.line
        self.open_fleet(f)
        fl = self.fleet(f)
        line.key("3", "Enter type of Destination (")
        if fl["destination"]:
            line.key("p", "Do you wish to continue to")
            line.key("n", "Enter Destination:")
        else:
            line.key("p", "Enter Destination:")
        line.key("\r", "Coordinate (ie...+5,-10):")
        line.settle()
        self.t.assertEqual("Manual Movement: Present location - X:%s  Y:%s  Z:%s - Movement left:%s" %
                           tuple(fp.nt(v) for v in self.position(f) + (self.left(f),)), line.row(19))
        for k, change in enumerate(changes):
            line.enter(str(change), 3, "Coordinate (ie...+5,-10):" if k < 2 else fp.FLEET_MENU)
        line.settle()
        fl["x"], fl["y"], fl["z"] = (c + d for c, d in zip(self.position(f), changes))
        self.used[f] = self.used.get(f, 0) + max(abs(c) for c in changes)
        self.where, self.operating = "menu", f

    def move_to_fleet(self, f, player, g):
        line = self.line
        self.open_fleet(f)
        line.key("3", "Enter type of Destination (")
        line.key("f", "Enter Destination Player #: ")
        line.key(str(player), "Enter Destination Fleet #: ")
        line.enter(str(g), 2, fp.FLEET_MENU)
        line.settle()
        d = fp.distance(self.position(f), self.position(g, player))
        self.t.assertLessEqual(d, self.left(f))
        fl = self.fleet(f)
        fl["x"], fl["y"], fl["z"] = self.position(g, player)
        self.used[f] = self.used.get(f, 0) + d
        self.t.assertTrue(line.row(1).startswith("Scan Fleet using Fleet-%s for game #" % fp.nt(f)), line.dump())
        self.owner_row(line.row(3), player, ", Player #:")

    def attack_planet(self, f, n):
        """One shot at planet `n`, the destination of fleet `f`, at the
        largest share that cannot make it collapse; False when there is none."""
        line = self.line
        fl, planet = self.fleet(f), self.planets[n]
        war = fp.fleet_war(fl["ships"]) * fl["tech"] // max(planet["tech"], 1)
        choice = choose_percent(war, planet["defenses"], planet["resources"])
        if choice is None:
            return False
        percent, fired = choice
        self.open_fleet(f)
        line.key("6", "Select object you wish to attack (")
        line.key("p", "to abort.")
        line.settle()
        d = fp.distance(self.position(f), self.place(n))
        self.t.assertEqual("Attack Planet:%s using Fleet-%s for game # %d  Turn #%s" % (
            fp.nt(n), fp.nt(f), GAME, fp.nt(self.header["turns"][self.slot])), line.row(1))
        self.t.assertEqual(self.breakdown(n, d), line.row(4))
        before = line.row(4)
        self.t.assertEqual("Attacking fleet's war strength :%s at 100%%" % strength_text(war, 100), line.row(6))
        maximum = max(planet["tech"] ** 2, planet["tech"] * planet["defenses"]) // max(fl["tech"], 1)
        self.t.assertEqual("Planet's maximum war strength :" + fp.nt(maximum), line.row(7))
        for p in range(90, percent - 1, -10):
            line.key("l", "war strength :")
            line.wait("Press ")
        line.settle()
        self.t.assertEqual("Attacking fleet's war strength :%s at%s%%" % (strength_text(war, percent), r(percent, 4)),
                           line.row(6))
        line.type("f")
        fire_key = line.mark
        seen = line.wait_any(["Damage inflicted to your Fleet:", "The planet's defenses are down"])
        if seen != "Damage inflicted to your Fleet:":
            line.key(" ", "Damage inflicted to your Fleet:")   # no raid: the hit goes to the defenses
        self.back()
        # When the return fire destroys the fleet, the fleet list replaces
        # the results once the player has read them: they are read from what
        # was sent since the F, keys pressed after it included.
        latest, line.mark = line.mark, fire_key
        sent = line.arrived_plain()
        line.mark = latest
        hit_line = re.search(r"Damage inflicted by your Fleet: ?(-?\d+)", sent)
        counter_line = re.search(r"Damage inflicted to your Fleet: ?(-?\d+)", sent)
        self.t.assertTrue(hit_line and counter_line, sent)
        hit = int(hit_line.group(1))
        counter = int(counter_line.group(1))
        self.t.assertTrue(0 <= hit < fired and 0 <= counter < max(maximum, 1), (hit, fired, counter, maximum))
        for text in ("reduced to:", "Planet Destroyed!", "Raid"):
            self.t.assertNotIn(text, sent)   # no collapse, no raid
        log("  fleet %d fires %d at planet %d (%d %%): hit %d, back %d, defenses %d -> %d" % (
            f, fired, n, percent, hit, counter, planet["defenses"], planet["defenses"] - hit))
        planet["defenses"] -= hit
        self.known[(self.slot, n)] = 2
        self.t.assertIn(self.breakdown(n, d), sent)
        if self.where == "menu":
            self.t.assertEqual(["Damage inflicted by your Fleet:" + fp.nt(hit), "",
                                "Damage inflicted to your Fleet:" + fp.nt(counter)], line.rows(14, 16))
            # The breakdown is printed again over the one before.
            self.t.assertEqual(fp.overlay(before, self.breakdown(n, d)), line.row(4))
        self.set_ships(f, fp.loss_rule(fl["ships"], counter))
        self.shots[f] = self.shots.get(f, 0) + 1
        if self.shots[f] == 2:
            self.used[f] = fl["move"]
        self.t.assertEqual("fleet" if fl["sensor"] else "list", "fleet" if self.where == "menu" else "list")
        return True

    def owner_row(self, row, player, label):
        """"Fleet's owner: " with the empire name (the lobby pads it to 20
        characters) and the player's number."""
        self.t.assertTrue(row.startswith("Fleet's owner: " + self.header["empires"][player]), row)
        self.t.assertTrue(row.endswith(label + fp.nt(player)), row)

    def breakdown(self, n, d):
        p = self.planets[n]
        text = "Technology :%s  Defenses :%s  Resources :%s  Distance :%s" % (
            fp.nt(p["tech"]), fp.nt(p["defenses"]), fp.nt(p["resources"]), fp.nt(d))
        if p["defenses"] <= 0 or p["owner"] == self.slot:
            text += "  Bank:" + fp.nt(p["bank"])
        return text

    def attack_fleet(self, f, player, g):
        """Fleet `f` fires at full strength at fleet `g` of `player`."""
        line = self.line
        self.open_fleet(f)
        fl, target = self.fleet(f), self.fleet(g, player)
        line.key("6", "Select object you wish to attack (")
        line.key("f", "Player # : ")
        line.key(str(player), "Fleet # : ")
        line.enter(str(g), 2, "to abort.")
        line.settle()
        war = fp.fleet_war(fl["ships"]) * fl["tech"] // max(target["tech"], 1)
        self.owner_row(line.row(2), player, " Player #")
        self.t.assertEqual("".join(r(n, 4) + " " for n in target["ships"]) + "  " + r(target["tech"], 4) + " " +
                           r(target["destination"], 4), line.row(4))
        self.t.assertEqual("Attacking fleet's war strength :%s at 100%%" % strength_text(war, 100), line.row(6))
        line.key("f", "Fleets within 50 units:")
        self.back()
        before, back_fire = target["ships"], fp.fleet_war(target["ships"])
        possible = {fp.loss_rule(before, h) for h in range(max(war, 1))}
        if self.where == "menu":
            shown = tuple(int(v) for v in line.row(5).split()[:7])
            self.t.assertIn(shown, possible)
        else:
            # The attacker is gone: the fleet list has replaced the scan of
            # the target at once. A war strength of 1 hits for 0.
            self.t.assertEqual(1, len(possible), "the attacker was lost and its hit is not shown")
            shown = possible.pop()
            self.t.assertNotIn(" %2d {" % f, "\n".join(line.rows(3, 3 + FLEETS)))
        self.set_ships(g, shown, player)
        self.set_ships(f, fp.loss_rule(fl["ships"], back_fire))
        self.shots[f] = self.shots.get(f, 0) + 1
        return before, shown, war, back_fire


class WholeGameTest(unittest.TestCase):
    def setUp(self):
        self.folder = DoorFolder(seed=True)
        self.addCleanup(self.folder.cleanup)
        self.ann = Side(1, "Ann Caller", "Vega Dominion")
        self.bob = Side(2, "Bob Second", "Orion League")

    # --- the files ---------------------------------------------------------------------

    def read(self):
        path = self.folder.path
        header = fp.read_header(path, GAME)
        return (header, fp.read_planets(path, GAME, PLANETS), fp.read_fleets(path, GAME, 2, FLEETS),
                fp.read_knowledge(path, GAME, 2, PLANETS))

    def model_at_start(self, side):
        """The game as the turn about to start will hold it once loaded:
        the files, with a day's neutral growth when the turn begins a new day."""
        header, planets, fleets, known = self.read()
        turn = header["turns"][side.slot] + 1
        if turn != header["day"]:
            for n in range(1, PLANETS + 1):
                if planets[n]["owner"] <= 0:
                    planets[n] = fp.grow(planets[n])
        if turn > header["day"]:
            header["day"] += 1
        header["turns"][side.slot] = turn
        return header, planets, fleets, known

    def check_files(self, turn):
        """After a turn: the files load and hold what the turn did."""
        loaded = fp.game_check(self.folder.path, GAME)
        header, planets, fleets, known = self.read()
        self.assertEqual((turn.header["day"], turn.header["turns"][1:], time.strftime("%m-%d-%Y")),
                         (header["day"], header["turns"][1:], header["last"]))
        for n in range(1, PLANETS + 1):
            self.assertEqual(turn.planets[n], planets[n], "planet %d" % n)
        for key, expected in turn.fleets.items():
            got = fleets[key]
            if expected["sensor"] == 0 and got["sensor"] == 0:
                continue   # an empty slot; what it kept is not looked at
            self.assertEqual(expected, got, "fleet %r" % (key,))
        self.assertEqual({k: v for k, v in turn.known.items() if v}, {k: v for k, v in known.items() if v})
        # The library reads the same owned planets and fleets.
        owned = sorted(line for line in loaded.splitlines() if line.startswith("planet "))
        self.assertEqual(sorted("planet %d %d %d %d %d %d %d %d %d" % (
            n, p["x"], p["y"], p["z"], p["tech"], p["defenses"], p["resources"], p["owner"], p["bank"])
            for n, p in enumerate(planets) if n and p["owner"]), owned)
        listed = sorted(line for line in loaded.splitlines() if line.startswith("fleet "))
        self.assertEqual(sorted("fleet %d %d %s" % (p, f, " ".join(str(v) for v in (
            fl["x"], fl["y"], fl["z"], fl["sensor"], fl["move"], fl["destination"], fl["tech"]) + fl["ships"]))
            for (p, f), fl in fleets.items() if fl["sensor"]), listed)

    # --- a visit -----------------------------------------------------------------------

    def visit(self, side, first=False):
        self.folder.drop("DOOR.SYS", side.drop)
        return fp.arrive(self.folder, self, side.empire if first else None)

    def colonization(self, turn):
        """The report; the offer is expected exactly when the colony fleet
        stands at its target and the target's defenses are down."""
        side, line = turn.side, turn.line
        f = side.colony
        fl = turn.fleet(f) if f else None
        reported = bool(fl and fl["sensor"] > 0 and fl["ships"][fp.COLONY] > 0 and fl["destination"] > 0)
        expect, report = False, None
        if reported:
            n = fl["destination"]
            planet = turn.planets[n]
            report = "Fleet # %s Reports: %s" % (fp.nt(f), r(n, 3))
            if turn.position(f) != turn.place(n):
                report += " has not been reached yet."
            elif planet["owner"] == side.slot:
                report += " is already yours!"
            elif planet["defenses"] > 0:
                report += " Defenses greater than 0!"
            else:
                expect = True
                report += " Tech=%s, Def=%s, Res=%s" % (fp.nt(planet["tech"]), fp.nt(planet["defenses"]),
                                                        fp.nt(planet["resources"]))
        seen = line.wait_any(["Do you wish to colonize? (", "No planets ready for Colonization."])
        line.settle()
        self.assertEqual(expect, seen != "No planets ready for Colonization.", line.dump())
        if expect:
            self.assertEqual(report, line.row(2))
        else:
            # The closing line is printed over the report's first row.
            none = "No planets ready for Colonization."
            self.assertEqual(none + (report or "")[len(none):], line.row(2))
        if not expect:
            line.wait(fp.PAUSE)
            line.key("\r", fp.OPS_MENU)
            line.settle()
            return
        line.key("y", "Credits Remaining.")
        line.settle()
        turn.planets[side.target]["owner"] = side.slot
        ships = list(turn.fleet(f)["ships"])
        ships[fp.COLONY] -= 1
        turn.set_ships(f, ships)   # its only ship settled: the slot is free
        side.settled_on = side.turns
        log("  settled %d" % side.target)
        credits = sum(p["resources"] for p in turn.planets[1:] if p["owner"] == side.slot) - \
            turn.planets[side.target]["resources"]
        self.assertIn("%d Credits Remaining." % credits, line.row(21))
        line.key("n", fp.OPS_MENU)
        line.settle()

    # --- the plan ------------------------------------------------------------------------

    def pick_target(self, turn):
        """The planet to settle: unowned, within 12 units of home (the colony
        fleet's sensor range), with resources of 5 or more and little in
        its bank; the lowest technology first (it fights back least and
        gives the fleets the most war strength), then the nearest. A planet
        of high technology regrows its defenses faster than a handful of
        destroyers bring them down, so when every planet that near is one,
        a planet of low technology up to 20 units away goes first."""
        side, home = turn.side, turn.place(turn.side.home)
        others = {s.target for s in (self.ann, self.bob) if s.target}
        candidates = []
        for n in range(1, PLANETS + 1):
            p = turn.planets[n]
            d = fp.distance(home, turn.place(n))
            if n != side.home and n not in others and p["owner"] == 0 and p["x"] > 0 and 0 < d <= 20 and \
                    p["resources"] >= 5 and p["bank"] * 2 <= p["resources"]:
                low, near = p["tech"] <= LOW_TECH, d <= 12
                if low or near:
                    candidates.append(((not (low and near), not low, p["tech"], d), n))
        self.assertTrue(candidates, "no planet within 12 units of home %d" % side.home)
        side.target = min(candidates)[1]
        p = turn.planets[side.target]
        log("  home %d, target %d at %d: %r" % (side.home, side.target, min(candidates)[0][3], p))

    def needs_fire(self, turn):
        """The target's defenses are not yet low enough to stay at 0 or below
        through the neutral growth before the next colonization report."""
        p = turn.planets[turn.side.target]
        if p["owner"] == turn.side.slot:
            return False
        bank = p["bank"] + p["bank"] // 20
        return p["defenses"] > -(bank + p["resources"])

    def play(self, side):
        """One turn of `side`, from the caller's arrival in the lobby to the
        lobby again; the files checked after it."""
        first = side.turns == 0
        line = self.visit(side, first)
        if first and side is self.ann:
            fp.create_galaxy(line)
        elif first:
            line.type("4")          # join the game Ann created
        else:
            side.news.append(fp.play(line, GAME))
        fp.into_turn(line)
        side.turns += 1
        # The files as the turn program has just loaded them.
        turn = Turn(self, side, line, self.model_at_start(side))
        log("%s turn %d" % (side.empire, side.turns))
        self.colonization(turn)
        self.orders(turn)
        if turn.where != "ops":
            turn.to_ops()
        fp.end_turn(line)
        self.check_files(turn)
        return line, turn

    def orders(self, turn):
        side = turn.side
        credits = sum(p["resources"] for p in turn.planets[1:] if p["owner"] == side.slot)
        if side.turns == 1:
            # A first turn: a colony fleet and a destroyer, 15 + 5 credits.
            side.colony, striker = list(turn.build([COLONY_SHIP, DESTROYER]))
            side.strikers.append(striker)
            credits = sum(p["resources"] for p in turn.planets[1:] if p["owner"] == side.slot)
            self.assertEqual(HOME["resources"], credits)
            self.pick_target(turn)
        elif side.settled_on is None and self.needs_fire(turn):
            # More destroyers, one a fleet, into the free slots; Bob's first
            # scout goes after Ann's fleets.
            orders = []
            if side is self.bob and side.chaser is None:
                orders.append(SCOUT)
                credits -= 3
            free = [f for f in range(1, FLEETS + 1) if turn.fleet(f)["sensor"] == 0]
            orders += [DESTROYER] * min(credits // 5, len(free) - len(orders))
            if orders:
                built = list(turn.build(orders))
                if side is self.bob and side.chaser is None:
                    side.chaser = built.pop(0)
                side.strikers += built
        elif side is self.bob and side.chaser is None:
            side.chaser = list(turn.build([SCOUT]))[0]
        self.settle_target(turn)
        if side.chaser is not None and side.chase is None:
            self.chase(turn)

    def settle_target(self, turn):
        side = turn.side
        target = side.target
        f = side.colony
        if side.settled_on is None and f is not None and turn.fleet(f)["sensor"]:
            if turn.position(f) != turn.place(target):
                d = fp.distance(turn.position(f), turn.place(target))
                if turn.known[(side.slot, target)] == 0 and d > turn.fleet(f)["sensor"]:
                    # Not yet in sight: by hand towards it, as far as goes.
                    left = turn.left(f)
                    turn.manual(f, [clamp(p - c, left) for c, p in zip(turn.position(f), turn.place(target))])
                if turn.known[(side.slot, target)] == 0:
                    turn.sweep(f)
                if turn.left(f) > 0:
                    turn.move_to_planet(f, target)
        if side.settled_on is not None:
            return
        for f in list(side.strikers):
            if not turn.fleet(f)["sensor"] or not self.needs_fire(turn):
                continue
            if turn.fleet(f)["destination"] != target or turn.position(f) != turn.place(target):
                if turn.known[(side.slot, target)] == 0:
                    turn.sweep(f)
                turn.move_to_planet(f, target)
            # A target further than a turn's move is fired at once the fleet is there.
            while self.needs_fire(turn) and turn.fleet(f)["sensor"] and turn.position(f) == turn.place(target):
                moved = turn.used.get(f, 0) > 0
                if turn.shots.get(f, 0) >= (1 if moved else 2):
                    break
                if not turn.attack_planet(f, target):
                    break

    def chase(self, turn):
        """Bob's scout: by hand towards Ann's nearest fleet, and once that is
        within its reach, onto it and an attack."""
        f = turn.side.chaser
        if not turn.fleet(f)["sensor"]:
            return
        at = turn.position(f)
        # Ann's nearest fleet, one that fires back first.
        prey = [(fp.distance(at, turn.position(g, 1)), fp.fleet_war(turn.fleet(g, 1)["ships"]) == 0, g)
                for g in range(1, FLEETS + 1) if turn.fleet(g, 1)["sensor"]]
        self.assertTrue(prey, "Ann has no fleet left to chase")
        d, _, g = min(prey)
        if d > turn.left(f):
            left = turn.left(f)
            turn.manual(f, [clamp(p - c, left) for c, p in zip(at, turn.position(g, 1))])
            return
        turn.move_to_fleet(f, 1, g)
        before, after, war, back_fire = turn.attack_fleet(f, 1, g)
        log("  scout attacks fleet %d: %r" % (g, turn.fleet(g, 1)["ships"]))
        turn.side.chase = dict(fleet=g, before=before, after=after, war=war, back_fire=back_fire,
                               survived=turn.fleet(f)["sensor"] > 0, sensor=turn.fleet(f)["sensor"])

    # --- the score board --------------------------------------------------------------

    def expected_scores(self):
        header, planets, fleets, known = self.read()
        rows = []
        for p in (1, 2):
            own = [pl for pl in planets[1:] if pl["owner"] == p]
            worth = Fraction(0)
            for pl in own:
                worth = math.floor(worth + 10 + Fraction(pl["defenses"], 2) + Fraction(pl["bank"], 2))
            for f in range(1, FLEETS + 1):
                fl = fleets[(p, f)]
                if fl["sensor"] == 0:
                    continue
                s = fl["ships"]
                worth = math.floor(worth + 2 * s[0] + Fraction(15, 2) * s[6] +
                                   Fraction(5, 2) * s[5])
                worth += s[3] + s[2] + 5 * s[4]
            credits = sum(pl["resources"] for pl in own)
            tech = max([pl["tech"] for pl in own] or [0])
            rows.append((header["empires"][p][:20].ljust(20) + "   " + r(header["turns"][p], 4) + " " * 9 +
                         r(len(own), 4) + " " * 9 + r(tech, 4) + " " * 9 + r(credits, 4) + " " * 5 +
                         r(int(worth), 6)).rstrip())
        return rows, header, planets

    def chase_news(self, chase):
        """What Ann reads of the scout's attack on her fleet: it hit for 0."""
        text = "Orion League (player 2) attacked your fleet #%s: it lost no ships." % fp.nt(chase["fleet"])
        if chase["back_fire"] == 0:
            return text
        survivors = fp.loss_rule(SCOUT, chase["back_fire"])
        if not any(survivors):
            return text + " It fired back and destroyed the attacking fleet."
        left = ", ".join("%d %s" % (n, fp.SHIPS[t].name.strip()) for t, n in enumerate(survivors) if n)
        return text + " It fired back; the attacking fleet has %s left." % left

    # --- the game ------------------------------------------------------------------------

    def test_two_callers_play_a_game(self):
        ann, bob = self.ann, self.bob
        order = [ann, bob] * MAX_TURNS
        line = None
        for side in order:
            if ann.settled_on and bob.settled_on and bob.chase is not None:
                break
            if line is not None:
                self.assertEqual(0, fp.leave(line))
            line, turn = self.play(side)
        self.assertTrue(ann.settled_on and bob.settled_on and bob.chase,
                        "the game did not get there in %d turns each" % MAX_TURNS)
        # Ann's second turn told her of Bob's join, once, and a turn of hers
        # after the scout's attack told her of it; the fleets fought over
        # neutral planets, news for nobody. Bob, who joined and attacked,
        # was told nothing.
        self.assertEqual(["Day 1: Orion League joined the game as player 2."], news_entries(ann.news[0]))
        later = [entry for rows in ann.news[1:] for entry in news_entries(rows)]
        self.assertIn([entry.split(":", 1)[1].strip() for entry in later], ([], [self.chase_news(bob.chase)]))
        self.assertEqual([[]] * len(bob.news), bob.news)

        # Each settled the planet his fleets cleared; homes stay their own.
        header, planets, fleets, known = self.read()
        for side in (ann, bob):
            self.assertEqual(side.slot, planets[side.home]["owner"])
            self.assertEqual(side.slot, planets[side.target]["owner"])
            self.assertLessEqual(planets[side.target]["defenses"], 0)
        # The scout caught one of Ann's fleets: its war strength of 1 hits
        # for 0 and left her ships as they were; it took the return fire of
        # the fleet's whole war value.
        chase = bob.chase
        self.assertEqual(1, chase["war"])
        self.assertEqual(chase["before"], chase["after"])
        survivors = fp.loss_rule(SCOUT, chase["back_fire"])
        self.assertEqual(any(survivors), chase["survived"])
        self.assertEqual(fp.recompute(survivors, 10)[0], chase["sensor"])   # the files said so after that turn

        # The score board, from the lobby the last caller is back in.
        rows, header, planets = self.expected_scores()
        line.key("5", "Enter game # to view score of: (")
        line.enter("1", 3, fp.PAUSE, timeout=10)
        line.settle()
        for row in rows:
            self.assertIsNotNone(line.find(row), "%r\n%s" % (row, line.dump()))
        self.assertIsNotNone(line.find("Victory Condition - Victory Points:  9999"), line.dump())
        self.assertIsNone(line.find("Won by:"))
        self.assertIsNotNone(line.find("Top Scores for Nova Drift"))
        self.assertIsNotNone(line.find("Game #: 1"))
        line.key("\r", fp.LOBBY_PROMPT)
        self.assertEqual(0, fp.leave(line))


if __name__ == "__main__":
    unittest.main()
