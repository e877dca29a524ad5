"""The Debian package as a person gets it: built by scripts/package, judged by
Debian's and the desktops' own checkers, unpacked into a throwaway root (a
folder with a space in its name) and run from there, as a program and as the
start-at-login entry that program writes.

Run each test in a process of its own (CTest does; the package is built once,
by the fixture test that runs scripts/package)."""

import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SOURCE_DIR = os.environ["ORVANE_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests/E2E/desktop"))
os.environ.setdefault("ORVANE_BINARY", "")
import session as desktop  # noqa: E402

ID = "org.orvane.Orvane"
MENU_ENTRY = "usr/share/applications/%s.desktop" % ID
METAINFO = "usr/share/metainfo/%s.metainfo.xml" % ID
SETTINGS = "Orvane Settings"


def run(*command, **kwargs):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=kwargs.pop("timeout", 120),
                          **kwargs)


def deb_path():
    tree = os.environ["ORVANE_PACKAGE_TREE"]
    debs = glob.glob(os.path.join(tree, "orvane_*.deb"))
    assert len(debs) == 1, "expected the one package scripts/package built, found %r" % debs
    return debs[0]


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = deb_path()
        cls.dir = tempfile.mkdtemp(prefix="orvane package ")
        cls.root = os.path.join(cls.dir, "root")
        out = run("dpkg-deb", "-x", cls.deb, cls.root)
        assert out.returncode == 0, out.stderr
        cls.orvane = os.path.join(cls.root, "usr/bin/orvane")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def check(self, *command, **kwargs):
        out = run(*command, **kwargs)
        print("$ %s\n%s%s" % (" ".join(command), out.stdout, out.stderr))
        self.assertEqual(out.returncode, 0, "%s failed:\n%s%s" % (command[0], out.stdout, out.stderr))
        return out

    def version(self):
        out = self.check(self.orvane, "--version", env={"PATH": "/usr/bin:/bin"})
        match = re.fullmatch(r"orvane (\S+) \(build \S+\)\n", out.stdout)
        self.assertIsNotNone(match, out.stdout)
        return match.group(1)

    # --- what Debian and the desktops say ------------------------------------------

    def test_debian_and_the_desktops_accept_it(self):
        self.check("lintian", "--fail-on", "error,warning", "--display-info", "--no-tag-display-limit", self.deb,
                   timeout=600)
        out = self.check("desktop-file-validate", self.path(MENU_ENTRY))
        self.assertEqual(out.stdout + out.stderr, "", "hints count too")
        self.check("appstreamcli", "validate", "--no-net", "--strict", self.path(METAINFO))
        # The metainfo, the menu entry and the icons together, as a software
        # centre finds them.
        self.check("appstreamcli", "validate-tree", "--no-net", "--strict", self.root)

    def test_the_metainfo_names_this_release_and_pictures_that_exist(self):
        component = ET.parse(self.path(METAINFO)).getroot()
        release = component.find("releases/release")
        self.assertEqual(release.get("version"), self.version(), "the newest release is the program's version")
        screenshots = component.findall("screenshots/screenshot")
        self.assertTrue(screenshots)
        for shot in screenshots:
            self.assertTrue(shot.findtext("caption", "").strip())
            name = os.path.basename(shot.findtext("image"))
            self.assertTrue(os.path.isfile(os.path.join(SOURCE_DIR, "docs/pictures", name)), name)

    # --- what it holds and needs ------------------------------------------------

    def test_contents_and_dependencies(self):
        listing = self.check("dpkg-deb", "--contents", self.deb).stdout
        files = sorted(line.split(" -> ")[0].split()[-1].lstrip(".") for line in listing.splitlines()
                       if not line.startswith("d"))
        print("\n".join(files))
        for expected in ["/usr/bin/orvane", "/" + MENU_ENTRY, "/" + METAINFO,
                         "/usr/share/icons/hicolor/scalable/apps/%s.svg" % ID,
                         "/usr/share/icons/hicolor/symbolic/apps/%s-symbolic.svg" % ID,
                         "/usr/share/man/man1/orvane.1.gz", "/usr/share/doc/orvane/copyright",
                         "/usr/share/doc/orvane/changelog.gz", "/usr/share/doc/orvane/README.md"]:
            self.assertIn(expected, files)
        # The documentation the README links to comes along.
        for doc in glob.glob(os.path.join(SOURCE_DIR, "docs/*.md")):
            self.assertIn("/usr/share/doc/orvane/docs/" + os.path.basename(doc), files)
        self.assertEqual([f for f in files if not f.startswith("/usr/")], [], "nothing outside /usr")

        fields = self.check("dpkg-deb", "--field", self.deb, "Depends", "Recommends").stdout
        depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
        recommends = re.search(r"^Recommends: (.*)$", fields, re.M).group(1)
        names = lambda text: {part.split()[0] for part in text.split(", ")}  # noqa: E731
        deps_sh = open(os.path.join(SOURCE_DIR, "scripts/deps.sh")).read()
        runtime = re.search(r"ORVANE_RUNTIME_PACKAGES=\(([^)]*)\)", deps_sh).group(1).split()
        self.assertLessEqual({p for p in runtime if not p.startswith("fonts-")}, names(depends))
        self.assertLessEqual({p for p in runtime if p.startswith("fonts-")}, names(recommends))
        # Found in the program by dpkg-shlibdeps, with versions (as each
        # distribution names them: Debian 13's 64-bit time libraries end in
        # t64, its libplist is libplist-2.0-4).
        for library in [r"libc6", r"libqt6core6(t64)?", r"libqt6quick6", r"libplist(3|-2\.0-\d+)", r"libxcb1"]:
            self.assertRegex(depends, r"(^|, )%s(:\w+)? \(>= " % library)

        # No maintainer scripts and no configuration files: installing and
        # removing the package touches nothing but its own files under /usr,
        # so ~/.config/Orvane outlives a removal and the next install finds it.
        with tempfile.TemporaryDirectory() as ctrl:
            self.check("dpkg-deb", "--control", self.deb, ctrl)
            self.assertEqual(sorted(os.listdir(ctrl)), ["control", "md5sums"])

    # --- run from the throwaway root -----------------------------------------------

    def test_the_unpacked_program_runs(self):
        self.assertEqual(self.version(), open(os.path.join(SOURCE_DIR, "CMakeLists.txt")).read().split(
            "project(Orvane VERSION ")[1].split()[0])
        helped = self.check(self.orvane, "--help", env={"PATH": "/usr/bin:/bin"}).stdout
        self.assertTrue(helped.startswith("Usage: orvane [options]\n"), helped)
        options = re.findall(r"^\s+(?:-\w, )?(--[a-z-]+)", helped, re.M)
        self.assertIn("--settings", options)
        # The manual page describes exactly these options.
        with gzip.open(self.path("usr/share/man/man1/orvane.1.gz"), "rt") as f:
            manual = f.read().replace("\\-", "-")
        self.assertEqual(re.findall(r"^\\fB(?:-\w\\fR, \\fB)?(--[a-z-]+)", manual, re.M), options)
        out = run(self.orvane, "--no-such-option")
        self.assertEqual(out.returncode, 2)

    # --- start at login, as a session runs it -------------------------------------

    def test_start_at_login_runs_the_installed_program(self):
        desktop.ORVANE = self.orvane
        session = desktop.Session(tray=None, config={"enabled": True, "onboardingDone": True})
        self.addCleanup(session.close)
        entry = os.path.join(session.config_home, "autostart", ID + ".desktop")
        # Only the session's own autostart folder, not the machine's.
        dex_env = dict(session.env, XDG_CONFIG_DIRS=os.path.join(session.dir, "no-system-config"))
        dex = ["dex", "--autostart", "--search-paths", os.path.dirname(entry)]

        orvane = session.orvane("--settings")
        a11y = desktop.Accessibility()
        a11y.find("frame", SETTINGS)
        switch = lambda: a11y.find("check box", "Start at login")  # noqa: E731
        checked = lambda: switch().getState().contains(a11y.pyatspi.STATE_CHECKED)  # noqa: E731
        self.assertFalse(checked())
        a11y.press(switch())
        desktop.wait_for("the autostart entry", lambda: os.path.isfile(entry))
        self.assertTrue(checked())
        self.check("desktop-file-validate", entry)
        dry = self.check(*dex, "--dry-run", env=dex_env)
        self.assertEqual(dry.stdout.strip(), "Executing command: " + self.orvane)

        # Turned off by hand (as a desktop's settings do), then removed by
        # hand: the open window follows each time.
        with open(entry, "a") as f:
            f.write("Hidden=true\n")
        desktop.wait_for("the switch off after the entry was hidden", lambda: not checked())
        a11y.press(switch())
        desktop.wait_for("the switch on again", checked)
        self.assertNotIn("Hidden=true", open(entry).read())
        os.remove(entry)
        desktop.wait_for("the switch off after the entry was removed", lambda: not checked())
        a11y.press(switch())
        desktop.wait_for("the entry written again", lambda: os.path.isfile(entry))

        # The package removed: the entry stays, as ~/.config/Orvane does, and
        # sessions pass it over; installed again, it starts Orvane again.
        orvane.terminate()
        self.assertEqual(orvane.wait(10), 0)
        os.rename(self.orvane, self.orvane + ".removed")
        self.assertEqual(self.check(*dex, "--dry-run", env=dex_env).stdout, "")
        os.rename(self.orvane + ".removed", self.orvane)

        # The next login: the session starts what the entry says.
        log = open(os.path.join(session.dir, "dex.out"), "w+")
        started = subprocess.Popen([*dex, "--wait"], env=dex_env, stdout=log, stderr=subprocess.STDOUT)
        session.procs.append(started)

        # dex starts an autostart entry's program and returns at once (it
        # waits only for programs it runs outside autostart), so the program
        # is found by what it runs and whose session it is in, not as dex's
        # child.
        home = ("HOME=" + session.env["HOME"]).encode()

        def program():
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if (os.readlink("/proc/%s/exe" % pid) == self.orvane
                            and home in open("/proc/%s/environ" % pid, "rb").read().split(b"\0")):
                        return int(pid)
                except OSError:
                    pass
            return None

        def running(pid):
            try:
                return open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()[0] != "Z"
            except OSError:
                return False
        pid = desktop.wait_for("the program dex started", program)
        desktop.wait_for("its start line", lambda: "rules=" in open(log.name).read())
        self.assertEqual(started.wait(10), 0, open(log.name).read())
        os.kill(pid, 15)
        desktop.wait_for("the program to end", lambda: not running(pid))


if __name__ == "__main__":
    unittest.main()
