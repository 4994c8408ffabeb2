#include "Service/FolderHiding.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileHiding.h"
#include "Service/FileCategory.h"
#include "Service/FileTransfer.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <vector>

namespace Zovo {

namespace {

using Direction = FileTransfer::Direction;
using Outcome = FileTransfer::Outcome;
using FolderSync = HidingSteps::FolderSync;

using namespace MessageKey;

const QString dsStore = QStringLiteral(".DS_Store");

// Longest file name, in bytes, that file systems take.
constexpr qsizetype nameMax = 255;

void call(const FolderHiding::Finish& finish, bool ok, const QString& message)
{
    HidingSteps::report(finish, ok, message);
}

// What a folder holds, found by one walk.
struct Tree {
    QString root;         // without a trailing "/"
    QStringList files;    // regular files to hide, each folder's entries in name order, depth first
    QStringList dsStores; // regular files named ".DS_Store"
    QStringList folders;  // every folder below root, each before what it holds
    std::optional<FileIdentity> kept; // the folder holding the library, never walked
};

void walk(const QString& folder, Tree& tree)
{
    std::vector<DirectoryEntry> entries;
    if (FileSystem::listDirectory(folder, entries) != 0)
        return; // what it holds is not hidden and stays
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (const DirectoryEntry& entry : entries) {
        if (!entry.exactName)
            continue;
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (entry.name == dsStore) {
            if (entry.type == DirectoryEntry::Type::Regular)
                tree.dsStores << path;
            continue;
        }
        // A name that is not a path text of its own could not be found again from its row.
        if (HideService::handleURLToString(QUrl::fromLocalFile(path)) != path)
            continue;
        if (entry.type == DirectoryEntry::Type::Regular) {
            tree.files << path;
        } else if (entry.type == DirectoryEntry::Type::Directory) {
            const std::optional<FileIdentity> identity = tree.kept ? FileSystem::identity(path) : std::nullopt;
            if (identity && identity->device == tree.kept->device && identity->inode == tree.kept->inode)
                continue;
            tree.folders << path;
            walk(path, tree);
        }
    }
}

// The folder's own tree; nothing when it is not a folder (a link to one included). The folder
// that holds the library folder (with the database, the label list and the passcode store) is
// left out: hiding it would take away what every hidden item needs to come back.
Tree listTree(const QString& root)
{
    Tree tree;
    tree.root = root;
    if (!FileSystem::isDirectory(root))
        return tree;
    // Compared without links in the way: by canonical path here, by device and inode below.
    if (HidingSteps::inSupportFolder(root))
        return tree;
    const QString kept = HidingSteps::supportFolder();
    if (!kept.isEmpty())
        tree.kept = FileSystem::identity(kept);
    walk(root, tree);
    return tree;
}

QString folderText(const QUrl& folder)
{
    return FileSystem::withoutTrailingSlash(HideService::handleURLToString(folder));
}

// Whether any of the files is listed: one read of the listed digests, not one query per file.
// None when no digest or answer could be had: "not listed" would then be a guess.
std::optional<bool> anyListed(const std::shared_ptr<HideTable>& table, const QStringList& files,
                              const QString& password)
{
    if (!table || files.isEmpty())
        return false;
    const std::optional<QStringList> digests = table->pathDigests(files, password);
    if (!digests)
        return std::nullopt;
    const auto rows = table->trySearchKey(HideTable::selectStatement(QStringLiteral("\"isShow\" = 1")));
    if (!rows)
        return std::nullopt;
    QSet<QString> listed;
    for (const auto& row : *rows)
        listed.insert(row->MD5());
    return std::any_of(digests->begin(), digests->end(),
                       [&](const QString& digest) { return listed.contains(digest); });
}

// After the files that were hidden are gone: the ".DS_Store" files, then the folders left
// empty, deepest first, the root last. Whatever else is there stays, and so do the folders
// holding it. False when a folder left empty could not be removed.
bool removeLeftovers(const Tree& tree)
{
    for (const QString& file : tree.dsStores)
        (void)FileSystem::removeFile(file); // one that stays keeps its folder
    auto removed = [](const QString& folder) {
        const int error = FileSystem::removeDirectory(folder);
        return error == 0 || error == ENOTEMPTY || error == EEXIST || error == ENOENT;
    };
    bool ok = true;
    for (auto folder = tree.folders.crbegin(); folder != tree.folders.crend(); ++folder)
        ok = removed(*folder) && ok;
    return removed(tree.root) && ok;
}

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

// Each file's transfer skips its own syncs; the copy is bound to its row by the sealed origin.
FileTransfer::Options deferred(const QString& sealedOrigin, bool makeFolders = false)
{
    FileTransfer::Options options;
    options.sync = FileTransfer::Sync::Deferred;
    options.itemID = FileTransfer::itemID(sealedOrigin);
    options.makeFolders = makeFolders;
    return options;
}

// Hiding a tree ------------------------------------------------------------------------------

// One call, shared by the completions of its files; touched only inside the sync queue.
struct TreeHide {
    std::shared_ptr<HideTable> table;
    Tree tree;
    QString copyRoot; // the encrypted root folder in the library
    QString folderMD5;
    QHash<QString, QString> digests; // each file's path digest
    QHash<QString, QString> origins; // each file's sealed path, which its copy is bound to
    QString type;
    QString label; // its digest
    bool status = true;
    QString password;
    FolderHiding::Finish finish;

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
    call(op.finish, false, hideInterrupted);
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
        return call(op.finish, true, QString());
    }
    bool removedAll = true;
    for (const TreeHide::Hidden& hidden : op.hidden)
        removedAll = HidingSteps::removeOriginal(hidden.source, hidden.copied, FolderSync::Later) && removedAll;
    const bool leftoversGone = removedAll && removeLeftovers(op.tree);
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(op.tree.root));
    if (!removedAll)
        return call(op.finish, false, HidingSteps::removeOriginFail);
    if (!leftoversGone)
        return call(op.finish, false, removeFolderFail);
    call(op.finish, true, QString());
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

void hideTree(const std::shared_ptr<HideTable>& table, Tree tree, const QString& type, const QString& label,
              bool status, const QString& password, const FolderHiding::Progress& progress,
              const FolderHiding::Finish& finish)
{
    const QString name = FileSystem::lastComponent(tree.root);
    if (tree.root.isEmpty() || name.isEmpty() || !encryptedName(name, password))
        return call(finish, false, rootNameFail);
    if (tree.files.isEmpty())
        return call(finish, false, noFile);
    // Made before anything is copied: a tree whose rows can't be written is not touched.
    const std::optional<QString> labelDigest = table ? table->labelDigest(label, password) : std::nullopt;
    const std::optional<QString> folderDigest = table ? table->pathDigest(tree.root, password) : std::nullopt;
    const std::optional<QStringList> fileDigests = table ? table->pathDigests(tree.files, password) : std::nullopt;
    if (!labelDigest || !folderDigest || !fileDigests)
        return call(finish, false, HidingSteps::insertFail);

    // Never shared with another tree, so a rollback can't take anybody else's copies: a name
    // already there gets a fresh one (the encryption draws a new nonce each time).
    const std::optional<QString> copyRoot = HidingSteps::makeLibraryFolder(
        [&] { return encryptedName(name, password).value_or(QString()); }, FolderSync::Later);
    if (!copyRoot)
        return call(finish, false, rootFolderFail);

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
            return call(finish, false, HidingSteps::insertFail);
        }
        state->origins.insert(file, *sealed);
    }
    state->type = type;
    state->label = *labelDigest;
    state->status = status;
    state->password = password;
    state->finish = finish;

    const QUrl copyRootURL = QUrl::fromLocalFile(*copyRoot);
    for (const QString& source : state->tree.files) {
        // Each copy is made before the next number is drawn, so the draws never collide.
        const QString copy = *copyRoot + QLatin1Char('/') + QString::number(HideService::getRandomNumber(copyRootURL));
        FileTransfer::run(
            Direction::Hide, copy, source, password, progress,
            [state, source, copy](const Outcome& outcome) {
                HideService::syncQueue().sync([&] { fileHidden(*state, source, copy, outcome); });
            },
            deferred(state->origins.value(source)));
    }
}

