/*
 * Exercises the file system layer against real files, with chosen system calls made to fail. The
 * functions under test mostly return 0 or an errno value, and the tests compare that exact number
 * as well as what is left on disk. Faults are armed through FaultInjection, whose state is global:
 * a fault is armed just before the call it should hit and cleared before the next step. The longer
 * tests record the calls of a successful run and then repeat it, failing one call at a time.
 * Symbolic links appear throughout, since nearly every operation here must act on the link and not
 * on its target.
 */
#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/TempFile.h"

#include "FaultSweep.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

// Each test gets an empty folder, and listings of that folder are compared as a whole, so a stray
// file fails the test.
class FileSystemTest : public ::testing::Test {
protected:
    // Faults and recordings are shared by the whole process; clearing them here keeps an early
    // ASSERT exit from affecting the next test.
    void TearDown() override { FaultInjection::reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Sets up one entry of each kind and checks that questions about a path are answered for the entry
// itself, without following links.
TEST_F(FileSystemTest, LstatSemantics)
{
    ASSERT_TRUE(TestFiles::writeFile(path("file"), "12345"));
    ASSERT_EQ(FileSystem::makeDirectory(path("folder")), 0);
    // The target doesn't exist. A check that followed the link would report this name as free,
    // while creating a file there would still collide.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path("dangling")).constData()), 0);
    ASSERT_EQ(::symlink("file", QFile::encodeName(path("link")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);

    for (const char* name : {"file", "folder", "dangling", "link", "fifo"})
        EXPECT_TRUE(FileSystem::exists(path(name))) << name;
    EXPECT_FALSE(FileSystem::exists(path("missing")));

    // The five bytes of "12345". The link to this same file gets no size below, because a link is
    // not a regular file.
    EXPECT_EQ(FileSystem::regularFileSize(path("file")), 5);
    for (const char* name : {"folder", "dangling", "link", "fifo", "missing"})
        EXPECT_FALSE(FileSystem::regularFileSize(path(name))) << name;

    // An identity for a dangling link can come only from the link itself, as there is no target to
    // examine.
    const auto link = FileSystem::identity(path("dangling"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(S_ISLNK(link->mode));

    // Reading refuses anything but a regular file, and never waits on a FIFO.
    const struct {
        const char* name;
        int error;
    } refused[] = {{"fifo", EINVAL}, {"folder", EISDIR}, {"link", ELOOP}, {"missing", ENOENT}};
    // The limit of 100 is far above the 5 bytes involved, so each refusal is due to the kind of
    // entry and not to its size.
    for (const auto& item : refused) {
        int error = 0;
        EXPECT_FALSE(FileSystem::readFile(path(item.name), 100, &error)) << item.name;
        EXPECT_EQ(error, item.error) << item.name;
    }
}

// Identity has to notice both ways in which a path can stop meaning the same file: another file
// put in its place, and new contents in the old one.
TEST_F(FileSystemTest, IdentityTellsAnotherFileFromTheSameOne)
{
    ASSERT_TRUE(TestFiles::writeFile(path("file"), "original"));
    const auto copied = FileSystem::identity(path("file"));
    ASSERT_TRUE(copied);
    // With nothing changed, two lookups must be equal, otherwise the inequality checks below would
    // prove nothing.
    EXPECT_EQ(FileSystem::identity(path("file")), copied);

    // Same name and contents, but another file.
    ASSERT_TRUE(TestFiles::writeFile(path("other"), "original"));
    // Both files exist at the same moment before the rename, so their inodes must differ. Deleting
    // first and creating afterwards could hand the same inode out again.
    ASSERT_EQ(FileSystem::renameReplacing(path("other"), path("file")), 0);
    const auto replaced = FileSystem::identity(path("file"));
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced->inode, copied->inode);

    // Same file, changed in place.
    ASSERT_TRUE(TestFiles::writeFile(path("file"), "changed!"));
    // "changed!" has the same 8 bytes in length as "original", and the inode stays, so neither
    // size nor inode can reveal the change.
    EXPECT_NE(FileSystem::identity(path("file")), replaced);
}

// What a hide seals as the origin's folder: the real one, whatever links the path went through,
// and the identity of the very file opened.
TEST_F(FileSystemTest, AnOpenFileTellsItsIdentityAndRealFolder)
{
    ASSERT_EQ(FileSystem::makePath(path("real/inner")), 0);
    ASSERT_TRUE(TestFiles::writeFile(path("real/inner/file"), "contents"));
    ASSERT_EQ(::symlink("real/inner", QFile::encodeName(path("linked")).constData()), 0);
    // Resolved as well, because the temporary folder may itself be reached through a link;
    // comparing with the plain path would then fail.
    const QString realFolder = QFileInfo(path("real/inner")).canonicalFilePath();

    // The second route goes through a linked folder. The link is in the middle of the path, which
    // is allowed, whereas a link as the last part is refused.
    for (const char* through : {"real/inner/file", "linked/file"}) {
        SCOPED_TRACE(through);
        File file;
        FileIdentity opened;
        ASSERT_EQ(file.openForRead(path(through), &opened), 0);
        FileIdentity now;
        // Asks the open descriptor, not the path, so both identities describe the file actually
        // opened, even if the name were to change hands.
        ASSERT_EQ(FileSystem::identity(file.fd(), now), 0);
        EXPECT_EQ(opened, now);
        EXPECT_EQ(FileSystem::folderOf(file.fd()), realFolder);
    }

    // A file gone from its folder can't tell where it is.
    File file;
    ASSERT_EQ(file.openForRead(path("real/inner/file")), 0);
    ASSERT_EQ(FileSystem::removeFile(path("real/inner/file")), 0);
    // The descriptor stays valid after the removal, but no folder holds the file any more, so the
    // answer is empty rather than the former folder.
    EXPECT_EQ(FileSystem::folderOf(file.fd()), QString());
}

TEST_F(FileSystemTest, RenameNoReplaceNeverReplaces)
{
    // The second round forces the fallback for file systems without renameat2, the third the
    // look-then-rename of those that make no hard links either (FAT through FUSE gives EPERM).
    enum Fallback { None, Link, PlainRename };
    // The same expectations hold in every round: callers must not be able to tell which way the
    // rename was done.
    for (const Fallback fallback : {None, Link, PlainRename}) {
        SCOPED_TRACE(fallback == None ? "renameat2" : fallback == Link ? "link fallback" : "plain rename fallback");
        // A fault fires once, so this has to run before each rename. For PlainRename both faults
        // are armed together: the first rename fails with EINVAL, then the link with EPERM, which
        // leaves the last way open.
        auto arm = [fallback] {
            if (fallback != None)
                FaultInjection::failCall(Call::Rename, 1, EINVAL);
            if (fallback == PlainRename)
                FaultInjection::failCall(Call::Link, 1, EPERM);
        };
        QTemporaryDir round;
        const QString source = round.filePath("source");
        ASSERT_TRUE(TestFiles::writeFile(source, "new"));

        ASSERT_TRUE(TestFiles::writeFile(round.filePath("file"), "old"));
        ASSERT_TRUE(TestFiles::writeFile(round.filePath("empty"), ""));
        ASSERT_EQ(FileSystem::makeDirectory(round.filePath("folder")), 0);
        ASSERT_EQ(::symlink("nowhere", QFile::encodeName(round.filePath("dangling")).constData()), 0);
        // Each kind of target could slip past a weaker check: an empty file has no contents to
        // lose, an empty folder could be mistaken for free space, and a dangling link looks absent
        // when followed.
        for (const char* target : {"file", "empty", "folder", "dangling"}) {
            const auto before = FileSystem::identity(round.filePath(target));
            arm();
            EXPECT_EQ(FileSystem::renameNoReplace(source, round.filePath(target)), EEXIST) << target;
            // Clears any fault that the call did not use up, before the next file operations.
            FaultInjection::reset();
            // EEXIST alone would not be enough: the target must also be the same, unmodified entry
            // as before.
            EXPECT_EQ(FileSystem::identity(round.filePath(target)), before) << target;
            EXPECT_EQ(TestFiles::readFile(source), "new");
        }

        // Now with a free name, so that the fallbacks are also shown to succeed and not just to
        // refuse.
        arm();
        EXPECT_EQ(FileSystem::renameNoReplace(source, round.filePath("target")), 0);
        FaultInjection::reset();
        // The link fallback creates a second name for the file, so the old name has to be removed
        // explicitly for this to be a move.
        EXPECT_FALSE(FileSystem::exists(source));
        EXPECT_EQ(TestFiles::readFile(round.filePath("target")), "new");
    }
}

// The inner blocks matter: cleanup happens when the TempFile is destroyed, so each listing is
// taken after its block has ended.
TEST_F(FileSystemTest, TempFileIsRemovedUnlessCommitted)
{
    {
        TempFile temp;
        ASSERT_EQ(temp.create(dir.path()), 0);
        // The prefix is how sweepTemporaryFiles recognises leftovers, so a temporary file under
        // any other name would never be swept.
        EXPECT_TRUE(QFileInfo(temp.path()).fileName().startsWith(FileSystem::temporaryPrefix));
        ASSERT_EQ(temp.file().writeAll("abc", 3), 0);
    }
    EXPECT_TRUE(TestFiles::listFiles(dir.path()).isEmpty());

    {
        TempFile temp;
        // An anonymous file has no directory entry, so here nothing shows up even while it is open
        // and written.
        ASSERT_EQ(temp.createAnonymous(dir.path()), 0);
        ASSERT_EQ(temp.file().writeAll("abc", 3), 0);
        EXPECT_TRUE(TestFiles::listFiles(dir.path()).isEmpty()) << "no name until committed";
    }
    EXPECT_TRUE(TestFiles::listFiles(dir.path()).isEmpty());

    ASSERT_TRUE(TestFiles::writeFile(path("taken"), "old"));
    // Both kinds must behave alike on commit, although one already has a name to move and the
    // other gets its first.
    for (const bool anonymous : {false, true}) {
        SCOPED_TRACE(anonymous ? "anonymous" : "named");
        const auto make = [&](TempFile& temp) {
            return anonymous ? temp.createAnonymous(dir.path()) : temp.create(dir.path());
        };
        {
            TempFile temp;
            ASSERT_EQ(make(temp), 0);
            ASSERT_EQ(temp.file().writeAll("new", 3), 0);
            // A plain commit does not replace. The refused file is still uncommitted, so it goes
            // when the block ends.
            EXPECT_EQ(temp.commit(path("taken")), EEXIST);
        }
        EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList{"taken"});
        EXPECT_EQ(TestFiles::readFile(path("taken")), "old");

        // A name of its own for each round, used first by the failing commit and then by the
        // successful one.
        const QString placed = path(anonymous ? "placed-anonymous" : "placed");
        {
            TempFile temp;
            ASSERT_EQ(make(temp), 0);
            ASSERT_EQ(temp.file().writeAll("new", 3), 0);
            // Armed after writeAll, since its write would otherwise be counted and the third call
            // would be an earlier one.
            FaultInjection::failCall(Call::Any, 3, EIO); // sync, identity, then the placing call
            EXPECT_EQ(temp.commit(placed), EIO);
            // Done inside the block, so that no fault is pending when the destructor cleans up.
            FaultInjection::reset();
        }
        EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList{"taken"}) << "a failed commit leaves nothing";
        {
            TempFile temp;
            ASSERT_EQ(make(temp), 0);
            ASSERT_EQ(temp.file().writeAll("new", 3), 0);
            EXPECT_EQ(temp.commit(placed), 0);
        }
        EXPECT_EQ(TestFiles::readFile(placed), "new");
        // The file ends up private to its owner, without the caller having asked for a mode.
        EXPECT_EQ(FileSystem::identity(placed)->mode & 07777, 0600u);
        // The next round expects a listing with just "taken" in it.
        QFile::remove(placed);
    }

    {
        TempFile temp;
        ASSERT_EQ(temp.create(dir.path()), 0);
        ASSERT_EQ(temp.file().writeAll("newer", 5), 0);
        // The one way here to overwrite an existing name; the same target gave EEXIST with commit.
        EXPECT_EQ(temp.commitReplacing(path("taken")), 0);
    }
    EXPECT_EQ(TestFiles::readFile(path("taken")), "newer");
    EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList({"taken"}));
}

// Fails each disk call of a durable write in turn: the old file (or, once renamed, the complete
// new one) is always there, and no temporary file is left.
TEST_F(FileSystemTest, WriteFileDurablyKeepsTheOldFileOnEveryFailure)
{
    const QString target = path("store");
    const QByteArray oldBytes = "old contents";
    // Large and random, so a partly written file can't be mistaken for a complete one, nor for the
    // old contents.
    const QByteArray newBytes = TestFiles::randomBytes(100000);

    ASSERT_TRUE(TestFiles::writeFile(target, oldBytes));
    int written = -1;
    // A clean run first, to learn which calls the write makes. The sweep below then has one fault
    // for each of them.
    const auto calls = FaultSweep::record(
        [&] { written = FileSystem::writeFileDurably(target, newBytes, 0640, FileSystem::Replace::Yes); });
    ASSERT_EQ(written, 0);
    EXPECT_EQ(TestFiles::readFile(target), newBytes);
    EXPECT_EQ(FileSystem::identity(target)->mode & 07777, 0640u);
    // A lower bound, so that a recording which missed the calls can't leave the sweep with next to
    // nothing to test.
    ASSERT_GE(calls.size(), 5u);

    // The errors to try for each call: EIO alone, whatever the call is.
    const auto ioError = [](Call) { return std::vector<int>{EIO}; };
    // Marks the point of no return. It relies on the faults coming in the order in which the calls
    // were recorded.
    bool renamed = false;
    FaultSweep::sweep(
        calls,
        [&](const FaultSweep::Fault& fault) {
            // An earlier round may have put the new contents in place, so the old ones are
            // restored every time.
            ASSERT_TRUE(TestFiles::writeFile(target, oldBytes));
            const int error = fault.inject(
                [&] { return FileSystem::writeFileDurably(target, newBytes, 0640, FileSystem::Replace::Yes); });
            // After the rename, as when syncing the folder fails, the new file may already be
            // visible. What is ruled out is a mixture or a truncated file.
            if (renamed) {
                const QByteArray now = TestFiles::readFile(target);
                EXPECT_TRUE(now == oldBytes || now == newBytes);
            } else {
                // Up to and including the rename itself, a failure must be reported and leave the
                // old file untouched.
                EXPECT_EQ(error, EIO);
                EXPECT_EQ(TestFiles::readFile(target), oldBytes);
            }
            EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList{"store"});
            // Set after the checks, so the round that fails the rename is still held to the strict
            // rule; the looser one starts with the next fault.
            renamed = renamed || fault.call == Call::Rename;
        },
        ioError);

    // Without replacing: either the complete new file is in place and reported, or nothing is.
    const QString fresh = path("fresh");
    // Reuses the calls recorded from the replacing write. Here the name is free in every round,
    // because the file is removed again at the end.
    FaultSweep::sweep(
        calls,
        [&](const FaultSweep::Fault& fault) {
            const int error = fault.inject([&] { return FileSystem::writeFileDurably(fresh, newBytes); });
            // Success is accepted even with a fault armed, provided the file is complete. With an
            // error, the name must be free again.
            if (error == 0)
                EXPECT_EQ(TestFiles::readFile(fresh), newBytes);
            else
                EXPECT_FALSE(FileSystem::exists(fresh)) << FaultInjection::name(fault.call);
            (void)FileSystem::removeFile(fresh);
            EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList{"store"});
        },
        ioError);
    // Replacing has to be asked for: without the argument, the existing file is refused.
    EXPECT_EQ(FileSystem::writeFileDurably(target, newBytes), EEXIST);
}

