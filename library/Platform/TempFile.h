#pragma once

#include "Platform/File.h"
#include "Platform/FileSystem.h"

#include <QString>

#include <optional>

namespace Zovo {

// A new file under a temporary name (".zovo-tmp-<random>", created O_EXCL|O_NOFOLLOW) in a given
// folder. commit() makes it durable and puts it in place; until then the destructor removes it,
// so a failure anywhere leaves nothing behind. Functions returning int give 0 or an errno value.
// Thread-safety: one object per thread; separate objects may be used at once.
class TempFile {
public:
    static constexpr unsigned defaultMode = 0600;

    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    [[nodiscard]] int create(const QString& folder, unsigned mode = defaultMode);
    // A file without any name until it is committed, where the file system allows it, so that
    // not even a crash leaves a partial file behind; else the same as create(). Such a file
    // can't commitReplacing().
    [[nodiscard]] int createAnonymous(const QString& folder, unsigned mode = defaultMode);
    // The same in a folder opened by the caller (FileSystem::openFolder), which stays open until
    // the file is committed or gone; commit() then takes a name in that folder, not a path.
    [[nodiscard]] int createAnonymousIn(int folderFd, unsigned mode = defaultMode);

    int fd() const { return m_file.fd(); }
    File& file() { return m_file; }
    const QString& path() const { return m_path; }

    // fsync, close, rename to finalPath without replacing anything (EEXIST), fsync the folder.
    // If the folder can't be synced the file is taken back out of finalPath.
    [[nodiscard]] int commit(const QString& finalPath);
    // The same without either fsync: for files made durable later, all together, by one
    // FileSystem::syncFileSystem before anything relies on them. Where that call can't promise
    // durability, this is commit().
    [[nodiscard]] int commitUnsynced(const QString& finalPath);
    // The same, but atomically replacing what is at finalPath (small stores rewritten whole).
    // If the folder can't be synced the error is returned with the new file already in place.
    [[nodiscard]] int commitReplacing(const QString& finalPath);
    // Closes and removes the temporary file now.
    void discard();

    // Whether a file can be made in the open folder and put in place there as createAnonymousIn()
    // and commit() do it: 0, else the errno that stops them. Leaves nothing behind. Where the
    // file system makes nameless files it is not given a name: a crash would leave that name in
    // the folder, and every file system that makes nameless files names them by linking, as
    // commit() does.
    [[nodiscard]] static int probeIn(int folderFd);

private:
    [[nodiscard]] int finish(const QString& finalPath, bool replace, bool sync);
    [[nodiscard]] int place(const QString& finalPath, bool replace);

    [[nodiscard]] int create(const QString& folder, int folderFd, unsigned mode);
    static QString temporaryName();

    File m_file;
    QString m_path; // empty for an anonymous file; a name in m_folderFd when that is open
    bool m_anonymous = false;
    int m_folderFd = -1; // the caller's, never closed here
};

} // namespace Zovo
