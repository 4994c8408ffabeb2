/*
 * Checks the category list that CategoryService builds from the encrypted label list and the rows
 * of a HideTable. The fixture points HideService at a label list in a temporary folder and sets
 * the password; a test then creates labels, files rows under them and compares the resulting
 * entries. Label path, password and default image are static state of the services, so what a test
 * changes there outlives it unless it is put back. The entry for adding a label comes last in each
 * list, even when nothing else can be read.
 */
#include "Model/HideTable.h"
#include "Platform/PropertyList.h"
#include "Service/CategoryService.h"
#include "Service/HideService.h"

#include "BundleRoot.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Zovo;

namespace {

const QString kPassword = QStringLiteral("category password");
using Categories = QList<std::shared_ptr<CategoryInfo>>;

// Gives each test its own support folder, table and label list path. The members are destroyed in
// reverse order, so the fixture's hold on the table ends before the folder goes, and the bundle
// root is put back last.
class CategoryServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the next line replaces it, or TearDown would restore the temporary
        // path.
        previousPath = HideService::hideLabelPath();
        HideService::setHideLabelPath(QUrl::fromLocalFile(QDir(support.support).filePath("HideKind.plist")));
        HideService::setPassword(kPassword);
        table = std::make_shared<HideTable>(support.url(), support.library);
        ASSERT_EQ(table->state(), HideTable::State::Working);
    }
    void TearDown() override { HideService::setHideLabelPath(previousPath); }

    void insert(qint64 id, const QString& label, bool isShow = true)
    {
        // A failed assertion here only leaves this helper; the test that called it carries on,
        // already marked as failed.
        ASSERT_TRUE(table->insert(*makeRow(id, filedUnder(*table, label), QString(), true, isShow)).ok);
    }
    // The password argument has no effect on the result: the labels are sealed under kPassword,
    // yet they show up with this text passed in. What counts is the password set in HideService.
    Categories categories() { return CategoryService::getCatgory(*table, "not used"); }
    static QStringList titles(const Categories& list)
    {
        QStringList result;
        for (const auto& category : list)
            result << category->labelInfo->title;
        return result;
    }
    // The id -1 can't clash with a label, since the labels in these tests count up from 0.
    static void expectAddEntry(const CategoryInfo& entry)
    {
        EXPECT_EQ(entry.labelInfo->id, -1);
        EXPECT_EQ(entry.labelInfo->title, QStringLiteral("AddBtnLabel"));
        EXPECT_FALSE(entry.labelInfo->canModify);
        EXPECT_EQ(entry.image, QStringLiteral("add"));
        EXPECT_TRUE(entry.detailInfos.isEmpty());
    }

    BundleRoot bundle;
    TempSupportFolder support;
    std::shared_ptr<HideTable> table;
    QUrl previousPath;
};

TEST_F(CategoryServiceTest, EmptyLibrary)
{
    ASSERT_TRUE(HideService::createLabelPlist(kPassword).ok);
    const Categories list = categories();
    ASSERT_EQ(titles(list), QStringList({"All Files", "Documents", "Media", "Other", "AddBtnLabel"}));
    // The four built-in labels have their position as id, can't be changed and use their own title
    // as image name.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]->labelInfo->id, i);
        EXPECT_FALSE(list[i]->labelInfo->canModify);
        EXPECT_EQ(list[i]->image, list[i]->labelInfo->title);
        EXPECT_TRUE(list[i]->detailInfos.isEmpty());
    }
    expectAddEntry(*list[4]);
    EXPECT_EQ(CategoryService::allFileName(), QStringLiteral("All Files"));
}

