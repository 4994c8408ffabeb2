/*
 * Hides and restores single files through HideService in a temporary folder and checks both the
 * reported outcome and what is left on disk. Most tests go through transfer(), which picks the
 * direction, collects the callbacks in a FinishLog and checks which thread the finish came on;
 * tests that need their own callback or a refusal call the service directly. Plain files live
 * under user/ and encrypted ones under library/, so listing either folder shows strays. The last
 * test also injects faults, which TearDown clears.
 */
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "EngineCalls.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <thread>

using namespace Zovo;

namespace {

const QString password = QStringLiteral("correct horse");
// 1 MiB, or 1,048,576 bytes. The sizes in the tests are built from it so that they fall on and
// around chunk boundaries.
constexpr qsizetype chunk = 1 << 20;
// Ahead of the contents the stream carries 4 bytes of length and 13 bytes of mode and mtime.
constexpr qsizetype firstChunkHead = 17;

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(path("user")));
        ASSERT_TRUE(QDir().mkpath(path("library")));
    }
    // Runs even when an ASSERT ended the test early, so faults still armed or a recording still
    // running can't reach the next test.
    void TearDown() override { FaultInjection::reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs a transfer and checks the contract on the way: a single finish, which comes from a
    // tick unless the call refused or failed to copy (then before it returned, on this thread).
    // That tick is asked for as soon as the copy ends, so it may come before the call returns.
    Outcome transfer(bool hiding, const QString& target, const QString& source, const QString& pw = password,
                     FinishLog* given = nullptr)
    {
        FinishLog local;
        FinishLog& log = given ? *given : local;
        if (hiding)
            HideService::encryptFile(url(target), url(source), pw, log.progress(), log.finish());
        else
            HideService::recoverEncryptFile(url(target), url(source), pw, log.progress(), log.finish());
        // Must be read before the finish is asked for: a tick could raise the count in between,
        // and then it would no longer tell whether the finish had come by the time the call
        // returned.
        const int atReturn = log.count();
        const FinishLog::Call call = log.first();
        const bool early = call.thread == std::this_thread::get_id();
        if (early) {
            EXPECT_EQ(atReturn, 1) << "a finish on this thread comes before returning";
        }
        // An equality, so it fails both ways: for a refusal that came from a tick and for a
        // success or "decrypt file fail" that came on this thread. "origin folder gone" and
        // "origin changed while copied" also finish on this thread but aren't listed, so the tests
        // expecting them don't use this helper.
        EXPECT_EQ(early, call.message == "copy fail" || call.message == "had gobalURL"
                             || call.message == "can't get origin file size" || call.message == "password empty")
            << call.message.toStdString();
        return {call.ok, call.message};
    }

    QTemporaryDir dir;
};

TEST_F(FileTransferTest, HideThenRestoreIsByteIdentical)
{
    // With the 17 bytes of head, 1,048,559 bytes of contents fill the first chunk exactly; one
    // byte less leaves it short and one more spills into a second chunk. The plain multiples of
    // the chunk cover the same edges counted without the head, and size 0 leaves a stream with
    // nothing after the head.
    const qsizetype sizes[] = {0, 1, chunk - firstChunkHead - 1, chunk - firstChunkHead, chunk - firstChunkHead + 1,
                               chunk - 1, chunk, chunk + 1, 5 * chunk + 3};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const QByteArray plain = TestFiles::randomBytes(size, quint32(size) + 7);
        const QString source = path("user/file"), sealed = path("library/sealed"), restored = path("user/back");
        ASSERT_TRUE(TestFiles::writeFile(source, plain));

        EXPECT_EQ(transfer(true, sealed, source), (Outcome{true, ""}));
        EXPECT_TRUE(TestFiles::readFile(source) == plain) << "the source is never changed";
        EXPECT_TRUE(EngineCalls::filesHolding(path("library"), plain).isEmpty());
        EXPECT_EQ(TestFiles::listFiles(path("library")), QStringList{"sealed"});

        // Restores under a new name, because the untouched source still occupies the old one and
        // an existing target is refused.
        EXPECT_EQ(transfer(false, restored, sealed), (Outcome{true, ""}));
        EXPECT_TRUE(TestFiles::readFile(restored) == plain);
        EXPECT_TRUE(FileSystem::exists(sealed));
        EXPECT_EQ(TestFiles::listFiles(path("user")), (QStringList{"back", "file"}));

        // The next size uses the same three names, and a target left here would end it with "had
        // gobalURL".
        for (const QString& file : {source, sealed, restored})
            (void)FileSystem::removeFile(file);
    }
}

