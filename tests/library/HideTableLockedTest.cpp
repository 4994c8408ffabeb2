// The process's one table on a library another process holds; in a program of its own, since the
// table object lives for the rest of the process.
#include "DB/DB.h"
#include "Model/HideTable.h"
#include "Platform/FolderLock.h"

#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Zovo;

TEST(HideTableLocked, AnotherProcessHoldsTheLibrary)
{
    TempSupportFolder folder;
    const int other = ::open(QFile::encodeName(folder.support + "/" + FolderLock::fileName).constData(),
                             O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const QStringList before = QDir(folder.support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const auto table = HideTable::main(folder.url(), folder.library);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->state(), HideTable::State::WithoutConnection);
    EXPECT_EQ(table->stateMessage(), HideTable::lockedMessage);
    EXPECT_FALSE(table->insert(*makeRow(0)).ok);
    EXPECT_TRUE(table->getDatailInfo("All Files", "").isEmpty());
    // Nothing was opened or made: no connection, no database file, no library folder.
    EXPECT_FALSE(DB::instance());
    EXPECT_EQ(QDir(folder.support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(HideTable::main(folder.url(), folder.library), table);
    ::close(other);
}
