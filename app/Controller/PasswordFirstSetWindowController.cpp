/*
 * Puts the first set-up screen into its window and fixes the window's size to the content, so the
 * user cannot resize it.
 */
#include "Controller/PasswordFirstSetWindowController.h"

#include "Controller/PasswordFirstSetViewController.h"

#include <QLayout>

PasswordFirstSetViewController* PasswordFirstSetWindowController::contentController() const
{
    return static_cast<PasswordFirstSetViewController*>(contentViewController());
}

void PasswordFirstSetWindowController::windowDidLoad()
{
    // Sized to its content, also after a language change.
    loadedWindow()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    setScreen(new PasswordFirstSetViewController, QStringLiteral("Zovo Password"));
}
