/*
 * Splits clicks between a row and the buttons its delegate draws. A mouse press records whether it
 * landed on a button, and the clicked() signal that follows on release reads that record to decide
 * about rowClicked(). Hover uses the same hit test for the cursor.
 */
#include "View/OutlineView.h"

#include "View/ItemRowDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

OutlineView::OutlineView(QWidget* parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setHeaderHidden(true);
    // Without tracking, moves arrive only while a button is held, so hovering would not change the
    // cursor.
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!m_pressOnRowButton)
            emit rowClicked(index);
    });
}

bool OutlineView::overRowButton(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    const auto* rows = qobject_cast<const ItemRowDelegate*>(itemDelegateForIndex(index));
    return rows && rows->partAt(visualRect(index), index, point) != ItemRowDelegate::Part::None;
}

void OutlineView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While an editor is open, Return is left to the base class.
    if (enter && currentIndex().isValid() && state() != EditingState) {
        emit rowClicked(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void OutlineView::mousePressEvent(QMouseEvent* event)
{
    // Must precede the base call, so that whatever the press triggers sees the current value.
    m_pressOnRowButton = overRowButton(event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void OutlineView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    if (overRowButton(event->position().toPoint()))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void OutlineView::leaveEvent(QEvent* event)
{
    QTreeView::leaveEvent(event);
    viewport()->unsetCursor();
}

void OutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(rect, background.value<QBrush>());
    // Drawn after the fill, or the background would cover the arrow.
    QTreeView::drawBranches(painter, rect, index);
}
