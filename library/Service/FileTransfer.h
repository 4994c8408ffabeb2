#pragma once

#include "Platform/FileSystem.h"
#include "Service/EngineCallbacks.h"
#include "Service/TreeReport.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Zovo {

// The encrypted file transfer under every hide and restore: one regular file is streamed
// through the cipher into a temporary file beside the target, checked to be still the file
// that was read, and committed durably under the target's name without replacing anything.
// The source is never changed; no partial target is ever left behind.
//
// Contract (the engine's callers rely on it):
// - finish is called exactly once.
// - Refusals ("password empty", "had gobalURL", "can't get origin file size", "origin folder
//   gone" for a restore whose folder is no longer there) and a failed copy ("copy fail", or
//   "origin changed while copied" for a hide whose file changed while it was read), and when
//   hiding a file with other names, "file has other names", call finish
//   on the caller's thread, inside HideService::progressQueue(), before run() returns.
// - Otherwise the copy, transform and commit are done when run() returns, and finish comes from
//   a tick of the transfer's 0.1 s timer asked for as soon as they are (off the timer's grid, on
//   the timer's thread, never the caller's): success, "decrypt file fail" (also for a copy of
//   another item than the one asked for), "origin folder changed" (a restore whose folder now
//   leads elsewhere than where the file was hidden from, as through a link put in its place), a
//   failed commit
//   ("write encrypt gobal file fail" / "write decrypt gobal file fail", or "had gobalURL" when
//   something took the target's name meanwhile), or "get gobalsize fail" when the committed
//   target can't be found for 102 ticks.
// - progress gets the copied fraction from ticks that run while the copy runs, only when it is
//   not complete; never after finish.
// Thread-safety: run() may be called from any thread that doesn't hold
// HideService::progressQueue().
class FileTransfer {
public:
    FileTransfer() = delete;

    enum class Direction {
        Hide,    // plain source → encrypted target; the source's mode and mtime are sealed with it
        Restore, // encrypted source → plain target, mode and mtime given back
    };

    struct Outcome {
        bool ok = false;
        QString message;
        // The source as it was read (device, inode, size, mtime); set when the copy was made.
        FileIdentity source;
        // Set when the hide failed for what the source itself is: not allowed to be read, changed
        // while it was read, or with other names (refused at once with "file has other names").
        // A tree leaves such a file where it is and names it.
        std::optional<TreeReport::Reason> sourceStays;
    };
    using Finish = std::function<void(const Outcome&)>;

    enum class Sync {
        PerFile,  // the target and its folder are fsynced before it counts as written
        Deferred, // written and renamed into place unsynced; the caller syncs the file system
                  // (FileSystem::syncFileSystem) before anything relies on the target
    };

    struct Options {
        Sync sync = Sync::PerFile;
        // The item the copy belongs to (itemID()): a hide seals it with the copy, a restore refuses
        // a copy sealed with another. Empty: nothing sealed, nothing checked.
        QByteArray itemID;
        // A restore makes the missing folders on the way to the target (owner-only).
        bool makeFolders = false;
    };

    // target and source are plain absolute path texts. The whole transform happens here, inside
    // HideService::progressQueue(), so however many transfers run, one file at a time is read
    // and sealed or opened (in the cipher's constant memory).
    //
    // A hide seals with the copy where the file came from: its folder with every link resolved. A
    // restore writes only into that very folder, opened without following any link, and only when
    // the target's folder path still leads there.
    static void run(Direction direction, const QString& target, const QString& source, const QString& password,
                    Progress progress, Finish finish, const Options& options);
    static void run(Direction direction, const QString& target, const QString& source, const QString& password,
                    Progress progress, Finish finish);

    // The same transfer for a caller that takes its outcome at once, as each file of a tree: done
    // on the calling thread and returned, never through a tick, with the same messages, except that
    // a target already there is found by the commit ("had gobalURL", nothing replaced), not
    // refused ahead. A file of up to 512 KiB is done outside HideService::progressQueue(), so a
    // few threads may each do one at once (in one cipher chunk's memory each), and gets no
    // progress; a larger one holds the queue as run() does, with progress from 0.1 s ticks while
    // it is copied and none after this returns.
    static Outcome runNow(Direction direction, const QString& target, const QString& source, const QString& password,
                          const Progress& progress, const Options& options);

    // Whether a restore could write a file into this folder: the folder opened as a restore opens
    // it (links resolved, then none followed) and a file made and put in place there as a restore
    // does (TempFile::probeIn). 0, else the errno that stops it.
    [[nodiscard]] static int probeRestore(const QString& folder);

    // The id that binds a copy to its row: a digest of the row's sealed origin path, a text that
    // is drawn afresh (its nonce is random) for every item and never changes.
    static QByteArray itemID(const QString& sealedOrigin);

    // What a restore gives back and checks besides the contents, sealed ahead of them. Copies made
    // before ids and folders were sealed have neither.
    struct Attributes {
        unsigned mode = 0;        // permission bits
        std::int64_t mtimeNs = 0; // modification time
        QByteArray itemID;        // empty when none was sealed
        QString folder;           // the origin's folder, links resolved; empty when none was sealed
    };
    static QByteArray encodeAttributes(const FileIdentity& identity, const QByteArray& itemID = {},
                                       const QString& folder = {});
    [[nodiscard]] static std::optional<Attributes> decodeAttributes(const QByteArray& meta);
};

} // namespace Zovo
