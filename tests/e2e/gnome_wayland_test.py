#!/usr/bin/env python3
"""The program on GNOME's compositor, mutter 43, headless on Wayland: input
through mutter's RemoteDesktop D-Bus API, frames through its ScreenCast API
and PipeWire. mutter draws no window decorations: the help window draws its
own title bar, with its caption and a close button alone; the tour; a help
window minimised by the compositor comes back when the book is clicked.

Usage: gnome_wayland_test.py VORVIK SAMPLE_FOLDER"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import dbus
import dbus.mainloop.glib
import gi

gi.require_version('Gst', '1.0')
from gi.repository import GLib, Gst  # noqa: E402

WIDTH, HEIGHT = 1280, 960
BTN_LEFT = 0x110
KEY_LEFTMETA, KEY_H, KEY_LEFTALT, KEY_F4 = 125, 35, 56, 62
TITLE_TOP = (0xF6, 0xF5, 0xF4)  # the first row of the help's own title bar
SILVER = (0xC0, 0xC0, 0xC0)


def private_session(folder, runtime, config, **settings):
    """The environment of a desktop of the test's own, in folder: its runtime
    and configuration folders, none of the caller's displays, the settings
    given, and a session bus of its own, started. With the bus daemon's pid,
    and the desktop's log, open for writing."""
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config, HOME=folder, **settings)
    for name in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'):
        env.pop(name, None)
    bus = subprocess.run(['dbus-daemon', '--session', '--fork', '--print-address=1', '--print-pid=1'],
                         env=env, capture_output=True, text=True, check=True).stdout.split()
    env['DBUS_SESSION_BUS_ADDRESS'] = bus[0]
    return env, int(bus[1]), open(os.path.join(folder, 'desktop.log'), 'w')


def end_session(processes, bus_pid):
    """Ends a desktop's processes, last started first, and its session bus."""
    for process in reversed(processes):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
    if bus_pid:
        os.kill(bus_pid, signal.SIGTERM)


