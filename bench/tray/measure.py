"""Measures the tray application on a private desktop (see bench/tray-app)."""

import argparse
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.environ["ORVANE_SOURCE_DIR"], "tests/E2E/desktop"))
from session import Accessibility, Session, wait_for  # noqa: E402

CONFIG = {"enabled": True, "onboardingDone": True, "sources": {"english": "xkb:us", "native": "xkb:ru"},
          "rules": {}}


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def icon_point(session):
    bar = session.x("xdotool", "search", "--onlyvisible", "--class", "gtk-sni-tray-standalone").split()
    x, y, w, h = max((session.window_geometry(b) for b in bar), key=lambda g: g[2] * g[3])
    return x + 12, y + h // 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--idle", type=float, default=60.0)
    parser.add_argument("--opens", type=int, default=20)
    args = parser.parse_args()

    load_start = os.getloadavg()
    session = Session(tray="sni", config=CONFIG)
    try:
        session.env["ORVANE_TIMING"] = "1"
        orvane = session.orvane(accessible=False)
        wait_for("the icon", lambda: "string" in session.dbus_get(
            "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
            "RegisteredStatusNotifierItems"))
        time.sleep(5)
        rss_idle = rss_mb(orvane.pid)

        before = cpu_seconds(orvane.pid)
        time.sleep(args.idle)
        idle_cpu = (cpu_seconds(orvane.pid) - before) / args.idle * 100

        point = icon_point(session)
        times = []
        for i in range(args.opens):
            seen = session.output(orvane).count("timing: popover drawn")
            session.click(*point)
            wait_for("the menu", lambda: session.output(orvane).count("timing: popover drawn") > seen)
            time.sleep(0.2)
            session.x("xdotool", "key", "Escape")
            time.sleep(0.4)
        for line in session.output(orvane).splitlines():
            found = re.search(r"timing: popover drawn ([0-9.]+) ms", line)
            if found:
                times.append(float(found.group(1)))
        session.orvane(accessible=False, wait_started=False)  # a second start shows the settings
        time.sleep(2)
        rss_shown = rss_mb(orvane.pid)
    finally:
        session.close()
    load_end = os.getloadavg()

    later = sorted(times[1:])
    print("Tray application: Xvfb, openbox, gtk-sni-tray-standalone, settings portal; release build")
    print("load average at start: %.2f %.2f %.2f; at end: %.2f %.2f %.2f; %d cores"
          % (load_start + load_end + (os.cpu_count(),)))
    print("%-58s %10s  %s" % ("measure", "value", "notes"))
    print("%-58s %10.1f  %s" % ("resident memory, icon only (MB)", rss_idle, "VmRSS 5 s after start; target <= 40"))
    print("%-58s %10.1f  %s" % ("resident memory, after menu and settings shown (MB)", rss_shown, "VmRSS"))
    print("%-58s %10.1f  %s" % ("click -> menu drawn, first open (ms)", times[0], "target <= 150"))
    if later:
        print("%-58s %10.1f  %s" % ("click -> menu drawn, later opens, p50 (ms)", statistics.median(later),
                                    "%d opens, max %.1f; target <= 30" % (len(later), later[-1])))
    print("%-58s %10.4f  %s" % ("idle CPU with the icon, %d s (%% of a core)" % args.idle, idle_cpu,
                                "utime+stime; target <= 0.1"))


if __name__ == "__main__":
    main()
