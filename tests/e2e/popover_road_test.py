"""The tray popover through the real program: files hidden in the library window, the library
locked, then the tray icon opens the popover's login view under the icon; its hint button shows the
hint, the passcode unlocks it, and a row's switch restores a file. A click on another window hides
the popover, a click on the icon while it shows hides it for good (also one right after the click
that opened it), and the next showing asks for the passcode again. A screenshot after every step;
every control must have an accessible name.
Usage (inside scripts/desktop-session, with E2E_DRAG_SOURCE naming the DragSource program):
    /usr/bin/python3 popover_road_test.py <Tolvex> <resources folder> <shots folder>"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402
from categories_road_test import PASSCODE, digest, run  # noqa: E402

HINT = "the usual one"
FILES = ["letter.txt", "holiday photo.png", "A rather long name for a file.txt"]
# The switch painted in a row, from its right edge.
SWITCH = -28


def drive(app, text, files):
    with app.step("first set-up"):
        setup = app.window(text("Zovo Password"))
        for field in setup.find_all("password text"):
            field.type(PASSCODE)
        setup.find("text", text("Password hint.")).type(HINT)
        setup.find("push button", text("Create Library")).press()
        library = app.window(text("Tolvex"))

    sums = {path: digest(path) for path in files}
    with app.step("files hidden in the library"):
        library.find("list item", text("All Files")).click()
        app.drop_files(files, library.find(name=text("Add file or folder")))
        tree = library.find("tree", text("All Files"), timeout=appdriver.WORK)
        for path in files:
            tree.find("table cell", os.path.basename(path), timeout=appdriver.WORK)
        appdriver.wait_until(lambda: not any(os.path.exists(p) for p in files), "the files to be hidden", appdriver.WORK)

    with app.step("library locked"):
        library.find("push button", text("Lock Tolvex")).press()
        unlock = app.window(text("Authentication Password"))

    with app.step("popover locked under the icon"):
        popover = app.tray_popup()
        field = popover.find("password text", text("Enter the password to unlock Tolvex."))
        x, y, w, h = app.tray_icon()
        px, py, _, _ = popover.extents
        assert py >= y + h and abs(px - x) < 400, (popover.extents, (x, y, w, h))

    with app.step("hint"):
        hint = app.popup(popover.find("push button", text("Password Tip")).click)
        hint.find("label", HINT)
    app.dismiss(hint)
    assert popover.showing, "the hint must not close the popover"

    with app.step("popover unlocked"):
        field.type(PASSCODE)
        app.key("Return")
        items = popover.find("tree", text("All Files"), timeout=appdriver.STEP)
        rows = {os.path.basename(p): items.find("table cell", os.path.basename(p)) for p in files}
        for cell in rows.values():
            assert cell.checked, f"{cell.name} should be hidden"

    with app.step("restored by its switch"):
        rows["letter.txt"].click(dx=SWITCH)
        items.find("table cell", "letter.txt").wait_checked(False, timeout=appdriver.WORK)
        appdriver.wait_until(lambda: os.path.exists(files[0]), "letter.txt back in its place", appdriver.WORK)
        assert digest(files[0]) == sums[files[0]]
        assert not os.path.exists(files[1])

    with app.step("hidden by a click elsewhere"):
        unlock.click(dx=20, dy=20)
        appdriver.wait_until(lambda: not popover.showing, "the popover to hide")

    with app.step("reopened locked"):
        popover = app.tray_popup()
        popover.find("password text", text("Enter the password to unlock Tolvex."))

    with app.step("hidden by the icon"):
        x, y, w, h = app.tray_icon()
        appdriver.xdotool("mousemove", x + w // 2, y + h // 2, "click", 1)
        appdriver.wait_until(lambda: not popover.showing, "the popover to hide")
        time.sleep(0.6)
        assert not popover.showing, "the click that hid the popover must not reopen it"

    with app.step("closed by a quick second click"):
        # Clicked again as soon as it shows: the tray reports that click as a double click.
        popover = app.tray_popup()
        appdriver.xdotool("mousemove", x + w // 2, y + h // 2, "click", 1)
        appdriver.wait_until(lambda: not popover.showing, "the popover to hide after a quick second click")
    assert digest(files[0]) == sums[files[0]]


def make_files(home):
    folder = os.path.join(home, "files")
    os.makedirs(folder)
    files = [os.path.join(folder, name) for name in FILES]
    for path in files:
        with open(path, "wb") as f:
            f.write(os.urandom(40000) + os.path.basename(path).encode())
    return files


def main(binary, resources, shots):
    run(binary, resources, shots, "popover-road-", make_files, drive)
    print(f"popover road: passed, screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
    sys.exit(0)
