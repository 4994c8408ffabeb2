#pragma once

#include "View/ListCellDelegate.h"

// A row of the file-information table (20 high): the title and ":" right-aligned in the theme's
// title font, its value (DescriptionRole) left-aligned in the description font. Thread-safety:
// main thread only.
class WatchDetailContentCellView : public ListCellDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    explicit WatchDetailContentCellView(QObject* parent = nullptr);

    QRect titleRect(const QRect& rowRect) const;
    QRect descRect(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
