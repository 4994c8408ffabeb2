#include "Service/FileHiding.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileTransfer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QDir>

#include <cerrno>
#include <optional>

namespace Zovo {

namespace {

using Direction = FileTransfer::Direction;
using Outcome = FileTransfer::Outcome;

using namespace MessageKey;

struct Slot {
    QString folder; // <library>/N
    QString file;   // <library>/N/N
};

// A fresh slot folder whose name is durable in the library folder before anything is put into it.
[[nodiscard]] std::optional<Slot> makeSlot()
{
    const std::optional<QString> folder = HidingSteps::makeLibraryFolder(
        [] { return QString::number(HidingSteps::freeNumber(HidingSteps::libraryPath())); },
        HidingSteps::FolderSync::Now);
    if (!folder)
        return std::nullopt;
    return Slot{*folder, *folder + QLatin1Char('/') + FileSystem::lastComponent(*folder)};
}

// Takes a copy that no row will name out of the library again, with the slot folder made for it;
// one that stays only takes room.
void discardCopy(const QString& copy, const std::optional<Slot>& slot)
{
    (void)FileSystem::removeFile(copy);
    if (slot)
        (void)FileSystem::removeDirectory(slot->folder); // only when nothing else is in it
}

// The message for an original that was not removed, all but "removed".
QString notRemoved(HidingSteps::Removal removal)
{
    switch (removal) {
    case HidingSteps::Removal::Changed:
        return originChanged;
    case HidingSteps::Removal::Unreadable:
        return noSourceSize;
    default:
        return HidingSteps::removeOriginFail;
    }
}

// Why a file there can't be hidden, since no restore could bring it back; "" when it can. What is
// not a regular file is left to the transfer, which says what it is.
QString restoreRefusal(const QString& origin)
{
    if (!FileSystem::regularFileSize(origin))
        return QString();
    return HidingSteps::restorable({FileSystem::parentPath(origin)}, copyFail);
}

void completeHide(const std::shared_ptr<HideTable>& table, const QString& origin, const QString& originText,
                  const Slot& slot, const QString& type, const QString& label, bool status, const QString& password,
                  const Finish& finish, const Outcome& outcome)
{
    if (!outcome.ok) {
        (void)FileSystem::removeDirectory(slot.folder); // only when empty
        return HidingSteps::report(finish, false, outcome.message);
    }
    const std::optional<QString> copyText = HideService::encryptString(slot.file, password);
    const std::optional<QString> title = HideService::encryptString(FileSystem::lastComponent(origin), password);
    if (!copyText || !title) {
        discardCopy(slot.file, slot);
        return HidingSteps::report(finish, false, outcome.message);
    }
    const std::optional<QString> labelDigest = table ? table->labelDigest(label, password) : std::nullopt;
    const std::optional<QString> pathDigest = table ? table->pathDigest(origin, password) : std::nullopt;
    if (!labelDigest || !pathDigest) {
        discardCopy(slot.file, slot);
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    }
    HideTableRowInfo row(table->nextId(), FileHiding::fileID(outcome.source.device, outcome.source.inode), originText,
                         *copyText, *title, type, *labelDigest, status, QString(), QString(), true, *pathDigest,
                         QString());
    if (!table->insert(row).ok) {
        discardCopy(slot.file, slot);
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    }
    if (!status) {
        // Recorded as shown: the file stays at its origin and the slot stays empty, as after a
        // restore, so the row can be hidden again; taking the file away would strand it.
        (void)FileSystem::removeFile(slot.file);
        return HidingSteps::report(finish, true, QString());
    }
    const HidingSteps::Removal removal = HidingSteps::removeOriginal(origin, outcome.source);
    if (HidingSteps::undoneFor(removal)) {
        // Off the list before the copy goes, so no listed row ever points at nothing; a row that
        // stays listed keeps its copy.
        row.setState(false);
        row.setIsShow(false);
        if (table->updateOrDelete(row).ok)
            discardCopy(slot.file, slot);
    }
    if (removal != HidingSteps::Removal::Removed)
        return HidingSteps::report(finish, false, notRemoved(removal));
    HidingSteps::report(finish, true, QString());
}

void restore(const std::shared_ptr<HideTable>& table, const std::shared_ptr<HideTableRowInfo>& row,
             const QString& password, const Progress& progress, const Finish& finish)
{
    const std::optional<QString> origin = HideService::decryptString(row->originPath(), password);
    if (!origin)
        return HidingSteps::report(finish, false, originUnreadable);
    if (FileSystem::exists(*origin))
        return HidingSteps::report(finish, false, originTaken);
    const std::optional<QString> copy = HideService::decryptString(row->encryptPath(), password);
    if (!copy)
        return HidingSteps::report(finish, false, copyUnreadable);

    FileTransfer::run(
        Direction::Restore, *origin, *copy, password, progress,
        [table, row, copy = *copy, finish](const Outcome& outcome) {
            HideService::syncQueue().sync([&] {
                if (!outcome.ok)
                    return HidingSteps::report(finish, false, outcome.message);
                row->setState(false);
                if (!table || !table->updateOrDelete(*row).ok)
                    return HidingSteps::report(finish, false, updateFail);
                // The restored file is durable and the row says so: the copy may go.
                if (FileSystem::removeFile(copy) != 0)
                    return HidingSteps::report(finish, false, removeCopyFail);
                // A copy back after a crash only makes a later hide take a new slot.
                (void)FileSystem::syncDirectory(FileSystem::parentPath(copy));
                HidingSteps::report(finish, true, QString());
            });
        },
        HidingSteps::boundTransfer(row->originPath()));
}

void hideAgain(const std::shared_ptr<HideTable>& table, const std::shared_ptr<HideTableRowInfo>& row,
               const QString& password, const Progress& progress, const Finish& finish)
{
    const std::optional<QString> copy = HideService::decryptString(row->encryptPath(), password);
    if (!copy)
        return HidingSteps::report(finish, false, copyUnreadable);
    const std::optional<QString> origin = HideService::decryptString(row->originPath(), password);
    if (!origin)
        return HidingSteps::report(finish, false, originUnreadable);
    if (const QString refusal = restoreRefusal(*origin); !refusal.isEmpty())
        return HidingSteps::report(finish, false, refusal);

    // The old place is taken (say by a copy a restore could not remove): a new slot then.
    std::optional<Slot> slot;
    QString target = *copy;
    if (FileSystem::exists(*copy)) {
        slot = makeSlot();
        if (!slot)
            return HidingSteps::report(finish, false, newSlotFail);
        target = slot->file;
    }

    FileTransfer::run(
        Direction::Hide, target, *origin, password, progress,
        [table, row, origin = *origin, target, slot, password, finish](const Outcome& outcome) {
            HideService::syncQueue().sync([&] {
                if (!outcome.ok) {
                    if (slot)
                        (void)FileSystem::removeDirectory(slot->folder); // only when empty
                    return HidingSteps::report(finish, false, outcome.message);
                }
                std::optional<QString> movedPath;
                if (slot) {
                    movedPath = HideService::encryptString(target, password);
                    if (!movedPath) {
                        discardCopy(target, slot);
                        return HidingSteps::report(finish, false, HidingSteps::insertFail);
                    }
                }
                const QString shownPath = row->encryptPath();
                row->setState(true);
                if (movedPath)
                    row->setEncryptPath(*movedPath);
                if (!table || !table->updateOrDelete(*row).ok) {
                    discardCopy(target, slot);
                    return HidingSteps::report(finish, false, HidingSteps::insertFail);
                }
                const HidingSteps::Removal removal = HidingSteps::removeOriginal(origin, outcome.source);
                if (HidingSteps::undoneFor(removal)) {
                    // Shown again, as before this call, before the new copy goes.
                    const QString hiddenPath = row->encryptPath();
                    row->setState(false);
                    row->setEncryptPath(shownPath);
                    if (table->updateOrDelete(*row).ok) {
                        discardCopy(target, slot);
                    } else { // as the table still has it, with its copy
                        row->setState(true);
                        row->setEncryptPath(hiddenPath);
                    }
                }
                if (removal != HidingSteps::Removal::Removed)
                    return HidingSteps::report(finish, false, notRemoved(removal));
                HidingSteps::report(finish, true, QString());
            });
        },
        HidingSteps::boundTransfer(row->originPath()));
}

// Whether a listed row has the file's path digest; none when no digest or answer could be had,
// since "not listed" would then be a guess that can list one path twice.
[[nodiscard]] std::optional<bool> isListed(const std::shared_ptr<HideTable>& table, const QString& file,
                                           const QString& password)
{
    if (!table)
        return false;
    const std::optional<QString> digest = table->pathDigest(file, password);
    if (!digest)
        return std::nullopt;
    const auto rows = table->listedRowsWithPathDigest(*digest);
    if (!rows)
        return std::nullopt;
    return !rows->isEmpty();
}

} // namespace

void FileHiding::hideNewFile(const std::shared_ptr<HideTable>& hideTable, const QString& file, const QString& type,
                             const QString& label, bool status, const QString& password, const Progress& progress,
                             const Finish& finish)
{
    if (password.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::passwordEmpty);
    // A name that is not UTF-8 could be neither stored nor found again.
    if (file.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::pathNotUtf8);
    if (HidingSteps::inSupportFolder(file))
        return HidingSteps::report(finish, false, HidingSteps::supportFolderRefused);
    // Only files are hidden: the link would go, and what it leads to stay readable.
    if (FileSystem::isSymbolicLink(file))
        return HidingSteps::report(finish, false, linkRefused);
    const std::optional<bool> listed = isListed(hideTable, file, password);
    if (!listed)
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    if (*listed)
        return HidingSteps::report(finish, false, HidingSteps::alreadyListed);
    hideNFile(hideTable, file, type, label, status, password, progress, finish);
}

bool FileHiding::checkFile(const std::shared_ptr<HideTable>& hideTable, const QString& file, const QString& password)
{
    return !isListed(hideTable, file, password).value_or(true);
}

void FileHiding::hideNFile(const std::shared_ptr<HideTable>& hideTable, const QString& origin, const QString& type,
                           const QString& label, bool status, const QString& password, const Progress& progress,
                           const Finish& finish)
{
    if (const QString refusal = restoreRefusal(origin); !refusal.isEmpty())
        return HidingSteps::report(finish, false, refusal);
    // Sealed first: the copy is bound to the row through it.
    const std::optional<QString> originText = HideService::encryptString(origin, password);
    if (!originText)
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    const std::optional<Slot> slot = makeSlot();
    if (!slot)
        return HidingSteps::report(finish, false, slotFail);
    FileTransfer::run(
        Direction::Hide, slot->file, origin, password, progress,
        [hideTable, origin, originText = *originText, slot = *slot, type, label, status, password,
         finish](const Outcome& outcome) {
            HideService::syncQueue().sync([&] {
                completeHide(hideTable, origin, originText, slot, type, label, status, password, finish, outcome);
            });
        },
        HidingSteps::boundTransfer(*originText));
}

void FileHiding::changeFileStatuss(const std::shared_ptr<HideTable>& hideTable,
                                   const std::shared_ptr<HideTableRowInfo>& hideRow, const QString& password,
                                   const Progress& progress, const Finish& finish)
{
    if (!hideRow)
        return HidingSteps::report(finish, false, originUnreadable);
    if (password.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::passwordEmpty);
    if (hideRow->state())
        restore(hideTable, hideRow, password, progress, finish);
    else
        hideAgain(hideTable, hideRow, password, progress, finish);
}

QString FileHiding::fileID(std::uint64_t device, std::uint64_t inode)
{
    // FNV-1a over both numbers: stable across runs and platforms, unlike Qt's seeded hashes.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint64_t value : {device, inode}) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 0x100000001b3ull;
        }
    }
    return QString::number(static_cast<qint64>(hash));
}

} // namespace Zovo
