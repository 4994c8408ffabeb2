/*
 * Checks a request about a folder tree, gathers the files concerned, and hands the work to
 * FolderHide (a first hiding) or FolderChange (restoring and hiding again). Refusals found here go
 * to finish through HidingSteps::report before either of them is called. A first hiding walks the
 * disk with FolderTree::list, while later changes start from the rows the entry already carries.
 * anyListed is the duplicate test behind both hideNewFolder, which refuses on it, and checkFolder,
 * which merely answers.
 */
#include "Service/FolderHiding.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Service/FileCategory.h"
#include "Service/FolderChange.h"
#include "Service/FolderHide.h"
#include "Service/FolderTree.h"
#include "Service/HidingSteps.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <optional>

namespace Zovo {

namespace {

// Whether any of the files is listed: one read of the listed digests, not one query per file.
// None when no digest or answer could be had: "not listed" would then be a guess.
[[nodiscard]] std::optional<bool> anyListed(const std::shared_ptr<HideTable>& table, const QStringList& files,
                                            const QString& password)
{
    // A missing table or a tree without files counts as not listed: checkFolder then answers true
    // and hideNewFolder goes on to hideTree.
    if (!table || files.isEmpty())
        return false;
    const std::optional<QStringList> digests = table->pathDigests(files, password);
    if (!digests)
        return std::nullopt;
    const auto rows = table->listedRows();
    if (!rows)
        return std::nullopt;
    // The set keeps lookups cheap: 1000 files against 5000 rows take 5000 inserts and at most 1000
    // lookups, not up to 5 million comparisons.
    QSet<QString> listed;
    for (const auto& row : *rows)
        listed.insert(row->MD5());
    return std::any_of(digests->begin(), digests->end(),
                       [&](const QString& digest) { return listed.contains(digest); });
}

} // namespace

void FolderHiding::hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder,
                                 const QString& type, const QString& label, bool status, const QString& password,
                                 const Progress& progress, const Finish& finish)
{
    if (password.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::passwordEmpty);
    const QString root = FileSystem::withoutTrailingSlash(folder);
    if (root.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::pathNotUtf8);
    // Walked once: the list tested for duplicates is the one moved to hideTree, so a file that
    // appears in between is not taken untested.
    FolderTree tree = FolderTree::list(root);
    const std::optional<bool> listed = anyListed(hideTable, tree.files, password);
    if (!listed)
        return HidingSteps::report(finish, false, HidingSteps::insertFail);
    // One listed file is enough to refuse the whole tree.
    if (*listed)
        return HidingSteps::report(finish, false, HidingSteps::alreadyListed);
    FolderHide::hideTree(hideTable, std::move(tree), type, label, status, password, progress, finish);
}

bool FolderHiding::checkFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder,
                               const QString& password)
{
    const QString root = FileSystem::withoutTrailingSlash(folder);
    // An unknown answer becomes "listed" through value_or(true), so the result is false. An empty
    // path has no files to be listed and gives true.
    return root.isEmpty() || !anyListed(hideTable, FolderTree::list(root).files, password).value_or(true);
}

void FolderHiding::hideNFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder, const QString& type,
                               const QString& label, bool status, const QString& password, const Progress& progress,
                               const Finish& finish)
{
    const QString root = FileSystem::withoutTrailingSlash(folder);
    FolderHide::hideTree(hideTable, root.isEmpty() ? FolderTree() : FolderTree::list(root), type, label, status,
                         password, progress, finish);
}

QString FolderHiding::handlePathCompont(const QString& str)
{
    QString name = str;
    // Works on a copy, as replace changes its string in place. "ab/c=" becomes "ab~c="; "~" is no
    // Base64 character, so different texts keep different names.
    return name.replace(QLatin1Char('/'), QLatin1Char('~'));
}

void FolderHiding::changeFolderStatuss(const std::shared_ptr<HideTable>& hideTable,
                                       const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                       const Progress& progress, const Finish& finish)
{
    if (!hideRow || hideRow->children.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::noFile);
    if (password.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::passwordEmpty);
    const CheckState checked = getChildrenCheckStatus(hideRow);
    // With two of three children hidden the state is Mixed and the entry's own status decides:
    // true restores those two, false hides the third.
    const bool restoring = checked == CheckState::On || (checked == CheckState::Mixed && hideRow->status);
    Rows rows;
    // A null child adds a null row, so changeTree has to accept null entries.
    for (const auto& child : hideRow->children)
        rows << (child ? child->hideInfo : nullptr);
    FolderChange::changeTree(hideTable, rows, restoring, password, progress, finish);
}

void FolderHiding::restoreRows(const std::shared_ptr<HideTable>& hideTable, const Rows& rows, const QString& password,
                               const Progress& progress, const Finish& finish)
{
    if (rows.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::noFile);
    if (password.isEmpty())
        return HidingSteps::report(finish, false, HidingSteps::passwordEmpty);
    // The direction is fixed to restoring, whatever the rows' state; changeTree leaves out those
    // already shown.
    FolderChange::changeTree(hideTable, rows, true, password, progress, finish);
}

CheckState FolderHiding::getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel)
{
    if (!detailModel)
        return CheckState::Off;
    return FileCategory::getCheckStauts(detailModel->children);
}

bool FolderHiding::createFolder(const QString& file)
{
    // A relative path would be resolved against the process's current folder, so it is refused.
    if (!QDir::isAbsolutePath(file))
        return false;
    const QString folder = FileSystem::parentPath(file);
    return FileSystem::exists(folder) || FileSystem::makePath(folder, 0700) == 0;
}

} // namespace Zovo
