#pragma once

#include "Model/DetailInfo.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// Item list entries as the library lists them, their paths encrypted with a password, without a
// database: for tests and benchmarks of the item lists.
namespace Zovo {
class HideTable;
}

namespace ItemListFixture {

// A file hidden on its own from path (or back there, when not hidden), filed under label.
std::shared_ptr<Zovo::DetailInfo> file(qint64 id, const QString& path, bool hidden, const QString& password,
                                       const QString& label = QStringLiteral("Documents"));

// A hidden folder tree from root, with one child per (id, path below root).
std::shared_ptr<Zovo::DetailInfo> folder(const QString& root, const QList<std::pair<qint64, QString>>& files,
                                         bool hidden, const QString& password,
                                         const QString& label = QStringLiteral("Documents"));

// Records the rows behind the entries (a folder's through its children) in the table in one
// transaction, filed under their label's digest as the engine files them, so that the table lists
// them; false when a digest or the write fails.
bool store(Zovo::HideTable& table, const QList<std::shared_ptr<Zovo::DetailInfo>>& entries, const QString& password);

} // namespace ItemListFixture
