/*
 * Puts the keychain option screen into its window and ties the window's closing to the library's
 * lock signal.
 */
#include "Controller/PasswordAdvancedSettingWindowController.h"

#include "Controller/PasswordAdvancedSettingViewController.h"
#include "Utils/LibraryLock.h"

#include <QLayout>

PasswordAdvancedSettingViewController* PasswordAdvancedSettingWindowController::contentController() const
{
    // An unchecked cast: it holds because windowDidLoad() sets a screen of this type, and must
    // change together with it.
    return static_cast<PasswordAdvancedSettingViewController*>(contentViewController());
}

void PasswordAdvancedSettingWindowController::windowDidLoad()
{
    // Sized to its content, also after a language change.
    loadedWindow()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    setScreen(new PasswordAdvancedSettingViewController, QStringLiteral("Zovo Password"));
    connect(LibraryLock::instance(), &LibraryLock::locked, this, &SuperWindowController::closeWindow);
}
