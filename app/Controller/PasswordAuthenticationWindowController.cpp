/*
 * Puts the unlock screen into its window, whose size then follows the screen's layout.
 */
#include "Controller/PasswordAuthenticationWindowController.h"

#include "Controller/PasswordAuthenticationViewController.h"

#include <QLayout>

PasswordAuthenticationViewController* PasswordAuthenticationWindowController::contentController() const
{
    // Valid only while windowDidLoad() sets this type of screen; static_cast checks nothing at run
    // time.
    return static_cast<PasswordAuthenticationViewController*>(contentViewController());
}

void PasswordAuthenticationWindowController::windowDidLoad()
{
    // Sized to its content, also after a language change.
    loadedWindow()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    setScreen(new PasswordAuthenticationViewController, QStringLiteral("Authentication Password"));
}
