#pragma once

#include "View/ControlCell.h"

// A pop-up button's label with its title 12 further left. The constructor installs it on its
// control, which owns it. Thread-safety: main thread only.
class PopUpCell : public ControlCell {
    Q_OBJECT

public:
    explicit PopUpCell(QWidget* control) : ControlCell(control) {}

    QRect titleFrame(const QRect& frame) const override;
};
