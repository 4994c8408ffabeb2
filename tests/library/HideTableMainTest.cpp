// The process-wide table object and connection; in a program of its own, since both live
// for the rest of the process.
#include "DB/DB.h"
#include "Model/HideTable.h"

#include "TestTable.h"

#include <QDir>
#include <QFileInfo>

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
    ASSERT_TRUE(table->db());
    EXPECT_EQ(HideTable::instance(), table);
    EXPECT_EQ(DB::instance(), table->db());
    EXPECT_TRUE(table->insert(*makeRow(table->nextId())).ok);

    // Later callers get the same object whatever they ask for, and nothing is opened or created for them.
    EXPECT_EQ(HideTable::main(second.url(), second.library), table);
    EXPECT_EQ(DB::main(second.url(), second.library), table->db());
    EXPECT_FALSE(QFileInfo::exists(second.database));
    EXPECT_FALSE(QFileInfo::exists(second.library));
    EXPECT_EQ(table->getDatailInfo("All Files", "").size(), 1);
}
