#!/usr/bin/python3
"""Drives Velmora from the keyboard alone on a virtual screen, as an office worker would, and
reads the database back after every step: sign-in; an account added and removed; in every entry window add a record, choose
its grid row with the arrow keys and Space, remove it, exit; in every query window a query,
its edit window, Back, Exit; one change through an edit window with a typed date; ExitSystem.
Where the keyboard is comes from the desktop's accessibility bus, which also gives the fields'
names as a screen reader reads them (checked for the sign-in and a student entry window), the
grids' names and current rows, and a report's preview: its page read aloud, its buttons by Tab.

Run through scripts/desktop-check.sh, which builds the program, makes a fresh database and
starts the virtual screen and the session bus. Arguments: the folder holding velmora and its
Information.mdb, the administrator's password, a folder for the screenshots, the window list
(velmora-window-list's output)."""

import json
import os
import sqlite3
import subprocess
import sys
import time

import pyatspi

APP_DIR, PASSWORD, SHOTS, WINDOW_LIST = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
DATABASE = os.path.join(APP_DIR, "Information.mdb")
failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail and not ok else ""))
    if not ok:
        failures.append(what)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def keys(*names):
    for name in names:
        xdotool("key", name)
        time.sleep(0.25)


def typed(text):
    xdotool("type", "--delay", "40", text)
    time.sleep(0.25)


def focused_title():
    return xdotool("getwindowfocus", "getwindowname")


def wait_for(title, seconds=20):
    """Waits until the window that has the keyboard carries TITLE."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if focused_title() == title:
            time.sleep(0.3)
            return True
        time.sleep(0.2)
    check("the keyboard is in the window \"%s\"" % title, False, "it is in \"%s\"" % focused_title())
    return False


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


def rows(sql, values=()):
    with sqlite3.connect(DATABASE) as connection:
        return connection.execute(sql, values).fetchall()


# --- the accessibility tree ---------------------------------------------------------------

FIELD_ROLES = {"text", "password text", "combo box", "spin button"}


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(node, depth, lines, fields):
    role, name = node.getRoleName(), node.name
    labels = labels_of(node)
    lines.append("%s%s \"%s\"%s" % ("  " * depth, role, name, " labelled by %s" % labels if labels else ""))
    parent = node.parent
    inner = parent is not None and parent.getRoleName() in ("combo box", "spin button")
    if role in FIELD_ROLES and not inner:
        fields.append((role, name, labels))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and role not in ("table", "list"):
            walk(child, depth + 1, lines, fields)


def read_tree(window_title, file_name):
    deadline = time.time() + 30
    while time.time() < deadline:
        window = window_node(window_title)
        if window is not None:
            lines, fields = [], []
            walk(window, 0, lines, fields)
            with open(os.path.join(SHOTS, file_name), "w") as out:
                out.write("\n".join(lines) + "\n")
            return fields
        time.sleep(0.5)
    check("\"%s\" is on the accessibility bus" % window_title, False)
    return []


def check_fields_named(window_title, fields):
    check("\"%s\" shows fields on the accessibility bus" % window_title, len(fields) > 0)
    for role, name, labels in fields:
        # The name is the caption of the label the field is labelled by (a unit such as
        # "Year" may follow it).
        named = bool(name) and any(label.strip() and name.startswith(label.strip()) for label in labels)
        check("%s \"%s\" in \"%s\" is named by its label" % (role, name, window_title), named,
              "labelled by %s" % labels)


def child_with_role(node, role):
    for i in range(node.childCount if node is not None else 0):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() == role:
            return child
        if child.getRoleName() not in ("table", "list", "combo box"):
            found = child_with_role(child, role)
            if found is not None:
                return found
    return None


def check_grid_told(title, table):
    """The grid is named after its window and tells its current row by its place in the table."""
    grid = child_with_role(window_node(title), "table")
    check("the grid of \"%s\" is named \"%s rows\"" % (title, title),
          grid is not None and grid.name == title + " rows", grid.name if grid is not None else "no grid")
    rows_now = count(table)
    told = grid.description if grid is not None else ""
    check("the grid of \"%s\" tells its last row" % title, told.startswith("Row %d of %d: " % (rows_now, rows_now)), told)


class Heard:
    """The accessibility events of a kind heard while it lives (the bus's loop is run in wait())."""

    def __init__(self, kind):
        self.kind, self.events = kind, []
        pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        self.events.append((event.source.getRoleName(), event.source.name))

    def wait(self, seconds=3):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.05)
        pyatspi.Registry.deregisterEventListener(self.heard, self.kind)
        return self.events