TEST_F(FileSystemTest, ReadFileRespectsItsLimit)
{
    const QByteArray bytes = TestFiles::randomBytes(200000);
    ASSERT_TRUE(TestFiles::writeFile(path("file"), bytes));
    // The limit is inclusive: 200000 bytes fit a limit of 200000, while 199999 gives EFBIG and no
    // partial data.
    EXPECT_EQ(FileSystem::readFile(path("file"), bytes.size()), bytes);
    int error = 0;
    EXPECT_FALSE(FileSystem::readFile(path("file"), bytes.size() - 1, &error));
    EXPECT_EQ(error, EFBIG);
    ASSERT_TRUE(TestFiles::writeFile(path("empty"), {}));
    // An empty file is a successful read of zero bytes, not a failure; an empty optional would not
    // equal an empty QByteArray.
    EXPECT_EQ(FileSystem::readFile(path("empty"), 0), QByteArray());
}

// Covers creating, syncing and removing folders, with the errno expected for each refusal.
TEST_F(FileSystemTest, FoldersAndTrees)
{
    EXPECT_EQ(FileSystem::makeDirectory(path("one"), 0700), 0);
    EXPECT_EQ(FileSystem::makeDirectory(path("one"), 0700), EEXIST);
    // The requested mode has to reach the folder, not just the success code.
    EXPECT_EQ(FileSystem::identity(path("one"))->mode & 07777, 0700u);
    // makeDirectory makes one level and does not create missing parents; makePath is the one that
    // does.
    EXPECT_EQ(FileSystem::makeDirectory(path("missing/two")), ENOENT);

    EXPECT_EQ(FileSystem::makePath(path("a/b/c")), 0);
    // Repeating it succeeds, unlike makeDirectory above, which gives EEXIST for a folder that is
    // already there.
    EXPECT_EQ(FileSystem::makePath(path("a/b/c")), 0);
    ASSERT_TRUE(TestFiles::writeFile(path("a/file"), "x"));
    EXPECT_EQ(FileSystem::makePath(path("a/file/d")), ENOTDIR);
    // Existing is not enough for makePath: the last part must be a folder, so a file of that name
    // is an error.
    EXPECT_EQ(FileSystem::makePath(path("a/file")), ENOTDIR);

    // "a/b" still contains "c". Only removeTree takes a folder with its contents.
    EXPECT_EQ(FileSystem::removeDirectory(path("a/b")), ENOTEMPTY);
    EXPECT_EQ(FileSystem::syncDirectory(path("a/b")), 0);
    EXPECT_EQ(FileSystem::syncDirectory(path("nothing")), ENOENT);
    EXPECT_EQ(FileSystem::syncFileSystem(dir.path()), 0);

    // The tree holds a link to a folder outside it: the link goes, the folder it points to stays.
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    ASSERT_TRUE(TestFiles::writeFile(path("outside/keep"), "keep"));
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(), QFile::encodeName(path("a/b/out")).constData()), 0);
    ASSERT_TRUE(TestFiles::writeFile(path("a/b/c/deep"), "deep"));
    // Has to remove the nested file before its folders, and the link without entering it.
    EXPECT_EQ(FileSystem::removeTree(path("a")), 0);
    EXPECT_FALSE(FileSystem::exists(path("a")));
    EXPECT_EQ(TestFiles::readFile(path("outside/keep")), "keep");
    // Removing what isn't there is reported, so callers that don't mind have to accept ENOENT
    // themselves.
    EXPECT_EQ(FileSystem::removeTree(path("a")), ENOENT);
}

