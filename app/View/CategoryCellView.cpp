/*
 * Draws the rows of the category list and supplies the field in which a category is renamed.
 * paint() and the editor's geometry both take their positions from imageRect() and titleRect(), so
 * the field lies over the title it replaces. During a rename the field is created with the row and
 * the editFinish callback, filled by setEditorData(), and ended by setModelData() or, on Escape,
 * cancelled by eventFilter(). The model is not written here.
 */
#include "View/CategoryCellView.h"

#include "Utils/UIInfo.h"
#include "View/LeftCategoryTableView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kImageLeft = 16;
constexpr int kImageSize = 20;
constexpr int kSpacing = 10;
} // namespace

CategoryCellView::CategoryCellView(QObject* parent)
    : ListCellDelegate(kRowHeight, QStringLiteral("hide_main_category_unselect_title_font"), parent)
{
}

QRect CategoryCellView::imageRect(const QRect& rowRect) const
{
    // Centred vertically: in a row 40 high the image starts 10 below the top.
    return {rowRect.left() + kImageLeft, rowRect.top() + (rowRect.height() - kImageSize) / 2, kImageSize, kImageSize};
}

QRect CategoryCellView::titleRect(const QRect& rowRect) const
{
    // QRect::right() is the last pixel inside, hence the + 1. For a row starting at 0 the image
    // ends at 35 and the title begins at 46.
    const int left = imageRect(rowRect).right() + 1 + kSpacing;
    // In a very narrow row the width stops at 0 instead of going negative.
    return {left, rowRect.top(), std::max(0, rowRect.right() - 8 - left), rowRect.height()};
}

void CategoryCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The row background comes first, so the frame, image and text lie on top of it.
    rowView.draw(painter, option.rect, option.state & QStyle::State_Selected);
    // Null when another kind of view uses the delegate; its rows then get no frame.
    const auto* table = qobject_cast<const LeftCategoryTableView*>(option.widget);
    if (table && table->framedRow() == index.row()) {
        // A pen is centred on its path, so insetting by half its width keeps the whole stroke
        // inside the row.
        const qreal half = kFrameWidth / 2.0;
        painter->setPen(QPen(UIInfo::nsColor(QStringLiteral("hide_main_bottom_left_selected_border_color")),
                             kFrameWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(half, half, -half, -half), kFrameRadius, kFrameRadius);
    }
    const bool enabled = option.state & QStyle::State_Enabled;
    paintImage(painter, imageRect(option.rect), index, enabled);
    paintText(painter, titleRect(option.rect), index);
    paintFocus(painter, option);
    painter->restore();
}

QWidget* CategoryCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* field = new EditTextField(parent);
    // Row and callback are copied now; changing the delegate's editFinish later does not affect a
    // field already open.
    field->row = index.row();
    field->editFinish = editFinish;
    field->setFont(lookOf(index).font);
    // The rename draws its own background, in the theme's edit colours.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, UIInfo::nsColor(QStringLiteral("hide_main_tableview_edit_color")));
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    field->setAutoFillBackground(true);
    field->setAccessibleName(index.data(Qt::EditRole).toString());
    field->beginEditing();
    return field;
}

void CategoryCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = qobject_cast<EditTextField*>(editor);
    // A refresh of the row while the user types must not take the typed name away.
    if (field && !field->isModified()) {
        field->setText(index.data(Qt::EditRole).toString());
        // With the whole name selected, the first typed character replaces it.
        field->selectAll();
    }
}

void CategoryCellView::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    // The rename is the owner's (editFinish); the model changes when the owner reloads it.
    if (auto* field = qobject_cast<EditTextField*>(editor))
        field->endEditing();
}

void CategoryCellView::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    const QRect title = titleRect(option.rect);
    const int height = std::min(option.rect.height() - 4, editor->sizeHint().height());
    // The field starts 4 left of the title and is 4 wider, so its right edge stays at the title's.
    // Its height leaves at least 4 of the row free.
    editor->setGeometry(title.left() - 4, option.rect.top() + (option.rect.height() - height) / 2, title.width() + 4,
                        height);
}

bool CategoryCellView::eventFilter(QObject* object, QEvent* event)
{
    // The field learns of the cancellation before the base class handles the key; the event is
    // passed on in either case.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (auto* field = qobject_cast<EditTextField*>(object))
            field->cancelEditing();
    }
    return ListCellDelegate::eventFilter(object, event);
}
