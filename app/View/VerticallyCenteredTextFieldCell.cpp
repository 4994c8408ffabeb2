/*
 * Centring on screen comes from the line edit's own alignment; the frame functions calculate where
 * a line lands.
 */
#include "View/VerticallyCenteredTextFieldCell.h"

#include <QFontMetricsF>

VerticallyCenteredTextFieldCell::VerticallyCenteredTextFieldCell(QWidget* parent) : QLineEdit(parent)
{
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

QRectF VerticallyCenteredTextFieldCell::adjustedFrame(const QRectF& titleRect, qreal textHeight)
{
    return {titleRect.x(), titleRect.y() + (titleRect.height() - textHeight) * 0.5, titleRect.width(), textHeight};
}

QRectF VerticallyCenteredTextFieldCell::adjustedFrame(const QRectF& titleRect) const
{
    return adjustedFrame(titleRect, QFontMetricsF(font()).height());
}
