#include "Service/FolderChange.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/ParallelLoop.h"
#include "Platform/SerialQueue.h"
#include "Service/FileTransfer.h"
#include "Service/FolderTree.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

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
    bool restoring = true;
    QString password;
    Finish finish;
    std::shared_ptr<HideTableRowInfo> firstRow; // of the folder entry's first child

    bool success = true;
    struct Changed {
        std::shared_ptr<HideTableRowInfo> row;
        QString origin;
        QString copy;
        FileIdentity source; // as the transfer read it
        bool written = false;
    };
    std::vector<Changed> changed; // rows whose state was set after a successful transfer
    std::vector<Changed> late;    // hiding again: successful transfers that reported after the first failure
    bool unrecorded = false;      // restoring: a restored file's row could not be written
};

// Only when the rows can't be made to say where the files are: they say hidden again, with every
// copy kept, and restored files stay where they are.
void rollBackRestore(TreeChange& op)
{
    for (const TreeChange::Changed& changed : op.changed) {
        changed.row->setState(true);
        if (op.table)
            op.table->updateDeferred(*changed.row);
    }
    if (op.table)
        op.table->flush();
    HidingSteps::report(op.finish, false, changeFail);
}

// What came back stays back, even when some file failed (a damaged copy, a place taken): its row
// says shown and its copy goes, and only the files that failed stay hidden, so the tree is partly
// hidden and each part can be retried.
void completeRestore(TreeChange& op)
{
    // The restored files, the folders made for them and the rows, durable before any copy goes.
    QStringList origins;
    for (const TreeChange::Changed& changed : op.changed)
        origins << changed.origin;
    if (op.unrecorded || !syncFileSystems(origins) || !op.table || !op.table->flush().ok)
        return rollBackRestore(op);
    std::atomic<bool> removedAll{true};
    ParallelLoop::run(op.changed.size(), HidingSteps::treeThreads(), [&](std::size_t i) {
        if (FileSystem::removeFile(op.changed[i].copy) != 0)
            removedAll = false;
    });
    // A copy that came back after a power cut would block hiding the tree again.
    if (!op.changed.empty())
        FileSystem::syncFileSystem(FileSystem::parentPath(op.changed.front().copy));
    if (!removedAll)
        return HidingSteps::report(op.finish, false, removeFileFail);
    HidingSteps::report(op.finish, op.success, op.success ? QString() : changeFail);
}

void rollBackHideAgain(TreeChange& op)
{
    // Rows shown again first, durably; then the copies this call made go, except one whose row
    // may still say hidden. The users' files were not touched.
    std::vector<bool> shown;
    for (const TreeChange::Changed& changed : op.changed) {
        changed.row->setState(false);
        shown.push_back(op.table && op.table->updateDeferred(*changed.row).ok);
    }
    const bool flushed = op.table && op.table->flush().ok;
    for (std::size_t i = 0; i < op.changed.size(); ++i) {
        const TreeChange::Changed& changed = op.changed[i];
        if (!changed.written || (shown[i] && flushed))
            FileSystem::removeFile(changed.copy);
    }
    for (const TreeChange::Changed& late : op.late)
        FileSystem::removeFile(late.copy); // its row was never changed
    HidingSteps::report(op.finish, false, changeFail);
}

void completeHideAgain(TreeChange& op)
{
    if (op.success) {
        QStringList copies;
        for (const TreeChange::Changed& changed : op.changed)
            copies << changed.copy;
        op.success = syncFileSystems(copies) && op.table && op.table->flush().ok;
    }
    if (!op.success)
        return rollBackHideAgain(op);
    std::atomic<bool> removedAll{true};
    ParallelLoop::run(op.changed.size(), HidingSteps::treeThreads(), [&](std::size_t i) {
        const TreeChange::Changed& changed = op.changed[i];
        if (!HidingSteps::removeOriginal(changed.origin, changed.source, FolderSync::Later))
            removedAll = false;
    });
    if (!removedAll)
        return HidingSteps::report(op.finish, false, removeFileFail);
    const std::optional<QString> root =
        op.firstRow ? HideService::decryptString(op.firstRow->rootFolderPath(), op.password) : std::nullopt;
    if (!root || root->isEmpty())
        return HidingSteps::report(op.finish, false, rootPathFail);
    const FolderTree tree = FolderTree::list(FileSystem::withoutTrailingSlash(*root));
    const bool leftoversGone = tree.removeLeftovers();
    FileSystem::syncFileSystem(FileSystem::parentPath(tree.root));
    if (!leftoversGone)
        return HidingSteps::report(op.finish, false, HidingSteps::removeFolderFail);
    HidingSteps::report(op.finish, true, QString());
}

void completeChange(TreeChange& op)
{
    if (op.restoring)
        completeRestore(op);
    else
        completeHideAgain(op);
}

// A child's transfer has ended; inside the sync queue.
void childChanged(TreeChange& op, const std::shared_ptr<HideTableRowInfo>& row, const QString& origin,
                  const QString& copy, const Outcome& outcome)
{
    if (op.restoring) {
        if (!outcome.ok) {
            op.success = false;
        } else {
            row->setState(false);
            op.changed.push_back({row, origin, copy, outcome.source, false});
            op.changed.back().written = op.table && op.table->updateDeferred(*row).ok;
            op.unrecorded = op.unrecorded || !op.changed.back().written;
        }
    } else if (!op.success) {
        if (outcome.ok)
            op.late.push_back({row, origin, copy, outcome.source, false});
    } else if (!outcome.ok) {
        op.success = false;
    } else {
        row->setState(!op.restoring);
        op.changed.push_back({row, origin, copy, outcome.source, false});
        op.changed.back().written = op.table && op.table->updateDeferred(*row).ok;
        op.success = op.changed.back().written;
    }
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
    op.restoring = restoring;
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

    ParallelLoop::run(moves.size(), HidingSteps::treeThreads(), [&](std::size_t i) {
        Move& move = moves[i];
        if (!move.started)
            return;
        // A restore makes the tree's missing folders again, along the path it was hidden from.
        move.outcome =
            restoring ? FileTransfer::runNow(Direction::Restore, *move.origin, *move.copy, password, progress,
                                             HidingSteps::boundTransfer(move.row->originPath(),
                                                                        FileTransfer::Sync::Deferred, true))
                      : FileTransfer::runNow(Direction::Hide, *move.copy, *move.origin, password, progress,
                                             HidingSteps::boundTransfer(move.row->originPath(),
                                                                        FileTransfer::Sync::Deferred));
    });

    HideService::syncQueue().sync([&] {
        for (const Move& move : moves) {
            if (move.started)
                childChanged(op, move.row, *move.origin, *move.copy, move.outcome);
        }
        completeChange(op);
    });
}

} // namespace Zovo
