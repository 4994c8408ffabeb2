#pragma once

#include "Model/DetailInfo.h"
#include "Model/LabelInfo.h"
#include "Platform/Export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Zovo {

// One entry of the category list.
// Thread-safety: a plain value; one thread at a time, or read-only from several.
class ZOVO_EXPORT CategoryInfo {
public:
    CategoryInfo(QList<std::shared_ptr<DetailInfo>> detailInfos, QString image, std::shared_ptr<LabelInfo> labelInfo);

    // The built-in categories, in display order; the first one shows every listed item.
    static const QStringList& label();

    QList<std::shared_ptr<DetailInfo>> detailInfos;
    QString image;
    std::shared_ptr<LabelInfo> labelInfo;
};

} // namespace Zovo