// A sweep goes into subfolders, removes files by the start of their name, and stays inside the
// folder it was given.
TEST_F(FileSystemTest, SweepRemovesOnlyTemporaryFiles)
{
    const QString tmp = QString(FileSystem::temporaryPrefix);
    ASSERT_TRUE(QDir().mkpath(path("lib/1/deeper")));
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    // Three files in "lib" carry the prefix, at three depths. "1/1" and "zovo-tmp-x" must stay,
    // the latter because resembling the prefix is not enough.
    for (const QString& name : {"lib/" + tmp + "a", "lib/1/" + tmp + "b", "lib/1/deeper/" + tmp + "c",
                                "outside/" + tmp + "d", QString("lib/1/1"), QString("lib/zovo-tmp-x")})
        ASSERT_TRUE(TestFiles::writeFile(path(name), "x"));
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(), QFile::encodeName(path("lib/linked")).constData()), 0);

    int removed = 0;
    EXPECT_EQ(FileSystem::sweepTemporaryFiles(path("lib"), &removed), 0);
    // The files a, b and c. A count of 4 would mean that the sweep had followed "linked" and
    // removed d.
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(TestFiles::listFiles(path("lib")), QStringList({"1/1", "zovo-tmp-x"}));
    EXPECT_TRUE(FileSystem::exists(path("outside/" + tmp + "d")));
}

