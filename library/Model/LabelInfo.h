#pragma once

#include <QString>
#include <QtGlobal>

namespace Zovo {

// A built-in category or a label the user added.
class LabelInfo {
public:
    LabelInfo(qsizetype id, QString title, bool canModify);

    bool canModify;
    QString title;
    qsizetype id;
};

} // namespace Zovo
