/*
 * Checks how the process-wide count in PasscodeService and the password in HideService decide
 * together whether the app counts as unlocked: the count must be above 0 and a password must be
 * set. openStatus and closeStatus move the count by one, and a close that leaves it at 0 or -1
 * also clears the password. Since both values outlive a test, the fixture checks the count first
 * and unwinds both afterwards.
 */
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

// Turns the callback into a return value. This relies on checkStatus running the callback before
// it returns, which the count of calls confirms.
bool status()
{
    int calls = 0;
    bool unlocked = false;
    PasscodeService::checkStatus([&](bool value) {
        ++calls;
        unlocked = value;
    });
    EXPECT_EQ(calls, 1);
    return unlocked;
}

// The count lives as long as the process: every test starts and ends with it at 0, so that
// each sees what a fresh process would.
class UnlockCounterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PasscodeService::passNumber(), 0); }
    void TearDown() override
    {
        // At most one of the two loops runs: a test that ends at -1 needs an open, one that ends
        // at 1 needs a close.
        while (PasscodeService::passNumber() < 0)
            PasscodeService::openStatus();
        while (PasscodeService::passNumber() > 0)
            PasscodeService::closeStatus();
        // Cleared separately, because coming up to 0 through an open leaves the password set.
        HideService::setPassword(QString());
    }
};

} // namespace

TEST_F(UnlockCounterTest, FreshProcessIsLocked)
{
    EXPECT_FALSE(status());
    HideService::setPassword("data");
    EXPECT_FALSE(status()) << "a password without a counted view is not an unlocked view";
}

TEST_F(UnlockCounterTest, LastCloseClearsThePassword)
{
    HideService::setPassword("data");
    PasscodeService::openStatus();
    PasscodeService::openStatus();
    PasscodeService::closeStatus();
    // Two opens less one close leave 1, so the password has to survive this close.
    EXPECT_EQ(PasscodeService::passNumber(), 1);
    EXPECT_TRUE(status());
    EXPECT_EQ(HideService::password(), "data");

    PasscodeService::closeStatus();
    EXPECT_EQ(PasscodeService::passNumber(), 0);
    EXPECT_EQ(HideService::password(), "");
    EXPECT_FALSE(status());
}

TEST_F(UnlockCounterTest, CloseWithoutOpenGoesBelowZero)
{
    HideService::setPassword("data");
    PasscodeService::closeStatus();
    EXPECT_EQ(PasscodeService::passNumber(), -1);
    EXPECT_EQ(HideService::password(), "");

    // Set again because the stray close cleared it. The locked result at count 0 then comes from
    // the count alone.
    HideService::setPassword("data");
    PasscodeService::openStatus();
    EXPECT_EQ(PasscodeService::passNumber(), 0);
    EXPECT_FALSE(status()) << "one open after a stray close does not unlock";
    PasscodeService::openStatus();
    EXPECT_TRUE(status());
}

// The popover's lock clears the password and leaves the count alone: that must lock too.
TEST_F(UnlockCounterTest, ClearedPasswordIsLockedWhateverTheCount)
{
    HideService::setPassword("data");
    PasscodeService::openStatus();
    EXPECT_TRUE(status());
    HideService::setPassword(QString());
    EXPECT_FALSE(status());
    EXPECT_EQ(PasscodeService::passNumber(), 1);
}

TEST_F(UnlockCounterTest, CallbackRunsOnceOnTheCallersThreadHoldingTheQueue)
{
    HideService::setPassword("data");
    PasscodeService::openStatus();
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    PasscodeService::checkStatus([&](bool unlocked) {
        ++calls;
        EXPECT_TRUE(unlocked);
        EXPECT_EQ(std::this_thread::get_id(), caller);
    });
    EXPECT_EQ(calls, 1);
    PasscodeService::checkStatus({}); // no callback: nothing to call
}

TEST_F(UnlockCounterTest, CallbackMustNotCallBackIntoTheCounter)
{
    // The threadsafe style runs the test afresh in a child process instead of going on from a bare
    // fork. The open inside the callback happens in that child, so the count here stays at 0 for
    // TearDown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second argument is matched against what the dying child prints to standard error, so a
    // death for another reason fails the test.
    EXPECT_DEATH(PasscodeService::checkStatus([](bool) { PasscodeService::openStatus(); }),
                 "PasscodeServiceSyncQueue");
}

TEST_F(UnlockCounterTest, ParallelOpensAndClosesKeepAnExactCount)
{
    HideService::setPassword("data");
    PasscodeService::openStatus(); // holds the count above 0 whichever thread runs first
    constexpr int threads = 8;
    constexpr int rounds = 2000;
    std::atomic<int> unlockedSeen{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &unlockedSeen] {
            // Opens first: each thread's share never drops below t.
            for (int i = 0; i < rounds; ++i)
                PasscodeService::openStatus();
            // Close, open, close is a net of one close per round. Thread t opens 2000 times and
            // runs 2000 - t rounds, so it ends t above where it began.
            for (int i = 0; i < rounds - t; ++i) {
                PasscodeService::closeStatus();
                PasscodeService::checkStatus([&](bool unlocked) { unlockedSeen += unlocked ? 1 : 0; });
                PasscodeService::openStatus();
                PasscodeService::closeStatus();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // The shares 0 to 7 add up to 28, and the open before the threads makes 29.
    EXPECT_EQ(PasscodeService::passNumber(), 1 + threads * (threads - 1) / 2);
    EXPECT_EQ(HideService::password(), "data");
    // There is one check per round, 16000 - 28 = 15972 in all. Each must see an unlocked view,
    // because the count never falls below 1 and the password is therefore never cleared.
    EXPECT_EQ(unlockedSeen.load(), threads * rounds - threads * (threads - 1) / 2);
}
