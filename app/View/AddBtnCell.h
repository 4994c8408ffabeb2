#pragma once

#include "View/ControlCell.h"

// A push button's label drawn where the button itself puts it. The constructor installs it on its
// control, which owns it. Thread-safety: main thread only.
class AddBtnCell : public ControlCell {
    Q_OBJECT

public:
    explicit AddBtnCell(QWidget* control) : ControlCell(control) {}
};
