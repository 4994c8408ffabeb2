#include "Platform/DataPassword.h"

#include "Platform/Cipher.h"
#include "Platform/SecureMemory.h"
#include "Platform/Timer.h"

#include <QList>

#include <chrono>
#include <mutex>
#include <utility>

namespace Zovo {

namespace {

constexpr std::chrono::milliseconds kSweepInterval{100};

// Callers share the kept buffer, so a password replaced while an operation still uses it stays
// whole for that operation; it is kept here, retired, until nobody else holds it, then wiped.
// Holders thus never free it themselves, unwiped.
struct Kept {
    std::mutex mutex;
    QString password;
    QList<QString> retired;
    bool sweeping = false; // a timer retries the sweep
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

// With kept().mutex held. A retired buffer that only this holds can't be reached by anyone else.
bool sweepLocked()
{
    QList<QString>& retired = kept().retired;
    for (qsizetype i = retired.size() - 1; i >= 0; --i) {
        if (retired[i].isDetached() || retired[i].isEmpty()) {
            SecureMemory::wipe(retired[i]);
            retired.removeAt(i);
        }
    }
    return retired.isEmpty();
}

} // namespace

QString DataPassword::get()
{
    std::lock_guard lock(kept().mutex);
    if (!kept().retired.isEmpty())
        sweepLocked();
    return kept().password;
}

void DataPassword::set(const QString& password)
{
    SecureMemory::protectProcess();
    QString fresh(password.constData(), password.size());
    bool startSweeping = false;
    {
        std::lock_guard lock(kept().mutex);
        kept().retired.append(std::exchange(kept().password, std::move(fresh)));
        startSweeping = !sweepLocked() && !std::exchange(kept().sweeping, true);
    }
    if (startSweeping) {
        Timer::start(kSweepInterval, [](Timer& self) {
            std::lock_guard lock(kept().mutex);
            if (sweepLocked()) {
                kept().sweeping = false;
                self.stop();
            }
        });
    }
    if (password.isEmpty())
        Cipher::clearKeyCache();
}

} // namespace Zovo
