#pragma once

#include "Platform/SecretText.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QLineEdit;

// One passcode entry of a screen: a plain field and a secure field on top of each other, only one
// of them shown, and the button that swaps them. isSecure is the screen's class-wide flag for the
// pair, true while the secure field shows; it outlives the screen, so the choice holds for the
// life of the process. Both fields look alike; switching carries the typed text over. The fields
// are kept as PasscodeField says: what they held is wiped when they are emptied.
// Thread-safety: main thread only.
class PasswordFieldPair : public QObject {
    Q_OBJECT

public:
    // The fields and the button stay the screen's; the pair is owned by parent.
    PasswordFieldPair(QLineEdit* textField, QLineEdit* secureTextField, QAbstractButton* showButton, bool& isSecure,
                      QObject* parent);

    // Styles both fields and the button for the flag; screens call it when they set up their
    // texts and looks (again after a language change).
    void setUp();
    // The button's action: swaps the fields, keeping the text, then flips the flag.
    void switchFields();

    // The passcode typed: the text of the field that shows, in a buffer of its own.
    Zovo::SecretText text() const;
    // Wipes and empties both fields.
    void clear();
    QLineEdit* visibleField() const;
    bool isSecure() const { return m_isSecure; }

    // Names both fields for screen readers by their purpose; the button is described by it.
    void setAccessibleName(const QString& purpose);

signals:
    // Return was pressed in the field that shows.
    void returnPressed();

private:
    QPointer<QLineEdit> m_text;
    QPointer<QLineEdit> m_secure;
    QPointer<QAbstractButton> m_button;
    bool& m_isSecure;
};
