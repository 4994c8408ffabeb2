/*
 * Builds the entry tree in one recursive walk over the library's list: each entry's path is
 * decrypted once, and its name, search keys, row text and icon names are derived from that result.
 * One icon cache serves the whole walk, so a call pays for a type look-up once per suffix. The
 * hidden state is not cached with the texts: it is read from the shared rows on demand, and
 * syncWith() refreshes those rows from the table before an operation.
 */
#include "DataSource/ItemEntry.h"

#include "Service/HideService.h"
#include "Utils/Graphemes.h"

#include <QHash>
#include <QMimeDatabase>

namespace {

constexpr qsizetype kHeadUnits = 20;
constexpr int kTailCharacters = 10;
const QString kCut = QStringLiteral(".1..");

// Theme icon names by file name suffix: one type look-up per kind of file in a list.
class TypeIcons {
public:
    std::pair<QString, QString> of(const QString& name)
    {
        // Everything after the first dot, so "a.tar.gz" is looked up as itself.
        const qsizetype dot = name.indexOf(QLatin1Char('.'), 1);
        // The search for the dot starts at index 1, so the leading dot of ".profile" begins no
        // suffix, while "Photo.JPG" gives ".jpg".
        const QString suffix = dot > 0 ? name.mid(dot).toLower() : QString();
        auto found = m_bySuffix.constFind(suffix);
        if (found == m_bySuffix.constEnd()) {
            // The "a" in front turns the suffix into a whole file name: ".tar.gz" is matched as
            // "a.tar.gz".
            const QMimeType type = m_types.mimeTypeForFile(dot > 0 ? QStringLiteral("a") + suffix : name,
                                                           QMimeDatabase::MatchExtension);
            found = m_bySuffix.insert(suffix, {type.iconName(), type.genericIconName()});
        }
        return *found;
    }

private:
    QMimeDatabase m_types;
    QHash<QString, std::pair<QString, QString>> m_bySuffix;
};

// Children hold a raw pointer to their parent. It stays valid when the lists are moved, because
// each entry lives on the heap and only its unique_ptr moves.
std::unique_ptr<ItemEntry> makeEntry(const std::shared_ptr<Zovo::DetailInfo>& info, ItemEntry* parent, int row,
                                     const QString& password, TypeIcons& types)
{
    auto entry = std::make_unique<ItemEntry>();
    entry->info = info;
    entry->parent = parent;
    entry->row = parent ? row : -1;
    entry->shownPath = ItemEntry::shownPathOf(*info, password);
    // Without a path the entry is still listed, with empty name, keys and icon names.
    if (entry->shownPath) {
        entry->shownName = ItemEntry::lastComponent(*entry->shownPath);
        entry->pathKey = entry->shownPath->normalized(QString::NormalizationForm_C);
        entry->nameKey = entry->shownName.normalized(QString::NormalizationForm_C);
    }
    entry->shownText = ItemEntry::shortened(entry->shownName);
    if (!info->isFolder && !entry->shownName.isEmpty()) {
        // By the name alone: a hidden file is not there to be read, and a shown one is not read
        // for a row.
        std::tie(entry->iconName, entry->genericIconName) = types.of(entry->shownName);
    }
    // Counts only the children kept, so a row equals the index in entry->children: for A, null, B
    // the rows are A 0 and B 1.
    int childRow = 0;
    for (const auto& child : info->children) {
        if (child)
            entry->children.push_back(makeEntry(child, entry.get(), childRow++, password, types));
    }
    return entry;
}

} // namespace

ItemEntry::List ItemEntry::fromList(const QList<std::shared_ptr<Zovo::DetailInfo>>& list, const QString& password)
{
    TypeIcons types;
    List entries;
    entries.reserve(size_t(list.size()));
    for (const auto& info : list) {
        if (info)
            entries.push_back(makeEntry(info, nullptr, -1, password, types));
    }
    return entries;
}

std::optional<QString> ItemEntry::shownPathOf(const Zovo::DetailInfo& info, const QString& password)
{
    if (!info.isFolder)
        return Zovo::HideService::decryptString(info.encryptOrigianPath, password);
    const auto& first = info.children.isEmpty() ? nullptr : info.children.front();
    if (!first || !first->hideInfo)
        return std::nullopt;
    return Zovo::HideService::decryptString(first->hideInfo->rootFolderPath(), password);
}

QString ItemEntry::shortened(const QString& name)
{
    if (name.size() <= kLongName)
        return name;
    // "abcdefghijklmnopqrstuvwxyz0123456789.txt" has 40 units and becomes
    // "abcdefghijklmnopqrst.1..456789.txt".
    return Graphemes::leftWithinUnits(name, kHeadUnits) + kCut + Graphemes::right(name, kTailCharacters);
}

QString ItemEntry::lastComponent(const QString& path)
{
    QStringView view(path);
    // Stops at one character, so "/" and "///" both end as "/", while "/a/b//" becomes "/a/b" and
    // gives "b".
    while (view.size() > 1 && view.endsWith(QLatin1Char('/')))
        view.chop(1);
    if (view == QLatin1String("/"))
        return QStringLiteral("/");
    const qsizetype slash = view.lastIndexOf(QLatin1Char('/'));
    // With no slash lastIndexOf() gives -1, so mid(0) returns the whole text.
    return view.mid(slash + 1).toString();
}

int ItemEntry::hiddenState() const
{
    if (!info->isFolder)
        return info->hideInfo && info->hideInfo->state() ? 1 : 0;
    qsizetype hidden = 0;
    for (const auto& child : children) {
        if (child->info->hideInfo && child->info->hideInfo->state())
            ++hidden;
    }
    // Tested before the comparison below, so a folder without children counts as shown (0), not
    // hidden. With two of three files hidden the result is -1.
    if (hidden == 0)
        return 0;
    return hidden == qsizetype(children.size()) ? 1 : -1;
}

bool ItemEntry::syncWith(const Zovo::HideTable::TableData& rows, bool hide)
{
    // Writes into the shared DetailInfo, so other holders of the file see the new state too. A
    // file without hideInfo, or whose stored row is null or not isShow(), is left untouched.
    const auto syncFile = [&rows](Zovo::DetailInfo& file) {
        const auto stored = file.hideInfo ? rows.value(file.hideInfo->id()) : nullptr;
        if (!stored || !stored->isShow())
            return false;
        file.hideInfo->setState(stored->state());
        file.hideInfo->setEncryptPath(stored->encryptPath());
        file.status = stored->state();
        return true;
    };
    if (!info->isFolder)
        return syncFile(*info);
    bool listed = false;
    // syncFile() stands first so that it runs for every child; the other way round, || would skip
    // the rest after the first listed one.
    for (const auto& child : children)
        listed = syncFile(*child->info) || listed;
    // The engine restores a folder whose files are all hidden and hides one whose files are all
    // shown; one partly hidden goes the way its own state says.
    info->status = !hide;
    return listed;
}