// Restoring and hiding a tree again -------------------------------------------------------------

// One call, shared by the completions of its files; touched only inside the sync queue (the
// started count is written on the caller's thread before `loopEnded` is set inside it).
struct TreeChange {
    std::shared_ptr<HideTable> table;
    bool restoring = true;
    QString password;
    FolderHiding::Finish finish;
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
    call(op.finish, false, changeFail);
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
        return call(op.finish, false, removeFileFail);
    call(op.finish, op.success, op.success ? QString() : changeFail);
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
            (void)FileSystem::removeFile(changed.copy);
    }
    for (const TreeChange::Changed& late : op.late)
        (void)FileSystem::removeFile(late.copy); // its row was never changed
    call(op.finish, false, changeFail);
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
        return call(op.finish, false, removeFileFail);
    const std::optional<QString> root =
        op.firstRow ? HideService::decryptString(op.firstRow->rootFolderPath(), op.password) : std::nullopt;
    if (!root || root->isEmpty())
        return call(op.finish, false, rootPathFail);
    const Tree tree = listTree(FileSystem::withoutTrailingSlash(*root));
    const bool leftoversGone = removeLeftovers(tree);
    // A removal lost to a crash brings the file back beside its copy: nothing is lost.
    (void)FileSystem::syncFileSystem(FileSystem::parentPath(tree.root));
    if (!leftoversGone)
        return call(op.finish, false, removeFolderFail);
    call(op.finish, true, QString());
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

