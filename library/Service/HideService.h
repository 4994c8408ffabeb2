#pragma once

#include "Model/CategoryInfo.h"
#include "Model/CheckState.h"
#include "Model/DetailInfo.h"
#include "Model/LabelInfo.h"
#include "Model/Result.h"
#include "Platform/Export.h"
#include "Service/EngineCallbacks.h"
#include "Service/EngineState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Zovo {

class HideTable;
class HideTableRowInfo;
class SerialQueue;

// Threading contract of the engine: HideService and the classes its operations forward to
// (FileHiding, FolderHiding, ItemRemoval, FileTransfer).
// - Operations may start on any thread that holds none of the queues below. Each calls `finish`
//   exactly once, and `progress` never after it.
// - `progress` comes from the transfer's timer ticks, on a TimerScheduler worker thread that holds
//   no engine queue, while the starting thread holds progressQueue() for the copy.
// - `finish` comes on the starting thread before the call returns, or later on a TimerScheduler
//   worker thread. From a completion step it comes holding syncQueue(), and progressQueue() too
//   when a file's transfer was refused or its copy failed; only a refusal before any transfer
//   (bad arguments, nothing to do, no digest) finishes holding no queue. deleteLabelFiles
//   finishes on its calling thread, holding no queue, before it returns.
// - A folder's operations (FolderHiding) copy its files on a few threads of their own that hold
//   no engine queue; a large file's copy takes progressQueue(), so its `progress` comes one at a
//   time. They then complete on the starting thread inside syncQueue() and call `finish` there,
//   before returning. While the rows are bound (holding writeQueue() and the table's mutex) a
//   side thread that takes no lock syncs the file system; the commit waits for it.
// - Lock order, outermost first: progressQueue() → syncQueue() → writeQueue() → a HideTable's
//   mutex → the key cache (KeyStore). A thread may take a later one while holding an earlier
//   one, never the reverse. The passcode store's writer lock comes before a table's mutex.
//   PasscodeService's own queue stands apart: the engine never takes it, and under it the library
//   takes only the data password's lock and the key cache.
// - A callback may read and write rows and call removeNoHideItem, which enters syncQueue() only
//   when it isn't held already. It must never start an operation that transfers files, call
//   deleteLabelFiles, open a table (HideTable sweeps under progressQueue()) or wait for a thread
//   that may need one of these queues, such as a blocking call into the GUI thread: queues abort
//   on re-entry and the order above would be broken. `progress` returns quickly: a failed copy
//   waits for a running tick. Hand results to the GUI thread with a queued call instead.
//
// The hiding engine: where the library lives and the data password (the members it takes from
// EngineState), and the operations that hide, restore and list files. Used only through its
// static members.
// Thread-safety: as the threading contract above.
class ZOVO_EXPORT HideService : public EngineState {
public:
    HideService() = delete;

    static SerialQueue& progressQueue();
    static SerialQueue& syncQueue();
    static SerialQueue& writeQueue();

    // UTF-8 → encrypted → Base64. None when the text has no UTF-8 form or the password is empty.
    [[nodiscard]] static std::optional<QString> encryptString(const QString& string, const QString& pw);
    // Strict Base64 → decrypted → UTF-8; none on any failure.
    [[nodiscard]] static std::optional<QString> decryptString(const QString& data, const QString& pw);

    // Plain path text of a file URL; "" when it does not decode to valid UTF-8.
    static QString handleURLToString(const QUrl& path);
    static QString handleStringToString(const QString& path);

    // A slot number in 1...10,000,000 whose name is free under the folder `url`.
    static qint64 getRandomNumber(const QUrl& url);

    // The callbacks of the operations below, under the names the service's callers use.
    using Progress = Zovo::Progress;
    using Finish = Zovo::Finish;

    // Single files: the encrypted transfer (FileTransfer), hiding, restoring and hiding again
    // (FileHiding). Each reports through finish exactly once; see those classes for the contract.
    // Engine internals: copy orginURL to gobalURL encrypting it, or decrypting it.
    static void encryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                            const Progress& progress, const Finish& finish);
    static void recoverEncryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                                   const Progress& progress, const Finish& finish);
    static void hideNewFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& type,
                            const QString& label, bool status, const QString& password, const Progress& progress,
                            const Finish& finish);
    // True when the file may be added: no listed row has its path digest (keyed by the password).
    static bool checkFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& password);
    // Restores a hidden row's file or hides a restored one again; flips hideRow's state in place.
    static void changeFileStatus(const std::shared_ptr<HideTable>& hideTable,
                                 const std::shared_ptr<HideTableRowInfo>& hideRow, const QString& password,
                                 const Progress& progress, const Finish& finish);

    // Folder trees (FolderHiding): a whole tree hidden into one folder of the library, restored
    // with its folders and hidden again. Each reports through finish exactly once.
    static void hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& type,
                              const QString& label, bool status, const QString& password, const Progress& progress,
                              const Finish& finish);
    // True when no file of the tree is listed (path digests keyed by the password); false when
    // that can't be told.
    static bool checkFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& password);
    // Restores a folder entry's tree or hides it again; flips its rows' state in place.
    static void changeFolderStatus(const std::shared_ptr<HideTable>& hideTable,
                                   const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                   const Progress& progress, const Finish& finish);
    static CheckState getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel);

    // Taking items off the list (ItemRemoval): rows are unlisted, never deleted, and a hidden
    // item is restored to where it came from first.
    // Shown entries only; (true, "") when every one was taken off, else (false, "").
    [[nodiscard]] static Result removeNoHideItem(const std::shared_ptr<HideTable>& table,
                                                 const QList<std::shared_ptr<DetailInfo>>& detailModel);
    // Every item filed under the label; blocks until all have ended and finishes once before
    // returning. Not from a thread that holds an engine queue.
    static void deleteLabelFiles(const QString& label, const std::shared_ptr<HideTable>& table, const QString& password,
                                 const Progress& progress, const Finish& finish);
    // Bytes of the regular files below a folder; 0 for anything else.
    static qint64 getFolderSize(const QUrl& url);

    // Drops every entry that lies inside another entry of the list that is a folder.
    static QList<QUrl> handleURL(const QList<QUrl>& urls);

    // Labels: the label list at hideLabelPath() (see LabelList).
    static bool checkIsLabel();
    [[nodiscard]] static Result createLabelPlist(const QString& password);
    [[nodiscard]] static Result addLabel(const QString& label, const QString& password);
    [[nodiscard]] static Result updateLabel(const CategoryInfo& category, const QString& title,
                                            const QString& password);
    [[nodiscard]] static Result deleteLabel(const CategoryInfo& category);
    static QList<std::shared_ptr<LabelInfo>> getLabel();

    // Categories by type identifier (see FileCategory).
    static const QStringList& banList();
    static const QStringList& DocumentList();
    static const QStringList& MediaList();
    static bool checkWhetherTheFileWasInBanList(const QUrl& file);
    static bool checkLabel(const QString& labelName, const QUrl& file);
    static QString getLabel(const QString& labelName, const QUrl& file);
    static CheckState getCheckStauts(const QList<std::shared_ptr<DetailInfo>>& detailModels);
};

} // namespace Zovo
