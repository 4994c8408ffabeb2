"""The whole program driven from outside, as a person would, through the installed program: the
first set-up with a hint and the keyring box (or, when the home already holds a library, the
unlock), the library window, two files and a folder added through the chooser, the list
searched and sorted, one file restored by its switch and hidden again with the Hide button,
another restored in the tray popover, a label added, renamed and deleted, a passcode change, a
lock, a quit refused while a large dropped file is being hidden and accepted once it is, a
relaunch unlocked with the new passcode, and every item restored byte for byte, then taken off
the list.

Run it twice against the same home: the second run starts from the library the first left,
unlocks it with the passcode the first changed to, and changes it back. A screenshot after every
step; every control must have an accessible name.
Usage (inside scripts/desktop-session --home HOME, with E2E_DRAG_SOURCE naming the DragSource
program):
    /usr/bin/python3 whole_road_test.py <installed Tolvex> <resources folder> <shots folder>"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402
from categories_road_test import set_up_library  # noqa: E402
from passcode_road_test import Texts, change_passcode, unlock_library  # noqa: E402

PASSCODES = ("correct horse 7", "battery staple 8")
HINTS = ("first cat", "second cat")
# The road's own notes in the home: which passcode the library has now.
STATE = "whole-road.json"
# Big enough that hiding it lasts several seconds (about 5 s on the machine the suite was made on),
# well beyond a quit through the tray menu (under 2 s after the drop).
BIG_BYTES = 2048 << 20
# Painted parts of a row, from its edges: the check box from the left, the switch from the right.
CHECK_BOX = 19
SWITCH = -28


class Files:
    """The user's files the road hides, with the digests of what they held."""

    def __init__(self, home):
        self.folder = os.path.join(home, "Documents")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "Trip"))
        # Each run's files differ from the last run's at the same paths: a copy left from before
        # can't pass for a restored file.
        token = os.urandom(4).hex()
        self.notes_text = f"Shopping list {token}\n- bread\n- olives\n- lemons\n"
        self.notes = self._write("Notes.txt", self.notes_text.encode())
        self.photo = os.path.join(self.folder, "Photo of the bay.png")
        subprocess.run(["convert", "-size", "320x200", "gradient:skyblue-navy", "-fill", "white", "-pointsize", "24",
                        "-annotate", "+20+110", token, self.photo], check=True)
        self.trip = os.path.join(self.folder, "Trip")
        self.trip_files = [self._write(os.path.join("Trip", "itinerary.txt"), f"Day 1: Lisbon ({token})\n".encode()),
                           self._write(os.path.join("Trip", "tickets.pdf"), os.urandom(30000))]
        self.big = os.path.join(self.folder, "Holiday video.mp4")
        self.sums = {path: digest(path) for path in [self.notes, self.photo] + self.trip_files}
        self.sums[self.big] = write_big(self.big)

    def _write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def check(self, paths=None):
        """Every file of paths (default: all) holds what it held at first."""
        for path in paths or self.sums:
            assert os.path.isfile(path), f"{path} is not back"
            assert digest(path) == self.sums[path], f"{path} came back changed"


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            sha.update(block)
    return sha.hexdigest()


def write_big(path):
    """A file of BIG_BYTES whose mebibytes all differ; returns its digest."""
    block = bytearray(os.urandom(1 << 20))
    sha = hashlib.sha256()
    with open(path, "wb") as f:
        for i in range(BIG_BYTES >> 20):
            block[:8] = i.to_bytes(8, "little")
            f.write(block)
            sha.update(block)
    return sha.hexdigest()


def row_names(tree):
    return [cell.name for cell in tree.find_all("table cell")]


