#include "Service/FileTransfer.h"

#include "Platform/Cipher.h"
#include "Platform/File.h"
#include "Platform/SerialQueue.h"
#include "Platform/TempFile.h"
#include "Platform/Timer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <utility>

namespace Zovo {

namespace {

using Direction = FileTransfer::Direction;
using Outcome = FileTransfer::Outcome;

using namespace MessageKey;

Outcome failure(const QString& message, std::optional<TreeReport::Reason> sourceStays = std::nullopt)
{
    return Outcome{false, message, {}, sourceStays};
}

QString writeFail(Direction direction)
{
    return direction == Direction::Hide ? writeEncryptedFail : writeDecryptedFail;
}

constexpr auto tickInterval = std::chrono::milliseconds(100);
// Sealed with its attributes, a file of this size still fits the cipher's first chunk (1 MiB):
// its copy holds one chunk's memory and starts no thread of the cipher.
constexpr std::int64_t smallFileBytes = 512 * 1024;
// A tick that can't find the committed target fails the transfer once this many ticks before it
// could not either: the 102nd such tick.
constexpr int unreadableTickLimit = 100;

// Version 1: mode, mtime. Version 2 adds the item id (its length first) and the origin's folder.
constexpr char attributesVersion = 2;
constexpr char plainAttributesVersion = 1;
constexpr qsizetype attributesBytes = 1 + 4 + 8;
constexpr qsizetype itemIDBytes = 16;

// One transfer, shared by the caller's copy and the timer's ticks.
struct Running {
    Running(Direction direction_, QString target_, std::int64_t total_, Progress progress_,
            FileTransfer::Finish finish_)
        : direction(direction_),
          target(std::move(target_)),
          total(total_),
          progress(std::move(progress_)),
          finish(std::move(finish_))
    {
    }

