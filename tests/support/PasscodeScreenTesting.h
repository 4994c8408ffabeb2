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

// Replaces the data password the passcode store keeps with one sealed under another passcode, so
// a right passcode no longer opens it; false when the store could not be rewritten.
inline bool sealKeptPasswordUnder(const QString& other)
{
    using Zovo::PasscodeService;
    const QString path = Zovo::HideService::handleURLToString(PasscodeService::plistPath());
    const std::optional<QByteArray> archive =
        Zovo::Cipher::decrypt(TestFiles::readFile(path), PasscodeService::plistPassword());
    if (!archive)
        return false;
    std::optional<QVariantMap> store = Zovo::KeyedArchive::unarchive(*archive);
    if (!store || !store->contains(QStringLiteral("oPasscode")))
        return false;
    const std::optional<QString> sealed = Zovo::SealedText::seal(QStringLiteral("data"), other);
    if (!sealed)
        return false;
    store->insert(QStringLiteral("oPasscode"), *sealed);
    const std::optional<QByteArray> rewritten = Zovo::KeyedArchive::archive(*store);
    const std::optional<QByteArray> encrypted =
        rewritten ? Zovo::Cipher::encrypt(*rewritten, PasscodeService::plistPassword()) : std::nullopt;
    return encrypted && TestFiles::writeFile(path, *encrypted);
}

} // namespace PasscodeScreenTesting
