#pragma once

#include "View/CheckBtn.h"

// The hide/show switch: on "SwiftOn", off and mixed "SwiftOff". Thread-safety: main thread only.
class SwitchBtn : public CheckBtn {
    Q_OBJECT

public:
    explicit SwitchBtn(QWidget* parent = nullptr);
};
