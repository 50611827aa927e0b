#!/usr/bin/python3
"""Drives Velmora from the keyboard alone on a virtual screen, as an office worker would, and
reads the database back after every step; then reads the accessibility tree of two windows
over the desktop's accessibility bus, as a screen reader gets it.

Run through scripts/desktop-check.sh, which builds the program, makes a fresh database and
starts the virtual screen and the session bus. Arguments: the folder holding velmora and its
Information.mdb, the administrator's password, a folder for the screenshots."""

import os
import sqlite3
import subprocess
import sys
import time

import pyatspi

APP_DIR, PASSWORD, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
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
    deadline = time.time() + 20
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Velmora":
                continue
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is not None and window.name == window_title:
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


def drive():
    if not wait_for("Login"):
        return
    check_fields_named("Login", read_tree("Login", "tree-login.txt"))
    shot("01-login")
    # Enter in the user box moves on to the password; Tab, Tab reaches "Login", Enter presses it.
    keys("Return")
    typed(PASSWORD)
    keys("Tab", "Tab", "Return")
    if not wait_for("Velmora — made by the Velmora developers"):
        return

    # Add a class, choose its row with the arrow keys, remove it.
    keys("alt+p", "w")
    if not wait_for("Increasing class"):
        return
    for text in ("2099-9", "Zoology 9", "30", "Ms Key", "added by keys"):
        typed(text)
        keys("Tab")
    keys("Tab", "Return")  # past the grid to "Increase"
    wait_for("Corvane")
    keys("Return")
    wait_for("Increasing class")
    check("the class typed is added", rows("select Remarks from Class_Table where Grade = '2099-9'") ==
          [("added by keys",)])
    keys("shift+Tab", "ctrl+End", "space")  # back into the grid, last row, chosen
    shot("02-row-chosen")
    keys("Tab", "Return")  # "Remove"
    wait_for("Tips")
    keys("Return")  # Yes
    wait_for("Increasing class")
    check("the chosen class is removed", rows("select count(*) from Class_Table where Grade = '2099-9'") == [(0,)])
    keys("Tab", "Return")  # "Exit"
    wait_for("Velmora — made by the Velmora developers")

    # A student file: the fields as a screen reader reads them, then query, edit, back, exit.
    keys("alt+q", "w")
    if wait_for("StudentsFile increase"):
        check_fields_named("StudentsFile increase", read_tree("StudentsFile increase", "tree-student-entry.txt"))
        shot("03-student-entry")
        keys("Escape")  # Esc does not close an entry window
        check("Esc leaves the entry window open", wait_for("StudentsFile increase", 3))
        keys("shift+Tab", "Return")  # from the first box back to "Exit"
        wait_for("Velmora — made by the Velmora developers")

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
    for _ in range(5):  # back past the option button to "Enquiries"
        keys("shift+Tab")
    keys("Return")
    if not wait_for("StudentsFile amended"):
        return
    shot("04-edit")
    typed(student[0])
    keys("Tab")
    typed(student[1])
    keys("Tab")
    typed("2002-1")
    keys("Tab")
    typed("Chemistry")
    keys("Tab")
    typed("F")
    keys("Tab")
    typed("19900231")  # no day of the calendar: refused, the old date stays
    typed("1985-06-15")
    shot("05-typed-date")
    for _ in range(10):  # to "Laws"
        keys("Tab")
    keys("Return")
    wait_for("Tips")
    keys("Return")  # Yes
    wait_for("StudentsFile amended")
    check("the edit wrote the typed date and gender",
          rows("select Gender, DateBirth from Student_records where Xue = ?", (student[0],)) == [("F", "1985-06-15")],
          str(rows("select Gender, DateBirth from Student_records where Xue = ?", (student[0],))))
    keys("Tab", "Return")  # "Back"
    if not wait_for("StudentsFile for"):
        return
    keys("shift+Tab", "Return")  # "Exit"
    wait_for("Velmora — made by the Velmora developers")
    keys("alt+y", "x")
    wait_for("Tips！")
    shot("06-exit-question")
    keys("Return")
    time.sleep(2)


if __name__ == "__main__":
    sys.exit(main())
