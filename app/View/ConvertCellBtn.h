#pragma once

#include "View/ControlCell.h"

// The hide button's label: its title 10 further right than a push button puts it. The constructor
// installs it on its control, which owns it. Thread-safety: main thread only.
class ConvertCellBtn : public ControlCell {
    Q_OBJECT

public:
    explicit ConvertCellBtn(QWidget* control) : ControlCell(control) {}

    QRect titleFrame(const QRect& frame) const override;
};
