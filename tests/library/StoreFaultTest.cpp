// Fault sweeps of the small stores beside the library: the passcode store and the label list.
// The disk calls of a successful write are listed, then the write runs once per call with that
// call failing, with ENOSPC and then with EIO; each time the store is either the old one or the
// new one, whole and readable.

#include "PasscodeStoreFixture.h"

#include "Platform/FaultInjection.h"
#include "Platform/PropertyList.h"
#include "Platform/SettingInfo.h"
#include "Service/HideService.h"

#include "FaultSweep.h"
#include "LabelListFixture.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

using PasscodeStoreFaultTest = PasscodeStoreFixture;

// A first set-up whose write or read-back fails leaves no store behind, so it can be tried again.
TEST_F(PasscodeStoreFaultTest, FailedCreateLeavesNoStore)
{
    const std::vector<FaultInjection::Record> calls = FaultSweep::record([&] { create("pass", "hint"); });
    ASSERT_GT(calls.size(), 4u);

    FaultSweep::sweep(calls, [&](const FaultSweep::Fault& fault) {
        QFile::remove(storePath());
        QFile::remove(storePath() + ".previous");
        (void)FileSystem::removeTree(libraryPath());
        (void)UserDefaults::remove(hintDefault);

        const Result result = fault.inject([] { return PasscodeService::createHideInfo("pass", "hint"); });
        if (result.ok) {
            // Only the look for an existing store, closing a file or making the library folder
            // may fail without failing the set-up.
            EXPECT_TRUE(fault.call == Call::Stat || fault.call == Call::Close || fault.call == Call::MakeDir);
            EXPECT_TRUE(PasscodeService::checkPasscode("pass"));
            return;
        }
        EXPECT_TRUE(result.message == "write file fail" || result.message == "") << qPrintable(result.message);
        EXPECT_EQ(supportEntries(), QStringList());
        EXPECT_FALSE(UserDefaults::string(hintDefault));
    });
    QFile::remove(storePath());
    QFile::remove(storePath() + ".previous");
    create("pass", "hint");
}

// Every disk call of a rewrite, failed in turn (as a kill at that point would stop it), leaves
// either the old store or the new one, whole and readable.
TEST_F(PasscodeStoreFaultTest, InterruptedRewriteLeavesTheOldOrTheNewStore)
{
    create("old-Passcode-1", "hint");
    const QByteArray original = storeBytes();

    struct Rewrite {
        const char* name;
        std::function<Result()> run;
        std::function<void()> expectNew;
    };
    const Rewrite rewrites[] = {
        {"hint", [] { return PasscodeService::updateHint("new Hint-3"); },
         [] {
             EXPECT_EQ(PasscodeService::getHint(), "new Hint-3");
             EXPECT_TRUE(PasscodeService::checkPasscode("old-Passcode-1"));
         }},
        {"passcode", [] { return PasscodeService::updatePasscode("new-Passcode-2", "old-Passcode-1"); },
         [] {
             EXPECT_TRUE(PasscodeService::checkPasscode("new-Passcode-2"));
             EXPECT_EQ(PasscodeService::getOPassword("new-Passcode-2"), "old-Passcode-1");
         }},
    };
    for (const Rewrite& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.name);
        bool rewritten = false;
        const std::vector<FaultInjection::Record> calls = FaultSweep::record([&] { rewritten = rewrite.run().ok; });
        ASSERT_TRUE(rewritten);

        FaultSweep::sweep(calls, [&](const FaultSweep::Fault& fault) {
            ASSERT_TRUE(TestFiles::writeFile(storePath(), original));
            const Result result = fault.inject(rewrite.run);

            ASSERT_TRUE(storedDictionary()) << "the store must stay readable";
            // A failure means the old store; success (even when only the folder's sync failed
            // after the rename) means the new one.
            if (result.ok)
                rewrite.expectNew();
            else
                EXPECT_EQ(storeBytes(), original);
            EXPECT_FALSE(result.message.contains("Passcode-") || result.message.contains("Hint-"))
                << qPrintable(result.message);
            EXPECT_EQ(supportEntries(), QStringList({".Zovo", "HideInfo.plist", "HideInfo.plist.previous"}));
        });
    }
}

