/*
 * Splits a row into a title part and a value part, each drawn in its own font. The base class
 * draws the title, paint() draws the value itself, and the focus mark comes last, over both.
 */
#include "View/WatchDetailContentCellView.h"

#include "View/ListRole.h"

#include <QPainter>

namespace {
constexpr int kGap = 6;
// The titles take this share of the row; the values the rest.
constexpr double kTitleShare = 0.42;
} // namespace

WatchDetailContentCellView::WatchDetailContentCellView(QObject* parent)
    : ListCellDelegate(kRowHeight, QStringLiteral("hide_main_content_view_tableview_title_font"), parent)
{
}

QRect WatchDetailContentCellView::titleRect(const QRect& rowRect) const
{
    return {rowRect.left(), rowRect.top(), int(rowRect.width() * kTitleShare), rowRect.height()};
}

QRect WatchDetailContentCellView::descRect(const QRect& rowRect) const
{
    // QRect::right() is the last pixel inside, hence the + 1. In a row 210 wide from 0 the title
    // takes 88, the value starts at 94 and gets 116.
    const int left = titleRect(rowRect).right() + 1 + kGap;
    return {left, rowRect.top(), std::max(0, rowRect.right() + 1 - left), rowRect.height()};
}

void WatchDetailContentCellView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QString title = index.data(Qt::DisplayRole).toString();
    // An empty title stays empty instead of showing a lone colon.
    paintText(painter, titleRect(option.rect), index, Qt::AlignRight, title.isEmpty() ? title : title + u':');
    const Look value = look(QStringLiteral("hide_main_content_view_tableview_desc_font"));
    const QString desc = index.data(DescriptionRole).toString();
    const QRect rect = descRect(option.rect);
    if (!desc.isEmpty() && rect.width() > 0) {
        painter->save();
        painter->setFont(value.font);
        painter->setPen(value.color);
        // Eliding in the middle keeps both the start and the end of a long value readable.
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(value.font).elidedText(desc, Qt::ElideMiddle, rect.width()));
        painter->restore();
    }
    paintFocus(painter, option);
}
