#pragma once

#include "Controller/SuperWindowController.h"

#include <QLineEdit>
#include <QString>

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

} // namespace PasscodeScreenTesting