class LabelListFaultTest : public LabelListFixture {
protected:
    // The titles by key, or none when the list is missing or not a whole property list.
    std::optional<std::map<QString, QString>> titles() const
    {
        if (!QFile::exists(listPath()))
            return std::nullopt;
        const std::optional<QVariant> root = PropertyList::fromData(TestFiles::readFile(listPath()));
        if (!root)
            return std::nullopt;
        std::map<QString, QString> result;
        const QVariantMap map = root->toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            result[it.key()] =
                HideService::decryptString(it.value().toMap().value("title").toString(), password)
                    .value_or("<undecryptable>");
        }
        return result;
    }
    // What is in the folder apart from the temporary names the start-up sweep removes.
    QStringList filesLeft() const
    {
        QStringList names;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.startsWith(FileSystem::temporaryPrefix))
                names << name;
        }
        return names;
    }
};

TEST_F(LabelListFaultTest, EveryFailedDiskCallLeavesTheOldOrTheNewList)
{
    using Titles = std::map<QString, QString>;
    const Titles builtIns = {{"0", "All Files"}, {"1", "Documents"}, {"2", "Media"}, {"3", "Other"}};
    Titles withTwo = builtIns;
    withTwo["4"] = "Four";
    withTwo["5"] = "Five";
    ASSERT_TRUE(HideService::createLabelPlist(password).ok);
    ASSERT_TRUE(HideService::addLabel("Four", password).ok);
    ASSERT_TRUE(HideService::addLabel("Five", password).ok);
    const QByteArray twoLabels = TestFiles::readFile(listPath());
    ASSERT_EQ(titles(), withTwo);

    Titles added = withTwo, renamed = withTwo, deleted = withTwo;
    added["6"] = "Six";
    renamed["5"] = "Renamed";
    deleted.erase("4");
    const struct {
        const char* name;
        bool fromNothing; // else from the list with two labels
        std::function<Result()> run;
        Titles after;
    } writes[] = {
        {"create", true, [] { return HideService::createLabelPlist(password); }, builtIns},
        {"add", false, [] { return HideService::addLabel("Six", password); }, added},
        {"rename", false, [] { return HideService::updateLabel(category(5), "Renamed", password); }, renamed},
        {"delete", false, [] { return HideService::deleteLabel(category(4)); }, deleted},
    };
    const std::set<QString> messages = {SettingInfo::valueOf("Create File Fail"),
                                        SettingInfo::valueOf("Copy File Fail"),
                                        SettingInfo::valueOf("Write to File Fail"), QString()};
    const auto restore = [&](bool fromNothing) {
        QFile::remove(listPath());
        if (!fromNothing) {
            ASSERT_TRUE(TestFiles::writeFile(listPath(), twoLabels));
        }
    };

    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        restore(write.fromNothing);
        bool written = false;
        const std::vector<FaultInjection::Record> calls = FaultSweep::record([&] { written = write.run().ok; });
        ASSERT_TRUE(written);
        ASSERT_EQ(titles(), write.after);
        ASSERT_GE(calls.size(), 4u);

        FaultSweep::sweep(calls, [&](const FaultSweep::Fault& fault) {
            restore(write.fromNothing);
            const Result result = fault.inject(write.run);

            // A failure leaves the old list, or the new one when only the folder's sync failed
            // after the new list was in place; a success leaves the new one.
            const auto now = titles();
            if (result.ok) {
                EXPECT_EQ(now, write.after);
            } else {
                EXPECT_TRUE(messages.count(result.message)) << qPrintable(result.message);
                const bool old = write.fromNothing ? !QFile::exists(listPath())
                                                   : TestFiles::readFile(listPath()) == twoLabels;
                const bool inPlace = std::any_of(calls.begin(), calls.begin() + std::ptrdiff_t(fault.index),
                                                 [](const auto& call) { return call.call == Call::Rename; });
                EXPECT_TRUE(old || (inPlace && now == write.after)) << "neither the old list nor the new one";
            }
            EXPECT_EQ(filesLeft(), QFile::exists(listPath()) ? QStringList{"HideKind.plist"} : QStringList());
        });
    }
}

} // namespace
