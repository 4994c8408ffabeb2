/*
 * Builds category entries and supplies the fixed list of built-in names.
 */
#include "Model/CategoryInfo.h"

#include <utility>

namespace Zovo {

CategoryInfo::CategoryInfo(QList<std::shared_ptr<DetailInfo>> detailInfos, QString image,
                           std::shared_ptr<LabelInfo> labelInfo)
    : detailInfos(std::move(detailInfos)),
      image(std::move(image)),
      labelInfo(std::move(labelInfo))
{
}

const QStringList& CategoryInfo::label()
{
    // Made on the first call and then shared; HideTable::getDatailInfo compares a label with index
    // 0 to list rows without a digest.
    static const QStringList names{QStringLiteral("All Files"), QStringLiteral("Documents"), QStringLiteral("Media"),
                                   QStringLiteral("Other")};
    return names;
}

} // namespace Zovo
