#pragma once

#include "TestFiles.h"

#include "Controller/SuperWindowController.h"

#include "Platform/Cipher.h"
#include "Platform/KeyedArchive.h"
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

// Changes the dictionary in the store file at path (the passcode store or its previous copy) and
// seals it back as the store is sealed; false when it can't be read or written.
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

} // namespace PasscodeScreenTesting
