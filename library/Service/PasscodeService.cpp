#include "Service/PasscodeService.h"

#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"
#include "Platform/SealedText.h"
#include "Platform/SerialQueue.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QVariantMap>

#include <cerrno>
#include <mutex>
#include <utility>

#ifndef ZOVO_STORE_PASSWORD
#error "ZOVO_STORE_PASSWORD must be defined by the build"
#endif

namespace Zovo {

namespace {

const QString passcodeEntry = QStringLiteral("Passcode");
const QString hintEntry = QStringLiteral("Hint");
const QString oPasscodeEntry = QStringLiteral("oPasscode");
const QString templateName = QStringLiteral("HideInfo.plist");

// The store is a few short texts; anything much larger is not ours.
constexpr std::int64_t maxStoreBytes = 1 << 20;

struct StoreLocation {
    std::mutex mutex;
    QUrl plistPath;
};

StoreLocation& location()
{
    static StoreLocation instance;
    return instance;
}

// Serialises every read-modify-write of the store in this process, so that a hint update can
// never write back a dictionary read before a passcode change and lose the data password.
std::mutex& writerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The path text of the store; none while the path is unset: "" would be the working folder.
std::optional<QString> storePath()
{
    const QString path = HideService::handleURLToString(PasscodeService::plistPath());
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

// Text under a typed passcode. Its key is never cached, so a wrong guess costs a full
// derivation every time and leaves nothing behind.
std::optional<QString> sealText(const QString& text, const QString& passcode)
{
    return SealedText::seal(text, passcode, Cipher::KeyCache::NoCache);
}

std::optional<QString> openText(const QString& data, const QString& passcode)
{
    return SealedText::open(data, passcode, Cipher::KeyCache::NoCache);
}

bool passcodeMatches(const QVariant& checkValue, const QString& passcode)
{
    if (checkValue.typeId() != QMetaType::QString)
        return false;
    const std::optional<QString> opened = openText(checkValue.toString(), passcode);
    return opened && *opened == PasscodeService::MD5(passcode);
}

enum class StoreStatus { Ok, Missing, Undecryptable, NoDictionary };

struct Store {
    StoreStatus status = StoreStatus::Missing;
    QVariantMap dictionary;
};

// The store password is a constant, so its key may stay in the cache: checks then cost one
// derivation, the passcode's own.
std::optional<QVariantMap> openStore(const QByteArray& bytes, StoreStatus& status)
{
    const std::optional<QByteArray> archive = Cipher::decrypt(bytes, PasscodeService::plistPassword());
    if (!archive) {
        status = StoreStatus::Undecryptable;
        return std::nullopt;
    }
    std::optional<QVariantMap> dictionary = KeyedArchive::unarchive(*archive);
    status = dictionary ? StoreStatus::Ok : StoreStatus::NoDictionary;
    return dictionary;
}

Store readStore()
{
    Store store;
    const std::optional<QString> path = storePath();
    if (!path)
        return store;
    const std::optional<QByteArray> bytes = FileSystem::readFile(*path, maxStoreBytes);
    if (!bytes)
        return store;
    if (std::optional<QVariantMap> dictionary = openStore(*bytes, store.status))
        store.dictionary = std::move(*dictionary);
    return store;
}

// The one console line of the readers; it never carries anything read from the store.
Store readStoreReporting()
{
    Store store = readStore();
    if (store.status == StoreStatus::Undecryptable)
        qWarning("Passcode store: the store could not be decrypted");
    return store;
}

std::optional<QByteArray> sealStore(const QVariantMap& dictionary)
{
    const std::optional<QByteArray> archive = KeyedArchive::archive(dictionary);
    if (!archive)
        return std::nullopt;
    return Cipher::encrypt(*archive, PasscodeService::plistPassword());
}

QString writeErrorText(int error, const QString& path)
{
    return QStringLiteral("POSIX error %1 (%2) writing %3").arg(error).arg(qt_error_string(error), path);
}

// Replaces the whole store through a synced temporary file, so an interruption leaves either
// the old store or the new one.
Result writeStore(const QVariantMap& dictionary)
{
    const std::optional<QString> path = storePath();
    if (!path)
        return {false, QString()};
    const std::optional<QByteArray> sealed = sealStore(dictionary);
    if (!sealed)
        return {false, QStringLiteral("write file fail")};
    if (int error = FileSystem::writeFileDurably(*path, *sealed, 0600, FileSystem::Replace::Yes)) {
        // Only the folder's sync failed after the new store was put in place: it is the store
        // now (a crash could still bring back the old one, equally whole), so don't tell the
        // caller that the old passcode still holds.
        if (FileSystem::readFile(*path, maxStoreBytes) == *sealed)
            return {true, QString()};
        return {false, writeErrorText(error, *path)};
    }
    return {true, QString()};
}

qint64 passNumberValue = 0; // the count of unlocked views; only touched while holding syncQueue()

} // namespace

QString PasscodeService::MD5(const QString& string)
{
    const QByteArray digest = QCryptographicHash::hash(string.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toBase64());
}

QUrl PasscodeService::plistPath()
{
    std::lock_guard lock(location().mutex);
    return location().plistPath;
}

void PasscodeService::setPlistPath(const QUrl& url)
{
    std::lock_guard lock(location().mutex);
    location().plistPath = url;
}

QString PasscodeService::plistPassword()
{
    return QStringLiteral(ZOVO_STORE_PASSWORD);
}

bool PasscodeService::checkHadHideInfo()
{
    const std::optional<QString> path = storePath();
    return path && FileSystem::exists(*path);
}

Result PasscodeService::createHideInfo(const QString& password, const QString& hint)
{
    std::lock_guard writing(writerMutex());
    const std::optional<QString> path = storePath();
    if (!path)
        return {false, QStringLiteral("write file fail")};
    if (FileSystem::exists(*path))
        return {false, QString()};
    // "" is the locked state of the data password, never a passcode.
    if (password.isEmpty())
        return {false, QString()};

    const std::optional<QByteArray> templateBytes = Bundle::read(templateName);
    std::optional<QVariantMap> seed = templateBytes ? PropertyList::dictionaryFromData(*templateBytes) : std::nullopt;
    if (!seed)
        return {false, QString()};
    QVariantMap dictionary = std::move(*seed);
    // Its absence marks a store whose passcode was never changed.
    dictionary.remove(oPasscodeEntry);

    const std::optional<QString> checkValue = sealText(MD5(password), password);
    if (!checkValue)
        return {false, QString()};
    dictionary.insert(passcodeEntry, *checkValue);
    dictionary.insert(hintEntry, hint);

    // Never over an existing store; the identity tells the read-back which file is ours.
    const std::optional<QByteArray> sealed = sealStore(dictionary);
    if (!sealed)
        return {false, QStringLiteral("write file fail")};
    FileIdentity written;
    if (int error = FileSystem::writeFileDurably(*path, *sealed, 0600, FileSystem::Replace::No, &written))
        return {false, error == EEXIST ? QString() : QStringLiteral("write file fail")};

    // Whatever fails in the read-back, the file just written goes again, so a broken store
    // can never block the first set-up.
    const std::optional<QByteArray> readBack = FileSystem::readFile(*path, maxStoreBytes);
    if (!readBack) {
        FileSystem::removeFileIfSame(*path, written);
        return {false, QString()};
    }
    StoreStatus status = StoreStatus::Missing;
    const std::optional<QVariantMap> stored = openStore(*readBack, status);
    if (status == StoreStatus::Undecryptable) {
        FileSystem::removeFileIfSame(*path, written);
        return {false, QStringLiteral("decrypt file fail")};
    }
    if (!stored || *stored != dictionary) {
        if (!FileSystem::removeFileIfSame(*path, written))
            return {false, QStringLiteral("decrypt file fail")};
        return {false, QStringLiteral("create file fail")};
    }

    const QString libraryFolder = HideService::handleURLToString(HideService::hidePath());
    if (!libraryFolder.isEmpty() && QDir::isAbsolutePath(libraryFolder))
        FileSystem::makePath(libraryFolder);
    UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), hint);
    return {true, QString()};
}

