#!/usr/bin/env python3
"""The program on KDE's compositor, KWin 5.27, headless on Wayland: input
through KWin's fake-input protocol, the windows seen and activated as
Plasma's task bar does (its window-management protocol), both through the
driver KWIN_DRIVER; frames through KWin's ScreenShot2 D-Bus API. KWin
decorates the help window itself; it offers minimise on it as on any
dialog: a help window minimised comes back, normal and active, when the
book is activated, and afterwards the book turns.

Usage: kwin_wayland_test.py VORVIK SAMPLE_FOLDER KWIN_DRIVER"""

import os
import shutil
import subprocess
import sys
import tempfile

import dbus

from gnome_wayland_test import SILVER, Shot, check, eventually, end_session, failures, private_session, turn_then_end

WIDTH, HEIGHT = 1280, 960
SOCKET = 'wayland-kwin'
BTN_LEFT = 0x110
KEY_LEFTALT, KEY_F4 = 56, 62
# Plasma's window states (org_kde_plasma_window_management.state).
ACTIVE, MINIMIZED = 1 << 0, 1 << 1
CLOSEABLE, MINIMIZABLE, MAXIMIZABLE = 1 << 8, 1 << 9, 1 << 10
BOOK, CONTENTS, HELP = (640, 450), (266, 274), (600, 271)


class Window:
    def __init__(self, line):
        _, number, state, seen, x, y, width, height, *title = line.split(' ')
        self.id, self.state, self.seen = int(number), int(state), int(seen)
        self.x, self.y, self.width, self.height = int(x), int(y), int(width), int(height)
        self.title = ' '.join(title)

    def has(self, flag):
        return bool(self.state & flag)

    def __repr__(self):
        return f'{self.title!r} {self.width}x{self.height} at {self.x},{self.y} state {self.state:#x}'


class KWin:
    """kwin_wayland on its own session bus and runtime folder, and the driver
    connected to it."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.bus_pid = None

    def start(self, driver):
        folder = self.folder
        self.runtime = os.path.join(folder, 'runtime')
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(folder, 'config')
        os.mkdir(config)
        # No animations (each frame is final at once), and no launch
        # feedback beside the pointer (it would be lit on the screen).
        with open(os.path.join(config, 'kdeglobals'), 'w') as settings:
            settings.write('[KDE]\nAnimationDurationFactor=0\n')
        with open(os.path.join(config, 'kwinrc'), 'w') as settings:
            settings.write('[Plugins]\nstartupfeedbackEnabled=false\n')
        self.env, self.bus_pid, self.log = private_session(folder, self.runtime, config,
                                                           KWIN_WAYLAND_NO_PERMISSION_CHECKS='1',
                                                           KWIN_SCREENSHOT_NO_PERMISSION_CHECKS='1')
        # The installed binary carries a file capability that a container
        # refuses to grant; a copy carries none.
        kwin = os.path.join(folder, 'kwin_wayland')
        shutil.copy(shutil.which('kwin_wayland') or 'kwin_wayland', kwin)
        self.processes.append(subprocess.Popen(
            [kwin, '--virtual', '--width', str(WIDTH), '--height', str(HEIGHT), '--scale', '1',
             '--socket', SOCKET, '--no-lockscreen'], env=self.env, stdout=self.log, stderr=self.log))
        bus = dbus.bus.BusConnection(self.env['DBUS_SESSION_BUS_ADDRESS'])

        def screenshots():
            # KWin's screenshot effect is loaded after KWin takes its name.
            if not (os.path.exists(os.path.join(self.runtime, SOCKET)) and bus.name_has_owner('org.kde.KWin')):
                return None
            try:
                effect = bus.get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2', introspect=False)
                effect.Get('org.kde.KWin.ScreenShot2', 'Version', dbus_interface=dbus.PROPERTIES_IFACE)
                return dbus.Interface(effect, 'org.kde.KWin.ScreenShot2')
            except dbus.DBusException:
                return None
        self.screenshots = eventually(screenshots, timeout=30)
        if not self.screenshots:
            raise RuntimeError('kwin_wayland did not start: ' + open(self.log.name).read()[-2000:])
        self.env['WAYLAND_DISPLAY'] = SOCKET
        self.driver = subprocess.Popen([driver], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=self.log, text=True)
        self.processes.append(self.driver)
        # The pointer waits in the screen's bottom margin.
        self.tell(f'move {WIDTH // 2} {HEIGHT - 20}')

    def tell(self, command):
        """The driver's answer to a command, once KWin has taken it."""
        self.driver.stdin.write(command + '\n')
        self.driver.stdin.flush()
        lines = []
        while (line := self.driver.stdout.readline().rstrip('\n')) != 'done':
            if not line:
                raise RuntimeError('the driver ended: ' + open(self.log.name).read()[-2000:])
            lines.append(line)
        return lines

    def windows(self):
        return [Window(line) for line in self.tell('windows')]

    def window(self, size):
        """The one window of that client size (KWin's frame around it
        included), or None."""
        found = [w for w in self.windows() if 0 <= w.width - size[0] < 16 and 0 <= w.height - size[1] < 48]
        return found[0] if len(found) == 1 else None

    def active(self, size):
        window = self.window(size)
        return window is not None and window.has(ACTIVE)

    def was(self, size, flag):
        """Whether the window of that size had the state at some time since
        the last look at the windows."""
        window = self.window(size)
        return window is not None and bool(window.seen & flag)

    def shot(self):
        """The screen as KWin composes it next."""
        for _ in range(3):
            read, write = os.pipe()
            try:
                # KWin answers once it has painted the screen, then writes
                # the picture into the pipe.
                info = self.screenshots.CaptureWorkspace(dbus.Dictionary({'native-resolution': True}, signature='sv'),
                                                         dbus.types.UnixFd(write), timeout=10)
            except dbus.DBusException:
                os.close(read)
                continue  # (asked before KWin paints, the request may go unanswered)
            finally:
                os.close(write)
            width, height, stride = int(info['width']), int(info['height']), int(info['stride'])
            with os.fdopen(read, 'rb') as pipe:
                raw = pipe.read(stride * height)
            if len(raw) == stride * height:
                break
        else:
            raise RuntimeError('KWin gives no screenshot')
        # 32 bits a pixel, blue first in memory (QImage's ARGB32): as RGB.
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row, at = raw[y * stride:y * stride + width * 4], y * width * 3
            for channel in range(3):
                rgb[at + channel:at + width * 3:3] = row[2 - channel::4]
        return Shot(width, height, bytes(rgb))

    def move(self, x, y):
        self.tell(f'move {x} {y}')

    def click(self, x, y, times=1):
        self.move(x, y)
        for _ in range(times):
            self.tell(f'button {BTN_LEFT} 1')
            self.tell(f'button {BTN_LEFT} 0')

    def keys(self, *codes):
        for code in codes:
            self.tell(f'key {code} 1')
        for code in reversed(codes):
            self.tell(f'key {code} 0')

    def close(self):
        end_session(self.processes, self.bus_pid)


