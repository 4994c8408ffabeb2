/*
 * Masks typed characters by setting the password echo mode at construction.
 */
#include "View/SecureVerticallyCenteredTextFieldCell.h"

SecureVerticallyCenteredTextFieldCell::SecureVerticallyCenteredTextFieldCell(QWidget* parent)
    : VerticallyCenteredTextFieldCell(parent)
{
    setEchoMode(QLineEdit::Password);
}
