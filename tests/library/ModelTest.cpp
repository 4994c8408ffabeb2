/*
 * Checks the plain data types of the model: how rows compare and hash, and that constructor
 * arguments reach the right fields. Rows are keyed by id alone, and that holds for shared pointers
 * to them as well, so two separate objects for one row share one place in a map or set. Code that
 * needs to know whether two pointers mean the same object has to compare the bare pointers.
 */
#include "Model/CategoryInfo.h"
#include "Model/DetailInfo.h"
#include "Model/HideTableRowInfo.h"
#include "Model/LabelInfo.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

using namespace Zovo;

namespace {

// Only the values that the tests vary are parameters; the path fills two arguments at once.
std::shared_ptr<HideTableRowInfo> row(qint64 id, const QString& path, bool state)
{
    return std::make_shared<HideTableRowInfo>(id, "1", path, path, "t", "", "Media", state, "", "", true, "m", "");
}

} // namespace

TEST(Model, RowsAreEqualAndHashAlikeByIdAlone)
{
    // sameId differs from a in path and state but not in id, and otherId the other way round, so
    // each pair tests one side of the rule.
    const auto a = row(3, "/a", true);
    const auto sameId = row(3, "/b", false);
    const auto otherId = row(4, "/a", true);

    EXPECT_TRUE(*a == *sameId);
    EXPECT_FALSE(*a == *otherId);
    EXPECT_EQ(a->hashValue(), 3);
    // Hashes can be compared only under the same seed, here 7.
    EXPECT_EQ(qHash(*a, 7), qHash(*sameId, 7));

    // Through the shared pointers, too, whichever map keys them.
    EXPECT_TRUE(a == sameId);
    EXPECT_FALSE(a == otherId);
    // Two null pointers are equal and a null never equals a row, so comparing must not read
    // through a null pointer.
    EXPECT_TRUE(std::shared_ptr<HideTableRowInfo>() == std::shared_ptr<HideTableRowInfo>());
    EXPECT_FALSE(a == std::shared_ptr<HideTableRowInfo>());

    std::unordered_map<std::shared_ptr<HideTableRowInfo>, int> stdMap{{a, 1}};
    // Finds the entry of a and changes its value from 1 to 2. Together with otherId that makes two
    // entries, not three.
    stdMap[sameId] = 2;
    stdMap[otherId] = 3;
    EXPECT_EQ(stdMap.size(), 2u);
    EXPECT_EQ(stdMap.at(a), 2);
    EXPECT_EQ(std::unordered_set<std::shared_ptr<HideTableRowInfo>>({a, sameId, otherId}).size(), 2u);

    QHash<std::shared_ptr<HideTableRowInfo>, int> qtMap{{a, 1}};
    qtMap.insert(sameId, 2);
    qtMap.insert(otherId, 3);
    EXPECT_EQ(qtMap.size(), 2);
    EXPECT_EQ(qtMap.value(a), 2);
    EXPECT_EQ(QSet<std::shared_ptr<HideTableRowInfo>>({a, sameId, otherId}).size(), 2);
}

TEST(Model, InitialisersStoreEachArgumentInItsOwnField)
{
    const LabelInfo label(5, "Trips", true);
    EXPECT_EQ(label.id, 5);
    EXPECT_EQ(label.title, "Trips");
    EXPECT_TRUE(label.canModify);

    // Nearly all the texts differ, so arguments that change places show up in the fields checked
    // below.
    const HideTableRowInfo info(9, "f", "o", "e", "t", "Folder", "l", false, "root", "folder", true, "m", "fm");
    EXPECT_EQ(info.rootFolderPath(), "root");
    EXPECT_EQ(info.folderPath(), "folder");
    EXPECT_FALSE(info.state());
    EXPECT_TRUE(info.isShow());

    const auto hidden = row(1, "/x", true);
    const DetailInfo entry(2, 1, hidden, 0, QImage(), "", true, "o", "e", false, true, {});
    EXPECT_EQ(entry.finder, 2);
    // Compared through get(), because == on the shared pointers would also accept another object
    // with the same id.
    EXPECT_EQ(entry.hideInfo.get(), hidden.get());
    EXPECT_TRUE(entry.status);
    EXPECT_TRUE(entry.isChildren);
    EXPECT_FALSE(entry.isFolder);
    EXPECT_TRUE(entry.img.isNull());

    const auto labelInfo = std::make_shared<LabelInfo>(-1, "AddBtnLabel", false);
    const CategoryInfo category({}, "add", labelInfo);
    EXPECT_EQ(category.image, "add");
    EXPECT_EQ(category.labelInfo.get(), labelInfo.get());
}

TEST(Model, BuiltInCategories)
{
    EXPECT_EQ(CategoryInfo::label(), QStringList({"All Files", "Documents", "Media", "Other"}));
    // Equal addresses show that each call refers to the same list and doesn't build a new one.
    EXPECT_EQ(&CategoryInfo::label(), &CategoryInfo::label());
}
