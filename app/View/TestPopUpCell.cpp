/*
 * Moves the title rectangle without resizing it: x 20 becomes 16.
 */
#include "View/TestPopUpCell.h"

QRect TestPopUpCell::titleFrame(const QRect& frame) const
{
    return frame.translated(-4, 0);
}
