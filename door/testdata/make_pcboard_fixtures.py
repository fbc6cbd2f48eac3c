#!/usr/bin/env python3
"""Writes the PCBoard fixtures of the drop-file tests: PCBOARD.SYS, the user
file USERS (three 400-byte records, the caller in record 2), USERS.SYS in
both record sizes, and PCBOARD.DAT. Every byte outside a named field is a
filler that the write-back must leave alone. Run it from this directory."""
import struct


def filler(size, seed):
    return bytearray(((i * 7 + seed) % 251) + 1 for i in range(size))


def put(record, offset, data):
    record[offset:offset + len(data)] = data


def text(value, width, pad=b" "):
    data = value.encode("ascii")
    return data[:width] + pad * (width - len(data[:width]))


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def pcboard_sys():
    r = filler(128, 11)
    put(r, 0, b"-1")                  # local display on
    put(r, 2, b" 0")                  # printer off
    put(r, 4, b"-1")                  # page bell on
    put(r, 6, b" 0")                  # caller alarm off
    put(r, 8, b" ")                   # sysop next: nothing
    put(r, 9, b"-1")                  # error-correcting
    put(r, 11, b"Y")                  # graphics
    put(r, 12, b"A")                  # held
    put(r, 13, text("38400", 5))      # port speed
    put(r, 18, text("9600", 5))       # connect speed
    put(r, 23, u16(2))                # user record
    put(r, 25, text("JANE", 15))      # first name
    put(r, 40, text("SECRET", 12))    # password
    put(r, 52, u16(11 * 60 + 30))     # log-on minute
    put(r, 54, u16(15))               # minutes used before the door
    put(r, 56, b"11:30")              # log-on time
    put(r, 61, b"\x34\x12")           # held
    put(r, 63, u16(5))                # held (kilobytes)
    put(r, 65, b"\x99")               # held
    put(r, 80, b" AB ")               # held, written back trimmed
    put(r, 84, text("JANE Q PUBLIC", 25))
    put(r, 109, u16(60))              # minutes allowed
    put(r, 111, bytes([3]))           # node
    put(r, 125, b"2")                 # COM port
    return r


def user_record(seed):
    return filler(400, seed)


def caller_record():
    r = user_record(23)
    put(r, 25, text("SPRINGFIELD, IL", 24))
    put(r, 61, text("217-555-0101", 13))
    put(r, 74, text("217-555-0102", 13))
    put(r, 87, b"940314")             # last call, yymmdd
    put(r, 98, b"Y")                  # expert
    put(r, 99, b"Z")                  # protocol
    put(r, 101, b"940101")            # held
    put(r, 107, bytes([110]))         # security level
    put(r, 108, u16(42))              # times on
    put(r, 110, bytes([24]))          # page length
    put(r, 111, u16(300))             # uploads
    put(r, 113, u16(400))             # downloads
    put(r, 123, text("LIKES SPACE GAMES", 30))
    put(r, 183, b"\x01\x02")          # held
    put(r, 185, b"991231")            # expiry, yymmdd
    return r


def users_sys(version, size):
    r = filler(size, 37)
    put(r, 0, u16(version))
    put(r, 39, b"\x00")               # written back as 1
    put(r, 40, text("JANE Q PUBLIC", 26, b"\x00"))
    put(r, 66, text("SPRINGFIELD", 25, b"\x00"))
    put(r, 91, text("SECRET", 13, b"\x00"))
    put(r, 104, text("217-555-0101", 14))
    put(r, 118, text("217-555-0102", 14))
    put(r, 132, u16(33000))           # day number of the last call
    put(r, 134, text("10:00", 6))
    put(r, 140, b"\x01")              # expert
    put(r, 141, b"Z")                 # protocol
    put(r, 145, u16(110))             # security level
    put(r, 147, u16(42))              # times on
    put(r, 149, bytes([24]))          # page length
    put(r, 150, u16(300))             # uploads
    put(r, 152, u16(400))             # downloads
    put(r, 154, b"\x05\x06\x07\x08")  # held
    put(r, 158, text("LIKES SPACE GAMES", 31, b"\x00"))
    put(r, 220, struct.pack("<h", -5))  # minutes credit
    put(r, 222, u16(1))               # expiry day number, rewritten
    if size == 285:
        put(r, 258, b"1")             # has an alias
        put(r, 259, text("ZED", 26, b"\x00"))
    return r


def pcboard_dat():
    lines = ["PCBoard fixture line %d" % n for n in range(1, 81)]
    lines[28] = "@DIR@/USERS"          # line 29: the user file
    lines[29] = "@DIR@/CALLER"         # line 30: the caller log
    lines[77] = "0"                    # line 78: no exit to DOS after the caller
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def main():
    with open("PCBOARD.SYS", "wb") as f:
        f.write(pcboard_sys())
    with open("USERS", "wb") as f:
        f.write(user_record(5) + caller_record() + user_record(77))
    with open("USERS.SYS", "wb") as f:
        f.write(users_sys(1400, 258))
    with open("USERS1500.SYS", "wb") as f:
        f.write(users_sys(1500, 285))
    with open("PCBOARD.DAT", "wb") as f:
        f.write(pcboard_dat())


if __name__ == "__main__":
    main()