def report_preview():
    """A report's preview by keyboard alone, as a screen reader reads it: the page by its place
    and its rows, told when the page turns; its buttons reached with Tab, Close pressed with Enter."""
    with sqlite3.connect(DATABASE) as connection:
        # A record's write names who writes it in the record history, as velmora's own do.
        connection.create_function("velmora_account", 0, lambda: "desktop-check")
        connection.executemany("insert into Class_Table values (?, 'Printing', '30', 'Wang', ' ')",
                               [("P%03d" % i,) for i in range(100)])
    keys("alt+x", "r")
    if not wait_for("Statistics classesAnalysis"):
        return
    if not tab_to("Statistics classesAnalysis", lambda role, name: role == "push button" and name.strip() == "Statistics Print"):
        return
    keys("Return")
    if not wait_for("Class statements"):
        return
    read_tree("Class statements", "tree-preview.txt")
    shot("07-report-preview")
    page = child_with_role(window_node("Class statements"), "document frame")
    check("the preview's page is on the accessibility bus", page is not None)
    if page is not None:
        check("the page is named by its place", page.name.startswith("Page 1 of "), page.name)
        text = page.queryText().getText(0, -1)
        first = rows("select Grade from Class_Table where Grade is not null and Professional is not null order by rowid limit 1")[0][0]
        check("the page reads its rows", "Grade:\tProfessional:" in text and ("\n%s\t" % first) in text, text[:200])
        check("the page's description is its text", page.description == text)
        heard = Heard("object:property-change:accessible-name")
        keys("Next")
        events = heard.wait()
        check("turning the page tells its new place", any(name.startswith("Page 2 of ") for role, name in events), str(events))
        page = child_with_role(window_node("Class statements"), "document frame")
        check("the page turned is named by its place", page is not None and page.name.startswith("Page 2 of "),
              page.name if page is not None else "")
        shot("08-report-page-2")
    passed = []

    def on_the_way(node, role, name):
        passed.append("%s \"%s\" (%s)" % (role, name, node.description))

    if tab_to("Class statements", button("Close"), on_the_way):
        check("Tab reaches the preview's buttons", any(p.startswith('push button "Print…"') for p in passed), str(passed))
        check("the buttons' tips name their keys", any("(Ctrl+P)" in p for p in passed) and any("(Ctrl+S)" in p for p in passed),
              str(passed))
        keys("Return")
    check("Enter on Close closes the preview", wait_for("Statistics classesAnalysis"))
    if tab_to("Statistics classesAnalysis", button("Exit")):
        keys("Return")
    wait_for(MAIN)
    with sqlite3.connect(DATABASE) as connection:
        connection.create_function("velmora_account", 0, lambda: "desktop-check")
        connection.execute("delete from Class_Table where Professional = 'Printing'")


# --- the drive ----------------------------------------------------------------------------

def main():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([os.path.join(APP_DIR, "velmora")], cwd=APP_DIR, env=environment)
    try:
        drive()
    finally:
        if program.poll() is None:
            program.kill()
    check("the program ended after ExitSystem answered Yes", program.returncode == 0, str(program.returncode))
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


MAIN = "Velmora — made by the Velmora developers"

# The entry and query windows the menus open, as the program lists them (velmora-window-list):
# the keys that open each, its caption, its table, and for a query window its edit window.
WINDOWS = [json.loads(line) for line in open(WINDOW_LIST, encoding="utf-8") if line.strip()]
ENTRY_WINDOWS = [(tuple(w["keys"]), w["caption"], w["table"]) for w in WINDOWS if w["family"] == "entry"]
QUERY_WINDOWS = [(tuple(w["keys"]), w["caption"], w["table"], w["edit"]) for w in WINDOWS if w["family"] == "query"]
NUMBERS = ("PeopleNumber", "ScoresSubjects", "SemesterCost", "actualpayment", "delinquent")


