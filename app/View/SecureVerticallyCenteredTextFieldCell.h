#pragma once

#include "View/VerticallyCenteredTextFieldCell.h"

// The secure twin of VerticallyCenteredTextFieldCell: the characters typed show as dots and cannot
// be copied out. Thread-safety: main thread only.
class SecureVerticallyCenteredTextFieldCell : public VerticallyCenteredTextFieldCell {
    Q_OBJECT

public:
    explicit SecureVerticallyCenteredTextFieldCell(QWidget* parent = nullptr);
};
