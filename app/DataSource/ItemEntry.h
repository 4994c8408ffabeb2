#pragma once

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One entry of an item list with everything a row shows of it worked out once per load: the shown
// path (a folder entry's is its root folder, read from its first child's row) and name, the name as
// a row shows it, the keys it is searched and sorted by, and the theme icon of its type. Building
// the entries decrypts every path, so it runs on the worker that loads the list; nothing is
// decrypted while rows are painted. The entry keeps the library's DetailInfo (shared, never copied)
// and reads the hidden state from its rows, which the engine flips in place.
//
// Thread-safety: fromList() may run on any thread; the entries it returns are handed to the UI
// thread as a whole and used there only. hiddenState() reads atomics and may run anywhere.
class ItemEntry {
public:
    using List = std::vector<std::unique_ptr<ItemEntry>>;

    // Names longer than this many UTF-16 code units are shortened in a row.
    static constexpr qsizetype kLongName = 30;

    // Entries for the library's list, children under their folder entries, in the given order.
    static List fromList(const QList<std::shared_ptr<Zovo::DetailInfo>>& list, const QString& password);

    // The decrypted path an entry shows: its origin path, or for a folder entry the root folder
    // read from its first child's row; none when it does not decrypt.
    static std::optional<QString> shownPathOf(const Zovo::DetailInfo& info, const QString& password);
    // A row's text for a name: the name itself up to kLongName code units; a longer one becomes
    // its first 20 code units (without a character the cut would split), ".1.." and its last 10
    // characters.
    static QString shortened(const QString& name);
    // The last component of a path ("" for none); a trailing "/" is ignored.
    static QString lastComponent(const QString& path);

    bool isFolder() const { return info->isFolder; }
    bool isChild() const { return parent != nullptr; }
    // 1 while hidden, 0 while back in its place; a folder entry -1 while only some of its files are
    // hidden. Read live from the rows.
    int hiddenState() const;
    // Brings the entry's rows up to what the table holds (rows: its committed rows by id), as
    // another list may have hidden or restored the item since this one was loaded, and readies a
    // folder entry for a change to hidden (hide) or shown. False when it is no longer listed.
    // Only while no operation runs: the engine may be changing the rows otherwise.
    bool syncWith(const Zovo::HideTable::TableData& rows, bool hide);

    std::shared_ptr<Zovo::DetailInfo> info;
    ItemEntry* parent = nullptr;
    std::vector<std::unique_ptr<ItemEntry>> children;
    // Row among its parent's children; for a top-level entry its row while shown, else -1.
    int row = -1;

    std::optional<QString> shownPath;
    QString shownName;
    QString shownText;
    // Canonical composed forms (NFC) of the name and the path ("" when there is none).
    QString nameKey;
    QString pathKey;
    // Theme icon names of the file's type; empty for a folder entry.
    QString iconName;
    QString genericIconName;
};
