#pragma once

#include <QString>

namespace Zovo {

class SerialQueue;

// The queue every encrypted file transfer holds from its first check to its commit, so that one
// file at a time is read and sealed or opened, and so that a transfer's temporary file exists
// only while the queue is held. sweepTemporaryFiles() removes what interrupted transfers left
// while holding the queue itself, so it never takes a file that a running transfer still writes.
// Thread-safety: safe from any thread; the queue serializes its holders. Never call
// sweepTemporaryFiles() from a thread that holds the queue (SerialQueue aborts on re-entry).
class TransferQueue {
public:
    TransferQueue() = delete;

    static SerialQueue& queue();

    // Removes every leftover temporary file below the absolute folder libraryPath (EINVAL for a
    // relative one); 0 or the first errno value met, as FileSystem::sweepTemporaryFiles.
    [[nodiscard]] static int sweepTemporaryFiles(const QString& libraryPath);
};

} // namespace Zovo
