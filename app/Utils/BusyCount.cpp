/*
 * Keeps a process-wide count of running operations in one atomic and turns its changes into
 * signals. raise() steps it up and returns a token; releasing that token goes through lower(),
 * which steps it down directly on the UI thread and otherwise posts the step there. Reads use the
 * atomic alone and need no thread hop.
 */
#include "Utils/BusyCount.h"

#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::atomic<int> g_count{0};

// False without an application object, in which case raise() aborts.
bool onUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

[[noreturn]] void failOffUiThread(const char* what)
{
    std::fprintf(stderr, "BusyCount::%s called away from the UI thread\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace

BusyCount::Token::~Token()
{
    release();
}

// Clearing the source leaves its destructor nothing to lower.
BusyCount::Token::Token(Token&& other) noexcept : m_holds(std::exchange(other.m_holds, false)) {}

BusyCount::Token& BusyCount::Token::operator=(Token&& other) noexcept
{
    if (this != &other) {
        // The operation held so far is given up before the other is taken on; the self-check keeps
        // a self-move from ending it.
        release();
        m_holds = std::exchange(other.m_holds, false);
    }
    return *this;
}

void BusyCount::Token::release()
{
    // The flag is cleared before lowering, so a second release does nothing.
    if (std::exchange(m_holds, false))
        BusyCount::lower();
}

BusyCount::BusyCount() = default;

BusyCount* BusyCount::instance()
{
    // Not owned by the application object: tokens may outlive it at exit, and their late
    // lowering then simply never runs.
    static BusyCount object;
    // Runs once. If first use is on another thread, the object moves to the application's thread,
    // where its queued calls then run.
    static const bool onItsThread = [] {
        if (const QCoreApplication* app = QCoreApplication::instance())
            object.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(onItsThread)
    return &object;
}

BusyCount::Token BusyCount::raise()
{
    // Raised elsewhere, the count could still read zero when a quit is checked after dispatch.
    if (!onUiThread())
        failOffUiThread("raise");
    instance()->step(+1);
    return Token(true);
}

void BusyCount::lower()
{
    if (onUiThread())
        instance()->step(-1);
    else
        QMetaObject::invokeMethod(instance(), [] { instance()->step(-1); }, Qt::QueuedConnection);
}

void BusyCount::step(int delta)
{
    // fetch_add returns the old value, hence the added delta. Going from 1 to 0 emits both
    // signals; from 2 to 1 only countChanged.
    const int now = g_count.fetch_add(delta, std::memory_order_acq_rel) + delta;
    emit countChanged(now);
    if ((delta > 0 && now == 1) || (delta < 0 && now == 0))
        emit busyChanged(now > 0);
}

bool BusyCount::isBusy()
{
    return count() > 0;
}

int BusyCount::count()
{
    return g_count.load(std::memory_order_acquire);
}

void BusyCount::refuse()
{
    if (!onUiThread())
        failOffUiThread("refuse");
    emit instance()->refused();
}

bool BusyCount::refuseIfBusy()
{
    if (!isBusy())
        return false;
    refuse();
    NotificationService::showNotification(QStringLiteral("Show"), SettingInfo::valueOf(QStringLiteral("Working")),
                                          QString());
    return true;
}
