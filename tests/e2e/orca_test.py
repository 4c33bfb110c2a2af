"""The built program used through Orca, as a blind user uses it: the whole
tour, from the contents to the cross, under openbox at 100 % and with no
window manager at 200 %. A tour in which Orca itself broke down (it ended,
or wrote its D-Bus library's failed assertion or a Python traceback) or
clicked again by itself (its log says it thought its click had not moved
the pointer), the program still running, is run once more; a fault of the
program fails, and so does a second such tour.

Run by Debian's python3. Each tour runs in a session of its own: its own PID
namespace where the system allows one (Orca refuses to start while another
screen reader of the same user runs anywhere on the machine), its own
session bus (dbus-run-session), an X server, the accessibility bus,
speech-dispatcher whose only voice appends each text it is given to a file,
Orca speaking through it, and the program in a temporary program folder.
Everything is done by keys, as the user does it: the contents by the arrows
and Alt+F4, the book and the help by Orca's flat review (the keypad) and its
click (keypad slash), the file dialog by typing. The checks read what Orca
said.

Arguments: the program's executable, the sample collection's folder.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_reader_test import ends_with_us, page_text, reachable, start_x_server, wait_for_accessibility_bus  # noqa: E402

FORWARD = "На страницу вперед"
BACK = "На страницу назад"
LAST = "К последней странице"
HELP = "Вызов справки"
ADD = "Добавить еще темы"
CONTENTS = "Оглавление"
COPY = "Копировать книгу в буфер обмена"
CROSS = "Выход из программы"
HELP_WINDOW = "Справка по программе Vorvik"
BOOK = "*** Vorvik *** frame"
ORCA_READY = "Screen reader on."
# Exit code of a run in which Orca never said it was on (a slow machine may
# start it too late): run again, once.
ORCA_NOT_READY = 75
# Exit code of a run that failed where Orca itself broke down (it ended, or
# its D-Bus library failed an assertion and it stopped answering), the
# program still running: run again, once. A fault of the program fails.
ORCA_BROKE = 76
# Orca's own words when it breaks: libdbus's report of a failed assertion
# or of a wrong call, Python's traceback of an error nothing caught.
# Orca's debug log when it judged its own synthesised click to have failed.
ORCA_CLICKED_AGAIN = "Mouse event possible failure. Pointer didn't move"
ORCA_BREAKDOWN = re.compile(r"(dbus\[\d+\]|process \d+): .*(assertion|arguments to)|^Traceback \(most recent call last\)", re.M)

SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "en"
"""
# The module's synthesiser is a command that writes the text, one line each.
CAPTURE_CONF = """\
GenericExecuteSynth "printf '%%s\\\\n' \\'$DATA\\' >> %s"
AddVoice "en" "MALE1" "en"
AddVoice "ru" "MALE1" "ru"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
"""

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def words(text):
    return " ".join(text.split())


