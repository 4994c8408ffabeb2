/*
 * Pins the image's left edge whatever the frame's x, but shifts the title relative to its frame.
 */
#include "View/UnlockBtnCell.h"

QRect UnlockBtnCell::imageFrame(const QRect& frame) const
{
    return QRect(10, frame.y(), frame.width(), frame.height());
}

QRect UnlockBtnCell::titleFrame(const QRect& frame) const
{
    return frame.translated(4, 0);
}
