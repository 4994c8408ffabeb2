#include "Service/FolderHide.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/ParallelLoop.h"
#include "Platform/SealedText.h"
#include "Platform/SerialQueue.h"
#include "Platform/SideJob.h"
#include "Service/FileHiding.h"
#include "Service/FileTransfer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace Zovo {

namespace {

using namespace MessageKey;
using Direction = FileTransfer::Direction;
using Outcome = FileTransfer::Outcome;
using FolderSync = HidingSteps::FolderSync;

// Longest file name, in bytes, that file systems take.
constexpr qsizetype nameMax = 255;

// One call. The copies fill `copied` (each thread its own files' entries); everything after them
// runs inside the sync queue on the caller's thread.
struct TreeHide {
    std::shared_ptr<HideTable> table;
    FolderTree tree;
    QString copyRoot; // the encrypted root folder in the library
    QString folderMD5;
    QStringList digests; // each file's path digest, as tree.files
    QStringList origins; // each file's sealed path, which its copy is bound to
    QString type;
    QString label; // its digest
    bool status = true;
    QString password;
    Finish finish;

    // A file's copy and the texts of its row, sealed by the thread that copied it: its folder,
    // the copy, the tree's root and its name.
    struct Copied {
        QString copy;
        Outcome outcome;
        std::optional<QStringList> texts;
    };
    std::vector<Copied> copied; // as tree.files
};

// The copy of file i, and its row's texts when it was made.
void copyFile(TreeHide& op, std::size_t i, const Progress& progress)
{
    // Read only through at(): the lists are shared, and another thread may read them at once.
    const QString& source = op.tree.files.at(qsizetype(i));
    TreeHide::Copied& copied = op.copied[i];
    copied.outcome = FileTransfer::runNow(
        Direction::Hide, copied.copy, source, op.password, progress,
        HidingSteps::boundTransfer(op.origins.at(qsizetype(i)), FileTransfer::Sync::Deferred));
    if (!copied.outcome.ok)
        return;
    copied.texts = SealedText::sealAll(
        {FileSystem::parentPath(source), copied.copy, op.tree.root, FileSystem::lastComponent(source)}, op.password);
}

// What became of a file's copy: made, or not made for what the file itself is (it then stays
// where it is, named), or failed (the whole tree then goes back).
enum class CopyState { Made, Stays, Failed };

CopyState copyState(const TreeHide::Copied& copied)
{
    if (copied.outcome.ok)
        return copied.texts ? CopyState::Made : CopyState::Failed;
    return copied.outcome.sourceStays ? CopyState::Stays : CopyState::Failed;
}

// The rows of the files whose copies were made, ids counted on from firstId.
HideTable::Rows treeRows(const TreeHide& op, const std::vector<std::size_t>& made, qint64 firstId)
{
    HideTable::Rows rows;
    rows.reserve(qsizetype(made.size()));
    for (const std::size_t i : made) {
        const TreeHide::Copied& copied = op.copied[i];
        const QStringList& texts = *copied.texts; // folder, copy, root, name
        rows << std::make_shared<HideTableRowInfo>(
            firstId + rows.size(), FileHiding::fileID(copied.outcome.source.device, copied.outcome.source.inode),
            op.origins.at(qsizetype(i)), texts.at(1), texts.at(3), op.type, op.label, op.status, texts.at(2),
            texts.at(0), true, op.digests.at(qsizetype(i)), op.folderMD5);
    }
    return rows;
}

// Before any row is written, so the folder goes whole and no row points into it. The users' files
// were not touched: a copy that stays only takes room.
void rollBack(TreeHide& op, const QString& message = hideInterrupted)
{
    (void)FileSystem::removeTree(op.copyRoot);
    HidingSteps::report(op.finish, false, message);
}

// The files whose originals were found changed, or could not be looked at, when they were to be
// removed: their hide is undone, the originals left as they are. Their rows go off the list before
// their copies go; copies whose rows can't be taken off stay with them.
void undoFiles(TreeHide& op, const HideTable::Rows& rows, const std::vector<std::size_t>& made,
               const std::vector<std::size_t>& undone)
{
    if (undone.empty())
        return;
    HideTable::Rows off;
    for (const std::size_t k : undone) {
        rows[qsizetype(k)]->setState(false);
        rows[qsizetype(k)]->setIsShow(false);
        off << rows[qsizetype(k)];
    }
    if (!HideService::writeQueue().sync([&] { return op.table->updateRows(off).ok; }))
        return;
    for (const std::size_t k : undone)
        (void)FileSystem::removeFile(op.copied[made[k]].copy);
}

// Inside the sync queue, once every copy has been made. The copies are durable before the rows
// that point to them are written, and both before any user's file goes; all of a tree's rows are
// written in one transaction or none is. Files that can't be hidden for what they are stay where
// they are, and the report names them.
void completeTree(TreeHide& op)
{
    QList<TreeReport::Entry> stayed = op.tree.stayed;
    std::vector<std::size_t> made;
    for (std::size_t i = 0; i < op.copied.size(); ++i) {
        switch (copyState(op.copied[i])) {
        case CopyState::Made:
            made.push_back(i);
            break;
        case CopyState::Stays:
            stayed.append({*op.copied[i].outcome.sourceStays, op.tree.files.at(qsizetype(i))});
            break;
        case CopyState::Failed:
            return rollBack(op);
        }
    }
    if (!op.table)
        return rollBack(op);
    if (made.empty())
        return rollBack(op, TreeReport::message(treeNotHidden, op.tree.root, stayed));
    HideTable::Rows rows;
    bool written = false;
    {
        // The copies are synced while their rows are bound; the rows commit only after the sync.
        SideJob copiesDurable([&] { return FileSystem::syncFileSystem(op.copyRoot) == 0; });
        written = HideService::writeQueue().sync([&] {
            rows = treeRows(op, made, op.table->nextId());
            return op.table->insertRows(rows, [&] { return copiesDurable.result(); }).ok;
        });
    }
    if (!written)
        return rollBack(op);
    if (!op.status) {
        // Recorded as shown: the files stay where they are and the copies go, as after a restore.
        ParallelLoop::run(made.size(), HidingSteps::removalThreads(), [&](std::size_t k) {
            (void)FileSystem::removeFile(op.copied[made[k]].copy); // one that stays blocks a later hide of its file
        });
        return HidingSteps::report(op.finish, true, QString());
    }
    std::vector<HidingSteps::Removal> removals(made.size());
    ParallelLoop::run(made.size(), HidingSteps::removalThreads(), [&](std::size_t k) {
        const std::size_t i = made[k];
        removals[k] = HidingSteps::removeOriginal(op.tree.files.at(qsizetype(i)), op.copied[i].outcome.source,
                                                  FolderSync::Later);
    });
    bool removedAll = true;
    std::vector<std::size_t> undone;
    for (std::size_t k = 0; k < made.size(); ++k) {
        removedAll = removedAll && removals[k] != HidingSteps::Removal::Failed;
        if (const auto why = HidingSteps::undoneFor(removals[k])) {
            undone.push_back(k);
            stayed.append({*why, op.tree.files.at(qsizetype(made[k]))});
        }
    }
    undoFiles(op, rows, made, undone);
    const bool leftoversGone = removedAll && op.tree.removeLeftovers();
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(op.tree.root));
    if (!removedAll)
        return HidingSteps::report(op.finish, false, HidingSteps::removeOriginFail);
    if (!leftoversGone)
        return HidingSteps::report(op.finish, false, HidingSteps::removeFolderFail);
    if (!stayed.isEmpty())
        return HidingSteps::report(op.finish, true, TreeReport::message(treeHiddenInPart, op.tree.root, stayed));
    HidingSteps::report(op.finish, true, QString());
}