class Speech:
    """What Orca has said, line by line, from the capture file."""

    def __init__(self, path):
        self.path = path
        self.heard = 0  # lines already looked at

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as spoken:
                return spoken.read().splitlines()
        except FileNotFoundError:
            return []

    def wait(self, what, matches, seconds=15):
        """The first line said since the last look that matches; the lines
        before it count as heard."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            said = self.lines()
            for index in range(self.heard, len(said)):
                if matches(said[index]):
                    self.heard = index + 1
                    return said[index]
            time.sleep(0.02)
        check(False, "Orca did not say %s; it said since: %s" % (what, self.lines()[self.heard:]))
        return None

    def settle(self):
        """Waits until Orca has been quiet for a moment; returns what it said
        since the last look, all of it heard now."""
        count, quiet_since = -1, time.monotonic()
        while time.monotonic() - quiet_since < 0.6:
            said = len(self.lines())
            if said != count:
                count, quiet_since = said, time.monotonic()
            time.sleep(0.05)
        new = self.lines()[self.heard:count]
        self.heard = count
        return new


class User:
    """Keys as the user presses them, and what Orca says to each."""

    def __init__(self, display, speech):
        self.display = display
        self.speech = speech

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), env=dict(os.environ, DISPLAY=self.display),
                       check=True)

    def orca_key(self, name):
        """A key with Orca's modifier (Insert) held."""
        subprocess.run(["xdotool", "keydown", "Insert", "key", name, "keyup", "Insert"],
                       env=dict(os.environ, DISPLAY=self.display), check=True)

    def say(self, *names, orca=False):
        """Presses the keys (or one key with Insert) and returns all Orca said
        to it, as one text."""
        self.speech.settle()
        if orca:
            self.orca_key(names[0])
        else:
            self.keys(*names)
        return words(" ".join(self.speech.settle()))

    def say_window(self, *names):
        """Presses the keys that close a window and returns all Orca said up
        to and after naming the book: the window closing, the program's work
        and Orca catching up can take longer than a quiet moment under load."""
        self.speech.settle()
        self.keys(*names)
        told = self.speech.wait("the book named", lambda line: BOOK in line)
        return words(" ".join([told or ""] + self.speech.settle()))

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "150", text], env=dict(os.environ, DISPLAY=self.display),
                       check=True)

    def review_to(self, name, lines=30):
        """Flat review from the top left down to the line that holds the
        control named name, then from the line's end word by word back to
        the control's last word."""
        said = self.say("KP_Home", orca=True)
        for line in range(lines):
            if name in said:
                break
            said = self.say("KP_Page_Up")
        else:
            check(False, "review found no line with %s" % name)
            return False
        last = name.split()[-1]
        self.say("KP_End", orca=True)
        said = self.say("KP_Begin")
        for word in range(40):
            if said.rstrip(". ") == last:
                return True
            said = self.say("KP_Left")
        check(False, "review found no word %s on the line of %s" % (last, name))
        return False

    def click(self, what, matches, seconds=10):
        """Orca's click on what review is at (keypad slash): what Orca says
        that matches, and how long after the key it was said."""
        self.speech.settle()
        pressed = time.monotonic()
        self.keys("KP_Divide")
        said = self.speech.wait(what, matches, seconds)
        return said, time.monotonic() - pressed


def start_speech(folder, spoken):
    config = os.path.join(folder, "speechd")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write(SPEECHD_CONF)
    with open(os.path.join(config, "modules", "capture.conf"), "w") as conf:
        conf.write(CAPTURE_CONF % spoken)
    # libao's null driver: the texts are written, nothing is played.
    home = os.path.join(folder, "speech-home")
    os.makedirs(home)
    with open(os.path.join(home, ".libao"), "w") as conf:
        conf.write("default_driver=null\n")
    socket = os.path.join(config, "socket")
    server = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                               "--communication-method", "unix_socket", "--socket-path", socket,
                               "--log-dir", config],
                              env=dict(os.environ, HOME=home), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=ends_with_us)
    end = time.monotonic() + 10
    while not os.path.exists(socket):
        if server.poll() is not None or time.monotonic() > end:
            raise SystemExit("speech-dispatcher did not start; its log:\n" + read_logs(config))
        time.sleep(0.05)
    return server, socket


def read_logs(folder):
    text = ""
    for name in sorted(os.listdir(folder)):
        if name.endswith(".log"):
            with open(os.path.join(folder, name), errors="replace") as log:
                text += "== %s\n%s" % (name, log.read()[-4000:])
    return text


def other_screen_readers():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return found.stdout.split()


