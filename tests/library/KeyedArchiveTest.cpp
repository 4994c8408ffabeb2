/*
 * Turns string-keyed maps into binary property lists and reads them back, checking that values
 * survive the trip with their types. Each direction answers with an optional, so a value or input
 * that can't be handled gives no result at all instead of a partial map. PropertyList is used
 * beside it to build roots and formats that archive() itself would not produce.
 */
#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"

#include <QPoint>

#include <gtest/gtest.h>

using Zovo::KeyedArchive;
using Zovo::PropertyList;

TEST(KeyedArchive, DictionariesRoundTripAsBinaryPropertyLists)
{
    // The explicit length 3 keeps the bytes under "data" whole: measured as a C string, the
    // literal would end at its leading NUL.
    const QVariantMap store{
        {"Passcode", "c2VhbGVk"},
        {"Hint", ""},
        {"oPasscode", QString::fromUtf8("f\u00f6rst \U0001F511")},
        {"count", QVariant::fromValue<qint64>(-3)},
        {"ratio", 0.75},
        {"flag", true},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"list", QVariantList{"a", QVariant::fromValue<qint64>(2), QVariantList()}},
        {"nested", QVariantMap{{"inner", QVariantMap()}}},
    };
    for (const QVariantMap& map : {store, QVariantMap()}) {
        const std::optional<QByteArray> bytes = KeyedArchive::archive(map);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->startsWith("bplist00"));
        const std::optional<QVariantMap> back = KeyedArchive::unarchive(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, map);
    }
    // QVariant compares numbers across types, so the map comparison above would not notice an
    // integer that came back narrower.
    EXPECT_EQ(KeyedArchive::unarchive(*KeyedArchive::archive(store))->value("count").typeId(), QMetaType::LongLong);
}

TEST(KeyedArchive, UnarchiveWantsADictionaryAtTheRoot)
{
    for (const QVariant& root : {QVariant(QVariantList{"a"}), QVariant("text"), QVariant(true)})
        EXPECT_FALSE(KeyedArchive::unarchive(*PropertyList::toData(root, PropertyList::Format::Binary)));
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray()));
    EXPECT_FALSE(KeyedArchive::unarchive("bplist00 and then nothing useful at all, not even a trailer"));

    // Reading isn't tied to the binary form that archive() writes.
    const QVariantMap map{{"k", "v"}};
    EXPECT_EQ(KeyedArchive::unarchive(*PropertyList::toData(map, PropertyList::Format::Xml)), map);
}

TEST(KeyedArchive, RefusesValuesWithoutAPropertyListForm)
{
    EXPECT_FALSE(KeyedArchive::archive(QVariantMap{{"point", QPoint(1, 2)}}));
}
