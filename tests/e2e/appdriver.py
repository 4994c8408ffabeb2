"""Drives a desktop program from outside, the way a person and a screen reader do.

Controls are found in the accessibility tree (AT-SPI) by role and accessible name; input goes
through AT-SPI actions or through the X pointer and keyboard (xdotool). No hook inside the
program. Run it with Debian's python3 (/usr/bin/python3, which has pyatspi) inside
scripts/desktop-session, which provides the screen, window manager, tray, notification server,
keyring and accessibility bus. A test (the names of controls below are examples):

    import appdriver

    with appdriver.App.launch([binary], shots="build/e2e-shots/road") as app:
        with app.step("first set-up"):              # a screenshot 01-first-set-up.png after it
            win = app.window("Tolvex")              # a top-level window by name (str or regex)
            win.find("password text", "Passcode").type("1234")
            win.find("check box", "Keep it in the keychain").press()
            win.find("push button", "OK").press()
        with app.step("library"):
            lib = app.window(re.compile("Library"))
            app.drop_files([file_a, folder_b], lib.find("label", "Drop files here"))
            row = lib.find("table cell", "report.txt")    # a row of a list or tree view
            row.click(dx=-26)                        # a painted switch 26 px from its right edge
            lib.find("label", description="Status").wait_text("2 items")
        with app.step("tray menu"):
            app.tray_menu().choose("Lock")
        app.assert_all_named()                       # every button, field, box and item named
        app.tray_menu().choose("Quit")
        assert app.wait_exit() == 0

As a CTest entry (see E2EProbe in CMakeLists.txt beside this file):
    scripts/desktop-session --timeout 240 /usr/bin/python3 tests/e2e/<test>.py ...
with E2E_DRAG_SOURCE naming the DragSource program for drop_files. A test of the installed
program sets FIXTURES_REQUIRED e2e-install and starts <build>/e2e-install/bin/Tolvex.

A screenshot, the window's accessibility tree and its unnamed controls, in one command:
    scripts/desktop-session /usr/bin/python3 tests/e2e/appdriver.py [--window NAME] OUT_DIR PROGRAM [ARGS...]

What Qt 6.4 shows over AT-SPI:
- Roles: "frame", "dialog", "alert" (QMessageBox), "push button", "check box" (its action is
  "Toggle"), "text" (QLineEdit), "password text" (QLineEdit in password mode: its text reads
  empty, its length counts), "label", "menu bar", "menu item", "popup menu", "tree"/"table"
  with "table cell" children (QTreeView/QTableView) and "list" with "list item" children
  (QListView).
- A label's text is its name unless it has an accessible name of its own, and Qt gives labels
  no text interface: a label whose text changes keeps no accessible name and is found by its
  accessible description.
- A view's rows are children of the view itself, a tree's too (no nesting; children are only
  indented). A row's name is its model's Qt::AccessibleTextRole, else Qt::DisplayRole; its
  description Qt::AccessibleDescriptionRole; "checked" follows Qt::CheckStateRole. Nothing a
  delegate paints inside a row is an object of its own: click it by offset from the row's edge.
- Popups are left out of the tree: a menu without a parent (a tray icon's menu) and every
  Qt::Popup window (a popover). popup(), popup_menu(), tray_menu() and tray_popup() catch them
  as they appear; pass them to unnamed_controls() to check them too.
- A plain QWidget as a window is a "filler"; a QMainWindow a "frame"; a QDialog a "dialog".
Names and descriptions match exactly when given as str, by re.search when given as a compiled
pattern.

Every wait polls with a bounded timeout, a budget from this module (STEP unless told: WORK and
LONG for files moving), all scaled by the environment variable TOLVEX_TIMEOUT_SCALE; it fails with
DriverError naming what it waited for and dumping the program's accessibility tree, and a road's
step then saves a screenshot.
"""