[[nodiscard]] std::optional<QString> encryptedName(const QString& name, const QString& password)
{
    const std::optional<QString> text = HideService::encryptString(name, password);
    if (!text)
        return std::nullopt;
    QString fileName = FolderHiding::handlePathCompont(*text);
    if (fileName.toUtf8().size() > nameMax)
        return std::nullopt;
    return fileName;
}

} // namespace

void FolderHide::hideTree(const std::shared_ptr<HideTable>& table, FolderTree tree, const QString& type,
                          const QString& label, bool status, const QString& password, const Progress& progress,
                          const Finish& finish)
{
    const QString name = FileSystem::lastComponent(tree.root);
    if (tree.root.isEmpty() || name.isEmpty() || !encryptedName(name, password))
        return HidingSteps::report(finish, false, rootNameFail);
    if (tree.files.isEmpty()) {
        if (!tree.stayed.isEmpty())
            return HidingSteps::report(finish, false, TreeReport::message(treeNotHidden, tree.root, tree.stayed));
        return HidingSteps::report(finish, false, tree.holdsLibrary ? libraryFolderRefused : HidingSteps::noFile);
    }
    // Restores make the folders again where they are now, on the same file systems.
    if (const QString refusal = HidingSteps::restorable(QStringList{tree.root} + tree.folders, hideInterrupted);
        !refusal.isEmpty())
        return HidingSteps::report(finish, false, refusal);
    // Made before anything is copied: a tree whose rows can't be written is not touched.
    const std::optional<QString> labelDigest = table ? table->labelDigest(label, password) : std::nullopt;
    const std::optional<QString> folderDigest = table ? table->pathDigest(tree.root, password) : std::nullopt;
    const std::optional<QStringList> fileDigests = table ? table->pathDigests(tree.files, password) : std::nullopt;
    if (!labelDigest || !folderDigest || !fileDigests)
        return HidingSteps::report(finish, false, HidingSteps::insertFail);

    // Never shared with another tree, so a rollback can't take anybody else's copies: a name
    // already there gets a fresh one (the encryption draws a new nonce each time).
    const std::optional<QString> copyRoot = HidingSteps::makeLibraryFolder(
        [&] { return encryptedName(name, password).value_or(QString()); }, FolderSync::Later);
    if (!copyRoot)
        return HidingSteps::report(finish, false, rootFolderFail);

    TreeHide op;
    op.table = table;
    op.tree = std::move(tree);
    op.copyRoot = *copyRoot;
    op.folderMD5 = *folderDigest;
    op.digests = *fileDigests;
    const std::optional<QStringList> origins = HidingSteps::sealAll(op.tree.files, password);
    if (!origins) {
        (void)FileSystem::removeDirectory(*copyRoot); // still empty
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    }
    op.origins = *origins;
    op.type = type;
    op.label = *labelDigest;
    op.status = status;
    op.password = password;
    op.finish = finish;

    // The folder is this tree's alone and empty: its numbers need no look on disk.
    const std::vector<qint64> numbers = HidingSteps::distinctSlotNumbers(op.tree.files.size());
    op.copied.resize(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        op.copied[i].copy = *copyRoot + QLatin1Char('/') + QString::number(numbers[i]);
    ParallelLoop::run(op.copied.size(), HidingSteps::treeThreads(), [&](std::size_t i) { copyFile(op, i, progress); });
    HideService::syncQueue().sync([&] { completeTree(op); });
}

} // namespace Zovo
