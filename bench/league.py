"""A self-play league: bots of five strategies play whole games of Nova Drift
through nd1 and nd2 as callers do (one door process per visit, over a
socket, through the lobby), several games at once, each in its own folder.
After every game day the files are checked and the score board is read
the way a caller reads it (lobby key 5, its "Won by:" line, and the status
screen's "Finished Games:" row). At the end it prints, per victory type and
galaxy, the days to a winner, the share of games finished by day 60, the
wins per strategy and per seat, and the targets met or not.

    python3 bench/league.py [--games N] [--jobs 8] [--days 60] [--players 2,3,4]
                            [--planets 100,300] [--build build] [--seed S]

The bots plan from the game files at the start of each visit (what the
player could have read off his screens over the game, and a little more:
they see every planet's values) and then type their turn key by key.
"""

import argparse
import collections
import itertools
import multiprocessing
import os
import random
import re
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))

STRATEGIES = ("expand", "economy", "raid", "turtle", "trick")
VICTORY_NAMES = {1: "victory points", 2: "planets", 3: "credits/day", 4: "turns"}
HOME_INCOME = 20


def load_modules(build):
    os.environ["ND_BUILD"] = os.path.abspath(build)
    global fp, gf, DoorFolder, door_sys_lines, write_lines
    import fleet_play as fp_mod
    import galaxy_fixture as gf_mod
    from door_folder import DoorFolder as DF, door_sys_lines as dsl, write_lines as wl
    fp, gf, DoorFolder, door_sys_lines, write_lines = fp_mod, gf_mod, DF, dsl, wl


# --- Rules the bots plan with ----------------------------------------------------------


def raise_cost(now, to):
    """Resources or technology from `now` to `to`: every level on the way, and `now` once more."""
    return sum(range(now + 1, to + 1)) + now


def dist(a, b):
    return max(abs(a["x"] - b["x"]), abs(a["y"] - b["y"]), abs(a["z"] - b["z"]))


def one_ship_worth(t):
    """A fleet of one ship of type `t` on the score board: its ship's worth."""
    return (2, 0, 1, 1, 5, 2.5, 7.5)[t]


class View:
    """The game as the bot reads it at the start of a visit."""

    def __init__(self, folder, game, slot):
        self.h = fp.read_header(folder, game)
        h = self.h
        self.slot = slot
        self.planets = fp.read_planets(folder, game, h["planets"])
        self.fleets = fp.read_fleets(folder, game, h["players"], h["fleets"])
        self.known = fp.read_knowledge(folder, game, h["players"], h["planets"])
        self.mine = [n for n in range(1, h["planets"] + 1)
                     if self.planets[n]["owner"] == slot and self.planets[n]["x"] >= 0]
        self.own_fleets = {f: fl for (p, f), fl in self.fleets.items() if p == slot and fl["sensor"] != 0}
        self.free_slots = [f for f in range(1, h["fleets"] + 1) if self.fleets[(slot, f)]["sensor"] <= 0]
        self.income = sum(self.planets[n]["resources"] for n in self.mine)
        self.banked = sum(self.planets[n]["bank"] for n in self.mine)

    def home(self):
        """The planet fleets are launched from: the own planet of the highest tech."""
        able = [n for n in self.mine if self.planets[n]["tech"] >= 5]
        return max(able, key=lambda n: (self.planets[n]["tech"], -n)) if able else None


# --- The caller's keys -------------------------------------------------------------------


