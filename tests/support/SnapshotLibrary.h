#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Zovo {
class HideTable;
}

// A support folder and a user's folder side by side in `work`, which a fault sweep brings once to
// the state its runs start from (save()) and puts back into that state, files and database,
// before each run (reset()).
class SnapshotLibrary {
public:
    // Makes the support folder and opens the table on it.
    SnapshotLibrary();

    // Closes the table and keeps a copy of everything below `work`.
    void save();
    // Closes the table, puts `work` back as saved and opens the table again.
    void reset();

    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString snapshot = dir.filePath(QStringLiteral("snapshot"));
    const QString support = work + QStringLiteral("/support");
    const QString library = support + QStringLiteral("/.Zovo");
    std::shared_ptr<Zovo::HideTable> table;

private:
    void open();
};
