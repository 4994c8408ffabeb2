#include "Service/HideService.h"

#include "Platform/Cipher.h"
#include "Platform/FileSystem.h"
#include "Platform/SealedText.h"
#include "Platform/SecureMemory.h"
#include "Platform/SerialQueue.h"
#include "Platform/TransferQueue.h"
#include "Service/FileHiding.h"
#include "Service/FileTransfer.h"
#include "Service/FolderHiding.h"
#include "Service/HidingSteps.h"
#include "Service/ItemRemoval.h"

#include <QHash>
#include <QStringDecoder>

#include <sodium.h>

#include <mutex>
#include <utility>

namespace Zovo {

namespace {

struct EngineState {
    std::mutex mutex;
    QUrl hidePath;
    QUrl hideLabelPath;
    QString password;
};

EngineState& state()
{
    static EngineState instance;
    return instance;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict percent-decoding into UTF-8: a stray "%" or bytes that are not UTF-8 make it fail.
std::optional<QString> percentDecode(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString decodePathText(QString text)
{
    text.remove(QStringLiteral("file://"));
    text.replace(QStringLiteral("%20"), QStringLiteral(" "));
    const std::optional<QString> decoded = percentDecode(text);
    // U+FFFD means the name was already decoded lossily from bytes that are not UTF-8:
    // such a path could not be found again from its stored text.
    if (!decoded || decoded->contains(QChar::ReplacementCharacter))
        return QString();
    return *decoded;
}

} // namespace

QUrl HideService::hidePath()
{
    std::lock_guard lock(state().mutex);
    return state().hidePath;
}

void HideService::setHidePath(const QUrl& url)
{
    std::lock_guard lock(state().mutex);
    state().hidePath = url;
}

QUrl HideService::hideLabelPath()
{
    std::lock_guard lock(state().mutex);
    return state().hideLabelPath;
}

void HideService::setHideLabelPath(const QUrl& url)
{
    std::lock_guard lock(state().mutex);
    state().hideLabelPath = url;
}

// The password is kept in a buffer that only the static holds: callers get copies of their own,
// so wiping it at a lock can never change a password an operation is still using.
QString HideService::password()
{
    std::lock_guard lock(state().mutex);
    const QString& kept = state().password;
    return QString(kept.constData(), kept.size());
}

void HideService::setPassword(const QString& password)
{
    SecureMemory::protectProcess();
    QString previous;
    {
        std::lock_guard lock(state().mutex);
        previous = std::exchange(state().password, QString(password.constData(), password.size()));
    }
    SecureMemory::wipe(previous);
    if (password.isEmpty())
        Cipher::clearKeyCache();
}

SerialQueue& HideService::progressQueue()
{
    return TransferQueue::queue();
}

SerialQueue& HideService::syncQueue()
{
    static SerialQueue queue(QStringLiteral("HideServiceSyncQueue"));
    return queue;
}

SerialQueue& HideService::writeQueue()
{
    static SerialQueue queue(QStringLiteral("HideServiceWriteQueue"));
    return queue;
}

std::optional<QString> HideService::encryptString(const QString& string, const QString& pw)
{
    return SealedText::seal(string, pw);
}

std::optional<QString> HideService::decryptString(const QString& data, const QString& pw)
{
    return SealedText::open(data, pw);
}

QString HideService::handleURLToString(const QUrl& path)
{
    return decodePathText(QString::fromUtf8(path.toEncoded()));
}

QString HideService::handleStringToString(const QString& path)
{
    return decodePathText(path);
}

qint64 HideService::getRandomNumber(const QUrl& url)
{
    const QString folder = FileSystem::withoutTrailingSlash(handleURLToString(url));
    for (;;) {
        const qint64 number = static_cast<qint64>(randombytes_uniform(10'000'000)) + 1;
        if (!FileSystem::exists(folder + QLatin1Char('/') + QString::number(number)))
            return number;
    }
}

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
        entry.path = FileSystem::withoutTrailingSlash(handleURLToString(url));
        // Drops and open panels may omit a folder's final "/": ask the file system.
        entry.isFolder = !entry.path.isEmpty() && FileSystem::isDirectory(entry.path);
        entries.append(entry);
    }

    // Linear in the entries times the folders among them: a drop of thousands of files must not
    // compare every pair.
    QHash<QString, qsizetype> firstIndex;
    QList<std::pair<QString, QString>> folders; // path, prefix of what lies inside
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.path.isEmpty())
            continue;
        if (!firstIndex.contains(entry.path))
            firstIndex.insert(entry.path, i);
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

FileTransfer::Finish plainFinish(const HideService::Finish& finish)
{
    return [finish](const FileTransfer::Outcome& outcome) {
        if (finish)
            finish(outcome.ok, outcome.message);
    };
}

} // namespace

void HideService::encryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                              const Progress& progress, const Finish& finish)
{
    FileTransfer::run(FileTransfer::Direction::Hide, handleURLToString(gobalURL), handleURLToString(orginURL),
                      password, progress, plainFinish(finish));
}

void HideService::recoverEncryptFile(const QUrl& gobalURL, const QUrl& orginURL, const QString& password,
                                     const Progress& progress, const Finish& finish)
{
    FileTransfer::run(FileTransfer::Direction::Restore, handleURLToString(gobalURL), handleURLToString(orginURL),
                      password, progress, plainFinish(finish));
}

void HideService::hideNewFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& type,
                              const QString& label, bool status, const QString& password, const Progress& progress,
                              const Finish& finish)
{
    FileHiding::hideNewFile(hideTable, file, type, label, status, password, progress, finish);
}

bool HideService::checkFile(const std::shared_ptr<HideTable>& hideTable, const QUrl& file, const QString& password)
{
    return FileHiding::checkFile(hideTable, file, password);
}

void HideService::changeFileStatus(const std::shared_ptr<HideTable>& hideTable,
                                   const std::shared_ptr<HideTableRowInfo>& hideRow, const QString& password,
                                   const Progress& progress, const Finish& finish)
{
    FileHiding::changeFileStatuss(hideTable, hideRow, password, progress, finish);
}

// Folder trees ---------------------------------------------------------------------------------

void HideService::hideNewFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder, const QString& type,
                                const QString& label, bool status, const QString& password,
                                const Progress& progress, const Finish& finish)
{
    FolderHiding::hideNewFolder(hideTable, folder, type, label, status, password, progress, finish);
}

bool HideService::checkFolder(const std::shared_ptr<HideTable>& hideTable, const QUrl& folder,
                              const QString& password)
{
    return FolderHiding::checkFolder(hideTable, folder, password);
}

void HideService::changeFolderStatus(const std::shared_ptr<HideTable>& hideTable,
                                     const std::shared_ptr<DetailInfo>& hideRow, const QString& password,
                                     const Progress& progress, const Finish& finish)
{
    FolderHiding::changeFolderStatuss(hideTable, hideRow, password, progress, finish);
}

CheckState HideService::getChildrenCheckStatus(const std::shared_ptr<DetailInfo>& detailModel)
{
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
    return ItemRemoval::getFolderSize(url);
}

} // namespace Zovo
