#pragma once

#include <Qt>

// Model roles the list delegates paint from, beside Qt's own. A row without a role leaves its
// part out, so the model alone decides what a row shows (a child row has no check box, a hidden
// item no reveal button). Qt roles the delegates read:
//   Qt::DisplayRole      the text, as shown (the model shortens it the way its list wants)
//   Qt::ToolTipRole      the full text, shown when the pointer rests on the row
//   Qt::DecorationRole   the icon (QIcon, QPixmap or QImage)
//   Qt::ForegroundRole   a text colour in place of the theme entry's
//   Qt::BackgroundRole   the fill of the row
//   Qt::EditRole         the text an inline rename starts from
//   Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole  what a screen reader says of the cell
enum ListRole : int {
    // QString: a bundled image ("Documents", "cDocuments", "NSFolder"), used when the row
    // has no Qt::DecorationRole.
    ImageNameRole = Qt::UserRole + 64,
    // QString: the theme key of the text's font and colour; the delegate's own key when absent.
    ThemeFontRole,
    // int: the row's check box, -1 mixed, 0 off, 1 on.
    CheckStateRole,
    // int: the row's hide/show switch, 1 on (the item is hidden), 0 off.
    SwitchStateRole,
    // QString: the row's reveal button and the plain path it reveals; "" draws the button but
    // reveals nothing (the path is unknown).
    RevealPathRole,
    // QString: the value of a title and value row (file information).
    DescriptionRole,
};
