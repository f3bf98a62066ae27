#!/usr/bin/python3
"""Plays a whole match as a screen reader user does, through the desktop's accessibility bus.

    screen_reader.py <folder for the listings and the events>

The game must be running with the AT-SPI bus reachable. Finds the application "Velbrano" and
its window, presses "Inizia Partita!" by its action, and on every open throw reads the prompt
and presses "forbice" by its action, then reads the result and the points, until the match
ends; then gives the focus to "sasso" with Tab, and opens the test panel with a click on its
corner spot and closes it with "Ok!" by its action. Every event the game raises is recorded in
order. At every step no shown element is nameless, and the elements that are hidden are absent.
Writes the tree at each step and the events into the folder; prints the number of scissors
pressed on the last line. Exit status 1 with the reason when anything differs.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

out = sys.argv[1]
events = []  # (seconds since the start, type, role, name, detail)
start = time.monotonic()


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds, until=lambda: False):
    """Handles the bus's events for up to this long, or until the condition holds."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.01)
    return until()


known = {}  # object path -> "role 'name'", for the children that go before they can be asked


def describe(accessible):
    try:
        text = f"{accessible.getRoleName()} '{accessible.name}'"
        known[accessible.path] = text
        return text
    except Exception:  # gone before it could be asked
        return known.get(getattr(accessible, "path", None), "?")


def record(event):
    kind = str(event.type)
    if kind.startswith("object:children-changed"):
        child = event.any_data
        # What went is named as it was read while it was there.
        what = known.get(child.path, "?") if kind.endswith("remove") else describe(child)
    else:
        what = describe(event.source)
    events.append((time.monotonic() - start, kind, what, event.detail1))


def game_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Velbrano":
            return app
    return None


class Node:
    """One child of the window as read at one moment."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.role = accessible.getRole()
        self.role_name = accessible.getRoleName()
        self.name = accessible.name
        self.description = accessible.description
        known[accessible.path] = f"{self.role_name} '{self.name}'"

    # Asked only where needed: a whole tree read at every step would lag behind the game.
    @property
    def focused(self):
        return self.accessible.getState().contains(pyatspi.STATE_FOCUSED)

    @property
    def extents(self):
        return self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def children(window):
    """The window's children as they stand: read one by one, they are read again until two
    readings agree, since the game may change between the first child and the last."""
    last = None
    for _ in range(20):
        try:
            nodes = [Node(c) for c in window if c is not None]
        except GLib.GError:  # a child went while it was being read
            nodes = None
        if nodes is not None and last is not None and \
                [(c.role, c.name) for c in nodes] == [(c.role, c.name) for c in last]:
            return nodes
        last = nodes
        pump(0.02)
    raise Failure("the tree never held still long enough to be read")


def listing(window):
    lines = [f"{window.getRoleName()} '{window.name}'"]
    for c in children(window):
        e = c.extents
        extra = f" ({c.description})" if c.description else ""
        lines.append(f"  {c.role_name} '{c.name}'{extra} at {e.x},{e.y} {e.width}x{e.height}"
                     + (" focused" if c.focused else ""))
    return "\n".join(lines) + "\n"


def find(nodes, role, name):
    for c in nodes:
        if c.role == role and c.name == name:
            return c.accessible
    return None


def names(nodes, role=None):
    return [c.name for c in nodes if role is None or c.role == role]


def spoken(nodes):
    said = [c.name for c in nodes if c.role == pyatspi.ROLE_NOTIFICATION]
    return said[0] if said else ""


def read_when(window, seconds, condition):
    """The window's children as soon as they meet the condition, or None when time runs out."""
    found = []

    def met():
        nodes = children(window)
        if condition(nodes):
            found.append(nodes)
            return True
        return False

    return found[0] if pump(seconds, met) else None


def press(element):
    action = element.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            check(action.doAction(i), f"'{element.name}' would not be pressed")
            return
    raise Failure(f"'{element.name}' has no Press action")


def check_names(nodes, moment):
    for c in nodes:
        check(c.name.strip() != "", f"{moment}: a nameless {c.role_name}")
        check(c.extents.width > 0 and c.extents.height > 0, f"{moment}: '{c.name}' has no place on screen")


def absent(nodes, moment, *hidden):
    for name in hidden:
        check(name not in names(nodes), f"{moment}: '{name}' is hidden, yet in the tree")


