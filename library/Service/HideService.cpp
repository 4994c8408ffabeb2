/*
 * Entry point for hiding and restoring: it turns the caller's URLs into plain path texts and
 * forwards to the classes that do the work. A URL that does not decode becomes an empty path and
 * is passed on, so refusing it is left to the receiving class. The queues handed out here are
 * shared by the whole process and keep the steps of concurrent operations apart. handleURL is the
 * one piece with logic of its own: it cleans a selection so that no item is taken twice.
 */
#include "Service/HideService.h"

#include "Platform/FileSystem.h"
#include "Platform/FileURL.h"
#include "Platform/SealedText.h"
#include "Platform/SerialQueue.h"
#include "Platform/TransferQueue.h"
#include "Service/FileHiding.h"
#include "Service/FileTransfer.h"
#include "Service/FolderHiding.h"
#include "Service/HidingSteps.h"
#include "Service/ItemRemoval.h"

#include <QHash>

#include <utility>

namespace Zovo {

SerialQueue& HideService::progressQueue()
{
    // The queue belongs to TransferQueue, so work put here takes its turn with whatever else uses
    // that queue.
    return TransferQueue::queue();
}

SerialQueue& HideService::syncQueue()
{
    // Built on first use, which C++ makes thread-safe for a local static, and the same object on
    // later calls. Folder operations call finish while this queue is held, so a finish must not
    // start another folder hide directly.
    static SerialQueue queue(QStringLiteral("HideServiceSyncQueue"));
    return queue;
}

SerialQueue& HideService::writeQueue()
{
    // Row writes enter this queue from inside syncQueue. Code that needs both must keep that
    // order, as two threads taking them in opposite orders could wait for each other for good.
    static SerialQueue queue(QStringLiteral("HideServiceWriteQueue"));
    return queue;
}

std::optional<QString> HideService::encryptString(const QString& string, const QString& pw)
{
    // The optional keeps "no result" apart from an empty text, so callers must test it before use.
    return SealedText::seal(string, pw);
}

std::optional<QString> HideService::decryptString(const QString& data, const QString& pw)
{
    return SealedText::open(data, pw);
}

QString HideService::handleURLToString(const QUrl& path)
{
    return FileURL::path(path);
}

QString HideService::handleStringToString(const QString& path)
{
    return FileURL::pathOfText(path);
}

qint64 HideService::getRandomNumber(const QUrl& url)
{
    return HidingSteps::freeNumber(FileURL::path(url));
}

// Drops repeated items and items inside a selected folder, keeping the order of the rest. With
// /a/b a folder, the list /a/b/, /a/b/c.txt, /a/bc, /a/b comes back as /a/b/, /a/bc.
QList<QUrl> HideService::handleURL(const QList<QUrl>& urls)
{
    if (urls.size() <= 1)
        return urls;

    struct Entry {
        QString path; // without trailing "/"
        bool isFolder = false;
    };
    QList<Entry> entries;
    entries.reserve(urls.size());
    for (const QUrl& url : urls) {
        Entry entry;
        // Without the final "/", "/a/b" and "/a/b/" compare as equal.
        entry.path = FileSystem::withoutTrailingSlash(FileURL::path(url));
        // Drops and open panels may omit a folder's final "/": ask the file system.
        entry.isFolder = !entry.path.isEmpty() && FileSystem::isDirectory(entry.path);
        // Appended even when the path is empty: entries and urls must keep the same indexes, since
        // the last loop picks urls[i] by the index of its entry.
        entries.append(entry);
    }

    // Linear in the entries times the folders among them: a drop of thousands of files must not
    // compare every pair.
    QHash<QString, qsizetype> firstIndex;
    QList<std::pair<QString, QString>> folders; // path, prefix of what lies inside
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Items without a usable path are not compared with anything, so they are all kept.
        if (entry.path.isEmpty())
            continue;
        // Insert alone would overwrite with the last index; for copies at 0 and 3 it would hold 3,
        // "3 < i" would be false for both, and neither would be dropped.
        if (!firstIndex.contains(entry.path))
            firstIndex.insert(entry.path, i);
        // The prefix ends in "/" so that folder "/a/b" does not claim "/a/bc". The root already
        // ends in one, and "//" would match nothing inside it.
        if (entry.isFolder)
            folders.append({entry.path, entry.path == QLatin1String("/") ? entry.path : entry.path + QLatin1Char('/')});
    }

