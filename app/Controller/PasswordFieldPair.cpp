/*
 * Keeps a plain and a secure line edit acting as one passcode entry. The flag is a reference to a
 * variable held elsewhere, so a switch here changes it for whoever else reads it. It decides which
 * field shows, which one text reads and how the button looks, and therefore has to flip at the
 * right point in switchFields.
 */
#include "Controller/PasswordFieldPair.h"

#include "Controller/PasscodeField.h"
#include "Controller/SuperViewController.h"

#include <QAbstractButton>
#include <QLineEdit>

PasswordFieldPair::PasswordFieldPair(QLineEdit* textField, QLineEdit* secureTextField, QAbstractButton* showButton,
                                     bool& isSecure, QObject* parent)
    : QObject(parent), m_text(textField), m_secure(secureTextField), m_button(showButton), m_isSecure(isSecure)
{
    m_secure->setEchoMode(QLineEdit::Password);
    PasscodeField::prepare(m_text);
    PasscodeField::prepare(m_secure);
    // Tab still reaches the button, but a click leaves the keyboard focus where it was.
    m_button->setFocusPolicy(Qt::TabFocus);
    connect(m_button, &QAbstractButton::clicked, this, &PasswordFieldPair::switchFields);
    connect(m_text, &QLineEdit::returnPressed, this, &PasswordFieldPair::returnPressed);
    connect(m_secure, &QLineEdit::returnPressed, this, &PasswordFieldPair::returnPressed);
}

void PasswordFieldPair::setUp()
{
    // The secure field takes the plain field's font and colours, then its own frame.
    SuperViewController::setTextField(m_secure, !m_isSecure);
    SuperViewController::setTextField(m_text, m_isSecure);
    SuperViewController::setSecureTextField(m_secure, !m_isSecure);
    SuperViewController::setPasswordShow(m_button, !m_isSecure);
}

void PasswordFieldPair::switchFields()
{
    // Gets the flag as it was before the switch, which tells it which field the text comes from;
    // the button below is styled from the flipped value.
    SuperViewController::changePasscode(m_text, m_secure, m_isSecure);
    m_isSecure = !m_isSecure;
    SuperViewController::setPasswordShow(m_button, !m_isSecure);
}

Zovo::SecretText PasswordFieldPair::text() const
{
    return Zovo::SecretText(SuperViewController::getTextString(m_isSecure, m_text, m_secure));
}

void PasswordFieldPair::clear()
{
    // Both are emptied whichever one shows, since the hidden field may hold text too.
    PasscodeField::empty(m_text);
    PasscodeField::empty(m_secure);
}

QLineEdit* PasswordFieldPair::visibleField() const
{
    return m_isSecure ? m_secure.data() : m_text.data();
}

void PasswordFieldPair::setAccessibleName(const QString& purpose)
{
    m_text->setAccessibleName(purpose);
    m_secure->setAccessibleName(purpose);
    m_button->setAccessibleDescription(purpose);
}
