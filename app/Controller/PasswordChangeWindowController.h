#pragma once

#include "Controller/SuperWindowController.h"

class PasswordChangeViewController;

// The change-passcode window. One per process, made on first use and kept: closing only hides
// it, and each showing reuses the same screen. It belongs to the unlocked library, so it closes
// when the library locks.
// Thread-safety: main thread only.
class PasswordChangeWindowController : public SuperWindowController {
    Q_OBJECT

public:
    PasswordChangeWindowController() = default;

    // The one controller, once its window has loaded; null before. (Its window is loadedWindow().)
    static PasswordChangeWindowController* window() { return loaded<PasswordChangeWindowController>(); }
    // Shows the window centred, making it on first use.
    static void openWindow() { open<PasswordChangeWindowController>(); }

    PasswordChangeViewController* contentController() const;

protected:
    void windowDidLoad() override;
};
