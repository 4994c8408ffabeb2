#include "Service/PasscodeService.h"

#include "Model/HideTable.h"
#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/FileSystem.h"
#include "Platform/FileURL.h"
#include "Platform/PropertyList.h"
#include "Platform/SealedText.h"
#include "Platform/SecureMemory.h"
#include "Platform/SerialQueue.h"
#include "Platform/UserDefaults.h"
#include "Service/EngineState.h"
#include "Service/MessageKey.h"
#include "Service/PasscodeStore.h"
#include "Service/SharedValue.h"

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

using StoreStatus = PasscodeStore::Status;
using Store = PasscodeStore::Contents;

SharedValue<QUrl>& location()
{
    static SharedValue<QUrl> plistPath;
    return plistPath;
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
    return location().get();
}

void PasscodeService::setPlistPath(const QUrl& url)
{
    location().set(url);
}

QString PasscodeService::plistPassword()
{
    return QStringLiteral(ZOVO_STORE_PASSWORD);
}

bool PasscodeService::checkHadHideInfo()
{
    const std::optional<QString> path = PasscodeStore::path();
    const std::optional<QString> previous = PasscodeStore::previousPath();
    return path && (FileSystem::exists(*path) || FileSystem::exists(*previous));
}

Result PasscodeService::createHideInfo(const QString& password, const QString& hint)
{
    std::lock_guard writing(PasscodeStore::writerMutex());
    const std::optional<QString> path = PasscodeStore::path();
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
    const std::optional<QByteArray> sealed = PasscodeStore::seal(dictionary);
    if (!sealed)
        return {false, MessageKey::writeFileFail};
    FileIdentity written;
    if (int error = FileSystem::writeFileDurably(*path, *sealed, 0600, FileSystem::Replace::No, &written))
        return {false, error == EEXIST ? QString() : MessageKey::writeFileFail};

    // Whatever fails in the read-back, the file just written goes again, so a broken store
    // can never block the first set-up.
    const std::optional<QByteArray> readBack = FileSystem::readFile(*path, PasscodeStore::maxBytes);
    if (!readBack) {
        (void)FileSystem::removeFileIfSame(*path, written);
        return {false, QString()};
    }
    StoreStatus status = StoreStatus::Missing;
    const std::optional<QVariantMap> stored = PasscodeStore::open(*readBack, status);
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
    if (PasscodeStore::writePrevious(*sealed, FileSystem::Replace::No) != 0) {
        // A store left without its copy is whole; the next write makes the copy.
        (void)FileSystem::removeFileIfSame(*path, written);
        return {false, MessageKey::writeFileFail};
    }
    const QString libraryFolder = FileURL::path(EngineState::hidePath());
    if (!libraryFolder.isEmpty() && QDir::isAbsolutePath(libraryFolder))
        (void)FileSystem::makePath(libraryFolder); // else the first hide makes it
    // Only tells the screens that a hint was set; the hint itself is in the store.
    (void)UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), hint);
    return Result::success();
}

bool PasscodeService::checkPasscode(const QString& passcode)
{
    const PasscodeStore::Usable usable = PasscodeStore::readUsable();
    if (usable.store.status != StoreStatus::Ok)
        return false;
    return passcodeMatches(usable.store.dictionary.value(passcodeEntry), passcode);
}

PasscodeService::Unlock PasscodeService::unlock(const QString& passcode, const std::shared_ptr<HideTable>& table)
{
    Store current = PasscodeStore::read();
    if (current.status == StoreStatus::Undecryptable)
        qWarning("Passcode store: the store could not be decrypted");
    Unlock fromCurrent;
    if (current.status == StoreStatus::Ok) {
        fromCurrent = unlockWith(current.dictionary, passcode, table);
        // A wrong passcode is never tried on the copy: it may hold an older passcode.
        if (fromCurrent.status == Unlock::Status::Unlocked || fromCurrent.status == Unlock::Status::WrongPasscode)
            return fromCurrent;
    }
    const Store previous = PasscodeStore::read(PasscodeStore::previousPath());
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
    const PasscodeStore::Usable usable = PasscodeStore::readUsable();
    const QVariant hint = usable.store.dictionary.value(hintEntry);
    if (usable.store.status != StoreStatus::Ok || hint.typeId() != QMetaType::QString)
        return std::nullopt;
    return hint.toString();
}

std::optional<QString> PasscodeService::getOPassword(const QString& passcode)
{
    const PasscodeStore::Usable usable = PasscodeStore::readUsable();
    if (usable.store.status != StoreStatus::Ok)
        return std::nullopt;
    const QVariant wrapped = usable.store.dictionary.value(oPasscodeEntry);
    if (wrapped.typeId() != QMetaType::QString || wrapped.toString().isEmpty())
        return QString();
    return openText(wrapped.toString(), passcode);
}

Result PasscodeService::updateHint(const QString& newHint)
{
    std::lock_guard writing(PasscodeStore::writerMutex());
    Store store = PasscodeStore::read();
    if (store.status == StoreStatus::Undecryptable)
        return {false, MessageKey::storeDecryptFail};
    if (store.status != StoreStatus::Ok)
        return {false, QString()};
    store.dictionary.insert(hintEntry, newHint);
    return PasscodeStore::write(store.dictionary);
}

Result PasscodeService::updatePasscode(const QString& password, const QString& oldPasscode,
                                       const std::shared_ptr<HideTable>& table)
{
    std::lock_guard writing(PasscodeStore::writerMutex());
    Store store = PasscodeStore::read();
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
    return PasscodeStore::write(store.dictionary);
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
            EngineState::setPassword(QString());
    });
}

void PasscodeService::checkStatus(const std::function<void(bool)>& status)
{
    syncQueue().sync([&status] {
        // The popover's lock clears the password without counting: that too is locked.
        const bool unlocked = passNumberValue > 0 && !EngineState::password().isEmpty();
        if (status)
            status(unlocked);
    });
}

qint64 PasscodeService::passNumber()
{
    return syncQueue().sync([] { return passNumberValue; });
}

} // namespace Zovo
