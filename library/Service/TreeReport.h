#pragma once

#include "Platform/Export.h"

#include <QList>
#include <QString>

#include <optional>

namespace Zovo {

// What a folder hide left where it was, and why, told through the operation's result pair. The
// message's first line is a head key (MessageKey::treeHiddenInPart or treeNotHidden); each line
// after it names one item left behind: its reason's key, a tab, and its path below the folder,
// with "\" and a line break escaped ("\\", "\n") so that any name fits on its line.
// Thread-safety: stateless; safe from any thread.
class ZOVO_EXPORT TreeReport {
public:
    TreeReport() = delete;

    enum class Reason {
        Changed,    // changed, moved or deleted while it was being hidden
        Linked,     // a file with other names (hard links), whose contents hiding would leave there
        Unreadable, // a file or a folder that can't be read
        TooDeep,    // a path longer than the system takes
    };
    struct Entry {
        Reason reason;
        QString path;
        bool operator==(const Entry&) const = default;
    };
    struct Report {
        QString head;         // the head key
        QList<Entry> entries; // paths below the folder
    };

    // The message for entries with paths below `root` (absolute ones), under `head`.
    static QString message(const QString& head, const QString& root, const QList<Entry>& entries);
    // What a message made by message() says; none for any other text.
    [[nodiscard]] static std::optional<Report> read(const QString& message);
    // The message key of a reason.
    static const QString& key(Reason reason);
};

} // namespace Zovo
