#pragma once

#include "Service/FolderHiding.h"

#include <QString>

#include <memory>

namespace Zovo {

class HideTable;

// Restoring the hidden files of one tree's rows, or hiding the shown ones again: FolderHiding's
// change operations. A restore keeps what came back when some file fails; hiding again is all or
// nothing.
// Thread-safety: may be called from any thread, several calls at once, but never from inside
// HideService's sync or progress queue: the call copies on a few threads that may need the
// progress queue, then enters the sync queue, from inside which finish is called.
class FolderChange {
public:
    FolderChange() = delete;

    // `treeRows` are the rows of one tree; a missing one fails the change. Only the rows not yet
    // in the wanted state are acted on.
    static void changeTree(const std::shared_ptr<HideTable>& table, const FolderHiding::Rows& treeRows, bool restoring,
                           const QString& password, const Progress& progress, const Finish& finish);
};

} // namespace Zovo
