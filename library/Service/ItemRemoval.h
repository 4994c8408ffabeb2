#pragma once

#include "Model/Result.h"
#include "Service/EngineCallbacks.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace Zovo {

class DetailInfo;
class HideTable;

// Taking items off the list, and the size of a folder. HideService's operations of the same
// names forward here.
//
// An item leaves the lists when its row's isShow is cleared, on the very row object the caller
// holds; rows are never deleted. A row that says hidden, in the object or in the database as
// committed when the write starts (read from it, not from the table's cache), is never taken off
// the list: its encrypted copy would be out of reach for good. Hidden items are first restored to where they
// came from, through the engine's own restore (FileHiding, FolderHiding), and taken off only
// once that succeeded; an item that fails stays listed, its state telling where its file is.
// Thread-safety: as HideService's threading contract; removeNoHideItem writes inside
// HideService::syncQueue().
class ItemRemoval {
public:
    ItemRemoval() = delete;

    // Takes the shown entries' rows off the list (a folder entry: each of its files' rows).
    // (true, "") when every entry was taken off; else (false, ""), the reason printed to the
    // console: "table Error" without a table, "counting not right" when an entry was hidden,
    // had no row, held a hidden file or was refused by the table. What could be taken off is.
    [[nodiscard]] static Result removeNoHideItem(const std::shared_ptr<HideTable>& table,
                                                 const QList<std::shared_ptr<DetailInfo>>& detailModel);

    // Takes every item filed under the label off the list: the shown ones at once, then each
    // entry holding a hidden file in turn, restored and taken off. Blocks until the last one
    // has ended and calls finish exactly once, on the calling thread before returning, holding
    // no engine queue: (true, ""), or (false, "removeNoHideItem: " or "removeHideItem: " followed
    // by the failed step's message; a label without hidden items gives the shown part's result
    // as it is). Must not be called from a thread that holds an engine queue (a finish
    // callback, say): the restores report on other threads through those queues.
    static void deleteLabelFiles(const QString& label, const std::shared_ptr<HideTable>& table, const QString& password,
                                 const Progress& progress, const Finish& finish);

    // Restores one entry's hidden files to where they came from and takes the entry off the
    // list. finish exactly once: (true, ""), or (false, "some file recovery error(some file had
    // recovery)") with the entry still listed. Of a folder, the files that came back stay back
    // (their rows say shown) and those that failed stay hidden. finish may come from inside
    // HideService::syncQueue().
    static void removeHideItem(const std::shared_ptr<HideTable>& table, const std::shared_ptr<DetailInfo>& detailModel,
                               const QString& password, const Progress& progress, const Finish& finish);

    // Bytes of the regular files below a folder (or a link to one), hidden ones included; links
    // inside are not followed and what can't be read counts 0. 0 for anything but a folder.
    static qint64 getFolderSize(const QUrl& url);
};

} // namespace Zovo
