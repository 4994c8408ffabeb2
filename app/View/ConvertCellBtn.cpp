/*
 * Shifts the title frame whole; ControlCell widens the size hint to match.
 */
#include "View/ConvertCellBtn.h"

QRect ConvertCellBtn::titleFrame(const QRect& frame) const
{
    return frame.translated(10, 0);
}