TEST_F(CategoryServiceTest, CategoriesWithListedItems)
{
    ASSERT_TRUE(HideService::createLabelPlist(kPassword).ok);
    ASSERT_TRUE(HideService::addLabel("Bob's trips", kPassword).ok);
    insert(0, "Documents");
    insert(1, "Media", false);   // taken off the list
    insert(2, "Bob's trips");
    // The row counts for "All Files" only. It doesn't fall back to "Other", which stays empty in
    // the table of expectations below.
    insert(3, "Unknown label");  // filed under a label that is gone

    const Categories list = categories();
    ASSERT_EQ(titles(list), QStringList({"All Files", "Documents", "Media", "Other", "Bob's trips", "AddBtnLabel"}));
    // An entry doesn't carry its rows. It holds a single placeholder with id -1 that only tells
    // that something is listed there, so three listed rows still give a size of 1.
    const std::shared_ptr<DetailInfo> marker = list[0]->detailInfos.value(0);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->finder, -1);
    EXPECT_EQ(marker->id, -1);
    EXPECT_FALSE(marker->hideInfo);
    EXPECT_EQ(marker->check, 0);
    EXPECT_FALSE(marker->status);
    EXPECT_TRUE(marker->title.isEmpty());
    EXPECT_TRUE(marker->encryptOrigianPath.isEmpty());
    EXPECT_TRUE(marker->encryptEncryptPath.isEmpty());
    EXPECT_FALSE(marker->isFolder);
    EXPECT_FALSE(marker->isChildren);
    EXPECT_TRUE(marker->children.isEmpty());

    // "All Files" is filled by any listed row. "Media" stays empty because its only row was
    // inserted with isShow false.
    const struct {
        int position;
        bool listed;
        const char* image;
    } expected[] = {{0, true, "All Files"}, {1, true, "Documents"}, {2, false, "Media"}, {3, false, "Other"},
                    {4, true, "Folder"}};
    for (const auto& e : expected) {
        const CategoryInfo& entry = *list[e.position];
        EXPECT_EQ(entry.image, QString::fromLatin1(e.image)) << e.position;
        if (e.listed) {
            ASSERT_EQ(entry.detailInfos.size(), 1) << e.position;
            EXPECT_EQ(entry.detailInfos[0], marker) << e.position; // one shared object
        } else {
            EXPECT_TRUE(entry.detailInfos.isEmpty()) << e.position;
        }
    }
    // The first label added after the built-in ids 0 to 3 gets 4.
    EXPECT_EQ(list[4]->labelInfo->id, 4);
    EXPECT_TRUE(list[4]->labelInfo->canModify);
    expectAddEntry(*list[5]);

    // The image of user labels follows defaultLabelImage; a user label named like a category
    // takes that category's image.
    CategoryService::setDefaultLabelImage("Star");
    ASSERT_TRUE(HideService::addLabel("Media", kPassword).ok);
    const Categories again = categories();
    // The fixture doesn't restore this setting, so it goes back to the "Folder" image that the
    // checks above rely on. The entries in `again` have their image already.
    CategoryService::setDefaultLabelImage("Folder");
    EXPECT_EQ(again[4]->image, QStringLiteral("Star"));
    EXPECT_EQ(again[5]->image, QStringLiteral("Media"));
}

TEST_F(CategoryServiceTest, SortedByIdWhateverTheListOrder)
{
    QVariantMap map;
    // The order of insertion doesn't matter, as a QVariantMap sorts its keys as text: 0, 1, 10, 2,
    // 3. The number 10 thus lands before 2, which a list sorted by number must undo.
    for (const char* key : {"10", "0", "2", "1", "3"}) {
        map.insert(key, QVariantMap{{"title", *HideService::encryptString(QStringLiteral("L") + key, kPassword)},
                                    {"canModify", true}});
    }
    // The list is written directly to choose the ids: they are the keys of the map, while each
    // title is stored encrypted.
    ASSERT_TRUE(TestFiles::writeFile(HideService::hideLabelPath().toLocalFile(),
                                     *PropertyList::toData(map, PropertyList::Format::Xml)));
    QList<qsizetype> read;
    for (const auto& label : HideService::getLabel())
        read << label->id;
    // If the labels were read in order already, the check below would pass without any sorting.
    ASSERT_NE(read, QList<qsizetype>({0, 1, 2, 3, 10})) << "the list should come out of order";

    EXPECT_EQ(titles(categories()), QStringList({"L0", "L1", "L2", "L3", "L10", "AddBtnLabel"}));
}

TEST_F(CategoryServiceTest, LabelsSharingATitleShareAnEntry)
{
    ASSERT_TRUE(HideService::createLabelPlist(kPassword).ok);
    ASSERT_TRUE(HideService::addLabel("Twin", kPassword).ok);
    ASSERT_TRUE(HideService::addLabel("Twin", kPassword).ok);
    const Categories list = categories();
    // Four built-in labels, two twins and the add entry make 7: the twins share an entry but each
    // keeps its place in the list.
    ASSERT_EQ(list.size(), 7);
    // This compares the pointers, so both places hold the same object, and it carries the id of
    // the later twin, 5.
    EXPECT_EQ(list[4], list[5]);
    EXPECT_EQ(list[5]->labelInfo->id, 5);
    expectAddEntry(*list[6]);
}

TEST_F(CategoryServiceTest, WithoutPasswordOrListOnlyTheAddEntry)
{
    // No label list has been created yet at this point, which must not fail the call.
    Categories list = categories();
    ASSERT_EQ(list.size(), 1);
    expectAddEntry(*list[0]);

    ASSERT_TRUE(HideService::createLabelPlist(kPassword).ok);
    insert(0, "Documents");
    // The list and a listed row are both there now, so only the empty password can be what reduces
    // the result to the add entry.
    HideService::setPassword("");
    list = categories();
    ASSERT_EQ(list.size(), 1);
    expectAddEntry(*list[0]);
}

TEST_F(CategoryServiceTest, DisabledTableGivesEmptyEntries)
{
    ASSERT_TRUE(HideService::createLabelPlist(kPassword).ok);
    // The support folder of this table doesn't exist. The labels come from the label list and not
    // from the table, so all 5 entries still appear, only without a placeholder.
    HideTable unconnected(QUrl::fromLocalFile(support.dir.filePath("missing folder")), support.library);
    const Categories list = CategoryService::getCatgory(unconnected, kPassword);
    ASSERT_EQ(list.size(), 5);
    for (const auto& entry : list)
        EXPECT_TRUE(entry->detailInfos.isEmpty());
}

} // namespace
