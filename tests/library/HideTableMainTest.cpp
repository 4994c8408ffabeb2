// The process-wide table object and connection; in a program of its own, since both live
// for the rest of the process.
#include "DB/DB.h"
#include "Model/HideTable.h"
#include "Platform/FolderLock.h"

#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

    // The table holds its folder's lock for the process: the process's other holders share it,
    // any other process finds it taken.
    const FolderLock::Outcome lock = FolderLock::acquire(first.support);
    EXPECT_EQ(lock.status, FolderLock::Status::Held);
    EXPECT_TRUE(lock.joined);
    const int other = ::open(QFile::encodeName(first.support + "/" + FolderLock::fileName).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    EXPECT_EQ(table->stateMessage(), QString());
}
