"""The built program read by a screen reader over a real accessibility bus.

Run by Debian's python3, which has pyatspi. Each run has a session bus of its
own (dbus-run-session) and starts an X server, the accessibility bus and the
program from a temporary program folder; it picks a topic by the keyboard,
reads the book through the bus and turns a page through the forward corner's
press action. Then, at each scale of a table, it starts the program again and
checks that every place told is where the X server has the window and where
the pointer finds the control, in device pixels.

Arguments: the program's executable, the sample collection's folder.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib

pyatspi = None  # imported once the accessibility bus is up: importing it asks for the bus

TITLE = "*** Vorvik ***"
FORWARD = "На страницу вперед"
CROSS = "Выход из программы"
# The book's children, in creation order.
LEFT_HEADING, RIGHT_HEADING, LEFT_NUMBER, RIGHT_NUMBER = 2, 3, 4, 5
RIGHT_PAGE, LEFT_PAGE = 14, 15
CONTENTS_BUTTON, ADD_BUTTON = 11, 17
BROKEN = "Испорченная тема"
# The scales the places are checked at: what asks for each, and how many
# device pixels a logical one is. The first is the measure of the others.
SCALES = [
    ({}, 1),
    ({"QT_SCALE_FACTOR": "2"}, 2),
    ({"QT_SCALE_FACTOR": "1.5"}, 1.5),
    ({"QT_SCREEN_SCALE_FACTORS": "2"}, 2),
]
# Large enough for the book at 200 %.
SCREEN = "1600x1200"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def pump(seconds):
    """Lets pyatspi handle the bus's messages (its events) for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.02)


program = None
display = None


program_log = None


def program_output():
    with open(program_log, errors="replace") as log:
        return log.read()


class XServerLost(Exception):
    """The X server went away under the program: the machine's doing, not the program's."""


def reachable(display):
    return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def wait_for(what, find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if program is not None and program.poll() is not None:
            if not reachable(display) or "could not connect to display" in program_output():
                raise XServerLost()
            sys.stderr.write(program_output())
            raise SystemExit("the program ended with %d while waiting for %s" % (program.returncode, what))
        try:
            found = find()
        except Exception:  # objects come and go while the program starts
            found = None
        if found is not None:
            return found
        pump(0.1)
    if not reachable(display):
        raise XServerLost()
    raise SystemExit("timed out waiting for " + what)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def program_windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.name == "vorvik":
            return [window for window in application if window is not None]
    return []


def showing_window(child_count):
    for window in program_windows():
        if window.name == TITLE and showing(window) and window.childCount == child_count:
            return window
    return None


def x_window_names():
    """The names the X server knows the program's visible windows by."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "vorvik", "getwindowname", "%@"],
                           env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return sorted(found.stdout.splitlines())


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def page_text(lines, page):
    """The text of a page of a topic file as the book shows it (the sample's
    pages hold text lines and space directives only)."""
    start = lines.index("PAGE %d" % page) + 2
    end = lines.index("}", start)
    return "".join(("" if line.lower() == "#space" else line) + "\n" for line in lines[start:end])


def ends_with_us():
    """For the children: they end when this process ends, however it ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_x_server():
    """An X server of our own on a free display. Servers started at the same
    moment may race for one display number: the loser ends, and we try again."""
    for attempt in range(5):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN + "x24",
                                   "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL,
                                  preexec_fn=ends_with_us)
        os.close(write_end)
        number = os.read(read_end, 16).decode().strip()
        os.close(read_end)
        if number and reachable(":" + number) and server.poll() is None:
            return server, ":" + number
        server.kill()
        server.wait()
        time.sleep(0.2 * (attempt + 1))
    raise SystemExit("no X server could be started")


def wait_for_accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        owned = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None)
        if owned.unpack()[0]:
            return
        time.sleep(0.1)
    raise SystemExit("the accessibility bus did not start")


X_SERVER_LOST = 75  # exit code of a run whose X server went away: run again


