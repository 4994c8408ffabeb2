/*
 * Creates the queue on first use and keeps it until process exit, and runs the temporary-file
 * sweep on it once the folder has proved absolute.
 */
#include "Platform/TransferQueue.h"

#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"

#include <QDir>

#include <cerrno>

namespace Zovo {

SerialQueue& TransferQueue::queue()
{
    static SerialQueue queue(QStringLiteral("HideServiceProgressQueue"));
    return queue;
}

int TransferQueue::sweepTemporaryFiles(const QString& libraryPath)
{
    if (!QDir::isAbsolutePath(libraryPath))
        return EINVAL;
    return queue().sync([&] { return FileSystem::sweepTemporaryFiles(libraryPath); });
}

} // namespace Zovo
