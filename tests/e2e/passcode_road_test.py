"""The first road of a new user, in English and in German, through the real program: first
set-up with a hint, the library window, the tray menu, lock, the hint under the unlock screen,
unlock, a passcode and hint change (which locks), unlock with the new passcode only, the keyring
option, quit. A screenshot after every step; every control must have an accessible name.
Usage (inside scripts/desktop-session):
    /usr/bin/python3 passcode_road_test.py <Tolvex> <resources folder> <shots folder>"""

import os
import plistlib
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import appdriver  # noqa: E402

LANGUAGES = {"en": "C.UTF-8", "de": "de_DE.UTF-8"}
PASSCODE = "correct horse 7"
HINT = "first cat"
NEW_PASSCODE = "battery staple 8"
NEW_HINT = "second cat"


class Texts:
    """The program's texts in one language, looked up as the program does: key, then the
    English text of the string table, then its translation."""

    def __init__(self, resources, code):
        with open(os.path.join(resources, "Setting.plist"), "rb") as f:
            self.table = plistlib.load(f)
        tree = ET.parse(os.path.join(resources, "translations", f"Tolvex_{code}.ts"))
        self.translated = {m.findtext("source"): m.findtext("translation") for m in tree.iter("message")}
        self.code = code

    def __call__(self, key):
        english = self.table.get(key, key)
        return self.translated.get(english, english)


def home_env(home, code):
    """The environment of a user whose home is `home`, in the language `code`."""
    return {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "LANG": LANGUAGES[code],
        "LANGUAGE": code,
    }


def road(binary, resources, shots, code):
    text = Texts(resources, code)
    home = tempfile.mkdtemp(prefix=f"road-{code}-")
    env = home_env(home, code)
    try:
        with appdriver.App.launch([binary], shots=shots, env=env) as app:
            drive(app, text)
            assert app.wait_exit() == 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


def drive(app, text):
    with app.step("first set-up"):
        setup = app.window(text("Zovo Password"))
        passcodes = setup.find_all("password text")
        assert len(passcodes) == 2, passcodes
        passcodes[0].type(PASSCODE)
        passcodes[1].type(PASSCODE)
        setup.find("text", text("Password hint.")).type(HINT)
        setup.find("check box", text("Save Tolvex Passcode in your Keychain.")).press().wait_checked()
    missing = app.unnamed_controls()
    assert not missing, missing

    with app.step("library"):
        setup.find("push button", text("Create Library")).press()
        library = app.window(text("Tolvex"))
        app.wait_no_window(text("Zovo Password"))
        library.find("push button", text("Lock Tolvex"))
    missing = app.unnamed_controls()
    assert not missing, missing

    with app.step("tray menu"):
        menu = app.tray_menu()
        assert menu.find("menu item", text("Open Tolvex"))
    with app.step("language menu"):
        languages = app.popup(menu.find("menu item", text("Language")).click, "popup menu")
        assert languages.find(name={"en": "English", "de": "Deutsch"}[text.code]).checked
    missing = app.unnamed_controls(menu, languages)
    assert not missing, missing
    app.key("Escape", "Escape")

    with app.step("locked"):
        library.find("push button", text("Lock Tolvex")).press()
        unlock = app.window(text("Authentication Password"))
        app.wait_no_window(text("Tolvex"))

    with app.step("hint shown"):
        hint_button = unlock.find("push button", text("Password Tip"))
        tip = app.popup(hint_button.press)
        assert tip.find("label", HINT, showing=False) or tip.find(description=HINT, showing=False)
    app.dismiss(tip)
    missing = app.unnamed_controls()
    assert not missing, missing

    with app.step("unlocked"):
        unlock_library(app, text, PASSCODE)

    change_passcode(app, text)
    keyring_option(app, text)
    app.tray_menu().choose(text("Quit Tolvex"))


def change_passcode(app, text, old=PASSCODE, new=NEW_PASSCODE, old_hint=HINT, new_hint=NEW_HINT):
    """The change from the old passcode and hint to the new ones, which locks; the old passcode
    is refused and the new one unlocks."""
    with app.step("change passcode"):
        app.tray_menu().choose(text("Change Password"))
        change = app.window(text("Zovo Password"))
        passcodes = change.find_all("password text")
        assert len(passcodes) == 3, passcodes
        passcodes[0].type(old)
        passcodes[1].type(new)
        passcodes[2].type(new)
        hint = change.find("text", text("Password hint."))
        assert hint.text == old_hint, hint.text
        hint.type(new_hint)
    missing = app.unnamed_controls()
    assert not missing, missing

    with app.step("passcode changed"):
        change.find("push button", "OK").press()
        done = app.window(role="alert")
        assert done.find("label", text("Modify successfully"), showing=False)

    with app.step("locked after the change"):
        done.find("push button", text("Confirm")).press()
        unlock = app.window(text("Authentication Password"))
        app.wait_no_window(text("Tolvex"))
        app.wait_no_window(text("Zovo Password"))
        tip = app.popup(unlock.find("push button", text("Password Tip")).press)
        assert tip.find("label", new_hint, showing=False) or tip.find(description=new_hint, showing=False)
    app.dismiss(tip)

    with app.step("old passcode refused"):
        unlock.find("password text").type(old)
        app.key("Return")
        refusal = app.window(role="alert")
        assert refusal.find("label", text("Enter the password again."), showing=False)
        refusal.find("push button", text("Confirm")).press()
        app.wait_no_window(role="alert")

    with app.step("unlocked with the new passcode"):
        library = unlock_library(app, text, new)
    return library


def unlock_library(app, text, passcode):
    """Types the passcode into the unlock window; returns the library window it opens."""
    unlock = app.window(text("Authentication Password"))
    unlock.find("password text").type(passcode)
    app.key("Return")
    library = app.window(text("Tolvex"))
    app.wait_no_window(text("Authentication Password"))
    return library


def keyring_option(app, text):
    with app.step("keyring option"):
        app.tray_menu().choose(text("Keychain Settings"))
        option = app.window(text("Zovo Password"))
        box = option.find("check box", text("Save Tolvex Passcode in your Keychain."))
        assert box.checked
    missing = app.unnamed_controls()
    assert not missing, missing

    with app.step("keyring copy removed"):
        box.press().wait_checked(False)
        option.find("push button", text("Close")).press()
        app.wait_no_window(text("Zovo Password"))
        app.tray_menu().choose(text("Keychain Settings"))
        assert not app.window(text("Zovo Password")).find("check box", text("Save Tolvex Passcode in your Keychain.")).checked


def main(binary, resources, shots):
    shutil.rmtree(shots, ignore_errors=True)
    for code in LANGUAGES:
        road(binary, resources, os.path.join(shots, code), code)
    taken = sorted(os.listdir(os.path.join(shots, "en")))
    assert taken and not [s for s in taken if "failed" in s], taken
    print(f"passcode road: English and German passed, screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
    sys.exit(0)
