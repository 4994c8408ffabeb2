/*
 * Fails the disk calls of a label's deletion and checks that no file is lost. The scenario is
 * built once and saved. A first run without faults records the disk calls the deletion makes, and
 * the sweep then repeats the deletion with faults injected from that record. Each run starts with
 * a reset to the saved state and ends with the same per-file check, so a result never depends on
 * the run before it.
 */
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "EngineCalls.h"
#include "FaultSweep.h"
#include "SnapshotLibrary.h"
#include "TestFiles.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

const QString password = QStringLiteral("correct horse");
const QString label = QStringLiteral("Work");
// The failure texts a faulted run may report. The label holds hidden items, so a failure has to
// name its step, and an empty message is not accepted.
const std::set<QString> messages = {"removeNoHideItem: ",
                                    "removeHideItem: some file recovery error(some file had recovery)"};

int errorFor(Call call)
{
    switch (call) {
    case Call::Write:
    case Call::Sync:
    case Call::MakeDir:
        return ENOSPC;
    case Call::Unlink:
    case Call::RemoveDir:
        return EPERM;
    default:
        return EIO;
    }
}

// A label holding a hidden file, a hidden tree and a shown file, brought once to that state and
// put back into it before each run.
struct Scenario : SnapshotLibrary {
    Scenario()
    {
        HideService::setPassword(password); // as after an unlock: labels are found by keyed digests
        for (const auto& [path, bytes] : originals) {
            QDir().mkpath(FileSystem::parentPath(path));
            TestFiles::writeFile(path, bytes);
        }
        // The chain stops at the first failure and leaves prepared false, which the test asserts
        // on before any run.
        prepared = EngineCalls::hide(table, user + "/a", password, label) == Outcome{true, ""}
                   && EngineCalls::hideFolder(table, user + "/t", password, label) == Outcome{true, ""}
                   && EngineCalls::hide(table, user + "/d", password, label) == Outcome{true, ""};
        if (prepared) {
            // "/d" was hidden like the others; toggling it back makes it the label's one shown
            // file.
            const auto row = EngineCalls::rowOf(table, user + "/d");
            prepared = row && EngineCalls::toggle(table, row, password) == Outcome{true, ""};
        }
        save();
    }
    ~Scenario() { HideService::setPassword(QString()); }

    // Every file is at its origin unchanged, or its row is listed and hidden and restoring it on
    // its own (without faults) gives it back unchanged. A row off the list always says shown.
    void expectIntactOrRestorable(bool succeeded)
    {
        for (const auto& [path, bytes] : originals) {
            SCOPED_TRACE(path.toStdString());
            const auto row = EngineCalls::rowOf(table, path);
            ASSERT_TRUE(row);
            // isShow() says whether the row is listed and state() whether the file is hidden. A
            // listed row is acceptable after a failure, but not after a reported success.
            if (!row->isShow())
                EXPECT_FALSE(row->state()) << "a hidden file off the list";
            else
                EXPECT_FALSE(succeeded) << "success, yet still listed";
            if (!FileSystem::exists(path)) {
                ASSERT_TRUE(row->isShow() && row->state()) << "neither at its origin nor hidden";
                // Hiding a tree can take its folders away too, so "/t/s" may have to exist again
                // before "/t/s/c" is restored alone.
                QDir().mkpath(FileSystem::parentPath(path));
                ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
            }
            // Compared as a bool, so a mismatch doesn't print up to 70,000 bytes.
            EXPECT_TRUE(TestFiles::readFile(path) == bytes);
        }
    }

    // Must stay declared before originals, whose initializer reads it.
    const QString user = work + QStringLiteral("/user");
    const std::map<QString, QByteArray> originals = {{user + "/a", TestFiles::randomBytes(70'000, 1)},
                                                     {user + "/t/b", TestFiles::randomBytes(5000, 2)},
                                                     {user + "/t/s/c", TestFiles::randomBytes(100, 3)},
                                                     {user + "/d", TestFiles::randomBytes(300, 4)}};
    bool prepared = false;
};

class ItemRemovalFaultTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so an armed fault can't reach a later test.
    void TearDown() override { FaultInjection::reset(); }
};

TEST_F(ItemRemovalFaultTest, EveryFailedDiskCallOfALabelsDeletionFinishesOnceAndLosesNothing)
{
    Scenario run;
    ASSERT_TRUE(run.prepared);
    std::vector<FaultInjection::Record> calls;
    {
        run.reset();
        FinishLog log;
        calls = FaultSweep::record(
            [&] { HideService::deleteLabelFiles(label, run.table, password, log.progress(), log.finish()); });
        ASSERT_EQ(log.count(), 1);
        ASSERT_TRUE(log.first().ok) << log.first().message.toStdString();
        run.expectIntactOrRestorable(true);
    }
    // With few or no recorded calls the sweep would pass while testing next to nothing.
    ASSERT_GT(calls.size(), 20u);

    FaultSweep::sweep(
        calls,
        [&](const FaultSweep::Fault& fault) {
            run.reset();
            FinishLog log;
            fault.inject([&] { HideService::deleteLabelFiles(label, run.table, password, log.progress(), log.finish()); });
            ASSERT_EQ(log.count(), 1) << "finished before returning";
            const FinishLog::Call outcome = log.first();
            if (!outcome.ok) {
                EXPECT_TRUE(messages.count(outcome.message)) << outcome.message.toStdString();
            }
            run.expectIntactOrRestorable(outcome.ok);
            EXPECT_EQ(log.count(), 1) << "finished once, also after the checks above took their time";
        },
        [](Call call) { return std::vector<int>{errorFor(call)}; });
}

} // namespace
