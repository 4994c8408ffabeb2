#include "Service/EngineState.h"

#include "Platform/Cipher.h"
#include "Platform/SecureMemory.h"
#include "Service/SharedValue.h"

#include <mutex>
#include <utility>

namespace Zovo {

namespace {

struct State {
    SharedValue<QUrl> hidePath;
    SharedValue<QUrl> hideLabelPath;
    std::mutex passwordMutex;
    QString password;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

QUrl EngineState::hidePath()
{
    return state().hidePath.get();
}

void EngineState::setHidePath(const QUrl& url)
{
    state().hidePath.set(url);
}

QUrl EngineState::hideLabelPath()
{
    return state().hideLabelPath.get();
}

void EngineState::setHideLabelPath(const QUrl& url)
{
    state().hideLabelPath.set(url);
}

// The password is kept in a buffer that only the static holds: callers get copies of their own,
// so wiping it at a lock can never change a password an operation is still using.
QString EngineState::password()
{
    std::lock_guard lock(state().passwordMutex);
    const QString& kept = state().password;
    return QString(kept.constData(), kept.size());
}

void EngineState::setPassword(const QString& password)
{
    SecureMemory::protectProcess();
    QString previous;
    {
        std::lock_guard lock(state().passwordMutex);
        previous = std::exchange(state().password, QString(password.constData(), password.size()));
    }
    SecureMemory::wipe(previous);
    if (password.isEmpty())
        Cipher::clearKeyCache();
}

} // namespace Zovo