import json
import os
import queue
import re
import subprocess
import threading
import time
from contextlib import contextmanager

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402  (needs the version chosen above)
from gi.repository import GLib  # noqa: E402

# The budgets of every wait, in one place. A budget is what the slowest machine the suite runs on
# may take, not what a step should take: a wait ends as soon as what it waits for is there, so a
# generous budget costs nothing on a fast machine. A slower one scales them all at once.
TIMEOUT_SCALE = float(os.environ.get("TOLVEX_TIMEOUT_SCALE") or "1")


def budget(seconds):
    return seconds * TIMEOUT_SCALE


# What the screen shows after an input, a passcode's key derivation included.
STEP = budget(30)
# Files hidden, restored or listed.
WORK = budget(120)
# A large file or a whole folder moved.
LONG = budget(600)
DEFAULT_TIMEOUT = STEP
POLL = 0.05

# Roles a person operates: each needs a name a screen reader can say.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "password text", "entry",
    "combo box", "spin button", "slider", "page tab", "link", "menu item", "check menu item",
    "radio menu item", "list item",
}
MENU_ITEM_ROLES = {"menu item", "check menu item", "radio menu item", "menu"}
# Pressed with the pointer, not their AT-SPI action: a menu item's action runs a modal dialog
# before AT-SPI gets its answer (the call then fails after its timeout), and a view row's
# "Toggle" only flips its selection, in a tree the selection of another row.
CELL_ROLES = {"table cell", "list item", "tree item"}
CLICKED_ROLES = MENU_ITEM_ROLES | CELL_ROLES
PRESS_ACTIONS = ("Press", "Toggle", "Click", "click", "press", "activate", "ShowMenu")
# The program that drop_files drags from (built as DragSource beside the tests).
DRAG_SOURCE = os.environ.get("E2E_DRAG_SOURCE")


class DriverError(AssertionError):
    pass


# The programs started and not yet closed, newest last: a failed wait shows what the newest shows.
_running = []


def _pump():
    # AT-SPI events (a popup shown, a cache update) arrive through GLib's main context.
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def _matches(value, wanted):
    if wanted is None:
        return True
    if isinstance(wanted, re.Pattern):
        return wanted.search(value or "") is not None
    return value == wanted


def _describe(role, name, description):
    parts = [role or "any role"]
    if name is not None:
        parts.append(f"named {name.pattern if isinstance(name, re.Pattern) else name!r} ")
    if description is not None:
        parts.append(f"described {description.pattern if isinstance(description, re.Pattern) else description!r}")
    return " ".join(p.strip() for p in parts)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)


