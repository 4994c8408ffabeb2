#pragma once

#include <QListView>
#include <QMenu>
#include <QPointer>

// The category list. A right click (or the Menu key on the current row) remembers the row under it
// in rightClickedRow, frames that row unless it is the last one (the add entry), and pops up the
// list's menu; without a menu nothing happens. The owner sets maxRow after each load and takes the
// frame away when its menu closes. A left press on a row, and a move of the current row with the
// keys, are told as rowChosen; the keys skip rows that can't be selected, and a press on such a row,
// like any right press, leaves the selection and the current row where they were. Thread-safety: main thread only.
class LeftCategoryTableView : public QListView {
    Q_OBJECT

public:
    explicit LeftCategoryTableView(QWidget* parent = nullptr);

    int rightClickedRow() const { return m_rightClickedRow; }
    int maxRow() const { return m_maxRow; }
    void setMaxRow(int rows) { m_maxRow = rows; }

    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

    // The row drawn framed; -1 for none.
    int framedRow() const { return m_framedRow; }
    void clearRightClickFrame();

signals:
    void rowChosen(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void setFramedRow(int row);
    bool isSelectable(const QModelIndex& index) const;

    QPointer<QMenu> m_menu;
    int m_rightClickedRow = -1;
    int m_maxRow = 0;
    int m_framedRow = -1;
};
