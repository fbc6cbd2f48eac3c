"""Links planted in a shared game folder. Where the folder is writable by a
group (nodes or co-sysops under users of their own), a member may plant a
symbolic link at a name the door writes, to have the door write over a file
of its user elsewhere. The door never writes through one: the file the link
points at stays as it was, and HATCH.ERR says where the link stood."""

import grp
import os
import pwd
import subprocess
import tempfile
import unittest

from turn_test import TurnTest, home

ERROR_LINE = "The door met an error and logged it"
# The board's group and the member of it who plants the links.
BOARD_GROUP = "nd-board"
INTRUDER = "nd-intruder"


def make_intruder():
    """The board's group and a second user in it, made once."""
    try:
        grp.getgrnam(BOARD_GROUP)
    except KeyError:
        subprocess.run(["groupadd", BOARD_GROUP], check=True)
    try:
        pwd.getpwnam(INTRUDER)
    except KeyError:
        subprocess.run(["useradd", "-M", "-N", "-g", BOARD_GROUP, "-s", "/usr/sbin/nologin", INTRUDER], check=True)


@unittest.skipUnless(os.geteuid() == 0, "needs root to make a second user (useradd) who plants the links")
class PlantedLinkTest(TurnTest):
    @classmethod
    def setUpClass(cls):
        make_intruder()

    def folder(self):
        """A game folder the board's group may write in, as on a board whose
        nodes run under users of their own."""
        folder = super().folder()
        os.chown(folder.path, 0, grp.getgrnam(BOARD_GROUP).gr_gid)
        os.chmod(folder.path, 0o2775)
        return folder

    def victim(self):
        """A file of the door's user outside the game folder."""
        elsewhere = tempfile.mkdtemp(prefix="nd-elsewhere-")
        self.addCleanup(lambda: (os.unlink(os.path.join(elsewhere, "victim")), os.rmdir(elsewhere)))
        path = os.path.join(elsewhere, "victim")
        with open(path, "w") as f:
            f.write("precious")
        return path

    def plant(self, folder, name, target):
        """The intruder, a member of the board's group, plants a link."""
        subprocess.run(["ln", "-s", target, folder.file(name)], user=INTRUDER, group=BOARD_GROUP, check=True)
        self.assertEqual(pwd.getpwnam(INTRUDER).pw_uid, os.lstat(folder.file(name)).st_uid)

    def hatch_err(self, folder):
        return folder.read("HATCH.ERR").decode("latin-1") if folder.exists("HATCH.ERR") else ""

    def test_the_nodes_status_is_not_kept_through_a_link(self):
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        victim = self.victim()
        self.plant(folder, "node1.who", victim)
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("You may play games:  1")  # the call goes on
        with open(victim) as f:
            self.assertEqual("precious", f.read())
        self.assertTrue(os.path.islink(folder.file("node1.who")))
        self.assertRegex(self.hatch_err(folder), r"ERROR # +64 +in Line +80 ")

    def test_a_link_at_a_registrys_new_file_is_an_error_never_followed(self):
        # A new caller: the registries are written at once, under their new
        # names first.
        for name in ("user.nd.new", "temp.nd", "nd.jnl.new"):
            with self.subTest(name=name):
                folder = self.folder()
                victim = self.victim()
                self.plant(folder, name, victim)
                c = self.call(folder)
                c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
                c.type("n")
                c.wait_for(lambda: c.find(ERROR_LINE) is not None or
                                  c.find("Enter the name of your Empire:") is not None, 8, "a registry write")
                if c.find("Enter the name of your Empire:") is not None:
                    c.type("Link Empire\r")
                    c.wait_text(ERROR_LINE, timeout=8)
                with open(victim) as f:
                    self.assertEqual("precious", f.read())
                self.assertRegex(self.hatch_err(folder), r"ERROR # +64 ")


if __name__ == "__main__":
    unittest.main()
