#include "View/QVQuickLookItem.h"

#include <QFileInfo>

QVQuickLookItem::QVQuickLookItem(QUrl url, QString title)
    : previewItemURL(std::move(url)), previewItemTitle(std::move(title))
{
}

QString QVQuickLookItem::localPath() const
{
    if (!previewItemURL || !previewItemURL->isLocalFile())
        return {};
    return previewItemURL->toLocalFile();
}

QString QVQuickLookItem::displayTitle() const
{
    if (previewItemTitle && !previewItemTitle->isEmpty())
        return *previewItemTitle;
    if (!previewItemURL)
        return {};
    // A folder URL may end in "/", which fileName() would read as an empty name.
    const QString path = previewItemURL->path(QUrl::FullyDecoded);
    return QFileInfo(path.endsWith(u'/') && path.size() > 1 ? path.chopped(1) : path).fileName();
}
