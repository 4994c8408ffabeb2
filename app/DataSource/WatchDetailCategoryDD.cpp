/*
 * Serves a tree of two levels from entries owned by m_categories; m_shown points into them, and
 * each index carries its ItemEntry pointer. After setCategories() the top level is empty until
 * filterDetails() picks entries from the full list, and sortData() then reorders what is shown.
 * Both end in showTopLevel(), which keeps the entries' rows and the persistent indexes in step.
 * Filtering goes back to the library's order, so a sort has to follow it to take effect.
 */
#include "DataSource/WatchDetailCategoryDD.h"

#include "View/FileIcon.h"
#include "View/ItemRowDelegate.h"
#include "View/ListRole.h"

#include <QBrush>

#include <algorithm>

namespace {

const QString kFolderImage = QStringLiteral("NSFolder");

// UTF-16 units in code point order: units of characters above U+FFFF (surrogates) come after
// every other unit from U+D800 up.
char16_t codePointOrder(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    // Moves E000-FFFF down to D800-F7FF and the surrogates D800-DFFF up to F800-FFFF. U+FF5E maps
    // to F75E and the first half of U+1F600, D83D, to F83D, so U+1F600 sorts later, as its code
    // point does.
    return unit >= 0xE000 ? char16_t(unit - 0x800) : char16_t(unit + 0x2000);
}

Qt::CheckState checkStateOf(int hiddenState)
{
    switch (hiddenState) {
    case 1:
        return Qt::Checked;
    case -1:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

WatchDetailCategoryDD::WatchDetailCategoryDD(QObject* parent) : QAbstractItemModel(parent) {}

WatchDetailCategoryDD::~WatchDetailCategoryDD() = default;

void WatchDetailCategoryDD::setCategories(ItemEntry::List categories)
{
    beginResetModel();
    // Both collections hold raw pointers into the old entries or their infos, so they are emptied
    // before the assignment below destroys those entries.
    m_shown.clear();
    m_processing.clear();
    m_categories = std::move(categories);
    for (const auto& entry : m_categories)
        entry->row = -1;
    endResetModel();
}

QList<std::shared_ptr<Zovo::DetailInfo>> WatchDetailCategoryDD::categories() const
{
    QList<std::shared_ptr<Zovo::DetailInfo>> list;
    list.reserve(qsizetype(m_categories.size()));
    for (const auto& entry : m_categories)
        list << entry->info;
    return list;
}

QList<std::shared_ptr<Zovo::DetailInfo>> WatchDetailCategoryDD::filterCategories() const
{
    QList<std::shared_ptr<Zovo::DetailInfo>> list;
    list.reserve(qsizetype(m_shown.size()));
    for (const ItemEntry* entry : m_shown)
        list << entry->info;
    return list;
}

void WatchDetailCategoryDD::filterDetails(const QString& keyword)
{
    m_keyword = keyword;
    // The name keys are in the same composed form, so an accent typed as a separate combining mark
    // still matches. An entry whose path did not decrypt has an empty key and shows only for an
    // empty keyword.
    const QString wanted = keyword.normalized(QString::NormalizationForm_C);
    std::vector<ItemEntry*> order;
    order.reserve(m_categories.size());
    // Only top-level names are tested; a folder that matches brings all its files along.
    for (const auto& entry : m_categories) {
        if (keyword.isEmpty() || entry->nameKey.contains(wanted, Qt::CaseInsensitive))
            order.push_back(entry.get());
    }
    showTopLevel(std::move(order));
}

void WatchDetailCategoryDD::sortData(const QString& sortDirection, const QString& sortby)
{
    m_sortDirection = sortDirection;
    m_sortBy = sortby;
    // Sorts a copy, so that m_shown and the rows stay consistent until showTopLevel() has
    // announced the change.
    std::vector<ItemEntry*> order = m_shown;
    sortEntries(order, sortDirection, sortby);
    showTopLevel(std::move(order));
}

void WatchDetailCategoryDD::sortEntries(std::vector<ItemEntry*>& entries, const QString& sortDirection,
                                        const QString& sortby)
{
    // Any text other than kAscending sorts descending.
    const bool ascending = sortDirection == kAscending;
    const auto byName = [](const ItemEntry* a, const ItemEntry* b) {
        return compareCodePoints(a->nameKey, b->nameKey) < 0;
    };
    // Reversing the sorted range also reverses equal keys, which a flipped comparison would not
    // do: B1, A, B2 gives A, B1, B2 ascending and B2, B1, A descending.
    const auto inOrder = [ascending](auto first, auto last, auto less) {
        std::stable_sort(first, last, less);
        if (!ascending)
            std::reverse(first, last);
    };
    if (sortby == kDateAdded) {
        inOrder(entries.begin(), entries.end(),
                [](const ItemEntry* a, const ItemEntry* b) { return a->info->id < b->info->id; });
    } else if (sortby == kPath) {
        inOrder(entries.begin(), entries.end(), [](const ItemEntry* a, const ItemEntry* b) {
            return compareCodePoints(a->pathKey, b->pathKey) < 0;
        });
    } else if (sortby == kName) {
        inOrder(entries.begin(), entries.end(), byName);
    } else if (sortby == kVisibility) {
        // Hidden first whatever the direction; the direction orders each group.
        const auto shown = std::stable_partition(entries.begin(), entries.end(),
                                                 [](const ItemEntry* entry) { return entry->hiddenState() == 1; });
        // The first group holds only entries with state 1; a partly hidden folder (-1) sorts in
        // the second. With a and c hidden, b and d shown, descending gives c, a, d, b.
        inOrder(entries.begin(), shown, byName);
        inOrder(shown, entries.end(), byName);
    }
}

int WatchDetailCategoryDD::compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    // The first differing unit decides. When two surrogate pairs share their first half, the
    // second halves are shifted by the same amount, so their order holds.
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return codePointOrder(x) < codePointOrder(y) ? -1 : 1;
    }
    // One text is a prefix of the other here, and the shorter goes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void WatchDetailCategoryDD::clickEvent(const QModelIndex& index)
{
    if (const auto info = detailAt(index); info && categoryClickEvent)
        categoryClickEvent(info);
}

ItemEntry* WatchDetailCategoryDD::entry(const QModelIndex& index) const
{
    // An index of another model, such as a proxy's, is refused: its internal pointer need not be
    // an ItemEntry.
    return index.isValid() && index.model() == this ? static_cast<ItemEntry*>(index.internalPointer()) : nullptr;
}

std::shared_ptr<Zovo::DetailInfo> WatchDetailCategoryDD::detailAt(const QModelIndex& index) const
{
    const ItemEntry* found = entry(index);
    return found ? found->info : nullptr;
}

QModelIndex WatchDetailCategoryDD::indexOf(const Zovo::DetailInfo* info) const
{
    // Matches by object identity, not by id, and only among shown entries and their files; an
    // entry the search left out gives an invalid index.
    for (ItemEntry* top : m_shown) {
        if (top->info.get() == info)
            return createIndex(top->row, 0, top);
        for (const auto& child : top->children) {
            if (child->info.get() == info)
                return createIndex(child->row, 0, child.get());
        }
    }
    return {};
}

void WatchDetailCategoryDD::setAllChecks(int check)
{
    // Entries the search left out keep their ticks.
    for (ItemEntry* entry : m_shown)
        entry->info->check = check;
    // With nothing shown the last row would be -1, which is no valid range.
    if (!m_shown.empty())
        rowsChanged({}, 0, int(m_shown.size()) - 1);
}

void WatchDetailCategoryDD::setProcessing(QSet<const Zovo::DetailInfo*> processing)
{
    // Replaces the whole set, so an empty set ends the processing state for every row.
    m_processing = std::move(processing);
    statesChanged();
}

void WatchDetailCategoryDD::statesChanged()
{
    if (m_shown.empty())
        return;
    // A dataChanged range must lie under one parent, hence one signal for the top level and one
    // for each folder with files.
    rowsChanged({}, 0, int(m_shown.size()) - 1);
    for (ItemEntry* top : m_shown) {
        if (!top->children.empty())
            rowsChanged(createIndex(top->row, 0, top), 0, int(top->children.size()) - 1);
    }
}

void WatchDetailCategoryDD::rowsChanged(const QModelIndex& parent, int first, int last)
{
    // No roles are named, which tells views that everything about the rows may have changed.
    emit dataChanged(index(first, 0, parent), index(last, 0, parent));
}

void WatchDetailCategoryDD::showTopLevel(std::vector<ItemEntry*> order)
{
    emit layoutAboutToBeChanged();
    // Read after the signal above, since views and proxies may create persistent indexes in
    // response to it.
    const QModelIndexList from = persistentIndexList();
    // Clears the old rows first, so an entry missing from the new order keeps -1. Going from A, B,
    // C to C, A leaves C at 0, A at 1 and B at -1.
    for (ItemEntry* entry : m_shown)
        entry->row = -1;
    m_shown = std::move(order);
    for (size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i]->row = int(i);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        auto* moved = static_cast<ItemEntry*>(index.internalPointer());
        // A file's row within its folder never changes here, so its index lives or dies with the
        // folder: it is kept while the folder is shown and made invalid otherwise.
        const ItemEntry* top = moved->parent ? moved->parent : moved;
        to << (top->row >= 0 ? createIndex(moved->row, index.column(), moved) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

QModelIndex WatchDetailCategoryDD::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0)
        return {};
    if (!parent.isValid())
        return size_t(row) < m_shown.size() ? createIndex(row, 0, m_shown[size_t(row)]) : QModelIndex();
    const ItemEntry* folder = entry(parent);
    // Files have no children, so an index below a file is refused.
    if (!folder || folder->parent || size_t(row) >= folder->children.size())
        return {};
    return createIndex(row, 0, folder->children[size_t(row)].get());
}

QModelIndex WatchDetailCategoryDD::parent(const QModelIndex& child) const
{
    const ItemEntry* found = entry(child);
    // Top-level entries have no parent, and a file whose folder is not shown has no valid parent
    // index to give. The parent's row comes straight from the entry, which is why showTopLevel()
    // must keep it current.
    if (!found || !found->parent || found->parent->row < 0)
        return {};
    return createIndex(found->parent->row, 0, found->parent);
}

int WatchDetailCategoryDD::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_shown.size());
    // By Qt's convention only column 0 carries children.
    if (parent.column() != 0)
        return 0;
    const ItemEntry* found = entry(parent);
    return found && !found->parent ? int(found->children.size()) : 0;
}

