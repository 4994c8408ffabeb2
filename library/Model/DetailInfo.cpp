#include "Model/DetailInfo.h"

#include <utility>

namespace Zovo {

DetailInfo::DetailInfo(qsizetype finder, qint64 id, std::shared_ptr<HideTableRowInfo> hideInfo,
                       qsizetype check, QImage img, QString title, bool status,
                       QString encryptOrigianPath, QString encryptEncryptPath, bool isFolder,
                       bool isChildren, QList<std::shared_ptr<DetailInfo>> children)
    : finder(finder),
      id(id),
      check(check),
      status(status),
      img(std::move(img)),
      title(std::move(title)),
      encryptOrigianPath(std::move(encryptOrigianPath)),
      encryptEncryptPath(std::move(encryptEncryptPath)),
      hideInfo(std::move(hideInfo)),
      isFolder(isFolder),
      isChildren(isChildren),
      children(std::move(children))
{
}

} // namespace Zovo