class Visit:
    """One caller's visit: nd1 started on the game folder with his drop file."""

    def __init__(self, folder, caller):
        write_lines(folder.drop_path, door_sys_lines(name=caller))
        self.line = fp.Line(folder)
        self.events = []

    def arrive(self, empire):
        line = self.line
        line.wait("Do you wish to read the ", timeout=20)
        line.type("n")
        seen = line.wait_any(["Enter the name of your Empire:", fp.LOBBY_PROMPT, fp.GAME_OVER], timeout=20)
        if seen == fp.GAME_OVER:
            # a game of his ended since his last call: its end, once
            line.c.wait_for(lambda: line.c.find("to Continue") is not None, 10, "the pause under the end")
            line.settle(0.05)
            line.type("\r")
            seen = line.wait_any([fp.LOBBY_PROMPT], timeout=20)
        if seen != fp.LOBBY_PROMPT:
            line.key(empire + "\r", fp.LOBBY_PROMPT, timeout=20)
        line.settle(0.05)

    def leave(self):
        self.line.type("q")
        try:
            self.line.c.wait_exit(timeout=15)
        finally:
            self.line.stop()

    def create(self, players, size, fleets, planets, vtype, target):
        line = self.line
        line.key("3", "Select # of players desired")
        line.key(str(players), "Select Galaxy dimensions")
        line.key(str((size - 50) // 50), "Select # of Fleets")
        line.key(str((fleets - 1) // 2), "Select # of Planets")
        line.key(str(planets // 100), "Select the Victory Condition needed to Win the game")
        line.key(str(vtype), "Enter ")
        line.key(str(target) + "\r", "Do you wish to change any of your selections")
        line.type("n")

    def join(self):
        self.line.type("4")

    def play(self, game):
        self.line.key("2", "Enter game # to play:", timeout=20)
        self.line.enter(str(game), 3)

    def score(self, game):
        """Lobby key 5: the name after "Won by:", or None; and whether the
        status screen lists the game under "Finished Games:"."""
        line = self.line
        line.key("5", "Enter game # to view score of:", timeout=20)
        line.enter(str(game), 3, fp.PAUSE, timeout=20)
        line.settle(0.05)
        text, self.board = "", []
        while True:
            # the board of a game of four with a winner runs over a page
            text += line.arrived_plain()
            for row in range(1, 24):
                m = re.match(r"(.{20})\s+(\d+)\s+(\d+)\s+(\d+)\s+(-?\d+)\s+(-?\d+)\s*$", line.row(row))
                if m and m.group(1).strip() not in [b[0] for b in self.board]:
                    self.board.append([m.group(1).strip()] + [int(m.group(k)) for k in range(2, 7)])
            line.type("\r")
            if line.wait_any([fp.LOBBY_PROMPT, fp.PAUSE], timeout=20) == fp.LOBBY_PROMPT:
                break
            line.settle(0.05)
        m = re.search(r"Won by:([^\r\n]{0,20})", text)
        won = re.split(r"\s\s|[^ -~]", m.group(1))[0].strip() if m else None
        line.settle(0.05)
        finished = False
        for row in range(1, 24):
            r = line.row(row)
            if r.startswith("Finished Games:"):
                finished = str(game) in re.findall(r"\d+", r)
        return won, finished

    # --- the turn ---------------------------------------------------------------

    def to_report(self):
        """Through the hints of a first turn; then the colonization report:
        every offer taken. Ends at the operations menu or the planets screen."""
        line = self.line
        while True:
            seen = line.wait_any(["Do you wish to modify any of your planets?", "Do you wish to colonize?",
                                  "No planets ready for Colonization.", fp.PAUSE], timeout=30)
            if seen == "Do you wish to colonize?":
                line.settle(0.05)
                self.events.append("settled")
                line.type("y")
            elif seen == "No planets ready for Colonization.":
                line.wait(fp.PAUSE, timeout=10)
                line.key("\r", fp.OPS_MENU)
                line.settle(0.05)
                return "ops"
            elif seen == fp.PAUSE:
                line.type("\r")
            else:
                line.settle(0.05)
                return "planets"

    def home_planet(self):
        """Operations key 1 on a first turn: the one planet the listing shows.
        Ends at the planets screen's question."""
        line = self.line
        line.key("1", "Do you wish to modify any of your planets?")
        line.settle(0.05)
        return int(line.row(3).split()[0])

    def develop(self, where, mods):
        """`mods`: (planet, key, value) in order. Starts at the operations
        menu or the planets screen's question; ends at the operations menu."""
        line = self.line
        if where == "ops":
            line.key("1", "Do you wish to modify any of your planets?")
            line.settle(0.05)
        elif where == "asked":
            line.settle(0.05)
        for n, key, value in mods:
            line.key("y", "Planet #")
            line.enter(str(n), 3, "Do you wish to modify:")
            line.key(key, "Desired ")
            line.enter(str(value), 3, "Modification Costs:")
            seen = line.wait_any(["To perform this modification press", "You only have:"])
            if seen == "You only have:":
                self.events.append("refused modification")
                line.wait("Do you wish to modify any of your planets?", timeout=10)
                continue
            line.key("y", "Do you wish to modify any of your planets?")
            line.settle(0.05)
        line.key("n", fp.OPS_MENU)
        line.settle(0.05)

    def build(self, orders, home):
        """Each order (seven counts) launched from `home`. Returns how many were launched."""
        line = self.line
        line.key("2", "How many ")
        for k, ships in enumerate(orders):
            if k > 0:
                line.key("y", "How many ")
            for t in range(7):
                line.enter(str(ships[t]) if ships[t] else "", 3,
                           "How many " if t < 6 else "Is this order correct? (Y/N)")
            line.key("y", "Launch from:")
            if k == 0:
                line.enter(str(home), 3, "Do you wish to build another Fleet? (")
            else:
                line.key("y", "Do you wish to build another Fleet? (")
        line.key("n", fp.OPS_MENU)
        line.settle(0.05)

    def fleet_ops(self, orders):
        """`orders`: (fleet, [action...]) with actions ("sweep",), ("move", planet,
        continue?), ("attack", limit, floor, raid): fire while the planet's
        defenses are above `floor`, committing at most `limit` strength."""
        line = self.line
        line.type("3")
        if line.wait_any([fp.FLEET_QUESTION, "No operational fleets"]) != fp.FLEET_QUESTION:
            line.wait(fp.PAUSE)
            line.key("\r", fp.OPS_MENU)
            line.settle(0.05)
            return
        line.settle(0.05)
        where = "list"
        for f, actions in orders:
            if where == "menu":
                line.key("7", fp.FLEET_QUESTION)
                line.settle(0.05)
                where = "list"
            # a fleet the colonization report emptied is not listed any more
            listed = set()
            for row in range(3, 22):
                m = re.match(r"\s*(\d+)\s", line.row(row))
                if m:
                    listed.add(int(m.group(1)))
            if f not in listed:
                continue
            line.enter(str(f), 2, fp.FLEET_MENU)
            line.settle(0.05)
            where = "menu"
            self.moved = False
            for action in actions:
                if where != "menu":
                    break
                where = getattr(self, "_" + action[0])(*action[1:])
            if where == "ops":
                return
        if where == "menu":
            line.key("q", fp.OPS_MENU)
        else:
            line.enter("q", 2, fp.OPS_MENU)
        line.settle(0.05)

    def _back(self):
        line = self.line
        while True:
            seen = line.wait_any([fp.FLEET_MENU, fp.FLEET_QUESTION, fp.FLEET_LOST, "to continue the list."],
                                 timeout=15)
            if seen != "to continue the list.":
                break
            # a sweep's long list, page by page: every planet on it becomes known
            line.settle(0.05)
            line.type("y")
        if seen == fp.FLEET_LOST:
            self.events.append("fleet lost")
            line.wait(fp.PAUSE)
            line.type("\r")
            # the list again, or the operations menu when that was the last fleet
            seen = line.wait_any([fp.FLEET_QUESTION, "No operational fleets"])
            if seen != fp.FLEET_QUESTION:
                line.wait(fp.PAUSE)
                line.key("\r", fp.OPS_MENU)
                line.settle(0.05)
                return "ops"
        line.settle(0.05)
        return "menu" if seen == fp.FLEET_MENU else "list"

    def _sweep(self):
        self.line.key("1", "Select type of object to sensor for")
        self.line.type("p")
        return self._back()

    def _move(self, n, again):
        line = self.line
        self.moved = True
        line.key("3", "Enter type of Destination")
        line.type("p")
        seen = line.wait_any(["Do you wish to continue to", "Enter Destination:"])
        if seen == "Do you wish to continue to":
            line.settle(0.05)
            if again:
                line.type("y")
            else:
                line.key("n", "Enter Destination:")
                line.enter(str(n), 3)
        else:
            line.enter(str(n), 3)
        seen = line.wait_any(["Destination not reached.", "Location not known", fp.FLEET_MENU, fp.FLEET_QUESTION,
                              "to continue the list."], timeout=15)
        if seen == "Location not known":
            # destroyed since the visit began (a destroyed planet is forgotten): home instead
            self.events.append("target gone")
            line.wait(fp.PAUSE)
            line.key("\r", "Enter Destination:")
            line.enter(str(self.home), 3)
            seen = line.wait_any(["Destination not reached.", fp.FLEET_MENU, fp.FLEET_QUESTION,
                                  "to continue the list."], timeout=15)
        if seen == "Destination not reached.":
            line.wait(fp.PAUSE)
            line.type("\r")
        return self._back()

    def _attack(self, limit, floor, raid):
        """Fires at the destination; a second shot while it stands above `floor`."""
        line = self.line
        for shot in range(2):
            line.key("6", "Select object you wish to attack (")
            line.type("p")
            seen = line.wait_any(["to abort.", "Not in Range", fp.FLEET_MENU])
            if seen == fp.FLEET_MENU:
                # no destination to attack (the move did not set one)
                line.settle(0.05)
                return "menu"
            if seen != "to abort.":
                # a planet not known in full, out of the fleet's range
                self.events.append("out of range")
                return self._back()
            line.settle(0.05)
            text = line.arrived_plain()
            m = re.search(r"war strength :\s*(-?[\d.]+)", text)
            war = float(m.group(1)) if m else 0
            d = re.search(r"Defenses :\s*(-?\d+)", text)
            if d and int(d.group(1)) <= floor:
                line.key("a", fp.FLEET_MENU)
                line.settle(0.05)
                return "menu"
            percent = 100
            while percent > 10 and war * percent / 100 > limit:
                percent -= 10
                line.key("l", "%")
            line.settle(0.05)
            line.type("f")
            while True:
                seen = line.wait_any(["to destroy the planet.", "to attempt to raid.", "Damage inflicted to",
                                      "Planet Destroyed!", fp.FLEET_LOST], timeout=15)
                if seen == "to destroy the planet.":
                    line.settle(0.05)
                    line.type(" ")
                    continue
                if seen == "to attempt to raid.":
                    line.settle(0.05)
                    line.type("r" if raid else " ")
                    continue
                break
            if seen == "Planet Destroyed!":
                self.events.append("planet destroyed")
                line.wait(fp.PAUSE)
                line.type("\r")
                return self._back()
            self.events.append("shot")
            where = self._back()
            if where != "menu":
                return where
            if shot == 0 and self.moved:
                return where
        return "menu"

    def end(self):
        fp.end_turn(self.line)


# --- Strategies -------------------------------------------------------------------------


class Bot:
    """A player: its strategy plans a turn from the game files."""

    def __init__(self, strategy, seat, rng):
        self.strategy, self.seat, self.rng = strategy, seat, rng
        self.caller = "Bot %d %s" % (seat, strategy)
        self.empire = "%s %d" % (strategy.capitalize(), seat)
        self.targets = {}     # fleet -> planet it works on
        self.claimed = set()  # planets a fleet of ours is sent to

    # ship orders ---------------------------------------------------------------
    def settler(self, budget, p, fleet_tech):
        """A colony ship and the destroyers that bring planet `p` below 0 in
        about three shots and soak up its counter-fire; None when `budget`
        cannot pay for them. (Escorts would be cheaper armour, but losses go
        by type: the destroyers, the fleet's war, would fall first all the same.)"""
        S = fp.SHIPS
        tech = max(p["tech"], 1)
        need = (max(p["defenses"], 0) + p["resources"] + 4) * tech / fleet_tech   # war that does it in ~3 shots
        war_ships = -(-int(need * 0.75) // max(S[2].war, 1))
        counter = max(tech * tech, tech * max(p["defenses"], 0)) / fleet_tech       # the first shot's maximum
        fodder = int(counter * 1.2 // max(S[2].defense, 1))
        de = max(1, war_ships + fodder)
        cost = S[4].cost + de * S[2].cost
        if cost > budget:
            return None
        ships = [0] * 7
        ships[4], ships[2] = 1, de
        return tuple(ships)

    def plan(self, v, vtype):
        """(mods, builds, fleet orders) for this turn."""
        s = self.strategy
        home = v.home()
        hp = v.planets[home] if home else None
        available = v.income + v.banked
        mods, builds, orders = [], [], []
        spent = 0
        # banks of other planets come home
        for n in v.mine:
            if n != home and v.planets[n]["bank"] > 0:
                mods.append((n, "B", 0))

        def afford(cost):
            return available - spent >= cost

        day = v.h["day"]
        # what the strategy does with its credits, in the order it pays for them;
        # each also plays for the game's victory condition
        if s == "trick" and vtype == 1:
            parts = ["one-ship"]
        elif s == "trick" and vtype in (3, 4) and hp and hp["defenses"] > -2 * hp["resources"] + 1 and day <= 8:
            parts = ["own-planet"]
        elif s == "trick":
            parts = ["expand"] if vtype == 2 else ["economy", "expand"]
        elif vtype == 1 and day >= 15 and s != "turtle":
            parts = ["cash-in"]     # what is left is banked: half of it counts as worth
        elif s == "economy":
            # resources bought where they are cheapest: raised on a planet, or a planet settled
            parts = ["economy", "expand"]
        elif s == "turtle":
            # behind its defenses, the turtle grows as the economy does
            parts = {1: ["defend"], 2: ["defend-half", "expand"]}.get(vtype, ["defend-half", "economy", "expand"])
        else:
            parts = ["expand"]

        for part in parts:
            if not hp:
                break
            if part == "economy":
                # resources of the best planet in jumps of about sqrt(2r)
                best = None
                for n in v.mine:
                    p = v.planets[n]
                    for to in range(p["resources"] + 1, min(99, p["resources"] + 15) + 1):
                        c = raise_cost(p["resources"], to)
                        if c <= available - spent:
                            gain = (to - p["resources"]) / c
                            if best is None or gain > best[0]:
                                best = (gain, n, to, c)
                # a settler buys its planet's resources too: raise only where that costs less a point
                settle = self.best_settler(v, home)
                settle_gain = settle[0] if settle and v.free_slots else 0
                if best and best[2] - v.planets[best[1]]["resources"] >= min(4, 1 + day // 10) and \
                        best[0] >= settle_gain:
                    mods.append((best[1], "R", best[2]))
                    spent += best[3]
            elif part in ("defend", "defend-half"):
                add = available - spent
                if part == "defend-half":
                    # half the day's income: the rest is banked towards what else it buys
                    add = min(add, v.income // 2)
                add = min(add, 999 - max(0, hp["defenses"]))
                if add > 0:
                    mods.append((home, "D", max(0, hp["defenses"]) + add))
                    spent += add - min(0, hp["defenses"])   # from below 0 up, every point paid
            elif part == "one-ship":
                # the ship whose worth alone is furthest above what its credits would be worth banked
                t = max(range(7), key=lambda t: one_ship_worth(t) - fp.SHIPS[t].cost / 2)
                for f in v.free_slots if one_ship_worth(t) > fp.SHIPS[t].cost / 2 else []:
                    if not afford(fp.SHIPS[t].cost):
                        break
                    ships = [0] * 7
                    ships[t] = 1
                    builds.append(tuple(ships))
                    spent += fp.SHIPS[t].cost
            elif part == "own-planet":
                # war against the own home planet, pushing its defenses below 0
                warfleets = [f for f, fl in v.own_fleets.items() if fp.fleet_war(fl["ships"]) > 0]
                floor = -2 * hp["resources"]
                for f in warfleets:
                    fl = v.own_fleets[f]
                    acts = [] if fl["destination"] == home else [("move", home, False)]
                    orders.append((f, acts + [("attack", hp["defenses"] - floor, floor, False)]))
                if not warfleets and v.free_slots and afford(fp.SHIPS[2].cost):
                    n = (available - spent) // fp.SHIPS[2].cost
                    builds.append((0, 0, n, 0, 0, 0, 0))
                    spent += n * fp.SHIPS[2].cost
            elif part in ("expand", "cash-in"):
                box = [spent]
                self.expand(v, vtype, home, available, mods, builds, orders, box, build=part == "expand")
                spent = box[0]

        # what is left goes to the home bank
        if hp:
            keep = min(999, available - spent)
            if keep != hp["bank"]:
                mods.insert(0 if keep < hp["bank"] else len(mods), (home, "B", keep))
        mods.sort(key=lambda m: 0 if (m[1] == "B" and m[2] < v.planets[m[0]]["bank"]) else 1)
        return mods, builds, orders

    def known_targets(self, v):
        slot = v.slot
        return [n for n in range(1, v.h["planets"] + 1)
                if v.known[(slot, n)] >= 1 and v.planets[n]["x"] >= 0 and v.planets[n]["owner"] != slot]

    def target_value(self, v, home, n):
        """How much a planet is worth going for from `home`."""
        p = v.planets[n]
        d = dist(v.planets[home], p)
        enemy = p["owner"] not in (0, v.slot)
        bonus = 2.0 if (self.strategy == "raid" and enemy) else 1.0
        return bonus * (p["resources"] + 2) / (1 + d / 10.0) / (8 + max(p["defenses"], 0) * p["tech"] / 10.0)

    def best_settler(self, v, home):
        """(resources a credit, planet, cost) of the settler for the best unclaimed target, or None."""
        claimed = {n for f, n in self.targets.items() if f in v.own_fleets}
        options = [m for m in self.known_targets(v) if m not in claimed]
        if not options:
            return None
        n = max(options, key=lambda m: self.target_value(v, home, m))
        ships = self.settler(1 << 30, v.planets[n], max(v.planets[home]["tech"], 1))
        cost = sum(ships[t] * fp.SHIPS[t].cost for t in range(7))
        return v.planets[n]["resources"] / cost, n, cost

    def expand(self, v, vtype, home, available, mods, builds, orders, spent_box, build=True):
        hp = v.planets[home]
        slot = v.slot
        known = self.known_targets(v)
        # forget fleets that are gone, and targets that are ours now
        self.targets = {f: n for f, n in self.targets.items()
                        if f in v.own_fleets and v.planets[n]["owner"] != slot and v.planets[n]["x"] >= 0}
        claimed = set(self.targets.values())

        def value(n):
            return self.target_value(v, home, n)

        # explorers look around; one at first, so that targets are known
        explorers = [f for f, fl in v.own_fleets.items() if fl["ships"][0] > 0 and fp.fleet_war(fl["ships"]) == 0
                     and fl["ships"][4] == 0]
        for f in explorers:
            fl = v.own_fleets[f]
            unseen = [n for n in range(1, v.h["planets"] + 1) if v.planets[n]["x"] >= 0 and v.known[(slot, n)] == 1
                      and dist(fl, v.planets[n]) > 0]
            if unseen:
                n = min(unseen, key=lambda n: dist(fl, v.planets[n]))
                orders.append((f, [("move", n, fl["destination"] == n)]))
        free = list(v.free_slots) if build else []
        if not explorers and len(known) < 3 and free and available - spent_box[0] >= fp.SHIPS[0].cost:
            builds.append((1, 0, 0, 0, 0, 0, 0))
            spent_box[0] += fp.SHIPS[0].cost
            free.pop(0)
            self.first_sweep = True

        # fleets at work
        for f, fl in v.own_fleets.items():
            if f in explorers:
                continue
            n = self.targets.get(f)
            if n is None:
                options = [m for m in known if m not in claimed]
                if not options or fl["ships"][4] == 0 and fp.fleet_war(fl["ships"]) == 0:
                    continue
                n = max(options, key=value)
                self.targets[f] = n
                claimed.add(n)
            p = v.planets[n]
            res = max(p["resources"], 1)
            floor = -(res + p["bank"] + p["bank"] // 20) if fl["ships"][4] > 0 else 0
            floor = max(floor, -2 * res + 1)
            limit = max(2, p["defenses"] + 2 * res)
            # a planet's bank goes into its defenses when they are below 0 at the
            # day's growth: a settler raids the bank before it knocks them down
            raid = True
            acts = []
            if dist(fl, p) > 0:
                acts.append(("move", n, fl["destination"] == n))
            elif fl["destination"] != n:
                acts.append(("move", n, False))
            reach = dist(fl, p) <= fl["move"] or v.known[(slot, n)] == 2
            if reach and (p["defenses"] > floor or (raid and p["bank"] > 0)):
                acts.append(("attack", limit, floor, raid))
            orders.append((f, acts))

        # a new settler (war fleet for the raider) for the best unclaimed target
        options = [m for m in known if m not in claimed]
        if options and free:
            n = max(options, key=value)
            p = v.planets[n]
            budget = available - spent_box[0]
            ships = self.settler(budget, p, max(hp["tech"], 1))
            if ships:
                builds.append(ships)
                spent_box[0] += sum(ships[t] * fp.SHIPS[t].cost for t in range(7))


# --- A game ------------------------------------------------------------------------------


class GameRun:
    def __init__(self, config, strategies, seed, days, log=None):
        self.players, self.size, self.fleets, self.planets, self.vtype, self.target = config
        self.rng = random.Random(seed)
        self.bots = [Bot(s, k + 1, self.rng) for k, s in enumerate(strategies)]
        self.days = days
        self.folder = DoorFolder(seed=True)
        self.game = 1
        self.built = {}        # (player, fleet) -> day built, for the file check
        self.log = log or (lambda text: None)
        self.problems = []
        self.turn_seconds = []
        self.events = collections.Counter()

    def visit(self, bot, first):
        v = None if first else View(self.folder.path, self.game, bot.seat)
        visit = Visit(self.folder, bot.caller)
        started = time.monotonic()
        try:
            visit.arrive(bot.empire)
            if first and bot.seat == 1:
                visit.create(self.players, self.size, self.fleets, self.planets, self.vtype, self.target)
            elif first:
                visit.join()
            else:
                visit.play(self.game)
            where = visit.to_report()
            if first:
                # the home planet is given at this load: the listing names it;
                # the first day's credits go to its bank
                home = visit.home_planet()
                visit.develop("asked", [(home, "B", HOME_INCOME)])
            else:
                mods, builds, orders = bot.plan(v, self.vtype) if v.mine else ([], [], [])
                if os.environ.get("LEAGUE_VERBOSE"):
                    sys.stderr.write("day %d seat %d %s income %d bank %d planets %d fleets %d: %r %r %r\n" % (
                        self.day, bot.seat, bot.strategy, v.income, v.banked, len(v.mine), len(v.own_fleets),
                        mods, builds, orders))
                if mods or where == "planets":
                    visit.develop(where, mods)
                home = v.home()
                builds = builds[:len(v.free_slots)]
                if builds and home:
                    visit.build(builds, home)
                    if getattr(bot, "first_sweep", False):
                        # the explorer just launched is the lowest free slot
                        orders.insert(0, (v.free_slots[0], [("sweep",)]))
                        bot.first_sweep = False
                if orders:
                    visit.home = home
                    visit.fleet_ops(orders)
            visit.end()
            visit.leave()
        except Exception:
            self.problems.append("day %d %s: %s\n%s" % (self.day, bot.caller, traceback.format_exc(limit=3),
                                                        visit.line.dump()))
            visit.line.stop()
            raise
        self.turn_seconds.append(time.monotonic() - started)
        self.events.update(visit.events)
        if os.environ.get("LEAGUE_VERBOSE") and visit.events:
            sys.stderr.write("   events %r\n" % visit.events)
        return visit.events

    def read_score(self):
        visit = Visit(self.folder, self.bots[0].caller)
        try:
            visit.arrive(self.bots[0].empire)
            won, finished = visit.score(self.game)
            self.board = visit.board
            visit.leave()
        except Exception:
            visit.line.stop()
            raise
        if won is None:
            return None, finished
        for b in self.bots:
            if b.empire == won.strip():
                return b, finished
        return won, finished

    def check_files(self):
        """The files after a day: the library loads them, and every value is in its field."""
        path, h = self.folder.path, None
        try:
            fp.game_check(path, self.game)
        except AssertionError as e:
            self.problems.append("day %d: %s" % (self.day, e))
            return
        h = fp.read_header(path, self.game)
        planets = fp.read_planets(path, self.game, h["planets"])
        fleets = fp.read_fleets(path, self.game, h["players"], h["fleets"])
        for n in range(1, h["planets"] + 1):
            p = planets[n]
            if not 0 <= p["owner"] <= h["players"]:
                self.problems.append("day %d: planet %d owner %d" % (self.day, n, p["owner"]))
            if p["x"] == -999:   # destroyed: x is -999, the most its field holds
                continue
            if not all(1 <= p[k] <= h["size"] for k in "xyz"):
                self.problems.append("day %d: planet %d at %r" % (self.day, n, (p["x"], p["y"], p["z"])))
            if not (0 <= p["tech"] <= 99 and 0 <= p["resources"] <= 999 and -999 <= p["defenses"] <= 9999
                    and 0 <= p["bank"] <= 9999):
                self.problems.append("day %d: planet %d values %r" % (self.day, n, p))
        for (pl, f), fl in fleets.items():
            if fl["sensor"] == 0:
                continue
            if not all(-999 <= fl[k] <= 9999 for k in "xyz") or not all(0 <= s <= 9999 for s in fl["ships"]):
                self.problems.append("day %d: fleet %d/%d %r" % (self.day, pl, f, fl))
        self.fleets_now = fleets

    def run(self):
        self.day = 1
        result = dict(config=(self.players, self.size, self.fleets, self.planets, self.vtype, self.target),
                      strategies=[b.strategy for b in self.bots], winner=None, day=None, problems=self.problems,
                      finished_listed=False)
        try:
            for b in self.bots:
                self.visit(b, first=True)
            self.check_files()
            for self.day in range(1, self.days + 1):
                if self.day > 1:
                    before = dict(getattr(self, "fleets_now", {}))
                    lost = set()
                    for b in self.bots:
                        if os.path.exists(os.path.join(self.folder.path, "%d.end" % self.game)):
                            break   # the last turn won the game: nobody plays it again
                        events = self.visit(b, first=False)
                        if "fleet lost" in events or "settled" in events:
                            lost.add(b.seat)
                    self.check_files()
                    for (pl, f), fl in before.items():
                        if fl["sensor"] != 0 and self.fleets_now[(pl, f)]["sensor"] == 0 and pl not in lost:
                            self.problems.append("day %d: fleet %d/%d vanished" % (self.day, pl, f))
                winner, finished = self.read_score()
                if winner is not None:
                    # the figure the victory compares: worth, planets or credits
                    k = {1: 5, 2: 2, 3: 4, 4: 4}[self.vtype]
                    values = [row[k] for row in self.board]
                    result.update(winner=winner.seat if isinstance(winner, Bot) else str(winner), day=self.day,
                                  finished_listed=finished,
                                  tie=len(values) > 1 and values.count(max(values)) > 1)
                    break
        except Exception:
            result["error"] = traceback.format_exc()
        result["turn_seconds"] = self.turn_seconds
        result["events"] = dict(self.events)
        self.folder.cleanup()
        return result


def play_one(args):
    config, strategies, seed, days, build = args
    load_modules(build)
    started = time.monotonic()
    r = GameRun(config, strategies, seed, days).run()
    r["seconds"] = time.monotonic() - started
    return r


# --- The league ---------------------------------------------------------------------------


def schedule(games_per, players_list, planets_list, seed):
    """Configurations and line-ups: in 2-player games every strategy meets
    every other in both seats; 3- and 4-player games take mixes at random."""
    rng = random.Random(seed)
    jobs = []
    configs = []
    for players in players_list:
        for planets in planets_list:
            size = 100 if planets <= 100 else 150
            for v in (1, 2, 3, 4):
                target = {1: 250, 2: planets // 20, 3: 51, 4: 30}[v]
                configs.append((players, size, 7, planets, v, target))
    for config in configs:
        players = config[0]
        if players == 2:
            pairs = list(itertools.combinations(STRATEGIES, 2))
            rng.shuffle(pairs)
            lineups = [p for a, b in pairs for p in ((a, b), (b, a))]
        else:
            lineups = list(itertools.permutations(STRATEGIES, players))
            rng.shuffle(lineups)
        for lineup in lineups[:games_per]:
            jobs.append((config, lineup, rng.randrange(1 << 30)))
    return jobs


def report(results, elapsed, days):
    out = []
    say = out.append
    by = collections.defaultdict(list)
    for r in results:
        players, size, fleets, planets, vtype, target = r["config"]
        by[(vtype, planets)].append(r)
    say("League: %d games in %.0f s (%.1f turns a second over all games)" %
        (len(results), elapsed, sum(len(r["turn_seconds"]) for r in results) / max(elapsed, 1)))
    for key in sorted(by):
        vtype, planets = key
        rs = by[key]
        won = [r for r in rs if r["winner"] is not None]
        dd = sorted(r["day"] for r in won)
        say("%-15s %3d planets: %2d games, won %2d (by day 60: %3.0f%%), days to a winner %s" %
            (VICTORY_NAMES[vtype], planets, len(rs), len(won),
             100.0 * sum(1 for d in dd if d <= 60) / len(rs),
             ("min %d median %d max %d" % (dd[0], dd[len(dd) // 2], dd[-1])) if dd else "-"))
    # per strategy and seat
    wins = collections.Counter()
    played = collections.Counter()
    seat_wins = collections.Counter()
    seat_games = collections.Counter()
    for r in results:
        for k, s in enumerate(r["strategies"]):
            played[s] += 1
            if r["config"][0] == 2:
                seat_games[k + 1] += 1
        if r["winner"] is not None and isinstance(r["winner"], int):
            wins[r["strategies"][r["winner"] - 1]] += 1
            if r["config"][0] == 2:
                seat_wins[r["winner"]] += 1
    ev = collections.Counter()
    for r in results:
        ev.update(r.get("events", {}))
    say("settlements %d, fleets lost to return fire %d, shots at planets %d, planets destroyed %d" % (
        ev["settled"], ev["fleet lost"], ev["shot"], ev["planet destroyed"]))
    say("wins per strategy: " + ", ".join("%s %d/%d" % (s, wins[s], played[s]) for s in STRATEGIES))
    ties = sum(1 for r in results if r["config"][0] == 2 and r.get("tie"))
    say("2-player wins per seat: " + ", ".join("seat %d %d/%d" % (k, seat_wins[k], seat_games[k] // 1)
                                               for k in (1, 2)) +
        " (%d of the wins on equal figures, which the lowest seat takes)" % ties)
    for vtype in (1, 2, 3, 4):
        rs = [r for r in results if r["config"][4] == vtype and isinstance(r["winner"], int)]
        c = collections.Counter(r["strategies"][r["winner"] - 1] for r in rs)
        say("  %-15s winners: %s" % (VICTORY_NAMES[vtype], ", ".join("%s %d" % kv for kv in c.most_common()) or "-"))
    # targets
    early = [r for r in results if r["day"] is not None and r["day"] < 5]
    finished60 = [r for r in results if r["day"] is not None and r["day"] <= 60]
    two = [r for r in results if r["config"][0] == 2 and isinstance(r["winner"], int)]
    seat_share = max((sum(1 for r in two if r["winner"] == k) / len(two)) for k in (1, 2)) if two else 0
    won_total = sum(wins.values())
    top = max(wins.values()) / won_total if won_total else 0
    top_name = wins.most_common(1)[0][0] if wins else "-"
    problems = [p for r in results for p in r["problems"]]
    errors = [r for r in results if r.get("error")]
    finished_share = len(finished60) / len(results) if results else 0

    def target(ok, text):
        say("%-7s %s" % ("met" if ok else "NOT MET", text))
    say("Targets:")
    target(not early, "no game won before day 5 (%d won earlier%s)" %
           (len(early), "" if not early else ": " + ", ".join(
               "%s %s day %d" % (VICTORY_NAMES[r["config"][4]], r["strategies"][r["winner"] - 1]
                                 if isinstance(r["winner"], int) else r["winner"], r["day"]) for r in early[:6])))
    target(finished_share >= 0.95, "at least 95%% of games finish by day %d (%.0f%%)" % (min(days, 60),
                                                                                       100 * finished_share))
    target(seat_share <= 0.6, "no seat wins more than 60%% of 2-player games (%.0f%%)" % (100 * seat_share))
    target(top <= 0.7, "no strategy wins more than 70%% of the games won (%s %.0f%%)" % (top_name, 100 * top))
    rates = {s: wins[s] / played[s] for s in STRATEGIES if played[s]}
    best = max(rates, key=rates.get) if rates else "-"
    target(not rates or rates[best] <= 0.7, "no strategy wins more than 70%% of the games it plays (%s %d/%d, %.0f%%)" %
           (best, wins[best], played[best], 100 * rates[best]) if rates else "-")
    target(not problems and not errors, "the files hold after every day, every game played to its end "
           "(%d problems, %d games broken off)" % (len(problems), len(errors)))
    for p in problems[:5]:
        say("  problem: " + p.splitlines()[0])
    if os.environ.get("LEAGUE_ERRORS"):
        with open(os.environ["LEAGUE_ERRORS"], "w") as f:
            for r in errors:
                f.write("%r %r\n%s\n%s\n\n" % (r["config"], r["strategies"], r["error"], "\n".join(r["problems"])))
    for r in errors[:3]:
        say("  broken off: %r %r\n%s" % (r["config"], r["strategies"], r["error"][-1500:]))
    turns = [t for r in results for t in r["turn_seconds"]]
    if turns:
        turns.sort()
        say("a visit takes %.2f s (median), %.2f s (90th percentile)" % (turns[len(turns) // 2],
                                                                        turns[len(turns) * 9 // 10]))
    return "\n".join(out)


def error_line(text):
    """The line of a traceback that says what went wrong (the screen dumped after it left out)."""
    lines = [l for l in text.strip().splitlines() if not re.match(r"\s*\d+\|", l)]
    return lines[-1][:200] if lines else ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--games", type=int, default=10, help="games per configuration (line-ups)")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--days", type=int, default=60)
    ap.add_argument("--players", default="2,3,4", help="player counts, comma-separated")
    ap.add_argument("--planets", default="100,300", help="planet counts, comma-separated")
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    jobs = [(c, s, seed, a.days, a.build) for c, s, seed in schedule(a.games, [int(x) for x in a.players.split(",")],
                                                         [int(x) for x in a.planets.split(",")], a.seed)]
    started = time.monotonic()
    results = []
    with multiprocessing.Pool(a.jobs) as pool:
        for r in pool.imap_unordered(play_one, jobs):
            results.append(r)
            sys.stderr.write("%3d/%d %-15s %d players %3d planets %-24s winner %s day %s (%.0f s)%s\n" % (
                len(results), len(jobs), VICTORY_NAMES[r["config"][4]], r["config"][0], r["config"][3],
                ",".join(r["strategies"]), r["winner"], r["day"], r["seconds"], (" ERROR " + error_line(r["error"])) if r.get("error") else ""))
    print(report(results, time.monotonic() - started, a.days))


if __name__ == "__main__":
    main()
