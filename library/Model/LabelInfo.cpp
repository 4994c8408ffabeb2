/*
 * Builds a label value, moving the title in without a copy.
 */
#include "Model/LabelInfo.h"

#include <utility>

namespace Zovo {

LabelInfo::LabelInfo(qsizetype id, QString title, bool canModify)
    : canModify(canModify),
      title(std::move(title)),
      id(id)
{
}

} // namespace Zovo
