/*
 * Feeds the round-trip checks of the fuzz targets. The samples are written out as seeds, and a
 * value that was read, written and read again is compared with the first reading. The comparison
 * walks both trees together and stops at the first difference.
 */
#pragma once

// Sample values for the property-list seeds, and a comparison that reads NaN as equal to itself.

#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

#include <cmath>
#include <limits>

namespace FuzzSupport {

inline QList<QVariant> plistSamples()
{
    const QDateTime date(QDate(2023, 5, 17), QTime(8, 30, 5), QTimeZone::utc());
    // The byte string gets an explicit length of 10 because it starts with a zero byte, which
    // would otherwise end it at once.
    const QVariantMap every{
        {"string", QStringLiteral("text & <markup> ✓ 𝄞")},
        {"empty", QString()},
        {"integer", qint64(-42)},
        {"large", std::numeric_limits<qint64>::max()},
        {"small", std::numeric_limits<qint64>::min()},
        {"real", 3.25},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"true", true},
        {"false", false},
        {"data", QByteArray("\x00\x01\xff binary", 10)},
        {"date", date},
        {"list", QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"map", QVariantMap{{"nested", QVariantMap{{"deeper", QVariantList{qint64(255), qint64(65536)}}}}}},
    };
    // Twenty one-element lists around a single 0, so the seeds also reach the readers' nesting
    // code.
    QVariant deep = qint64(0);
    for (int i = 0; i < 20; ++i)
        deep = QVariantList{deep};
    return {QVariant(every), QVariant(QVariantList{QStringLiteral("a"), 1.5, date.addMSecs(250)}), deep,
            QVariant(QStringLiteral("top-level string")), QVariant(QVariantMap{})};
}

// Types must match first: QVariant's own == can convert between numbers, so an integer 1 that came
// back as 1.0 would pass unnoticed. Lists and maps recurse instead of using ==, or a NaN deep
// inside would make a value differ from itself.
inline bool same(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        // QMap keeps its keys sorted, so insertion order has no effect. Once the key lists are
        // equal, each lookup below finds a real entry.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.constBegin(); it != x.constEnd(); ++it) {
            if (!same(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace FuzzSupport