def main():
    vorvik, sample, driver = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix='vorvik-kwin-')
    program_folder = os.path.join(folder, 'program')
    shutil.copytree(sample, program_folder)
    shutil.copy(vorvik, os.path.join(program_folder, 'vorvik'))
    keep = os.environ.get('VORVIK_KEEP')
    kwin = KWin(folder)
    program = None
    try:
        try:
            kwin.start(driver)
        except (RuntimeError, dbus.DBusException, FileNotFoundError) as error:
            print('kwin_wayland cannot start here:', error)
            return 77
        ground = kwin.shot()
        env = dict(kwin.env, QT_QPA_PLATFORM='wayland')
        program = subprocess.Popen([os.path.join(program_folder, 'vorvik')], env=env,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, 'program.log'), 'w'))

        # The borderless windows at their sizes, undecorated: what is lit on
        # the screen is the window KWin tells of, and no more.
        contents = eventually(lambda: kwin.window(CONTENTS))
        if not check(contents and (contents.width, contents.height) == CONTENTS, f'the contents dialog: {contents}'):
            return 1
        if keep:
            kwin.shot().save(os.path.join(folder, 'contents.ppm'))
        # (Its list is black, as the empty screen.)
        check(eventually(lambda: (lambda lit: lit and lit[:3] == (contents.x, contents.y, CONTENTS[0])
                                  and lit[1] + lit[3] <= contents.y + CONTENTS[1])(kwin.shot().lit(ground))),
              f'drawn at its place and width, undecorated (lit: {kwin.shot().lit(ground)})')
        kwin.click(contents.x + 60, contents.y + 33 + 6, times=2)
        book = eventually(lambda: kwin.window(BOOK))
        if not check(book and (book.width, book.height) == BOOK and book.has(ACTIVE), f'the book, active: {book}'):
            return 1
        bx, by = book.x, book.y
        check(eventually(lambda: kwin.shot().lit(ground) == (bx, by, *BOOK)),
              f'drawn at its place and size, undecorated (lit: {kwin.shot().lit(ground)})')

        numbers = lambda: kwin.shot().area(bx + 444, by + 335, 49, 22)  # noqa: E731
        first = numbers()
        kwin.click(bx + 490, by + 25)
        check(eventually(lambda: numbers() != first), 'the forward corner turns the page')
        kwin.click(bx + 40, by + 25)
        check(eventually(lambda: numbers() == first), 'the back corner turns it back')

        # KWin decorates the help window: its caption, and at the right end
        # of the title bar KWin's minimise button (KWin offers it on every
        # window it lets be minimised; no protocol asks it away) and the
        # close button, but no maximise button: the window has one size.
        kwin.click(bx + 580, by + 375)
        help = eventually(lambda: kwin.window(HELP))
        if not check(help and help.width == HELP[0] and help.has(ACTIVE), f'the help window, active: {help}'):
            return 1
        check(help.title == 'Справка по программе Vorvik', f'with its caption in the title: {help.title!r}')
        check(help.has(CLOSEABLE) and help.has(MINIMIZABLE) and not help.has(MAXIMIZABLE),
              'KWin offers to close and minimise it, not to maximise it')
        top = help.y + help.height - HELP[1]  # of the client area, below the title bar
        shot = eventually(lambda: (lambda s: s if s.at(help.x + 3, top + 3) == SILVER else None)(kwin.shot()))
        if keep:
            shot.save(os.path.join(folder, 'help.ppm'))
        check(shot and shot.at(help.x + 3, top + HELP[1] - 1) == SILVER and shot.at(help.x + 3, top - 1) != SILVER
              and shot.at(help.x + HELP[0] - 1, top + 3) == SILVER, 'below the title bar the client area, 600 x 271')
        buttons = shot and title_buttons(shot, help.x, help.y, top)
        if not check(buttons and len(buttons) == 2 and buttons[-1][1] > help.x + HELP[0] - 30,
                     f'two buttons at the right end of the title bar, the last one close: {buttons}'):
            return 1
        close = ((buttons[1][0] + buttons[1][1]) // 2, (help.y + top) // 2)
        minimise = ((buttons[0][0] + buttons[0][1]) // 2, close[1])

        kwin.click(*close)
        check(eventually(lambda: kwin.window(HELP) is None), 'the close button closes the help')
        check(eventually(lambda: kwin.active(BOOK)), 'the book is active again')

        # KWin's minimise button: KWin then activates the book, and the help
        # comes back at once, normal and active.
        kwin.click(bx + 580, by + 375)
        check(eventually(lambda: kwin.window(HELP)), 'the help window again')
        kwin.click(*minimise)
        check(eventually(lambda: kwin.was(HELP, MINIMIZED)), 'its minimise button minimises it')
        help_is_back = lambda: (lambda h: h and not h.has(MINIMIZED) and h.has(ACTIVE))(kwin.window(HELP))  # noqa: E731
        check(eventually(help_is_back), f'it came back, normal and active: {kwin.windows()}')

        # Minimised by the task bar, it comes back when the task bar
        # activates the book; a click on the book brings it to the front.
        help = kwin.window(HELP)
        kwin.tell(f'minimize {help.id}')
        check(eventually(lambda: kwin.was(HELP, MINIMIZED)), 'the task bar minimises it')
        kwin.tell(f'activate {book.id}')
        check(eventually(help_is_back), f'activating the book brought it back, normal and active: {kwin.windows()}')
        kwin.click(bx + 12, by + 12)
        check(kwin.was(BOOK, ACTIVE), 'a click on the book activates it')
        check(eventually(help_is_back), f'and the help is active again: {kwin.windows()}')
        kwin.keys(KEY_LEFTALT, KEY_F4)
        check(eventually(lambda: kwin.window(HELP) is None and kwin.window(BOOK)), 'Alt+F4 closes it, not the book')
        check(eventually(lambda: kwin.active(BOOK)), 'the book is active again')
        turn_then_end(kwin, program, numbers, bx, by, 30, lambda: f' (the windows: {kwin.windows()})')
        return 1 if failures else 0
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        kwin.close()
        if keep or failures:
            print('kept', folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


def title_buttons(shot, left, top, bottom):
    """The left and right ends of each button drawn at the right of a title
    bar between top and bottom (the caption stands in its middle): dark
    columns, grouped."""
    columns = [x for x in range(left + HELP[0] * 3 // 4, left + HELP[0])
               if any(sum(shot.at(x, y)) < 3 * 0x60 for y in range(top, bottom))]
    groups = []
    for x in columns:
        if groups and x - groups[-1][1] <= 3:
            groups[-1][1] = x
        else:
            groups.append([x, x])
    return [tuple(group) for group in groups]


if __name__ == '__main__':
    sys.exit(main())