    const Direction direction;
    const QString target;
    const std::int64_t total; // the source's size, read before the copy
    const Progress progress;
    const FileTransfer::Finish finish;
    std::atomic<std::int64_t> processed{0};
    // Set once the copy call is over; `outcome` is written before it and only read after it.
    std::atomic<bool> copied{false};
    Outcome outcome;
    int unreadableTicks = 0; // ticks only; they never overlap
};

// Only ticks report progress, and only while the copy is not complete.
void reportProgress(const Running& transfer)
{
    const std::int64_t processed = transfer.processed.load(std::memory_order_relaxed);
    if (processed != transfer.total && transfer.total > 0 && transfer.progress)
        transfer.progress(std::clamp(float(processed) / float(transfer.total), 0.0f, 1.0f));
}

void tick(Running& transfer, Timer& self)
{
    if (!transfer.copied.load(std::memory_order_acquire)) {
        // None completes a copy that is still running.
        reportProgress(transfer);
        return;
    }
    Outcome outcome = transfer.outcome;
    if (outcome.ok && !FileSystem::regularFileSize(transfer.target)) {
        if (transfer.unreadableTicks <= unreadableTickLimit) {
            ++transfer.unreadableTicks;
            return;
        }
        outcome = failure(targetSizeFail);
    }
    self.stop();
    if (transfer.finish)
        transfer.finish(outcome);
}

// Whether opening a source failed as a look at it would have: nothing there, or not a regular file.
bool sourceUnfit(int openError)
{
    return openError == ENOENT || openError == ENOTDIR || openError == ELOOP || openError == EISDIR
        || openError == EINVAL;
}

// The origin's folder as a hide records it: its path with every link resolved, as the open file
// tells it where it can.
QString resolvedFolder(const File& in, const QString& file)
{
    const QString folder = FileSystem::folderOf(in.fd());
    return folder.isEmpty() ? QFileInfo(FileSystem::parentPath(file)).canonicalFilePath() : folder;
}

// Opens the folder a restore writes into: the one the file was hidden from, without following any
// link, and only while the target's folder path still leads there. Copies that recorded no folder
// get the folder the path leads to now.
struct TargetFolder {
    File folder;
    QString failure; // the message when it can't be opened
};

TargetFolder openTargetFolder(const QString& target, const FileTransfer::Attributes* attributes, bool makeFolders)
{
    const QString parent = FileSystem::parentPath(target);
    QString recorded = attributes ? attributes->folder : QString();
    if (recorded.isEmpty()) {
        if (makeFolders && !FileSystem::exists(parent) && FileSystem::makePath(parent, 0700) != 0)
            return {File(), copyFail};
        recorded = QFileInfo(parent).canonicalFilePath();
        if (recorded.isEmpty())
            return {File(), copyFail};
    }
    int fd = -1;
    const int error = FileSystem::openFolder(recorded, makeFolders, fd);
    if (error == ELOOP || error == ENOTDIR)
        return {File(), folderChanged};
    if (error == ENOENT)
        return {File(), originFolderGone};
    if (error != 0)
        return {File(), copyFail};
    File folder(fd);
    FileIdentity opened;
    if (FileSystem::identity(folder.fd(), opened) != 0)
        return {File(), copyFail};
    const std::optional<FileIdentity> reached = FileSystem::resolvedIdentity(parent);
    if (!reached)
        return {File(), copyFail};
    if (!reached->sameInode(opened))
        return {File(), folderChanged};
    return {std::move(folder), QString()};
}

// The copy proper, on the caller's thread, from the source opened as `in` (`before`: its identity
// then); `startTicks` is called once it can begin. `failedCopy` tells whether the outcome is a
// failure to report at once (the copy could not be made) rather than from the next tick.
template <typename StartTicks>
[[nodiscard]] Outcome copyAndTransform(Running& transfer, File& in, const FileIdentity& before, const QString& source,
                                       const QString& password, const FileTransfer::Options& options,
                                       StartTicks startTicks, bool& failedCopy)
{
    failedCopy = true;
    const Outcome copyFailed = failure(copyFail);
    const bool restoring = transfer.direction == Direction::Restore;

    // A restore learns from the copy which item it is and where it came from before it writes
    // anything at all.
    std::optional<FileTransfer::Attributes> attributes;
    File folder;
    if (restoring) {
        // Failures found in the copy are reported by the ticks, as those found while decrypting.
        auto refused = [&](const QString& message) {
            failedCopy = false;
            startTicks();
            return failure(message);
        };
        if (!options.makeFolders && !FileSystem::resolvedIdentity(FileSystem::parentPath(transfer.target))) {
            // Told apart from a failed look: the path leads nowhere now.
            const bool gone = !QFileInfo::exists(FileSystem::parentPath(transfer.target));
            return gone ? failure(originFolderGone) : copyFailed;
        }
        const Cipher::StreamResult head = Cipher::decryptMeta(in.fd(), password);
        if (!head.ok())
            return head.status == Cipher::Status::BadInput ? refused(decryptFail) : copyFailed;
        attributes = FileTransfer::decodeAttributes(head.meta);
        // A copy of another item is as wrong as a damaged one.
        if (attributes && !options.itemID.isEmpty() && !attributes->itemID.isEmpty()
            && attributes->itemID != options.itemID)
            return refused(decryptFail);
        TargetFolder target = openTargetFolder(transfer.target, attributes ? &*attributes : nullptr,
                                               options.makeFolders);
        if (target.failure == folderChanged)
            return refused(folderChanged);
        if (!target.failure.isEmpty())
            return failure(target.failure);
        folder = std::move(target.folder);
    }

    // Hidden, such a file would still be readable under its other names.
    if (!restoring && before.links > 1)
        return failure(hardLinked, TreeReport::Reason::Linked);

    // Beside the target: the plain text of a restore only ever lands in the origin's folder, and
    // a hide writes nothing but ciphertext into the library. Nameless until committed, so even a
    // crash leaves no partial file in the user's folder.
    TempFile out;
    if ((restoring ? out.createAnonymousIn(folder.fd()) : out.createAnonymous(FileSystem::parentPath(transfer.target)))
        != 0)
        return copyFailed;

    startTicks();
    std::int64_t plainBytes = 0;
    const Cipher::Progress counter = [&](std::int64_t processed) {
        plainBytes = processed;
        transfer.processed.store(processed, std::memory_order_relaxed);
        return true;
    };
    const Cipher::StreamResult streamed = restoring
        ? Cipher::decryptFile(in.fd(), out.fd(), password, counter)
        : Cipher::encryptFile(in.fd(), out.fd(), password,
                              FileTransfer::encodeAttributes(before, options.itemID, resolvedFolder(in, source)),
                              counter);

    // A source that changed while it was read gives a copy of no version of it.
    const Outcome changed = restoring ? failure(copyFail) : failure(sourceChanged, TreeReport::Reason::Changed);
    FileIdentity after;
    if (FileSystem::identity(in.fd(), after) != 0)
        return copyFailed;
    if (!HidingSteps::sameFile(before, after))
        return changed;
    if (!streamed.ok()) {
        if (restoring && streamed.status == Cipher::Status::BadInput) {
            failedCopy = false;
            return failure(decryptFail);
        }
        return copyFailed;
    }
    if (!restoring && plainBytes != before.size)
        return changed;

    if (restoring && attributes) {
        // Best effort: a folder whose file system keeps no permissions or times (or refuses to
        // set them) still gets the contents back, and 0600 is the safe way to be wrong.
        (void)FileSystem::setMode(out.fd(), attributes->mode);
        (void)FileSystem::setModificationTime(out.fd(), attributes->mtimeNs);
    }

    failedCopy = false;
    const QString name = restoring ? FileSystem::lastComponent(transfer.target) : transfer.target;
    const int error = options.sync == FileTransfer::Sync::PerFile ? out.commit(name) : out.commitUnsynced(name);
    if (error != 0)
        return failure(error == EEXIST ? hadTarget : writeFail(transfer.direction));
    return Outcome{true, QString(), before, std::nullopt};
}

void putBigEndian(QByteArray& bytes, std::uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t getBigEndian(const QByteArray& bytes, qsizetype offset, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

} // namespace

void FileTransfer::run(Direction direction, const QString& target, const QString& source, const QString& password,
                       Progress progress, Finish finish, const Options& options)
{
    HideService::progressQueue().sync([&] {
        auto refuse = [&finish](const QString& message) {
            if (finish)
                finish(failure(message));
        };
        if (password.isEmpty())
            return refuse(HidingSteps::passwordEmpty);
        // lstat: a dangling link is something too.
        if (FileSystem::exists(target))
            return refuse(hadTarget);
        // Regular files only: a FIFO or a device would block the copy or never end.
        const std::optional<std::int64_t> size = QDir::isAbsolutePath(source) ? FileSystem::regularFileSize(source)
                                                                              : std::nullopt;
        if (!size)
            return refuse(noSourceSize);
        if (!QDir::isAbsolutePath(target) || target.endsWith(QLatin1Char('/')))
            return refuse(copyFail);

        auto transfer = std::make_shared<Running>(direction, target, *size, std::move(progress), std::move(finish));
        Timer timer;
        auto startTicks = [&] {
            timer = Timer::start(tickInterval, [transfer](Timer& self) { tick(*transfer, self); });
        };
        bool failedCopy = true;
        Outcome outcome = failure(copyFail);
        File in;
        FileIdentity before;
        if (const int error = in.openForRead(source, &before); error != 0 && sourceUnfit(error))
            outcome = failure(noSourceSize);
        else if (error == 0 && before.size != *size)
            outcome = direction == Direction::Hide ? failure(sourceChanged, TreeReport::Reason::Changed) : failure(copyFail);
        else if (error == 0)
            outcome = copyAndTransform(*transfer, in, before, source, password, options, startTicks, failedCopy);
        if (failedCopy) {
            timer.stop(); // waits for a running tick, so nothing is reported after finish
            if (transfer->finish)
                transfer->finish(outcome);
            return;
        }
        transfer->outcome = std::move(outcome);
        transfer->copied.store(true, std::memory_order_release);
        timer.tickSoon(); // the end is reported now, not at the next tick
    });
}

Outcome FileTransfer::runNow(Direction direction, const QString& target, const QString& source, const QString& password,
                             const Progress& progress, const Options& options)
{
    if (password.isEmpty())
        return failure(HidingSteps::passwordEmpty);
    if (!QDir::isAbsolutePath(source))
        return failure(noSourceSize);
    if (!QDir::isAbsolutePath(target) || target.endsWith(QLatin1Char('/')))
        return failure(copyFail);
    // Opened first: its size decides the queue, and is the size the copy must have.
    File in;
    FileIdentity before;
    if (const int error = in.openForRead(source, &before)) {
        if (error == EACCES || error == EPERM)
            return failure(copyFail, TreeReport::Reason::Unreadable);
        return failure(sourceUnfit(error) ? noSourceSize : copyFail);
    }

    auto copy = [&](Progress ticked) {
        Running transfer(direction, target, before.size, std::move(ticked), nullptr);
        Timer timer;
        auto startTicks = [&] {
            if (transfer.progress)
                timer = Timer::start(tickInterval, [&transfer](Timer&) { reportProgress(transfer); });
        };
        bool failedCopy = false;
        Outcome outcome = copyAndTransform(transfer, in, before, source, password, options, startTicks, failedCopy);
        timer.stop(); // waits for a running tick: none reports after this returns
        return outcome;
    };
    if (before.size <= smallFileBytes)
        return copy(nullptr);
    return HideService::progressQueue().sync([&] { return copy(progress); });
}

void FileTransfer::run(Direction direction, const QString& target, const QString& source, const QString& password,
                       Progress progress, Finish finish)
{
    run(direction, target, source, password, std::move(progress), std::move(finish), Options());
}

int FileTransfer::probeRestore(const QString& folder)
{
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty())
        return ENOENT;
    int fd = -1;
    if (int error = FileSystem::openFolder(resolved, false, fd))
        return error;
    const File opened(fd);
    return TempFile::probeIn(opened.fd());
}

QByteArray FileTransfer::itemID(const QString& sealedOrigin)
{
    const QByteArray text = sealedOrigin.toUtf8();
    QByteArray id(itemIDBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), std::size_t(itemIDBytes),
                       reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()), nullptr, 0);
    return id;
}

