#pragma once

#include "View/CustomHighlineRowView.h"
#include "View/EditTextField.h"
#include "View/ListCellDelegate.h"

// A row of the category list (30 high): the category's image and name over a fill while the row is
// selected, framed while its context menu is open (LeftCategoryTableView). An editable row is
// renamed in place in an EditTextField that reports to editFinish; Escape abandons the rename
// without a report. Thread-safety: main thread only.
class CategoryCellView : public ListCellDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 30;
    static constexpr int kFrameWidth = 2;
    static constexpr qreal kFrameRadius = 6.0;

    explicit CategoryCellView(QObject* parent = nullptr);

    CustomHighlineRowView rowView;
    // Handed to the rename field of every editable row.
    EditTextField::EditFinish editFinish;

    QRect imageRect(const QRect& rowRect) const;
    QRect titleRect(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
