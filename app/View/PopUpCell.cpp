/*
 * Moves the title frame 12 left, size unchanged: x 20 becomes 8.
 */
#include "View/PopUpCell.h"

QRect PopUpCell::titleFrame(const QRect& frame) const
{
    return frame.translated(-12, 0);
}
