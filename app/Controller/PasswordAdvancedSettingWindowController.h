#pragma once

#include "Controller/SuperWindowController.h"

class PasswordAdvancedSettingViewController;

// The keychain option window. One per process, made on first use and kept: closing only hides
// it, and each showing reuses the same screen. It acts on the unlocked library, so it closes
// when the library locks.
// Thread-safety: main thread only.
class PasswordAdvancedSettingWindowController : public SuperWindowController {
    Q_OBJECT

public:
    PasswordAdvancedSettingWindowController() = default;

    // The one controller, once its window has loaded; null before. (Its window is loadedWindow().)
    static PasswordAdvancedSettingWindowController* window()
    {
        return loaded<PasswordAdvancedSettingWindowController>();
    }
    // Shows the window centred, making it on first use.
    static void openWindow() { open<PasswordAdvancedSettingWindowController>(); }

    PasswordAdvancedSettingViewController* contentController() const;

protected:
    void windowDidLoad() override;
};
