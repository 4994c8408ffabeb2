#pragma once

#include "Controller/SuperWindowController.h"

class RootViewController;

// The library window. One per process, made on first use and kept: closing only hides it, and
// each showing reuses the same content (RootViewController), which counts the showing as an
// unlocked view. The user's close is refused while operations run (the "Working" alert follows
// a second later); the app's own close (lock, passcode change) is closeWindow(), never refused.
// Thread-safety: main thread only.
class RootWindowViewController : public SuperWindowController {
    Q_OBJECT

public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 660;

    RootWindowViewController() = default;

    // The one controller, once its window has loaded; null before. (Its window is loadedWindow().)
    static RootWindowViewController* window() { return loaded<RootWindowViewController>(); }
    // Shows the library window centred (brought forward when it shows already), making it on
    // first use. Only the passcode screens and the paths that know the library is unlocked call it.
    static void openWindow() { open<RootWindowViewController>(); }

    RootViewController* contentController() const;

protected:
    void windowDidLoad() override;
    bool windowShouldClose() override;
};
