#pragma once

#include <QTreeView>

// The outline of the item page and of the tray popover: one row height for all rows (so long
// lists scroll smoothly), no header, and the pointing hand over the buttons a row's delegate
// draws. Thread-safety: main thread only.
class OutlineView : public QTreeView {
    Q_OBJECT

public:
    explicit OutlineView(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
