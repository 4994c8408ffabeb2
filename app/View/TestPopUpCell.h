#pragma once

#include "View/ControlCell.h"

// A pop-up button's label with its title 4 further left. The constructor installs it on its
// control, which owns it. Thread-safety: main thread only.
class TestPopUpCell : public ControlCell {
    Q_OBJECT

public:
    explicit TestPopUpCell(QWidget* control) : ControlCell(control) {}

    QRect titleFrame(const QRect& frame) const override;
};
