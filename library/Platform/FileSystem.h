#pragma once

#include "Platform/Export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Zovo {

// What identifies one file on disk: compared before a user's original is removed, to be sure
// that it is still the very file that was copied.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::uint32_t mode = 0; // type and permission bits, as lstat gives them
    // The inode's change time: moved by every write, link and attribute change, and unlike the
    // modification time never set back by a program.
    std::int64_t ctimeNs = 0;
    std::uint64_t links = 0; // names the file has
    bool operator==(const FileIdentity&) const = default;
    bool sameInode(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// One entry of a folder, as listDirectory gives it.
struct DirectoryEntry {
    enum class Type { Regular, Directory, Other }; // Other: links, FIFOs, sockets, devices
    QString name;
    Type type = Type::Other;
    // The name is text that maps back to the very bytes on disk; an entry whose name is not
    // (bytes that are not UTF-8) could be neither stored nor found again by its text.
    bool exactName = true;
};

// A thin POSIX layer for what Qt can't do: exclusive creation, no-replace renames, fsync, lstat.
// Every call that touches the disk goes through FaultInjection first. Functions returning int
// give 0 on success, else an errno value; nothing throws. Paths are never followed through a
// final symbolic link unless stated.
// Thread-safety: stateless; safe from any thread (the fault seam takes its own lock).
class ZOVO_EXPORT FileSystem {
public:
    FileSystem() = delete;

    // Prefix of every temporary name we create; sweepTemporaryFiles removes what a crash left.
    static constexpr const char* temporaryPrefix = ".zovo-tmp-";

    // Whether lstat succeeds: a dangling symbolic link exists.
    static bool exists(const QString& path);
    // Size of a regular file; none for folders, links, FIFOs, devices and missing paths.
    [[nodiscard]] static std::optional<std::int64_t> regularFileSize(const QString& path);
    // A folder itself, not a link to one.
    static bool isDirectory(const QString& path);
    static bool isSymbolicLink(const QString& path);
    // `error`, when given, receives the errno when there is none.
    [[nodiscard]] static std::optional<FileIdentity> identity(const QString& path, int* error = nullptr);
    // The identity of what the path leads to, links followed all the way.
    [[nodiscard]] static std::optional<FileIdentity> resolvedIdentity(const QString& path);

    // Creates one folder; an existing entry is an error (EEXIST). The umask applies to `mode`.
    [[nodiscard]] static int makeDirectory(const QString& path, unsigned mode = 0700);
    // Creates the folder and any missing parents; an existing folder is fine.
    [[nodiscard]] static int makePath(const QString& path, unsigned mode = 0700);
    [[nodiscard]] static int removeFile(const QString& path);
    [[nodiscard]] static int removeDirectory(const QString& path); // empty folders only
    // The entries of a folder (not "." and ".."), their types as lstat sees them; the order is the
    // file system's.
    [[nodiscard]] static int listDirectory(const QString& path, std::vector<DirectoryEntry>& entries);
    // Removes a file, link or whole folder tree; carries on past failures and returns the first
    // one. The folder holding `path` is reached as the path says; from there on nothing is
    // followed: each folder below is opened from its parent with O_NOFOLLOW and each entry
    // removed with unlinkat in it, so a link (there before, or put in a folder's place while
    // this runs) is removed as itself and what it points to is never touched.
    [[nodiscard]] static int removeTree(const QString& path);
    // Removes, as removeTree does, each entry of `folder` whose name `isOurs` accepts and that is
    // a folder or a symbolic link; any other entry of such a name stays. Returns the first failure.
    [[nodiscard]] static int sweepEntries(const QString& folder,
                                          const std::function<bool(const QString& name)>& isOurs);

    // Moves `from` to `to` and fails with EEXIST when anything is at `to`; never replaces.
    [[nodiscard]] static int renameNoReplace(const QString& from, const QString& to);
    // Atomically replaces whatever is at `to`.
    [[nodiscard]] static int renameReplacing(const QString& from, const QString& to);

    [[nodiscard]] static int syncDirectory(const QString& path);
    // Makes everything written on the file system holding path durable. Only where the system
    // can promise that (syncfs); elsewhere a best-effort sync, and syncsWholeFileSystem is false.
    [[nodiscard]] static int syncFileSystem(const QString& path);
#if defined(__linux__)
    static constexpr bool syncsWholeFileSystem = true;
#else
    static constexpr bool syncsWholeFileSystem = false;
#endif

    enum class Replace { No, Yes };
    // Writes a temporary file beside `path`, syncs it, renames it into place and syncs the
    // folder, so an interrupted write never destroys the file that was there.
    // `written`, when given, receives the identity of the file written.
    [[nodiscard]] static int writeFileDurably(const QString& path, const QByteArray& bytes, unsigned mode = 0600,
                                              Replace replace = Replace::No, FileIdentity* written = nullptr);
    // Removes the entry at `path` only while it is still the file of that identity (same device
    // and inode): one put there since by somebody else stays. True when it was removed.
    [[nodiscard]] static bool removeFileIfSame(const QString& path, const FileIdentity& identity);
    // The whole regular file at `path`; EFBIG when it holds more than maxBytes.
    [[nodiscard]] static std::optional<QByteArray> readFile(const QString& path, std::int64_t maxBytes,
                                                            int* error = nullptr);

    // Removes every leftover temporary file below `root`: the regular files and links named with
    // temporaryPrefix, in `root` and the folders below it, reached as removeTree reaches them
    // (never through a link). Returns the first failure; `removed` counts what was removed.
    [[nodiscard]] static int sweepTemporaryFiles(const QString& root, int* removed = nullptr);

    static QString parentPath(const QString& path);
    // What follows the last "/" ("" for a path ending in one).
    static QString lastComponent(const QString& path);
    // The path without trailing "/" ("/" stays).
    static QString withoutTrailingSlash(QString path);

    // Descriptor-level calls, used by File, TempFile and the streaming cipher.
    // Opens a regular file for reading (never blocks on a FIFO; EISDIR or EINVAL otherwise);
    // `opened`, when given, receives its identity as opened.
    [[nodiscard]] static int openForRead(const QString& path, int& fd, FileIdentity* opened = nullptr);
    // Creates a new file with O_EXCL, never through a link.
    [[nodiscard]] static int createExclusive(const QString& path, unsigned mode, int& fd);
    // A file with no name yet in `folder` (Linux O_TMPFILE): if the process dies before
    // linkAnonymous, nothing is left. ENOTSUP where the platform or file system can't.
    [[nodiscard]] static int createAnonymous(const QString& folder, unsigned mode, int& fd);
    // Gives such a file its name; EEXIST when something is there already (never replaces).
    [[nodiscard]] static int linkAnonymous(int fd, const QString& path);
    // Reads until `size` bytes or end of file; `got` tells how many were read.
    [[nodiscard]] static int readFully(int fd, void* buffer, std::int64_t size, std::int64_t& got);
    // The same from a position, leaving the descriptor's offset where it was.
    [[nodiscard]] static int readFullyAt(int fd, std::int64_t offset, void* buffer, std::int64_t size,
                                         std::int64_t& got);
    [[nodiscard]] static int writeAll(int fd, const void* buffer, std::int64_t size);
    // Where the descriptor writes a regular file at its end (its offset is its size, as in a new
    // file, and not in append mode), the file system's block size, with that offset in `offset`:
    // blocks skipped there read as zeros and take no room. 0 for anything else.
    [[nodiscard]] static std::int64_t holeBlockSize(int fd, std::int64_t& offset);
    // Moves the descriptor's offset `bytes` on without writing; `offset` receives where it is then.
    [[nodiscard]] static int skipAhead(int fd, std::int64_t bytes, std::int64_t& offset);
    // Sets the file's size, cutting it or making it longer with zeros that take no room.
    [[nodiscard]] static int setSize(int fd, std::int64_t size);
    [[nodiscard]] static int syncFile(int fd);
    // Starts writing the file's dirty pages back without waiting, so a later syncFile has less
    // to wait for; a hint (no-op where the system has no such call).
    [[nodiscard]] static int startWriteback(int fd);
    [[nodiscard]] static int setMode(int fd, unsigned mode);
    // Sets the modification time (nanoseconds since the epoch); the access time is left alone.
    [[nodiscard]] static int setModificationTime(int fd, std::int64_t mtimeNs);
    [[nodiscard]] static int identity(int fd, FileIdentity& identity);
    // The folder that holds the open file now, every link resolved, as the system knows it without
    // a look on disk; "" where it can't tell (then resolve the folder's path instead).
    static QString folderOf(int fd);
    // Closes the descriptor in every case; reports what close said.
    [[nodiscard]] static int closeFile(int fd);

    // Calls on an open folder, so that nothing put in its place meanwhile can divert them.
    // Opens the folder at an absolute path without following any link on the way (ELOOP or
    // ENOTDIR where one is found); with `create`, missing folders are made (owner-only) one by one
    // as it goes down, each under the folder opened before it.
    [[nodiscard]] static int openFolder(const QString& path, bool create, int& fd);
    // A file with no name yet in the open folder (see createAnonymous).
    [[nodiscard]] static int createAnonymousIn(int folderFd, unsigned mode, int& fd);
    // Gives it the name in that folder; EEXIST when something is there already.
    [[nodiscard]] static int linkAnonymousIn(int fd, int folderFd, const QString& name);
    // Creates a new file by name in the open folder with O_EXCL, never through a link.
    [[nodiscard]] static int createExclusiveIn(int folderFd, const QString& name, unsigned mode, int& fd);
    // Renames within the open folder without replacing anything (EEXIST).
    [[nodiscard]] static int renameNoReplaceIn(int folderFd, const QString& from, const QString& to);
    [[nodiscard]] static int removeFileIn(int folderFd, const QString& name);
    [[nodiscard]] static std::optional<FileIdentity> identityIn(int folderFd, const QString& name);
};

} // namespace Zovo
