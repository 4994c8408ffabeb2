#pragma once

#include "View/ItemRowDelegate.h"

#include <QString>

#include <optional>

// A row of the item page's list (44 high): check box, icon, name, reveal button and switch. Its
// reveal button shows the item in the file manager itself. Thread-safety: main thread only.
class DetailDetailCellView : public ItemRowDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 44;

    explicit DetailDetailCellView(QObject* parent = nullptr);

    // Shows the item at the plain path in the file manager; nothing without a path. When that
    // fails (the item is no longer there), the alert "Open File Fail".
    static void watchAction(const std::optional<QString>& path);

protected:
    void revealClicked(const QModelIndex& index) override;
};
