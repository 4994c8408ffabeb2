#pragma once

#include "Controller/SuperWindowController.h"

class PasswordAuthenticationViewController;

// The unlock window. One per process, made on first use and kept: closing only hides it, and each
// showing reuses the same screen.
// Thread-safety: main thread only.
class PasswordAuthenticationWindowController : public SuperWindowController {
    Q_OBJECT

public:
    PasswordAuthenticationWindowController() = default;

    // The one controller, once its window has loaded; null before. (Its window is loadedWindow().)
    static PasswordAuthenticationWindowController* window() { return loaded<PasswordAuthenticationWindowController>(); }
    // Shows the window centred, making it on first use.
    static void openWindow() { open<PasswordAuthenticationWindowController>(); }

    PasswordAuthenticationViewController* contentController() const;

protected:
    void windowDidLoad() override;
};