def run_once(executable, sample, window_manager, scale):
    folder = tempfile.mkdtemp(prefix="vorvik-orca-")
    program_folder = os.path.join(folder, "program")
    os.makedirs(program_folder)
    shutil.copy(executable, os.path.join(program_folder, "vorvik"))
    shutil.copy(os.path.join(sample, "Appendix.lst"), program_folder)
    shutil.copytree(os.path.join(sample, "Files"), os.path.join(program_folder, "Files"))
    # A topic downloaded elsewhere, to be added by the file dialog.
    downloads = os.path.join(folder, "downloads")
    os.makedirs(downloads)
    with open(os.path.join(sample, "Files", "cats.jkb"), "rb") as source:
        topic = source.read().replace("Анекдоты про котов".encode("cp1251"), "Новые коты".encode("cp1251"))
    with open(os.path.join(downloads, "new.jkb"), "wb") as downloaded:
        downloaded.write(topic)
    # The desktop's handler for web addresses, as the toolkit finds it: one
    # that notes the address it is given.
    handler = os.path.join(folder, "handler")
    os.makedirs(handler)
    opened = os.path.join(folder, "opened.txt")
    with open(os.path.join(handler, "xdg-open"), "w") as script:
        script.write('#!/bin/sh\necho "$1" >> %s\n' % opened)
    os.chmod(os.path.join(handler, "xdg-open"), 0o755)

    spoken = os.path.join(folder, "spoken.txt")
    orca_log = os.path.join(folder, "orca-debug.log")
    orca_output = os.path.join(folder, "orca-output.txt")
    children = []
    try:
        server, display = start_x_server()
        children.append(server)
        if window_manager:
            children.append(subprocess.Popen([window_manager], env=dict(os.environ, DISPLAY=display),
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                             preexec_fn=ends_with_us))
        children.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         env=dict(os.environ, DISPLAY=display), preexec_fn=ends_with_us))
        wait_for_accessibility_bus()
        speech_server, socket = start_speech(folder, spoken)
        children.append(speech_server)
        environment = dict(os.environ, DISPLAY=display, SPEECHD_ADDRESS="unix_socket:" + socket)
        prefs = os.path.join(folder, "orca-prefs")
        os.makedirs(prefs)
        with open(orca_output, "w") as output:
            orca = subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", orca_log], env=environment,
                                    stdout=output, stderr=subprocess.STDOUT, preexec_fn=ends_with_us)
        children.append(orca)
        speech = Speech(spoken)
        end = time.monotonic() + 30
        while ORCA_READY not in speech.lines():
            if orca.poll() is not None or time.monotonic() > end:
                with open(orca_output, errors="replace") as output:
                    words_of_orca = output.read().strip()
                others = other_screen_readers()
                print("Orca %s; it wrote: %s%s" % (
                    "ended with %d" % orca.returncode if orca.poll() is not None else "did not start in time",
                    words_of_orca or "nothing",
                    "; other screen readers of this user run: %s" % " ".join(others) if others else ""),
                      flush=True)
                return ORCA_NOT_READY
            time.sleep(0.1)
        speech.settle()
        with open(os.path.join(folder, "program.log"), "w") as log:
            program = subprocess.Popen([os.path.join(program_folder, "vorvik")], cwd="/", stderr=log,
                                       env=dict(environment, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                                                QT_SCALE_FACTOR=scale,
                                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                PATH=handler + ":" + os.environ["PATH"]),
                                       preexec_fn=ends_with_us)
        children.append(program)
        tour(User(display, speech), program, program_folder, os.path.join(downloads, "new.jkb"), opened)
        if failures:
            broke = orca_breakdown(orca, orca_output, orca_log, program)
            if broke:
                print("%d checks failed after Orca broke down: %s" % (len(failures), broke), flush=True)
                print("  " + "\n  ".join(failures), flush=True)
                return ORCA_BROKE
            print("Orca said:\n  " + "\n  ".join(speech.lines()), flush=True)
            with open(os.path.join(folder, "program.log"), errors="replace") as log:
                sys.stderr.write("The program wrote:\n" + log.read())
            # Why Orca went silent, if it did: what it heard of windows and focus.
            with open(orca_log, errors="replace") as log:
                told = [line for line in log if re.search(r"EVENT MANAGER: (window:|object:state-changed:(active|focused)"
                                                          r"|focus:)", line)]
            sys.stderr.write("What Orca heard of windows and focus, last:\n" + "".join(told[-40:]))
            if os.environ.get("VORVIK_KEEP_ORCA_LOG"):
                shutil.copy(orca_log, os.environ["VORVIK_KEEP_ORCA_LOG"])
            if not reachable(display):
                sys.stderr.write("(the X server had gone away)\n")
    finally:
        # Asked to end, not killed: the accessibility bus launcher ends its
        # bus only then.
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        raise SystemExit("%d checks failed" % len(failures))
    print("all checks passed")
    return 0


def orca_breakdown(orca, orca_output, orca_log, program):
    """Why Orca, not the program, failed the run: its end or its own words;
    nothing where the program ended before its time or Orca has said nothing
    of its own fault."""
    ended_early = program.poll() is not None and program.returncode != 0
    if ended_early:
        return None
    with open(orca_output, errors="replace") as output:
        told = output.read()
    found = ORCA_BREAKDOWN.search(told)
    if found:
        return "Orca wrote: " + told[found.start():found.start() + 2000].strip()
    # Orca reads the pointer back at once after the registry's synthesised
    # click; on a loaded X server the motion may not have been taken yet,
    # and Orca then clicks once more, by the object's place and its action:
    # one key press acts twice, by Orca's own choice, which its log says.
    with open(orca_log, errors="replace") as log:
        fell_back = [line.strip() for line in log if ORCA_CLICKED_AGAIN in line]
    if fell_back:
        return "Orca clicked again by itself: " + fell_back[0]
    if orca.poll() is not None:
        return "Orca ended with %d; it wrote: %s" % (orca.returncode, told.strip()[-2000:] or "nothing")
    return None