TEST_F(FileTransferTest, RestoreGivesBackPermissionsAndModificationTime)
{
    const QString source = path("user/script.sh");
    ASSERT_TRUE(TestFiles::writeFile(source, "#!/bin/sh\necho hi\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0751), 0);
    // The access time is left alone. The odd nanoseconds matter: a restore that kept only whole
    // seconds would give 1,234,567,890 s and fail the comparison below.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'234'567'890, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    // Read back from the disk instead of computed from the values above, so a file system that
    // stores times more coarsely still compares equal.
    const FileIdentity original = *FileSystem::identity(source);

    ASSERT_EQ(transfer(true, path("library/sealed"), source), (Outcome{true, ""}));
    // The source had 0751, so the mode isn't copied onto the library file; it travels inside the
    // encrypted stream and is applied again by the restore.
    EXPECT_EQ(FileSystem::identity(path("library/sealed"))->mode & 0777, 0600u) << "library files are private";
    ASSERT_EQ(transfer(false, path("user/restored.sh"), path("library/sealed")), (Outcome{true, ""}));

    const FileIdentity restored = *FileSystem::identity(path("user/restored.sh"));
    EXPECT_EQ(restored.mode & 07777, 0751u);
    EXPECT_EQ(restored.mtimeNs, original.mtimeNs);
}

TEST_F(FileTransferTest, ProgressRisesBelowOneAndStopsAtFinish)
{
    // Sparse, so the test spends its time in the transfer rather than in writing the source.
    const QString source = path("user/big");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(96) * chunk));
    }
    FinishLog log;
    ASSERT_EQ(transfer(true, path("library/sealed"), source, password, &log), (Outcome{true, ""}));
    const std::vector<float> values = log.progressValues();
    EXPECT_FALSE(values.empty()) << "the first tick comes at once, before the copy";
    // Equal neighbours pass, so a tick that sees no new bytes may repeat the last value. Reaching
    // 1.0 would fail below: completion is told by the finish alone.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (const float value : values) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }

    // Restoring: the fraction of the encrypted source, still below one.
    FinishLog restoring;
    ASSERT_EQ(transfer(false, path("user/back"), path("library/sealed"), password, &restoring), (Outcome{true, ""}));
    for (const float value : restoring.progressValues())
        EXPECT_LT(value, 1.0f);
    EXPECT_FALSE(log.progressAfterFinish());
    EXPECT_FALSE(restoring.progressAfterFinish());
    EXPECT_EQ(log.count(), 1);
}

TEST_F(FileTransferTest, RefusalsFinishBeforeReturning)
{
    ASSERT_TRUE(TestFiles::writeFile(path("user/file"), "contents"));
    ASSERT_TRUE(TestFiles::writeFile(path("library/taken"), "other"));
    ASSERT_TRUE(QDir().mkpath(path("library/folder")));
    // A check that followed the link would find nothing and take the name for free; the refusal
    // shows that the link itself counts as an existing target.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(path("library/dangling")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("user/file")).constData(),
                        QFile::encodeName(path("user/link")).constData()),
              0);
    // Opening a FIFO for reading normally blocks until a writer appears, so a source that wasn't
    // refused by its type could hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("user/fifo")).constData(), 0600), 0);
    const QStringList libraryBefore = TestFiles::listFiles(path("library"));

    const struct {
        const char* what;
        QString target;
        QString source;
        QString password;
        QString message;
        QString restoreMessage = {}; // when a restore says otherwise
    } cases[] = {
        {"target is a file", path("library/taken"), path("user/file"), password, "had gobalURL"},
        {"target is a folder", path("library/folder"), path("user/file"), password, "had gobalURL"},
        {"target is a dangling link", path("library/dangling"), path("user/file"), password, "had gobalURL"},
        {"source is a folder", path("library/new"), path("user"), password, "can't get origin file size"},
        {"source is missing", path("library/new"), path("user/missing"), password, "can't get origin file size"},
        {"source is a FIFO", path("library/new"), path("user/fifo"), password, "can't get origin file size"},
        {"source is a link", path("library/new"), path("user/link"), password, "can't get origin file size"},
        {"target folder is missing", path("nowhere/new"), path("user/file"), password, "copy fail",
         "origin folder gone"},
        {"empty password", path("library/new"), path("user/file"), "", "password empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directions can share one set of files because a refusal creates nothing. When
        // restoring, these sources aren't encrypted files at all, so "decrypt file fail" in place
        // of the expected message would mean the checks came after the reading.
        for (const bool hiding : {true, false}) {
            FinishLog log;
            if (hiding)
                HideService::encryptFile(url(c.target), url(c.source), c.password, log.progress(), log.finish());
            else
                HideService::recoverEncryptFile(url(c.target), url(c.source), c.password, log.progress(),
                                                log.finish());
            ASSERT_EQ(log.count(), 1) << "finished before returning";
            const FinishLog::Call call = log.first();
            EXPECT_FALSE(call.ok);
            // The condition groups as (hiding || no restoreMessage). For the missing target
            // folder, hiding expects "copy fail" and restoring "origin folder gone"; the other
            // cases expect one message for both.
            EXPECT_EQ(call.message, hiding || c.restoreMessage.isEmpty() ? c.message : c.restoreMessage);
            EXPECT_EQ(call.thread, std::this_thread::get_id());
            EXPECT_TRUE(log.progressValues().empty());
        }
    }
    EXPECT_EQ(TestFiles::listFiles(path("library")), libraryBefore);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    EXPECT_EQ(TestFiles::readFile(path("user/file")), "contents");
}

