#pragma once

#include <QString>

namespace Zovo {

// The private folder that holds the encrypted copies: a folder per slot or per hidden tree with
// the copies in it, and for a while the temporary files of transfers under way.
// Thread-safety: stateless; safe from any thread.
class LibraryFolder {
public:
    LibraryFolder() = delete;

    // Creates the folder, owner-only, with any missing parents, unless something is there.
    static void create(const QString& path);
    // Whether it holds an encrypted copy: a file in a slot or a tree's folder (or in the folder
    // itself), what interrupted transfers leave aside. False for "" and for a folder that can't
    // be listed.
    static bool holdsCopies(const QString& path);
};

} // namespace Zovo
