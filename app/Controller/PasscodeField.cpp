#include "Controller/PasscodeField.h"

#include "Platform/SecureMemory.h"

#include <QLineEdit>

namespace {

// Characters a passcode may have before the field's buffers grow (and leave copies behind).
constexpr int kRoom = 128;

QString roomyEmpty()
{
    QString text;
    text.reserve(kRoom);
    return text;
}

// Setting a text drops the undo steps but keeps their list's memory; inserting adds steps over it.
void overwriteUndoSteps(QLineEdit* field)
{
    field->setText(QString());
    field->insert(QString(kRoom, QLatin1Char('*')));
}

} // namespace

void PasscodeField::prepare(QLineEdit* field)
{
    overwriteUndoSteps(field);
    // The field keeps this buffer once the local copy goes, and types into it in place.
    field->setText(roomyEmpty());
}

void PasscodeField::move(QLineEdit* from, QLineEdit* to)
{
    QString moved = roomyEmpty();
    moved.append(from->text());
    to->setText(moved);
    moved = QString(); // to's buffer now
    empty(from);
}

void PasscodeField::empty(QLineEdit* field)
{
    // Held across the reset so that the last reference, and with it the wipe, is ours.
    QString typed = field->text();
    prepare(field);
    Zovo::SecureMemory::wipe(typed);
}
