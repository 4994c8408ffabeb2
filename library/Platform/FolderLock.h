#pragma once

#include "Platform/Export.h"

#include <QString>

#include <memory>

namespace Zovo {

// One library, one process: an exclusive lock (flock) on the file "library.lock" inside the
// data folder, held while any holder of the object lives. The folder is known by its device and
// inode, so every path that reaches it (a link in the way, another spelling) meets the same lock,
// from any session or runtime folder of the user. Inside one process the lock is taken once:
// every acquire() of the same folder while it is held gets the same object, so the application
// and its table never wait for each other.
//
// The lock file is never removed (a removal would let two processes lock two files of the same
// name); it is opened without following a link and holds nothing. A process that dies lets go
// of it with its descriptors.
// Thread-safety: acquire() may be called from any thread; the object is immutable.
class ZOVO_EXPORT FolderLock {
public:
    static constexpr const char* fileName = "library.lock";

    enum class Status {
        Held,   // this process holds it
        Busy,   // another process does
        Failed, // it can't be taken: no folder, a lock file that can't be opened or is not a file
    };
    struct Outcome {
        Status status = Status::Failed;
        std::shared_ptr<const FolderLock> lock; // while Held
        int error = 0;                          // the errno value, when Failed
        bool joined = false;                    // Held already by this process before the call
    };

    // Takes, without waiting, the lock of the folder at `folder` (links followed), or joins this
    // process's hold of it.
    [[nodiscard]] static Outcome acquire(const QString& folder);

private:
    struct Private {
        explicit Private() = default;
    };
    struct Key {
        unsigned long long device = 0;
        unsigned long long inode = 0;
    };
    struct Registry;

public:
    // For acquire() alone; `fd` is the locked file, closed when the object goes.
    FolderLock(Private, Key key, int fd, std::shared_ptr<Registry> registry);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    const Key m_key;
    const int m_fd;
    // Kept while the lock lives, which may be past the end of static destruction's reach of it.
    const std::shared_ptr<Registry> m_registry;
};

} // namespace Zovo