int WatchDetailCategoryDD::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

bool WatchDetailCategoryDD::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant WatchDetailCategoryDD::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant WatchDetailCategoryDD::data(const QModelIndex& index, int role) const
{
    const ItemEntry* found = entry(index);
    if (!found)
        return {};
    const bool topLevel = !found->parent;
    switch (role) {
    case Qt::DisplayRole:
        return found->shownText;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
    case ShownNameRole:
        return found->shownName;
    case Qt::AccessibleDescriptionRole:
        return topLevel ? ItemRowDelegate::switchAccessibleName(found->hiddenState(), found->shownName) : QVariant();
    // Qt's own role reports the hidden state, with a partly hidden folder as partially checked;
    // the tick is the separate ::CheckStateRole below.
    case Qt::CheckStateRole:
        return checkStateOf(found->hiddenState());
    case Qt::DecorationRole:
        if (found->isFolder())
            return {};
        return FileIcon::forNames(found->iconName, found->genericIconName);
    case ImageNameRole:
        return found->isFolder() ? QVariant(kFolderImage) : QVariant();
    case Qt::BackgroundRole:
        return QBrush(Qt::white);
    case ::CheckStateRole:
        return topLevel ? QVariant(int(found->info->check)) : QVariant();
    case SwitchStateRole:
        return topLevel ? QVariant(found->hiddenState()) : QVariant();
    case RevealPathRole:
        // Only a fully hidden item has no reveal path; a partly hidden folder still has one. A
        // path that did not decrypt gives "" here, but an absent value under ShownPathRole.
        return found->hiddenState() == 1 ? QVariant() : QVariant(found->shownPath.value_or(QString()));
    case EntryRole:
        return QVariant::fromValue(found->info);
    case ShownPathRole:
        return found->shownPath ? QVariant(*found->shownPath) : QVariant();
    case HiddenStateRole:
        return found->hiddenState();
    case ProcessingRole:
        // The set is asked about the top-level entry, so a folder's files count as processing
        // together with it.
        return m_processing.contains((topLevel ? found : found->parent)->info.get());
    default:
        return {};
    }
}

bool WatchDetailCategoryDD::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ItemEntry* found = entry(index);
    // Files carry no tick of their own, and the tick is the only value that can be set.
    if (!found || found->parent || role != ::CheckStateRole)
        return false;
    found->info->check = value.toInt();
    emit dataChanged(index, index, {::CheckStateRole});
    return true;
}

Qt::ItemFlags WatchDetailCategoryDD::flags(const QModelIndex& index) const
{
    const ItemEntry* found = entry(index);
    if (!found)
        return Qt::NoItemFlags;
    const ItemEntry* top = found->parent ? found->parent : found;
    // Taken from the top-level entry, so a folder being processed disables its files as well.
    Qt::ItemFlags flags = m_processing.contains(top->info.get()) ? Qt::NoItemFlags : Qt::ItemIsEnabled;
    // Top-level rows are chosen by their ticks; an owner may mirror them as its selection.
    if (!found->parent)
        flags |= Qt::ItemIsSelectable;
    // Lets a view treat the row as a leaf without asking for its children; a folder entry without
    // files gets it too.
    if (found->children.empty())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
