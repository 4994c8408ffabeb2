#pragma once

#include <QComboBox>

// A pop-up button with the pointing hand while the pointer is over it. Thread-safety: main thread
// only.
class CoverPopUp : public QComboBox {
    Q_OBJECT

public:
    explicit CoverPopUp(QWidget* parent = nullptr);
};