def run_once(executable, sample):
    """One run on its own X server; the session bus is dbus-run-session's."""
    global pyatspi, program, display, program_log
    folder = tempfile.mkdtemp(prefix="vorvik-reader-")
    shutil.copy(executable, os.path.join(folder, "vorvik"))
    shutil.copy(os.path.join(sample, "Appendix.lst"), folder)
    shutil.copytree(os.path.join(sample, "Files"), os.path.join(folder, "Files"))
    # A topic whose header fails to read: the error box comes up when it is chosen.
    with open(os.path.join(folder, "Appendix.lst"), "ab") as catalogue:
        catalogue.write(BROKEN.encode("cp1251") + b"\r\nbroken.jkb\r\n")
    with open(os.path.join(folder, "Files", "broken.jkb"), "wb") as topic:
        topic.write(b"Broken\r\n\r\nHEADER\r\nFIRST PAGE=one\r\nLAST PAGE=2\r\n}\r\n")
    server, display = start_x_server()
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=display), preexec_fn=ends_with_us)
    try:
        wait_for_accessibility_bus()
        import pyatspi as reader
        pyatspi = reader
        # The desktop's handler for web addresses, as the toolkit finds it:
        # one that notes the address it is given.
        handler = os.path.join(folder, "handler")
        os.makedirs(handler)
        with open(os.path.join(handler, "xdg-open"), "w") as script:
            script.write('#!/bin/sh\necho "$1" >> %s\n' % os.path.join(folder, "opened.txt"))
        os.chmod(os.path.join(handler, "xdg-open"), 0o755)
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", PATH=handler + ":" + os.environ["PATH"])
        program_log = os.path.join(folder, "program.log")
        start_program(folder, environment)
        read_book(folder)
        measure = {}
        for scale, ratio in SCALES:
            start_program(folder, dict(environment, **scale))
            check_places(ratio, measure, "at %s" % (scale or "no scale"))
    except XServerLost:
        sys.stderr.write(program_output())
        if failures:
            raise SystemExit("%d checks failed before the X server went away" % len(failures))
        return X_SERVER_LOST
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        bus.terminate()
        bus.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        raise SystemExit("%d checks failed" % len(failures))
    print("all checks passed")
    return 0


def start_program(folder, environment):
    global program
    with open(program_log, "a") as log:
        program = subprocess.Popen([os.path.join(folder, "vorvik")], env=environment, cwd="/", stderr=log,
                                   preexec_fn=ends_with_us)


def main():
    if sys.argv[1] == "--once":
        sys.exit(run_once(sys.argv[2], sys.argv[3]))
    # Each run in a session bus of its own, so that a run whose X server was
    # taken away (servers started at the same moment on a busy machine may
    # be) leaves nothing behind for the next.
    for attempt in range(3):
        code = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, "--once"] + sys.argv[1:3]).returncode
        if code != X_SERVER_LOST:
            sys.exit(code)
        print("the X server went away under the program; once more", flush=True)
    sys.exit("the X server went away at every try")


