#include "View/LeftCategoryTableView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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

bool LeftCategoryTableView::isSelectable(const QModelIndex& index) const
{
    return index.isValid() && (index.flags() & Qt::ItemIsSelectable);
}

void LeftCategoryTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const QModelIndex before = currentIndex();
    QListView::mousePressEvent(event);
    const bool chooses = event->button() == Qt::LeftButton && isSelectable(pressed);
    // A right click or a press on an unselectable row leaves the keyboard where it was.
    if (!chooses && pressed.isValid() && selectionModel())
        selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
    if (event->button() == Qt::LeftButton && pressed.isValid())
        emit rowChosen(pressed.row());
}

void LeftCategoryTableView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before && isSelectable(after))
        emit rowChosen(after.row());
}

QModelIndex LeftCategoryTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex target = QListView::moveCursor(cursorAction, modifiers);
    if (!model() || isSelectable(target))
        return target;
    // Step back towards where the cursor came from until a row can be selected.
    const int from = currentIndex().isValid() ? currentIndex().row() : 0;
    const int step = target.row() > from ? -1 : 1;
    for (int row = target.row(); row >= 0 && row < model()->rowCount(rootIndex()); row += step) {
        const QModelIndex candidate = model()->index(row, modelColumn(), rootIndex());
        if (isSelectable(candidate))
            return candidate;
        if (row == from)
            break;
    }
    return currentIndex();
}

QItemSelectionModel::SelectionFlags LeftCategoryTableView::selectionCommand(const QModelIndex& index,
                                                                          const QEvent* event) const
{
    // Dragging over the rows selects nothing (a row is chosen by a press or a key only), and a
    // press on a row that can't be selected keeps the selection it had.
    if ((event && event->type() == QEvent::MouseMove) || (index.isValid() && !isSelectable(index)))
        return QItemSelectionModel::NoUpdate;
    // Only a left press chooses a row; a right one opens the menu on it.
    if (event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event);
}
