#include "Platform/DataPassword.h"

#include "Platform/Cipher.h"
#include "Platform/SecureMemory.h"

#include <mutex>
#include <utility>

namespace Zovo {

namespace {

// The buffer only this holds: callers get copies of their own, so wiping it at a lock can never
// change a password an operation is still using.
struct Kept {
    std::mutex mutex;
    QString password;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

QString DataPassword::get()
{
    std::lock_guard lock(kept().mutex);
    const QString& password = kept().password;
    return QString(password.constData(), password.size());
}

void DataPassword::set(const QString& password)
{
    SecureMemory::protectProcess();
    QString previous;
    {
        std::lock_guard lock(kept().mutex);
        previous = std::exchange(kept().password, QString(password.constData(), password.size()));
    }
    SecureMemory::wipe(previous);
    if (password.isEmpty())
        Cipher::clearKeyCache();
}

} // namespace Zovo
