#include "Controller/UnlockCheck.h"

#include "Service/PasscodeService.h"

#include <optional>

using Zovo::PasscodeService;

UnlockCheck::Result UnlockCheck::check(const QString& passcode)
{
    if (passcode.isEmpty() || !PasscodeService::checkPasscode(passcode))
        return {Outcome::Wrong, QString()};
    const std::optional<QString> kept = PasscodeService::getOPassword(passcode);
    if (!kept)
        return {Outcome::DataPasswordUnreadable, QString()};
    return {Outcome::Unlocked, kept->isEmpty() ? passcode : *kept};
}
