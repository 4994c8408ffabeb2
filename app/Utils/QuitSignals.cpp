/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop over a socket pair. The
 * handler writes the number to one end, and a notifier on the other end calls readSignals(), which
 * emits the request. The write descriptor is global because a handler gets no object, and it also
 * marks that a watcher exists. Without Unix signals the class does nothing.
 */
#include "Utils/QuitSignals.h"

#include "Utils/AppLog.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The one thing the handler reads: where to write. A lock-free atomic is safe inside a handler.
std::atomic<int> g_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onQuitSignal(int number)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        // A full pipe drops the byte: one pending request is as good as many.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

bool makeNonBlockingCloseOnExec(int fd)
{
    // A blocking write could hang the handler, and a blocking read would never let readSignals()
    // finish. Close-on-exec keeps the sockets out of programs started from here.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

struct QuitSignals::Handlers {
    struct sigaction actions[std::size(kSignals)];
};

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    if (g_writeFd.load() >= 0) {
        qCWarning(lcTolvex, "Quit signals are already watched");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds) != 0 || !makeNonBlockingCloseOnExec(m_fds[0])
        || !makeNonBlockingCloseOnExec(m_fds[1])) {
        qCWarning(lcTolvex, "Quit signals can't be watched: %s", std::strerror(errno));
        return;
    }
    // Stored before the handlers are installed, so the first signal already finds where to write.
    g_writeFd.store(m_fds[0]);
    m_previous = std::make_unique<Handlers>();
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &m_previous->actions[i]);
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignals);
}

QuitSignals::~QuitSignals()
{
    // Set only if this object installed the handlers, so one refused by the constructor leaves the
    // active watcher alone. Handlers are restored before the descriptors close, or a late signal
    // could write to a closed or reused number.
    if (m_previous) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &m_previous->actions[i], nullptr);
        g_writeFd.store(-1);
    }
    m_notifier.reset();
    for (int fd : m_fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

void QuitSignals::readSignals()
{
    unsigned char byte = 0;
    // Empties the socket, emitting once per byte, until a read finds nothing waiting.
    while (::read(m_fds[1], &byte, 1) == 1)
        emit quitRequested(byte);
}

#else

struct QuitSignals::Handlers {};

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::readSignals() {}

#endif
