#include "View/LeftCategoryTableView.h"

#include <QContextMenuEvent>
#include <QMenu>

LeftCategoryTableView::LeftCategoryTableView(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A label is renamed from the owner's menu only, never by a stray double click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void LeftCategoryTableView::clearRightClickFrame()
{
    setFramedRow(-1);
}

void LeftCategoryTableView::setFramedRow(int row)
{
    if (row == m_framedRow)
        return;
    const int previous = std::exchange(m_framedRow, row);
    for (const int changed : {previous, row}) {
        if (changed >= 0)
            viewport()->update(visualRect(model()->index(changed, modelColumn(), rootIndex())));
    }
}

void LeftCategoryTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_menu || !model())
        return;
    QPoint point = event->pos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The Menu key acts on the current row, as a right click on it would.
        const QRect current = visualRect(currentIndex());
        point = current.isValid() ? current.center() : QPoint(0, 0);
    }
    const QModelIndex index = indexAt(point);
    m_rightClickedRow = index.isValid() ? index.row() : -1;
    if (m_rightClickedRow >= 0 && m_rightClickedRow < m_maxRow - 1)
        setFramedRow(m_rightClickedRow);
    m_menu->popup(viewport()->mapToGlobal(point));
    event->accept();
}
