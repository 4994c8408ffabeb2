/*
 * Serves the categories to a list view as a flat model and passes clicks and edits on to the
 * callbacks its owner sets. Titles are checked for clashes against the full list in categories,
 * while rows, selection and data work on m_filterCategories, which setFilterCategories replaces. A
 * click arrives through shouldSelectRow, but the highlight follows the view's selection model
 * through setSelectedRow, so install has to connect both.
 */
#include "DataSource/DetailCategoryDD.h"

#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "View/CategoryCellView.h"
#include "View/LeftCategoryTableView.h"
#include "View/ListRole.h"

#include <QBrush>
#include <QItemSelectionModel>
#include <QSet>

#include <utility>

using Zovo::CategoryInfo;

namespace {

const QString kAddEntryImage = QStringLiteral("Add-folder");
const QString kSelectedFont = QStringLiteral("hide_main_category_select_title_font");
const QString kUnselectedFont = QStringLiteral("hide_main_category_unselect_title_font");

// The same rows in the same order: a reload that only refreshes what each row holds.
bool sameRows(const DetailCategoryDD::Categories& a, const DetailCategoryDD::Categories& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // An entry that is null and one without a label count as alike, since both give a blank
        // row.
        const bool aHas = a[i] && a[i]->labelInfo;
        const bool bHas = b[i] && b[i]->labelInfo;
        // Titles are not compared: a renamed label keeps its id, so a rename passes as a refresh
        // of the same rows.
        if (aHas != bHas || (aHas && a[i]->labelInfo->id != b[i]->labelInfo->id))
            return false;
    }
    return true;
}

} // namespace

DetailCategoryDD::DetailCategoryDD(Categories categories, QObject* parent)
    : QAbstractListModel(parent), categories(std::move(categories))
{
}

void DetailCategoryDD::filterCategory(const QString& keyword)
{
    m_keyword = keyword;
    setFilterCategories(categories);
}

void DetailCategoryDD::setFilterCategories(Categories shown)
{
    // A reset would make the view drop its selection and close an open editor, so it is kept for
    // lists whose rows really differ.
    if (sameRows(m_filterCategories, shown)) {
        m_filterCategories = std::move(shown);
        // Two empty lists are the same rows too, and then there is no first or last index to
        // announce.
        if (!m_filterCategories.isEmpty())
            emit dataChanged(index(0), index(int(m_filterCategories.size()) - 1));
        return;
    }
    beginResetModel();
    m_filterCategories = std::move(shown);
    // Resetting the view's selection model sends no selectionChanged, so a row past the new end
    // has to be dropped here. With row 5 selected and four rows arriving it becomes -1; row 2
    // stays 2.
    if (m_selectedRow >= m_filterCategories.size())
        m_selectedRow = -1;
    endResetModel();
}

// Gives null for a row out of range as well as for an entry without a label, so callers need one
// test before they use labelInfo.
std::shared_ptr<CategoryInfo> DetailCategoryDD::categoryAt(int row) const
{
    if (row < 0 || row >= m_filterCategories.size())
        return nullptr;
    const auto& category = m_filterCategories.at(row);
    return category && category->labelInfo ? category : nullptr;
}

// Searches the shown rows alone: a label that categories holds but the list doesn't show gives -1.
int DetailCategoryDD::rowOfLabel(qsizetype id) const
{
    for (int row = 0; row < m_filterCategories.size(); ++row) {
        if (const auto category = categoryAt(row); category && category->labelInfo->id == id)
            return row;
    }
    return -1;
}

bool DetailCategoryDD::isAddEntry(const CategoryInfo& category)
{
    // Any negative id marks the add entry, so a label that is to be selectable needs an id of zero
    // or more.
    return category.labelInfo && category.labelInfo->id < 0;
}

bool DetailCategoryDD::isUserLabel(const CategoryInfo& category)
{
    return category.labelInfo && category.labelInfo->canModify;
}

QString DetailCategoryDD::shownTitle(const CategoryInfo& category)
{
    if (!category.labelInfo)
        return {};
    if (isAddEntry(category))
        return SettingInfo::valueOf(QStringLiteral("Add Folder"));
    // A user's label is shown as typed: a label named "Fail" is no key of the string table.
    if (isUserLabel(category))
        return category.labelInfo->title;
    return SettingInfo::valueOf(category.labelInfo->title);
}

// Numbers from 2 until a title is free among all categories, shown or not: with "Work" and "Work
// 2" taken, "Work" becomes "Work 3". A free base comes back unchanged.
QString DetailCategoryDD::uniqueTitle(const QString& base) const
{
    QSet<QString> taken;
    for (const auto& category : categories) {
        if (category && category->labelInfo)
            taken.insert(category->labelInfo->title);
    }
    QString title = base;
    for (int n = 2; taken.contains(title); ++n)
        title = base + QLatin1Char(' ') + QString::number(n);
    return title;
}

