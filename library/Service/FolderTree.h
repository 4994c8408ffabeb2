#pragma once

#include "Platform/FileSystem.h"
#include "Service/TreeReport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Zovo {

// What a folder holds, found by one walk: the files a folder hide takes, and what goes with the
// emptied folders once they are gone.
// Thread-safety: a plain value; one thread at a time.
struct FolderTree {
    QString root;         // without a trailing "/"
    QStringList files;    // regular files to hide, each folder's entries in name order, depth first
    QStringList dsStores; // regular files named ".DS_Store"
    QStringList folders;  // every folder below root that could be read, each before what it holds
    // Files and folders below root that stay whatever happens, with why: folders that can't be
    // read (with all they hold) and files or folders whose paths are too long to be used.
    QList<TreeReport::Entry> stayed;
    std::optional<FileIdentity> kept; // the folder holding the library, never walked
    bool holdsLibrary = false;        // the folder is in that folder, or that folder is in it

    // The folder's own tree; nothing when it is not a folder (a link to one included). The folder
    // that holds the library folder (with the database, the label list and the passcode store) is
    // left out: hiding it would take away what every hidden item needs to come back.
    static FolderTree list(const QString& root);

    // After the files that were hidden are gone: the ".DS_Store" files, then the folders left
    // empty, deepest first, the root last. Whatever else is there stays, and so do the folders
    // holding it. False only when a folder that is empty could not be removed.
    [[nodiscard]] bool removeLeftovers() const;
};

} // namespace Zovo
