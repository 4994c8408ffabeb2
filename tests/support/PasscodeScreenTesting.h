#pragma once

#include "TestFiles.h"

#include "Controller/SuperWindowController.h"

#include "Platform/Cipher.h"
#include "Platform/KeyedArchive.h"
#include "Platform/SealedText.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QLineEdit>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the passcode screens' widget tests share.
namespace PasscodeScreenTesting {

// Five letters with a combining accent, five emoji (a family of three joined by zero-width
// joiners, hands with a skin tone), five flags and five plain letters: 20 characters as anyone
// reads them, 58 UTF-16 units.
inline const QString twentySeen = QString::fromUtf16(u"e\u0301a\u0308o\u0302u\u0300i\u0327")
                                  + QString::fromUtf8("👨‍👩‍👧👍🏿👋🏻✌🏼👏🏾") + QString::fromUtf8("🇩🇪🇯🇵🇫🇷🇪🇸🇹🇼")
                                  + QStringLiteral("abcde");
inline const QString twentyOneSeen = twentySeen + QStringLiteral("f");

inline void type(QLineEdit* field, const QString& text)
{
    field->clear();
    // keyClicks can't type what takes several code points; the field gets it as a paste would.
    field->insert(text);
}

inline bool shows(SuperWindowController* controller)
{
    return controller && controller->loadedWindow()->isVisible();
}

// The passcode store's path, and that of the copy every write leaves beside it.
inline QString storePath()
{
    return Zovo::HideService::handleURLToString(Zovo::PasscodeService::plistPath());
}

inline QString storeCopyPath()
{
    return storePath() + QStringLiteral(".previous");
}

// Changes the dictionary in the store file at path (the store or its copy) and seals it back as
// the store is sealed; false when it can't be read or written.
inline bool rewriteStore(const QString& path, const std::function<void(QVariantMap&)>& change)
{
    const QString storePassword = Zovo::PasscodeService::plistPassword();
    const std::optional<QByteArray> archive = Zovo::Cipher::decrypt(TestFiles::readFile(path), storePassword);
    std::optional<QVariantMap> store = archive ? Zovo::KeyedArchive::unarchive(*archive) : std::nullopt;
    if (!store)
        return false;
    change(*store);
    const std::optional<QByteArray> rewritten = Zovo::KeyedArchive::archive(*store);
    const std::optional<QByteArray> sealed = rewritten ? Zovo::Cipher::encrypt(*rewritten, storePassword) : std::nullopt;
    return sealed && TestFiles::writeFile(path, *sealed);
}

// Replaces the data password kept in the store file at path with one sealed under another
// passcode, so a right passcode no longer opens it; false when there was none or it can't be done.
inline bool sealKeptPasswordUnder(const QString& path, const QString& other)
{
    const std::optional<QString> sealed = Zovo::SealedText::seal(QStringLiteral("data"), other);
    bool kept = false;
    return sealed && rewriteStore(path, [&](QVariantMap& store) {
               kept = store.contains(QStringLiteral("oPasscode"));
               store.insert(QStringLiteral("oPasscode"), *sealed);
           }) && kept;
}

} // namespace PasscodeScreenTesting
