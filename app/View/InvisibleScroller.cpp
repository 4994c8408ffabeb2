/*
 * Draws a scroll bar as a bare rounded knob floating over the content. A proxy style owned by each
 * bar makes the scroll area reserve no room for it, resizeEvent() takes the bar's direction from
 * its shape, and paintEvent() fills the knob that knobRect() works out from the style's slider.
 */
#include "View/InvisibleScroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyleOptionSlider>

namespace {

// Makes the scroll area lay the bar over its content and keeps the bar thin.
class OverlayScrollerStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // With the overlap equal to the extent, the scroll area gives up 12 - 12 = 0 pixels of its
        // viewport.
        if (metric == PM_ScrollBarExtent || metric == PM_ScrollView_ScrollBarOverlap)
            return InvisibleScroller::kExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

InvisibleScroller::InvisibleScroller(QWidget* parent) : InvisibleScroller(Qt::Vertical, parent) {}

InvisibleScroller::InvisibleScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    auto* overlay = new OverlayScrollerStyle;
    // setStyle() takes no ownership, so the bar becomes the parent and the style goes when it
    // does.
    overlay->setParent(this);
    setStyle(overlay);
    // QScrollBar marks itself opaque; left so, Qt would not repaint the content under the
    // see-through parts.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

QRectF InvisibleScroller::knobRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRectF slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // Inset across the bar only, so the length still mirrors the range: a slider 12 thick gives a
    // knob of 6, which radius 3 rounds fully.
    return m_isHorizontal ? slider.adjusted(0, kKnobInset, 0, -kKnobInset)
                          : slider.adjusted(kKnobInset, 0, -kKnobInset, 0);
}

void InvisibleScroller::resizeEvent(QResizeEvent* event)
{
    QScrollBar::resizeEvent(event);
    m_isHorizontal = event->size().width() > event->size().height();
}

void InvisibleScroller::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_bkgrColourh);
    if (minimum() == maximum())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath knob;
    knob.addRoundedRect(knobRect(), kKnobRadius, kKnobRadius);
    painter.fillPath(knob, m_kbColor);
}
