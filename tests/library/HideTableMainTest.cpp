// The process-wide table object and connection; in a program of its own, since both live
// for the rest of the process.
#include "DB/DB.h"
#include "Model/HideTable.h"

#include "TestTable.h"

#include <QDir>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

using namespace Zovo;

TEST(HideTableMain, OneTableAndOneConnectionPerProcess)
{
    TempSupportFolder first;
    TempSupportFolder second;
    EXPECT_FALSE(HideTable::instance());
    EXPECT_FALSE(DB::instance());

    const auto table = HideTable::main(first.url(), first.library);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->state(), HideTable::State::Working);
    EXPECT_EQ(HideTable::instance(), table);
    // The table writes through the process's connection: its write counts there.
    ASSERT_TRUE(DB::instance());
    const int changes = DB::instance()->getTotalChanges();
    EXPECT_TRUE(table->insert(*makeRow(table->nextId())).ok);
    EXPECT_EQ(DB::instance()->getTotalChanges(), changes + 1);

    // Later callers get the same object whatever they ask for, and nothing is opened or created for them.
    EXPECT_EQ(HideTable::main(second.url(), second.library), table);
    EXPECT_EQ(DB::main(second.url(), second.library), DB::instance());
    EXPECT_FALSE(QFileInfo::exists(second.database));
    EXPECT_FALSE(QFileInfo::exists(second.library));
    EXPECT_EQ(table->getDatailInfo("All Files", "").size(), 1);
}
