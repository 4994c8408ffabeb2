#include "Service/PasscodeService.h"

#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"
#include "Platform/SealedText.h"
#include "Platform/SecureMemory.h"
#include "Platform/SerialQueue.h"
#include "Platform/UserDefaults.h"
#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"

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
[[nodiscard]] std::optional<QString> storePath()
{
    const QString path = HideService::handleURLToString(PasscodeService::plistPath());
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

// The second copy beside it: every write puts the new store in both, the current one first, so
// that one damaged file can't take the wrapped data password with it.
[[nodiscard]] std::optional<QString> previousPath()
{
    const std::optional<QString> path = storePath();
    if (!path)
        return std::nullopt;
    return *path + QStringLiteral(".previous");
}

// Text under a typed passcode. Its key is never cached, so a wrong guess costs a full
// derivation every time and leaves nothing behind.
[[nodiscard]] std::optional<QString> sealText(const QString& text, const QString& passcode)
{
    return SealedText::seal(text, passcode, Cipher::KeyCache::NoCache);
}

[[nodiscard]] std::optional<QString> openText(const QString& data, const QString& passcode)
{
    return SealedText::open(data, passcode, Cipher::KeyCache::NoCache);
}

[[nodiscard]] bool passcodeMatches(const QVariant& checkValue, const QString& passcode)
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
[[nodiscard]] std::optional<QVariantMap> openStore(const QByteArray& bytes, StoreStatus& status)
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

// A file that is there but can't be read whole counts as damaged, not as missing.
[[nodiscard]] Store readStore(const std::optional<QString>& path)
{
    Store store;
    if (!path)
        return store;
    int error = 0;
    const std::optional<QByteArray> bytes = FileSystem::readFile(*path, maxStoreBytes, &error);
    if (!bytes) {
        if (error != ENOENT && FileSystem::exists(*path))
            store.status = StoreStatus::Undecryptable;
        return store;
    }
    if (std::optional<QVariantMap> dictionary = openStore(*bytes, store.status))
        store.dictionary = std::move(*dictionary);
    return store;
}

[[nodiscard]] Store readStore()
{
    return readStore(storePath());
}

// The store the readers go by: the current one, or its previous copy while the current one can't
// be read. Only the current one is ever rewritten.
struct Usable {
    Store store;
    bool previous = false;
};

// The one console line of the readers; it never carries anything read from the store.
Usable readUsableReporting()
{
    Store current = readStore();
    if (current.status == StoreStatus::Undecryptable)
        qWarning("Passcode store: the store could not be decrypted");
    if (current.status == StoreStatus::Ok)
        return {std::move(current), false};
    Store previous = readStore(previousPath());
    if (previous.status == StoreStatus::Ok)
        return {std::move(previous), true};
    return {std::move(current), false};
}

[[nodiscard]] std::optional<QByteArray> sealStore(const QVariantMap& dictionary)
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

// The previous copy follows the current store.
[[nodiscard]] int writePrevious(const QByteArray& sealed, FileSystem::Replace replace = FileSystem::Replace::Yes)
{
    const std::optional<QString> path = previousPath();
    return path ? FileSystem::writeFileDurably(*path, sealed, 0600, replace) : EINVAL;
}

// Replaces the whole store through a synced temporary file, so an interruption leaves either
// the old store or the new one, then its previous copy.
[[nodiscard]] Result writeStore(const QVariantMap& dictionary)
{
    const std::optional<QString> path = storePath();
    if (!path)
        return {false, QString()};
    const std::optional<QByteArray> sealed = sealStore(dictionary);
    if (!sealed)
        return {false, MessageKey::writeFileFail};
    if (int error = FileSystem::writeFileDurably(*path, *sealed, 0600, FileSystem::Replace::Yes)) {
        // Only the folder's sync failed after the new store was put in place: it is the store
        // now (a crash could still bring back the old one, equally whole), so don't tell the
        // caller that the old passcode still holds.
        if (FileSystem::readFile(*path, maxStoreBytes) != *sealed)
            return {false, writeErrorText(error, *path)};
    }
    // The current store is the store now; a copy that didn't follow is made again by the next write.
    (void)writePrevious(*sealed);
    return Result::success();
}

// The data password a store gives for a passcode it takes: the one kept under the passcode, else
// (before the first change) the passcode itself. None when the kept one doesn't open: the store
// is damaged then, and the passcode is certainly not the data password.
[[nodiscard]] std::optional<QString> dataPasswordOf(const QVariantMap& store, const QString& passcode)
{
    if (!store.contains(oPasscodeEntry))
        return passcode;
    const QVariant wrapped = store.value(oPasscodeEntry);
    if (wrapped.typeId() != QMetaType::QString)
        return std::nullopt;
    if (wrapped.toString().isEmpty())
        return passcode;
    std::optional<QString> opened = openText(wrapped.toString(), passcode);
    if (!opened)
        return std::nullopt;
    if (opened->isEmpty())
        return passcode;
    return opened;
}

using Unlock = PasscodeService::Unlock;

Unlock unlockWith(const QVariantMap& store, const QString& passcode, const std::shared_ptr<HideTable>& table)
{
    Unlock result;
    if (!passcodeMatches(store.value(passcodeEntry), passcode)) {
        result.status = Unlock::Status::WrongPasscode;
        return result;
    }
    std::optional<QString> data = dataPasswordOf(store, passcode);
    if (!data) {
        result.status = Unlock::Status::StoreDamaged;
        return result;
    }
    // The library knows its data password: a store that lost its kept one (or was replaced) would
    // otherwise have everything new encrypted under a second password.
    if (table && table->checkPassword(*data) == HideTable::PasswordCheck::Refused) {
        SecureMemory::wipe(*data);
        result.status = Unlock::Status::WrongDataPassword;
        return result;
    }
    result.status = Unlock::Status::Unlocked;
    result.dataPassword = std::move(*data);
    return result;
}

qint64 passNumberValue = 0; // the count of unlocked views; only touched while holding syncQueue()

} // namespace

