#!/usr/bin/python3
"""The game's board as a screen reader sees it through AT-SPI.

Starts the game (run by WithAccessibilityBus.sh, which provides the X server,
the accessibility bus and Qt's bridge), finds the board in the accessibility
tree, plays a turn by keys and follows the events a screen reader hears: the
focused cell, the announcement of the turn, and the new cells of a new size.

usage: AtspiBoardTest.py path/to/korvel-game
Exit 0 on success, 1 on failure.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 20.0  # seconds; far longer than any step takes


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, check, told=lambda: ""):
    """Runs check, pumping events, until it gives a true value; fails at the
    deadline with what told adds about the state then."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        pump()
        value = check()
        if value:
            return value
        time.sleep(0.02)
    fail("timed out waiting for " + what + told())


def find(root, predicate):
    if root is None:
        return None
    if predicate(root):
        return root
    for child in root:
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def the_game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "korvel-game":
            return app
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


events = []


def heard(event):
    # Every event is kept, also one whose source went away or did not answer
    # in time: its role and texts are then None.
    role = name = description = None
    try:
        source = event.source
        role, name, description = source.getRole(), source.name, source.description
    except Exception:
        pass
    events.append((event.type, role, name, description, event.detail1))


def heard_of(kind, role):
    return [e for e in events if e[0].startswith(kind) and e[1] == role]


def main():
    game = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL)
    try:
        run(game)
    finally:
        game.terminate()
        game.wait(timeout=DEADLINE)
    print("ok: the board, its cells, the focus and each turn reach AT-SPI")


def run(game):
    app = wait_for("the game in the accessibility tree", the_game)
    table = wait_for("the board", lambda: find(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE))

    # The table and its cells, named by content and described by place.
    if table.name != "Board, 3 by 3":
        fail("the board is named %r" % table.name)
    cells = table.queryTable()
    if (cells.nRows, cells.nColumns, table.childCount) != (3, 3, 9):
        fail("the board has %d rows, %d columns, %d children" %
             (cells.nRows, cells.nColumns, table.childCount))
    for row in range(3):
        for col in range(3):
            cell = cells.getAccessibleAt(row, col)
            place = "row %d, column %d" % (row + 1, col + 1)
            if (cell.getRole(), cell.name, cell.description) != (
                    pyatspi.ROLE_TABLE_CELL, "empty", place):
                fail("cell %s is %s %r %r" % (place, cell.getRoleName(), cell.name,
                                              cell.description))
            if table.getChildAtIndex(row * 3 + col).description != place:
                fail("child %d is not the cell at %s" % (row * 3 + col, place))

    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:children-changed", "focus:"):
        pyatspi.Registry.registerEventListener(heard, kind)

    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Korvel Game$"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

    # Onto the board: its top-left cell has the focus. Qt sends only the events
    # someone has asked for, and that request takes a moment to reach it, so
    # the way in is tried again until the focus is heard.
    def focused_cells():
        return [e[3] for e in heard_of("object:state-changed:focused", pyatspi.ROLE_TABLE_CELL)
                if e[4] == 1]

    def entered():
        if focused_cells():
            return True
        key("Escape", "Tab")
        time.sleep(0.2)
        pump()
        return bool(focused_cells())

    wait_for("the focus on a cell", entered)
    if focused_cells()[-1] != "row 1, column 1":
        fail("the board opened on %r" % focused_cells()[-1])
    for step, place in (("Right", "row 1, column 2"), ("Down", "row 2, column 2")):
        key(step)
        wait_for("the focus on " + place, lambda: focused_cells()[-1] == place)

    # The turn: the cross, then the computer's ring, told in one announcement.
    key("space")

    def announcement():
        shown = [e[2] for e in heard_of("object:state-changed:showing", pyatspi.ROLE_NOTIFICATION)
                 if e[4] == 1]
        return shown[-1] if shown else None

    said = wait_for("the turn's announcement", announcement)
    prefix = "Cross on row 2, column 2. The computer put a ring on row "
    if not said.startswith(prefix):
        fail("the turn was told as %r" % said)
    ring_row, ring_col = [int(part.split()[-1].rstrip(".")) for part in
                          said[len(prefix) - len("row "):].split(", ")]
    if cells.getAccessibleAt(1, 1).name != "cross":
        fail("the played cell is %r" % cells.getAccessibleAt(1, 1).name)
    if cells.getAccessibleAt(ring_row - 1, ring_col - 1).name != "ring":
        fail("the computer's cell is %r" % cells.getAccessibleAt(ring_row - 1, ring_col - 1).name)

    # A new size: 16 new cells, each announced, and the table tells its size.
    events.clear()

    def told():
        kinds = {}
        for e in events:
            kinds[e[0]] = kinds.get(e[0], 0) + 1
        focused = [e[2] for e in events if e[0] == "object:state-changed:focused" and e[4] == 1]
        return "; heard %s, the focus on %s; the board %r has %d children" % (
            sorted(kinds.items()), focused, table.name, table.childCount)

    # Alt+S opens the Size menu with no item highlighted; 4 is the second.
    # Each key goes once the last one has been heard: the item it went to has
    # the focus. Without a window manager a busy machine can close a menu that
    # has just opened (the keyboard grab's change of focus reaches Qt late and
    # reads as the window losing it); a user would open it again, and so does
    # the test, a few times at most.
    def size_menu_open():
        item = find(app, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Size")
        return item is not None and item.childCount == 1 and \
            item.getChildAtIndex(0).getState().contains(pyatspi.STATE_SHOWING)

    def item_focused(name):
        return any(e[2] == name and e[4] == 1 for e in
                   heard_of("object:state-changed:focused", pyatspi.ROLE_MENU_ITEM))

    def menu_closed():
        return any(e[4] == 0 for e in
                   heard_of("object:state-changed:showing", pyatspi.ROLE_POPUP_MENU))

    def first_item():
        if item_focused("3"):
            return "focused"
        return menu_closed() and "closed"

    for _ in range(3):
        events.clear()
        key("alt+s")
        if wait_for("the Size menu", lambda: menu_closed() and "closed" or size_menu_open(),
                    told) == "closed":
            continue
        key("Down")
        if wait_for("the focus on the menu item 3", first_item, told) == "focused":
            break
    else:
        fail("the Size menu closed as it opened, three times")
    key("Down")
    wait_for("the focus on the menu item 4", lambda: item_focused("4"), told)
    key("Return")

    def grown():
        added = [e for e in events if e[0].startswith("object:children-changed:add")]
        return len(added) >= 16 and table.childCount == 16

    wait_for("the 4 x 4 board's cells", grown, told)
    if table.name != "Board, 4 by 4" or table.queryTable().nRows != 4:
        fail("after the change of size the board is %r" % table.name)
    if game.poll() is not None:
        fail("the game ended with status %d" % game.returncode)


if __name__ == "__main__":
    main()
