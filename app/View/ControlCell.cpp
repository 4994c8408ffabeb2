/*
 * Takes over the label drawing of push buttons and non-editable combo boxes and leaves the rest to
 * the base style. drawControl works out where the image and title would normally go, placedImage
 * and placedTitle pass those frames through the subclass's virtual imageFrame and titleFrame and
 * hold them at the left edge, and drawLabel paints the result. sizeFromContents asks the same
 * titleFrame, so the size hint follows the shift.
 */
#include "View/ControlCell.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace {

constexpr int kImageTitleSpacing = 4;
constexpr int kEdgeMargin = 2;

// Moves a frame that starts too far left without shrinking it: with a limit of 2, a frame starting
// at -3 moves right by 5 and keeps its width.
QRect keptFrom(const QRect& frame, int left)
{
    return frame.left() < left ? frame.translated(left - frame.left(), 0) : frame;
}

} // namespace

ControlCell::ControlCell(QWidget* control)
{
    if (control) {
        setParent(control);
        // QWidget::setStyle takes no ownership, so the parent set just before is what deletes the
        // cell along with its control.
        control->setStyle(this);
    }
}

void ControlCell::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == CE_PushButtonLabel) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The image and the title side by side, centred together, as a push button lays
            // them out; then each is moved as the cell says.
            const QRect content = button->rect;
            const QSize imageSize = button->icon.isNull() ? QSize() : button->iconSize;
            const int titleWidth = button->fontMetrics.horizontalAdvance(button->text);
            const int spacing = imageSize.isEmpty() || button->text.isEmpty() ? 0 : kImageTitleSpacing;
            const int groupWidth = imageSize.width() + spacing + titleWidth;
            // In a button 100 wide with a 16 wide icon and a 40 wide title, the group is 16 + 4 +
            // 40 = 60, so the image starts at 20 and the title at 40.
            const int left = content.x() + (content.width() - groupWidth) / 2;
            const QRect image(left, content.y() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                              imageSize.height());
            const QRect title(left + imageSize.width() + spacing, content.y(), titleWidth, content.height());
            drawLabel(placedImage(image, button->rect), placedTitle(title, button->rect), button->icon, button->text,
                      option, painter);
            return;
        }
    }
    if (element == CE_ComboBoxLabel) {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        // An editable box shows its text in its own line edit, so it falls through to the base
        // style.
        if (box && !box->editable) {
            const QRect edit = proxy()->subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
            const QSize imageSize = box->currentIcon.isNull() ? QSize() : box->iconSize;
            const QRect image(edit.x(), edit.y() + (edit.height() - imageSize.height()) / 2, imageSize.width(),
                              imageSize.height());
            const int spacing = imageSize.isEmpty() ? 0 : kImageTitleSpacing;
            const QRect title(edit.x() + imageSize.width() + spacing, edit.y(),
                              edit.width() - imageSize.width() - spacing, edit.height());
            painter->save();
            // Placement guards only the left edge; the clip stops a title moved right from being
            // painted beyond the box.
            painter->setClipRect(box->rect);
            drawLabel(placedImage(image, box->rect), placedTitle(title, box->rect), box->currentIcon, box->currentText,
                      option, painter);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ControlCell::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton || type == CT_ComboBox) {
        // Measures the subclass's shift on a sample frame: a title moved from 100 to 110 adds 10,
        // one moved left adds nothing. The hint fits only if titleFrame shifts every frame alike.
        const QRect probe(100, 0, 10, 10);
        result.rwidth() += std::max(0, titleFrame(probe).left() - probe.left());
    }
    return result;
}

QRect ControlCell::placedImage(const QRect& frame, const QRect& control) const
{
    return keptFrom(imageFrame(frame), control.left() + kEdgeMargin);
}

QRect ControlCell::placedTitle(const QRect& frame, const QRect& control) const
{
    return keptFrom(titleFrame(frame), control.left() + kEdgeMargin);
}

void ControlCell::drawLabel(const QRect& imageRect, const QRect& titleRect, const QIcon& icon, const QString& text,
                            const QStyleOption* option, QPainter* painter) const
{
    const bool enabled = option->state & State_Enabled;
    if (!icon.isNull() && !imageRect.isEmpty())
        icon.paint(painter, imageRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    if (!text.isEmpty()) {
        // A frame narrower than the text gets an ellipsis; a negative width counts as 0.
        const QString shown = option->fontMetrics.elidedText(text, Qt::ElideRight, std::max(titleRect.width(), 0));
        proxy()->drawItemText(painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              option->palette, enabled, shown, QPalette::ButtonText);
    }
}