QString PasscodeService::MD5(const QString& string)
{
    // The text may be a passcode: its UTF-8 copy is wiped.
    QByteArray utf8 = string.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Md5);
    SecureMemory::wipe(utf8);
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
    const std::optional<QString> previous = previousPath();
    return path && (FileSystem::exists(*path) || FileSystem::exists(*previous));
}

Result PasscodeService::createHideInfo(const QString& password, const QString& hint)
{
    std::lock_guard writing(writerMutex());
    const std::optional<QString> path = storePath();
    if (!path)
        return {false, MessageKey::writeFileFail};
    // Its previous copy alone is a store too: a new one would start a second data password.
    if (checkHadHideInfo())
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
        return {false, MessageKey::writeFileFail};
    FileIdentity written;
    if (int error = FileSystem::writeFileDurably(*path, *sealed, 0600, FileSystem::Replace::No, &written))
        return {false, error == EEXIST ? QString() : MessageKey::writeFileFail};

    // Whatever fails in the read-back, the file just written goes again, so a broken store
    // can never block the first set-up.
    const std::optional<QByteArray> readBack = FileSystem::readFile(*path, maxStoreBytes);
    if (!readBack) {
        (void)FileSystem::removeFileIfSame(*path, written);
        return {false, QString()};
    }
    StoreStatus status = StoreStatus::Missing;
    const std::optional<QVariantMap> stored = openStore(*readBack, status);
    if (status == StoreStatus::Undecryptable) {
        (void)FileSystem::removeFileIfSame(*path, written);
        return {false, MessageKey::decryptFail};
    }
    if (!stored || *stored != dictionary) {
        if (!FileSystem::removeFileIfSame(*path, written))
            return {false, MessageKey::decryptFail};
        return {false, MessageKey::createFileFail};
    }

    // A first store comes with its copy or not at all, so that a failed set-up can be tried again.
    if (writePrevious(*sealed, FileSystem::Replace::No) != 0) {
        (void)FileSystem::removeFileIfSame(*path, written);
        return {false, MessageKey::writeFileFail};
    }
    const QString libraryFolder = HideService::handleURLToString(HideService::hidePath());
    if (!libraryFolder.isEmpty() && QDir::isAbsolutePath(libraryFolder))
        (void)FileSystem::makePath(libraryFolder); // else the first hide makes it
    // Only tells the screens that a hint was set; the hint itself is in the store.
    (void)UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), hint);
    return Result::success();
}