class Road:
    """One run of the road. The second run of a home unlocks instead of setting up."""

    def __init__(self, binary, resources, shots):
        self.binary = binary
        self.text = Texts(resources, "en")
        self.shots = shots
        self.home = os.environ["HOME"]
        self.state_path = os.path.join(self.home, STATE)
        self.state = None
        if os.path.exists(self.state_path):
            with open(self.state_path) as f:
                self.state = json.load(f)
        self.files = None
        self.app = None
        self.library = None
        self.tree = None

    # The program.
    def launch(self):
        shots_taken = self.app.step_number if self.app else 0
        self.app = appdriver.App.launch([self.binary], shots=self.shots)
        # Shots of a relaunch go on numbering after the first launch's.
        self.app.step_number = shots_taken
        return self.app

    def quit(self):
        self.app.tray_menu().choose(self.text("Quit Tolvex"))
        assert self.app.wait_exit() == 0

    def passcode(self, which):
        """The passcode the library has ("now") or will have after the change ("next")."""
        now = 0 if self.state is None else PASSCODES.index(self.state["passcode"])
        return PASSCODES[now if which == "now" else 1 - now], HINTS[now if which == "now" else 1 - now]

    def page(self, category):
        """Shows a category's item page; returns its list."""
        self.library.find("list item", self.text(category)).click()
        return self.library.find("tree", self.text(category), timeout=appdriver.WORK)

    def row(self, name):
        return self.tree.find("table cell", name, timeout=appdriver.WORK)

    def wait_hidden(self, name, hidden=True, timeout=appdriver.WORK):
        """Waits until the list shows the item as hidden (its switch on) or shown. A reload
        replaces the rows, so each look finds the row anew."""
        appdriver.wait_until(lambda: any(c.checked == hidden for c in self.tree.find_all("table cell", name)),
                             f"{name} {'hidden' if hidden else 'shown'} in the list", timeout, self.tree.dump)

    def choose_action(self, action):
        menu = self.app.popup_menu(self.library.find("push button", self.text("Actions")).click)
        menu.choose(self.text(action))

    # The steps.
    def start(self):
        app, text = self.app, self.text
        if self.state is None:
            passcode, hint = self.passcode("now")
            self.library = set_up_library(app, text, passcode, hint, keychain=True)
        else:
            with app.step("unlock"):
                self.library = unlock_library(app, text, self.passcode("now")[0])
        with app.step("library window"):
            self.library.find("push button", text("Lock Tolvex"))
            # With nothing listed, "All Files" shows its add page.
            self.library.find("list item", text("All Files")).click()
            self.library.find("push button", text("Add"))
        app.assert_all_named()

    def add(self):
        app, text, files = self.app, self.text, self.files
        with app.step("chooser"):
            self.library.find("push button", text("Add")).press()
            chooser = app.window(text("Add file or folder"), role="dialog")
            app.assert_all_named()
        with app.step("added"):
            app.choose_in_dialog(chooser, [files.notes, files.photo, files.trip])
            app.wait_no_window(text("Add file or folder"))
            self.tree = self.library.find("tree", text("All Files"), timeout=appdriver.WORK)
            for name in ("Notes.txt", "Photo of the bay.png", "Trip"):
                self.wait_hidden(name)
            appdriver.wait_until(lambda: not any(os.path.exists(p) for p in [files.notes, files.photo, files.trip]),
                                 "the chosen files gone from their places", appdriver.WORK)

    def search_and_sort(self):
        app, text = self.app, self.text
        with app.step("searched"):
            search = self.library.find("text", text("Search"))
            search.type("bay")
            appdriver.wait_until(lambda: row_names(self.tree) == ["Photo of the bay.png"], "only the photo listed",
                                 dump=self.tree.dump)
        search.type("")
        appdriver.wait_until(lambda: len(row_names(self.tree)) == 3, "every item listed again", dump=self.tree.dump)
        with app.step("sorted by name"):
            menu = app.popup_menu(self.library.find("push button", text("Sort By")).click)
            menu.choose(text("Name"))
            appdriver.wait_until(lambda: row_names(self.tree) == ["Notes.txt", "Photo of the bay.png", "Trip"],
                                 "the list sorted by name", dump=self.tree.dump)
        with app.step("sorted down"):
            menu = app.popup_menu(self.library.find("push button", text("Sort By")).click)
            app.assert_all_named(menu)
            menu.choose(text("Descending"))
            appdriver.wait_until(lambda: row_names(self.tree) == ["Trip", "Photo of the bay.png", "Notes.txt"],
                                 "the list sorted by name, descending", dump=self.tree.dump)

    def preview(self):
        """A hidden text file's row, clicked, shows the file's text beside the list."""
        app, files = self.app, self.files
        with app.step("preview"):
            self.row("Notes.txt").click()
            # Decrypted for the preview, never put back in its place.
            shown = self.library.find("text", "Notes.txt", timeout=appdriver.STEP)
            shown.wait_text(re.compile("^" + re.escape(files.notes_text.rstrip("\n")) + "\n?$"), timeout=appdriver.STEP)
            assert not os.path.exists(files.notes), "Notes.txt should still be hidden"

    def restore_and_hide_again(self):
        app, text, files = self.app, self.text, self.files
        with app.step("restored by its switch"):
            self.row("Notes.txt").click(dx=SWITCH)
            self.wait_hidden("Notes.txt", False)
            files.check([files.notes])
        with app.step("ticked"):
            self.row("Notes.txt").click(dx=CHECK_BOX)
            hide = self.library.find("push button", text("Zovo")).wait_enabled()
        with app.step("hidden again by the Hide button"):
            hide.press()
            self.wait_hidden("Notes.txt")
            appdriver.wait_until(lambda: not os.path.exists(files.notes), "Notes.txt hidden again", appdriver.WORK)

    def popover(self):
        """The tray icon's panel: an item restored with its switch there."""
        app, text, files = self.app, self.text, self.files
        with app.step("tray popover"):
            popover = app.tray_popup()
            # The library window holds the library unlocked: the panel lists the items at once.
            items = popover.find("tree", text("All Files"), timeout=appdriver.STEP)
            assert not popover.exists("password text"), "the panel asked for the passcode while unlocked"
            app.assert_all_named(popover)
        with app.step("restored in the popover"):
            items.find("table cell", "Photo of the bay.png").click(dx=SWITCH)
            appdriver.wait_until(lambda: any(not c.checked for c in items.find_all("table cell", "Photo of the bay.png")),
                                 "the photo shown in the panel", appdriver.WORK, popover.dump)
            files.check([files.photo])
            # The library window follows.
            self.wait_hidden("Photo of the bay.png", False)
        with app.step("popover closed"):
            # A click elsewhere closes it: on the bare top bar of the library window.
            self.library.click(dx=self.library.extents[2] // 2, dy=25)
            appdriver.wait_until(lambda: not popover.showing, "the panel to close")

    def labels(self):
        app, text = self.app, self.text
        with app.step("label added"):
            self.library.find("list item", text("Add Folder")).click()
            self.library.find("list item", text("Title"))
        with app.step("label renamed"):
            menu = app.popup_menu(self.library.find("list item", text("Title")).right_click)
            app.assert_all_named(menu)
            app.focused_by(lambda: menu.choose(text("Rename Folder")), "text")
            appdriver.xdotool("type", "--delay", 15, "--", "Receipts")
            app.key("Return")
            self.library.find("list item", "Receipts")
        with app.step("label deleted"):
            menu = app.popup_menu(self.library.find("list item", "Receipts").right_click)
            dialog = app.popup(lambda: menu.choose(text("Delete Folder")))
            dialog.find("push button", text("Confirm")).press()
            self.library.wait_gone("list item", "Receipts", timeout=appdriver.WORK)

    def change_passcode_and_lock(self):
        app, text = self.app, self.text
        (old, old_hint), (new, new_hint) = self.passcode("now"), self.passcode("next")
        # The change locks; the old passcode is refused, the new one unlocks.
        change_passcode(app, text, old, new, old_hint, new_hint)
        self.state = {"passcode": new}
        with open(self.state_path, "w") as f:
            json.dump(self.state, f)
        with app.step("locked"):
            library = app.window(text("Tolvex"))
            library.find("push button", text("Lock Tolvex")).press()
            app.window(text("Authentication Password"))
            app.wait_no_window(text("Tolvex"))
        with app.step("unlocked again"):
            self.library = unlock_library(app, text, new)

    def quit_while_busy(self):
        app, text, files = self.app, self.text, self.files
        self.tree = self.page("All Files")
        with app.step("large file dropped"):
            dropped = time.monotonic()
            app.drop_files([files.big], self.library.find(name=text("Add file or folder")))
            self.library.find("progress bar", text("Working"))
        with app.step("quit refused"):
            menu = app.tray_menu()
            assert self.library.exists("progress bar", text("Working")), \
                f"the hiding ended {time.monotonic() - dropped:.1f} s after the drop, before the quit: " \
                "make BIG_BYTES bigger"
            menu.choose(text("Quit Tolvex"))
            refusal = app.window(role="alert")
            assert refusal.find("label", text("Working"), showing=False), refusal.dump()
            assert app.process.poll() is None, "Tolvex quit while it was hiding a file"
        refusal.find("push button", text("Confirm")).press()
        app.wait_no_window(role="alert")
        with app.step("large file hidden"):
            self.library.wait_gone("progress bar", text("Working"), timeout=appdriver.LONG)
            # The refusal above holds only while this lasts well beyond a quit through the menu.
            print(f"hiding the large file took {time.monotonic() - dropped:.1f} s")
            self.wait_hidden("Holiday video.mp4")
            assert not os.path.exists(files.big)
        with app.step("quit"):
            self.quit()

    def relaunch(self):
        app, text = self.app, self.text
        with app.step("relaunched"):
            app.window(text("Authentication Password"))
        with app.step("unlocked after the relaunch"):
            self.library = unlock_library(app, text, self.passcode("now")[0])
            self.tree = self.page("All Files")
            for name in ("Notes.txt", "Trip", "Holiday video.mp4"):
                self.wait_hidden(name)
            # Restored in the popover before the quit, and so it stays.
            self.wait_hidden("Photo of the bay.png", False)
            self.files.check([self.files.photo])

    def restore_everything(self):
        app, text, files = self.app, self.text, self.files
        with app.step("everything restored"):
            self.library.find("check box", text("Select All")).press()
            self.choose_action("Unhide Selected")
            for name in ("Notes.txt", "Photo of the bay.png", "Trip", "Holiday video.mp4"):
                self.wait_hidden(name, False, timeout=appdriver.LONG)
            files.check()
        with app.step("taken off the list"):
            self.library.find("check box", text("Select All")).press()
            self.choose_action("Remove from List")
            appdriver.wait_until(lambda: not row_names(self.tree), "the list empty", appdriver.WORK, self.tree.dump)
            files.check()
        app.assert_all_named()

    def run(self):
        started = time.monotonic()
        self.files = Files(self.home)
        try:
            with self.launch():
                self.start()
                self.add()
                self.search_and_sort()
                self.preview()
                self.restore_and_hide_again()
                self.popover()
                self.labels()
                self.change_passcode_and_lock()
                self.quit_while_busy()
            with self.launch():
                self.relaunch()
                self.restore_everything()
                self.quit()
        finally:
            # The user's files are the road's own: nothing of them is left in the kept home.
            shutil.rmtree(self.files.folder, ignore_errors=True)
        return time.monotonic() - started


def main(binary, resources, shots):
    shutil.rmtree(shots, ignore_errors=True)
    took = Road(binary, resources, shots).run()
    print(f"whole road: passed in {took:.0f} s, screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
    sys.exit(0)
