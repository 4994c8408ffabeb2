/*
 * Hides, restores and hides again one file, once for each disk call the operation makes, with that
 * call failing, and checks that the file's contents survive. A first run without faults records
 * the calls; the sweep then builds a new Scenario for each fault, so no run sees what an earlier
 * one left. Preparation comes before the fault is injected, so only the operation under test can
 * meet it. Afterwards the file must be at its origin or restorable through its row, and the finish
 * callback must have come once.
 */
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "EngineCalls.h"
#include "FaultSweep.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

const QString password = QStringLiteral("correct horse");

// Every message a single failed disk call may end an operation with.
const std::set<QString> hideMessages = {"create hide file dictonary fail", "create hide dictonary fail",
                                        "can't get origin file size", "copy fail", "write encrypt gobal file fail",
                                        "delete origan file fail"};
const std::set<QString> restoreMessages = {"can't get origin file size", "copy fail", "write decrypt gobal file fail",
                                           "remove encrypt file fail"};

// HideAgain hides an item that was hidden and restored before, so it goes through the existing row
// instead of making one.
enum class Operation { Hide, Restore, HideAgain };

const char* nameOf(Operation operation)
{
    switch (operation) {
    case Operation::Hide: return "hide";
    case Operation::Restore: return "restore";
    case Operation::HideAgain: return "hide again";
    }
    return "?";
}

// Each call fails with a full disk, then with an I/O error; a removal is also refused outright.
std::vector<int> errorsFor(Call call)
{
    if (call == Call::Unlink || call == Call::RemoveDir)
        return {ENOSPC, EIO, EPERM};
    return {ENOSPC, EIO};
}

// One run in a fresh library: a file brought to the state the operation starts from.
struct Scenario {
    Scenario()
    {
        QDir().mkpath(user);
        table = std::make_shared<HideTable>(folder.url(), folder.library);
        // The hide path is set by a static call and not through the table, so each Scenario points
        // the service at its own library before it starts anything.
        HideService::setHidePath(QUrl::fromLocalFile(folder.library));
        TestFiles::writeFile(origin, plain);
    }

    // Hide needs no preparation, Restore needs one hide, and HideAgain a hide followed by a
    // restore. The last two also leave row set, which start passes on.
    bool prepare(Operation operation)
    {
        if (operation == Operation::Hide)
            return true;
        if (EngineCalls::hide(table, origin, password) != Outcome{true, ""})
            return false;
        row = EngineCalls::listedRows(table).front();
        return operation == Operation::Restore || EngineCalls::toggle(table, row, password) == Outcome{true, ""};
    }

    // Returns without waiting; the result comes through log. Restore and HideAgain share one call
    // because the row's state decides the direction.
    void start(Operation operation, FinishLog& log)
    {
        if (operation == Operation::Hide)
            HideService::hideNewFile(table, QUrl::fromLocalFile(origin), "", "Documents", true, password,
                                     log.progress(), log.finish());
        else
            HideService::changeFileStatus(table, row, password, log.progress(), log.finish());
    }

    // The file is at its origin unchanged, or its listed row is hidden and restoring it (without
    // faults) gives it back unchanged.
    void expectIntactOrRestorable()
    {
        if (!FileSystem::exists(origin)) {
            const auto rows = EngineCalls::listedRows(table);
            // A failed ASSERT leaves only this function, so the caller still goes on to count the
            // finishes.
            ASSERT_EQ(rows.size(), 1u);
            ASSERT_TRUE(rows.front()->state()) << "neither at its origin nor hidden";
            ASSERT_EQ(EngineCalls::toggle(table, rows.front(), password), (Outcome{true, ""}));
        }
        EXPECT_TRUE(TestFiles::readFile(origin) == plain);
        EXPECT_EQ(TestFiles::listFiles(user), QStringList{"f"}) << "nothing else left beside it";
    }

    // Members are initialised in this order: user is built from folder and origin from user. They
    // are destroyed in reverse, so the row and the table go before the folder.
    TempSupportFolder folder;
    const QString user = folder.dir.filePath(QStringLiteral("user"));
    const QString origin = user + QStringLiteral("/f");
    const QByteArray plain = TestFiles::randomBytes(1'100'000, 77);
    std::shared_ptr<HideTable> table;
    std::shared_ptr<HideTableRowInfo> row;
};

class HideFaultTest : public ::testing::TestWithParam<Operation> {
protected:
    // Clears a fault that is still set when an assertion ends a test early, so the next test
    // starts without it.
    void TearDown() override { FaultInjection::reset(); }
};

// Lists the disk calls of one operation, then runs it once per call with that call failing.
TEST_P(HideFaultTest, EveryFailedDiskCallFinishesOnceAndLosesNothing)
{
    const Operation operation = GetParam();
    std::vector<FaultInjection::Record> calls;
    {
        Scenario run;
        ASSERT_TRUE(run.prepare(operation));
        FinishLog log;
        bool finished = false;
        // Waiting inside the recorded function keeps the recording open until finish, so work done
        // after start returns is covered too.
        calls = FaultSweep::record([&] {
            run.start(operation, log);
            finished = log.waitFor();
        });
        ASSERT_TRUE(finished);
        ASSERT_TRUE(log.first().ok);
    }
    // With an empty recording the sweep would have nothing to fail and would pass without testing.
    ASSERT_GT(calls.size(), 10u);

    SCOPED_TRACE(nameOf(operation));
    const std::set<QString>& messages = operation == Operation::Restore ? restoreMessages : hideMessages;
    FaultSweep::sweep(
        calls,
        [&](const FaultSweep::Fault& fault) {
            Scenario run;
            ASSERT_TRUE(run.prepare(operation));
            FinishLog log;
            const FinishLog::Call outcome = fault.inject([&] {
                run.start(operation, log);
                return log.first();
            });

            // A failed call need not fail the operation, so the message is looked at only when the
            // operation did fail.
            if (!outcome.ok) {
                EXPECT_TRUE(messages.count(outcome.message)) << outcome.message.toStdString();
            }
            // Comes before the restore check, which may restore the item and so take its copy out
            // of the library.
            EXPECT_TRUE(EngineCalls::filesHolding(run.folder.library, run.plain).isEmpty())
                << "plain text in the library";
            run.expectIntactOrRestorable();
            EXPECT_EQ(log.count(), 1) << "finished once, also after the checks above took their time";
        },
        errorsFor);
}

// GoogleTest takes only letters, digits and underscores in these names, so nameOf with its "hide
// again" can't supply them.
INSTANTIATE_TEST_SUITE_P(Operations, HideFaultTest,
                         ::testing::Values(Operation::Hide, Operation::Restore, Operation::HideAgain),
                         [](const auto& test) {
                             return test.param == Operation::Hide      ? "Hide"
                                    : test.param == Operation::Restore ? "Restore"
                                                                       : "HideAgain";
                         });

} // namespace
