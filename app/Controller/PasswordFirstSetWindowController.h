#pragma once

#include "Controller/SuperWindowController.h"

class PasswordFirstSetViewController;

// The first passcode set-up window. One per process, made on first use and kept: closing only hides it, and each
// showing reuses the same screen.
// Thread-safety: main thread only.
class PasswordFirstSetWindowController : public SuperWindowController {
    Q_OBJECT

public:
    PasswordFirstSetWindowController() = default;

    // The one controller, once its window has loaded; null before. (Its window is loadedWindow().)
    static PasswordFirstSetWindowController* window() { return loaded<PasswordFirstSetWindowController>(); }
    // Shows the window centred, making it on first use.
    static void openWindow() { open<PasswordFirstSetWindowController>(); }

    PasswordFirstSetViewController* contentController() const;

protected:
    void windowDidLoad() override;
};