def main():
    pyatspi.Registry.registerEventListener(
        record, "object:children-changed", "object:property-change:accessible-name",
        "object:state-changed:showing", "object:state-changed:focused", "focus:")

    check(pump(20, lambda: game_app() is not None), "no application 'Velbrano' on the bus")
    app = game_app()
    frames = [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME]
    check(len(frames) == 1 and frames[0].name == "Velbrano", f"the window: {[w.name for w in frames]}")
    window = frames[0]

    # --- start-up: the portrait and the start button, nothing of a match ------------------------
    pump(0.5)
    nodes = children(window)
    open(f"{out}/tree-start-up.txt", "w").write(listing(window))
    check_names(nodes, "start-up")
    absent(nodes, "start-up", "Gioca!", "Punti", "Ok!", "chiudi il pannello dei test", "sveglia: tempo scaduto")
    check(find(nodes, pyatspi.ROLE_IMAGE, "ritratto di Velbrano"), "no portrait at start-up")
    buttons = names(nodes, pyatspi.ROLE_PUSH_BUTTON)
    check(buttons == ["forbice", "sasso", "carta", "Inizia Partita!", "Esc"], f"the buttons at start-up: {buttons}")
    check(spoken(nodes) == "", f"something said at start-up: {spoken(nodes)}")

    first_event = len(events)
    press(find(nodes, pyatspi.ROLE_PUSH_BUTTON, "Inizia Partita!"))

    # --- every throw: read the prompt, press scissors, read the result --------------------------
    pressed = 0
    deadline = time.monotonic() + 240
    while True:
        check(time.monotonic() < deadline, "the match did not end")
        nodes = read_when(window, 6, lambda n: spoken(n).endswith("Gioca!") or spoken(n) in ("tre", "due"))
        check(nodes, "no prompt within 6 s")
        check(find(nodes, pyatspi.ROLE_LABEL, "Gioca!"), "the prompt 'Gioca!' is not in the tree")
        absent(nodes, "an open throw", "Inizia Partita!", "ritratto di Velbrano", "Punti")
        check_names(nodes, "an open throw")
        if pressed == 0:
            open(f"{out}/tree-throw.txt", "w").write(listing(window))
        press(find(nodes, pyatspi.ROLE_PUSH_BUTTON, "forbice"))
        pressed += 1

        nodes = read_when(window, 3, lambda n: spoken(n).startswith("Velbrano ha giocato"))
        check(nodes, "no result after pressing 'forbice'")
        said = spoken(nodes)
        m = re.match(r"Velbrano ha giocato (forbice|sasso|carta): (hai vinto|hai perso|pareggio), (\d+) a (\d+)", said)
        check(m, f"the result: '{said}'")
        check(find(nodes, pyatspi.ROLE_IMAGE, "la tua mossa: forbice"), "my move is not in the tree")
        check(find(nodes, pyatspi.ROLE_IMAGE, f"la mossa di Velbrano: {m.group(1)}"), "Velbrano's move is not in the tree")
        absent(nodes, "a resolved throw", "Gioca!")
        # The points read in the tree are the ones said; a draw leaves them hidden.
        mine = [c.name for c in nodes if c.description == "i tuoi punti"]
        theirs = [c.name for c in nodes if c.description == "i punti di Velbrano"]
        shown = [] if m.group(2) == "pareggio" else [m.group(3)], [] if m.group(2) == "pareggio" else [m.group(4)]
        check((mine, theirs) == shown, f"points {mine} {theirs} after '{said}'")
        check_names(nodes, "a resolved throw")
        if pressed == 1:
            open(f"{out}/tree-result.txt", "w").write(listing(window))
        if said.endswith("la partita!"):
            break

    check(re.search(r", (10 a \d+|\d+ a 10)\. Hai (vinto|perso) la partita!$", said), f"the match's end: '{said}'")
    nodes = read_when(window, 5, lambda n: find(n, pyatspi.ROLE_PUSH_BUTTON, "Inizia Partita!") is not None)
    check(nodes, "no 'Inizia Partita!' after the match")
    check_names(nodes, "the match's end")
    open(f"{out}/tree-match-end.txt", "w").write(listing(window))

    # --- Tab moves the focus among the shown buttons, and it is announced -----------------------
    game_window = subprocess.run(["xdotool", "search", "--name", "^Form1$"], capture_output=True, text=True,
                                 check=True).stdout.split()[0]
    # With no window manager nobody gives the window the keyboard: the player's click would.
    subprocess.run(["xdotool", "windowfocus", "--sync", game_window, "key", "Tab", "Tab"], check=True)
    nodes = read_when(window, 3, lambda n: any(c.focused for c in n))
    check(nodes, "no element focused after Tab")
    focused = [c.name for c in nodes if c.focused]
    check(focused == ["sasso"], f"focused after Tab, Tab: {focused}")
    check(any(e[1].startswith("focus") and e[2] == "push button 'sasso'" for e in events),
          "the focus on 'sasso' not announced")

    # --- the test panel: its corner spot enters the tree only while the panel is open -----------
    absent(nodes, "before the panel", "chiudi il pannello dei test", "Ok!")
    corner = ["39", "473"]  # lblApriMemoria, at 15 twips a pixel
    subprocess.run(["xdotool", "mousemove", *corner, "click", "1"], check=True)
    nodes = read_when(window, 3, lambda n: find(n, pyatspi.ROLE_PUSH_BUTTON, "Ok!") is not None)
    check(nodes, "no 'Ok!' on the open panel")
    check(find(nodes, pyatspi.ROLE_PUSH_BUTTON, "chiudi il pannello dei test"), "the corner spot is unnamed")
    absent(nodes, "the open panel", "- Regole del Gioco -")
    check_names(nodes, "the open panel")
    open(f"{out}/tree-test-panel.txt", "w").write(listing(window))
    press(find(nodes, pyatspi.ROLE_PUSH_BUTTON, "Ok!"))
    nodes = read_when(window, 3, lambda n: find(n, pyatspi.ROLE_PUSH_BUTTON, "Ok!") is None)
    check(nodes, "'Ok!' did not close the panel")
    absent(nodes, "the closed panel", "chiudi il pannello dei test")

    with open(f"{out}/events.txt", "w") as f:
        for t, kind, what, detail in events[first_event:]:
            f.write(f"{t:7.2f} {kind} {what} {detail}\n")
    said = [e for e in events[first_event:] if e[2].startswith("notification") and "showing" in e[1]]
    print(f"{len(events) - first_event} events, {len(said)} sentences said, {pressed} throws")
    print(pressed)


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        with open(f"{out}/events.txt", "w") as f:
            for t, kind, what, detail in events:
                f.write(f"{t:7.2f} {kind} {what} {detail}\n")
        print(f"FAIL: {e}", file=sys.stderr)
        sys.exit(1)
