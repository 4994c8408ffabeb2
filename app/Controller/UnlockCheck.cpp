#include "Controller/UnlockCheck.h"

#include "Controller/PasscodeWork.h"
#include "Utils/EngineBridge.h"

#include "Service/PasscodeService.h"

#include <optional>

using Zovo::PasscodeService;

UnlockCheck::Result UnlockCheck::check(const QString& passcode)
{
    if (passcode.isEmpty())
        return {Outcome::Empty, QString()};
    if (!PasscodeService::checkPasscode(passcode))
        return {Outcome::Wrong, QString()};
    const std::optional<QString> kept = PasscodeService::getOPassword(passcode);
    if (!kept)
        return {Outcome::DataPasswordUnreadable, QString()};
    return {Outcome::Unlocked, kept->isEmpty() ? passcode : *kept};
}

void UnlockCheck::confirm(PasscodeWork* work, const QString& passcode, Done done)
{
    if (work->isRunning())
        return;
    if (passcode.isEmpty()) {
        done({Outcome::Empty, QString()});
        return;
    }
    if (!work->begin())
        return;
    EngineBridge::run(
        work, [passcode] { return check(passcode); },
        [work, done = std::move(done)](const Result& result) {
            work->end();
            done(result);
        });
}
