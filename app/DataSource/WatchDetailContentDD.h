#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

// The file-information table of the preview pane: one row per fact about the previewed item,
// its title (looked up in the string table) and its value (DescriptionRole): "Modify Timer" and
// "Access Timer" (as dateFormatString in local time), "Size" (decimal units; a folder's is the sum
// of the files inside), "Tag" (the last of the item's tags). Rows come in the ascending code point
// order of the shown titles. Without isShow, or for an item that can't be read, there are none.
//
// A folder's size is summed on a worker: the row reads "…" until it is known, and a sum that
// arrives after the next reloadData() is dropped.
//
// Thread-safety: main thread only.
class WatchDetailContentDD : public QAbstractListModel {
    Q_OBJECT

public:
    static inline const QString dateFormatString = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    explicit WatchDetailContentDD(const QUrl& url, QObject* parent = nullptr);

    // Reads the item's facts again; none unless isShow.
    void reloadData(const QUrl& url, bool isShow);

    QUrl currentURL() const { return m_currentURL; }
    bool isShow() const { return m_isShow; }
    // Shown title to value.
    const QHash<QString, QString>& infoDict() const { return m_infoDict; }
    // The shown titles in row order.
    const QStringList& titles() const { return m_titles; }

    // A byte count in decimal units ("1.5 MB"), as the table shows sizes.
    static QString sizeText(qint64 bytes);
    // The tags a file manager gave the item (the user.xdg.tags attribute), in their order.
    static QStringList tagNames(const QString& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // None: the table has no header.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A folder's size arrived and shows.
    void sizeKnown();

private:
    QUrl m_currentURL;
    QHash<QString, QString> m_infoDict;
    QStringList m_titles;
    bool m_isShow = false;
    // Counts the reloads; a folder sum for an older one is dropped.
    quint64 m_generation = 0;
};
