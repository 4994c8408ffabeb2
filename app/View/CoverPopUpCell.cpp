/*
 * Shifts the image frame whole; ControlCell stops it at the left edge.
 */
#include "View/CoverPopUpCell.h"

QRect CoverPopUpCell::imageFrame(const QRect& frame) const
{
    return frame.translated(-5, 0);
}
