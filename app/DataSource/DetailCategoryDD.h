#pragma once

#include "Model/CategoryInfo.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CategoryCellView;
class LeftCategoryTableView;

// The category list of the library window: the built-in categories, the user's labels and, last,
// the add entry. Rows are painted by CategoryCellView from the roles given here: the image and
// font of a row follow the list's selection ("c" + image while selected), built-in names are
// translated, a user label's title is shown exactly as typed, and the add entry reads "Add Folder"
// and is never selected. A click on the add entry asks for a new label (addAction); a click on any
// other row, or a move to it with the arrow keys (which skip the add entry), is reported to
// categoryClickEvent. User labels are renamed in place; the end of a rename goes to editAction.
//
// The entries are the library's shared objects, kept by reference and never changed. The list
// shown (filterCategories) changes only through filterCategory() and setFilterCategories(); a
// new list of the same rows (same ids, same order) updates the rows in place, so the selection
// and a rename in progress survive a reload; a list of other rows abandons the rename.
//
// Thread-safety: main thread only.
class DetailCategoryDD : public QAbstractListModel {
    Q_OBJECT

public:
    using Categories = QList<std::shared_ptr<Zovo::CategoryInfo>>;

    static constexpr int kRowHeight = 30;

    explicit DetailCategoryDD(Categories categories = {}, QObject* parent = nullptr);

    // All entries as the owner last loaded them; the shown list follows at filterCategory().
    Categories categories;
    const Categories& filterCategories() const { return m_filterCategories; }
    const QString& keyword() const { return m_keyword; }

    std::function<void(int row)> categoryClickEvent;
    std::function<void(int row, const QString& text)> editAction;
    std::function<void(int row)> addAction;
    // Kept for the owner; the list itself never deletes.
    std::function<void(int row)> deleteAction;

    // Shows every loaded entry (the keyword filters nothing in this app).
    void filterCategory(const QString& keyword);
    // Shows a freshly loaded list at once.
    void setFilterCategories(Categories categories);

    // The shown entry in a row; null outside the list.
    std::shared_ptr<Zovo::CategoryInfo> categoryAt(int row) const;
    // The shown row of a label id; -1 when none shows.
    int rowOfLabel(qsizetype id) const;
    static bool isAddEntry(const Zovo::CategoryInfo& category);
    static bool isUserLabel(const Zovo::CategoryInfo& category);
    // The text a row shows.
    static QString shownTitle(const Zovo::CategoryInfo& category);

    // A title for a new label: base, or base followed by " 2", " 3"… when a label has it.
    QString uniqueTitle(const QString& base) const;
    // Why the label with this id may not take the title (a string key), or none when it may:
    // a blank title, a built-in category's name or the add entry's, another label's title.
    std::optional<QString> renameRefusal(qsizetype id, const QString& title) const;

    // A row was clicked or reached with the keys: the add entry calls addAction and stays
    // unselected (false); any other row in the list reports to categoryClickEvent (true).
    bool shouldSelectRow(int row);

    // Makes this the table's model and cell the table's delegate, and routes the table's clicks,
    // key moves and renames here.
    void install(LeftCategoryTableView* table, CategoryCellView* cell);
    // The row drawn selected; follows the table's selection once installed.
    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rowChanged(int row);

    Categories m_filterCategories;
    QString m_keyword;
    int m_selectedRow = -1;
    QPointer<LeftCategoryTableView> m_table;
};
