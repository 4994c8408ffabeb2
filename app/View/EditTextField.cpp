#include "View/EditTextField.h"

#include <QFocusEvent>
#include <QPointer>

EditTextField::EditTextField(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    connect(this, &QLineEdit::returnPressed, this, &EditTextField::endEditing);
}

void EditTextField::beginEditing()
{
    m_editing = true;
    setReadOnly(false);
    setFrame(true);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void EditTextField::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    // The owner may rebuild its list, and with it this field, from inside editFinish.
    const QPointer<EditTextField> self(this);
    if (editFinish)
        editFinish(row, text());
    if (!self)
        return;
    setReadOnly(true);
    setFrame(false);
}

void EditTextField::cancelEditing()
{
    m_editing = false;
    setReadOnly(true);
    setFrame(false);
}

void EditTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu takes the focus without ending the edit.
    if (event->reason() != Qt::PopupFocusReason)
        endEditing();
}
