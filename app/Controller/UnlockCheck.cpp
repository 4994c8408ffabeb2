/*
 * Turns a typed passcode into an outcome, with the data password when the library opens. confirm
 * wraps check for a screen: it claims work, runs check through EngineBridge and passes the result
 * to done.
 */
#include "Controller/UnlockCheck.h"

#include "Controller/PasscodeWork.h"
#include "Utils/EngineBridge.h"
#include "Utils/SupportFolder.h"

#include "Model/HideTable.h"
#include "Service/PasscodeService.h"

#include <utility>

using Zovo::PasscodeService;

UnlockCheck::Result UnlockCheck::check(const QString& passcode)
{
    if (passcode.isEmpty())
        return {Outcome::Empty, {}};
    using Status = PasscodeService::Unlock::Status;
    PasscodeService::Unlock unlocked = PasscodeService::unlock(passcode, SupportFolder::table());
    switch (unlocked.status) {
    case Status::Unlocked:
        // Before the first change it is the passcode itself: copied then, the passcode's buffer
        // being its holder's to wipe.
        return {Outcome::Unlocked, Zovo::SecretText(std::move(unlocked.dataPassword))};
    case Status::StoreDamaged:
        return {Outcome::StoreDamaged, {}};
    case Status::WrongDataPassword:
        return {Outcome::DataPasswordUnreadable, {}};
    // A missing store gives the same outcome as a wrong passcode, so callers can't tell the two
    // apart.
    case Status::WrongPasscode:
    case Status::NoStore:
        break;
    }
    return {Outcome::Wrong, {}};
}

void UnlockCheck::confirm(PasscodeWork* work, const Zovo::SecretText& passcode, Done done)
{
    if (work->isRunning())
        return;
    if (passcode.isEmpty()) {
        done({Outcome::Empty, {}});
        return;
    }
    if (!work->begin())
        return;
    // The passcode is captured by value, so the check doesn't depend on the caller's object.
    EngineBridge::run(
        work, [passcode] { return check(passcode.text()); },
        [work, done = std::move(done)](const Result& result) {
            // Ended before done is called, so that done may start another confirm without being
            // turned away.
            work->end();
            done(result);
        });
}