def screenshot(path):
    """Saves the whole screen as a PNG."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
    return path


def wait_until(predicate, what, timeout=None, dump=None):
    """Polls predicate until it returns a true value, which it returns; fails after timeout.
    what (text, or a function giving it at the time of failure) names what was awaited."""
    timeout = DEFAULT_TIMEOUT if timeout is None else timeout
    if dump is None and _running:
        dump = _running[-1].dump
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        _pump()
        try:
            value = predicate()
            if value:
                return value
        except GLib.Error as error:  # the object went away or the program was busy
            last_error = error
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:.0f} s waiting for {what() if callable(what) else what}"
            if last_error is not None:
                message += f" (last AT-SPI error: {last_error.message})"
            if dump is not None:
                message += "\n" + dump()
            raise DriverError(message)
        time.sleep(POLL)


class _LinesTimeout(DriverError):
    """A helper program said nothing that was waited for in time."""


class _Lines:
    """The lines a helper program prints, read as they come."""

    def __init__(self, stream):
        self._lines = queue.Queue()
        self._seen = []
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self._lines.put(line.strip())
        self._lines.put(None)

    def last_of(self, wanted):
        """The latest line seen among wanted, or None."""
        return next((line for line in reversed(self._seen) if line in wanted), None)

    def wait_for(self, done, what, timeout=None):
        """Reads lines until done(latest line) holds; returns that line. Fails at the end of the
        output or after timeout."""
        deadline = time.monotonic() + (DEFAULT_TIMEOUT if timeout is None else timeout)
        block = False
        while True:
            try:
                line = self._lines.get(block, max(0.0, deadline - time.monotonic()) if block else None)
            except queue.Empty:
                if block:
                    raise _LinesTimeout(f"timed out waiting for {what} (the drag source said {self._seen})") from None
                # Everything said so far is read: decide on it, or wait for more.
                if self._seen and done(self._seen[-1]):
                    return self._seen[-1]
                block = True
                continue
            if line is None:
                self._lines.put(None)  # the end stays seen by later waits
                # Its last words may be the ones waited for: a source leaves as soon as the drop ends.
                if self._seen and done(self._seen[-1]):
                    return self._seen[-1]
                raise DriverError(f"the drag source ended before {what} (it said {self._seen})")
            self._seen.append(line)
            block = False


class Control:
    """One accessible object of the program: a window, a control, a menu, a list row."""

    def __init__(self, app, accessible):
        self.app = app
        self.acc = accessible

    def __repr__(self):
        try:
            return f"<{self.role} {self.name!r}>"
        except GLib.Error:
            return "<gone>"

    # What it is and what it shows.
    @property
    def role(self):
        return self.acc.getRoleName()

    @property
    def name(self):
        return self.acc.name or ""

    @property
    def description(self):
        return self.acc.description or ""

    @property
    def text(self):
        """The text a field holds, or the name for everything else (a label's shown text)."""
        try:
            return self.acc.queryText().getText(0, -1)
        except NotImplementedError:
            return self.name

    @property
    def length(self):
        """The number of characters in a field; a password field reads as empty text."""
        return self.acc.queryText().characterCount

    @property
    def states(self):
        return {pyatspi.stateToString(s) for s in self.acc.getState().getStates()}

    enabled = property(lambda self: "enabled" in self.states)
    checked = property(lambda self: "checked" in self.states)
    focused = property(lambda self: "focused" in self.states)
    showing = property(lambda self: {"showing", "visible"} <= self.states)

    @property
    def extents(self):
        """(x, y, width, height) on the screen."""
        e = self.acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    @property
    def children(self):
        kids = []
        for i in range(self.acc.childCount):
            child = self.acc.getChildAtIndex(i)
            if child is not None:
                kids.append(Control(self.app, child))
        return kids

    # Finding.
    def find_all(self, role=None, name=None, description=None, showing=True):
        """Every descendant that matches, now, in tree order; hidden parts are skipped unless
        showing is False."""
        return [c for c in self._walk(showing) if (role is None or c.role == role)
                and _matches(c.name, name) and _matches(c.description, description)]

    def find(self, role=None, name=None, description=None, showing=True, timeout=None):
        """The first matching descendant; waits for it to appear."""
        return wait_until(lambda: next(iter(self.find_all(role, name, description, showing)), None),
                          f"{_describe(role, name, description)} in {self!r}", timeout, self.dump)

    def exists(self, role=None, name=None, description=None):
        return bool(self.find_all(role, name, description))

    def wait_gone(self, role=None, name=None, description=None, timeout=None):
        wait_until(lambda: not self.find_all(role, name, description),
                   f"{_describe(role, name, description)} to go from {self!r}", timeout, self.dump)

    def _walk(self, showing):
        """The descendants in tree order; with showing, a hidden one and all below it are left
        out (a hidden page, a closed menu)."""
        stack = list(reversed(self.children))
        while stack:
            control = stack.pop()
            try:
                if showing and not control.showing:
                    continue
                kids = control.children
            except GLib.Error:
                continue  # went away while we looked
            yield control
            stack.extend(reversed(kids))

    # Waiting for a state.
    def wait(self, predicate, what, timeout=None):
        """Waits until predicate(self) holds; returns self. what: text or a function giving it."""
        wait_until(lambda: predicate(self), lambda: f"{self!r} to be {what() if callable(what) else what}",
                   timeout, self.app.dump)
        return self

    def wait_text(self, expected, timeout=None):
        """Waits until the text (a str exactly, a pattern by search) is shown; returns it."""
        self.wait(lambda c: _matches(c.text, expected), lambda: f"showing {expected!r} (shows {self.text!r})",
                  timeout)
        return self.text

    def wait_enabled(self, enabled=True, timeout=None):
        return self.wait(lambda c: c.enabled == enabled, "enabled" if enabled else "disabled", timeout)

    def wait_checked(self, checked=True, timeout=None):
        return self.wait(lambda c: c.checked == checked, "checked" if checked else "unchecked", timeout)

    # Acting.
    def press(self):
        """Presses a button or toggles a box through its AT-SPI action; clicks a menu item or
        a view's row."""
        if not self.enabled:
            raise DriverError(f"{self!r} is disabled\n{self.app.dump()}")
        if self.role in CLICKED_ROLES:
            return self.click()
        try:
            action = self.acc.queryAction()
        except NotImplementedError:
            return self.click()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in PRESS_ACTIONS:
            if wanted in names:
                action.doAction(names.index(wanted))
                return self
        return self.click()

    def click(self, button=1, dx=None, dy=None, double=False):
        """Clicks with the pointer: at the centre, or dx/dy pixels from the left/top edge
        (from the right/bottom edge when negative), as for a part painted inside a row."""
        xdotool("mousemove", *self._point(dx, dy), "click", "--repeat", 2 if double else 1, button)
        return self

    def right_click(self, dx=None, dy=None):
        return self.click(3, dx, dy)

    def _point(self, dx, dy):
        x, y, w, h = self.extents
        if w <= 0 or h <= 0:
            raise DriverError(f"{self!r} has no place on the screen ({x},{y} {w}x{h})\n{self.app.dump()}")
        px = x + w // 2 if dx is None else (x + dx if dx >= 0 else x + w + dx)
        py = y + h // 2 if dy is None else (y + dy if dy >= 0 else y + h + dy)
        return px, py

    def focus(self):
        """Gives the control the keyboard focus by clicking it, as a person would."""
        if not self.focused:
            self.click()
            self.wait(lambda c: c.focused, "focused")
        return self

    def type(self, text, replace=True):
        """Types into a field with the keyboard and waits until the field holds it. Text beyond
        printable ASCII goes in through AT-SPI's editable text: xdotool drops such keys on a
        virtual screen's keymap."""
        self.focus()
        before = "" if replace else self.text
        self.app.key(*(("ctrl+a", "BackSpace") if replace else ("End",)))
        if text.isascii() and text.isprintable():
            xdotool("type", "--delay", 15, "--", text)
        else:
            # The keys above go through the X server and this through the accessibility bus: the
            # insert waits until the keys have emptied the field (or moved the caret to its end).
            self.wait(lambda c: c.text == before and c.acc.queryText().caretOffset == len(before),
                      lambda: f"holding {before!r} with the caret at its end (holds {self.text!r})")
            editable = self.acc.queryEditableText()
            editable.insertText(len(before), text, len(text))
        if self.role == "password text":
            self.wait(lambda c: c.length == len(before) + len(text), f"holding {len(text)} typed characters")
        else:
            self.wait(lambda c: c.text == before + text, lambda: f"holding {before + text!r} (holds {self.text!r})")
        return self

    def set_text(self, text):
        """Replaces a field's text through AT-SPI, without the keyboard."""
        self.acc.queryEditableText().setTextContents(text)
        return self

    def choose(self, *path):
        """In an open menu, clicks the item named path[0], then path[1] in the submenu it opens..."""
        menu = self
        for i, name in enumerate(path):
            item = wait_until(lambda: next((c for c in menu.children if c.role in MENU_ITEM_ROLES and c.showing
                                            and _matches(c.name, name)), None),
                              f"menu item {name!r} in {menu!r}", None, menu.dump)
            if i + 1 == len(path):
                item.press()
            else:
                item.click()
                menu = item.find("popup menu")
        return self

    def dump(self, limit=400):
        """The subtree as indented text: role, name, description, states, place."""
        lines = []

        def visit(control, depth):
            if len(lines) >= limit:
                return
            try:
                states = control.states
                flags = "".join(flag for flag, state in (("S", "showing"), ("E", "enabled"), ("F", "focused"),
                                                         ("C", "checked")) if state in states)
                try:
                    place = "%d,%d %dx%d" % control.extents
                except NotImplementedError:
                    place = "-"
                desc = f" desc={control.description!r}" if control.description else ""
                lines.append(f"{'  ' * depth}[{control.role}] {control.name!r}{desc} {flags} {place}")
                kids = control.children
            except GLib.Error as error:
                lines.append(f"{'  ' * depth}(gone: {error.message})")
                return
            cells = 0
            for kid in kids:
                if kid.role in ("table cell", "list item", "tree item"):
                    cells += 1
                    if cells > 30:
                        continue
                visit(kid, depth + 1)
            if cells > 30:
                lines.append(f"{'  ' * (depth + 1)}... {cells - 30} more rows")

        visit(self, 0)
        if len(lines) >= limit:
            lines.append(f"... (cut at {limit} lines)")
        return "\n".join(lines)


class App:
    """A program started under the driver, with its accessibility root."""

    def __init__(self, process, shots=None):
        self.process = process
        self.pid = process.pid
        self.shots = shots
        self.step_number = 0
        self.helpers = []
        self._shown = []
        self._focused = []
        self._listener = self._on_showing
        self._focus_listener = self._on_focused
        pyatspi.Registry.registerEventListener(self._listener, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(self._focus_listener, "object:state-changed:focused")
        self.root = Control(self, wait_until(self._find_root, f"program {process.args[0]} on the accessibility bus",
                                             WORK))
        _running.append(self)

    @classmethod
    def launch(cls, argv, shots=None, env=None, cwd=None):
        """Starts the program and waits until it shows itself on the accessibility bus."""
        process = subprocess.Popen(argv, env=None if env is None else {**os.environ, **env}, cwd=cwd)
        try:
            return cls(process, shots)
        except BaseException:
            process.kill()
            process.wait()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Ends the program if it still runs, and every helper started for it."""
        if self in _running:
            _running.remove(self)
        try:
            pyatspi.Registry.deregisterEventListener(self._listener, "object:state-changed:showing")
            pyatspi.Registry.deregisterEventListener(self._focus_listener, "object:state-changed:focused")
        except GLib.Error:
            pass
        for process in [self.process, *self.helpers]:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def _find_root(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            acc = desktop.getChildAtIndex(i)
            try:
                if acc is not None and acc.get_process_id() == self.pid and acc.childCount > 0:
                    return acc
            except GLib.Error:
                continue
        if self.process.poll() is not None:
            raise DriverError(f"{self.process.args[0]} exited with status {self.process.returncode}")
        return None

    def _on_showing(self, event):
        # Keeps the windows and menus of the program that appear, for popup().
        try:
            if event.detail1 and event.source.get_process_id() == self.pid:
                parent = event.source.parent
                if event.source.getRoleName() in ("popup menu", "menu") \
                        or (parent is not None and parent.getRoleName() == "application"):
                    self._shown.append(event.source)
        except GLib.Error:
            pass

    def _on_focused(self, event):
        # Keeps the controls of the program that take the focus, for focused_by().
        try:
            if event.detail1 and event.source.get_process_id() == self.pid:
                self._focused.append(event.source)
        except GLib.Error:
            pass

    def dump(self):
        return "accessibility tree of the program:\n" + self.root.dump()

    # Windows.
    def windows(self):
        """The program's shown top-level windows (popup menus are not among them)."""
        return [c for c in self.root.children if c.showing]

    def window(self, name=None, role=None, timeout=None):
        """Waits for a shown top-level window with that name (and role: "frame" for a
        QMainWindow, "dialog", "alert" for a QMessageBox, "filler" for a plain QWidget)."""
        def look():
            for control in self.windows():
                if (role is None or control.role == role) and _matches(control.name, name):
                    return control
            return None
        return wait_until(look, f"window {_describe(role, name, None)}", timeout, self.dump)

    def wait_no_window(self, name=None, role=None, timeout=None):
        wait_until(lambda: not [c for c in self.windows() if (role is None or c.role == role)
                                and _matches(c.name, name)],
                   f"window {_describe(role, name, None)} to close", timeout, self.dump)

    def find(self, role=None, name=None, description=None, timeout=None):
        """The first match in any shown window."""
        return self.root.find(role, name, description, timeout=timeout)

    # Keyboard.
    def key(self, *keys):
        """Presses keys in the focused window, e.g. key("ctrl+q") or key("Tab", "Return")."""
        xdotool("key", "--clearmodifiers", *keys)

    # Popups and menus.
    def popup(self, open_it, role=None, name=None, timeout=None):
        """Runs open_it (a click) and returns the window or menu it opens, once shown. Qt leaves
        popups (a context menu without a parent, a Qt::Popup window) out of the tree, so they
        are caught as they appear."""
        _pump()
        self._shown.clear()
        open_it()

        def shown():
            for acc in reversed(self._shown):
                control = Control(self, acc)
                if (role is None or control.role == role) and _matches(control.name, name) \
                        and control.showing and control.children:
                    return control
            return None
        return wait_until(shown, f"{_describe(role, name, None)} to open", timeout, self.dump)

    def focused_by(self, act, role=None, timeout=None):
        """Runs act and returns the control (of role) that takes the keyboard focus after it, once
        it has: a field that opens inside a view, which is not among the view's children, is
        only found this way."""
        _pump()
        self._focused.clear()
        act()

        def focused():
            for acc in reversed(self._focused):
                control = Control(self, acc)
                if (role is None or control.role == role) and control.focused:
                    return control
            return None
        return wait_until(focused, f"{role or 'a control'} to take the focus", timeout, self.dump)

    def dismiss(self, popup, timeout=None):
        """Closes a popup or menu with Escape, and returns once it is gone: while it shows, it
        takes the keys meant for the window below."""
        self.key("Escape")
        popup.wait(lambda c: not c.showing, "closed", timeout)

    def popup_menu(self, open_it, timeout=None):
        """Runs open_it (a right click) and returns the context menu it opens."""
        return self.popup(open_it, "popup menu", timeout=timeout)

    def menu(self, window, *path):
        """Chooses a menu bar entry: menu(win, "File", "Quit")."""
        bar_item = window.find("menu item", path[0])
        bar_item.click()
        bar_item.find("popup menu").choose(*path[1:])

    def tray_icon(self, timeout=None):
        """(x, y, width, height) of the program's icon in the system tray."""
        return wait_until(self._tray_icon, "the program's icon in the tray", timeout)

    def _tray_icon(self):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, check=True).stdout
        line_re = re.compile(r'^(\s*)(0x[0-9a-f]+) .*?\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)')
        tray_depth = None
        for line in tree.splitlines():
            m = line_re.match(line)
            if not m:
                continue
            depth = len(m.group(1))
            if tray_depth is not None and depth <= tray_depth:
                tray_depth = None
            if tray_depth is None:
                if '"trayer")' in line or '"Trayer")' in line:
                    tray_depth = depth
                continue
            window, w, h, x, y = m.group(2), *map(int, m.groups()[2:])
            prop = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], capture_output=True, text=True).stdout
            if prop.strip().endswith(f"= {self.pid}") and w > 1 and h > 1:
                return x, y, w, h
        return None

    def tray_menu(self, timeout=None):
        """Right-clicks the program's tray icon and returns its context menu."""
        x, y, w, h = self.tray_icon(timeout)
        return self.popup_menu(lambda: xdotool("mousemove", x + w // 2, y + h // 2, "click", 3), timeout)

    def tray_popup(self, name=None, role=None, timeout=None):
        """Clicks the program's tray icon and returns the window it opens (a popover)."""
        x, y, w, h = self.tray_icon(timeout)
        return self.popup(lambda: xdotool("mousemove", x + w // 2, y + h // 2, "click", 1), role, name, timeout)

    # Files.
    def drop_files(self, paths, target, timeout=None):
        """Drags paths from a file-manager-like window (DragSource) and drops them on target.
        Returns once the target has taken the drop; fails when it was refused."""
        if not DRAG_SOURCE:
            raise DriverError("E2E_DRAG_SOURCE must name the DragSource program")
        source = subprocess.Popen([DRAG_SOURCE, *paths], stdout=subprocess.PIPE, text=True)
        self.helpers.append(source)
        desktop = pyatspi.Registry.getDesktop(0)

        def source_window():
            for i in range(desktop.childCount):
                acc = desktop.getChildAtIndex(i)
                if acc is not None and acc.get_process_id() == source.pid and acc.childCount > 0:
                    window = Control(self, acc.getChildAtIndex(0))
                    return window if window.showing else None
            return None
        start = wait_until(source_window, "the drag source window", timeout)._point(None, None)
        end = target._point(None, None)
        said = _Lines(source.stdout)
        xdotool("mousemove", *start, "mousedown", 1)
        said.wait_for(lambda line: line == "dragging", "the drag to begin", timeout)
        # Moved in steps: the target is tracked by motion. Let go only once the target under the
        # pointer has said it takes the drop: it answers each move in its own time.
        moves = []
        for i in range(1, 13):
            moves += ["mousemove", start[0] + (end[0] - start[0]) * i // 12, start[1] + (end[1] - start[1]) * i // 12,
                      "sleep", 0.02]
        xdotool(*moves)
        # The source sends the next position only once the target has answered the last one, and
        # a move made meanwhile is dropped: on a busy machine the pointer can rest on the target
        # unseen. Nudged by a pixel until the target under it says it takes the drop.
        deadline = time.monotonic() + (DEFAULT_TIMEOUT if timeout is None else timeout)
        nudge = 0
        while True:
            try:
                said.wait_for(lambda line: said.last_of(("over", "off")) == "over", f"{target!r} to take the drop",
                              max(0.0, min(1.0, deadline - time.monotonic())))
                break
            except _LinesTimeout:
                if time.monotonic() >= deadline:
                    raise
                nudge = 1 - nudge
                xdotool("mousemove", end[0] + nudge, end[1])
        xdotool("mouseup", 1)
        outcome = said.wait_for(lambda line: line in ("accepted", "refused"), "the drop to end", timeout)
        if outcome != "accepted":
            raise DriverError(f"the drop on {target!r} was {outcome}\n{self.dump()}")
        # The source leaves once the target has read what was dropped.
        wait_until(lambda: source.poll() is not None, "the drag source to see the drop finished", timeout)

    def choose_in_dialog(self, dialog, paths, accept=re.compile(r"^(Open|Choose)$")):
        """In a non-native file chooser, enters paths into its name field, quoted as it reads
        several, as a person pasting them would (typing would race its completion popup), and
        presses its accept button."""
        field = dialog.find("text", "File name:")
        field.set_text(" ".join(f'"{os.path.abspath(p)}"' for p in paths))
        dialog.find("push button", accept).wait_enabled().press()

    # Checks.
    def unnamed_controls(self, *extra_roots):
        """Every control a person can operate that has no accessible name, in all of the
        program's windows, shown or not (and in extra_roots, such as an open popup menu).
        The cells of a view that is not on the screen are left out: Qt lists every column of a
        hidden list view as a cell (a file chooser's list, in its detail mode, has a nameless
        cell for each folder's empty size), and no one can reach them."""
        missing = []
        for top in [self.root, *extra_roots]:
            for control in top._walk(showing=False):
                if control.role in CONTROL_ROLES and not control.name.strip():
                    parent = control.acc.parent
                    if control.role in CELL_ROLES and parent is not None and not control.showing \
                            and not Control(self, parent).showing:
                        continue
                    try:
                        place = "at %d,%d %dx%d" % control.extents
                    except NotImplementedError:
                        place = ""
                    owner = f" in {parent.getRoleName()} {parent.name!r}" if parent is not None else ""
                    missing.append(f"{control.role} {place}{owner}".strip())
        return missing

    def assert_all_named(self, *extra_roots):
        missing = self.unnamed_controls(*extra_roots)
        if missing:
            raise DriverError("controls without an accessible name:\n  " + "\n  ".join(missing) + "\n" + self.dump())

    @staticmethod
    def notifications_shown():
        """How many notifications are on the screen now."""
        return int(subprocess.run(["dunstctl", "count", "displayed"], capture_output=True, text=True,
                                  check=True).stdout)

    @staticmethod
    def notifications():
        """Summaries of every notification of this session, newest first; those still on the
        screen are closed first (the server lists a notification only once it is closed)."""
        subprocess.run(["dunstctl", "close-all"], check=True)
        out = subprocess.run(["dunstctl", "history"], capture_output=True, text=True, check=True).stdout
        return [n["summary"]["data"] for n in json.loads(out)["data"][0]]

    # Screenshots and steps.
    def shot(self, name):
        """Saves the screen as <shots>/<NN>-<name>.png, numbered in order; returns the path."""
        if not self.shots:
            return None
        self.step_number += 1
        slug = re.sub(r"[^A-Za-z0-9]+", "-", name).strip("-").lower()
        # Painting follows the state AT-SPI reports by a frame or two.
        time.sleep(0.15)
        return screenshot(os.path.join(self.shots, f"{self.step_number:02d}-{slug}.png"))

    @contextmanager
    def step(self, name):
        """A named step of a road test: a screenshot after it; on failure one marked failed,
        and the step's name in the error."""
        try:
            yield self
        except Exception as error:
            self.shot(f"{name} failed")
            raise DriverError(f"step {self.step_number}, {name!r}: {error}") from error
        self.shot(name)

    # Ending.
    def wait_exit(self, timeout=None):
        """Waits for the program to end and returns its exit status."""
        wait_until(lambda: self.process.poll() is not None, "the program to exit", timeout)
        return self.process.returncode


def _main(argv):
    import argparse
    parser = argparse.ArgumentParser(
        description="Starts a program, waits for its window, saves a screenshot and the window's accessibility "
                    "tree into a folder, lists its unnamed controls, and ends it. Run inside "
                    "scripts/desktop-session.")
    parser.add_argument("--window", help="regular expression of the window's name (default: the first shown)")
    parser.add_argument("folder")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    if not args.program:
        parser.error("no program given")
    with App.launch(args.program, shots=args.folder) as app:
        window = app.window(re.compile(args.window) if args.window else None)
        path = app.shot(window.name or window.role)
        with open(path[:-len(".png")] + ".tree.txt", "w") as f:
            f.write(window.dump() + "\n")
        print(f"{path}\n{path[:-len('.png')]}.tree.txt")
        missing = app.unnamed_controls()
        print("controls without an accessible name:\n  " + "\n  ".join(missing) if missing
              else "every control has an accessible name")
    return 1 if missing else 0


if __name__ == "__main__":
    import sys
    sys.exit(_main(sys.argv[1:]))
