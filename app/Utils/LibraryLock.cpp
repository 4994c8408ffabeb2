#include "Utils/LibraryLock.h"

#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QCoreApplication>

using Zovo::HideService;
using Zovo::PasscodeService;

LibraryLock* LibraryLock::instance()
{
    static LibraryLock* object = [] {
        auto* made = new LibraryLock;
        // Owned by the application object, so receivers never outlive their sender's thread.
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return object;
}

void LibraryLock::closeStatus()
{
    PasscodeService::closeStatus();
    if (HideService::password().isEmpty())
        emit instance()->locked();
}

void LibraryLock::lock()
{
    HideService::setPassword(QString());
    emit instance()->locked();
}

bool LibraryLock::isUnlocked()
{
    bool unlocked = false;
    // Answered while the counter holds its queue: only the answer is kept.
    PasscodeService::checkStatus([&unlocked](bool status) { unlocked = status; });
    return unlocked;
}
