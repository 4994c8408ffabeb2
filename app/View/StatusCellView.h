#pragma once

#include "View/ItemRowDelegate.h"

// A row of the tray popover's list (38 high): icon, name, reveal button and switch. Its reveal
// button is the popover's to act on (watchClicked). Thread-safety: main thread only.
class StatusCellView : public ItemRowDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 38;

    explicit StatusCellView(QObject* parent = nullptr);

signals:
    void watchClicked(const QModelIndex& index);

protected:
    void revealClicked(const QModelIndex& index) override { emit watchClicked(index); }
};
