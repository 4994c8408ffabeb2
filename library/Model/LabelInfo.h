#pragma once

#include "Platform/Export.h"

#include <QString>
#include <QtGlobal>

namespace Zovo {

// A built-in category or a label the user added.
class ZOVO_EXPORT LabelInfo {
public:
    LabelInfo(qsizetype id, QString title, bool canModify);

    bool canModify;
    QString title;
    qsizetype id;
};

} // namespace Zovo
