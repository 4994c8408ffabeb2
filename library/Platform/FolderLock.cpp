#include "Platform/FolderLock.h"

#include "Platform/FaultInjection.h"
#include "Platform/File.h"

#include <QFile>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Zovo {

// The locks this process holds, by folder. An entry whose object is going stays until its
// descriptor is closed, so nobody here takes the lock anew while it is still held.
struct FolderLock::Registry {
    std::mutex mutex;
    std::map<std::pair<unsigned long long, unsigned long long>, std::weak_ptr<const FolderLock>> locks;

    // Shared with every lock, so one held by a static object (the process's table) can still
    // find it while statics are destroyed.
    static const std::shared_ptr<Registry>& shared()
    {
        static const std::shared_ptr<Registry> registry = std::make_shared<Registry>();
        return registry;
    }
};

FolderLock::FolderLock(Private, Key key, int fd, std::shared_ptr<Registry> registry)
    : m_key(key),
      m_fd(fd),
      m_registry(std::move(registry))
{
}

FolderLock::~FolderLock()
{
    std::lock_guard lock(m_registry->mutex);
#ifndef _WIN32
    ::close(m_fd);
#endif
    const auto found = m_registry->locks.find({m_key.device, m_key.inode});
    if (found != m_registry->locks.end() && found->second.expired())
        m_registry->locks.erase(found);
}

#ifdef _WIN32

FolderLock::Outcome FolderLock::acquire(const QString&)
{
    return {Status::Failed, nullptr, ENOSYS};
}

#else

FolderLock::Outcome FolderLock::acquire(const QString& folder)
{
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray lockName = folderName + '/' + fileName;
    if (int error = FaultInjection::check(FaultInjection::Call::Open, lockName.constData()))
        return {Status::Failed, nullptr, error};
    File opened(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.isOpen())
        return {Status::Failed, nullptr, errno};
    struct stat st;
    if (::fstat(opened.fd(), &st) != 0)
        return {Status::Failed, nullptr, errno};
    const Key key{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};

    const std::shared_ptr<Registry>& registry = Registry::shared();
    for (;;) {
        std::unique_lock lock(registry->mutex);
        const auto found = registry->locks.find({key.device, key.inode});
        if (found != registry->locks.end()) {
            if (auto same = found->second.lock())
                return {Status::Held, std::move(same), 0, true};
            // Its last holder is letting go: once its descriptor is closed the lock is free.
            lock.unlock();
            std::this_thread::yield();
            continue;
        }
        // Read-only is enough for flock, and opens where the folder can't be written; a link or a
        // FIFO in the file's place is refused, never followed or waited on.
        File file(::openat(opened.fd(), fileName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (!file.isOpen())
            return {Status::Failed, nullptr, errno};
        struct stat fileStat;
        if (::fstat(file.fd(), &fileStat) != 0)
            return {Status::Failed, nullptr, errno};
        if (!S_ISREG(fileStat.st_mode))
            return {Status::Failed, nullptr, EINVAL};
        int locked;
        do
            locked = ::flock(file.fd(), LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            return errno == EWOULDBLOCK ? Outcome{Status::Busy, nullptr, 0} : Outcome{Status::Failed, nullptr, errno};
        auto made = std::make_shared<const FolderLock>(Private(), key, file.release(), registry);
        registry->locks[{key.device, key.inode}] = made;
        return {Status::Held, std::move(made), 0};
    }
}

#endif

} // namespace Zovo
