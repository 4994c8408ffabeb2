#include "Service/HidingSteps.h"

#include "Platform/CoreCount.h"
#include "Platform/FileURL.h"
#include "Platform/ParallelLoop.h"
#include "Platform/SealedText.h"
#include "Service/EngineState.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace Zovo {

void HidingSteps::report(const Finish& finish, bool ok, const QString& message)
{
    if (finish)
        finish(ok, message);
}

QString HidingSteps::libraryPath()
{
    return FileSystem::withoutTrailingSlash(FileURL::path(EngineState::hidePath()));
}

qint64 HidingSteps::freeNumber(const QString& folder)
{
    const QString base = FileSystem::withoutTrailingSlash(folder);
    for (;;) {
        const qint64 number = static_cast<qint64>(randombytes_uniform(maxSlotNumber)) + 1;
        if (!FileSystem::exists(base + QLatin1Char('/') + QString::number(number)))
            return number;
    }
}

QString HidingSteps::supportFolder()
{
    const QString library = libraryPath();
    if (!QDir::isAbsolutePath(library))
        return QString();
    return QFileInfo(FileSystem::parentPath(library)).canonicalFilePath();
}

bool HidingSteps::inSupportFolder(const QString& path)
{
    const QString support = supportFolder();
    if (support.isEmpty())
        return false;
    // A file is judged by the folder it lies in, so that a link to it doesn't hide where it is.
    const QString canonical = FileSystem::isDirectory(path)
        ? QFileInfo(path).canonicalFilePath()
        : QFileInfo(FileSystem::parentPath(path)).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    return support == QLatin1String("/") || canonical == support || canonical.startsWith(support + QLatin1Char('/'));
}

QString HidingSteps::restorable(const QStringList& folders, const QString& otherwise)
{
    QSet<std::uint64_t> probed;
    for (const QString& folder : folders) {
        // Resolved as a restore resolves it. A folder that can't be looked at holds nothing that
        // could be copied: its files fail on their own.
        const std::optional<FileIdentity> identity = FileSystem::resolvedIdentity(folder);
        if (!identity || probed.contains(identity->device))
            continue;
        if (const int error = FileTransfer::probeRestore(folder))
            return error == ENOSPC || error == EIO ? otherwise : restoreUnwritable;
        probed.insert(identity->device);
    }
    return QString();
}

bool HidingSteps::sameFile(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs
        && a.ctimeNs == b.ctimeNs;
}

FileTransfer::Options HidingSteps::boundTransfer(const QString& sealedOrigin, FileTransfer::Sync sync, bool makeFolders)
{
    FileTransfer::Options options;
    options.sync = sync;
    options.itemID = FileTransfer::itemID(sealedOrigin);
    options.makeFolders = makeFolders;
    return options;
}

std::vector<qint64> HidingSteps::distinctSlotNumbers(qsizetype count)
{
    std::vector<qint64> numbers;
    numbers.reserve(std::size_t(std::max<qsizetype>(count, 0)));
    QSet<qint64> drawn;
    while (qsizetype(numbers.size()) < count) {
        const qint64 number = static_cast<qint64>(randombytes_uniform(maxSlotNumber)) + 1;
        if (!drawn.contains(number)) {
            drawn.insert(number);
            numbers.push_back(number);
        }
    }
    return numbers;
}

int HidingSteps::treeThreads()
{
    return std::clamp(static_cast<int>(coreCount()), 1, 4);
}

int HidingSteps::removalThreads()
{
    // Not bound to the cores: an unlink mostly waits on the file system's journal and the disk.
    // On two cores as on eight, sixteen removers finish a tree's files sooner than four or eight.
    return 16;
}

namespace {

// The shares of `count` texts: a few hundred at least each, so a key look and a thread pay off.
std::vector<std::pair<qsizetype, qsizetype>> textShares(qsizetype count)
{
    constexpr qsizetype least = 256;
    const qsizetype shares = std::clamp<qsizetype>(count / least, 1, HidingSteps::treeThreads());
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i = 0; i < shares; ++i)
        ranges.push_back({count * i / shares, count * (i + 1) / shares - count * i / shares});
    return ranges;
}

} // namespace

