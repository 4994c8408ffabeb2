#pragma once

#include "Platform/FileSystem.h"
#include "Service/EngineCallbacks.h"
#include "Service/FileTransfer.h"
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Zovo {

// Small steps shared by the engine's hiding and restoring of single files and folder trees.
// Thread-safety: stateless; safe from any thread. The engine's queues are its callers' to hold.
class HidingSteps {
public:
    HidingSteps() = delete;

    // Message keys that more than one hiding operation reports (written in MessageKey).
    static constexpr const QString& passwordEmpty = MessageKey::passwordEmpty;
    static constexpr const QString& pathNotUtf8 = MessageKey::pathNotUtf8;
    static constexpr const QString& alreadyListed = MessageKey::alreadyListed;
    static constexpr const QString& supportFolderRefused = MessageKey::supportFolderRefused;
    static constexpr const QString& insertFail = MessageKey::insertFail;
    static constexpr const QString& removeOriginFail = MessageKey::removeOriginFail;
    static constexpr const QString& noFile = MessageKey::noFile;
    static constexpr const QString& removeFolderFail = MessageKey::removeFolderFail;
    static constexpr const QString& restoreUnwritable = MessageKey::restoreUnwritable;

    // Calls finish when there is one.
    static void report(const Finish& finish, bool ok, const QString& message);

    // EngineState::hidePath() as a plain path without a trailing "/".
    static QString libraryPath();
    // Slot numbers are drawn from 1 to this.
    static constexpr qint64 maxSlotNumber = 10'000'000;
    // A number in 1...maxSlotNumber that no entry of the folder is named yet.
    static qint64 freeNumber(const QString& folder);
    // That many different numbers for a folder made for them alone and still empty, so none is
    // looked up on disk: a copy is committed without replacing anything, so a name taken all the
    // same fails its file and loses nothing.
    static std::vector<qint64> distinctSlotNumbers(qsizetype count);

    // The folder that holds the library folder, with the database, the label list and the
    // passcode store, as a canonical path; "" when there is none yet.
    static QString supportFolder();
    // Whether the path is the support folder or lies in it, links resolved: hiding anything
    // there would take away what every hidden item needs to come back.
    static bool inSupportFolder(const QString& path);

    // Before anything is hidden from these folders: whether a restore could write files back into
    // each of them (FileTransfer::probeRestore), tried in one folder of each file system they are
    // on, since a file hidden from a folder that can't take a restore could never come back.
    // "" when it could; else the message to refuse with: `otherwise` for a full disk or an I/O
    // error, which tell nothing of the folder, restoreUnwritable for any other failure.
    [[nodiscard]] static QString restorable(const QStringList& folders, const QString& otherwise);

    // Whether a file is still the one that was copied: same device, inode, size, modification
    // and change time.
    static bool sameFile(const FileIdentity& a, const FileIdentity& b);

    // Options of a transfer whose copy is bound to its row by the row's sealed origin.
    static FileTransfer::Options boundTransfer(const QString& sealedOrigin,
                                               FileTransfer::Sync sync = FileTransfer::Sync::PerFile,
                                               bool makeFolders = false);

    // Threads that work on the files of one tree at once: a few, as the machine has cores.
    static int treeThreads();
    // Threads that remove the files of one tree at once, after the sync that lets them go.
    static int removalThreads();
    // Seals or opens the texts of a tree's rows (as HideService::encryptString and decryptString
    // do one), shared out among treeThreads(), each share with one look for its key. Sealing
    // gives none when any text can't be sealed.
    static std::optional<QStringList> sealAll(const QStringList& texts, const QString& password);
    static QList<std::optional<QString>> openAll(const QStringList& texts, const QString& password);

    enum class FolderSync { Now, Later };

    // Creates a new owner-only folder directly in the library folder, under the first name that
    // `nextName` gives and nothing holds yet (16 tries at most; an empty name gives up), making
    // the library folder itself when it is missing, its parent never. With FolderSync::Now the
    // new name is durable in the library folder before this returns.
    [[nodiscard]] static std::optional<QString> makeLibraryFolder(const std::function<QString()>& nextName,
                                                                  FolderSync folderSync);

    enum class Removal {
        Removed,
        Changed,    // no longer the file that was copied (written to, replaced, moved or deleted): kept
        Unreadable, // could not be looked at, so not known to be the file that was copied: kept
        Failed,     // the very file that was copied, but removing it failed
    };
    // Removes the user's file, but only while it is still the file that was copied: one that was
    // changed or replaced since would be lost. With FolderSync::Later the caller syncs the file
    // system afterwards (should the removal not reach the disk, a crash brings the file back
    // beside its hidden copy, which loses nothing).
    [[nodiscard]] static Removal removeOriginal(const QString& origin, const FileIdentity& copied,
                                                FolderSync folderSync = FolderSync::Now);
    // Why an original that was not removed is to be left as it is, its hide undone: it is not
    // known to hold only what its copy holds. None when it was removed, or only removing it failed.
    static std::optional<TreeReport::Reason> undoneFor(Removal removal);
};

} // namespace Zovo
