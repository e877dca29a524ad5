"""Orvane in the system tray, driven through the accessibility tree and real
clicks on a private X desktop.

Run each test in a process of its own (CTest does): the accessibility
library keeps its first session's bus for the life of the process."""

import os
import subprocess
import time
import unittest

from session import Accessibility, Session, wait_for

EDITOR = "org.example.Editor"
POPOVER = "Orvane input source switcher"
SETTINGS = "Orvane Settings"

CONFIG = {
    "enabled": True,
    "onboardingDone": True,
    "sources": {"english": "xkb:us", "native": "xkb:ru"},
    "rules": {},
}


class Tray(unittest.TestCase):
    def start(self, **kwargs):
        self.session = Session(**kwargs)
        self.addCleanup(self.session.close)
        return self.session

    def open_popover_by_click(self, session, a11y):
        """Clicks the status icon where the tray shows it; returns the click."""
        if session.tray == "sni":
            # The host's bar along the top; Orvane's is its only icon.
            bar = session.x("xdotool", "search", "--onlyvisible", "--class", "gtk-sni-tray-standalone").split()
            x, y, w, h = max((session.window_geometry(b) for b in bar), key=lambda g: g[2] * g[3])
            point = (x + 12, y + h // 2)
        else:
            icons = session.x("xdotool", "search", "--onlyvisible", "--class", "orvane").split()
            small = [g for g in (session.window_geometry(i) for i in icons) if g[2] <= 64 and g[3] <= 64]
            self.assertTrue(small, "no embedded icon window of Orvane's")
            x, y, w, h = small[0]
            point = (x + w // 2, y + h // 2)
        session.click(*point)
        return point, a11y.find("frame", POPOVER)

    def test_status_notifier_icon_menu_sets_the_rule_and_it_switches(self):
        session = self.start(tray="sni", config=CONFIG)
        editor = session.window(EDITOR, "editor,Editor", "Editor")
        other = session.window("org.example.Other", "other,Other", "Other")
        orvane = session.orvane()
        wait_for("Orvane's icon registered with the watcher", lambda: "string" in session.dbus_get(
            "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
            "RegisteredStatusNotifierItems"))

        session.activate(editor)
        a11y = Accessibility()
        point, popover = self.open_popover_by_click(session, a11y)
        x, y, w, h = a11y.extents(popover)
        self.assertEqual(w, 300)
        self.assertLess(abs(x + w / 2 - point[0]), 160, "the menu opens near the icon")
        self.assertGreaterEqual(y, point[1], "the menu opens below a top panel")
        self.assertLess(y - point[1], 60)
        a11y.find("label", "Editor", root=popover)

        a11y.press(a11y.find("radio button", "Native", root=popover))
        wait_for("the rule in config.json", lambda: session.read_config()["rules"].get(EDITOR) == "native")
        # Applied in the editor at once, and again on its next activation.
        wait_for("the Russian layout", lambda: session.xkb_group() == 1)
        session.activate(other)
        session.lock_group(0)
        wait_for("the layout changed by hand", lambda: session.xkb_group() == 0)
        session.activate(editor)
        wait_for("the Russian layout again", lambda: session.xkb_group() == 1)
        self.assertIn("menu rule %s -> native experimental=false" % EDITOR, session.output(orvane))

        # Switching off, from the same menu.
        time.sleep(0.3)
        point, popover = self.open_popover_by_click(session, a11y)
        a11y.press(a11y.find("check box", "Switch automatically", root=popover))
        wait_for("enabled false in config.json", lambda: session.read_config()["enabled"] is False)

        # Quit ends the process with status 0 and leaves the file as it was.
        before = open(session.config_path, "rb").read()
        a11y.press(a11y.find("push button", "Quit", root=popover))
        self.assertEqual(orvane.wait(10), 0)
        self.assertEqual(open(session.config_path, "rb").read(), before)

    def test_xembed_icon_opens_the_menu_at_it_and_settings_from_there(self):
        session = self.start(tray="xembed", config=CONFIG)
        session.orvane()
        a11y = Accessibility()
        point, popover = self.open_popover_by_click(session, a11y)
        x, y, w, h = a11y.extents(popover)
        self.assertLess(abs(x + w / 2 - point[0]), 160)
        self.assertLess(abs(y - point[1]), 80)
        a11y.press(a11y.find("push button", "Settings…", root=popover))
        a11y.find("frame", SETTINGS)
        a11y.gone("frame", POPOVER)

    def test_the_theme_follows_the_portal(self):
        session = self.start(tray=None, config=CONFIG)
        session.gsettings("set", "org.gnome.desktop.interface", "color-scheme", "default")
        orvane = session.orvane("--settings")
        a11y = Accessibility()
        a11y.find("frame", SETTINGS)
        window = int(session.x("xdotool", "search", "--onlyvisible", "--name", SETTINGS).split()[0])
        # The sidebar's bottom: white in light, dark blue in dark.
        wait_for("the light sidebar", lambda: session.pixel(window, 60, 600) == (255, 255, 255))
        session.gsettings("set", "org.gnome.desktop.interface", "color-scheme", "prefer-dark")
        wait_for("the dark sidebar", lambda: sum(session.pixel(window, 60, 600)) < 200, timeout=15)
        session.gsettings("set", "org.gnome.desktop.interface", "color-scheme", "default")
        wait_for("the light sidebar again", lambda: session.pixel(window, 60, 600) == (255, 255, 255), timeout=15)
        self.assertIsNone(orvane.poll())

    def test_a_second_start_brings_the_settings_window_up(self):
        session = self.start(tray="sni", config=CONFIG)
        first = session.orvane()
        a11y = Accessibility()
        second = subprocess.run([os.environ["ORVANE_BINARY"]], env=session.env, capture_output=True, text=True,
                                timeout=20)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIn("already running", second.stdout)
        a11y.find("frame", SETTINGS)
        self.assertIsNone(first.poll())

    def test_without_a_tray_the_settings_window_opens_and_the_banner_says_why(self):
        session = self.start(tray=None, config=CONFIG)
        orvane = session.orvane()
        a11y = Accessibility()
        a11y.find("frame", SETTINGS)
        a11y.find("heading", "No system tray")
        self.assertIn("status item: none (no system tray)", session.output(orvane))

    def test_first_start_onboarding_tries_a_real_editor_and_starts(self):
        session = self.start(tray="sni", config=None)
        orvane = session.orvane()
        a11y = Accessibility()
        window = a11y.find("frame", "Welcome to Orvane")
        a11y.find("list item", "Geany, English: English (US)", root=window)

        def stop_editor():
            for wid in session.x("xdotool", "search", "--class", "geany", check=False).split():
                pid = session.x("xdotool", "getwindowpid", wid, check=False).strip()
                if pid.isdigit():
                    os.kill(int(pid), 15)
        self.addCleanup(stop_editor)

        # The layout a person would be in before the test: not the rule's.
        session.lock_group(1)
        a11y.press(a11y.find("push button", "Try It", root=window))
        a11y.find("label", "It works: Geany got its input source.", root=window, timeout=30)
        self.assertEqual(session.xkb_group(), 0)
        self.assertTrue(session.x("xdotool", "search", "--onlyvisible", "--class", "geany", check=False).strip(),
                        "the test opened the editor")
        self.assertIn("onboarding test ok [geany] current=xkb:us expected=xkb:us", session.output(orvane))

        a11y.press(a11y.find("push button", "Start", root=window))
        wait_for("onboarding done in config.json", lambda: session.read_config().get("onboardingDone") is True)
        self.assertEqual(session.read_config()["rules"].get("geany"), "english")
        a11y.gone("frame", "Welcome to Orvane")

    def test_with_language_ja_the_onboarding_window_speaks_japanese(self):
        session = self.start(tray="sni", config=None, language="ja")
        session.orvane()
        a11y = Accessibility()
        window = a11y.find("frame", "Orvane へようこそ")
        a11y.find("heading", "おすすめの設定", root=window)
        a11y.find("push button", "試してみる", root=window)
        a11y.find("push button", "開始", root=window)


if __name__ == "__main__":
    unittest.main()
