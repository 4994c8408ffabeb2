#pragma once

#include "DataSource/ItemEntry.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The item list of a category as a tree: the top level is the category's entries that the search
// shows, in the chosen order (filterCategories); a folder entry has its files as children, in the
// library's order. The search text and the sort choice live here and apply again to every new
// list. Rows give what the item rows paint (ListRole.h): the check box and switch on top-level rows
// only, the reveal button while the item is back in its place (a folder row reveals its folder),
// the shortened name with the full name as tooltip and accessible text, the type icon. A tray list
// shares this model behind a proxy that restyles rows from the raw roles below.
//
// Sorting: "Date Added" by row id (a folder entry's is -1), "Path" by shown path, "Name" by shown
// name, "Visibility" hidden entries first in either direction, each group by name; any other key
// keeps the search's order. Ascending is stable; descending is exactly its reverse. Texts compare by
// code point in composed form (NFC), case-sensitively. The search keeps the top-level entries whose
// shown name contains the text, ignoring case and composition; "" shows every entry.
//
// Thread-safety: main thread only. Entries are built off the UI thread by ItemEntry::fromList and
// handed in whole.
class WatchDetailCategoryDD : public QAbstractItemModel {
    Q_OBJECT

public:
    static inline const QString kDateAdded = QStringLiteral("Date Added");
    static inline const QString kPath = QStringLiteral("Path");
    static inline const QString kName = QStringLiteral("Name");
    static inline const QString kVisibility = QStringLiteral("Visibility");
    static inline const QString kAscending = QStringLiteral("Ascending");
    static inline const QString kDescending = QStringLiteral("Descending");

    // Raw roles, beside ListRole's and Qt's.
    enum Role : int {
        EntryRole = Qt::UserRole + 1, // std::shared_ptr<Zovo::DetailInfo>
        ShownNameRole,                // QString, "" when the path does not decrypt
        ShownPathRole,                // QString, absent when the path does not decrypt
        HiddenStateRole,              // int, as ItemEntry::hiddenState()
        ProcessingRole,               // bool, while an operation moves the item
    };

    explicit WatchDetailCategoryDD(QObject* parent = nullptr);
    ~WatchDetailCategoryDD() override;

    // Replaces every entry (a reset); the top level stays empty until the next filterDetails().
    void setCategories(ItemEntry::List categories);
    QList<std::shared_ptr<Zovo::DetailInfo>> categories() const;
    // The shown top-level entries, in their order.
    QList<std::shared_ptr<Zovo::DetailInfo>> filterCategories() const;
    const std::vector<ItemEntry*>& shownEntries() const { return m_shown; }

    QString keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword) { m_keyword = keyword; }
    QString sortDirection() const { return m_sortDirection; }
    void setSortDirection(const QString& direction) { m_sortDirection = direction; }
    QString sortBy() const { return m_sortBy; }
    void setSortBy(const QString& sortBy) { m_sortBy = sortBy; }

    // The top level becomes every entry whose name contains keyword, in the library's order.
    void filterDetails(const QString& keyword);
    // Reorders the top level; expanded folders stay expanded.
    void sortData(const QString& sortDirection, const QString& sortby);
    // Keys of a top-level order; exposed for the tests of the orders.
    static void sortEntries(std::vector<ItemEntry*>& entries, const QString& sortDirection, const QString& sortby);
    // Code point order of two texts (UTF-16 order differs above U+FFFF).
    static int compareCodePoints(QStringView a, QStringView b);

    // Called with a row's entry when the row is clicked (clickEvent); absent by default.
    std::function<void(const std::shared_ptr<Zovo::DetailInfo>&)> categoryClickEvent;
    void clickEvent(const QModelIndex& index);

    ItemEntry* entry(const QModelIndex& index) const;
    std::shared_ptr<Zovo::DetailInfo> detailAt(const QModelIndex& index) const;
    QModelIndex indexOf(const Zovo::DetailInfo* info) const;

    // Ticks every shown top-level entry (1) or none (0).
    void setAllChecks(int check);
    // Items being moved: their rows show greyed and take no clicks.
    void setProcessing(QSet<const Zovo::DetailInfo*> processing);
    bool isProcessing(const Zovo::DetailInfo* info) const { return m_processing.contains(info); }
    // Repaints every row after the engine changed hidden states in place.
    void statesChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // None: the list has no header, and a screen reader should not read a number for one.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Shows `order` as the top level, keeping persistent indexes (and so expansions) on the entries.
    void showTopLevel(std::vector<ItemEntry*> order);
    void rowsChanged(const QModelIndex& parent, int first, int last);

    ItemEntry::List m_categories;
    std::vector<ItemEntry*> m_shown;
    QString m_keyword;
    QString m_sortDirection = kAscending;
    QString m_sortBy = kDateAdded;
    QSet<const Zovo::DetailInfo*> m_processing;
};

Q_DECLARE_METATYPE(std::shared_ptr<Zovo::DetailInfo>)
