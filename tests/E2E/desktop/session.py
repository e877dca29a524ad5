"""A private desktop session for driving Orvane as a person would.

Each Session starts its own X server with a window manager and XKB layouts
(scripts/virtual-desktop), its own session bus (with only the services the
tests need: the accessibility bus, the settings portal and dconf), optionally
a system tray host, and Orvane itself; everything is stopped again by process
id (the bus with the services it started, by process group). Controls are
found and pressed through the accessibility tree (AT-SPI), windows clicked
with xdotool, the keyboard layout read from the X server.

Run with Debian's /usr/bin/python3 (pyatspi is packaged for it).
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

SOURCE_DIR = os.environ["ORVANE_SOURCE_DIR"]
ORVANE = os.environ["ORVANE_BINARY"]
TESTWIN = os.environ.get("ORVANE_TESTWIN", "")
# The Qt Orvane is built with (the build passes it).
QT_VERSION = tuple(int(part) for part in os.environ.get("ORVANE_QT_VERSION", "6.4").split(".")[:2])


def role_names(role):
    """The role names a control declared with `role` shows under: at-spi2-core
    2.50 and later call a push button "button", and Qt 6.4 (not 6.8) gives
    every button a push button's role whatever role the view declares."""
    names = {role}
    if role == "push button" or (QT_VERSION < (6, 8) and role in ("radio button", "page tab")):
        names |= {"push button", "button"}
    return names

# Only these may be started by the private bus: the document portal would
# leave a FUSE mount behind.
BUS_SERVICES = [
    "org.a11y.Bus.service",
    "ca.desrt.dconf.service",
    "org.freedesktop.portal.Desktop.service",
    "org.freedesktop.impl.portal.desktop.gtk.service",
    "org.freedesktop.impl.portal.PermissionStore.service",
]

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def wait_for(what, check, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("rest", ctypes.c_ubyte * 31)]


