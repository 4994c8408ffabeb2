/*
 * Draws a pill with a check box picture and a title, centred as one group. setTitles() puts the
 * text and its styling on the button, and sizeHint() and paintEvent() both measure from there. The
 * title is also kept in m_titles, so a new currentUI can be applied to it.
 */
#include "View/SelectAllBtn.h"

#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/StatePicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadding = 12;
constexpr int kSpacing = 6;
} // namespace

SelectAllBtn::SelectAllBtn(QWidget* parent) : HideBtn(parent)
{
    setCheckable(true);
    setFlat(true);
    m_currentUI = UIInfo::nsMyUI(QStringLiteral("hide_main_selectAll_btn_unselect_font"));
}

void SelectAllBtn::setTitles(const QString& titles)
{
    m_titles = titles;
    if (m_currentUI) {
        UIUtil::setBtnAttribute(this, titles, *m_currentUI, false);
    } else {
        setText(titles);
    }
    setAccessibleName(titles);
    // The size hint depends on the text and font, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SelectAllBtn::setCurrentUI(std::optional<MyUI> ui)
{
    m_currentUI = std::move(ui);
    // Styling is applied only together with the text, so the same title is set once more.
    setTitles(m_titles);
}

void SelectAllBtn::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

QSize SelectAllBtn::sizeHint() const
{
    const QSize picture = StatePicture::checkBox().size();
    const QSize title = fontMetrics().size(Qt::TextSingleLine, text());
    // The height is at least 28, twice the corner radius, which leaves room for both full corners.
    return {kPadding + picture.width() + kSpacing + title.width() + kPadding,
            std::max({picture.height(), title.height(), int(2 * kCornerRadius)})};
}

void SelectAllBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(pill);
    painter.fillPath(pill, m_backgroundColor);

    const StatePicture pictures = StatePicture::checkBox();
    const QSize picture = pictures.size();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int groupWidth = picture.width() + kSpacing + textWidth;
    // With a picture 16 wide and text 60 wide the group is 82: a width of 200 gives left 59, while
    // 90 would give 4 and is held at 12.
    const int left = std::max(kPadding, (width() - groupWidth) / 2);
    pictures.paint(&painter, QRect(QPoint(left, (height() - picture.height()) / 2), picture), state(), isEnabled());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    const QRect textRect(left + picture.width() + kSpacing, 0, width() - left - picture.width() - kSpacing, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        painter.setClipping(false);
        QPen focusPen(palette().color(QPalette::Highlight), 1.5);
        painter.setPen(focusPen);
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 with the radius reduced by 1, so the ring runs parallel to the pill's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
}