TEST_F(FileTransferTest, WrongPasswordOrDamageFailsToDecryptAndLeavesNothing)
{
    // 2,097,251 bytes span several chunks, so the damage in the middle and the cut at the end lie
    // beyond the first chunk, where a restore may already have written plain text.
    const QByteArray plain = TestFiles::randomBytes(2 * chunk + 99, 3);
    ASSERT_TRUE(TestFiles::writeFile(path("user/file"), plain));
    ASSERT_EQ(transfer(true, path("library/sealed"), path("user/file")), (Outcome{true, ""}));
    (void)FileSystem::removeFile(path("user/file"));
    const QByteArray sealed = TestFiles::readFile(path("library/sealed"));

    QByteArray damaged = sealed;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x10);
    ASSERT_TRUE(TestFiles::writeFile(path("library/damaged"), damaged));
    ASSERT_TRUE(TestFiles::writeFile(path("library/cut"), sealed.left(sealed.size() - 5)));

    const struct {
        const char* what;
        QString source;
        QString password;
    } cases[] = {
        {"wrong password", path("library/sealed"), "Correct horse"},
        {"damaged byte", path("library/damaged"), password},
        {"cut short", path("library/cut"), password},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores to the same path, so a partial file left by one would also turn the
        // next case's message into "had gobalURL".
        EXPECT_EQ(transfer(false, path("user/file"), c.source, c.password), (Outcome{false, "decrypt file fail"}));
        EXPECT_TRUE(TestFiles::listFiles(path("user")).isEmpty()) << "no partial plain text left";
    }
    EXPECT_TRUE(TestFiles::readFile(path("library/sealed")) == sealed);
}

// The append lands while the copy runs (the first tick comes at once; the copy of 128 MiB
// takes far longer), so no version of the file was copied whole.
TEST_F(FileTransferTest, SourceThatGrowsWhileCopiedFailsToCopy)
{
    const QString source = path("user/growing");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(128) * chunk));
    }
    // Atomic because ticks may come on a thread other than the one that reads it below; the
    // exchange lets just the first tick append.
    std::atomic<bool> appended{false};
    FinishLog log;
    const HideService::Progress grow = [&, inner = log.progress()](float value) {
        inner(value);
        if (!appended.exchange(true)) {
            QFile file(source);
            if (file.open(QIODevice::Append))
                file.write("more");
        }
    };
    // Called directly because transfer() takes no progress callback and would reject this message
    // on the calling thread.
    HideService::encryptFile(url(path("library/sealed")), url(source), password, grow, log.finish());
    // Without an append during the call, the failure checked below would prove nothing about a
    // growing source.
    ASSERT_TRUE(appended.load());
    const FinishLog::Call call = log.first();
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.message, "origin changed while copied");
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_TRUE(TestFiles::listFiles(path("library")).isEmpty());
}

// The completing tick looks for the committed target; the 102nd tick that can't find it fails.
TEST_F(FileTransferTest, TargetThatCannotBeFoundAfterTheCopyFailsAtTheLimit)
{
    using Call = FaultInjection::Call;
    ASSERT_TRUE(TestFiles::writeFile(path("user/file"), "contents"));
    // A good run is recorded first to learn how many lstat calls come before the completing tick;
    // the second run, with the same source and a fresh target name, is expected to make the same
    // ones.
    FaultInjection::startRecording();
    ASSERT_EQ(transfer(true, path("library/first"), path("user/file")), (Outcome{true, ""}));
    const auto calls = FaultInjection::records();
    FaultInjection::reset();
    int before = -1; // the lstat calls before the completing tick's own
    for (int i = 0, stats = 0; i < int(calls.size()); ++i) {
        if (calls[i].call != Call::Stat)
            continue;
        // Overwritten at each match, so the last lstat of the target counts. If that is at index 4
        // among the lstat calls, before is 4 and the faults below are armed for numbers 5 to 106.
        if (calls[i].path == QFile::encodeName(path("library/first")))
            before = stats;
        ++stats;
    }
    // Guards the numbering: -1 would mean the target was never looked at, and the faults would
    // then hit the wrong calls.
    ASSERT_GT(before, 0);

    for (int tick = 1; tick <= 102; ++tick)
        FaultInjection::failCall(Call::Stat, before + tick, ENOENT);
    EXPECT_EQ(transfer(true, path("library/second"), path("user/file")), (Outcome{false, "get gobalsize fail"}));
}

} // namespace
