/*
 * Forwards the item list model through an identity proxy and changes two roles on the way: the row
 * text and the tick. Look-ups of entries map the index to the source first, because the source
 * answers only for its own indexes.
 */
#include "DataSource/StatusDetailCateogryDD.h"

#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/Graphemes.h"
#include "View/ListRole.h"

StatusDetailCateogryDD::StatusDetailCateogryDD(QObject* parent)
    : QIdentityProxyModel(parent), m_source(new WatchDetailCategoryDD(this))
{
    setSourceModel(m_source);
}

StatusDetailCateogryDD::~StatusDetailCateogryDD() = default;

ItemEntry* StatusDetailCateogryDD::entry(const QModelIndex& index) const
{
    return m_source->entry(mapToSource(index));
}

std::shared_ptr<Zovo::DetailInfo> StatusDetailCateogryDD::detailAt(const QModelIndex& index) const
{
    return m_source->detailAt(mapToSource(index));
}

QString StatusDetailCateogryDD::shortened(const QString& name)
{
    if (name.size() <= kShortName)
        return name;
    return Graphemes::leftWithinUnits(name, kShortName) + QStringLiteral("...");
}

QVariant StatusDetailCateogryDD::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Starts from the full name, as the source's own display text may already be cut in the
        // middle. "abcdefghijklmnop" becomes "abcdefghijkl...".
        return shortened(QIdentityProxyModel::data(index, WatchDetailCategoryDD::ShownNameRole).toString());
    case ::CheckStateRole:
        return {};
    default:
        return QIdentityProxyModel::data(index, role);
    }
}