// Links with the names the removals and sweeps take as theirs, each to a folder with files and
// to a file: every link goes, and what it points to stays as it was.
TEST_F(FileSystemTest, RemovalsAndSweepsRemoveLinksAsLinks)
{
    const QString tmp = QString(FileSystem::temporaryPrefix);
    ASSERT_TRUE(QDir().mkpath(path("target/sub")));
    ASSERT_TRUE(TestFiles::writeFile(path("target/keep"), "keep"));
    // Carries the temporary prefix on purpose: a sweep that went through one of the links would
    // delete it.
    ASSERT_TRUE(TestFiles::writeFile(path("target/sub/" + tmp + "deep"), "deep"));
    ASSERT_TRUE(TestFiles::writeFile(path("file"), "file"));
    ASSERT_TRUE(QDir().mkpath(path("data/lib/1")));
    const auto link = [this](const QString& to, const QString& at) {
        return ::symlink(QFile::encodeName(path(to)).constData(), QFile::encodeName(path(at)).constData()) == 0;
    };
    const QStringList links = {"data/tree-folder", "data/tree-file", "data/.old-1", "data/.old-2",
                               "data/lib/" + tmp + "a", "data/lib/" + tmp + "b", "data/lib/1/" + tmp + "c",
                               "data/lib/1/" + tmp + "d"};
    // Even positions point to the folder and odd ones to the file, so each pair of neighbouring
    // names covers both kinds of target.
    for (qsizetype i = 0; i < links.size(); ++i)
        ASSERT_TRUE(link(i % 2 == 0 ? "target" : "file", links[i])) << links[i].toStdString();
    // Ours by name, not by kind: a file of such a name stays.
    ASSERT_TRUE(TestFiles::writeFile(path("data/.old-file"), "mine"));
    ASSERT_TRUE(TestFiles::writeFile(path("data/.other"), "other"));
    ASSERT_TRUE(link("target", "data/.other-link"));

    EXPECT_EQ(FileSystem::removeTree(path("data/tree-folder")), 0);
    EXPECT_EQ(FileSystem::removeTree(path("data/tree-file")), 0);
    // The predicate sees names alone. It also accepts ".old-file", which has to survive because a
    // regular file is not something this sweep removes.
    EXPECT_EQ(FileSystem::sweepEntries(path("data"), [](const QString& name) { return name.startsWith(".old"); }), 0);
    int removed = 0;
    EXPECT_EQ(FileSystem::sweepTemporaryFiles(path("data/lib"), &removed), 0);
    // The four links under "data/lib", two directly in it and two in "1".
    EXPECT_EQ(removed, 4);

    for (const QString& gone : links)
        EXPECT_FALSE(FileSystem::exists(path(gone))) << gone.toStdString();
    EXPECT_EQ(TestFiles::listFiles(path("target")), QStringList({"keep", "sub/" + tmp + "deep"}));
    EXPECT_EQ(TestFiles::readFile(path("file")), "file");
    EXPECT_EQ(TestFiles::readFile(path("data/.old-file")), "mine");
    EXPECT_TRUE(FileSystem::exists(path("data/.other")));
    EXPECT_TRUE(FileSystem::exists(path("data/.other-link")));
    // Folders are walked, not removed, even when the sweep leaves them empty.
    EXPECT_TRUE(FileSystem::isDirectory(path("data/lib/1")));
}

