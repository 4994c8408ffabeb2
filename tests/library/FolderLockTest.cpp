/*
 * Checks who gets the lock of a data folder from FolderLock::acquire, when a later call joins a
 * lock already held here, and which errors come back when the lock file can't be used. A second
 * open of the lock file plays the other process, either probing through freeForAnother() or
 * holding the lock itself.
 */
#include "Platform/FolderLock.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zovo;
using Status = FolderLock::Status;

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString lockFile() const { return path(QStringLiteral("data/") + FolderLock::fileName); }

    // Whether another process could lock the folder now: flock conflicts between two opens of
    // the file, as between two processes.
    bool freeForAnother() const
    {
        // Opened without O_CREAT, so the probe never makes the lock file itself; a missing file is
        // reported as not free.
        const int fd = ::open(QFile::encodeName(lockFile()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // LOCK_NB makes a held lock fail at once instead of waiting. If the probe does get the
        // lock, the close after it gives it up again.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(path("data"))); }

    QTemporaryDir dir;
};

// Every spelling of the folder meets one lock, taken once per process and held while anyone
// here holds it.
TEST_F(FolderLockTest, OneLockPerFolderWhateverThePath)
{
    ASSERT_EQ(::symlink(QFile::encodeName(path("data")).constData(), QFile::encodeName(path("link")).constData()), 0);
    FolderLock::Outcome first = FolderLock::acquire(path("data"));
    ASSERT_EQ(first.status, Status::Held);
    EXPECT_FALSE(first.joined);
    EXPECT_EQ(QFileInfo(lockFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_FALSE(freeForAnother());

    for (const QString& spelling : {path("link"), path("data/"), path("link/../data")}) {
        // Lives for one round only, so after the loop first.lock is the last holder and its reset
        // must free the folder.
        const FolderLock::Outcome again = FolderLock::acquire(spelling);
        ASSERT_EQ(again.status, Status::Held) << spelling.toStdString();
        EXPECT_TRUE(again.joined);
        EXPECT_EQ(again.lock, first.lock);
    }

    first.lock.reset();
    EXPECT_TRUE(freeForAnother());
    EXPECT_TRUE(QFileInfo::exists(lockFile())); // never removed
    const FolderLock::Outcome next = FolderLock::acquire(path("link"));
    EXPECT_EQ(next.status, Status::Held);
    EXPECT_FALSE(next.joined);
}

TEST_F(FolderLockTest, HeldElsewhereIsBusyUntilReleased)
{
    const int other = ::open(QFile::encodeName(lockFile()).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const FolderLock::Outcome busy = FolderLock::acquire(path("data"));
    EXPECT_EQ(busy.status, Status::Busy);
    EXPECT_FALSE(busy.lock);
    ::close(other);
    // The lock file still exists here, but closing its only locked descriptor ended the flock: the
    // lock decides, not the file's presence.
    EXPECT_EQ(FolderLock::acquire(path("data")).status, Status::Held);
}

// Nothing in the lock file's place is followed, waited on or locked instead.
TEST_F(FolderLockTest, ALockFileThatIsNotAFileFails)
{
    ASSERT_TRUE(TestFiles::writeFile(path("elsewhere"), "keep"));
    struct Case {
        const char* name;
        std::function<bool()> plant;
        int error;
    } cases[] = {
        {"a link", [&] { return ::symlink(QFile::encodeName(path("elsewhere")).constData(), QFile::encodeName(lockFile()).constData()) == 0; }, ELOOP},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(lockFile()).constData(), 0600) == 0; }, EINVAL},
        {"a folder", [&] { return QDir().mkdir(lockFile()); }, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The place must be empty for each plant. The remove at the end of the round sees to that:
        // it deletes the link and not its target, and it also takes an empty folder.
        ASSERT_TRUE(c.plant());
        const FolderLock::Outcome outcome = FolderLock::acquire(path("data"));
        EXPECT_EQ(outcome.status, Status::Failed);
        EXPECT_EQ(outcome.error, c.error);
        ASSERT_EQ(::remove(QFile::encodeName(lockFile()).constData()), 0);
    }
    EXPECT_EQ(TestFiles::readFile(path("elsewhere")), "keep");
    // The folder itself is missing here, and acquire reports ENOENT instead of creating it.
    const FolderLock::Outcome missing = FolderLock::acquire(path("missing"));
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_EQ(missing.error, ENOENT);
}

} // namespace
