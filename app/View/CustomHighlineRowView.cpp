/*
 * Fills the whole rectangle, so it must run before the row's contents are drawn.
 */
#include "View/CustomHighlineRowView.h"

#include <QPainter>

void CustomHighlineRowView::draw(QPainter* painter, const QRect& rect, bool selected) const
{
    if (selected)
        painter->fillRect(rect, tableSelectColor);
}
