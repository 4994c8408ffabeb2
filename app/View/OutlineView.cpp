#include "View/OutlineView.h"

#include "View/ItemRowDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>

OutlineView::OutlineView(QWidget* parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setMouseTracking(true);
}

void OutlineView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const auto* rows = qobject_cast<const ItemRowDelegate*>(itemDelegateForIndex(index));
    const bool overButton = rows && rows->partAt(visualRect(index), index, point) != ItemRowDelegate::Part::None;
    if (overButton)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void OutlineView::leaveEvent(QEvent* event)
{
    QTreeView::leaveEvent(event);
    viewport()->unsetCursor();
}