std::optional<QStringList> HidingSteps::sealAll(const QStringList& texts, const QString& password)
{
    const auto shares = textShares(texts.size());
    std::vector<std::optional<QStringList>> sealed(shares.size());
    ParallelLoop::run(shares.size(), treeThreads(), [&](std::size_t i) {
        sealed[i] = SealedText::sealAll(texts.mid(shares[i].first, shares[i].second), password);
    });
    QStringList all;
    all.reserve(texts.size());
    for (const std::optional<QStringList>& share : sealed) {
        if (!share)
            return std::nullopt;
        all += *share;
    }
    return all;
}

QList<std::optional<QString>> HidingSteps::openAll(const QStringList& texts, const QString& password)
{
    const auto shares = textShares(texts.size());
    std::vector<QList<std::optional<QString>>> opened(shares.size());
    ParallelLoop::run(shares.size(), treeThreads(), [&](std::size_t i) {
        opened[i] = SealedText::openAll(texts.mid(shares[i].first, shares[i].second), password);
    });
    QList<std::optional<QString>> all;
    all.reserve(texts.size());
    for (const QList<std::optional<QString>>& share : opened)
        all += share;
    return all;
}

std::optional<QString> HidingSteps::makeLibraryFolder(const std::function<QString()>& nextName, FolderSync folderSync)
{
    const QString library = libraryPath();
    if (!QDir::isAbsolutePath(library) || library == QLatin1String("/"))
        return std::nullopt;
    bool madeLibrary = false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = nextName();
        if (name.isEmpty())
            return std::nullopt;
        const QString folder = library + QLatin1Char('/') + name;
        int error = FileSystem::makeDirectory(folder, 0700);
        if (error == ENOENT && !madeLibrary) {
            madeLibrary = true;
            const int made = FileSystem::makeDirectory(library, 0700);
            if (made != 0 && made != EEXIST)
                return std::nullopt;
            // Copies in a library folder whose name may not survive a crash could vanish with
            // it once the originals are gone: made again, and synced, by the next try.
            if (FileSystem::syncDirectory(FileSystem::parentPath(library)) != 0) {
                if (made == 0)
                    (void)FileSystem::removeDirectory(library);
                return std::nullopt;
            }
            error = FileSystem::makeDirectory(folder, 0700);
        }
        if (error == EEXIST)
            continue; // taken between the draw and now
        if (error != 0)
            return std::nullopt;
        const bool syncNow = folderSync == FolderSync::Now || !FileSystem::syncsWholeFileSystem;
        if (syncNow && FileSystem::syncDirectory(library) != 0) {
            (void)FileSystem::removeDirectory(folder); // still empty
            return std::nullopt;
        }
        return folder;
    }
    return std::nullopt;
}

HidingSteps::Removal HidingSteps::removeOriginal(const QString& origin, const FileIdentity& copied,
                                                 FolderSync folderSync)
{
    int error = 0;
    const std::optional<FileIdentity> now = FileSystem::identity(origin, &error);
    if (!now)
        return error == ENOENT || error == ENOTDIR ? Removal::Changed : Removal::Unreadable;
    if (!sameFile(*now, copied))
        return Removal::Changed;
    if (FileSystem::removeFile(origin) != 0)
        return Removal::Failed;
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    if (folderSync == FolderSync::Now)
        (void)FileSystem::syncDirectory(FileSystem::parentPath(origin));
    return Removal::Removed;
}

std::optional<TreeReport::Reason> HidingSteps::undoneFor(Removal removal)
{
    switch (removal) {
    case Removal::Changed:
        return TreeReport::Reason::Changed;
    case Removal::Unreadable:
        return TreeReport::Reason::Unreadable;
    case Removal::Removed:
    case Removal::Failed:
        break;
    }
    return std::nullopt;
}

} // namespace Zovo
