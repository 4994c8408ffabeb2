#pragma once

#include <QTreeView>

// The outline of the item page and of the tray popover: one row height for all rows (so long lists
// scroll smoothly), no header, and the pointing hand over the buttons a row's delegate draws. A
// click on such a button is the button's: it still emits clicked(), but not rowClicked(), the
// signal for a click on the row itself. Return on the row with the focus is such a click too
// (Space stays the row's own key, for its check box or switch). A row's background fills the
// whole row, its indentation included. Thread-safety: main thread only.
class OutlineView : public QTreeView {
    Q_OBJECT

public:
    explicit OutlineView(QWidget* parent = nullptr);

signals:
    void rowClicked(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The row's background (Qt::BackgroundRole) also fills its expand arrow's column.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    bool overRowButton(const QPoint& point) const;

    bool m_pressOnRowButton = false;
};
