#include "Service/ItemRemoval.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileHiding.h"
#include "Service/FolderHiding.h"
#include "Service/HideService.h"
#include "Service/HidingSteps.h"
#include "Service/MessageKey.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <functional>
#include <latch>
#include <optional>
#include <vector>

namespace Zovo {

namespace {

using Rows = QList<std::shared_ptr<HideTableRowInfo>>;

using namespace MessageKey;

// Every row write of the engine happens inside the sync queue; taking rows off the list there
// too means no restore or hide can change a row between the test below and the write. Inside an
// engine completion the queue is held already.
template <class F>
decltype(auto) inSyncQueue(F&& fn)
{
    SerialQueue& queue = HideService::syncQueue();
    if (queue.heldByCurrentThread())
        return std::invoke(std::forward<F>(fn));
    return queue.sync(std::forward<F>(fn));
}

// The rows as committed in the database when the writes start, not as cached: the cache and the
// objects may be older than a hide that came since (one the cache never saw, from another
// writer of the file).
[[nodiscard]] std::optional<HideTable::TableData> storedRows(HideTable& table, const Rows& rows)
{
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        if (row)
            ids << row->id();
    }
    return table.storedRows(ids);
}

// Takes one row off the list; inside the sync queue. Refused for a missing row and for a row
// hidden by its object or by the table (`stored`: storedRows as the write starts): writing it
// would unlist a hidden file. A refused write leaves the object as it was.
[[nodiscard]] bool unlist(HideTable& table, const HideTable::TableData& stored,
                          const std::shared_ptr<HideTableRowInfo>& row)
{
    if (!row || row->state())
        return false;
    const std::shared_ptr<HideTableRowInfo> current = stored.value(row->id());
    if (current && current->state())
        return false;
    row->setIsShow(false);
    if (table.updateOrDelete(*row).ok)
        return true;
    row->setIsShow(true);
    return false;
}

[[nodiscard]] bool unlistAll(HideTable& table, const Rows& rows)
{
    return inSyncQueue([&] {
        const std::optional<HideTable::TableData> stored = storedRows(table, rows);
        if (!stored)
            return false;
        bool all = true;
        for (const auto& row : rows)
            all = unlist(table, *stored, row) && all;
        return all;
    });
}

void takeOff(const std::shared_ptr<HideTable>& table, const Rows& rows, const Finish& finish)
{
    const bool all = unlistAll(*table, rows);
    HidingSteps::report(finish, all, all ? QString() : recoveryFail);
}

bool isHiddenRow(const std::shared_ptr<HideTableRowInfo>& row)
{
    return row && row->state();
}

// Whether an entry has a file to bring back before it can go: a folder entry that says shown
// may still hold files hidden again one by one.
bool holdsHidden(const DetailInfo& entry)
{
    if (entry.status || isHiddenRow(entry.hideInfo))
        return true;
    return std::any_of(entry.children.begin(), entry.children.end(),
                       [](const std::shared_ptr<DetailInfo>& child) { return child && isHiddenRow(child->hideInfo); });
}

void removeHiddenFile(const std::shared_ptr<HideTable>& table, const std::shared_ptr<HideTableRowInfo>& row,
                      const QString& password, const Progress& progress, const Finish& finish)
{
    if (!row)
        return HidingSteps::report(finish, false, recoveryFail);
    if (!row->state())
        return takeOff(table, {row}, finish);
    FileHiding::changeFileStatuss(table, row, password, progress, [table, row, finish](bool ok, const QString&) {
        if (!ok)
            return HidingSteps::report(finish, false, recoveryFail);
        takeOff(table, {row}, finish);
    });
}

void removeHiddenFolder(const std::shared_ptr<HideTable>& table, const DetailInfo& folder, const QString& password,
                        const Progress& progress, const Finish& finish)
{
    Rows rows;
    for (const auto& child : folder.children) {
        const std::shared_ptr<HideTableRowInfo> row = child ? child->hideInfo : nullptr;
        if (!row)
            return HidingSteps::report(finish, false, recoveryFail);
        rows << row;
    }
    if (std::none_of(rows.begin(), rows.end(), isHiddenRow))
        return takeOff(table, rows, finish);
    FolderHiding::restoreRows(table, rows, password, progress, [table, rows, finish](bool ok, const QString&) {
        if (!ok)
            return HidingSteps::report(finish, false, recoveryFail);
        takeOff(table, rows, finish);
    });
}

} // namespace

