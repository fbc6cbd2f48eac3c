"""Game files written and read from Python, straight from the file layouts,
so the whole-program tests check the programs' files against an encoding of
their own."""

import os

SHIP_ORDER = (0, 1, 2, 5, 3, 4, 6)  # ship counts are stored with type 5 before type 3


def number_line(value):
    return (" " if value >= 0 else "") + str(value) + " \r\n"


def right(value, width):
    text = (" " if value >= 0 else "") + str(value)
    return (" " * width + text)[-width:]


def left(value, width):
    text = (" " if value >= 0 else "") + str(value)
    return (text + " " * width)[:width]


def header_text(player_count, galaxy_size, fleets, planets, day, victory_type, target, last_played, players):
    """`players`: (empire name, turns played) for each slot."""
    text = "".join(number_line(v) for v in (player_count, galaxy_size, fleets, planets, day, victory_type, target))
    text += last_played + "\r\n"
    for name, turns in players:
        text += name + "\r\n" + number_line(turns)
    return text


def planet_record(x, y, z, tech, defenses, resources, owner, bank):
    return right(x, 4) + right(y, 4) + right(z, 4) + right(tech, 3) + right(defenses, 4) + right(resources, 3) + \
        left(owner, 2) + right(bank, 4) + " " * 20


def fleet_record(x=0, y=0, z=0, sensor=0, move=0, destination=0, tech=0, ships=(0,) * 7):
    if sensor == 0 and not any(ships) and not (x or y or z):
        return " " * 76
    record = "".join(right(v, 4) for v in (x, y, z, sensor, move, destination, tech))
    record += "".join(right(ships[t], 4) for t in SHIP_ORDER)
    return record + " " * 20


def parse_planet(record):
    def num(a, b):
        text = record[a:b].strip()
        return int(text) if text else 0
    return dict(x=num(0, 4), y=num(4, 8), z=num(8, 12), tech=num(12, 15), defenses=num(15, 19),
                resources=num(19, 22), owner=num(22, 24), bank=num(24, 28))


def write(folder, name, text):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("cp437"))


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read().decode("cp437")


def games_text(entries):
    """`entries`: (status, joined, player count) per game."""
    text = number_line(len(entries))
    for status, joined, players in entries:
        text += number_line(status) + number_line(joined) + number_line(2) + number_line(players)
    return text


def write_game(folder, game_no, header, planets, fleets, fleets_per_player, player_count, planet_count):
    """Writes a whole game: `planets` is a list of planet_record texts (the
    rest of the planets unowned), `fleets` a dict {(player, fleet): record}."""
    base = str(game_no)
    write(folder, base + ".gax", header)
    records = list(planets) + [planet_record(50, 50, 50, 1, 1, 1, 0, 0)] * (planet_count - len(planets))
    write(folder, base + ".PLT", "".join(records))
    flt = ""
    for p in range(1, player_count + 1):
        for f in range(1, fleets_per_player + 1):
            flt += fleets.get((p, f), " " * 76)
    write(folder, base + ".FLT", flt)
    write(folder, base + ".VIS", " 0" * (player_count * planet_count))


def caller_record(name="None", empire="None", slots=()):
    """One 132-byte slot of user.nd; `slots`: (game, player) pairs."""
    slot_text = ""
    for k in range(9):
        game, player = slots[k] if k < len(slots) else (0, 0)
        slot_text += right(game, 3) + left(player, 2)
    return name.ljust(20)[:20] + empire.ljust(20)[:20] + "00/00/0000" + "       0" + slot_text + "   0" + \
        "   0" + " " * 20 + " "


def write_callers(folder, callers):
    """user.nd with `callers` (name, empire, slots) first, the rest free."""
    records = [caller_record(*c) for c in callers]
    records += [caller_record()] * (50 - len(records))
    write(folder, "user.nd", "".join(records))
