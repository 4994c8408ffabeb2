// Unlocking through the passcode store and the library together: a damaged store is told from a
// wrong passcode, its previous copy serves, and a data password the library doesn't know is refused.

#include "EngineCalls.h"
#include "PasscodeStoreFixture.h"
#include "TestFiles.h"
#include "Model/HideTable.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace Zovo;
using Status = PasscodeService::Unlock::Status;

namespace {

class PasscodeUnlockTest : public PasscodeStoreFixture {
protected:
    QString previousPath() const { return storePath() + ".previous"; }
    QByteArray previousBytes() const { return TestFiles::readFile(previousPath()); }

    // The library beside the store, its digests keyed under the data password in use.
    std::shared_ptr<HideTable> openLibrary(const QString& dataPassword)
    {
        auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(m_support), libraryPath());
        EXPECT_TRUE(table->labelDigest("Documents", dataPassword));
        return table;
    }
};

// Whatever has become of the store file, with its previous copy there or not.
TEST_F(PasscodeUnlockTest, ADamagedStoreIsToldFromAWrongPasscodeAndItsCopyServes)
{
    const struct {
        const char* what;
        std::function<void(const QString& path)> damage;
        Status withoutCopy;
    } cases[] = {
        {"truncated", [](const QString& path) { ASSERT_TRUE(TestFiles::writeFile(path, "")); }, Status::StoreDamaged},
        {"garbled", [](const QString& path) {
             QByteArray bytes = TestFiles::readFile(path);
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
             ASSERT_TRUE(TestFiles::writeFile(path, bytes));
         }, Status::StoreDamaged},
        {"gone", [](const QString& path) { ASSERT_EQ(FileSystem::removeFile(path), 0); }, Status::NoStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(storePath());
        QFile::remove(previousPath());
        create("first", "hint");
        ASSERT_TRUE(PasscodeService::updatePasscode("current", "first").ok);
        c.damage(storePath());
        const QByteArray damaged = TestFiles::readFile(storePath());
        const QByteArray copy = previousBytes();

        const auto unlocked = PasscodeService::unlock("current", nullptr);
        EXPECT_EQ(unlocked.status, Status::Unlocked);
        EXPECT_EQ(unlocked.dataPassword, "first");
        EXPECT_TRUE(unlocked.fromPrevious);
        EXPECT_EQ(PasscodeService::unlock("not it", nullptr).status, Status::StoreDamaged);
        EXPECT_TRUE(PasscodeService::checkPasscode("current"));
        EXPECT_EQ(PasscodeService::getOPassword("current"), "first");
        EXPECT_EQ(PasscodeService::getHint(), "hint");
        EXPECT_TRUE(PasscodeService::checkHadHideInfo());

        // Never written over, nor replaced by a new first store.
        EXPECT_FALSE(PasscodeService::updateHint("new").ok);
        EXPECT_FALSE(PasscodeService::updatePasscode("next", "current").ok);
        EXPECT_FALSE(PasscodeService::createHideInfo("other", "").ok);
        EXPECT_EQ(TestFiles::readFile(storePath()), damaged);
        EXPECT_EQ(FileSystem::exists(storePath()), QByteArray(c.what) != "gone");
        EXPECT_EQ(previousBytes(), copy);

        ASSERT_EQ(FileSystem::removeFile(previousPath()), 0);
        EXPECT_EQ(PasscodeService::unlock("current", nullptr).status, c.withoutCopy);
        EXPECT_FALSE(PasscodeService::checkPasscode("current"));
    }
}

// A store that lost its kept data password (or one put in another's place) gives a data password
// the library doesn't know: refused, and nothing is hidden under it.
TEST_F(PasscodeUnlockTest, ADataPasswordTheLibraryDoesntKnowIsRefused)
{
    create("first", "hint");
    const auto table = openLibrary("first");
    {
        const auto unlocked = PasscodeService::unlock("first", table);
        EXPECT_EQ(unlocked.status, Status::Unlocked);
        EXPECT_EQ(unlocked.dataPassword, "first");
        EXPECT_FALSE(unlocked.fromPrevious);
        EXPECT_EQ(PasscodeService::unlock("second", table).status, Status::WrongPasscode);
    }
    ASSERT_TRUE(PasscodeService::updatePasscode("second", "first", table).ok);

    QVariantMap lost = *storedDictionary();
    ASSERT_TRUE(lost.remove("oPasscode"));
    writeStore(lost, PasscodeService::plistPassword());
    const auto fromCopy = PasscodeService::unlock("second", table);
    EXPECT_EQ(fromCopy.status, Status::Unlocked);
    EXPECT_EQ(fromCopy.dataPassword, "first");
    EXPECT_TRUE(fromCopy.fromPrevious);

    ASSERT_EQ(FileSystem::removeFile(previousPath()), 0);
    EXPECT_EQ(PasscodeService::unlock("second", table).status, Status::WrongDataPassword);
    const QByteArray before = storeBytes();
    EXPECT_FALSE(PasscodeService::updatePasscode("third", "second", table).ok);
    EXPECT_EQ(storeBytes(), before);

    // Were it used all the same, nothing would be hidden under it.
    const QString file = m_dir.filePath("letter.txt");
    ASSERT_TRUE(TestFiles::writeFile(file, "private"));
    EXPECT_EQ(EngineCalls::hide(table, file, "second"), (Outcome{false, "inser db fail"}));
    EXPECT_EQ(TestFiles::readFile(file), "private");
    EXPECT_EQ(TestFiles::listFiles(libraryPath()), QStringList());

    // A new store in its place, with a passcode of someone else's choosing, is refused alike.
    QFile::remove(storePath());
    create("intruder", "");
    EXPECT_EQ(PasscodeService::unlock("intruder", table).status, Status::WrongDataPassword);
    EXPECT_EQ(PasscodeService::unlock("intruder", nullptr).status, Status::Unlocked) << "without the library";
}

} // namespace
