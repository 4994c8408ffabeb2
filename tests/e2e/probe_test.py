"""Proves the desktop driver on ProbeApp: every way the end-to-end tests reach a control.
Usage (inside scripts/desktop-session): /usr/bin/python3 probe_test.py <ProbeApp> <shots folder>
with E2E_DRAG_SOURCE naming the DragSource program."""

import os
import re
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def main(binary, shots):
    for old in os.listdir(shots) if os.path.isdir(shots) else []:
        os.remove(os.path.join(shots, old))
    with tempfile.TemporaryDirectory(prefix="probe-files-") as files:
        drive(binary, shots, files)
    shots_taken = sorted(os.listdir(shots))
    assert len(shots_taken) == 13 and not [s for s in shots_taken if "failed" in s], shots_taken
    for name in shots_taken:
        assert png_size(os.path.join(shots, name)) == (1280, 800), name
    print(f"probe: {len(shots_taken)} steps passed, screenshots in {shots}")


def drive(binary, shots, files):
    paths = [os.path.join(files, n) for n in ("one.txt", "two words.txt")]
    for path in paths:
        with open(path, "w") as f:
            f.write(path)
    folder = os.path.join(files, "folder")
    os.mkdir(folder)

    with appdriver.App.launch([binary], shots=shots) as app:
        with app.step("started"):
            win = app.window("Probe")
            greeting = win.find("label", description="Greeting")
            assert greeting.text == "Nobody greeted yet", greeting.text

        with app.step("typed and pressed"):
            win.find("text", "Name").type("Ada Lovelace")
            secret = win.find("password text", "Passcode").type("s3cret!")
            assert secret.text != "s3cret!", "a password field must not read back its text"
            box = win.find("check box", "Remember me")
            assert not box.checked
            box.press().wait_checked()
            win.find("push button", "Greet").press()
            greeting.wait_text("Hello, Ada Lovelace (remembered)")

        with app.step("text beyond the keyboard"):
            win.find("text", "Name").type("Zoë", replace=True)
            win.find("push button", "Greet").press()
            greeting.wait_text(re.compile("^Hello, Zoë"))

        with app.step("alert shown"):
            win.find("text", "Name").type("")
            win.find("push button", "Greet").press()
            alert = app.window("No name", role="alert")
            assert alert.find("label", "Type a name first.")
        with app.step("alert closed"):
            alert.find("push button", "OK").press()
            app.wait_no_window("No name")

        with app.step("painted switch"):
            # A row speaks its accessible text, else its display text.
            assert win.find("table cell", "Documents, 2 files", description="Folder")
            row = win.find("table cell", "report.txt")
            assert row.checked, "a row's switch state is its check state"
            row.click(dx=-26)
            row.wait_checked(False)
            win.find("label", description="Switched").wait_text("report.txt off")
            row.click(dx=-26).wait_checked(True)
            other = win.find("table cell", "photo.png")
            other.press().wait(lambda c: "selected" in c.states, "selected")
            assert other.checked, "selecting a row must leave its switch alone"

        with app.step("file chooser"):
            win.find("push button", "Choose files…").press()
            dialog = app.window("Choose files", role="dialog")
            app.choose_in_dialog(dialog, paths)
            app.wait_no_window("Choose files")
            win.find("label", description="Chosen").wait_text("\n".join(paths))

        with app.step("menu bar"):
            app.menu(win, "File", "Choose files…")
            dialog = app.window("Choose files", role="dialog")
            dialog.find("push button", "Cancel").press()
            app.wait_no_window("Choose files")

        with app.step("dropped"):
            app.drop_files([paths[0], folder], win.find("label", "Drop files here"))
            win.find("label", description="Dropped").wait_text(paths[0] + "\n" + folder)

        with app.step("tray menu"):
            menu = app.tray_menu()
            assert [c.name for c in menu.children if c.role == "menu item"] == ["Show window", "Say hello", "Quit"]
            # The only unnamed control is the icon-only button left so on purpose.
            missing = app.unnamed_controls(menu)
            assert len(missing) == 1 and missing[0].startswith("push button at "), missing
        with app.step("tray popover"):
            app.key("Escape")
            menu.wait(lambda c: not c.showing, "closed")
            popover = app.tray_popup("Status")
            assert popover.find("label", "2 items hidden")
            assert app.unnamed_controls(popover) == missing
        with app.step("popover closed"):
            popover.find("push button", "Lock").press()
            popover.wait(lambda c: not c.showing, "closed")
        with app.step("notified"):
            app.tray_menu().choose("Say hello")
            appdriver.wait_until(lambda: app.notifications_shown() == 1, "a notification on the screen")
        assert app.notifications() == ["Hello from the tray"]

        try:
            app.assert_all_named()
            raise AssertionError("the naming check missed the unnamed button")
        except appdriver.DriverError as error:
            assert "push button at " in str(error), error

        app.tray_menu().choose("Quit")
        assert app.wait_exit() == 0


if __name__ == "__main__":
    main(*sys.argv[1:3])
