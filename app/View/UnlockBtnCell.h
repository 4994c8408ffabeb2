#pragma once

#include "View/ControlCell.h"

// The lock button's label: its image 10 from the button's left edge, its title 4 further right
// than a push button puts it. The constructor installs it on its control, which owns it.
// Thread-safety: main thread only.
class UnlockBtnCell : public ControlCell {
    Q_OBJECT

public:
    explicit UnlockBtnCell(QWidget* control) : ControlCell(control) {}

    QRect imageFrame(const QRect& frame) const override;
    QRect titleFrame(const QRect& frame) const override;
};
