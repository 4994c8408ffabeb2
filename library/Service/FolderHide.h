#pragma once

#include "Service/FolderHiding.h"
#include "Service/FolderTree.h"

#include <QString>

#include <memory>

namespace Zovo {

class HideTable;

// Hiding a walked tree into a new folder of the library: FolderHiding's hide operations, after
// their duplicate test. A file that can't be hidden for what it is (not allowed to be read, with
// other names, changed while it was hidden, too deep) stays where it is, with the folders holding
// it, and finish names it (TreeReport): (true, report) when the rest was hidden, (false, report)
// when nothing was. Otherwise all or nothing: when any file fails, no row is written, the folder
// with every copy goes, and the user's files stay.
// Thread-safety: may be called from any thread, several calls at once, but never from inside
// HideService's sync or progress queue: the call copies on a few threads that may need the
// progress queue, then enters the sync queue, from inside which finish is called.
class FolderHide {
public:
    FolderHide() = delete;

    // status false records the rows as shown: the files then stay where they are.
    static void hideTree(const std::shared_ptr<HideTable>& table, FolderTree tree, const QString& type,
                         const QString& label, bool status, const QString& password, const Progress& progress,
                         const Finish& finish);
};

} // namespace Zovo
