// Hiding from and restoring to a FUSE file system that can't rename without replacing nor make
// hard links (as FAT through FUSE, phones and some network shares), mounted by
// tests/helpers/LimitedFuse over a temporary folder. Skipped where FUSE can't be mounted.

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"

#include "EngineCalls.h"
#include "EngineTest.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

// POSIX leaves the declaration of environ to the program. It hands the test's own environment on
// to the helper.
extern char** environ;

using namespace Zovo;

namespace {

// The FUSE file system over a folder of its own, for the life of the object.
class LimitedMount {
public:
    // WithoutReplacing starts the helper without an extra option: RENAME_NOREPLACE is refused, but
    // a plain rename works. None adds --no-rename, which takes the plain rename away too.
    enum class Renames { WithoutReplacing, None };

    // Returns once the file system is mounted or can't be. A failure is only noted in why, so that
    // a test can skip itself instead of failing on a machine without FUSE.
    explicit LimitedMount(Renames renames)
    {
#ifdef LIMITED_FUSE
        backing = dir.filePath("backing");
        path = dir.filePath("mount");
        // Both folders have to exist before the helper starts, since a mount needs a folder to
        // cover.
        QDir().mkpath(backing);
        QDir().mkpath(path);
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why = "no /dev/fuse to use";
            return;
        }
        // These arrays need names of their own: argv holds bare pointers into them, which must
        // stay valid until the helper has been started.
        const QByteArray program = LIMITED_FUSE, backingArg = QFile::encodeName(backing),
                         mountArg = QFile::encodeName(path);
        std::vector<char*> argv{const_cast<char*>(program.constData())};
        if (renames == Renames::None)
            argv.push_back(const_cast<char*>("--no-rename"));
        for (const char* arg : {backingArg.constData(), mountArg.constData(), "-o", "auto_unmount"})
            argv.push_back(const_cast<char*>(arg));
        // posix_spawn() finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // The error comes back as the return value, and pid is unspecified then. It is set to -1
        // so that the destructor won't signal some other process.
        if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid = -1;
            why = "the FUSE helper could not be started";
            return;
        }
        // Mounted once the folder is on a file system of its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Until the mount appears, the folder has the same device number as its parent.
            const auto mounted = FileSystem::resolvedIdentity(path), parent = FileSystem::resolvedIdentity(dir.path());
            if (mounted && parent && mounted->device != parent->device)
                return;
            int status = 0;
            // With WNOHANG the call gives 0 while the helper runs and its pid once it has ended.
            // The process is reaped by then and its number may be used again, so pid must not keep
            // it.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                why = "FUSE could not be mounted here";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The helper is still running here; pid stays set so that the destructor ends it.
        why = "the FUSE mount did not appear";
#else
        Q_UNUSED(renames);
        why = "built without libfuse3";
#endif
    }
    ~LimitedMount()
    {
        // The wait matters as much as the signal: dir is destroyed after this body, and removing
        // the folder while it is still mounted would go through the FUSE file system.
        if (pid > 0) {
            ::kill(pid, SIGTERM); // unmounts on its way out
            ::waitpid(pid, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process a second time.
    LimitedMount(const LimitedMount&) = delete;
    LimitedMount& operator=(const LimitedMount&) = delete;

    bool mounted() const
    {
        return why.isEmpty();
    }
    QString file(const QString& name) const
    {
        return path + '/' + name;
    }

    QTemporaryDir dir;
    QString backing;
    QString path;
    QString why; // empty once mounted
    // -1 while there is no helper to stop. It must never reach kill(), which takes -1 for every
    // process it may signal.
    pid_t pid = -1;
};

class LimitedFileSystemTest : public EngineTest<HideTable> {};

// A macro, because GTEST_SKIP() returns from the function it stands in: inside a helper function
// it would not end the test.
#define SKIP_UNLESS_MOUNTED(mount)                                                                                     \
    if (!(mount).mounted())                                                                                            \
    GTEST_SKIP() << qPrintable((mount).why)

TEST_F(LimitedFileSystemTest, FilesAndTreesComeBackWhereNoExclusiveRenameOrLinkExists)
{
    LimitedMount mount(LimitedMount::Renames::WithoutReplacing);
    SKIP_UNLESS_MOUNTED(mount);
    // Both calls refused, as FAT through FUSE refuses them.
    ASSERT_TRUE(TestFiles::writeFile(mount.file("probe"), "x"));
    // Makes sure that the mount has the limits this test is about; if either call worked, the
    // hides below could take the ordinary way and prove nothing.
    EXPECT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(mount.file("probe")).constData(), AT_FDCWD,
                          QFile::encodeName(mount.file("other")).constData(), RENAME_NOREPLACE),
              -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(
        ::link(QFile::encodeName(mount.file("probe")).constData(), QFile::encodeName(mount.file("other")).constData()),
        -1);
    EXPECT_EQ(errno, EPERM);
    // The probe has to go, as the listings below must match exactly.
    ASSERT_EQ(FileSystem::removeFile(mount.file("probe")), 0);

    const QByteArray plain = TestFiles::randomBytes(3 << 20, 1);
    ASSERT_TRUE(TestFiles::writeFile(mount.file("report.pdf"), plain));
    ASSERT_EQ(::chmod(QFile::encodeName(mount.file("report.pdf")).constData(), 0640), 0);
    // Taken after the chmod and before the hide, so it holds the state that the restore has to
    // bring back.
    const auto before = FileSystem::identity(mount.file("report.pdf"));
    // A larger file, a small one and an empty one at different depths, so that both contents and
    // subfolders have to be rebuilt.
    const Contents tree = {{"a", TestFiles::randomBytes(700'000, 2)}, {"sub/b", "small"}, {"sub/deeper/c", ""}};
    write(mount.file("tree"), tree);

    ASSERT_EQ(EngineCalls::hide(table, mount.file("report.pdf"), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::hideFolder(table, mount.file("tree"), password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::listFiles(mount.path).isEmpty());

    // Toggling a hidden row restores it; the folder goes through its own entry and needs the
    // password to be looked up.
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::rowOf(table, mount.file("report.pdf")), password),
              (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, mount.file("tree"), password), password),
              (Outcome{true, ""}));
    // Compared inside EXPECT_TRUE, so that a failure doesn't print 3 MiB of random bytes.
    EXPECT_TRUE(TestFiles::readFile(mount.file("report.pdf")) == plain);
    const auto after = FileSystem::identity(mount.file("report.pdf"));
    ASSERT_TRUE(after && before);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(after->mode & 0777, 0640u);
    EXPECT_EQ(after->mtimeNs, before->mtimeNs);
    for (const auto& [name, bytes] : tree)
        EXPECT_TRUE(TestFiles::readFile(mount.file("tree/" + name)) == bytes) << qPrintable(name);
    // Nothing else: no temporary file and no probe of the hides is left behind.
    EXPECT_EQ(TestFiles::listFiles(mount.path),
              (QStringList{"report.pdf", "tree/a", "tree/sub/b", "tree/sub/deeper/c"}));
    // After a restore the library keeps no copy of its own.
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());
}

// Where even a plain rename fails, a restore could never write its file: nothing is hidden.
TEST_F(LimitedFileSystemTest, HidesNothingWhereNoRestoreCouldWrite)
{
    LimitedMount mount(LimitedMount::Renames::None);
    SKIP_UNLESS_MOUNTED(mount);
    ASSERT_TRUE(TestFiles::writeFile(mount.file("notes.txt"), "notes"));
    write(mount.file("tree"), {{"a", "one"}, {"sub/b", "two"}});
    // Listed before the attempts, so that a probe or temporary file left by a refused hide would
    // show up as a difference.
    const QStringList files = TestFiles::listFiles(mount.path);

    EXPECT_EQ(EngineCalls::hide(table, mount.file("notes.txt"), password),
              (Outcome{false, "origin folder unwritable"}));
    EXPECT_EQ(EngineCalls::hideFolder(table, mount.file("tree"), password),
              (Outcome{false, "origin folder unwritable"}));
    EXPECT_EQ(TestFiles::listFiles(mount.path), files);
    EXPECT_EQ(TestFiles::readFile(mount.file("tree/sub/b")), "two");
    // The refusal comes without a trace in the table as well: a row left here would point to a
    // copy that doesn't exist.
    EXPECT_TRUE(EngineCalls::listedRows(table).empty());
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());
}

} // namespace