// Returns the string key of the reason for refusing, or nothing when the title may be used. The
// label's own id is left out of the search for duplicates, so saving a label under its present
// title is allowed.
std::optional<QString> DetailCategoryDD::renameRefusal(qsizetype id, const QString& title) const
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("Label name empty");
    // The list is keyed by title: a built-in name or the add entry's would take their place.
    if (CategoryInfo::label().contains(title) || title == QLatin1String("AddBtnLabel"))
        return QStringLiteral("Label name reserved");
    for (const auto& category : categories) {
        if (category && category->labelInfo && category->labelInfo->id != id && category->labelInfo->title == title)
            return QStringLiteral("Label name exists");
    }
    return std::nullopt;
}

// True means the row may become the selection. The add entry runs its action and answers false, so
// categoryClickEvent never hears of it.
bool DetailCategoryDD::shouldSelectRow(int row)
{
    const auto category = categoryAt(row);
    if (!category)
        return false;
    if (isAddEntry(*category)) {
        if (addAction)
            addAction(row);
        return false;
    }
    if (categoryClickEvent)
        categoryClickEvent(row);
    return true;
}

void DetailCategoryDD::install(LeftCategoryTableView* table, CategoryCellView* cell)
{
    m_table = table;
    table->setModel(this);
    table->setItemDelegate(cell);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The edit is handed on, not stored in the model here. This callback captures the model
    // without being tied to its lifetime as the connections below are, so the cell must not call
    // it once the model is gone.
    cell->editFinish = [this](int row, const QString& text) {
        if (editAction)
            editAction(row, text);
    };
    // The answer is dropped, since flags() already keeps the add entry from being selected.
    connect(table, &LeftCategoryTableView::rowChosen, this, [this](int row) { shouldSelectRow(row); });
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Read from the selection model because the signal carries just what changed, not what is
        // selected now.
        const QModelIndexList rows = m_table ? m_table->selectionModel()->selectedRows() : QModelIndexList();
        setSelectedRow(rows.isEmpty() ? -1 : rows.front().row());
    });
}

void DetailCategoryDD::setSelectedRow(int row)
{
    if (row == m_selectedRow)
        return;
    // The new row is stored before either signal goes out, so data() already answers with it when
    // the view asks again. Going from row 1 to row 3 refreshes both, as the old one loses its
    // highlight; a -1 on either side is skipped by rowChanged.
    const int previous = std::exchange(m_selectedRow, row);
    rowChanged(previous);
    rowChanged(row);
}

void DetailCategoryDD::rowChanged(int row)
{
    if (row >= 0 && row < m_filterCategories.size())
        emit dataChanged(index(row), index(row));
}

int DetailCategoryDD::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so an actual row reports no children.
    return parent.isValid() ? 0 : int(m_filterCategories.size());
}

QVariant DetailCategoryDD::data(const QModelIndex& index, int role) const
{
    const auto category = index.isValid() && !index.parent().isValid() ? categoryAt(index.row()) : nullptr;
    if (!category)
        return {};
    const bool addEntry = isAddEntry(*category);
    const bool selected = !addEntry && index.row() == m_selectedRow;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shownTitle(*category);
    case Qt::EditRole:
        // The editor starts from the stored title. Built-in labels give nothing, as their titles
        // are keys for the string table.
        return isUserLabel(*category) ? QVariant(category->labelInfo->title) : QVariant();
    case ImageNameRole:
        if (addEntry)
            return kAddEntryImage;
        // The selected row's image has the same name with a "c" in front: "work" becomes "cwork".
        return selected ? QStringLiteral("c") + category->image : category->image;
    case ThemeFontRole:
        return selected ? kSelectedFont : kUnselectedFont;
    case Qt::ForegroundRole:
        if (addEntry)
            return QBrush(UIInfo::nsColor(QStringLiteral("hide_main_add_folder_button_color")));
        // An empty value sets no colour, leaving the choice to whatever draws the row.
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags DetailCategoryDD::flags(const QModelIndex& index) const
{
    const auto category = index.isValid() && !index.parent().isValid() ? categoryAt(index.row()) : nullptr;
    if (!category)
        return Qt::NoItemFlags;
    // The add entry acts when clicked but never becomes the selection.
    if (isAddEntry(*category))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is offered for the same labels that data() gives an edit text for; the two must stay
    // in step, or an editor would open empty.
    if (isUserLabel(*category))
        flags |= Qt::ItemIsEditable;
    return flags;
}
