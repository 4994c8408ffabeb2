#pragma once

#include <QIdentityProxyModel>
#include <QString>

#include <memory>

class ItemEntry;
class WatchDetailCategoryDD;
namespace Zovo {
class DetailInfo;
}

// The tray popover's item list: the item list model (WatchDetailCategoryDD, which it owns) with
// its tree, search, sort and the item list's icon, switch and reveal rules, restyled for the
// popover's narrow rows: no check box, and a name longer than kShortName UTF-16 units shortened
// to its first kShortName units and "..." (the full name stays the tooltip and what a screen
// reader says). Rows are painted by StatusCellView.
//
// Thread-safety: main thread only, as its source.
class StatusDetailCateogryDD : public QIdentityProxyModel {
    Q_OBJECT

public:
    static constexpr qsizetype kShortName = 12;

    explicit StatusDetailCateogryDD(QObject* parent = nullptr);
    ~StatusDetailCateogryDD() override;

    // The model behind the list: its entries, keyword and sort choice.
    WatchDetailCategoryDD* source() const { return m_source; }
    ItemEntry* entry(const QModelIndex& index) const;
    std::shared_ptr<Zovo::DetailInfo> detailAt(const QModelIndex& index) const;

    // A name as a popover row shows it: kShortName code units and "..." when longer; a character
    // the cut would split is left out.
    static QString shortened(const QString& name);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    WatchDetailCategoryDD* m_source;
};