bool PasscodeService::checkPasscode(const QString& passcode)
{
    const Store store = readStoreReporting();
    if (store.status != StoreStatus::Ok)
        return false;
    return passcodeMatches(store.dictionary.value(passcodeEntry), passcode);
}

std::optional<QString> PasscodeService::getHint()
{
    const Store store = readStoreReporting();
    const QVariant hint = store.dictionary.value(hintEntry);
    if (store.status != StoreStatus::Ok || hint.typeId() != QMetaType::QString)
        return std::nullopt;
    return hint.toString();
}

std::optional<QString> PasscodeService::getOPassword(const QString& passcode)
{
    const Store store = readStoreReporting();
    if (store.status != StoreStatus::Ok)
        return std::nullopt;
    const QVariant wrapped = store.dictionary.value(oPasscodeEntry);
    if (wrapped.typeId() != QMetaType::QString || wrapped.toString().isEmpty())
        return QString();
    return openText(wrapped.toString(), passcode);
}

Result PasscodeService::updateHint(const QString& newHint)
{
    std::lock_guard writing(writerMutex());
    Store store = readStore();
    if (store.status == StoreStatus::Undecryptable)
        return {false, QStringLiteral("decrypt fail")};
    if (store.status != StoreStatus::Ok)
        return {false, QString()};
    store.dictionary.insert(hintEntry, newHint);
    return writeStore(store.dictionary);
}

