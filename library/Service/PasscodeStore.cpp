#include "Service/PasscodeStore.h"

#include "Platform/Cipher.h"
#include "Platform/FileURL.h"
#include "Platform/KeyedArchive.h"
#include "Service/MessageKey.h"
#include "Service/PasscodeService.h"

#include <QDir>

#include <cerrno>
#include <utility>

namespace Zovo {

namespace {

QString writeErrorText(int error, const QString& path)
{
    return QStringLiteral("POSIX error %1 (%2) writing %3").arg(error).arg(qt_error_string(error), path);
}

} // namespace

std::mutex& PasscodeStore::writerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QString> PasscodeStore::path()
{
    const QString path = FileURL::path(PasscodeService::plistPath());
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

std::optional<QString> PasscodeStore::previousPath()
{
    const std::optional<QString> current = path();
    if (!current)
        return std::nullopt;
    return *current + QStringLiteral(".previous");
}

// The store password is a constant, so its key may stay in the cache: checks then cost one
// derivation, the passcode's own.
std::optional<QVariantMap> PasscodeStore::open(const QByteArray& bytes, Status& status)
{
    const std::optional<QByteArray> archive = Cipher::decrypt(bytes, PasscodeService::plistPassword());
    if (!archive) {
        status = Status::Undecryptable;
        return std::nullopt;
    }
    std::optional<QVariantMap> dictionary = KeyedArchive::unarchive(*archive);
    status = dictionary ? Status::Ok : Status::NoDictionary;
    return dictionary;
}

PasscodeStore::Contents PasscodeStore::read(const std::optional<QString>& path)
{
    Contents store;
    if (!path)
        return store;
    int error = 0;
    const std::optional<QByteArray> bytes = FileSystem::readFile(*path, maxBytes, &error);
    if (!bytes) {
        if (error != ENOENT && FileSystem::exists(*path))
            store.status = Status::Undecryptable;
        return store;
    }
    if (std::optional<QVariantMap> dictionary = open(*bytes, store.status))
        store.dictionary = std::move(*dictionary);
    return store;
}

PasscodeStore::Contents PasscodeStore::read()
{
    return read(path());
}

PasscodeStore::Usable PasscodeStore::readUsable()
{
    Contents current = read();
    if (current.status == Status::Undecryptable)
        qWarning("Passcode store: the store could not be decrypted");
    if (current.status == Status::Ok)
        return {std::move(current), false};
    Contents previous = read(previousPath());
    if (previous.status == Status::Ok)
        return {std::move(previous), true};
    return {std::move(current), false};
}

std::optional<QByteArray> PasscodeStore::seal(const QVariantMap& dictionary)
{
    const std::optional<QByteArray> archive = KeyedArchive::archive(dictionary);
    if (!archive)
        return std::nullopt;
    return Cipher::encrypt(*archive, PasscodeService::plistPassword());
}

int PasscodeStore::writePrevious(const QByteArray& sealed, FileSystem::Replace replace)
{
    const std::optional<QString> previous = previousPath();
    return previous ? FileSystem::writeFileDurably(*previous, sealed, 0600, replace) : EINVAL;
}

Result PasscodeStore::write(const QVariantMap& dictionary)
{
    const std::optional<QString> current = path();
    if (!current)
        return {false, QString()};
    const std::optional<QByteArray> sealed = seal(dictionary);
    if (!sealed)
        return {false, MessageKey::writeFileFail};
    if (int error = FileSystem::writeFileDurably(*current, *sealed, 0600, FileSystem::Replace::Yes)) {
        // Only the folder's sync failed after the new store was put in place: it is the store
        // now (a crash could still bring back the old one, equally whole), so don't tell the
        // caller that the old passcode still holds.
        if (FileSystem::readFile(*current, maxBytes) != *sealed)
            return {false, writeErrorText(error, *current)};
    }
    // The current store is the store now; a copy that didn't follow is made again by the next write.
    (void)writePrevious(*sealed);
    return Result::success();
}

} // namespace Zovo
