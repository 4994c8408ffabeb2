#pragma once

#include "Model/CheckState.h"
#include "Model/DetailInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Zovo {

// Which built-in category a file belongs to, judged by its type identifier: an identifier
// matches a list when it contains one of the list's entries (case-sensitive). Documents win
// over media; the root of a mounted volume is never accepted.
// Thread-safety: stateless; safe from any thread.
class FileCategory {
public:
    FileCategory() = delete;

    static const QStringList& banList();
    static const QStringList& DocumentList();
    static const QStringList& MediaList();

    // The file's type identifier; none when it can't be read (the file can't be examined).
    [[nodiscard]] static std::optional<QString> typeIdentifier(const QUrl& file);

    static bool checkWhetherTheFileWasInBanList(const QUrl& file);
    // Whether the file may be added while the category or label is shown.
    static bool checkLabel(const QString& labelName, const QUrl& file);
    // The category or label to file the item under: the name itself, except that items added
    // in "All Files" go to "Documents", "Media" or "Other".
    static QString getLabel(const QString& labelName, const QUrl& file);
    // The same two decisions for a type identifier already read (none: it could not be read).
    static bool checkLabelOfType(const QString& labelName, const std::optional<QString>& identifier);
    static QString labelOfType(const QString& labelName, const std::optional<QString>& identifier);

    // Off when every entry is shown (and for none), On when every entry is hidden, else Mixed.
    static CheckState getCheckStauts(const QList<std::shared_ptr<DetailInfo>>& detailModels);
};

} // namespace Zovo