def numbers(said):
    """The page numbers of a place told: the heading, then two numbers."""
    found = re.search(r" (\d+) (\d+) label", said or "")
    return (int(found.group(1)), int(found.group(2))) if found else None


def turn(user, control, expected, step):
    """Review to the control, click it once: Orca tells exactly the expected
    pages, once. Returns how long the turn took to be said."""
    if not user.review_to(control):
        return None
    said, seconds = user.click("the pages %s" % (expected,), lambda line: numbers(line) is not None)
    check(numbers(said) == expected, "%s: %s told, %s expected" % (step, said, expected))
    more = [line for line in user.speech.settle() if numbers(line)]
    check(not more, "%s: one click told more pages: %s" % (step, more))
    return seconds


def tour(user, program, folder, download, opened):
    speech = user.speech
    with open(os.path.join(folder, "Appendix.lst"), encoding="cp1251") as catalogue:
        names = catalogue.read().splitlines()
    title = names[4]
    with open(os.path.join(folder, "Files", names[5]), encoding="cp1251") as topic:
        lines = topic.read().splitlines()

    # The contents: the list by its heading, and the title the arrows move
    # from, the first; two downs reach the third, and Alt+F4 opens it.
    if speech.wait("the contents list's name", lambda line: line.startswith("Выберите тему:"), 30) is None:
        return
    said = words(" ".join(speech.settle()))
    check(names[0] in said, "the first title told with the list: " + said)
    check(names[2] in user.say("Down"), "the second title")
    check(title in user.say("Down"), "the third title")
    said = user.say_window("alt+F4")
    check(BOOK in said and title in said, "the book and its topic: " + said)

    # The first pages, line by line: every line of the topic file is one
    # review line (beside the other page's line at its height, if any).
    page_lines = {side: [words(line) for line in page_text(lines, page).splitlines() if line.strip()]
                  for side, page in (("left", 1), ("right", 2))}
    review_lines = [user.say("KP_Up")]
    check(BACK in review_lines[0] and FORWARD in review_lines[0] and title in review_lines[0],
          "the top line: " + review_lines[0])
    for line in range(30):
        review_lines.append(user.say("KP_Page_Up"))
        if re.search(r"\b1 2\b", review_lines[-1]):
            break
    for side, page in page_lines.items():
        for text in page:
            check(any(text in heard for heard in review_lines), "a line of the %s page read whole: %s" % (side, text))
        for heard in review_lines:
            held = [text for text in page if text in heard]
            check(len(held) <= 1, "one line of the %s page per review line: %s" % (side, heard))
    # The copy button, spoken as unavailable.
    if user.review_to(COPY):
        said = user.say("KP_Begin", orca=True)
        check(COPY in said and "grayed" in said, "the copy button: " + said)

    # Three turns forward, each one pair, the first included; one back.
    first = turn(user, FORWARD, (3, 4), "the first turn")
    if first is not None:
        print("the first click was told after %.3f s" % first, flush=True)
    turn(user, FORWARD, (5, 6), "the second turn")
    turn(user, FORWARD, (7, 8), "the third turn")
    turn(user, BACK, (5, 6), "the turn back")
    turn(user, LAST, (9, 10), "the last pages")
    turn(user, FORWARD, (9, 10), "a turn past the last pages")

    # The help: a dialog, read by review line by line, its link pressed.
    if user.review_to(HELP):
        said, seconds = user.click("the help window", lambda line: HELP_WINDOW in line)
        speech.settle()
        said = user.say("KP_Home", orca=True)
        check(said and len(said) < 120, "review in the help reads one line, not the whole text: " + said)
        said = user.say("KP_Page_Up", orca=True)
        check(said.startswith("HTTP"), "the home page address at the bottom: " + said)
        user.click("the link pressed", lambda line: True, 3)
        end = time.monotonic() + 10
        while not os.path.exists(opened) and time.monotonic() < end:
            time.sleep(0.1)
        check(os.path.exists(opened) and open(opened).read().split() == [said.rstrip(". ").lower()],
              "the home page opened: %s" % (open(opened).read() if os.path.exists(opened) else "nothing"))
        said = user.say_window("alt+F4")
        check(BOOK in said and title in said, "the book told again after the help: " + said)
        said = user.say("KP_Up")
        check(FORWARD in said, "review on the book after the help: " + said)

    # A topic added through the file dialog by keyboard; the book is heard again.
    if user.review_to(ADD):
        said, seconds = user.click("the file dialog", lambda line: "Добавление тем анекдотов" in line)
        speech.settle()
        user.type(download)
        said = user.say_window("Return")
        check(BOOK in said and title in said, "the book told again after the file dialog: " + said)
        said = user.say("KP_Up")
        check(FORWARD in said, "review on the book after the file dialog: " + said)
        with open(os.path.join(folder, "Appendix.lst"), encoding="cp1251") as catalogue:
            check("Новые коты" in catalogue.read().splitlines(), "the added topic is in the catalogue")

    # The contents again: the added title is listed.
    if user.review_to(CONTENTS):
        user.keys("KP_Divide")
        speech.wait("the contents again", lambda line: line.startswith("Выберите тему:"))
        said = words(" ".join(speech.settle()))
        check("6 items" in said and names[0] in said, "the contents with the added title: " + said)
        said = user.say("End")
        check("Новые коты" in said, "the added title last: " + said)
        said = user.say_window("alt+F4")
        check(BOOK in said and "Новые коты" in said, "the added topic opened: " + said)

    # The cross ends the program.
    said = user.say("KP_Page_Up", orca=True)
    check(CROSS in said, "the bottom right is the cross: " + said)
    user.keys("KP_Divide")
    try:
        check(program.wait(10) == 0, "exit code 0")
    except subprocess.TimeoutExpired:
        check(False, "the cross ended the program")


