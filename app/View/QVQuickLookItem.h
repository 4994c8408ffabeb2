#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What a preview shows: a file or folder by URL, and the title it goes by. A scratch copy of a
// hidden file has a made-up name, so callers give the item's own name as the title.
// Thread-safety: a plain value; distinct objects may be used on distinct threads.
class QVQuickLookItem {
public:
    QVQuickLookItem() = default;
    QVQuickLookItem(QUrl url, QString title);

    // The local path of previewItemURL; empty when it is absent or not a local file.
    QString localPath() const;
    // previewItemTitle when present and non-empty, else the last component of the URL's path.
    QString displayTitle() const;

    friend bool operator==(const QVQuickLookItem&, const QVQuickLookItem&) = default;

    std::optional<QUrl> previewItemURL;
    std::optional<QString> previewItemTitle;
};
