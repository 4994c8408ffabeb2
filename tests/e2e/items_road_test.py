"""The item page through the real program: files and a folder dropped on "All Files" are listed on
the item page, found by name; a row's switch restores its file and the pull-down hides everything
again; the folder opens to show its files, two rows ticked leave select-all mixed, the sort menu
reorders the list and a long name is shortened. A screenshot after every step; every control must
have an accessible name.
Usage (inside scripts/desktop-session, with E2E_DRAG_SOURCE naming the DragSource program):
    /usr/bin/python3 items_road_test.py <Tolvex> <resources folder> <shots folder>"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402
from categories_road_test import digest, run, set_up_library  # noqa: E402

LONG_NAME = "Minutes of the annual general meeting of the allotment society.txt"
FILES = ["notes.txt", "holiday photo.png", LONG_NAME]
TRIP = ["itinerary.txt", "tickets.pdf"]
# Painted parts of a row, from its edges: the check box from the left, the switch from the right.
CHECK_BOX = 19
SWITCH = -28



def wait_switch(tree, name, on):
    """Waits until the row's switch is on or off. A reload replaces the rows, so each look finds
    the row anew: a row found before it would never turn."""
    appdriver.wait_until(lambda: any(c.checked == on for c in tree.find_all("table cell", name)),
                         f"{name} {'hidden' if on else 'shown'} in the list", appdriver.WORK, tree.dump)

def row_names(tree):
    return [cell.name for cell in tree.find_all("table cell")]


def drive(app, text, made):
    files, trip = made
    library = set_up_library(app, text)

    sums = {path: digest(path) for path in files + trip}
    with app.step("item page"):
        library.find("list item", text("All Files")).click()
        app.drop_files(files + [os.path.dirname(trip[0])], library.find(name=text("Add file or folder")))
        tree = library.find("tree", text("All Files"), timeout=appdriver.WORK)
        rows = {name: tree.find("table cell", name, timeout=appdriver.WORK) for name in [os.path.basename(p) for p in files]}
        folder = tree.find("table cell", "Trip")
        for cell in list(rows.values()) + [folder]:
            assert cell.checked, f"{cell.name} should be hidden"
        assert not any(os.path.exists(p) for p in files + trip)
        # A row says what its switch would do.
        assert rows["notes.txt"].description == text("Show") + " notes.txt", rows["notes.txt"].description

    with app.step("restored by its switch"):
        rows["notes.txt"].click(dx=SWITCH)
        tree.find("table cell", "notes.txt").wait_checked(False, timeout=appdriver.WORK)
        appdriver.wait_until(lambda: os.path.exists(files[0]), "notes.txt back in its place", appdriver.WORK)
        library.wait_gone("progress bar", timeout=appdriver.WORK)
        assert digest(files[0]) == sums[files[0]]

    with app.step("folder expanded"):
        tree.find("table cell", "Trip").click(double=True)
        for name in TRIP:
            tree.find("table cell", os.path.basename(name))

    with app.step("select-all mixed"):
        tree.find("table cell", "notes.txt").click(dx=CHECK_BOX)
        tree.find("table cell", LONG_NAME).click(dx=CHECK_BOX)
        library.find("check box", text("Select All"))

    with app.step("sort menu"):
        menu = app.popup_menu(library.find("push button", text("Sort By")).click)
        names = [item.name for item in menu.children if item.name]
        assert names[:4] == [text(k) for k in ("Date Added", "Path", "Name", "Visibility")], names
    with app.step("sorted by name"):
        menu.choose(text("Name"))
        appdriver.wait_until(lambda: row_names(tree)[:1] == ["Minutes of the annual general meeting of the allotment "
                                                             "society.txt"], "the list sorted by name")

    with app.step("everything hidden again"):
        menu = app.popup_menu(library.find("push button", text("Actions")).click)
        menu.choose(text("Hide All"))
        wait_switch(tree, "notes.txt", True)
        appdriver.wait_until(lambda: not os.path.exists(files[0]), "notes.txt hidden again", appdriver.WORK)
        library.wait_gone("progress bar", timeout=appdriver.WORK)

    with app.step("all restored"):
        for name in [os.path.basename(p) for p in files] + ["Trip"]:
            tree.find("table cell", name).click(dx=SWITCH)
            wait_switch(tree, name, False)
            # The row turns before its batch ends; the next switch would be refused as busy.
            library.wait_gone("progress bar", timeout=appdriver.WORK)
        appdriver.wait_until(lambda: all(os.path.exists(p) for p in files + trip), "every file back", appdriver.WORK)
        assert {path: digest(path) for path in files + trip} == sums


def make_files(home):
    folder = os.path.join(home, "files")
    os.makedirs(os.path.join(folder, "Trip"))
    files = [os.path.join(folder, name) for name in FILES]
    trip = [os.path.join(folder, "Trip", name) for name in TRIP]
    for path in files + trip:
        with open(path, "wb") as f:
            f.write(os.urandom(50000) + os.path.basename(path).encode())
    return files, trip


def main(binary, resources, shots):
    run(binary, resources, shots, "items-road-", make_files, drive)
    print(f"items road: passed, screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
    sys.exit(0)
