#pragma once

#include "View/ControlCell.h"

// A pop-up button's label with its image 5 further left. The constructor installs it on its
// control, which owns it. Thread-safety: main thread only.
class CoverPopUpCell : public ControlCell {
    Q_OBJECT

public:
    explicit CoverPopUpCell(QWidget* control) : ControlCell(control) {}

    QRect imageFrame(const QRect& frame) const override;
};
