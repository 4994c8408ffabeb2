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
        return {Outcome::Empty, QString()};
    using Status = PasscodeService::Unlock::Status;
    PasscodeService::Unlock unlocked = PasscodeService::unlock(passcode, SupportFolder::table());
    switch (unlocked.status) {
    case Status::Unlocked:
        return {Outcome::Unlocked, std::move(unlocked.dataPassword)};
    case Status::StoreDamaged:
        return {Outcome::StoreDamaged, QString()};
    case Status::WrongDataPassword:
        return {Outcome::DataPasswordUnreadable, QString()};
    case Status::WrongPasscode:
    case Status::NoStore:
        break;
    }
    return {Outcome::Wrong, QString()};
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