QByteArray FileTransfer::encodeAttributes(const FileIdentity& identity, const QByteArray& itemID, const QString& folder)
{
    QByteArray meta;
    meta.reserve(attributesBytes + 1 + itemID.size() + folder.size());
    meta.append(attributesVersion);
    putBigEndian(meta, identity.mode & 0777u, 4);
    putBigEndian(meta, static_cast<std::uint64_t>(identity.mtimeNs), 8);
    meta.append(static_cast<char>(itemID.size() == itemIDBytes ? itemIDBytes : 0));
    if (itemID.size() == itemIDBytes)
        meta.append(itemID);
    meta.append(folder.toUtf8());
    return meta;
}

std::optional<FileTransfer::Attributes> FileTransfer::decodeAttributes(const QByteArray& meta)
{
    if (meta.size() < attributesBytes || (meta[0] != attributesVersion && meta[0] != plainAttributesVersion))
        return std::nullopt;
    Attributes attributes;
    attributes.mode = static_cast<unsigned>(getBigEndian(meta, 1, 4)) & 0777u;
    attributes.mtimeNs = static_cast<std::int64_t>(getBigEndian(meta, 5, 8));
    if (meta[0] == plainAttributesVersion)
        return attributes;
    if (meta.size() < attributesBytes + 1)
        return std::nullopt;
    const qsizetype idLength = static_cast<unsigned char>(meta[attributesBytes]);
    if ((idLength != 0 && idLength != itemIDBytes) || meta.size() < attributesBytes + 1 + idLength)
        return std::nullopt;
    attributes.itemID = meta.mid(attributesBytes + 1, idLength);
    attributes.folder = QString::fromUtf8(meta.mid(attributesBytes + 1 + idLength));
    return attributes;
}

} // namespace Zovo
