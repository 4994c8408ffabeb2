#pragma once

#include "Service/FolderHiding.h"
#include "Service/FolderTree.h"

#include <QString>

#include <memory>

namespace Zovo {

class HideTable;

// Hiding a walked tree into a new folder of the library: FolderHiding's hide operations, after
// their duplicate test. All or nothing: when any file fails, the rows written say shown again and
// the folder with every copy goes, and the user's files stay.
// Thread-safety: as HideService's threading contract; a call's own state is touched only inside
// HideService::syncQueue().
class FolderHide {
public:
    FolderHide() = delete;

    // status false records the rows as shown: the files then stay where they are.
    static void hideTree(const std::shared_ptr<HideTable>& table, FolderTree tree, const QString& type,
                         const QString& label, bool status, const QString& password, const Progress& progress,
                         const Finish& finish);
};

} // namespace Zovo
