#pragma once

#include <QLineEdit>

#include <functional>

// The text field of an inline rename. An edit ends when the user presses Return or the field loses
// the focus, whichever comes first: editFinish hears of it once, with row and the text, and the
// field turns read-only. cancelEditing ends an edit without telling editFinish. Thread-safety:
// main thread only.
class EditTextField : public QLineEdit {
    Q_OBJECT

public:
    using EditFinish = std::function<void(int row, const QString& text)>;

    explicit EditTextField(QWidget* parent = nullptr);

    EditFinish editFinish;
    int row = 0;

    // Makes the field editable, gives it the focus and selects its text.
    void beginEditing();
    void endEditing();
    void cancelEditing();
    bool isEditing() const { return m_editing; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_editing = false;
};
