#pragma once

#include "View/ListCellDelegate.h"

#include <QPersistentModelIndex>

// Paints a row of an item list from left to right: check box, icon, name, reveal button and
// hide/show switch, each only when the row's model gives its role (ListRole.h). The check box and
// the switch look and click as CheckBtn and SwitchBtn do. A click on a part is the part's alone:
// it neither selects the row nor counts as a click on it. Space works the check box, or the switch
// on a row without one. Thread-safety: main thread only.
class ItemRowDelegate : public ListCellDelegate {
    Q_OBJECT

public:
    enum class Part { None, CheckBox, Switch, Reveal };

    // Where each part of a row goes; an empty rect for a part the row does not show.
    struct Layout {
        QRect checkBox;
        QRect image;
        QRect title;
        QRect reveal;
        QRect switcher;
    };
    Layout layout(const QRect& rowRect, const QModelIndex& index) const;
    Part partAt(const QRect& rowRect, const QModelIndex& index, const QPoint& point) const;

    // What a screen reader calls a row's switch: the action it takes, then the item's name.
    static QString switchAccessibleName(int switchState, const QString& itemName);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // The check box was clicked; newState is the state a click leads to (never mixed).
    void checkClicked(const QModelIndex& index, int newState);
    void switchClicked(const QModelIndex& index);

protected:
    ItemRowDelegate(int rowHeight, QString fontKey, QObject* parent);

    // The reveal button was clicked.
    virtual void revealClicked(const QModelIndex& index) = 0;

private:
    void activate(Part part, const QModelIndex& index);

    QPersistentModelIndex m_pressedIndex;
    Part m_pressedPart = Part::None;
};