def read_book(folder):
    # The contents dialog comes first: its list is named by its heading.
    dialog = wait_for("the contents dialog", lambda: showing_window(2))
    contents = dialog[1]
    check(contents.getRoleName() == "list", "the contents list is a list")
    check(contents.name == "Выберите тему:", "the contents list's name: " + contents.name)
    wait_for("the rows", lambda: True if contents.childCount >= 2 else None)
    check(showing(contents[0]), "the rows of the shown dialog are showing")

    # As a blind user chooses: the list has the keyboard focus on its first
    # row, the down arrow selects the second, and the reader hears it focused;
    # the system close key then closes the dialog, which opens that topic.
    chosen = contents[1]
    title = chosen.name
    check(x_window_names() == [dialog.name], "the dialog's names: %s on the bus, %s on X" % (dialog.name, x_window_names()))
    keys = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "key", "Down"], env=keys, check=True)
    wait_for("the second row focused and selected",
             lambda: True if chosen.getState().contains(pyatspi.STATE_FOCUSED)
             and chosen.getState().contains(pyatspi.STATE_SELECTED) else None, 10)
    subprocess.run(["xdotool", "key", "alt+F4"], env=keys, check=True)
    # The book: its controls, then where the reader stands.
    book = wait_for("the book", lambda: showing_window(19))
    check(not showing(dialog), "the closed contents dialog is not showing")
    check(not showing(contents[0]), "the rows of the closed contents dialog are not showing")

    with open(os.path.join(folder, "Appendix.lst"), encoding="cp1251") as catalogue:
        names = catalogue.read().splitlines()
    with open(os.path.join(folder, "Files", names[3]), encoding="cp1251") as topic:
        lines = topic.read().splitlines()

    check(book[LEFT_HEADING].name == " %s " % title, "left heading: " + book[LEFT_HEADING].name)
    check(book[RIGHT_HEADING].name == " %s " % title, "right heading: " + book[RIGHT_HEADING].name)
    check((book[LEFT_NUMBER].name, book[RIGHT_NUMBER].name) == ("1", "2"), "the first page numbers")
    check(text_of(book[LEFT_PAGE]) == page_text(lines, 1), "left page text: " + text_of(book[LEFT_PAGE]))
    check(text_of(book[RIGHT_PAGE]) == page_text(lines, 2), "right page text: " + text_of(book[RIGHT_PAGE]))

    check_character_extents(book)
    wait_for_active(book, "the contents dialog")

    check(x_window_names() == [book.name], "the book's names: %s on the bus, %s on X" % (book.name, x_window_names()))
    check(book.description == title, "the book tells its topic: " + book.description)
    place = book[18]
    check(place.name == "%s 1 2" % title, "the book's place: " + place.name)

    # A hint is a tooltip, and its control's description.
    forward = book[9]
    check(forward.description == FORWARD, "the forward corner's description: " + forward.description)
    left, top = book.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(left + 490), str(top + 25)], env=dict(os.environ, DISPLAY=display),
                   check=True)
    tooltip = wait_for("the hint", lambda: next((w for w in program_windows()
                                                 if w.getRoleName() == "tool tip" and showing(w)), None), 10)
    check(tooltip.name == FORWARD, "the hint's text: " + tooltip.name)
    subprocess.run(["xdotool", "mousemove", str(left + 600), str(top + 250)], env=dict(os.environ, DISPLAY=display),
                   check=True)
    wait_for("the hint gone", lambda: True if not showing(tooltip) else None, 10)

    # The help button opens the help window (the press returns at once,
    # though the window is modal); the system close key closes it.
    help_button = book[13]
    check(help_button.name == "Вызов справки", "the help button: " + help_button.name)
    help_button.queryAction().doAction(0)
    help_window = wait_for("the help window", lambda: next(
        (w for w in program_windows() if w.getRoleName() == "dialog" and showing(w)), None), 10)
    check(help_window.name == "Справка по программе Vorvik", "the help window's name: " + help_window.name)
    wait_for("the help window on X", lambda: True if help_window.name in x_window_names() else None, 10)
    check(len(help_window[1].name) > 0 and text_of(help_window[1]) == help_window[1].name, "a help text")
    # The pictures are images meaning what the book's buttons they show do;
    # nothing presses them.
    pictures = [(help_window[i].getRoleName(), help_window[i].name) for i in range(0, 12, 2)]
    check(pictures == [("image", book[i].name) for i in (6, 7, 11, 12, 16, 17)], "the help's pictures: %s" % pictures)
    check(all(not help_window[i].get_action_iface() for i in range(0, 12, 2)), "the help's pictures have no actions")
    # The address is a link, pressed as it is clicked: the home page opens.
    link = next((child for child in help_window if child.getRoleName() == "link"), None)
    check(link is not None and link.name.startswith("HTTP"), "the home page link: %s" % (link and link.name))
    if link is not None:
        link_action = link.queryAction()
        check(link_action.nActions == 1 and link_action.getName(0) == "Press", "the link's action")
        link_action.doAction(0)
        opened = os.path.join(folder, "opened.txt")
        wait_for("the home page opened", lambda: True if os.path.exists(opened) and open(opened).read() else None, 10)
        check(open(opened).read().split() == [link.name.lower()], "the home page opened: " + open(opened).read())
    subprocess.run(["xdotool", "key", "alt+F4"], env=keys, check=True)
    wait_for("the help window closed", lambda: True if not showing(help_window) else None, 10)
    wait_for_active(book, "the help window")


    # The forward corner is a button pressed through its action; the new
    # page texts are told over the bus.
    told = []
    listener = lambda event: told.append(event.source.name if event.source else "")
    pyatspi.Registry.registerEventListener(listener, "object:text-changed")
    pump(0.5)
    check((forward.getRoleName(), forward.name) == ("push button", FORWARD), "the forward corner: " + forward.name)
    action = forward.queryAction()
    check(action.nActions == 1 and action.getName(0) == "Press", "the forward corner's action")
    action.doAction(0)
    wait_for("the turned page", lambda: True if book[LEFT_NUMBER].name == "3" else None, 10)
    check(book[RIGHT_NUMBER].name == "4", "right page number after the turn: " + book[RIGHT_NUMBER].name)
    check(text_of(book[LEFT_PAGE]) == page_text(lines, 3), "left page text after the turn")
    check(text_of(book[RIGHT_PAGE]) == page_text(lines, 4), "right page text after the turn")
    wait_for("the told page number", lambda: True if "3" in told else None, 10)
    pyatspi.Registry.deregisterEventListener(listener, "object:text-changed")

    # The file dialog, cancelled.
    book[ADD_BUTTON].queryAction().doAction(0)
    file_dialog = wait_for("the file dialog", lambda: next(
        (w for w in program_windows() if w.name == "Добавление тем анекдотов" and showing(w)), None), 10)
    pump(0.5)
    subprocess.run(["xdotool", "key", "Escape"], env=keys, check=True)
    wait_for("the file dialog closed", lambda: True if not showing(file_dialog) else None, 10)
    wait_for_active(book, "the file dialog")

    # The contents again: a row's action opens its title as a double click
    # does; the broken one brings up the error box.
    book[CONTENTS_BUTTON].queryAction().doAction(0)
    wait_for("the contents dialog again", lambda: True if showing(dialog) else None, 10)
    rows = dialog[1]
    broken = wait_for("the broken topic's row", lambda: next(
        (rows[i] for i in range(rows.childCount) if rows[i].name == BROKEN), None), 10)
    row_action = broken.queryAction()
    check(row_action.nActions == 1 and row_action.getName(0) == "Press", "a row's action")
    row_action.doAction(0)
    error_box = wait_for("the error box", lambda: next(
        (w for w in program_windows() if w.getRoleName() == "alert" and showing(w)), None), 10)
    check(not showing(dialog), "the row's action closed the contents")
    subprocess.run(["xdotool", "key", "Return"], env=keys, check=True)
    wait_for("the error box closed", lambda: True if not showing(error_box) else None, 10)
    wait_for_active(book, "the error box")

    # The cross ends the program with exit code 0.
    cross = book[8]
    check(cross.name == CROSS, "the cross: " + cross.name)
    cross.queryAction().doAction(0)
    try:
        check(program.wait(10) == 0, "exit code 0")
    except subprocess.TimeoutExpired:
        check(False, "the cross ended the program")


