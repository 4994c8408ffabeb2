#pragma once

#include <QListView>
#include <QMenu>
#include <QPointer>

// The category list. A right click (or the Menu key on the current row) remembers the row under it
// in rightClickedRow, frames that row unless it is the last one (the add entry), and pops up the
// list's menu; without a menu nothing happens. The owner sets maxRow after each load and takes the
// frame away when its menu closes. Thread-safety: main thread only.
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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setFramedRow(int row);

    QPointer<QMenu> m_menu;
    int m_rightClickedRow = -1;
    int m_maxRow = 0;
    int m_framedRow = -1;
};
