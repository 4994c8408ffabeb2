"""Labels and the add page through the real program: after the first set-up, labels are added from
the category list and renamed from its menu, files dropped on a label's add page are hidden with a
progress bar, and the label is deleted, its files restored. A screenshot after every step; every
control must have an accessible name.
Usage (inside scripts/desktop-session, with E2E_DRAG_SOURCE naming the DragSource program):
    /usr/bin/python3 categories_road_test.py <Tolvex> <resources folder> <shots folder>"""

import hashlib
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402
from passcode_road_test import Texts, home_env  # noqa: E402

PASSCODE = "correct horse 7"
# Enough data that the batch is still running when the drop has been taken.
FILES = 60
FILE_BYTES = 4 << 20
# The batch's progress bar is named after the item it works on and the count.
PROGRESS = re.compile(r"\(\d+ of %d\)$" % FILES)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def set_up_library(app, text, passcode=PASSCODE, hint=None, keychain=False):
    """The first set-up with the passcode, the hint and the keyring box when given; the library
    window it opens."""
    with app.step("first set-up"):
        setup = app.window(text("Zovo Password"))
        for field in setup.find_all("password text"):
            field.type(passcode)
        if hint is not None:
            setup.find("text", text("Password hint.")).type(hint)
        if keychain:
            setup.find("check box", text("Save Tolvex Passcode in your Keychain.")).press().wait_checked()
        app.assert_all_named()
    with app.step("library created"):
        setup.find("push button", text("Create Library")).press()
        library = app.window(text("Tolvex"))
        app.wait_no_window(text("Zovo Password"))
    return library


def run(binary, resources, shots, prefix, prepare, drive):
    """A road through the program of a user whose home is a new temporary folder, in English:
    prepare(home) makes the user's files, drive(app, text, made) takes the road with what it made;
    then every control must have an accessible name, and the program quits."""
    shutil.rmtree(shots, ignore_errors=True)
    text = Texts(resources, "en")
    home = tempfile.mkdtemp(prefix=prefix)
    try:
        made = prepare(home)
        with appdriver.App.launch([binary], shots=shots, env=home_env(home, "en")) as app:
            drive(app, text, made)
            missing = app.unnamed_controls()
            assert not missing, missing
            app.tray_menu().choose(text("Quit Tolvex"))
            assert app.wait_exit() == 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


def drive(app, text, dropped):
    library = set_up_library(app, text)
    with app.step("add page"):
        library.find("list item", text("All Files"))
        library.find("push button", text("Add"))

    with app.step("labels added"):
        library.find("list item", text("Add Folder")).click()
        library.find("list item", text("Title"))
        library.find("list item", text("Add Folder")).click()
        library.find("list item", text("Title") + " 2")

    with app.step("label renamed"):
        menu = app.popup_menu(library.find("list item", text("Title")).right_click)
        app.focused_by(lambda: menu.choose(text("Rename Folder")), "text")
        appdriver.xdotool("type", "--delay", 15, "--", "Trips")
        app.key("Return")
        library.find("list item", "Trips")
        library.find("list item", text("All Files"))

    with app.step("label menu"):
        menu = app.popup_menu(library.find("list item", "Trips").right_click)
        names = [item.name for item in menu.children if item.name]
        assert names == [text("Delete Folder"), text("Rename Folder"), text("Add Folder")], names
    missing = app.unnamed_controls(menu)
    assert not missing, missing
    app.dismiss(menu)

    with app.step("built-in category menu"):
        menu = app.popup_menu(library.find("list item", text("Media")).right_click)
        names = [item.name for item in menu.children if item.name]
        assert names == [text("Add Folder")], names
    app.dismiss(menu)

    sums = {path: digest(path) for path in dropped}
    with app.step("label's add page"):
        library.find("list item", "Trips").click()
        drop_area = library.find(name=text("Add file or folder"))
    with app.step("progress mid-batch"):
        app.drop_files(dropped, drop_area)
        library.find("progress bar", PROGRESS)
    with app.step("items hidden"):
        library.wait_gone("progress bar", PROGRESS, timeout=appdriver.LONG)
        appdriver.wait_until(lambda: not any(os.path.exists(p) for p in dropped), "the dropped files to be hidden", appdriver.WORK)
        library.find("push button", text("Lock Tolvex"))

    with app.step("delete asked"):
        menu = app.popup_menu(library.find("list item", "Trips").right_click)
        dialog = app.popup(lambda: menu.choose(text("Delete Folder")))
    with app.step("label deleted"):
        dialog.find("push button", text("Confirm")).press()
        library.wait_gone("list item", "Trips", timeout=appdriver.LONG)
        appdriver.wait_until(lambda: all(os.path.exists(p) for p in dropped), "the files to be restored", timeout=appdriver.LONG)
        assert {path: digest(path) for path in dropped} == sums


def make_files(home):
    files = os.path.join(home, "files")
    os.makedirs(files)
    dropped = []
    for i in range(FILES):
        path = os.path.join(files, f"photo {i:03d}.raw")
        with open(path, "wb") as f:
            f.write(os.urandom(FILE_BYTES))
        dropped.append(path)
    return dropped


def main(binary, resources, shots):
    run(binary, resources, shots, "categories-road-", make_files, drive)
    print(f"categories road: passed, screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
    sys.exit(0)