def eventually(condition, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


class Gnome:
    """mutter on its own session bus and runtime folder, with PipeWire."""

    def __init__(self, folder):
        self.processes = []
        self.runtime = os.path.join(folder, 'runtime')
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(folder, 'config')
        os.mkdir(config)
        self.env, self.bus_pid, self.log = private_session(folder, self.runtime, config)
        for command in (['pipewire'], ['wireplumber']):
            self.start(command)
        self.start(['mutter', '--headless', '--wayland', '--no-x11', '--virtual-monitor', f'{WIDTH}x{HEIGHT}'])
        if not eventually(lambda: os.path.exists(os.path.join(self.runtime, 'wayland-0'))):
            raise RuntimeError('mutter did not start: ' + open(self.log.name).read()[-2000:])
        self.frame = None
        self.connect()

    def start(self, command):
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=self.log, stderr=self.log))

    def connect(self):
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        self.loop = GLib.MainLoop()
        threading.Thread(target=self.loop.run, daemon=True).start()
        bus = dbus.bus.BusConnection(self.env['DBUS_SESSION_BUS_ADDRESS'])
        eventually(lambda: bus.name_has_owner('org.gnome.Mutter.ScreenCast'))
        remote = bus.get_object('org.gnome.Mutter.RemoteDesktop', '/org/gnome/Mutter/RemoteDesktop')
        path = remote.CreateSession(dbus_interface='org.gnome.Mutter.RemoteDesktop')
        self.session = dbus.Interface(bus.get_object('org.gnome.Mutter.RemoteDesktop', path),
                                      'org.gnome.Mutter.RemoteDesktop.Session')
        session_id = bus.get_object('org.gnome.Mutter.RemoteDesktop', path).Get(
            'org.gnome.Mutter.RemoteDesktop.Session', 'SessionId', dbus_interface='org.freedesktop.DBus.Properties')
        cast = bus.get_object('org.gnome.Mutter.ScreenCast', '/org/gnome/Mutter/ScreenCast')
        cast_path = cast.CreateSession({'remote-desktop-session-id': session_id},
                                       dbus_interface='org.gnome.Mutter.ScreenCast')
        cast_session = bus.get_object('org.gnome.Mutter.ScreenCast', cast_path)
        self.stream = cast_session.RecordMonitor('Meta-0', {}, dbus_interface='org.gnome.Mutter.ScreenCast.Session')
        nodes = []
        bus.add_signal_receiver(lambda node: nodes.append(node), 'PipeWireStreamAdded',
                                'org.gnome.Mutter.ScreenCast.Stream', path=self.stream)
        self.session.Start()
        if not eventually(lambda: nodes):
            raise RuntimeError('no PipeWire stream')
        # The stream is read through this desktop's PipeWire.
        os.environ['XDG_RUNTIME_DIR'] = self.runtime
        Gst.init(None)
        self.pipeline = Gst.parse_launch(f'pipewiresrc path={nodes[0]} always-copy=true ! videoconvert ! '
                                         'video/x-raw,format=RGB ! appsink name=sink emit-signals=true sync=false')
        self.pipeline.get_by_name('sink').connect('new-sample', self.keep)
        self.pipeline.set_state(Gst.State.PLAYING)
        if not eventually(lambda: self.frame):
            raise RuntimeError('no frame from the stream')

    def keep(self, sink):
        sample = sink.emit('pull-sample')
        caps = sample.get_caps().get_structure(0)
        buffer = sample.get_buffer()
        data = buffer.extract_dup(0, buffer.get_size())
        self.frame = (caps.get_value('width'), caps.get_value('height'), data)
        return Gst.FlowReturn.OK

    def shot(self):
        """The latest frame, a little after the screen last changed."""
        time.sleep(0.4)
        return Shot(*self.frame)

    def move(self, x, y):
        self.session.NotifyPointerMotionAbsolute(self.stream, float(x), float(y))
        time.sleep(0.05)

    def click(self, x, y, times=1):
        self.move(x, y)
        for _ in range(times):
            self.session.NotifyPointerButton(BTN_LEFT, True)
            time.sleep(0.03)
            self.session.NotifyPointerButton(BTN_LEFT, False)
            time.sleep(0.06)
        time.sleep(0.3)

    def keys(self, *codes):
        for code in codes:
            self.session.NotifyKeyboardKeycode(code, True)
            time.sleep(0.03)
        for code in reversed(codes):
            self.session.NotifyKeyboardKeycode(code, False)
        time.sleep(0.3)

    def close(self):
        try:
            self.pipeline.set_state(Gst.State.NULL)
            self.session.Stop()
        except Exception:  # the desktop may be gone already
            pass
        end_session(self.processes, self.bus_pid)
        self.loop.quit()


class Shot:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def area(self, x, y, w, h):
        return bytes(b''.join(self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3]
                              for r in range(h)))

    def save(self, path):
        with open(path, 'wb') as out:
            out.write(b'P6 %d %d 255\n' % (self.width, self.height) + self.data)

    def lit(self, ground):
        """The bounding box of what differs from the desktop's empty ground
        (a dithered gradient: by more than its noise), or None."""
        def differs(x, y):
            return sum(abs(a - b) for a, b in zip(self.at(x, y), ground.at(x, y))) > 24
        rows = [y for y in range(0, self.height, 2) if any(differs(x, y) for x in range(0, self.width, 4))]
        if not rows:
            return None
        top, bottom = rows[0], rows[-1]
        while top > 0 and any(differs(x, top - 1) for x in range(0, self.width, 2)):
            top -= 1
        while bottom + 1 < self.height and any(differs(x, bottom + 1) for x in range(0, self.width, 2)):
            bottom += 1
        cols = [x for x in range(self.width) if any(differs(x, y) for y in range(top, bottom + 1, 3))]
        return cols[0], top, cols[-1] - cols[0] + 1, bottom - top + 1

    def run_of(self, colour, length):
        """The left end of the first row holding Length pixels of Colour in a row."""
        for y in range(self.height):
            count = 0
            for x in range(self.width):
                count = count + 1 if self.at(x, y) == colour else 0
                if count == length:
                    return x - length + 1, y
        return None


failures = []