def window_node(title):
    """The window of that caption as the accessibility bus shows it now. Nothing here runs
    the bus's event loop, so what was read before is forgotten first."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Velmora":
            app.clearCache()
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is not None and window.name == title:
                    return window
    return None


def focused(window):
    """The control of WINDOW that has the keyboard, as the accessibility bus tells it."""

    def inside(node):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            if child.getState().contains(pyatspi.STATE_FOCUSED):
                return child
            # A grid's current cell, a list's current entry read as focused even when the grid or
            # the list has not the keyboard.
            if child.getRoleName() not in ("combo box", "spin button", "table", "list"):
                found = inside(child)
                if found is not None:
                    return found
        return None

    return inside(window) if window is not None else None


def tab_to(title, wanted, on_the_way=None, most=60):
    """Presses Tab until the control WANTED(role, name) has the keyboard; ON_THE_WAY is told
    of every control passed. Whether it was reached."""
    passed = []
    for _ in range(most):
        node = focused(window_node(title))
        if node is not None:
            role, name = node.getRoleName(), node.name
            if wanted(role, name):
                return True
            passed.append("%s \"%s\"" % (role, name))
            if on_the_way:
                on_the_way(node, role, name)
        else:
            passed.append("-")
        keys("Tab")
    check("Tab reaches the control wanted in \"%s\"" % title, False, ", ".join(passed[:25]))
    return False


def place(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (node.getRoleName(), node.name, extents.x, extents.y)


def tab_round(title, on_the_way, most=60):
    """Tabs once round the window from where the keyboard is, telling ON_THE_WAY of every
    control (so that it fills the boxes in their Tab order)."""
    first = None
    for _ in range(most):
        node = focused(window_node(title))
        if node is not None:
            here = place(node)
            if here == first:
                return
            first = first or here
            on_the_way(node, node.getRoleName(), node.name)
        keys("Tab")
    check("Tab goes round \"%s\"" % title, False)


def button(caption):
    return lambda role, name: role == "push button" and name == caption


def column_of(name):
    return name.split("：")[0].strip()


def count(table):
    return rows("select count(*) from %s" % table)[0][0]


def message_text(title):
    window = window_node(title)
    texts = []
    if window is not None:
        for i in range(window.childCount):
            child = window.getChildAtIndex(i)
            if child is not None and child.getRoleName() == "label":
                texts.append(child.name)
    return " ".join(texts)


def entry_window(menu, title, table):
    keys(*menu)
    if not wait_for(title):
        return
    before = count(table)
    filled = set()

    def fill(node, role, name):
        if role in ("text", "combo box") and name not in filled:
            filled.add(name)
            typed("42" if column_of(name) in NUMBERS else "zz%d" % len(filled))

    tab_round(title, fill)
    if not tab_to(title, button("Increase")):
        return
    keys("Return")
    wait_for("Corvane")
    said = message_text("Corvane")
    keys("Return")
    wait_for(title)
    check("%s: the record typed is added" % title, count(table) == before + 1, said)
    # Into the grid, to the last row (the typed values sort last), chosen with Space.
    tab_to(title, lambda role, name: role == "table")
    keys("ctrl+End", "space")
    shot("row-chosen-%s" % table)
    check_grid_told(title, table)
    if tab_to(title, button("Remove")):
        keys("Return")
        wait_for("Tips")
        keys("Return")  # Yes
        wait_for(title)
        check("%s: the chosen record is removed" % title, count(table) == before)
    if tab_to(title, button("Exit")):
        keys("Return")
    wait_for(MAIN)


def query_and_back(menu, title, table, edit_title):
    keys(*menu)
    if not wait_for(title):
        return
    state = {"option": False, "column": None, "operator": False, "value": False}

    def fill(node, role, name):
        if role == "radio button" and not state["option"]:
            state["option"] = True
            keys("space")  # the category query
        elif role == "combo box" and state["column"] is None:
            columns = [node.getChildAtIndex(0).getChildAtIndex(i).name
                       for i in range(node.getChildAtIndex(0).childCount)]
            state["column"] = columns[0]
            typed(columns[0])
        elif role == "combo box" and state["column"] and not state["operator"]:
            state["operator"] = True
            typed("=")
        elif role == "text" and state["operator"] and not state["value"]:
            state["value"] = True
            typed(str(rows("select %s from %s order by rowid limit 1" % (state["column"], table))[0][0]))

    tab_round(title, fill)
    if not tab_to(title, button("Enquiries")):
        return
    keys("Return")
    if not wait_for(edit_title):
        print("     the window said: %s (%s)" % (message_text(focused_title()), state))
        return
    grid = [node for node in [window_node(edit_title)] if node is not None]
    shown = 0
    for i in range(grid[0].childCount if grid else 0):
        child = grid[0].getChildAtIndex(i)
        if child is not None and child.getRoleName() == "table":
            shown = child.queryTable().nRows
    check("%s: %s = first row's value shows rows" % (edit_title, state["column"]), shown >= 1, str(shown))
    if tab_to(edit_title, button("Back")):
        keys("Return")
    if wait_for(title) and tab_to(title, button("Exit")):
        keys("Return")
    wait_for(MAIN)


def accounts():
    """An account added and removed from the keyboard alone."""
    keys("ctrl+a")
    if not wait_for("IncreaseUsers"):
        return
    for text in ("keyboard clerk", "by keys", "by keys", "Users"):
        typed(text)
        keys("Tab")
    if tab_to("IncreaseUsers", button("Determined")):
        keys("Return")
        wait_for("Tips")
        keys("Return")
    wait_for("IncreaseUsers")
    check("the account typed is added", rows("select Status from Profile where tUser = 'keyboard clerk'") == [("Users",)])
    if tab_to("IncreaseUsers", button("Exit")):
        keys("Return")
    wait_for(MAIN)

    keys("ctrl+d")
    if not wait_for("Delete users"):
        return
    # Into the list, its last entry (the newest account) chosen with the arrow keys.
    tab_to("Delete users", lambda role, name: role == "list")
    keys("Down", "End")
    if tab_to("Delete users", button("Remove")):
        keys("Return")
        wait_for("Warning")
        keys("Return")  # OK
        wait_for("Delete users")
    check("the chosen account is removed", rows("select count(*) from Profile where tUser = 'keyboard clerk'") == [(0,)])
    if tab_to("Delete users", button("Exit")):
        keys("Return")
    wait_for(MAIN)


def drive():
    if not wait_for("Login"):
        return
    check_fields_named("Login", read_tree("Login", "tree-login.txt"))
    shot("01-login")
    # Enter in the user box moves on to the password; Tab, Tab reaches "Login", Enter presses it.
    keys("Return")
    typed(PASSWORD)
    keys("Tab", "Tab", "Return")
    if not wait_for(MAIN):
        return

    # A student entry window as a screen reader reads it; Esc does not close it.
    keys("alt+q", "w")
    if wait_for("StudentsFile increase"):
        check_fields_named("StudentsFile increase", read_tree("StudentsFile increase", "tree-student-entry.txt"))
        keys("Escape")
        check("Esc leaves the entry window open", wait_for("StudentsFile increase", 3))
        keys("shift+Tab", "Return")  # from the first box back to "Exit"
        wait_for(MAIN)

    accounts()
    # Every entry window: add, choose the row with the keys, remove, exit.
    for window in ENTRY_WINDOWS:
        entry_window(*window)
    # Every query window: a query, its edit window, Back, Exit.
    for window in QUERY_WINDOWS:
        query_and_back(*window)

    # A change through the student edit window, the date typed into its picker.
    student = rows("select Xue, tName from Student_records order by Xue limit 1")[0]
    keys("alt+q", "z")
    if not wait_for("StudentsFile for"):
        return
    keys("space", "Tab")  # the category query
    typed("Xue")
    keys("Tab")
    typed("=")
    keys("Tab")
    typed(student[0])
    if not tab_to("StudentsFile for", button("Enquiries")):
        return
    keys("Return")
    if not wait_for("StudentsFile amended"):
        return
    for text in (student[0], student[1], "2002-1", "Chemistry", "F"):
        typed(text)
        keys("Tab")
    typed("19900231")  # no day of the calendar: refused, the old date stays
    typed("1985-06-15")
    shot("05-typed-date")
    if not tab_to("StudentsFile amended", button("Laws")):
        return
    keys("Return")
    wait_for("Tips")
    keys("Return")  # Yes
    wait_for("StudentsFile amended")
    written = rows("select Gender, DateBirth from Student_records where Xue = ?", (student[0],))
    check("the edit wrote the typed date and gender", written == [("F", "1985-06-15")], str(written))
    if tab_to("StudentsFile amended", button("Exit")):
        keys("Return")
    wait_for(MAIN)
    report_preview()
    keys("alt+y", "x")
    wait_for("Tips！")
    shot("06-exit-question")
    keys("Return")
    time.sleep(2)


if __name__ == "__main__":
    sys.exit(main())
