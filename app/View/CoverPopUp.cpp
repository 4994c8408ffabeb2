/*
 * The cursor is set once, at construction, and stays until replaced.
 */
#include "View/CoverPopUp.h"

CoverPopUp::CoverPopUp(QWidget* parent) : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}