def own_session(command):
    """The command in a PID namespace of its own, where the system allows
    one; otherwise as it is."""
    for namespace in (["unshare", "--pid", "--fork", "--mount-proc"],
                      ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"]):
        if shutil.which("unshare") and subprocess.run(namespace + ["true"], stdout=subprocess.DEVNULL,
                                                      stderr=subprocess.DEVNULL).returncode == 0:
            return namespace + command
    print("no PID namespace of its own: another screen reader of this user would stop Orca", flush=True)
    return command


def speak_english():
    """Orca says its role names and messages, which the checks look for, in
    the language of its locale: everything here runs in C.UTF-8, whatever
    locale the test was started in."""
    for name in [name for name in os.environ if name.startswith("LC_") or name in ("LANG", "LANGUAGE")]:
        del os.environ[name]
    os.environ["LC_ALL"] = "C.UTF-8"


def run_tour(window_manager, scale):
    """One tour in a session of its own, tried once more where Orca was not
    ready in time or broke down itself; its exit code and everything it
    printed."""
    output = ""
    for _ in range(2):
        done = subprocess.run(own_session(["dbus-run-session", "--", sys.executable, __file__, "--once"]
                                          + sys.argv[1:3] + [window_manager, scale]),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        output += done.stdout
        if done.returncode == ORCA_NOT_READY:
            output += "Orca was not ready in time; once more\n"
        elif done.returncode == ORCA_BROKE:
            output += "Orca broke down itself; once more\n"
        else:
            return done.returncode, output
    return done.returncode, output + "Orca failed at both tries\n"


def main():
    speak_english()
    if sys.argv[1] == "--once":
        sys.exit(run_once(sys.argv[2], sys.argv[3], sys.argv[4] or None, sys.argv[5]))
    # The two tours share nothing (each has its own X server, buses, speech
    # server and program folder), so they run side by side: under openbox at
    # 100 %, with no window manager at 200 % (where Orca clicks at the device
    # pixels it is told).
    tours = (("openbox", "1"), ("", "2"))
    with concurrent.futures.ThreadPoolExecutor(len(tours)) as pool:
        results = list(pool.map(lambda tour: run_tour(*tour), tours))
    code = 0
    for (window_manager, scale), (tour_code, output) in zip(tours, results):
        print("== the tour %s at %s00 %%" % ("under " + window_manager if window_manager else "with no window manager",
                                           scale))
        print(output, flush=True)
        code = code or tour_code
    sys.exit(code)


if __name__ == "__main__":
    main()
