/*
 * Supplies the painting steps that row delegates build on: text, image and focus outline, all read
 * from the model's roles at paint time. Text goes through lookOf(), which picks a theme key for
 * the row, fetches its font and colour from the cache in look(), and then lets the row's own
 * foreground override the colour.
 */
#include "View/ListCellDelegate.h"

#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/ListRole.h"
#include "View/StatePicture.h"

#include <QIcon>
#include <QPainter>

ListCellDelegate::ListCellDelegate(int rowHeight, QString fontKey, QObject* parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight), m_fontKey(std::move(fontKey))
{
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The width is the option's when it has one, else 100; the height is fixed, whatever the
    // content.
    return {option.rect.width() > 0 ? option.rect.width() : 100, m_rowHeight};
}

// Fills the cache on first use, hence the mutable hash. The reference points into that hash, and a
// later call with a new key may move the entries, so copy the result before looking up another.
const ListCellDelegate::Look& ListCellDelegate::look(const QString& key) const
{
    auto it = m_looks.find(key);
    if (it == m_looks.end()) {
        const MyUI ui = UIInfo::nsMyUI(key);
        it = m_looks.insert(key, {UIUtil::fontOf(ui), UIUtil::colorOf(ui)});
    }
    return *it;
}

ListCellDelegate::Look ListCellDelegate::lookOf(const QModelIndex& index) const
{
    const QVariant key = index.data(ThemeFontRole);
    // A copy, so that a row's own colour doesn't leak into the cached entry shared by other rows.
    Look result = look(key.isValid() ? key.toString() : m_fontKey);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.canConvert<QBrush>())
        result.color = foreground.value<QBrush>().color();
    else if (foreground.canConvert<QColor>())
        result.color = foreground.value<QColor>();
    return result;
}

void ListCellDelegate::paintText(QPainter* painter, const QRect& rect, const QModelIndex& index,
                                 Qt::Alignment alignment, const QString& text) const
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const Look shown = lookOf(index);
    painter->save();
    painter->setFont(shown.font);
    painter->setPen(shown.color);
    // Measured with the same font that is drawn, or the shortened text could still overrun the
    // rect.
    const QString fitted = QFontMetrics(shown.font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, fitted);
    painter->restore();
}

void ListCellDelegate::paintText(QPainter* painter, const QRect& rect, const QModelIndex& index,
                                 Qt::Alignment alignment) const
{
    paintText(painter, rect, index, alignment, index.data(Qt::DisplayRole).toString());
}

// Decides whether a layout gives the image room. A decoration that holds a null icon still counts:
// it keeps its room and paints nothing, and the named image is not tried.
bool ListCellDelegate::hasImage(const QModelIndex& index)
{
    return index.data(Qt::DecorationRole).isValid() || !index.data(ImageNameRole).toString().isEmpty();
}

void ListCellDelegate::paintImage(QPainter* painter, const QRect& rect, const QModelIndex& index, bool enabled)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    // The decoration wins over the named image; an unset one, or one of another type, falls
    // through to the name.
    switch (decoration.typeId()) {
    case QMetaType::QIcon:
        decoration.value<QIcon>().paint(painter, rect, Qt::AlignCenter, mode);
        return;
    case QMetaType::QPixmap:
        // Wrapped in a QIcon to get the same centring and greyed-out look as real icons.
        QIcon(decoration.value<QPixmap>()).paint(painter, rect, Qt::AlignCenter, mode);
        return;
    case QMetaType::QImage:
        QIcon(QPixmap::fromImage(decoration.value<QImage>())).paint(painter, rect, Qt::AlignCenter, mode);
        return;
    default:
        break;
    }
    const QString name = index.data(ImageNameRole).toString();
    if (!name.isEmpty())
        StatePicture::paintImage(painter, rect, name, enabled);
}

void ListCellDelegate::paintFocus(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    // An outline only: the row's own fill (a selection, a theme colour) stays as it is.
    QColor outline = option.palette.color(QPalette::Highlight);
    outline.setAlphaF(0.6f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, 1.5));
    painter->setBrush(Qt::NoBrush);
    // The pen reaches 0.75 to each side of its path, so an inset of 1 keeps the whole stroke
    // inside the row.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 3, 3);
    painter->restore();
}