def check(condition, message):
    print(('ok   ' if condition else 'FAIL ') + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


def turn_then_end(desktop, program, numbers, bx, by, seconds, windows=''):
    """After the help window has gone, the book at (bx, by) turns by its
    forward corner, and its cross ends the program with exit code 0 within
    the seconds given; desktop is the driver that clicks, numbers() shows the
    page numbers, and windows() says what the desktop shows, for a failure."""
    before = numbers()
    desktop.click(bx + 490, by + 25)
    check(eventually(lambda: numbers() != before), 'the book turns after the help window')
    desktop.click(bx + 314, by + 411)  # the cross
    try:
        check(program.wait(seconds) == 0, 'the cross ends the program with exit code 0')
    except subprocess.TimeoutExpired:
        check(False, f'the cross ends the program{windows() if windows else ""}')


def main():
    vorvik, sample = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix='vorvik-gnome-')
    program_folder = os.path.join(folder, 'program')
    shutil.copytree(sample, program_folder)
    shutil.copy(vorvik, os.path.join(program_folder, 'vorvik'))
    gnome = None
    program = None
    try:
        try:
            gnome = Gnome(folder)
        except (RuntimeError, dbus.DBusException, FileNotFoundError) as error:
            print('mutter cannot start here:', error)
            return 77
        ground = gnome.shot()
        env = dict(gnome.env, WAYLAND_DISPLAY='wayland-0', QT_QPA_PLATFORM='wayland')
        program = subprocess.Popen([os.path.join(program_folder, 'vorvik')], env=env,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, 'program.log'), 'w'))
        box = eventually(lambda: gnome.shot().lit(ground))
        if not check(box is not None, 'the contents dialog appears'):
            return 1
        x, y = box[0], box[1]
        gnome.click(x + 60, y + 33 + 6, times=2)
        book = eventually(lambda: (lambda b: b if b and b[2:] == (640, 450) else None)(gnome.shot().lit(ground)))
        if not check(book is not None, f'the book appears at 640 x 450 (lit: {gnome.shot().lit(ground)})'):
            return 1
        bx, by = book[0], book[1]
        numbers = lambda: gnome.shot().area(bx + 444, by + 335, 49, 22)  # noqa: E731
        before = numbers()
        gnome.click(bx + 490, by + 25)
        check(eventually(lambda: numbers() != before), 'the forward corner turns the page')

        gnome.click(bx + 580, by + 375)
        title = eventually(lambda: gnome.shot().run_of(TITLE_TOP, 600))
        if os.environ.get('VORVIK_KEEP'):
            gnome.shot().save(os.path.join(folder, 'help.ppm'))
        if not check(title is not None, 'the help window draws its own title bar'):
            return 1
        hx, hy = title
        shot = gnome.shot()
        check(shot.at(hx + 3, hy + 30 + 3) == SILVER and shot.at(hx + 3, hy + 30 + 270) == SILVER
              and shot.at(hx + 3, hy + 30 + 271) != SILVER, 'below it the client area, 600 x 271')
        # The title bar's left two thirds hold the caption alone: no buttons
        # but the close button at its right end.
        dark = [x for x in range(hx, hx + 600) if sum(shot.at(x, hy + 15)) < 3 * 0x60]
        check(dark and dark[-1] >= hx + 560 and all(x >= hx + 150 for x in dark),
              f'the caption in the middle and the close button at the right alone ({dark[:3]}..{dark[-3:]})')

        hx, hy = title
        gnome.click(hx + 600 - 19, hy + 15)  # the close button
        check(eventually(lambda: gnome.shot().run_of(TITLE_TOP, 600) is None), 'the close button closes the help')

        # Minimised by the compositor (Super+H), the help window comes back
        # at once, active: Alt+F4 closes it, and then the book turns.
        gnome.click(bx + 580, by + 375)
        check(eventually(lambda: gnome.shot().run_of(TITLE_TOP, 600)), 'the help window again')
        gnome.keys(KEY_LEFTMETA, KEY_H)
        time.sleep(1.5)
        check(eventually(lambda: gnome.shot().run_of(TITLE_TOP, 600)), 'the minimised help window came back')
        gnome.keys(KEY_LEFTALT, KEY_F4)
        check(eventually(lambda: gnome.shot().run_of(TITLE_TOP, 600) is None), 'Alt+F4 closes it: it was active')
        turn_then_end(gnome, program, numbers, bx, by, 10)
        return 1 if failures else 0
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        if gnome:
            gnome.close()
        if os.environ.get('VORVIK_KEEP'):
            print('kept', folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
