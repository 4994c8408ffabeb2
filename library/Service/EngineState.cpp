/*
 * Keeps the two paths in one State built on first use, each behind its own SharedValue, and passes
 * the password straight through to DataPassword, so that no second copy is stored here.
 */
#include "Service/EngineState.h"

#include "Platform/DataPassword.h"
#include "Service/SharedValue.h"

namespace Zovo {

namespace {

struct State {
    SharedValue<QUrl> hidePath;
    SharedValue<QUrl> hideLabelPath;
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

QString EngineState::password()
{
    return DataPassword::get();
}

void EngineState::setPassword(const QString& password)
{
    DataPassword::set(password);
}

} // namespace Zovo
