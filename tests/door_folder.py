"""Game folders for the whole-program tests: a door configuration file and
the drop file a BBS would leave, written from the drop-file layouts."""

import os
import shutil
import tempfile

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def door_sys_lines(name="Ann Caller", minutes=60, level=30, node=1, port="COM1:", graphics="GR"):
    """The 52 lines of a DOOR.SYS. Line 44 (log-on time) is left empty: the
    door then takes the time it starts."""
    return [port, "38400", "8", str(node), "38400", "Y", "N", "Y", "Y", name,
            "Springfield", "555-0101", "555-0102", "SECRET", str(level), "12", "12/01/26", "3600",
            str(minutes), graphics, "24", "N", "1,2,3", "1", "12/31/99", "7", "Z", "5", "9", "0",
            "9999", "01/01/70", "/bbs/msgs/", "/bbs/files/", "Sam Sysop", "AC", "00:00", "Y", "N", "Y",
            "7", "0", "12/01/26", "", "11:45", "32767", "2", "100", "200", "Likes space games", "0", "12"]


def callinfo_lines(name="CARL CALLER", minutes=60, speed_code="3"):
    lines = [name, speed_code, "SPRINGFIELD", "30", str(minutes), "COLOR", "PASSWORD", "12", "0", "1",
             "14:05:33", "12/01/26 14:05", "0", "0", "0", "0", "NOTES", "12/01/26", "", "", "", "4", "24",
             "Y", "1", "2", "", "REMOTE", "COM1", "", "9600", "", "", "", "1", ""]
    return lines


def door32_lines(comm_type, handle, name="Dee Caller", minutes=60, emulation=1):
    return [str(comm_type), str(handle), "38400", "Test BBS 1.0", "42", name, "Dee", "30", str(minutes),
            str(emulation), "1"]


def bbsdev_lines(comm="stdio", parameter="", name="Ann Caller", ansi="Y", log_off="", encoding="IBM437",
                 height="25"):
    """The 19 lines of a BBSDEV.DRP; `log_off` is an RFC 3339 time, or empty
    for none."""
    return ["1.0", comm, str(parameter), name, "u-4f1c-9a", "80", height, ansi, "N", "", log_off, encoding, "en-US",
            "Tern BBS 3.1", "Drifting Lantern", "Dana", "40", "1", "Y"]


def write_lines(path, lines, end="\r\n", encoding="cp437"):
    with open(path, "wb") as f:
        f.write("".join(line + end for line in lines).encode(encoding))


def read_lines(path, end="\r\n"):
    with open(path, "rb") as f:
        return f.read().decode("cp437").split(end)[:-1]


class DoorFolder:
    """A scratch game folder holding novadrift.cfg and a drop file."""

    def __init__(self, drop_name="DOOR.SYS", drop_lines=None, games_per_caller=9, seed=False, line_end="\r\n"):
        """With `seed` the folder also gets what ships in data/ (screens,
        texts, the ship table, the opening counter), as a sysop installs it.
        `line_end` is the drop file's: LF as Linux BBSes write it, CR LF as DOS
        ones did."""
        self._tmp = tempfile.TemporaryDirectory(prefix="nd-door-")
        self.path = self._tmp.name
        if seed:
            for name in os.listdir(DATA):
                shutil.copy(os.path.join(DATA, name), self.path)
        self.drop_path = os.path.join(self.path, drop_name)
        if drop_lines is None:
            drop_lines = door_sys_lines()
        if drop_lines is not False:
            write_lines(self.drop_path, drop_lines, line_end)
        self.config = os.path.join(self.path, "novadrift.cfg")
        write_lines(self.config, [self.drop_path, "Test BBS", "Sam", "Sysop", str(games_per_caller)])

    def drop(self, drop_name, drop_lines):
        """Replaces the drop file (another caller on the node)."""
        os.remove(self.drop_path)
        self.drop_path = os.path.join(self.path, drop_name)
        write_lines(self.drop_path, drop_lines)
        write_lines(self.config, [self.drop_path, "Test BBS", "Sam", "Sysop", "9"])

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def cleanup(self):
        self._tmp.cleanup()
