/*
 * Puts the passcode change screen into its window, fixes the window's size to the content and ties
 * closing to the library lock.
 */
#include "Controller/PasswordChangeWindowController.h"

#include "Controller/PasswordChangeViewController.h"
#include "Utils/LibraryLock.h"

#include <QLayout>

PasswordChangeViewController* PasswordChangeWindowController::contentController() const
{
    // The unchecked cast relies on windowDidLoad, which installs a screen of exactly this type.
    return static_cast<PasswordChangeViewController*>(contentViewController());
}

void PasswordChangeWindowController::windowDidLoad()
{
    // Sized to its content, also after a language change.
    loadedWindow()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    setScreen(new PasswordChangeViewController, QStringLiteral("Zovo Password"));
    connect(LibraryLock::instance(), &LibraryLock::locked, this, &SuperWindowController::closeWindow);
}
