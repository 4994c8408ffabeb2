#pragma once

#include "DataSource/WatchDetailCategoryDD.h"

#include <QModelIndex>
#include <QString>

// The top-level row of an item list that shows the entry named `name` (its shown name, not the
// row's shortened text); invalid when none does. For tests and benchmarks that drive the item page.
inline QModelIndex itemRow(const WatchDetailCategoryDD& model, const QString& name)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 0).data(WatchDetailCategoryDD::ShownNameRole).toString() == name)
            return model.index(r, 0);
    }
    return {};
}
