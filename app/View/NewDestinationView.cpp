/*
 * Sends a double click or a keyboard activation to mouseDownAction, if one is set.
 */
#include "View/NewDestinationView.h"

#include <QMouseEvent>

void NewDestinationView::activate()
{
    if (canOpenPanel())
        DestinationView::activate();
    else if (mouseDownAction)
        mouseDownAction();
}

void NewDestinationView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a double click instead of the second press, which the base would otherwise miss.
    DestinationView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && mouseDownAction)
        mouseDownAction();
}
