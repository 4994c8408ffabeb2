#pragma once

#include "Model/CheckState.h"
#include "Service/EngineCallbacks.h"

#include <QList>
#include <QString>

#include <memory>

namespace Zovo {

class DetailInfo;
class HideTable;
class HideTableRowInfo;

// Hiding a whole folder tree into one folder of the library, restoring it file by file and
// hiding it again. HideService's operations of the same names forward here.
//
// A tree's files, from every depth, lie side by side in its encrypted root folder (the folder's
// encrypted name, made fit for a file name), each under a number; one row per file records where
// it came from. Regular files are hidden. Files named ".DS_Store" are not, and go with the emptied
// folders; links, other special files, names that are not UTF-8 and the folder that holds the
// library are not hidden either, and stay. So do files and folders that can't be read, files with
// other names (hard links), paths too long to use and files that change while they are hidden;
// finish names those (TreeReport), with (true, report) when the rest was hidden.
//
// Folders and files are plain path texts (FileURL::path of the caller's URL; "" when that did not
// decode). Every operation calls finish exactly once, also when it refuses or finds nothing to do,
// and before it returns: the files are transferred on a few threads at once
// (FileTransfer::runNow; progress comes only from the large ones, one at a time), then the
// completion steps run on the caller's thread inside HideService::syncQueue() (row writes also
// inside writeQueue()), and finish is called while syncQueue() is held. Each file's transfer skips
// its own fsyncs; one sync of the file systems concerned comes before a tree's rows are written in
// one synced transaction, and both before anything is removed, so the user's files go only once
// every copy is durable and every row committed, and copies in the library go only once the
// restored files are. The removals then run on a few threads too.
// Thread-safety: as HideService's threading contract.
class FolderHiding {
public:
    FolderHiding() = delete;

    using Rows = QList<std::shared_ptr<HideTableRowInfo>>;

    // status false records the rows as shown: the files then stay where they are.
    static void hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder, const QString& type,
                              const QString& label, bool status, const QString& password, const Progress& progress,
                              const Finish& finish);
    // True when no file of the tree is listed (path digests keyed by the password); false when
    // that can't be told.
    static bool checkFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder,
                            const QString& password);
    // The hiding proper, after the duplicate test.
    static void hideNFolder(const std::shared_ptr<HideTable>& hideTable, const QString& folder, const QString& type,
                            const QString& label, bool status, const QString& password, const Progress& progress,
                            const Finish& finish);
    // Encrypted text as a file name: every "/" (of the Base64 alphabet) becomes "~".
    static QString handlePathCompont(const QString& str);

    // Restores a folder entry's tree when its files are hidden, hides it again when they are
    // shown. A mixed entry goes the way its switch shows: restored when the entry says hidden,
    // else hidden; either way only the files not yet in the wanted state are acted on. Flips the
    // rows' state in place. A restore keeps what came back when some file fails (the tree is then
    // partly hidden); hiding again is all or nothing.
    static void changeFolderStatuss(const std::shared_ptr<HideTable>& hideTable,
                                    const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                    const Progress& progress, const Finish& finish);
    // Restores the hidden ones of these rows of one tree, as changeFolderStatuss does.
    static void restoreRows(const std::shared_ptr<HideTable>& hideTable, const Rows& rows, const QString& password,
                            const Progress& progress, const Finish& finish);
    // Off when no child is hidden (or there is none), On when every child is, else Mixed; from
    // the children's status as the list was built.
    static CheckState getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel);
    // Makes sure the folder that is to hold the file exists, creating missing folders
    // (owner-only). False when it can't be made.
    [[nodiscard]] static bool createFolder(const QString& file);
};

} // namespace Zovo
