#include "Service/FolderChange.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/ParallelLoop.h"
#include "Platform/SerialQueue.h"
#include "Platform/SideJob.h"
#include "Service/FileTransfer.h"
#include "Service/FolderTree.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"

#include <QSet>

#include <atomic>
#include <optional>
#include <vector>

namespace Zovo {

namespace {

using namespace MessageKey;

using Direction = FileTransfer::Direction;
using Outcome = FileTransfer::Outcome;
using FolderSync = HidingSteps::FolderSync;

// One sync of each file system that holds one of the paths.
bool syncFileSystems(const QStringList& paths)
{
    QSet<std::uint64_t> synced;
    for (const QString& path : paths) {
        const std::optional<FileIdentity> identity = FileSystem::identity(path);
        if (!identity)
            return false;
        if (synced.contains(identity->device))
            continue;
        if (FileSystem::syncFileSystem(path) != 0)
            return false;
        synced.insert(identity->device);
    }
    return true;
}

// One call; once its transfers have ended, touched only inside the sync queue.
struct TreeChange {
    std::shared_ptr<HideTable> table;
    QString password;
    Finish finish;
    std::shared_ptr<HideTableRowInfo> firstRow; // of the folder entry's first child

    bool success = true;             // every child that was to move did, or stays for what it is
    QList<TreeReport::Entry> stayed; // hiding again: the children left where they are, with why
    struct Changed {
        std::shared_ptr<HideTableRowInfo> row;
        QString origin;
        QString copy;
        FileIdentity source; // as the transfer read it
    };
    std::vector<Changed> changed; // the children whose transfer succeeded
};

// The rows of the changed children set to `hidden` and written in one transaction synced once,
// committed only when `readyToCommit` (if given) allows; on failure the row objects say what they
// said before, as the table does.
bool writeStates(TreeChange& op, bool hidden, const HideTable::Gate& readyToCommit = {})
{
    if (!op.table)
        return false;
    HideTable::Rows rows;
    for (const TreeChange::Changed& changed : op.changed) {
        changed.row->setState(hidden);
        rows << changed.row;
    }
    const bool written = HideService::writeQueue().sync([&] { return op.table->updateRows(rows, readyToCommit).ok; });
    if (!written) {
        for (const auto& row : rows)
            row->setState(!hidden);
    }
    return written;
}

// What came back stays back, even when some file failed (a damaged copy, a place taken): its row
// says shown and its copy goes, and only the files that failed stay hidden, so the tree is partly
// hidden and each part can be retried. The restored files and the folders made for them are
// durable before the rows say shown, and both before any copy goes; when that can't be had, the
// rows still say hidden, every copy is kept, and the restored files stay where they are.
void completeRestore(TreeChange& op)
{
    QStringList origins;
    for (const TreeChange::Changed& changed : op.changed)
        origins << changed.origin;
    bool written = false;
    {
        // Synced while the rows are bound; they commit only after the sync.
        SideJob restoredDurable([&] { return syncFileSystems(origins); });
        written = writeStates(op, false, [&] { return restoredDurable.result(); });
    }
    if (!written)
        return HidingSteps::report(op.finish, false, changeFail);
    std::atomic<bool> removedAll{true};
    ParallelLoop::run(op.changed.size(), HidingSteps::removalThreads(), [&](std::size_t i) {
        if (FileSystem::removeFile(op.changed[i].copy) != 0)
            removedAll = false;
    });
    // A copy that came back after a power cut would block hiding the tree again.
    if (!op.changed.empty())
        (void)FileSystem::syncFileSystem(FileSystem::parentPath(op.changed.front().copy));
    if (!removedAll)
        return HidingSteps::report(op.finish, false, removeFileFail);
    HidingSteps::report(op.finish, op.success, op.success ? QString() : changeFail);
}

// All or nothing, the users' files untouched: the copies this call made go, but after a failed
// write of the rows only once they durably say shown again, as a failed commit may still reach
// the disk.
void rollBackHideAgain(TreeChange& op, bool rowsTried)
{
    if (!rowsTried || writeStates(op, false)) {
        for (const TreeChange::Changed& changed : op.changed)
            (void)FileSystem::removeFile(changed.copy); // one that stays only takes room
    }
    HidingSteps::report(op.finish, false, changeFail);
}

// The folder the tree was hidden from, as its first child's row has it.
std::optional<QString> treeRoot(const TreeChange& op)
{
    const std::optional<QString> root = op.firstRow
        ? HideService::decryptString(op.firstRow->rootFolderPath(), op.password)
        : std::nullopt;
    if (!root || root->isEmpty())
        return std::nullopt;
    return FileSystem::withoutTrailingSlash(*root);
}

// The children whose originals were found changed, or could not be looked at, when they were to
// be removed: shown again, their originals left as they are, their new copies gone once the rows
// durably say so.
void undoChildren(TreeChange& op, const std::vector<std::size_t>& undone)
{
    if (undone.empty())
        return;
    HideTable::Rows rows;
    for (const std::size_t i : undone) {
        op.changed[i].row->setState(false);
        rows << op.changed[i].row;
    }
    if (!HideService::writeQueue().sync([&] { return op.table->updateRows(rows).ok; })) {
        for (const auto& row : rows)
            row->setState(true); // as the table still has it, with its copy
        return;
    }
    for (const std::size_t i : undone)
        (void)FileSystem::removeFile(op.changed[i].copy);
}

// The copies are durable before the rows say hidden, and both before any user's file goes.
// Children that can't be hidden for what they are stay shown where they are, and the report
// names them.
void completeHideAgain(TreeChange& op)
{
    QStringList copies;
    for (const TreeChange::Changed& changed : op.changed)
        copies << changed.copy;
    if (!op.success)
        return rollBackHideAgain(op, false);
    if (op.changed.empty())
        return HidingSteps::report(op.finish, false,
                                   TreeReport::message(treeNotHidden, treeRoot(op).value_or(QString()), op.stayed));
    bool synced = false;
    bool written = false;
    {
        // Synced while the rows are bound; they commit only after the sync.
        SideJob copiesDurable([&] { return syncFileSystems(copies); });
        written = writeStates(op, true, [&] { return copiesDurable.result(); });
        synced = copiesDurable.result();
    }
    if (!synced)
        return rollBackHideAgain(op, false); // no commit was tried
    if (!written)
        return rollBackHideAgain(op, true);
    std::vector<HidingSteps::Removal> removals(op.changed.size());
    ParallelLoop::run(op.changed.size(), HidingSteps::removalThreads(), [&](std::size_t i) {
        const TreeChange::Changed& changed = op.changed[i];
        removals[i] = HidingSteps::removeOriginal(changed.origin, changed.source, FolderSync::Later);
    });
    bool removedAll = true;
    std::vector<std::size_t> undone;
    for (std::size_t i = 0; i < removals.size(); ++i) {
        removedAll = removedAll && removals[i] != HidingSteps::Removal::Failed;
        if (const auto why = HidingSteps::undoneFor(removals[i])) {
            undone.push_back(i);
            op.stayed.append({*why, op.changed[i].origin});
        }
    }
    undoChildren(op, undone);
    if (!removedAll)
        return HidingSteps::report(op.finish, false, removeFileFail);
    const std::optional<QString> root = treeRoot(op);
    if (!root)
        return HidingSteps::report(op.finish, false, rootPathFail);
    const FolderTree tree = FolderTree::list(*root);
    const bool leftoversGone = tree.removeLeftovers();
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(tree.root));
    if (!leftoversGone)
        return HidingSteps::report(op.finish, false, HidingSteps::removeFolderFail);
    if (!op.stayed.isEmpty())
        return HidingSteps::report(op.finish, true, TreeReport::message(treeHiddenInPart, *root, op.stayed));
    HidingSteps::report(op.finish, true, QString());
}

// One child to move: where its row says it is and goes, and how its transfer went.
struct Move {
    std::shared_ptr<HideTableRowInfo> row;
    std::optional<QString> origin;
    std::optional<QString> copy;
    bool started = false;
    Outcome outcome;
};

// Whether the child may go back into the tree's folder: under its old number, into the folder
// made again when it is gone.
bool placeFree(const QString& copy)
{
    const QString copyRoot = FileSystem::parentPath(copy);
    if (!FileSystem::exists(copyRoot) && FileSystem::makePath(copyRoot, 0700) != 0)
        return false;
    return !FileSystem::exists(copy);
}

} // namespace

