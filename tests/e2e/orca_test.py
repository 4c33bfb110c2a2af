"""The built program used through Orca, as a blind user uses it.

Run by Debian's python3. Each run has a session bus of its own
(dbus-run-session), an X server, the accessibility bus, speech-dispatcher
whose only voice appends each text it is given to a file, Orca speaking
through it, and the program in a temporary program folder. Everything is
done by keys, as the user does it: the contents by the arrows and Alt+F4, the
book by Orca's flat review (the keypad) and its click on the forward corner.
The checks read what Orca said.

Arguments: the program's executable, the sample collection's folder.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_reader_test import ends_with_us, page_text, reachable, start_x_server, wait_for_accessibility_bus  # noqa: E402

FORWARD = "На страницу вперед"
ORCA_READY = "Screen reader on."
# Exit code of a run in which Orca never said it was on (a slow machine may
# start it too late): run again, once.
ORCA_NOT_READY = 75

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


class Speech:
    """What Orca has said, line by line, from the capture file."""

    def __init__(self, path):
        self.path = path
        self.heard = 0  # lines already looked at by a wait

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as spoken:
                return spoken.read().splitlines()
        except FileNotFoundError:
            return []

    def wait(self, what, matches, seconds=15):
        """The first line said since the last wait that matches; the lines
        before it count as heard."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            said = self.lines()
            for index in range(self.heard, len(said)):
                if matches(said[index]):
                    self.heard = index + 1
                    return said[index]
            time.sleep(0.05)
        check(False, "Orca did not say %s; it said since: %s" % (what, self.lines()[self.heard:]))
        return None

    def settle(self):
        """Waits until Orca has been quiet for a moment; all it said is heard."""
        count, quiet_since = -1, time.monotonic()
        while time.monotonic() - quiet_since < 0.7:
            said = len(self.lines())
            if said != count:
                count, quiet_since = said, time.monotonic()
            time.sleep(0.05)
        self.heard = count


def keys(display, *names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), env=dict(os.environ, DISPLAY=display),
                   check=True)


def orca_key(display, name):
    """A key with Orca's modifier (Insert) held."""
    subprocess.run(["xdotool", "keydown", "Insert", "key", name, "keyup", "Insert"],
                   env=dict(os.environ, DISPLAY=display), check=True)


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


def run_once(executable, sample):
    folder = tempfile.mkdtemp(prefix="vorvik-orca-")
    program_folder = os.path.join(folder, "program")
    os.makedirs(program_folder)
    shutil.copy(executable, os.path.join(program_folder, "vorvik"))
    shutil.copy(os.path.join(sample, "Appendix.lst"), program_folder)
    shutil.copytree(os.path.join(sample, "Files"), os.path.join(program_folder, "Files"))
    spoken = os.path.join(folder, "spoken.txt")
    orca_log = os.path.join(folder, "orca-debug.log")
    children = []
    try:
        server, display = start_x_server()
        children.append(server)
        children.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         env=dict(os.environ, DISPLAY=display), preexec_fn=ends_with_us))
        wait_for_accessibility_bus()
        speech_server, socket = start_speech(folder, spoken)
        children.append(speech_server)
        environment = dict(os.environ, DISPLAY=display, SPEECHD_ADDRESS="unix_socket:" + socket)
        prefs = os.path.join(folder, "orca-prefs")
        os.makedirs(prefs)
        children.append(subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", orca_log],
                                         env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=ends_with_us))
        speech = Speech(spoken)
        end = time.monotonic() + 30
        while ORCA_READY not in speech.lines():
            if time.monotonic() > end:
                print("Orca did not start in time; it said: %s" % speech.lines(), flush=True)
                return ORCA_NOT_READY
            time.sleep(0.1)
        speech.settle()
        with open(os.path.join(folder, "program.log"), "w") as log:
            program = subprocess.Popen([os.path.join(program_folder, "vorvik")], cwd="/", stderr=log,
                                       env=dict(environment, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                       preexec_fn=ends_with_us)
        children.append(program)
        use_the_book(display, program, speech, program_folder)
        print("Orca said:\n  " + "\n  ".join(speech.lines()), flush=True)
        if failures:
            said = [line for line in open(orca_log, errors="replace") if "SPEECH OUTPUT" in line]
            sys.stderr.write("What Orca said (its debug log):\n" + "".join(said[-60:]))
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


def use_the_book(display, program, speech, folder):
    with open(os.path.join(folder, "Appendix.lst"), encoding="cp1251") as catalogue:
        names = catalogue.read().splitlines()
    title = names[2]
    with open(os.path.join(folder, "Files", names[3]), encoding="cp1251") as topic:
        lines = topic.read().splitlines()

    # The contents: the list is told by its heading; the down arrow reaches
    # the second title, and Alt+F4 opens it.
    if speech.wait("the contents list's name", lambda line: line.startswith("Выберите тему:"), 30) is None:
        return
    speech.settle()
    keys(display, "Down")
    speech.wait("the second title", lambda line: title in line)
    speech.settle()
    keys(display, "alt+F4")
    # The book is told with the open topic.
    speech.wait("the book", lambda line: line.startswith("*** Vorvik *** frame"))
    speech.wait("the book's topic", lambda line: title in line, 5)
    speech.settle()

    # Flat review of the book's top line: the corners and the headings.
    keys(display, "KP_Up")
    speech.wait("the top line", lambda line: FORWARD in line)
    speech.settle()
    # To its end, the forward corner, and Orca's click there.
    orca_key(display, "KP_End")
    speech.settle()
    keys(display, "KP_Divide")
    turned = speech.wait("the new page numbers", lambda line: " 3 4" in line)
    check(turned is None or title in turned, "the headings with the numbers: %s" % turned)
    speech.settle()

    # The new texts are read at once: flat review starts anew on the turned pages.
    first_line = page_text(lines, 3).splitlines()[0]
    keys(display, "KP_Up")
    speech.wait("the top line again", lambda line: FORWARD in line)
    for line in range(4):
        keys(display, "KP_Page_Up")
        if speech.wait("a line", lambda line: True, 5) is None:
            break
        if first_line[:30] in " ".join(speech.lines()[speech.heard - 1:]):
            break
    check(any(first_line[:30] in line for line in speech.lines()), "the new left page read: " + first_line)
    speech.settle()

    # Once more from the top, to the corner, and a second press: said again.
    orca_key(display, "KP_Home")
    speech.settle()
    orca_key(display, "KP_End")
    speech.settle()
    keys(display, "KP_Divide")
    speech.wait("the next page numbers", lambda line: " 5 6" in line)
    speech.settle()

    # Alt+F4 on the book quits.
    keys(display, "alt+F4")
    try:
        check(program.wait(10) == 0, "exit code 0")
    except subprocess.TimeoutExpired:
        check(False, "Alt+F4 ended the program")


def speak_english():
    """Orca says its role names and messages, which the checks look for, in
    the language of its locale: everything here runs in C.UTF-8, whatever
    locale the test was started in."""
    for name in [name for name in os.environ if name.startswith("LC_") or name in ("LANG", "LANGUAGE")]:
        del os.environ[name]
    os.environ["LC_ALL"] = "C.UTF-8"


def main():
    speak_english()
    if sys.argv[1] == "--once":
        sys.exit(run_once(sys.argv[2], sys.argv[3]))
    for attempt in range(2):
        code = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, "--once"] + sys.argv[1:3]).returncode
        if code != ORCA_NOT_READY:
            sys.exit(code)
        print("Orca was not ready in time; once more", flush=True)
    sys.exit("Orca did not start at either try")


if __name__ == "__main__":
    main()
