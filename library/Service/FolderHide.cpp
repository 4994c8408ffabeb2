#include "Service/FolderHide.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileHiding.h"
#include "Service/FileTransfer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QHash>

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

// One call, shared by the completions of its files; touched only inside the sync queue.
struct TreeHide {
    std::shared_ptr<HideTable> table;
    FolderTree tree;
    QString copyRoot; // the encrypted root folder in the library
    QString folderMD5;
    QHash<QString, QString> digests; // each file's path digest
    QHash<QString, QString> origins; // each file's sealed path, which its copy is bound to
    QString type;
    QString label; // its digest
    bool status = true;
    QString password;
    Finish finish;

    qsizetype finished = 0;
    bool success = true;
    struct Hidden {
        std::shared_ptr<HideTableRowInfo> row;
        QString source;
        QString copy;
        FileIdentity copied; // the source as it was read
    };
    std::vector<Hidden> hidden; // rows inserted, in insert order
};

void writeRow(TreeHide& op, const QString& source, const QString& copy, const Outcome& outcome)
{
    const std::optional<QString> folderPath =
        HideService::encryptString(FileSystem::parentPath(source), op.password);
    const std::optional<QString> originPath = op.origins.value(source);
    const std::optional<QString> encryptPath = HideService::encryptString(copy, op.password);
    const std::optional<QString> rootFolderPath = HideService::encryptString(op.tree.root, op.password);
    const std::optional<QString> title = HideService::encryptString(FileSystem::lastComponent(source), op.password);
    if (!folderPath || !originPath || !encryptPath || !rootFolderPath || !title) {
        op.success = false;
        return;
    }
    auto row = std::make_shared<HideTableRowInfo>(
        op.table ? op.table->nextId() : 0, FileHiding::fileID(outcome.source.device, outcome.source.inode),
        *originPath, *encryptPath, *title, op.type, op.label, op.status, *rootFolderPath, *folderPath, true,
        op.digests.value(source), op.folderMD5);
    if (!op.table || !op.table->insertDeferred(*row).ok) {
        op.success = false;
        return;
    }
    op.hidden.push_back({row, source, copy, outcome.source});
}

// The users' files were not touched: a row that can't be set back only fails its restore, and a
// copy that stays only takes room.
void rollBack(TreeHide& op)
{
    if (op.table) {
        for (const TreeHide::Hidden& hidden : op.hidden) {
            hidden.row->setState(false);
            (void)op.table->updateDeferred(*hidden.row);
        }
        (void)op.table->flush(); // before the copies go, so no row that says hidden outlives its copy
    }
    (void)FileSystem::removeTree(op.copyRoot);
    HidingSteps::report(op.finish, false, hideInterrupted);
}

void completeTree(TreeHide& op)
{
    if (op.success) {
        // Every copy and every row durable at once, before any user's file goes.
        op.success = FileSystem::syncFileSystem(op.copyRoot) == 0 && op.table && op.table->flush().ok;
    }
    if (!op.success)
        return rollBack(op);
    if (!op.status) {
        // Recorded as shown: the files stay where they are and the copies go, as after a restore.
        for (const TreeHide::Hidden& hidden : op.hidden)
            (void)FileSystem::removeFile(hidden.copy); // one that stays blocks a later hide of its file
        return HidingSteps::report(op.finish, true, QString());
    }
    bool removedAll = true;
    for (const TreeHide::Hidden& hidden : op.hidden)
        removedAll = HidingSteps::removeOriginal(hidden.source, hidden.copied, FolderSync::Later) && removedAll;
    const bool leftoversGone = removedAll && op.tree.removeLeftovers();
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(op.tree.root));
    if (!removedAll)
        return HidingSteps::report(op.finish, false, HidingSteps::removeOriginFail);
    if (!leftoversGone)
        return HidingSteps::report(op.finish, false, HidingSteps::removeFolderFail);
    HidingSteps::report(op.finish, true, QString());
}

// The file's transfer has reported; inside the sync queue.
void fileHidden(TreeHide& op, const QString& source, const QString& copy, const Outcome& outcome)
{
    ++op.finished;
    if (op.success) {
        if (!outcome.ok)
            op.success = false;
        else
            HideService::writeQueue().sync([&] { writeRow(op, source, copy, outcome); });
    }
    // A copy made after the first failure waits for the rollback, which removes the whole folder.
    if (op.finished == op.tree.files.size())
        completeTree(op);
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
    if (tree.files.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::noFile);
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

    auto state = std::make_shared<TreeHide>();
    state->table = table;
    state->tree = std::move(tree);
    state->copyRoot = *copyRoot;
    state->folderMD5 = *folderDigest;
    for (qsizetype i = 0; i < state->tree.files.size(); ++i) {
        const QString& file = state->tree.files[i];
        state->digests.insert(file, fileDigests->at(i));
        const std::optional<QString> sealed = HideService::encryptString(file, password);
        if (!sealed) {
            (void)FileSystem::removeDirectory(*copyRoot); // still empty
            return HidingSteps::report(finish, false, HidingSteps::insertFail);
        }
        state->origins.insert(file, *sealed);
    }
    state->type = type;
    state->label = *labelDigest;
    state->status = status;
    state->password = password;
    state->finish = finish;

    for (const QString& source : state->tree.files) {
        // Each copy is made before the next number is drawn, so the draws never collide.
        const QString copy = *copyRoot + QLatin1Char('/') + QString::number(HidingSteps::freeNumber(*copyRoot));
        FileTransfer::run(
            Direction::Hide, copy, source, password, progress,
            [state, source, copy](const Outcome& outcome) {
                HideService::syncQueue().sync([&] { fileHidden(*state, source, copy, outcome); });
            },
            HidingSteps::boundTransfer(state->origins.value(source), FileTransfer::Sync::Deferred));
    }
}

} // namespace Zovo
