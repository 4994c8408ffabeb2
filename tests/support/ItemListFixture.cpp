/*
 * Builds item list entries in memory whose rows carry encrypted paths, and can write those same
 * rows to a table. A single file becomes an entry around one row, while a folder becomes an entry
 * without a row whose children hold the rows. Storing walks that tree, swaps each label for its
 * digest and inserts what it gathered in one call.
 */
#include "ItemListFixture.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Service/HideService.h"

namespace {

// A failed encryption gives an empty string, so the row is still built, with an empty path.
QString sealed(const QString& text, const QString& password)
{
    return Zovo::HideService::encryptString(text, password).value_or(QString());
}

std::shared_ptr<Zovo::DetailInfo> entryFor(const std::shared_ptr<Zovo::HideTableRowInfo>& row, bool isChild)
{
    return std::make_shared<Zovo::DetailInfo>(0, row->id(), row, 0, QImage(), QString(), row->state(),
                                              row->originPath(), row->encryptPath(), false, isChild,
                                              QList<std::shared_ptr<Zovo::DetailInfo>>());
}

} // namespace

namespace ItemListFixture {

std::shared_ptr<Zovo::DetailInfo> file(qint64 id, const QString& path, bool hidden, const QString& password,
                                       const QString& label)
{
    const QString n = QString::number(id);
    auto row = std::make_shared<Zovo::HideTableRowInfo>(
        id, n, sealed(path, password), sealed(QStringLiteral("/library/") + n, password), QString(), QString(), label, hidden, QString(), QString(), true, n, QString());
    return entryFor(row, false);
}

// The folder's own entry has id -1 and a null row; the root is kept, encrypted, in each child's
// row.
std::shared_ptr<Zovo::DetailInfo> folder(const QString& root, const QList<std::pair<qint64, QString>>& files,
                                         bool hidden, const QString& password, const QString& label)
{
    const QString sealedRoot = sealed(root, password);
    QList<std::shared_ptr<Zovo::DetailInfo>> children;
    for (const auto& [id, below] : files) {
        const QString n = QString::number(id);
        // With root "/a" and below "b/c.txt" the path is "/a/b/c.txt", and section(0, -2) drops
        // the last part to give the parent "/a/b".
        const QString path = root + QLatin1Char('/') + below;
        auto row = std::make_shared<Zovo::HideTableRowInfo>(
            id, n, sealed(path, password), sealed(QStringLiteral("/library/tree/") + n, password), QString(),
            QStringLiteral("Folder"), label, hidden, sealedRoot,
            sealed(path.section(QLatin1Char('/'), 0, -2), password), true, n, QStringLiteral("tree-") + root);
        children << entryFor(row, true);
    }
    return std::make_shared<Zovo::DetailInfo>(0, -1, nullptr, 0, QImage(), QString(), hidden, QString(), QString(),
                                              true, false, children);
}

namespace {

// Appends rows depth first and stops at the first digest that fails.
bool collect(Zovo::HideTable& table, const QList<std::shared_ptr<Zovo::DetailInfo>>& entries,
             const QString& password, Zovo::HideTable::Rows& rows)
{
    for (const auto& entry : entries) {
        if (const auto& row = entry->hideInfo) {
            const std::optional<QString> label = table.labelDigest(row->label(), password);
            if (!label)
                return false;
            // The row is shared with the entry, so the caller's entry shows the digest from here
            // on, and storing it again would digest the digest.
            row->setLabel(*label);
            rows << row;
        }
        if (!collect(table, entry->children, password, rows))
            return false;
    }
    return true;
}

} // namespace

bool store(Zovo::HideTable& table, const QList<std::shared_ptr<Zovo::DetailInfo>>& entries, const QString& password)
{
    Zovo::HideTable::Rows rows;
    // A failed digest keeps insertRows from running, though rows visited earlier keep their
    // changed labels.
    return collect(table, entries, password, rows) && table.insertRows(rows).ok;
}

} // namespace ItemListFixture
