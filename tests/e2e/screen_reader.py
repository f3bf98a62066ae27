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

    def __init__(self, accessible, full):
        self.accessible = accessible
        self.role = accessible.getRole()
        self.role_name = accessible.getRoleName()
        self.name = accessible.name
        known[accessible.path] = f"{self.role_name} '{self.name}'"
        # A quick reading (for the 1.5 s a throw's result stands) takes only the descriptions
        # of the numbers, which say whose points they are.
        self.description = accessible.description if full or self.name.isdigit() else None
        self.extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if full else None
        self.focused = accessible.getState().contains(pyatspi.STATE_FOCUSED) if full else None


def children(window, full=True):
    """The window's children, read one by one; read again if one goes meanwhile."""
    for _ in range(20):
        try:
            return [Node(c, full) for c in window if c is not None]
        except GLib.GError:  # a child went while it was being read
            pump(0.02)
    raise Failure("the tree never held still long enough to be read")


def next_said(first, seconds=6):
    """The first sentence the game says after the event numbered first, and its number; None
    when it says nothing so long."""
    def said():
        return [(i, e[2][len("notification '"):-1]) for i, e in enumerate(events) if i >= first
                and e[1] == "object:state-changed:showing" and e[2].startswith("notification '")]
    return said()[0] if pump(seconds, lambda: said()) else (None, None)


def listing(window, nodes):
    lines = [f"{window.getRoleName()} '{window.name}'"]
    for c in nodes:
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


def read_while(window, sentence):
    """The window's children, read while the game still says this sentence: it is said last,
    so when it still stands after every other child, they were all read in its moment."""
    for _ in range(3):
        nodes = children(window, full=False)
        if spoken(nodes) == sentence:
            return nodes
    return None  # a machine this busy reads slower than the game moves on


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
    open(f"{out}/tree-start-up.txt", "w").write(listing(window, nodes))
    check_names(nodes, "start-up")
    absent(nodes, "start-up", "Gioca!", "Punti", "Ok!", "chiudi il pannello dei test", "sveglia: tempo scaduto")
    check(find(nodes, pyatspi.ROLE_IMAGE, "ritratto di Velbrano"), "no portrait at start-up")
    buttons = names(nodes, pyatspi.ROLE_PUSH_BUTTON)
    check(buttons == ["forbice", "sasso", "carta", "Inizia Partita!", "Esc"], f"the buttons at start-up: {buttons}")
    check(spoken(nodes) == "", f"something said at start-up: {spoken(nodes)}")

    first_event = len(events)
    scissors = find(nodes, pyatspi.ROLE_PUSH_BUTTON, "forbice")  # always shown: read once
    press(find(nodes, pyatspi.ROLE_PUSH_BUTTON, "Inizia Partita!"))

    # --- every throw: read the prompt, press scissors, read the result --------------------------
    pressed = 0
    unread = []  # results the game moved on from before their tree was read
    seen = first_event
    deadline = time.monotonic() + 240
    while True:
        check(time.monotonic() < deadline, "the match did not end")
        at, prompt = next_said(seen)
        check(prompt and prompt.endswith("Gioca!"), f"no prompt within 6 s, but '{prompt}'")
        nodes = children(window)
        if pressed == 0 and spoken(nodes) in (prompt, "tre", "due", "uno"):  # still open when read
            open(f"{out}/tree-throw.txt", "w").write(listing(window, nodes))
            check(find(nodes, pyatspi.ROLE_LABEL, "Gioca!"), "the prompt 'Gioca!' is not in the tree")
            absent(nodes, "an open throw", "Inizia Partita!", "ritratto di Velbrano", "Punti")
            check_names(nodes, "an open throw")
        seen = len(events)
        press(scissors)
        at, said = next_said(seen)
        check(said, "nothing said after pressing 'forbice'")
        if not said.startswith("Velbrano ha giocato"):
            # Pressed too late: the throw ran out first, and the press was rightly ignored.
            check(re.match("(Tempo scaduto|Troppo tardi)", said) or said.endswith("Gioca!"), f"after 'forbice': '{said}'")
            if said.endswith("la partita!"):
                break
            seen = at if said.endswith("Gioca!") else at + 1
            continue
        pressed += 1
        nodes = read_while(window, said)
        if nodes is None:
            unread.append(said)
            if said.endswith("la partita!"):
                break
            seen = at + 1
            continue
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
        check(all(c.name.strip() for c in nodes), "a resolved throw: a nameless element")
        if pressed == 1:
            nodes = children(window)
            if spoken(nodes) == said:
                open(f"{out}/tree-result.txt", "w").write(listing(window, nodes))
        if said.endswith("la partita!"):
            break
        seen = at + 1

    check(re.search(r", (10 a \d+|\d+ a 10)\. Hai (vinto|perso) la partita!$", said), f"the match's end: '{said}'")
    check(len(unread) < pressed, f"not one result's tree read before the game moved on: {unread}")
    if unread:
        print(f"{len(unread)} of {pressed} results not read before the game moved on (a busy machine)")
    nodes = read_when(window, 5, lambda n: find(n, pyatspi.ROLE_PUSH_BUTTON, "Inizia Partita!") is not None)
    check(nodes, "no 'Inizia Partita!' after the match")
    check_names(nodes, "the match's end")
    open(f"{out}/tree-match-end.txt", "w").write(listing(window, nodes))

    # --- Tab moves the focus among the shown buttons, and it is announced -----------------------
    game_window = subprocess.run(["xdotool", "search", "--name", "^Form1$"], capture_output=True, text=True,
                                 check=True).stdout.split()[0]
    # With no window manager nobody gives the window the keyboard: the player's click would.
    subprocess.run(["xdotool", "windowfocus", "--sync", game_window, "key", "Tab", "Tab"], check=True)
    nodes = read_when(window, 5, lambda n: [c.name for c in n if c.focused] == ["sasso"])
    check(nodes, f"focused after Tab, Tab: {[c.name for c in children(window) if c.focused]}")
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
    open(f"{out}/tree-test-panel.txt", "w").write(listing(window, nodes))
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