// `treeRows` are the rows of one tree; a missing one fails the change.
void changeTree(const std::shared_ptr<HideTable>& table, const FolderHiding::Rows& treeRows, bool restoring,
                const QString& password, const FolderHiding::Progress& progress, const FolderHiding::Finish& finish)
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
        return call(finish, true, QString());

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
                              deferred(row->originPath(), true));
        else
            FileTransfer::run(Direction::Hide, *copy, *origin, password, progress, report,
                              deferred(row->originPath()));
    }

    HideService::syncQueue().sync([&] {
        state->loopEnded = true;
        if (state->started != targets)
            state->success = false;
        if (state->finished == state->started)
            completeChange(*state);
    });
}

} // namespace

void FolderHiding::hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder,
                                 const QString& type, const QString& label, bool status, const QString& password,
                                 const Progress& progress, const Finish& finish)
{
    if (password.isEmpty())
        return call(finish, false, HidingSteps::passwordEmpty);
    const QString root = folderText(folder);
    if (root.isEmpty())
        return call(finish, false, HidingSteps::pathNotUtf8);
    Tree tree = listTree(root);
    const std::optional<bool> listed = anyListed(hideTable, tree.files, password);
    if (!listed)
        return call(finish, false, HidingSteps::insertFail);
    if (*listed)
        return call(finish, false, HidingSteps::alreadyListed);
    hideTree(hideTable, std::move(tree), type, label, status, password, progress, finish);
}

bool FolderHiding::checkFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder,
                               const QString& password)
{
    const QString root = folderText(folder);
    return root.isEmpty() || !anyListed(hideTable, listTree(root).files, password).value_or(true);
}

void FolderHiding::hideNFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& type,
                               const QString& label, bool status, const QString& password, const Progress& progress,
                               const Finish& finish)
{
    const QString root = folderText(folder);
    hideTree(hideTable, root.isEmpty() ? Tree() : listTree(root), type, label, status, password, progress, finish);
}

QString FolderHiding::handlePathCompont(const QString& str)
{
    QString name = str;
    return name.replace(QLatin1Char('/'), QLatin1Char('~'));
}

void FolderHiding::changeFolderStatuss(const std::shared_ptr<HideTable>& hideTable,
                                       const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                       const Progress& progress, const Finish& finish)
{
    if (!hideRow || hideRow->children.isEmpty())
        return call(finish, false, noFile);
    if (password.isEmpty())
        return call(finish, false, HidingSteps::passwordEmpty);
    const CheckState checked = getChildrenCheckStatus(hideRow);
    const bool restoring = checked == CheckState::On || (checked == CheckState::Mixed && hideRow->status);
    Rows rows;
    for (const auto& child : hideRow->children)
        rows << (child ? child->hideInfo : nullptr);
    changeTree(hideTable, rows, restoring, password, progress, finish);
}

void FolderHiding::restoreRows(const std::shared_ptr<HideTable>& hideTable, const Rows& rows, const QString& password,
                               const Progress& progress, const Finish& finish)
{
    if (rows.isEmpty())
        return call(finish, false, noFile);
    if (password.isEmpty())
        return call(finish, false, HidingSteps::passwordEmpty);
    changeTree(hideTable, rows, true, password, progress, finish);
}

CheckState FolderHiding::getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel)
{
    if (!detailModel)
        return CheckState::Off;
    return FileCategory::getCheckStauts(detailModel->children);
}

bool FolderHiding::createFolder(const QUrl& urls)
{
    const QString file = HideService::handleURLToString(urls);
    if (!QDir::isAbsolutePath(file))
        return false;
    const QString folder = FileSystem::parentPath(file);
    return FileSystem::exists(folder) || FileSystem::makePath(folder, 0700) == 0;
}

} // namespace Zovo