void FolderChange::changeTree(const std::shared_ptr<HideTable>& table, const FolderHiding::Rows& treeRows,
                              bool restoring, const QString& password, const Progress& progress, const Finish& finish)
{
    TreeChange op;
    op.table = table;
    op.password = password;
    op.finish = finish;
    op.firstRow = treeRows.front();

    // A child already in the wanted state is left alone (a tree partly hidden).
    std::vector<Move> moves;
    for (const auto& row : treeRows) {
        if (row && row->state() != restoring)
            continue;
        moves.push_back({row, std::nullopt, std::nullopt, false, {}});
    }
    if (moves.empty())
        return HidingSteps::report(finish, true, QString());

    // Every row's two paths opened at once.
    QStringList sealed;
    for (const Move& move : moves) {
        if (move.row)
            sealed << move.row->originPath() << move.row->encryptPath();
    }
    const QList<std::optional<QString>> opened = HidingSteps::openAll(sealed, password);
    qsizetype next = 0;
    for (Move& move : moves) {
        if (!move.row)
            continue;
        move.origin = opened.value(next++);
        move.copy = opened.value(next++);
    }
    // A child that can't be read or put back fails the change; hiding again then keeps none of
    // the others' copies either.
    for (Move& move : moves) {
        move.started = move.origin && move.copy && (restoring || placeFree(*move.copy));
        op.success = op.success && move.started;
    }
    if (!restoring) {
        QStringList folders;
        for (const Move& move : moves) {
            if (move.started)
                folders << FileSystem::parentPath(*move.origin);
        }
        folders.removeDuplicates();
        if (const QString refusal = HidingSteps::restorable(folders, changeFail); !refusal.isEmpty())
            return HidingSteps::report(finish, false, refusal);
    }

    ParallelLoop::run(moves.size(), HidingSteps::treeThreads(), [&](std::size_t i) {
        Move& move = moves[i];
        if (!move.started)
            return;
        // A restore makes the tree's missing folders again, along the path it was hidden from.
        move.outcome = restoring
            ? FileTransfer::runNow(
                Direction::Restore, *move.origin, *move.copy, password, progress,
                HidingSteps::boundTransfer(move.row->originPath(), FileTransfer::Sync::Deferred, true))
            : FileTransfer::runNow(Direction::Hide, *move.copy, *move.origin, password, progress,
                                   HidingSteps::boundTransfer(move.row->originPath(), FileTransfer::Sync::Deferred));
    });

    HideService::syncQueue().sync([&] {
        for (const Move& move : moves) {
            if (move.started && move.outcome.ok)
                op.changed.push_back({move.row, *move.origin, *move.copy, move.outcome.source});
            else if (!restoring && move.started && move.outcome.sourceStays)
                op.stayed.append({*move.outcome.sourceStays, *move.origin});
            else
                op.success = false;
        }
        if (restoring)
            completeRestore(op);
        else
            completeHideAgain(op);
    });
}

} // namespace Zovo
