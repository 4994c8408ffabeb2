#pragma once

#include "Service/EngineCallbacks.h"

#include <QString>

#include <memory>

namespace Zovo {

class HideTable;
class HideTableRowInfo;

// Hiding one file into a slot of the library folder, restoring it to where it came from and
// hiding it again. HideService's operations of the same names forward here.
//
// Files are plain path texts (FileURL::path of the caller's URL; "" when that did not decode).
// Every operation calls finish exactly once. Completion steps (row writes, removals) run inside
// HideService::syncQueue(), and finish is called while that queue is held. The user's file is
// removed only after its encrypted copy is durable and its row committed, and only while it is
// still the very file that was copied; a restore never replaces anything at the origin.
// Thread-safety: as HideService's threading contract.
class FileHiding {
public:
    FileHiding() = delete;

    // status false records the row as shown: the file then stays where it is.
    static void hideNewFile(const std::shared_ptr<HideTable>& hideTable, const QString& file, const QString& type,
                            const QString& label, bool status, const QString& password, const Progress& progress,
                            const Finish& finish);
    // True when no listed row has the file's path digest (keyed by the password); false also when
    // that can't be told, as with an empty password.
    static bool checkFile(const std::shared_ptr<HideTable>& hideTable, const QString& file, const QString& password);
    // The hiding proper, after the duplicate test.
    static void hideNFile(const std::shared_ptr<HideTable>& hideTable, const QString& origin, const QString& type,
                          const QString& label, bool status, const QString& password, const Progress& progress,
                          const Finish& finish);

    // Restores a hidden row's file, or hides a restored one again; flips hideRow's state in place.
    static void changeFileStatuss(const std::shared_ptr<HideTable>& hideTable,
                                  const std::shared_ptr<HideTableRowInfo>& hideRow, const QString& password,
                                  const Progress& progress, const Finish& finish);

    // The decimal text stored as a row's fileID: a 64-bit hash of the file's device and inode.
    static QString fileID(std::uint64_t device, std::uint64_t inode);
};

} // namespace Zovo