def wait_for_active(book, after):
    """The book is told active again after a modal window has closed."""
    wait_for("the book active after " + after,
             lambda: True if book.getState().contains(pyatspi.STATE_ACTIVE) and showing(book) else None, 10)


def check_character_extents(book, scale="at the start"):
    """Every character of a page has its place on the screen: inside its
    label, the second line below the first; a line is placed by its own
    characters, and the point of a character gives it back."""
    for label in (book[LEFT_PAGE], book[LEFT_HEADING]):
        text = label.queryText()
        whole = text.getText(0, -1)
        box = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        def inside(extents):
            x, y, width, height = extents
            return (width > 0 and height > 0 and box.x <= x and x + width <= box.x + box.width and box.y <= y
                    and y + height <= box.y + box.height)

        first = text.getCharacterExtents(1, pyatspi.DESKTOP_COORDS)
        check(inside(first), "a character of %s inside its label %s: %s" % (label.name[:20], box, first) + " " + scale)
        x, y, width, height = first
        check(text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS) == 1,
              "the character at its own point" + " " + scale)
        if "\n" not in whole:
            continue
        second_start = whole.index("\n") + 1
        second = text.getCharacterExtents(second_start, pyatspi.DESKTOP_COORDS)
        check(inside(second) and second[1] >= y + height, "the second line below the first: %s, %s" % (first, second) + " " + scale)
        line, start, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
        check((line, start, end) == (whole[:second_start - 1], 0, second_start - 1), "the first line: %r" % line + " " + scale)
        placed = text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS)
        check(inside(placed) and placed[1] == y and placed[1] + placed[3] <= second[1],
              "the first line placed by its own characters: %s" % (placed,) + " " + scale)



