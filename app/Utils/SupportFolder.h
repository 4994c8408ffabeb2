#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Zovo {
class HideTable;
}

// The application's own data folder (the generic data location followed by the bundle
// identifier) and the preview scratch folder inside it. Every path the application builds
// there starts from path().
//
// Removals of the scratch folder are counted (scratchGeneration). Whoever makes a file there
// does it inside withScratch() for the count it started from, so a removal never races a file
// being made: a file made for an earlier count is never kept, and nothing is made there for a
// count a removal has passed.
//
// Thread-safety: all members may be called from any thread; create() and removeScratch() touch
// the file system and belong on the UI thread's start-up and shutdown paths.
class SupportFolder {
public:
    SupportFolder() = delete;

    // Empty when the system names no data location (no home folder).
    static QString path();
    // Creates the folder, readable by the user alone (0700); an existing one is narrowed to
    // 0700. False when it can't be made or isn't a folder.
    static bool create();

    // The process's one table object, over the database in this folder and the library folder
    // ".Zovo" beside it; every screen that lists or changes items uses it.
    static std::shared_ptr<Zovo::HideTable> table();

    // Where previews put their decrypted scratch copy.
    static QString scratchPath();
    // Removes the scratch folder and everything in it, ignoring errors (it is often absent).
    // Never follows a link (FileSystem::removeTree): a link in its place, or among what earlier
    // runs left, is removed, not what it points to. Counts one removal, ending every scratch file
    // being made for an earlier count. The folder's name is free when it returns; its contents
    // are deleted on a worker (EngineBridge::pool), as are the folders an earlier run moved aside
    // and left to delete.
    static void removeScratch();
    // How many removals there have been.
    static quint64 scratchGeneration();
    // Runs fn(current) while no removal can start, `current` telling whether none has run since
    // `generation`. fn must be short (make, check or remove one file): a removal waits for it.
    static void withScratch(quint64 generation, const std::function<void(bool current)>& fn);
};
