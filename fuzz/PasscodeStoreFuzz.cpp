// The passcode store's readers on forged stores. The store is sealed under a password built into
// the program, so anyone can write one: the input is the keyed archive inside it. The harness
// seals it as the service does, puts it at the store's path, and asks for the hint, checks a
// passcode, opens the kept data password and unlocks, each reading the whole store again.
// A passcode check derives a key from the passcode every time (it is never cached); inputs whose
// "Passcode" or "oPasscode" would get that far are checked one time in 4096 (FuzzSupport::rare),
// and those that were are kept out of the corpus.
#include "FuzzSupport.h"

#include "Platform/Cipher.h"
#include "Platform/KeyedArchive.h"
#include "Platform/UserDefaults.h"
#include "Service/PasscodeService.h"

using Zovo::Cipher;
using Zovo::KeyedArchive;
using Zovo::PasscodeService;
using namespace FuzzSupport;

namespace {

const QString passcode = QStringLiteral("2580");

QString storePath()
{
    return scratch() + QStringLiteral("/HideInfo");
}

// The copy every write leaves beside the store. None while fuzzing: each input is the one store.
void removeStores()
{
    QFile::remove(storePath());
    QFile::remove(storePath() + QStringLiteral(".previous"));
}

QByteArray archiveInStore()
{
    QFile file(storePath());
    require(file.open(QIODevice::ReadOnly), "the store can't be read");
    const std::optional<QByteArray> archive = Cipher::decrypt(file.readAll(), PasscodeService::plistPassword());
    require(archive.has_value(), "the store doesn't open");
    return *archive;
}

// Stores written by the service: new, and after a passcode change (which keeps the data password).
QList<QByteArray> seeds()
{
    removeStores();
    require(PasscodeService::createHideInfo(passcode, QStringLiteral("the usual")).ok, "createHideInfo failed");
    QList<QByteArray> seeds{archiveInStore()};
    removeStores();
    require(PasscodeService::createHideInfo(QStringLiteral("first"), QString()).ok, "createHideInfo failed");
    require(PasscodeService::updatePasscode(passcode, QStringLiteral("first")).ok, "updatePasscode failed");
    seeds << archiveInStore();
    removeStores();
    return seeds;
}

bool checkCostsAKey(const QVariantMap& store, const QString& entry)
{
    const QVariant value = store.value(entry);
    if (value.typeId() != QMetaType::QString)
        return false;
    const std::optional<QByteArray> sealed = fromBase64(value.toString());
    return sealed && needsKey(*sealed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Zovo::UserDefaults::useFile(scratch() + QStringLiteral("/defaults.ini"));
    PasscodeService::setPlistPath(QUrl::fromLocalFile(storePath()));
    start(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray archive = bytes(data, size);
    const std::optional<QByteArray> sealed = Cipher::encrypt(archive, PasscodeService::plistPassword());
    require(sealed.has_value(), "the store can't be sealed");
    require(writeFile(storePath(), *sealed), "can't write the store");

    require(PasscodeService::checkHadHideInfo(), "the store is not there");
    (void)PasscodeService::getHint();
    const std::optional<QVariantMap> store = KeyedArchive::unarchive(archive);
    const bool costly = store
        && (checkCostsAKey(*store, QStringLiteral("Passcode")) || checkCostsAKey(*store, QStringLiteral("oPasscode")));
    if (costly && !rare(archive))
        return 0; // kept: reading it again costs no key
    const bool matches = PasscodeService::checkPasscode(passcode);
    (void)PasscodeService::getOPassword(passcode);
    const PasscodeService::Unlock unlocked = PasscodeService::unlock(passcode, nullptr);
    using Status = PasscodeService::Unlock::Status;
    require(matches ? unlocked.status != Status::WrongPasscode : unlocked.status != Status::Unlocked,
            "unlock and checkPasscode disagree on the passcode");
    return costly ? -1 : 0;
}