def x_geometry():
    """The place of the program's one visible window on the X server."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "vorvik", "getwindowgeometry", "--shell",
                            "%@"], env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    values = dict(line.split("=", 1) for line in found.stdout.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def extents(accessible, coords=None):
    found = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS if coords is None else coords)
    return (found.x, found.y, found.width, found.height)


def check_places(ratio, measure, scale):
    """The places of the windows, of the book's controls and of a page's
    characters, started at one scale: the windows where the X server has
    them, every other place in its window where the measure's (the first
    scale's) lies, as many device pixels from the corner as it was logical
    ones; a point asked about finds what lies there, and the pointer moved
    to the forward corner's place shows its hint."""
    # Places at a fractional scale lie on whole pixels by rounding.
    slack = 0 if ratio == int(ratio) else 2

    def check_scaled(what, place, origin, logical_slack=0):
        relative = (place[0] - origin[0], place[1] - origin[1], place[2], place[3])
        if what not in measure:
            measure[what] = relative
            return
        expected = tuple(value * ratio for value in measure[what])
        check(all(abs(a - b) <= slack + logical_slack * ratio for a, b in zip(relative, expected)),
              "%s %s: %s in the window, %s expected" % (what, scale, relative, expected))

    dialog = wait_for("the contents dialog " + scale, lambda: showing_window(2))
    window = extents(dialog)
    check(window == x_geometry(), "the contents dialog %s: %s told, %s on X" % (scale, window, x_geometry()))
    contents = dialog[1]
    wait_for("the rows", lambda: True if contents.childCount >= 2 else None)
    row = extents(contents[1])
    check_scaled("the second row", row, window)
    centre = (row[0] + row[2] // 2, row[1] + row[3] // 2)
    found = dialog.queryComponent().getAccessibleAtPoint(centre[0], centre[1], pyatspi.DESKTOP_COORDS)
    check(found is not None and found.name == contents[1].name,
          "the row at its own point %s: %s" % (scale, found and found.name))

    keys = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "key", "Down"], env=keys, check=True)
    wait_for("the second row selected", lambda: True if contents[1].getState().contains(pyatspi.STATE_SELECTED)
             else None, 10)
    subprocess.run(["xdotool", "key", "alt+F4"], env=keys, check=True)
    book = wait_for("the book " + scale, lambda: showing_window(19))
    window = extents(book)
    check(window == x_geometry(), "the book %s: %s told, %s on X" % (scale, window, x_geometry()))
    # In window coordinates Qt's bridge (6.4) tells the right and bottom
    # edges on the desktop for a size: only the corner is checked there.
    check(extents(book, pyatspi.WINDOW_COORDS)[:2] == (0, 0), "the book in its own coordinates " + scale)
    for index in range(book.childCount):
        # Where the reader stands is no place on the screen.
        place = extents(book[index]) if book[index].get_component_iface() else (0, 0, 0, 0)
        if place[2] > 0:
            check_scaled("the book's child %d" % index, place, window)
            in_window = extents(book[index], pyatspi.WINDOW_COORDS)[:2]
            check(in_window == (place[0] - window[0], place[1] - window[1]),
                  "the book's child %d in window coordinates %s: %s" % (index, scale, in_window))
    # A font is fitted to the pixels of its scale: its characters are as wide
    # to within a logical pixel.
    text = book[LEFT_PAGE].queryText()
    check_scaled("a character of the left page", tuple(text.getCharacterExtents(1, pyatspi.DESKTOP_COORDS)),
                 window, 1)
    check_character_extents(book, scale)

    forward = book[9]
    x, y, width, height = extents(forward)
    centre = (x + width // 2, y + height // 2)
    found = book.queryComponent().getAccessibleAtPoint(centre[0], centre[1], pyatspi.DESKTOP_COORDS)
    check(found is not None and found.name == FORWARD, "the forward corner at its own point %s: %s"
          % (scale, found and found.name))
    subprocess.run(["xdotool", "mousemove", str(centre[0]), str(centre[1])], env=keys, check=True)
    tooltip = wait_for("the forward corner's hint " + scale, lambda: next(
        (w for w in program_windows() if w.getRoleName() == "tool tip" and showing(w)), None), 10)
    check(tooltip.name == FORWARD, "the hint under the pointer %s: %s" % (scale, tooltip.name))

    book[8].queryAction().doAction(0)
    try:
        check(program.wait(10) == 0, "exit code 0 " + scale)
    except subprocess.TimeoutExpired:
        check(False, "the cross ended the program " + scale)


if __name__ == "__main__":
    main()