    QList<QUrl> kept;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Of two equal entries the first is kept.
        bool inside = !entry.path.isEmpty() && firstIndex.value(entry.path) < i;
        for (qsizetype f = 0; f < folders.size() && !inside && !entry.path.isEmpty(); ++f)
            inside = folders[f].first != entry.path && entry.path.startsWith(folders[f].second);
        if (!inside)
            kept.append(urls[i]);
    }
    return kept;
}

// Single files --------------------------------------------------------------------------------

namespace {

FileTransfer::Finish plainFinish(const Finish& finish)
{
    // Captures finish by value, so the adapter stays valid after the caller's reference is gone.
    // An empty finish is allowed and skipped.
    return [finish](const FileTransfer::Outcome& outcome) {
        if (finish)
            finish(outcome.ok, outcome.message);
    };
}

} // namespace

void HideService::encryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                              const Progress& progress, const Finish& finish)
{
    // Moves the file's content only: no table is passed, so no row is recorded for it here.
    FileTransfer::run(FileTransfer::Direction::Hide, FileURL::path(gobalURL), FileURL::path(orginURL), password,
                      progress, plainFinish(finish));
}

void HideService::recoverEncryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                                     const Progress& progress, const Finish& finish)
{
    // The URLs go in the same order as in encryptFile; the Direction alone tells the transfer
    // which way to go.
    FileTransfer::run(FileTransfer::Direction::Restore, FileURL::path(gobalURL), FileURL::path(orginURL), password,
                      progress, plainFinish(finish));
}

void HideService::hideNewFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& type,
                              const QString& label, bool status, const QString& password, const Progress& progress,
                              const Finish& finish)
{
    FileHiding::hideNewFile(hideTable, FileURL::path(file), type, label, status, password, progress, finish);
}

bool HideService::checkFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& password)
{
    return FileHiding::checkFile(hideTable, FileURL::path(file), password);
}

void HideService::changeFileStatus(const std::shared_ptr<HideTable>& hideTable,
                                   const std::shared_ptr<HideTableRowInfo>& hideRow, const QString& password,
                                   const Progress& progress, const Finish& finish)
{
    FileHiding::changeFileStatuss(hideTable, hideRow, password, progress, finish);
}

// Folder trees ---------------------------------------------------------------------------------

void HideService::hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& type,
                                const QString& label, bool status, const QString& password, const Progress& progress,
                                const Finish& finish)
{
    // Finish has already been called when this returns. Must not be called from inside syncQueue
    // or progressQueue, which the work itself needs.
    FolderHiding::hideNewFolder(hideTable, FileURL::path(folder), type, label, status, password, progress, finish);
}

bool HideService::checkFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& password)
{
    // True means that no listed file was found, not that hiding will succeed: an undecodable URL
    // gives true here, yet hideNewFolder refuses it.
    return FolderHiding::checkFolder(hideTable, FileURL::path(folder), password);
}

void HideService::changeFolderStatus(const std::shared_ptr<HideTable>& hideTable,
                                     const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                     const Progress& progress, const Finish& finish)
{
    FolderHiding::changeFolderStatuss(hideTable, hideRow, password, progress, finish);
}

CheckState HideService::getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel)
{
    // Reads the children as they were loaded, not the table, so a list built before a change can
    // give an outdated state.
    return FolderHiding::getChildrenCheckStatus(detailModel);
}

// Taking items off the list -------------------------------------------------------------------

Result HideService::removeNoHideItem(const std::shared_ptr<HideTable>& table,
                                     const QList<std::shared_ptr<DetailInfo>>& detailModel)
{
    return ItemRemoval::removeNoHideItem(table, detailModel);
}

void HideService::deleteLabelFiles(const QString& label, const std::shared_ptr<HideTable>& table,
                                   const QString& password, const Progress& progress, const Finish& finish)
{
    ItemRemoval::deleteLabelFiles(label, table, password, progress, finish);
}

qint64 HideService::getFolderSize(const QUrl& url)
{
    // Takes the URL as it is, unlike the calls above, and leaves the decoding to ItemRemoval.
    return ItemRemoval::getFolderSize(url);
}

} // namespace Zovo
