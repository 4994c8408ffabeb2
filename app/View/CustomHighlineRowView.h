#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The background of a list row: filled with tableSelectColor while the row is selected, left
// untouched otherwise so the list's gradient shows through. Thread-safety: main thread only.
class CustomHighlineRowView {
public:
    QColor tableSelectColor = Qt::white;

    void draw(QPainter* painter, const QRect& rect, bool selected) const;
};