// Tests the fault tool itself, since the other tests rely on its counts, on its numbering and on a
// fault firing just once.
TEST_F(FileSystemTest, FaultSeamCountsAndFails)
{
    FaultInjection::startRecording();
    ASSERT_EQ(FileSystem::writeFileDurably(path("a"), "bytes"), 0);
    EXPECT_EQ(FaultInjection::count(Call::Open), 2); // the file and its folder, for the folder's fsync
    EXPECT_EQ(FaultInjection::count(Call::Write), 1);
    EXPECT_EQ(FaultInjection::count(Call::Sync), 2);
    EXPECT_EQ(FaultInjection::count(Call::Rename), 1);
    // Call::Any counts every kind together, so it must agree with the number of records.
    EXPECT_EQ(FaultInjection::count(Call::Any), int(FaultInjection::records().size()));
    FaultInjection::reset();

    // The nth call of one kind.
    TempFile temp;
    // Created before the fault is armed, so its own calls don't shift the numbering.
    ASSERT_EQ(temp.create(dir.path()), 0);
    // Counting starts at the time of arming: the first write passes, the second fails and the
    // third passes again, because the fault is used up.
    FaultInjection::failCall(Call::Write, 2, ENOSPC);
    EXPECT_EQ(temp.file().writeAll("1", 1), 0);
    EXPECT_EQ(temp.file().writeAll("2", 1), ENOSPC);
    EXPECT_EQ(temp.file().writeAll("3", 1), 0);

    // The nth call of any kind, recorded as injected.
    FaultInjection::startRecording();
    // Counted across kinds: exists is the first call, sync the second and makeDirectory the third,
    // which therefore fails.
    FaultInjection::failCall(Call::Any, 3, EACCES);
    EXPECT_TRUE(FileSystem::exists(path("a")));
    EXPECT_EQ(temp.file().sync(), 0);
    EXPECT_EQ(FileSystem::makeDirectory(path("b")), EACCES);
    // An injected failure takes the place of the real call, so the folder was never made. This
    // lookup is itself the fourth record.
    EXPECT_FALSE(FileSystem::exists(path("b")));
    const auto records = FaultInjection::records();
    ASSERT_EQ(records.size(), 4u);
    // Records start at index 0, so the third call is at index 2.
    EXPECT_EQ(records[2].call, Call::MakeDir);
    EXPECT_EQ(records[2].injected, EACCES);
    EXPECT_TRUE(records[2].path.endsWith("/b"));
    EXPECT_EQ(records[3].injected, 0);

    // Calls from several threads are all counted.
    FaultInjection::startRecording();
    // Starting a recording has to drop the old records. The two exists calls above would otherwise
    // bring the total to 402.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                FileSystem::exists(path("a"));
        });
    // All threads must be finished before counting. The 4 threads make 100 calls each, so anything
    // below 400 means that a count was lost between them.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(FaultInjection::count(Call::Stat), 400);
}

} // namespace
