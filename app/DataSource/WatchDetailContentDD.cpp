/*
 * Fills a list model with a file's dates, size and tag, and answers the view from that snapshot.
 * reloadData() reads the file system into a hash from shown title to value, then sorts the keys
 * into a list. data() finds a row's title in the list and its value in the hash, so the two must
 * change together. A folder's size comes later through EngineBridge and replaces one value,
 * leaving the row order alone.
 */
#include "DataSource/WatchDetailContentDD.h"

#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "View/ListRole.h"

#include "Service/HideService.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#if defined(__linux__)
#include <sys/xattr.h>
#endif

// Only stores the URL: the model has no rows until reloadData() is called with isShow true.
WatchDetailContentDD::WatchDetailContentDD(const QUrl& url, QObject* parent)
    : QAbstractListModel(parent), m_currentURL(url)
{
}

void WatchDetailContentDD::reloadData(const QUrl& url, bool isShow)
{
    beginResetModel();
    // Raised on a hiding reload too, so a sum still running can't write into an emptied table.
    const quint64 generation = ++m_generation;
    m_infoDict.clear();
    m_titles.clear();
    m_isShow = isShow;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (isShow)
        m_currentURL = url;
    // exists() follows links, so a link to a missing target gives no rows; a URL that isn't a
    // local file has an empty path.
    if (isShow && !path.isEmpty() && info.exists()) {
        const auto dateText = [](const QDateTime& date) { return date.toLocalTime().toString(dateFormatString); };
        if (const QDateTime modified = info.lastModified(); modified.isValid())
            m_infoDict.insert(SettingInfo::valueOf(QStringLiteral("Modify Timer")), dateText(modified));
        if (const QDateTime accessed = info.lastRead(); accessed.isValid())
            m_infoDict.insert(SettingInfo::valueOf(QStringLiteral("Access Timer")), dateText(accessed));
        const QString sizeTitle = SettingInfo::valueOf(QStringLiteral("Size"));
        if (info.isDir()) {
            // Summing a large tree takes a while: the window goes on meanwhile.
            m_infoDict.insert(sizeTitle, QStringLiteral("…"));
            // The worker gets its own copy of the URL and touches no member. The title is captured
            // as well, so the result lands under the key inserted above.
            EngineBridge::run(
                this, [url] { return Zovo::HideService::getFolderSize(url); },
                [this, generation, sizeTitle](qint64 bytes) {
                    // A sum started by reload 4 that arrives after reload 5 compares 4 with 5 and
                    // changes nothing.
                    if (generation != m_generation)
                        return;
                    m_infoDict.insert(sizeTitle, sizeText(bytes));
                    // The result is delivered after this call has returned, so the titles are
                    // already sorted and contain this one.
                    const QModelIndex changed = index(int(m_titles.indexOf(sizeTitle)));
                    emit dataChanged(changed, changed);
                    emit sizeKnown();
                });
        } else {
            m_infoDict.insert(sizeTitle, sizeText(info.size()));
        }
        // Every tag writes the one row: it shows the last.
        for (const QString& tag : tagNames(path))
            m_infoDict.insert(SettingInfo::valueOf(QStringLiteral("Tag")), tag);
        // The hash has no useful order of its own; sorting its keys gives each title a fixed row.
        m_titles = m_infoDict.keys();
        std::sort(m_titles.begin(), m_titles.end(), [](const QString& a, const QString& b) {
            return WatchDetailCategoryDD::compareCodePoints(a, b) < 0;
        });
    }
    endResetModel();
}

// Formats with two decimals in the user's locale, then cuts trailing zeros, and the decimal point
// too if no digit is left after it.
QString WatchDetailContentDD::sizeText(qint64 bytes)
{
    const QLocale locale;
    QString text = locale.formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
    // "540 kB" and "2.1 MB" rather than "540.00 kB" and "2.10 MB".
    const QString point = locale.decimalPoint();
    // Plain byte counts have no decimal point and stay as they are.
    const qsizetype at = text.indexOf(point);
    if (at > 0) {
        qsizetype end = at + point.size();
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // For "2.10 MB", at is 1 and end is 4; keep stops at 3, so one zero goes. For "540.00 kB"
        // keep falls back to just after the point and then to the point itself, which removes
        // ".00".
        qsizetype keep = end;
        while (keep > at + point.size() && text.at(keep - 1) == u'0')
            --keep;
        if (keep == at + point.size())
            keep = at;
        text.remove(keep, end - keep);
    }
    return text;
}

QStringList WatchDetailContentDD::tagNames(const QString& path)
{
    QStringList tags;
#if defined(__linux__)
    const QByteArray name = QFile::encodeName(path);
    static constexpr char kAttribute[] = "user.xdg.tags";
    // The first call asks only for the length, the second reads the value.
    const ssize_t size = getxattr(name.constData(), kAttribute, nullptr, 0);
    // A missing attribute, an error and an empty value all mean no tags.
    if (size <= 0)
        return tags;
    QByteArray value(qsizetype(size), Qt::Uninitialized);
    const ssize_t got = getxattr(name.constData(), kAttribute, value.data(), size_t(value.size()));
    // The attribute may change between the two calls: one that grew makes this read fail and gives
    // no tags, one that shrank is cut to the length read.
    if (got <= 0)
        return tags;
    value.truncate(qsizetype(got));
    // Blank parts are skipped: "a, ,b" gives "a" and "b".
    for (const QString& tag : QString::fromUtf8(value).split(QLatin1Char(','))) {
        if (!tag.trimmed().isEmpty())
            tags << tag.trimmed();
    }
#else
    Q_UNUSED(path);
#endif
    return tags;
}

int WatchDetailContentDD::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() || !m_isShow ? 0 : int(m_titles.size());
}

QVariant WatchDetailContentDD::data(const QModelIndex& index, int role) const
{
    // Also checks the row against rowCount(), which keeps the lookup below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& title = m_titles.at(index.row());
    const QString value = m_infoDict.value(title);
    switch (role) {
    case Qt::DisplayRole:
        return title;
    case DescriptionRole:
    case Qt::ToolTipRole:
        return value;
    case Qt::AccessibleTextRole:
        return title + QStringLiteral(": ") + value;
    default:
        return {};
    }
}

QVariant WatchDetailContentDD::headerData(int, Qt::Orientation, int) const
{
    return {};
}