bool PasscodeService::checkPasscode(const QString& passcode)
{
    const Usable usable = readUsableReporting();
    if (usable.store.status != StoreStatus::Ok)
        return false;
    return passcodeMatches(usable.store.dictionary.value(passcodeEntry), passcode);
}

PasscodeService::Unlock PasscodeService::unlock(const QString& passcode, const std::shared_ptr<HideTable>& table)
{
    Store current = readStore();
    if (current.status == StoreStatus::Undecryptable)
        qWarning("Passcode store: the store could not be decrypted");
    Unlock fromCurrent;
    if (current.status == StoreStatus::Ok) {
        fromCurrent = unlockWith(current.dictionary, passcode, table);
        // A wrong passcode is never tried on the copy: it may hold an older passcode.
        if (fromCurrent.status == Unlock::Status::Unlocked || fromCurrent.status == Unlock::Status::WrongPasscode)
            return fromCurrent;
    }
    const Store previous = readStore(previousPath());
    if (previous.status == StoreStatus::Ok) {
        Unlock fromPrevious = unlockWith(previous.dictionary, passcode, table);
        fromPrevious.fromPrevious = true;
        if (fromPrevious.status == Unlock::Status::Unlocked)
            return fromPrevious;
    }
    if (current.status == StoreStatus::Ok)
        return fromCurrent;
    Unlock result;
    result.status = current.status == StoreStatus::Missing && previous.status == StoreStatus::Missing
        ? Unlock::Status::NoStore
        : Unlock::Status::StoreDamaged;
    return result;
}

std::optional<QString> PasscodeService::getHint()
{
    const Usable usable = readUsableReporting();
    const QVariant hint = usable.store.dictionary.value(hintEntry);
    if (usable.store.status != StoreStatus::Ok || hint.typeId() != QMetaType::QString)
        return std::nullopt;
    return hint.toString();
}

std::optional<QString> PasscodeService::getOPassword(const QString& passcode)
{
    const Usable usable = readUsableReporting();
    if (usable.store.status != StoreStatus::Ok)
        return std::nullopt;
    const QVariant wrapped = usable.store.dictionary.value(oPasscodeEntry);
    if (wrapped.typeId() != QMetaType::QString || wrapped.toString().isEmpty())
        return QString();
    return openText(wrapped.toString(), passcode);
}

Result PasscodeService::updateHint(const QString& newHint)
{
    std::lock_guard writing(writerMutex());
    Store store = readStore();
    if (store.status == StoreStatus::Undecryptable)
        return {false, MessageKey::storeDecryptFail};
    if (store.status != StoreStatus::Ok)
        return {false, QString()};
    store.dictionary.insert(hintEntry, newHint);
    return writeStore(store.dictionary);
}

Result PasscodeService::updatePasscode(const QString& password, const QString& oldPasscode,
                                       const std::shared_ptr<HideTable>& table)
{
    std::lock_guard writing(writerMutex());
    Store store = readStore();
    if (store.status == StoreStatus::Undecryptable)
        return {false, MessageKey::storeDecryptFail};
    if (store.status != StoreStatus::Ok || password.isEmpty())
        return {false, QString()};
    if (!passcodeMatches(store.dictionary.value(passcodeEntry), oldPasscode))
        return {false, QString()};

    // The data password never changes: the one kept under the old passcode, else (before the
    // first change) the old passcode itself. The library must take it: a store that lost its
    // kept one would pass a wrong one on to the new passcode, and then to its previous copy.
    const std::optional<QString> dataPassword = dataPasswordOf(store.dictionary, oldPasscode);
    if (!dataPassword || (table && table->checkPassword(*dataPassword) == HideTable::PasswordCheck::Refused))
        return {false, QString()};

    const std::optional<QString> checkValue = sealText(MD5(password), password);
    const std::optional<QString> rewrapped = sealText(*dataPassword, password);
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
