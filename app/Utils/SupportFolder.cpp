#include "Utils/SupportFolder.h"

#include "Utils/EngineBridge.h"

#include "Model/HideTable.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <mutex>

using Zovo::FileSystem;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The scratch folder is one per process, and so is what keeps its removals and the files made
// there in order.
struct Scratch {
    std::mutex mutex;
    std::atomic<quint64> generation{0};
};

Scratch& scratch()
{
    static Scratch state;
    return state;
}

// Scratch folders moved aside to be deleted are named after the scratch folder, this suffix, the
// process and the removal.
const QString kAside = QStringLiteral("-removed-");

QString ownAside()
{
    return QString::number(QCoreApplication::applicationPid()) + u'-';
}

} // namespace

QString SupportFolder::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/") + QStringLiteral(ZOVO_BUNDLE_ID);
}

bool SupportFolder::create()
{
    const QString folder = path();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        // Made 0700 from the start, so nothing is ever readable by others in between.
        if (!QDir().mkdir(folder, kOwnerOnly) && !QFileInfo(folder).isDir())
            return false;
    }
    const QFileInfo made(folder);
    if (!made.isDir())
        return false;
    return QFile::setPermissions(folder, kOwnerOnly);
}

QString SupportFolder::scratchPath()
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/.tmp");
}

void SupportFolder::removeScratch()
{
    std::lock_guard lock(scratch().mutex);
    ++scratch().generation;
    const QString folder = scratchPath();
    if (folder.isEmpty())
        return;
    // Freeing a large decrypted copy takes the file system a while: whatever has the scratch
    // folder's name is moved aside at once, the name free for the next preview, and deleted on a
    // worker. Neither step follows a link: one in the folder's place is moved and removed itself.
    const QString aside = folder + kAside + ownAside() + QString::number(scratch().generation.load());
    const int moved = FileSystem::renameNoReplace(folder, aside);
    if (moved == 0)
        EngineBridge::pool().start([aside] { (void)FileSystem::removeTree(aside); });
    else if (moved != ENOENT)
        (void)FileSystem::removeTree(folder);
    // What an earlier run moved aside and had no time to delete; this run's own are being deleted.
    const QString name = QFileInfo(folder).fileName() + kAside;
    EngineBridge::pool().start([support = path(), name, own = name + ownAside()] {
        (void)FileSystem::sweepEntries(support, [&](const QString& entry) {
            return entry.startsWith(name) && !entry.startsWith(own);
        });
    });
}

quint64 SupportFolder::scratchGeneration()
{
    return scratch().generation.load();
}

void SupportFolder::withScratch(quint64 generation, const std::function<void(bool current)>& fn)
{
    std::lock_guard lock(scratch().mutex);
    fn(generation == scratch().generation.load());
}

std::shared_ptr<Zovo::HideTable> SupportFolder::table()
{
    const QString support = path();
    const QString library = Zovo::HideService::handleURLToString(QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
    return Zovo::HideTable::main(QUrl::fromLocalFile(support), library);
}
