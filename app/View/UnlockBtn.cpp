/*
 * Hover events set a flag and ask for a repaint; paintEvent turns that flag, or a press, into a
 * filled frame and lets the style draw just the label on top. The frame colour is looked up once,
 * in the constructor.
 */
#include "View/UnlockBtn.h"

#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include <QPainter>
#include <QStyleOptionButton>

UnlockBtn::UnlockBtn(QWidget* parent)
    : QPushButton(parent), m_borderColor(UIInfo::nsColor(QStringLiteral("hide_main_unlock_btn_board_color")))
{
    setCursor(Qt::PointingHandCursor);
}

void UnlockBtn::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void UnlockBtn::setLockTitle(const QString& fontKey)
{
    // Room for the image and the frame around the title.
    constexpr int kPadding = 44;
    const QString title = SettingInfo::valueOf(QStringLiteral("Tolvex"));
    UIUtil::setBtnAttribute(this, title, UIInfo::nsMyUI(fontKey), false);
    // Measured in the button's current font, so it follows the call that is given the font; a
    // title 60 wide makes a button 104 wide.
    setFixedWidth(fontMetrics().horizontalAdvance(title) + kPadding);
    const QString lock = SettingInfo::valueOf(QStringLiteral("Lock Tolvex"));
    setAccessibleName(lock);
    setToolTip(lock);
}

void UnlockBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    m_filled = true;
    update();
}

void UnlockBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    m_filled = false;
    update();
}

void UnlockBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width, so the stroke covers whole pixels and isn't cut off at the
    // edge: 100 wide runs from 0.5 to 99.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_borderColor, 1.0));
    // A press from the keyboard fills it too, with the pointer elsewhere.
    painter.setBrush(m_filled || isDown() ? QBrush(m_borderColor) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(frame, m_cornerRadius, m_cornerRadius);

    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect();
    // The label alone, since a full button would put the style's own background over the frame.
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), m_cornerRadius, m_cornerRadius);
    }
}
