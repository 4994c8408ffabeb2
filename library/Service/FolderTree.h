#pragma once

#include "Platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Zovo {

// What a folder holds, found by one walk: the files a folder hide takes, and what goes with the
// emptied folders once they are gone.
// Thread-safety: a plain value; one thread at a time.
struct FolderTree {
    QString root;                     // without a trailing "/"
    QStringList files;                // regular files to hide, each folder's entries in name order, depth first
    QStringList dsStores;             // regular files named ".DS_Store"
    QStringList folders;              // every folder below root, each before what it holds
    std::optional<FileIdentity> kept; // the folder holding the library, never walked
    bool holdsLibrary = false;        // the folder is in that folder, or that folder is in it

    // The folder's own tree; nothing when it is not a folder (a link to one included). The folder
    // that holds the library folder (with the database, the label list and the passcode store) is
    // left out: hiding it would take away what every hidden item needs to come back.
    static FolderTree list(const QString& root);

    // After the files that were hidden are gone: the ".DS_Store" files, then the folders left
    // empty, deepest first, the root last. Whatever else is there stays, and so do the folders
    // holding it. False when a folder left empty could not be removed.
    [[nodiscard]] bool removeLeftovers() const;
};

} // namespace Zovo