class Session:
    def __init__(self, layouts="us,ru", tray=None, config=None, language=None):
        self.tray = tray
        self.procs = []
        self.groups = []
        self.state = None
        self.dir = None
        self.orvane_proc = None
        try:
            self._start(layouts, tray, config, language)
        except BaseException:
            # What did start must not outlive a session that failed to.
            self.close()
            raise

    def _start(self, layouts, tray, config, language):
        self.dir = tempfile.mkdtemp(prefix="orvane-e2e-")
        self.home = os.path.join(self.dir, "home")
        self.config_home = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.dir, "run")
        os.makedirs(os.path.join(self.config_home, "Orvane"))
        os.makedirs(self.runtime, mode=0o700)
        if config is not None:
            self.write_config(config)
        self.state = os.path.join(self.dir, "desktop.state")
        out = subprocess.run([os.path.join(SOURCE_DIR, "scripts/virtual-desktop"), "start", self.state, layouts,
                              "--owner", str(os.getpid())], capture_output=True, text=True, timeout=30)
        if out.returncode != 0:
            raise RuntimeError("virtual desktop: " + out.stderr)
        self.display = out.stdout.strip()
        self.env = {
            "PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "DISPLAY": self.display,
            "LANG": "C.UTF-8",
            # The GTK portal serves GNOME; dconf is where GNOME's keys live.
            "XDG_CURRENT_DESKTOP": "GNOME",
            "GSETTINGS_BACKEND": "dconf",
            "NO_AT_BRIDGE": "1",
        }
        # A sanitizer build reports through these; the test decides them.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        if language:
            self.env["LANGUAGE"] = language
        self._start_bus()
        if tray == "sni":
            # The tray host now and then ends at its start before it takes
            # the watcher's name (seen once in a few suite runs, never
            # alone): a host that ended is started again, and what it said
            # goes into the failure.
            for attempt in range(3):
                host = self._start_tray(["gtk-sni-tray-standalone", "--watcher"], "sni-host-%d.log" % attempt)
                wait_for("the StatusNotifierWatcher",
                         lambda: self.name_has_owner("org.kde.StatusNotifierWatcher") or host.poll() is not None,
                         timeout=30)
                if self.name_has_owner("org.kde.StatusNotifierWatcher"):
                    break
            else:
                raise AssertionError("the tray host ended three times before it took the watcher's name; it said:\n"
                                     + open(host.log_path, errors="replace").read()[-2000:])
            # As long as the watcher may take on a loaded machine: the host
            # registers from the same program.
            wait_for("a StatusNotifier host", lambda: "true" in self.dbus_get(
                "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                "IsStatusNotifierHostRegistered"), timeout=30)
        elif tray == "xembed":
            self._start_tray(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                              "--height", "28", "--SetDockType", "true", "--transparent", "false",
                              "--tint", "0x303036"])
            wait_for("the XEmbed tray", lambda: self.tray_manager_present())

    # --- processes -------------------------------------------------------------

    def _start_bus(self):
        services = os.path.join(self.dir, "services")
        os.makedirs(services)
        for name in BUS_SERVICES:
            src = os.path.join("/usr/share/dbus-1/services", name)
            if os.path.exists(src):
                shutil.copy(src, services)
        conf = os.path.join(self.dir, "bus.conf")
        with open(conf, "w") as f:
            f.write(BUS_CONFIG.format(dir=self.runtime, services=services))
        # Its own process group: the services it starts are stopped with it.
        self.bus_log = open(os.path.join(self.dir, "bus.log"), "w")
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + conf, "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=self.bus_log, text=True, env=self.env,
                               start_new_session=True)
        self.groups.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        os.environ.update(self.env)

    def _start_tray(self, command, log_name="tray.log"):
        log_path = os.path.join(self.dir, log_name)
        with open(log_path, "w") as log:
            proc = self.spawn(command, stdout=log, stderr=subprocess.STDOUT)
        proc.log_path = log_path
        return proc

    def spawn(self, command, **kwargs):
        proc = subprocess.Popen(command, env=self.env, **kwargs)
        self.procs.append(proc)
        return proc

    def orvane(self, *args, accessible=True, wait_started=True):
        env = dict(self.env)
        if accessible:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        log = open(os.path.join(self.dir, "orvane-%d.out" % len(self.procs)), "w+")
        proc = subprocess.Popen([ORVANE] + list(args), env=env, stdout=log, stderr=subprocess.STDOUT)
        proc.log = log
        self.procs.append(proc)
        if self.orvane_proc is None:
            self.orvane_proc = proc
        if wait_started:
            wait_for("Orvane's start line", lambda: "rules=" in self.output(proc) or proc.poll() is not None)
        return proc

    @staticmethod
    def output(proc):
        proc.log.flush()
        with open(proc.log.name) as f:
            return f.read()

    def window(self, gtk_id, wm_class, title):
        proc = self.spawn([TESTWIN, "window", "--class", wm_class, "--gtk-id", gtk_id, "--title", title],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        wid = int(proc.stdout.readline().strip(), 0)
        return wid

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        for group in self.groups:
            try:
                os.killpg(group.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                group.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(group.pid, signal.SIGKILL)
                group.wait()
        if self.state and os.path.exists(self.state):
            subprocess.run([os.path.join(SOURCE_DIR, "scripts/virtual-desktop"), "stop", self.state], timeout=30)
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    # --- the X display ---------------------------------------------------------

    def x(self, *command, check=True):
        return subprocess.run(list(command), env=self.env, capture_output=True, text=True, check=check,
                              timeout=20).stdout

    def activate(self, wid):
        self.x("xdotool", "windowactivate", "--sync", str(wid))

    def click(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y), "click", "1")

    def _with_display(self, work):
        libx11 = ctypes.CDLL("libX11.so.6")
        libx11.XOpenDisplay.restype = ctypes.c_void_p
        libx11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        libx11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = libx11.XOpenDisplay(self.display.encode())
        assert display, "cannot open " + self.display
        try:
            return work(libx11, display)
        finally:
            libx11.XCloseDisplay(display)

    def xkb_group(self):
        def read(libx11, display):
            state = XkbState()
            libx11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbState)]
            assert libx11.XkbGetState(display, 0x100, ctypes.byref(state)) == 0
            return state.group
        return self._with_display(read)

    def lock_group(self, group):
        """What a person's layout shortcut does: another layout, by hand."""
        def lock(libx11, display):
            libx11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
            libx11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            assert libx11.XkbLockGroup(display, 0x100, group)
            libx11.XSync(display, 0)
        self._with_display(lock)

    def tray_manager_present(self):
        out = self.x("xprop", "-root", "-notype", check=False)
        # The XEmbed tray announces itself by owning _NET_SYSTEM_TRAY_S0;
        # xdotool cannot ask for selections, so trayer's window stands in.
        return bool(self.x("xdotool", "search", "--onlyvisible", "--class", "trayer", check=False).strip()) or \
            "_NET_SYSTEM_TRAY" in out

    def window_geometry(self, wid):
        out = self.x("xdotool", "getwindowgeometry", "--shell", str(wid))
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def pixel(self, wid, x, y):
        out = self.x("import", "-window", str(wid), "-crop", "1x1+%d+%d" % (x, y), "txt:-")
        # "0,0: (255,255,255)  #FFFFFF  white"
        line = out.splitlines()[-1]
        rgb = [float(v) for v in line.split("(")[1].split(")")[0].split(",")[:3]]
        # A 16-bit ImageMagick writes channels up to 65535.
        scale = 257.0 if "65535" in out.splitlines()[0] else 1.0
        return tuple(int(round(v / scale)) for v in rgb)

    # --- the session bus -------------------------------------------------------

    def dbus_get(self, service, path, interface, prop):
        return self.x("dbus-send", "--session", "--print-reply", "--dest=" + service, path,
                      "org.freedesktop.DBus.Properties.Get", "string:" + interface, "string:" + prop, check=False)

    def name_has_owner(self, name):
        out = self.x("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name, check=False)
        return "boolean true" in out

    def gsettings(self, *args):
        self.x("gsettings", *args)

    # --- files -----------------------------------------------------------------

    @property
    def config_path(self):
        return os.path.join(self.config_home, "Orvane", "config.json")

    def write_config(self, config):
        with open(os.path.join(self.config_home, "Orvane", "config.json"), "w") as f:
            json.dump(config, f)

    def read_config(self):
        with open(self.config_path) as f:
            return json.load(f)


class Accessibility:
    """Orvane's windows as a screen reader sees them."""

    def __init__(self):
        import pyatspi  # after the session bus is known
        self.pyatspi = pyatspi

    def app(self, timeout=10.0):
        def find():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Orvane":
                    return app
            return None
        return wait_for("Orvane in the accessibility tree", find, timeout)

    def find(self, role, name, timeout=10.0, showing=True, root=None):
        roles = role_names(role)

        def search(node, depth=0):
            try:
                if node.getRoleName() in roles and node.name == name and \
                        (not showing or node.getState().contains(self.pyatspi.STATE_SHOWING)):
                    return node
                for i in range(node.childCount):
                    found = search(node.getChildAtIndex(i), depth + 1)
                    if found is not None:
                        return found
            except Exception:
                return None
            return None
        try:
            return wait_for("%s '%s'" % (role, name), lambda: search(root or self.app()), timeout)
        except AssertionError as error:
            raise AssertionError("%s; the tree holds:\n%s" % (error, self.outline(root or self.app()))) from None

    def outline(self, node, depth=0, limit=120):
        """The roles and names under node, one a line, for a failure's message."""
        lines = []

        def walk(node, depth):
            if len(lines) >= limit:
                return
            try:
                showing = node.getState().contains(self.pyatspi.STATE_SHOWING)
                lines.append("%s%s '%s'%s" % ("  " * depth, node.getRoleName(), node.name,
                                              "" if showing else " (not showing)"))
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception as error:  # a node that went away while walked
                lines.append("%s(%s)" % ("  " * depth, error))
        walk(node, depth)
        return "\n".join(lines)

    def gone(self, role, name, timeout=10.0):
        def absent():
            try:
                self.find(role, name, timeout=0.05)
                return False
            except AssertionError:
                return True
        wait_for("%s '%s' to go" % (role, name), absent, timeout)

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = names.index("Press") if "Press" in names else names.index("Toggle")
        action.doAction(index)

    def extents(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height
