/*
 * Passes the shared row delegate this list's row height and theme key.
 */
#include "View/StatusCellView.h"

StatusCellView::StatusCellView(QObject* parent)
    : ItemRowDelegate(kRowHeight, QStringLiteral("hide_pop_main_outline_textfiled_font"), parent)
{
}