Result PasscodeService::updatePasscode(const QString& password, const QString& oldPasscode)
{
    std::lock_guard writing(writerMutex());
    Store store = readStore();
    if (store.status == StoreStatus::Undecryptable)
        return {false, QStringLiteral("decrypt fail")};
    if (store.status != StoreStatus::Ok || password.isEmpty())
        return {false, QString()};
    if (!passcodeMatches(store.dictionary.value(passcodeEntry), oldPasscode))
        return {false, QString()};

    // The data password never changes: the one kept under the old passcode, else (before the
    // first change) the old passcode itself.
    QString dataPassword = oldPasscode;
    const QVariant wrapped = store.dictionary.value(oPasscodeEntry);
    if (wrapped.typeId() == QMetaType::QString && !wrapped.toString().isEmpty()) {
        const std::optional<QString> opened = openText(wrapped.toString(), oldPasscode);
        if (!opened)
            return {false, QString()};
        if (!opened->isEmpty())
            dataPassword = *opened;
    }

    const std::optional<QString> checkValue = sealText(MD5(password), password);
    const std::optional<QString> rewrapped = sealText(dataPassword, password);
    if (!checkValue || !rewrapped)
        return {false, QString()};
    store.dictionary.insert(passcodeEntry, *checkValue);
    store.dictionary.insert(oPasscodeEntry, *rewrapped);
    return writeStore(store.dictionary);
}

SerialQueue& PasscodeService::syncQueue()
{
    static SerialQueue queue(QStringLiteral("PasscodeServiceSyncQueue"));
    return queue;
}

void PasscodeService::openStatus()
{
    syncQueue().sync([] { ++passNumberValue; });
}

void PasscodeService::closeStatus()
{
    syncQueue().sync([] {
        --passNumberValue;
        if (passNumberValue <= 0)
            HideService::setPassword(QString());
    });
}

void PasscodeService::checkStatus(const std::function<void(bool)>& status)
{
    syncQueue().sync([&status] {
        // The popover's lock clears the password without counting: that too is locked.
        const bool unlocked = passNumberValue > 0 && !HideService::password().isEmpty();
        if (status)
            status(unlocked);
    });
}

qint64 PasscodeService::passNumber()
{
    return syncQueue().sync([] { return passNumberValue; });
}

} // namespace Zovo