Result ItemRemoval::removeNoHideItem(const std::shared_ptr<HideTable>& table,
                                     const QList<std::shared_ptr<DetailInfo>>& detailModel)
{
    if (!table) {
        qWarning("table Error");
        return {false, QString()};
    }
    const qsizetype handled = inSyncQueue([&] {
        Rows rows;
        for (const auto& entry : detailModel) {
            if (entry)
                rows << entry->hideInfo;
            for (const auto& child : entry ? entry->children : QList<std::shared_ptr<DetailInfo>>())
                rows << (child ? child->hideInfo : nullptr);
        }
        const std::optional<HideTable::TableData> read = storedRows(*table, rows);
        if (!read)
            return qsizetype(0);
        const HideTable::TableData& stored = *read;
        qsizetype count = 0;
        for (const auto& entry : detailModel) {
            if (!entry || entry->status)
                continue;
            if (entry->children.isEmpty()) {
                count += unlist(*table, stored, entry->hideInfo);
                continue;
            }
            bool all = true;
            for (const auto& child : entry->children)
                all = unlist(*table, stored, child ? child->hideInfo : nullptr) && all;
            count += all;
        }
        return count;
    });
    if (handled == detailModel.size())
        return Result::success();
    qWarning("counting not right");
    return {false, QString()};
}

void ItemRemoval::deleteLabelFiles(const QString& label, const std::shared_ptr<HideTable>& table,
                                   const QString& password, const Progress& progress, const Finish& finish)
{
    if (!table) {
        const Result shown = removeNoHideItem(table, {});
        return HidingSteps::report(finish, false, shownStep + shown.message);
    }
    const QList<std::shared_ptr<DetailInfo>> entries = table->getDetailInfoByLabel(label, password, false);
    if (entries.isEmpty())
        return HidingSteps::report(finish, true, QString());

    QList<std::shared_ptr<DetailInfo>> shown;
    QList<std::shared_ptr<DetailInfo>> hidden;
    for (const auto& entry : entries)
        (entry && holdsHidden(*entry) ? hidden : shown) << entry;

    const Result shownResult = removeNoHideItem(table, shown);
    if (hidden.isEmpty())
        return HidingSteps::report(finish, shownResult.ok, shownResult.message);

    // One entry at a time: a restore reports on a timer thread, or at once on this one when it
    // is refused, so the latch may be down before the wait begins.
    std::optional<QString> firstFailure;
    for (const auto& entry : hidden) {
        auto ended = std::make_shared<std::latch>(1);
        auto outcome = std::make_shared<Result>();
        removeHideItem(table, entry, password, progress, [ended, outcome](bool ok, const QString& message) {
            *outcome = {ok, message};
            ended->count_down();
        });
        ended->wait();
        if (!outcome->ok && !firstFailure)
            firstFailure = outcome->message;
    }

    if (!shownResult.ok)
        return HidingSteps::report(finish, false, shownStep + shownResult.message);
    if (firstFailure)
        return HidingSteps::report(finish, false, hiddenStep + *firstFailure);
    HidingSteps::report(finish, true, QString());
}

void ItemRemoval::removeHideItem(const std::shared_ptr<HideTable>& table,
                                 const std::shared_ptr<DetailInfo>& detailModel, const QString& password,
                                 const Progress& progress, const Finish& finish)
{
    if (!table || !detailModel)
        return HidingSteps::report(finish, false, recoveryFail);
    if (detailModel->isFolder)
        removeHiddenFolder(table, *detailModel, password, progress, finish);
    else
        removeHiddenFile(table, detailModel->hideInfo, password, progress, finish);
}

qint64 ItemRemoval::getFolderSize(const QUrl& url)
{
    if (!url.isLocalFile())
        return 0;
    const QString root = FileSystem::withoutTrailingSlash(url.toLocalFile());
    // The folder itself may be reached through a link, as the file manager shows it.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return 0;

    qint64 total = 0;
    std::vector<QString> folders{root};
    std::vector<DirectoryEntry> entries;
    while (!folders.empty()) {
        const QString folder = folders.back();
        folders.pop_back();
        entries.clear();
        if (FileSystem::listDirectory(folder, entries) != 0)
            continue; // unreadable: what it holds counts 0
        const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
        for (const DirectoryEntry& entry : entries) {
            if (!entry.exactName)
                continue; // no path text reaches it
            const QString path = prefix + entry.name;
            if (entry.type == DirectoryEntry::Type::Directory)
                folders.push_back(path);
            else if (entry.type == DirectoryEntry::Type::Regular)
                total += FileSystem::regularFileSize(path).value_or(0);
        }
    }
    return total;
}

} // namespace Zovo
