#include "Service/FolderChange.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileTransfer.h"
#include "Service/FolderTree.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QSet>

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

// One call, shared by the completions of its files; touched only inside the sync queue (the
// started count is written on the caller's thread before `loopEnded` is set inside it).
struct TreeChange {
    std::shared_ptr<HideTable> table;
    bool restoring = true;
    QString password;
    Finish finish;
    std::shared_ptr<HideTableRowInfo> firstRow; // of the folder entry's first child

    qsizetype started = 0;
    qsizetype finished = 0;
    bool loopEnded = false;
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
            (void)op.table->updateDeferred(*changed.row); // the copies stay whatever the rows say
    }
    if (op.table)
        (void)op.table->flush();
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
    bool removedAll = true;
    for (const TreeChange::Changed& changed : op.changed)
        removedAll = FileSystem::removeFile(changed.copy) == 0 && removedAll;
    // A copy that came back after a power cut would block hiding the tree again.
    if (!op.changed.empty())
        (void)FileSystem::syncFileSystem(FileSystem::parentPath(op.changed.front().copy));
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
            (void)FileSystem::removeFile(changed.copy); // one that stays only takes room
    }
    for (const TreeChange::Changed& late : op.late)
        (void)FileSystem::removeFile(late.copy); // its row was never changed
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
    bool removedAll = true;
    for (const TreeChange::Changed& changed : op.changed)
        removedAll = HidingSteps::removeOriginal(changed.origin, changed.source, FolderSync::Later) && removedAll;
    if (!removedAll)
        return HidingSteps::report(op.finish, false, removeFileFail);
    const std::optional<QString> root =
        op.firstRow ? HideService::decryptString(op.firstRow->rootFolderPath(), op.password) : std::nullopt;
    if (!root || root->isEmpty())
        return HidingSteps::report(op.finish, false, rootPathFail);
    const FolderTree tree = FolderTree::list(FileSystem::withoutTrailingSlash(*root));
    const bool leftoversGone = tree.removeLeftovers();
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(tree.root));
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

// A child's transfer has reported; inside the sync queue.
void childChanged(TreeChange& op, const std::shared_ptr<HideTableRowInfo>& row, const QString& origin,
                  const QString& copy, const Outcome& outcome)
{
    ++op.finished;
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
    // The closing step waits for every transfer that was started, so its rollback sees them all.
    if (op.loopEnded && op.finished == op.started)
        completeChange(op);
}

void markFailed(TreeChange& op)
{
    HideService::syncQueue().sync([&] { op.success = false; });
}

} // namespace

void FolderChange::changeTree(const std::shared_ptr<HideTable>& table, const FolderHiding::Rows& treeRows,
                              bool restoring, const QString& password, const Progress& progress, const Finish& finish)
{
    auto state = std::make_shared<TreeChange>();
    state->table = table;
    state->restoring = restoring;
    state->password = password;
    state->finish = finish;
    state->firstRow = treeRows.front();

    // A child already in the wanted state is left alone (a tree partly hidden).
    FolderHiding::Rows rows;
    qsizetype targets = 0;
    for (const auto& row : treeRows) {
        if (row && row->state() != restoring)
            continue;
        ++targets;
        rows << row;
    }
    if (targets == 0)
        return HidingSteps::report(finish, true, QString());

    for (const auto& row : rows) {
        if (!row)
            continue;
        const std::optional<QString> origin = HideService::decryptString(row->originPath(), password);
        if (!origin)
            continue;
        const std::optional<QString> copy = HideService::decryptString(row->encryptPath(), password);
        if (!copy)
            continue;
        if (!restoring) {
            // Back under its old number into the tree's folder, made again when it is gone.
            const QString copyRoot = FileSystem::parentPath(*copy);
            if (!FileSystem::exists(copyRoot) && FileSystem::makePath(copyRoot, 0700) != 0) {
                markFailed(*state);
                continue;
            }
            if (FileSystem::exists(*copy)) {
                markFailed(*state);
                continue;
            }
        }
        ++state->started;
        auto report = [state, row, origin = *origin, copy = *copy](const Outcome& outcome) {
            HideService::syncQueue().sync([&] { childChanged(*state, row, origin, copy, outcome); });
        };
        // A restore makes the tree's missing folders again, along the path it was hidden from.
        if (restoring)
            FileTransfer::run(Direction::Restore, *origin, *copy, password, progress, report,
                              HidingSteps::boundTransfer(row->originPath(), FileTransfer::Sync::Deferred, true));
        else
            FileTransfer::run(Direction::Hide, *copy, *origin, password, progress, report,
                              HidingSteps::boundTransfer(row->originPath(), FileTransfer::Sync::Deferred));
    }

    HideService::syncQueue().sync([&] {
        state->loopEnded = true;
        if (state->started != targets)
            state->success = false;
        if (state->finished == state->started)
            completeChange(*state);
    });
}

} // namespace Zovo
