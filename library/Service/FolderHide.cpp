#include "Service/FolderHide.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/ParallelLoop.h"
#include "Platform/SealedText.h"
#include "Platform/SerialQueue.h"
#include "Service/FileHiding.h"
#include "Service/FileTransfer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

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

    bool success = true;
    struct Hidden {
        std::shared_ptr<HideTableRowInfo> row;
        QString source;
        QString copy;
        FileIdentity copied; // the source as it was read
    };
    std::vector<Hidden> hidden; // rows inserted, in insert order
};

// The copy of file i, and its row's texts when it was made.
void copyFile(TreeHide& op, std::size_t i, const Progress& progress)
{
    // Read only through at(): the lists are shared, and another thread may read them at once.
    const QString& source = op.tree.files.at(qsizetype(i));
    TreeHide::Copied& copied = op.copied[i];
    copied.outcome =
        FileTransfer::runNow(Direction::Hide, copied.copy, source, op.password, progress,
                             HidingSteps::boundTransfer(op.origins.at(qsizetype(i)), FileTransfer::Sync::Deferred));
    if (!copied.outcome.ok)
        return;
    copied.texts = SealedText::sealAll(
        {FileSystem::parentPath(source), copied.copy, op.tree.root, FileSystem::lastComponent(source)}, op.password);
}

void writeRow(TreeHide& op, std::size_t i)
{
    const QString& source = op.tree.files.at(qsizetype(i));
    const TreeHide::Copied& copied = op.copied[i];
    if (!copied.texts) {
        op.success = false;
        return;
    }
    const QString& folderText = copied.texts->at(0);
    const QString& copyText = copied.texts->at(1);
    const QString& rootText = copied.texts->at(2);
    const QString& titleText = copied.texts->at(3);
    const Outcome& outcome = copied.outcome;
    auto row = std::make_shared<HideTableRowInfo>(
        op.table ? op.table->nextId() : 0, FileHiding::fileID(outcome.source.device, outcome.source.inode),
        op.origins.at(qsizetype(i)), copyText, titleText, op.type, op.label, op.status, rootText, folderText, true,
        op.digests.at(qsizetype(i)), op.folderMD5);
    if (!op.table || !op.table->insertDeferred(*row).ok) {
        op.success = false;
        return;
    }
    op.hidden.push_back({row, source, copied.copy, outcome.source});
}

void rollBack(TreeHide& op)
{
    if (op.table) {
        for (const TreeHide::Hidden& hidden : op.hidden) {
            hidden.row->setState(false);
            op.table->updateDeferred(*hidden.row);
        }
        op.table->flush(); // before the copies go, so no row that says hidden outlives its copy
    }
    FileSystem::removeTree(op.copyRoot);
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
        ParallelLoop::run(op.hidden.size(), HidingSteps::treeThreads(),
                          [&](std::size_t i) { FileSystem::removeFile(op.hidden[i].copy); });
        return HidingSteps::report(op.finish, true, QString());
    }
    std::atomic<bool> removedAll{true};
    ParallelLoop::run(op.hidden.size(), HidingSteps::treeThreads(), [&](std::size_t i) {
        const TreeHide::Hidden& hidden = op.hidden[i];
        if (!HidingSteps::removeOriginal(hidden.source, hidden.copied, FolderSync::Later))
            removedAll = false;
    });
    const bool leftoversGone = removedAll && op.tree.removeLeftovers();
    FileSystem::syncFileSystem(FileSystem::parentPath(op.tree.root));
    if (!removedAll)
        return HidingSteps::report(op.finish, false, HidingSteps::removeOriginFail);
    if (!leftoversGone)
        return HidingSteps::report(op.finish, false, HidingSteps::removeFolderFail);
    HidingSteps::report(op.finish, true, QString());
}

// Every copy has been made; inside the sync queue. Rows go in the files' order up to the first
// file that failed: a copy made after it waits for the rollback, which removes the whole folder.
void writeRowsAndComplete(TreeHide& op)
{
    for (std::size_t i = 0; i < op.copied.size() && op.success; ++i) {
        if (!op.copied[i].outcome.ok)
            op.success = false;
        else
            HideService::writeQueue().sync([&] { writeRow(op, i); });
    }
    completeTree(op);
}

std::optional<QString> encryptedName(const QString& name, const QString& password)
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

    TreeHide op;
    op.table = table;
    op.tree = std::move(tree);
    op.copyRoot = *copyRoot;
    op.folderMD5 = *folderDigest;
    op.digests = *fileDigests;
    const std::optional<QStringList> origins = HidingSteps::sealAll(op.tree.files, password);
    if (!origins) {
        FileSystem::removeDirectory(*copyRoot);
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
    ParallelLoop::run(op.copied.size(), HidingSteps::treeThreads(),
                      [&](std::size_t i) { copyFile(op, i, progress); });
    HideService::syncQueue().sync([&] { writeRowsAndComplete(op); });
}

} // namespace Zovo
