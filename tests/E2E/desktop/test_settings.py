"""The settings window end to end: rules made, changed and removed through the
accessibility tree and real keys on a private X desktop, each step checked in
config.json and in the layout the next activation selects.

Run each test in a process of its own (CTest does)."""

import os
import stat
import time
import unittest

from session import Accessibility, Session, wait_for
from test_tray import CONFIG, EDITOR, POPOVER, SETTINGS

EDITOR_NAME = "Zeta Editor"

DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name={name}
Exec=true
"""

RECORDING_XDG_OPEN = """#!/bin/sh
printf '%s\\n' "$@" >> '{record}'
"""


def named(a11y, name, root, timeout=10.0, prefix=False):
    """The showing node with this accessible name, whatever its role."""
    pyatspi = a11y.pyatspi

    def search(node):
        try:
            if (node.name == name or (prefix and node.name.startswith(name))) and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                return node
            for i in range(node.childCount):
                found = search(node.getChildAtIndex(i))
                if found is not None:
                    return found
        except Exception:
            return None
        return None
    return wait_for("'%s'" % name, lambda: search(root), timeout)


class Settings(unittest.TestCase):
    def start(self):
        session = Session(tray="sni", config=CONFIG)
        self.addCleanup(session.close)
        # The application to add, installed where the desktop keeps them.
        apps = os.path.join(session.env["XDG_DATA_HOME"], "applications")
        os.makedirs(apps)
        with open(os.path.join(apps, EDITOR + ".desktop"), "w") as f:
            f.write(DESKTOP_ENTRY.format(name=EDITOR_NAME))
        # What the desktop's default handler is asked to open.
        self.record = os.path.join(session.dir, "opened")
        tools = os.path.join(session.dir, "bin")
        os.makedirs(tools)
        opener = os.path.join(tools, "xdg-open")
        with open(opener, "w") as f:
            f.write(RECORDING_XDG_OPEN.format(record=self.record))
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
        session.env["PATH"] = tools + ":" + session.env["PATH"]
        return session

    def opened(self):
        try:
            with open(self.record) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def test_rules_made_changed_and_removed_in_the_settings_window(self):
        session = self.start()
        editor = session.window(EDITOR, "editor,Editor", "Editor")
        other = session.window("org.example.Other", "other,Other", "Other")
        orvane = session.orvane()
        wait_for("Orvane's icon registered with the watcher", lambda: "string" in session.dbus_get(
            "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
            "RegisteredStatusNotifierItems"))
        a11y = Accessibility()

        def rules():
            return session.read_config().get("rules", {})

        def next_activation_selects(group):
            """Another layout by hand elsewhere; the editor's activation brings `group`."""
            session.activate(other)
            session.lock_group(1 - group)
            wait_for("the layout changed by hand", lambda: session.xkb_group() == 1 - group)
            session.activate(editor)
            wait_for("layout group %d in the editor" % group, lambda: session.xkb_group() == group)

        # The settings, from the status menu.
        session.activate(editor)
        session.x("dbus-send", "--session", "--type=method_call", "--dest=" + self.sni_service(session),
                  "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "int32:200", "int32:10")
        popover = a11y.find("frame", POPOVER)
        a11y.press(a11y.find("push button", "Settings…", root=popover))
        window = a11y.find("frame", SETTINGS)
        a11y.press(a11y.find("page tab", "Inputs & Rules", root=window))
        a11y.find("list", "Application rules", root=window)

        # Add: search, tick, Add Selected, Done.
        a11y.press(a11y.find("push button", "Add Application", root=window))
        search = named(a11y, "Search applications", window)
        x, y, w, h = a11y.extents(search)
        session.click(x + w // 2, y + h // 2)
        session.x("xdotool", "type", "--delay", "20", "Zeta")
        tick = a11y.find("check box", EDITOR_NAME, root=window)
        x, y, w, h = a11y.extents(tick)
        session.click(x + w // 2, y + h // 2)
        a11y.press(a11y.find("push button", "Add Selected (1)", root=window))
        wait_for("the rule in config.json", lambda: EDITOR in rules())
        a11y.press(a11y.find("push button", "Done", root=window))
        a11y.gone("push button", "Add Selected (0)")
        self.assertIn("add rule %s -> " % EDITOR, session.output(orvane))

        # The native target, from the row's menu.
        row = named(a11y, EDITOR_NAME, window)
        a11y.press(named(a11y, "Input source: ", row, prefix=True))
        a11y.press(a11y.find("menu item", "Native: Russian", root=window))
        wait_for("native in config.json", lambda: rules().get(EDITOR) == "native")
        next_activation_selects(1)

        # Remember on: the layout picked by hand in the editor comes back.
        remember = a11y.find("check box", "Remember last input source", root=row)
        a11y.press(remember)
        wait_for("remember-last in config.json", lambda: session.read_config().get("lastMode", {}).get(EDITOR))
        session.activate(editor)
        # A change in the first second after an activation is not the person's.
        time.sleep(1.2)
        session.lock_group(0)
        wait_for("the English layout remembered", lambda: session.read_config().get("lastSources", {}).get(EDITOR))
        next_activation_selects(0)
        # ...and off again: the rule holds once more.
        a11y.press(remember)
        wait_for("remember-last gone from config.json",
                 lambda: EDITOR not in session.read_config().get("lastMode", {}))
        next_activation_selects(1)

        # Remove: no rule, and the editor keeps whatever layout it finds.
        a11y.press(named(a11y, "Remove the rule", row))
        wait_for("the rule gone from config.json", lambda: EDITOR not in rules())
        a11y.gone("table row", EDITOR_NAME)
        session.activate(other)
        session.lock_group(0)
        before = session.output(orvane).count("activate %s" % EDITOR_NAME)
        session.activate(editor)
        wait_for("the editor's activation", lambda: session.output(orvane).count(
            "activate %s" % EDITOR_NAME) > before)
        self.assertEqual(session.xkb_group(), 0)

        # Open Configuration hands the file to the desktop's default handler.
        a11y.press(a11y.find("page tab", "Advanced", root=window))
        a11y.press(a11y.find("push button", "Open Configuration", root=window))
        wait_for("xdg-open with the configuration", lambda: self.opened())
        self.assertEqual(self.opened(), ["file://" + session.config_path])
        self.assertIsNone(orvane.poll())

    @staticmethod
    def sni_service(session):
        out = session.dbus_get("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")
        # string ":1.23" or "service/path"
        value = out.split('string "')[-1].split('"')[0]
        return value.split("/")[0]


if __name__ == "__main__":
    unittest.main()
