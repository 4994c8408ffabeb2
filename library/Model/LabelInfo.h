#pragma once

#include "Platform/Export.h"

#include <QString>
#include <QtGlobal>

namespace Zovo {

// A built-in category or a label the user added.
// Thread-safety: a plain value; one thread at a time, or read-only from several.
class ZOVO_EXPORT LabelInfo {
public:
    LabelInfo(qsizetype id, QString title, bool canModify);

    bool canModify;
    QString title;
    qsizetype id;
};

} // namespace Zovo
