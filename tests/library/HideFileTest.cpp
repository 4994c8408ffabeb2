/*
 * Drives hiding and restoring against a real library folder and database, and checks that the
 * files on disk, the row object passed in and the stored row agree afterwards. A test writes a
 * file under the user folder, hides it through EngineCalls and toggles its row to restore it or
 * hide it again. Where the moment of the finish matters, it calls HideService directly with a
 * FinishLog. FlakyTable lets a test fail the table's queries or writes, to see that the user's
 * file and the library are left in order.
 */
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/SerialQueue.h"
#include "Service/FileHiding.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"

#include "EngineCalls.h"
#include "EngineTest.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace Zovo;

namespace {

// An Outcome tells refusals apart by their text alone, so this has to match the engine's message
// to the letter.
const QString listedMessage = QStringLiteral("The file is in the list. You don't need to add the file again.");

// A table whose writes can be made to fail.
class FlakyTable : public HideTable {
public:
    using HideTable::HideTable;
    // The flags are atomic because the engine may use the table on another thread than the test
    // that sets them.
    std::atomic<bool> failWrites{false};
    std::atomic<bool> failQueries{false};
    std::optional<Rows> trySearchKey(const QString& sql, const QVariantList& values) override
    {
        // No value means that the question could not be answered; a search that finds nothing
        // gives an empty result instead.
        return failQueries ? std::nullopt : HideTable::trySearchKey(sql, values);
    }
    Result insert(const HideTableRowInfo& row) override
    {
        // Returns before the base class is reached, so a failed write stores nothing.
        return failWrites ? Result{false, "disk I/O error"} : HideTable::insert(row);
    }
    Result updateOrDelete(const HideTableRowInfo& row) override
    {
        return failWrites ? Result{false, "disk I/O error"} : HideTable::updateOrDelete(row);
    }
};

class HideFileTest : public EngineTest<FlakyTable> {
protected:
    // Gives null unless exactly one row is listed, so asserting on the result checks the count as
    // well. Rows taken off the list are not counted.
    std::shared_ptr<HideTableRowInfo> onlyRow() const
    {
        const auto rows = EngineCalls::listedRows(table);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
};

TEST_F(HideFileTest, HidesIntoASlotRecordsTheRowAndRestoresAndHidesAgain)
{
    const QString name = QString::fromUtf8("My File ü.txt");
    const QString origin = user(name);
    const QByteArray plain = TestFiles::randomBytes(300 * 1024, 11);
    ASSERT_TRUE(TestFiles::writeFile(origin, plain));
    // Taken before the hide, because the row's file ID is made from the original's device and
    // inode, which can't be read once the file is gone.
    const FileIdentity identity = *FileSystem::identity(origin);

    ASSERT_EQ(EngineCalls::hide(table, origin, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(origin));

    // Slot folder N holding file N, private, holding no plain text.
    const QStringList files = TestFiles::listFiles(folder.library);
    ASSERT_EQ(files.size(), 1);
    const QStringList parts = files.front().split('/');
    ASSERT_EQ(parts.size(), 2);
    // The slot folder and the file in it carry the same number, as in 42/42.
    EXPECT_EQ(parts[0], parts[1]);
    const qint64 n = parts[0].toLongLong();
    // Turning the number back into text rules out other spellings: "007" gives 7, which no longer
    // equals the folder name. A name that isn't a number converts to 0 and fails the lower bound.
    EXPECT_TRUE(n >= 1 && n <= 10'000'000 && QString::number(n) == parts[0]);
    const QString copy = folder.library + '/' + files.front();
    // Only the owner may read the copy or enter its slot. The mask drops the file type bits, which
    // mode also carries.
    EXPECT_EQ(FileSystem::identity(copy)->mode & 0777, 0600u);
    EXPECT_EQ(FileSystem::identity(FileSystem::parentPath(copy))->mode & 0777, 0700u);
    EXPECT_TRUE(EngineCalls::filesHolding(folder.library, plain).isEmpty());

    const auto row = onlyRow();
    ASSERT_TRUE(row);
    // Ids start at 0, so 0 is a real row and not a sign of a missing one.
    EXPECT_EQ(row->id(), 0);
    EXPECT_EQ(row->fileID(), FileHiding::fileID(identity.device, identity.inode));
    EXPECT_EQ(decrypt(row->originPath()), origin);
    EXPECT_EQ(decrypt(row->encryptPath()), copy);
    EXPECT_EQ(decrypt(row->title()), name);
    EXPECT_EQ(row->type(), "");
    // The label is checked by computing its digest again from the title and the password, since
    // the row doesn't hold the title as text. The path digest below works the same way.
    EXPECT_EQ(row->label(), table->labelDigest("Documents", password));
    EXPECT_TRUE(row->state());
    EXPECT_TRUE(row->isShow());
    EXPECT_EQ(row->MD5(), table->pathDigest(origin, password));
    // An item hidden as a single file leaves the folder fields empty.
    EXPECT_EQ(row->rootFolderPath(), "");
    EXPECT_EQ(row->folderPath(), "");
    EXPECT_EQ(row->folderMD5(), "");

    // Restore: the file comes back, the copy goes, its slot folder stays.
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_FALSE(row->state()) << "flipped in place";
    // Read from the table apart from the object above, because the engine has to change both and
    // one could be flipped without the other.
    EXPECT_FALSE(stored(0)->state());
    EXPECT_TRUE(TestFiles::readFile(origin) == plain);
    EXPECT_FALSE(FileSystem::exists(copy));
    EXPECT_TRUE(FileSystem::isDirectory(FileSystem::parentPath(copy)));

    // Hide again: into the same place, the row kept but for its state.
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_TRUE(row->state());
    EXPECT_FALSE(FileSystem::exists(origin));
    // The same relative path as after the first hide, so the copy went back into its old slot and
    // no second slot was made.
    EXPECT_EQ(TestFiles::listFiles(folder.library), files);
    const auto again = stored(0);
    EXPECT_TRUE(again->state());
    EXPECT_EQ(again->encryptPath(), row->encryptPath());
    EXPECT_EQ(again->originPath(), row->originPath());
    EXPECT_EQ(EngineCalls::listedRows(table).size(), 1u);

    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::readFile(origin) == plain);

    // The next file gets the next id.
    ASSERT_TRUE(TestFiles::writeFile(user("second"), "2"));
    ASSERT_EQ(EngineCalls::hide(table, user("second"), password), (Outcome{true, ""}));
    EXPECT_TRUE(stored(1));
}

TEST_F(HideFileTest, ListedPathIsRefusedUntilTakenOffTheList)
{
    ASSERT_TRUE(TestFiles::writeFile(user("a.txt"), "first"));
    ASSERT_EQ(EngineCalls::hide(table, user("a.txt"), password), (Outcome{true, ""}));
    const QStringList library = TestFiles::listFiles(folder.library);

    // A different file at the listed path. The check goes by path, so other contents don't make it
    // acceptable.
    ASSERT_TRUE(TestFiles::writeFile(user("a.txt"), "second"));
    FinishLog log;
    HideService::hideNewFile(table, QUrl::fromLocalFile(user("a.txt")), "", "Documents", true, password,
                             log.progress(), log.finish());
    // The count is read without waiting, so a refusal that came later from another thread would
    // fail here.
    ASSERT_EQ(log.count(), 1) << "refused before returning";
    EXPECT_EQ(log.first().message, listedMessage);
    EXPECT_EQ(TestFiles::listFiles(folder.library), library);
    EXPECT_EQ(TestFiles::readFile(user("a.txt")), "second");
    EXPECT_FALSE(HideService::checkFile(table, QUrl::fromLocalFile(user("a.txt")), password));

    // Still refused while restored (it is hidden again through its row)...
    (void)FileSystem::removeFile(user("a.txt"));
    // The second file had to be removed first, because a restore refuses an origin that is
    // occupied.
    const auto row = onlyRow();
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_EQ(EngineCalls::hide(table, user("a.txt"), password), (Outcome{false, listedMessage}));

    // ...but accepted again once its row is off the list, with a new row.
    row->setIsShow(false);
    // Changing the object alone would not be enough: the listed check asks the table, so the flag
    // has to be written back.
    ASSERT_TRUE(table->updateOrDelete(*row).ok);
    EXPECT_TRUE(HideService::checkFile(table, QUrl::fromLocalFile(user("a.txt")), password));
    ASSERT_EQ(EngineCalls::hide(table, user("a.txt"), password), (Outcome{true, ""}));
    // The new row gets id 1, so the id of the row taken off the list is not given out again.
    EXPECT_EQ(onlyRow()->id(), 1);
}

TEST_F(HideFileTest, RestoreNeverReplacesWhatIsAtTheOrigin)
{
    const QByteArray plain = TestFiles::randomBytes(5000, 2);
    ASSERT_TRUE(TestFiles::writeFile(user("f"), plain));
    ASSERT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""}));
    const auto row = onlyRow();
    const QString copy = decrypt(row->encryptPath());

    // A file, a folder and a link whose target doesn't exist. The link matters because a check
    // that follows links would find nothing there and take the origin to be free.
    const std::function<void()> occupy[] = {
        [&] { TestFiles::writeFile(user("f"), "someone else's"); },
        [&] { QDir().mkdir(user("f")); },
        [&] { ::symlink("/nonexistent", QFile::encodeName(user("f")).constData()); },
    };
    for (const auto& put : occupy) {
        put();
        FinishLog log;
        HideService::changeFileStatus(table, row, password, log.progress(), log.finish());
        // Refused before the call returns, so no waiting is needed.
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.first().message, "origan path had file");
        EXPECT_TRUE(row->state());
        EXPECT_TRUE(stored(0)->state());
        // The copy is still the only place that holds the contents, so a refused restore must not
        // remove it.
        EXPECT_TRUE(FileSystem::exists(copy));
        (void)FileSystem::removeTree(user("f"));
    }
    // With the origin free again the same row object restores, so the three refusals did it no
    // harm.
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
}

TEST_F(HideFileTest, HidingAgainGoesToANewSlotWhenTheOldPlaceIsTaken)
{
    const QByteArray plain = TestFiles::randomBytes(70'000, 4);
    ASSERT_TRUE(TestFiles::writeFile(user("f"), plain));
    ASSERT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""}));
    const auto row = onlyRow();
    // Read now, because hiding again into another slot rewrites encryptPath in this same object.
    const QString oldCopy = decrypt(row->encryptPath());
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));

    // As if the restore had not removed its copy.
    ASSERT_TRUE(TestFiles::writeFile(oldCopy, "left behind"));
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    const QString newCopy = decrypt(row->encryptPath());
    EXPECT_NE(newCopy, oldCopy);
    // The new copy keeps the layout of slot folder and file: its grandparent is the library, and
    // the file has the name of its slot.
    EXPECT_EQ(FileSystem::parentPath(FileSystem::parentPath(newCopy)), folder.library);
    EXPECT_EQ(QFileInfo(newCopy).fileName(), QFileInfo(FileSystem::parentPath(newCopy)).fileName());
    EXPECT_EQ(stored(0)->encryptPath(), row->encryptPath());
    // The engine can't know whose bytes these are, so it leaves them and takes another slot.
    EXPECT_EQ(TestFiles::readFile(oldCopy), "left behind");
    EXPECT_FALSE(FileSystem::exists(user("f")));

    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
    EXPECT_FALSE(FileSystem::exists(newCopy));
    // The restore removes the copy its row names, and the leftover in the old slot is not touched
    // by it.
    EXPECT_EQ(TestFiles::readFile(oldCopy), "left behind");
}

TEST_F(HideFileTest, WrongOrEmptyPasswordIsRefusedAtOnce)
{
    ASSERT_TRUE(TestFiles::writeFile(user("f"), "x"));
    FinishLog refusedHide;
    HideService::hideNewFile(table, QUrl::fromLocalFile(user("f")), "", "Documents", true, "",
                             refusedHide.progress(), refusedHide.finish());
    // An empty password is refused before the call returns and before anything reaches the
    // library.
    ASSERT_EQ(refusedHide.count(), 1);
    EXPECT_EQ(refusedHide.first().message, "password empty");
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());

    ASSERT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""}));
    const auto row = onlyRow();
    // Which path fails to decrypt depends on the direction: a hidden row needs its origin path to
    // restore, a shown row the path of its copy to hide again. An empty password gets the same
    // message either way.
    const struct {
        bool hidden;
        QString password;
        QString message;
    } cases[] = {
        {true, "Correct horse", "get origan path fail(can't decrypt path)"},
        {true, "", "password empty"},
        {false, "Correct horse", "get encrypt path fail"},
        {false, "", "password empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Brings the row to the state the case starts from, using the right password. The cases
        // run hidden, hidden, shown, shown, so this toggles once, before the third.
        if (row->state() != c.hidden) {
            ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
        }
        FinishLog log;
        HideService::changeFileStatus(table, row, c.password, log.progress(), log.finish());
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.first().message, c.message);
        EXPECT_EQ(row->state(), c.hidden);
        EXPECT_EQ(stored(0)->state(), c.hidden);
    }
}

// The completion is held back (by holding its queue) while the original is changed after the copy:
// the hide, or the hide again, is undone and the newest bytes stay at the origin, from where a
// second try hides them.
TEST_F(HideFileTest, AnOriginalChangedAfterItWasCopiedIsNotHidden)
{
    // Three ways a file can change under the hide: more bytes in the same file, a new file with
    // equal bytes, and a new file renamed over the old one. The second shows that comparing
    // contents or size alone would miss a change.
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
    } changes[] = {
        {"appended", [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("edited");
         }},
        {"replaced by the same contents", [](const QString& path) {
             const QByteArray bytes = TestFiles::readFile(path);
             (void)FileSystem::removeFile(path);
             TestFiles::writeFile(path, bytes);
         }},
        {"saved by rename-over", [](const QString& path) {
             ASSERT_TRUE(TestFiles::writeFile(path + ".new", "version two"));
             ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
         }},
    };
    int index = 0;
    for (const bool again : {false, true}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(again ? "hiding again, " : "hiding, ") + c.name);
            // Each of the six rounds gets its own origin, f0 to f5, because a path used by an
            // earlier round is still listed and would be refused.
            const QString origin = user(QStringLiteral("f%1").arg(index++));
            ASSERT_TRUE(TestFiles::writeFile(origin, "version one"));
            std::shared_ptr<HideTableRowInfo> row;
            if (again) {
                ASSERT_EQ(EngineCalls::hide(table, origin, password), (Outcome{true, ""}));
                // Looked up by its origin, since the rows of earlier rounds are listed too and
                // onlyRow would give null.
                row = EngineCalls::rowOf(table, origin, true);
                ASSERT_TRUE(row);
                ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
            }
            const QStringList libraryBefore = TestFiles::listFiles(folder.library);
            // Two signals used once each: held says that the queue is occupied, release lets it
            // go. The order is to occupy the queue, start the hide, change the origin and then
            // release.
            std::promise<void> held, release;
            // Needs a thread of its own because sync blocks its caller until the work is done. On
            // the test's thread it would wait for a release that this same thread gives only
            // later.
            std::thread holder([&] {
                HideService::syncQueue().sync([&] {
                    held.set_value();
                    release.get_future().wait();
                });
            });
            // Without this wait the hide could reach the queue before the holder and finish before
            // the origin is changed.
            held.get_future().wait();
            FinishLog log;
            if (again)
                HideService::changeFileStatus(table, row, password, log.progress(), log.finish());
            else
                HideService::hideNewFile(table, QUrl::fromLocalFile(origin), "", "Documents", true, password,
                                         log.progress(), log.finish());
            c.change(origin);
            // Saved before the release, so that anything the completion does to the origin shows
            // up in the comparison below.
            const QByteArray changed = TestFiles::readFile(origin);
            // Has to come before join, because the holder ends only once its work on the queue has
            // returned.
            release.set_value();
            holder.join();

            EXPECT_EQ(log.first().message, "origin changed while hiding");
            EXPECT_TRUE(TestFiles::readFile(origin) == changed);
            EXPECT_EQ(TestFiles::listFiles(folder.library), libraryBefore) << "the copy went";
            // The two undo differently: hiding again keeps its row, still marked as shown, while a
            // first hide has no earlier state to go back to and takes its row off the list.
            if (again) {
                EXPECT_FALSE(row->state());
                EXPECT_FALSE(stored(row->id())->state());
            } else {
                EXPECT_FALSE(EngineCalls::rowOf(table, origin, true)) << "the row went off the list";
            }

            // Tried again with nothing writing to it: the newest bytes are hidden and come back.
            if (again)
                ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
            else
                ASSERT_EQ(EngineCalls::hide(table, origin, password), (Outcome{true, ""}));
            // Looked up afresh, because in the first-hide rounds row has been null until now and
            // the second try made the row.
            row = EngineCalls::rowOf(table, origin, true);
            ASSERT_TRUE(row);
            ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
            EXPECT_TRUE(TestFiles::readFile(origin) == changed);
        }
    }
}

// A file with other names would stay readable under them: refused, every name left as it was.
TEST_F(HideFileTest, AFileWithOtherNamesIsRefused)
{
    const QString secret = user("secret.txt");
    ASSERT_TRUE(TestFiles::writeFile(secret, "the secret"));
    // A hard link gives one file two names, so removing secret.txt would leave its contents
    // readable in other.txt.
    ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(user("other.txt")).constData()), 0);

    EXPECT_EQ(EngineCalls::hide(table, secret, password), (Outcome{false, "file has other names"}));
    EXPECT_EQ(TestFiles::readFile(secret), "the secret");
    EXPECT_EQ(TestFiles::readFile(user("other.txt")), "the secret");
    EXPECT_TRUE(EngineCalls::listedRows(table).empty());
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());
    // listFiles reports files only, so an empty slot folder left behind shows up only in this
    // listing of the directory itself.
    EXPECT_TRUE(QDir(folder.library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "slot folder removed";
}

TEST_F(HideFileTest, FailedRowWritesLeaveTheUsersFile)
{
    const QByteArray plain = TestFiles::randomBytes(40'000, 8);
    ASSERT_TRUE(TestFiles::writeFile(user("f"), plain));

    // With the insert failing, the copy and its slot must go and the original must stay: without a
    // row nothing would lead back to the copy.
    table->failWrites = true;
    EXPECT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{false, "inser db fail"}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
    EXPECT_TRUE(QDir(folder.library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "slot folder removed";

    // The same path is accepted now, so the failed try left no row behind that would make it count
    // as listed.
    table->failWrites = false;
    ASSERT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""}));
    const auto row = onlyRow();
    const QString copy = decrypt(row->encryptPath());

    // Restore whose row can't be updated: the file is back and the copy stays.
    table->failWrites = true;
    EXPECT_EQ(EngineCalls::toggle(table, row, password),
              (Outcome{false, "update item of encrypt file fail.(had recovery)"}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
    EXPECT_TRUE(FileSystem::exists(copy));
    // The object follows the disk, where the file is back, while the stored row could not be
    // changed and still says hidden. The kept copy makes that stored state usable when the row is
    // read again.
    EXPECT_FALSE(row->state());
    EXPECT_TRUE(stored(0)->state());

    // Hiding again whose row can't be updated: the new copy goes, the file stays.
    (void)FileSystem::removeFile(copy);
    // The object says shown, so this toggle hides. Its old copy was just removed, which frees the
    // place named in the row, so the new copy goes there and its removal can be checked at the
    // same path.
    EXPECT_EQ(EngineCalls::toggle(table, row, password), (Outcome{false, "inser db fail"}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
    EXPECT_FALSE(FileSystem::exists(copy));
}

// A table that can't be asked whether a path is listed must not be taken to say "no".
TEST_F(HideFileTest, UnanswerableListedCheckRefusesBeforeCopying)
{
    ASSERT_TRUE(TestFiles::writeFile(user("f"), "one"));
    ASSERT_TRUE(QDir().mkpath(user("tree/sub")));
    ASSERT_TRUE(TestFiles::writeFile(user("tree/sub/g"), "two"));

    // From here on a search gives no answer. If that were taken for an empty result, a path that
    // is already listed could be hidden a second time.
    table->failQueries = true;
    EXPECT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{false, "inser db fail"}));
    EXPECT_EQ(EngineCalls::hideFolder(table, user("tree"), password), (Outcome{false, "inser db fail"}));
    EXPECT_FALSE(HideService::checkFile(table, QUrl::fromLocalFile(user("f")), password));
    EXPECT_FALSE(HideService::checkFolder(table, QUrl::fromLocalFile(user("tree")), password));
    EXPECT_EQ(TestFiles::readFile(user("f")), "one");
    EXPECT_EQ(TestFiles::readFile(user("tree/sub/g")), "two");
    // Not even an empty slot folder may be there, which shows that the refusal came before any
    // copying was prepared.
    EXPECT_TRUE(QDir(folder.library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A row written as shown (status false) must have its file at the origin.
TEST_F(HideFileTest, AddedAsShownKeepsTheFileAndCanBeHiddenLater)
{
    const QByteArray plain = TestFiles::randomBytes(9000, 6);
    ASSERT_TRUE(TestFiles::writeFile(user("f"), plain));
    FinishLog log;
    // The false asks for a row in the shown state, where the other calls pass true to have the
    // file hidden.
    HideService::hideNewFile(table, QUrl::fromLocalFile(user("f")), "", "Media", false, password, log.progress(),
                             log.finish());
    ASSERT_TRUE(log.first().ok);
    const auto row = onlyRow();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->state());
    EXPECT_EQ(row->label(), table->labelDigest("Media", password));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
    EXPECT_FALSE(FileSystem::exists(decrypt(row->encryptPath())));

    // From here the item behaves like one that was hidden and restored: the first toggle hides it
    // and the second brings it back.
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(user("f")));
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::readFile(user("f")) == plain);
}

TEST_F(HideFileTest, RestoreIntoAFolderThatIsGoneSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(user("sub")));
    ASSERT_TRUE(TestFiles::writeFile(user("sub/f"), "x"));
    ASSERT_EQ(EngineCalls::hide(table, user("sub/f"), password), (Outcome{true, ""}));
    // rmdir takes only an empty folder, so this also shows that the hide left nothing beside the
    // file.
    ASSERT_TRUE(QDir().rmdir(user("sub")));
    const auto row = onlyRow();
    // The restore doesn't make the folder again. It fails with a message of its own, and the row
    // and the copy stay as they were for a later try.
    EXPECT_EQ(EngineCalls::toggle(table, row, password), (Outcome{false, "origin folder gone"}));
    EXPECT_TRUE(row->state());
    EXPECT_TRUE(FileSystem::exists(decrypt(row->encryptPath())));
}

// A file with holes comes back with them: a restore needs no more room than the file took.
TEST_F(HideFileTest, ASparseFileComesBackSparse)
{
    // 64 MiB, or 67,108,864 bytes, of which only the first 5000 and the last 3000 hold data. All
    // between them is zeros.
    constexpr qsizetype size = qsizetype(64) << 20;
    const QByteArray head = TestFiles::randomBytes(5000, 7), tail = TestFiles::randomBytes(3000, 8);
    QByteArray plain(size, '\0');
    plain.replace(0, head.size(), head);
    plain.replace(size - tail.size(), tail.size(), tail);
    const QString origin = user("disk.img");
    // Written through pwrite at two offsets, because writing the whole of plain would store the
    // zeros and leave no hole.
    const int fd = ::open(QFile::encodeName(origin).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.constData(), std::size_t(head.size()), 0), head.size());
    // The tail starts at 67,108,864 - 3000 = 67,105,864. The range skipped before it is never
    // written, which is what makes the hole.
    ASSERT_EQ(::pwrite(fd, tail.constData(), std::size_t(tail.size()), off_t(size - tail.size())), tail.size());
    ::close(fd);
    // Gives the room taken on disk and not the length. st_blocks counts units of 512 bytes,
    // whatever block size the file system uses.
    auto allocated = [&] {
        struct stat st;
        return ::stat(QFile::encodeName(origin).constData(), &st) == 0 ? std::int64_t(st.st_blocks) * 512 : -1;
    };
    // The limit is 1 MiB, far below the 64 MiB length. It is checked before hiding, because on a
    // file system that keeps no holes the last check would fail without the restore being at
    // fault.
    ASSERT_LT(allocated(), 1 << 20) << "the file system keeps holes";

    ASSERT_EQ(EngineCalls::hide(table, origin, password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggle(table, onlyRow(), password), (Outcome{true, ""}));
    EXPECT_TRUE(TestFiles::readFile(origin) == plain);
    EXPECT_LT(allocated(), 1 << 20);
}

TEST_F(HideFileTest, NameThatIsNotUtf8IsRefused)
{
    // The bytes 0xff and 0xfe occur in no UTF-8 text. The file is made from raw bytes through
    // open, since a QString would be encoded on its way to the disk.
    const QByteArray name = QFile::encodeName(user()) + "/\xff\xfe.txt";
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(EngineCalls::hide(table, QFile::decodeName(name), password), (Outcome{false, "path not utf8"}));
    // Asks for the raw name, because the decoded one may not lead back to the same file.
    EXPECT_EQ(::access(name.constData(), F_OK), 0);
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());
}

TEST_F(HideFileTest, OpeningTheLibrarySweepsLeftoverTemporaryFiles)
{
    ASSERT_TRUE(QDir().mkpath(folder.library + "/42"));
    const QString tmp = QString(FileSystem::temporaryPrefix);
    // One leftover lies in the library itself and one in a slot folder, so the sweep has to look
    // at both levels.
    for (const QString& leftover : {"/" + tmp + "0123456789abcdef", "/42/" + tmp + "00000000000000ff"})
        ASSERT_TRUE(TestFiles::writeFile(folder.library + leftover, "partial"));
    ASSERT_TRUE(TestFiles::writeFile(folder.library + "/42/42", "kept"));
    // Opening a table on the library does the sweeping. The fixture's own table was opened before
    // these files existed and could not have removed them.
    const auto reopened = std::make_shared<HideTable>(folder.url(), folder.library);
    // The file in slot 42 has no temporary prefix and must outlive the sweep.
    EXPECT_EQ(TestFiles::listFiles(folder.library), QStringList{"42/42"});
}

// Several hides and restores at once while the list is read (run under ThreadSanitizer).
TEST_F(HideFileTest, ConcurrentHidesAndRestoresWhileTheListIsRead)
{
    constexpr int count = 6;
    std::vector<QByteArray> contents;
    for (int i = 0; i < count; ++i) {
        // Sizes run from 20,000 to 770,000 bytes, so the operations take different times, and each
        // file has its own contents, so a mix-up between them would show.
        contents.push_back(TestFiles::randomBytes(20'000 + i * 150'000, quint32(i)));
        ASSERT_TRUE(TestFiles::writeFile(user(QString::number(i)), contents.back()));
    }

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // Guards watched, which the test's thread fills while the reader copies it.
    std::mutex watchedMutex;
    QList<std::shared_ptr<DetailInfo>> watched; // the very rows the engine flips
    std::thread reader([&] {
        while (!done) {
            QList<std::shared_ptr<DetailInfo>> entries = table->getDatailInfo("All Files", password);
            {
                // The list is copied under the lock but its rows are read outside it. Holding the
                // lock longer would add nothing, since the engine changes the rows without taking
                // it.
                std::lock_guard lock(watchedMutex);
                entries += watched;
            }
            for (const auto& entry : entries) {
                if (entry->hideInfo)
                    (void)(entry->hideInfo->state() && entry->hideInfo->isShow()
                           && entry->hideInfo->encryptPath().isEmpty());
            }
            (void)table->tableData().size();
            ++reads;
        }
    });

    // Runs op for each index at the same time and waits for all of them. The async policy matters:
    // without it the calls may be put off until get and then run one after another.
    auto runAll = [&](const std::function<Outcome(int)>& op) {
        std::vector<std::future<Outcome>> results;
        for (int i = 0; i < count; ++i)
            results.push_back(std::async(std::launch::async, op, i));
        for (auto& result : results)
            EXPECT_EQ(result.get(), (Outcome{true, ""}));
    };
    runAll([&](int i) { return EngineCalls::hide(table, user(QString::number(i)), password); });
    const auto entries = table->getDatailInfo("All Files", password);
    ASSERT_EQ(entries.size(), std::size_t(count));
    std::set<qint64> ids;
    for (const auto& entry : entries)
        ids.insert(entry->id);
    // Each id is given out once and without a gap. Which file gets which id depends on timing, so
    // the ids are compared as a set.
    EXPECT_EQ(ids, (std::set<qint64>{0, 1, 2, 3, 4, 5}));
    {
        // Until now the reader saw only what it loaded itself; from here on it also reads the very
        // objects that are toggled below.
        std::lock_guard lock(watchedMutex);
        watched = entries;
    }
    // Restore, hide again, restore: every row object flipped three times while it is read.
    for (int pass = 0; pass < 3; ++pass)
        runAll([&](int i) { return EngineCalls::toggle(table, entries[i]->hideInfo, password); });

    // The reader loops until this is set, so it has to come before join.
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    // Three passes leave each item restored, so every file is back at its origin. They are
    // compared by name, because entries need not be in the order the files were made.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(TestFiles::readFile(user(QString::number(i))) == contents[i]) << i;
}

TEST_F(HideFileTest, FilesOfTheSupportFolderAreRefused)
{
    // Hiding these would take away what every hidden item needs to come back.
    ASSERT_TRUE(TestFiles::writeFile(user("mine"), "mine"));
    ASSERT_EQ(EngineCalls::hide(table, user("mine"), password), (Outcome{true, ""}));
    const auto row = onlyRow();
    ASSERT_TRUE(row);
    const QString store = folder.support + QStringLiteral("/HideInfo.plist");
    ASSERT_TRUE(TestFiles::writeFile(store, "store"));
    // Gives the store a second path that doesn't begin with the support folder's name.
    ASSERT_TRUE(QFile::link(folder.support, user("link")));

    // A file beside the database, the database itself, the copy of a hidden item, and the first
    // file again through a link. Comparing the path as text would let the last one through.
    for (const QString& path : {store, folder.database, decrypt(row->encryptPath()),
                                user("link") + QStringLiteral("/HideInfo.plist")}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = TestFiles::readFile(path);
        EXPECT_EQ(EngineCalls::hide(table, path, password), (Outcome{false, "file in support folder"}));
        EXPECT_TRUE(TestFiles::readFile(path) == before);
    }
    // The one row is that of the file hidden at the start, so no refusal added a row.
    EXPECT_EQ(EngineCalls::listedRows(table).size(), 1);
}

// Each copy is bound to its own row: a copy put in another item's place doesn't restore there.
TEST_F(HideFileTest, ACopyInAnotherItemsPlaceIsRefusedAndKept)
{
    for (const QString name : {"a", "b"})
        ASSERT_TRUE(TestFiles::writeFile(user(name), name.toUtf8().repeated(1000)));
    ASSERT_EQ(EngineCalls::hide(table, user("a"), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::hide(table, user("b"), password), (Outcome{true, ""}));
    const auto a = EngineCalls::rowOf(table, user("a"));
    const auto b = EngineCalls::rowOf(table, user("b"));
    const QString copyOfB = decrypt(b->encryptPath());
    const QByteArray ownCopy = TestFiles::readFile(copyOfB);
    // A sound copy made with the same password, so a restore that relied on the password alone
    // would accept it and write the contents of a to b.
    const QByteArray swapped = TestFiles::readFile(decrypt(a->encryptPath()));
    ASSERT_TRUE(TestFiles::writeFile(copyOfB, swapped));

    EXPECT_EQ(EngineCalls::toggle(table, b, password), (Outcome{false, "decrypt file fail"}));
    EXPECT_FALSE(FileSystem::exists(user("b")));
    EXPECT_TRUE(b->state());
    EXPECT_TRUE(stored(b->id())->state());
    // A copy that could not be restored is left byte for byte as it was, since removing it could
    // lose what it holds.
    EXPECT_TRUE(TestFiles::readFile(copyOfB) == swapped);

    // With its own copy back in place b restores through the same row object, so the refusal was
    // not lasting.
    ASSERT_TRUE(TestFiles::writeFile(copyOfB, ownCopy));
    ASSERT_EQ(EngineCalls::toggle(table, b, password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggle(table, a, password), (Outcome{true, ""}));
    EXPECT_EQ(TestFiles::readFile(user("b")), QByteArray("b").repeated(1000));
    EXPECT_EQ(TestFiles::readFile(user("a")), QByteArray("a").repeated(1000));
}

// A link put where a folder of the origin's path was leads a restore nowhere: the file is written
// only into the folder it was hidden from. A link that was in the path when it was hidden is fine.
TEST_F(HideFileTest, ARestoreNeverFollowsALinkPutInTheOriginsPath)
{
    ASSERT_TRUE(QDir().mkpath(user("Documents/sub")));
    ASSERT_TRUE(QDir().mkpath(user("elsewhere")));
    ASSERT_TRUE(QDir().mkpath(user("real")));
    // This link is in the path before the hide, unlike the one that later takes the place of
    // Documents/sub.
    ASSERT_TRUE(QFile::link(user("real"), user("through")));
    ASSERT_TRUE(TestFiles::writeFile(user("Documents/sub/a.txt"), "private"));
    ASSERT_TRUE(TestFiles::writeFile(user("through/b.txt"), "linked"));
    ASSERT_EQ(EngineCalls::hide(table, user("Documents/sub/a.txt"), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::hide(table, user("through/b.txt"), password), (Outcome{true, ""}));
    const auto row = EngineCalls::rowOf(table, user("Documents/sub/a.txt"));

    // Works because hiding a.txt left the folder empty. Its name is then free for the link.
    ASSERT_TRUE(QDir().rmdir(user("Documents/sub")));
    ASSERT_TRUE(QFile::link(user("elsewhere"), user("Documents/sub")));
    EXPECT_EQ(EngineCalls::toggle(table, row, password), (Outcome{false, "origin folder changed"}));
    EXPECT_EQ(TestFiles::listFiles(user("elsewhere")), QStringList());
    EXPECT_TRUE(row->state());
    EXPECT_TRUE(FileSystem::exists(decrypt(row->encryptPath())));

    // Removes the link itself and not the folder it leads to, so that a real folder can be made
    // under the same name.
    ASSERT_EQ(FileSystem::removeFile(user("Documents/sub")), 0);
    ASSERT_TRUE(QDir().mkdir(user("Documents/sub")));
    // A plain folder made anew under the old name is accepted, so the restore doesn't insist on
    // the very folder that was there at hiding.
    ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    EXPECT_EQ(TestFiles::readFile(user("Documents/sub/a.txt")), "private");
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::rowOf(table, user("through/b.txt")), password),
              (Outcome{true, ""}));
    // Read by its path without the link, which shows that the file went to the folder behind it.
    EXPECT_EQ(TestFiles::readFile(user("real/b.txt")), "linked");
}

// A row object read before its label was renamed, passed back to the engine, leaves the item
// filed under the new title.
TEST_F(HideFileTest, ARowReadBeforeARenameStaysUnderTheNewTitle)
{
    ASSERT_TRUE(TestFiles::writeFile(user("f"), "x"));
    ASSERT_EQ(EngineCalls::hide(table, user("f"), password, "Trips"), (Outcome{true, ""}));
    const auto loaded = table->getDatailInfo("Trips", password);
    ASSERT_EQ(loaded.size(), 1);
    // Held from before the rename, so this object still carries the old label when it is handed to
    // the engine below.
    const auto row = loaded.front()->hideInfo;
    ASSERT_TRUE(table->relabel("Trips", "Travel", password).ok);

    // One restore and one hide again, because each writes the row. Writing the old label back
    // would move the item to Trips.
    for (int toggle = 0; toggle < 2; ++toggle) {
        ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
        EXPECT_EQ(stored(row->id())->label(), filedUnder(*table, "Travel"));
        // The table's own data is checked besides the stored row, since a stale label could stay
        // in either.
        EXPECT_EQ(table->tableData().value(row->id())->label(), filedUnder(*table, "Travel"));
        EXPECT_EQ(table->getDatailInfo("Travel", password).size(), 1);
        EXPECT_TRUE(table->getDatailInfo("Trips", password).isEmpty());
    }
}

// An emptied database beside a library that holds copies is not a new, empty list: nothing could
// reach those copies again. The table says so and touches nothing.
TEST_F(HideFileTest, AnEmptiedDatabaseBesideCopiesIsNoNewList)
{
    ASSERT_TRUE(TestFiles::writeFile(user("f"), "kept"));
    ASSERT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""}));
    const QStringList copies = TestFiles::listFiles(folder.library);
    // Its connection goes with the table, which the hide's timer lets go of a moment after finish.
    const std::weak_ptr<HideTable> closing = table;
    // Drops the test's own reference, and the weak pointer then tells when the last one is gone.
    table.reset();
    // Waits at most 1000 times 10 ms, about ten seconds. The assertion after it turns running out
    // of time into a failure.
    for (int wait = 0; wait < 1000 && !closing.expired(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(closing.expired());
    // The table goes on the timer's thread, and its connection is closed (the database brought up
    // to date) once the journal files are gone.
    const auto journalsGone = [&] {
        return !QFileInfo::exists(folder.database + "-wal") && !QFileInfo::exists(folder.database + "-shm");
    };
    for (int wait = 0; wait < 1000 && !journalsGone(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(journalsGone());
    // Done only after the old connection has closed, since it could otherwise still write to the
    // file. SQLite takes a file of zero bytes for a valid empty database, so opening it gives no
    // error by itself.
    ASSERT_TRUE(TestFiles::writeFile(folder.database, ""));

    const auto emptied = std::make_shared<HideTable>(folder.url(), folder.library);
    EXPECT_EQ(emptied->state(), HideTable::State::ListMissing);
    EXPECT_EQ(emptied->stateMessage(), MessageKey::listMissing);
    EXPECT_NE(emptied->state(), HideTable::State::Working);
    EXPECT_TRUE(emptied->getDatailInfo("All Files", password).isEmpty());
    // Refuses writes as well: a first row would make the emptied database look like a list in use.
    EXPECT_FALSE(emptied->insert(*makeRow(0)).ok);
    ASSERT_TRUE(TestFiles::writeFile(user("g"), "new"));
    EXPECT_EQ(EngineCalls::hide(emptied, user("g"), password), (Outcome{false, "inser db fail"}));
    EXPECT_EQ(TestFiles::readFile(user("g")), "new");
    EXPECT_EQ(TestFiles::listFiles(folder.library), copies);
    // Not a byte was written to the emptied file, not even a journal mode.
    EXPECT_EQ(TestFiles::readFile(folder.database), QByteArray());
    for (const QString suffix : {"-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(folder.database + suffix)) << suffix.toStdString();
    // Opened for reading only, so that looking at the file can't create anything in it.
    SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READONLY);
    // sqlite_master lists the tables and indexes of a database, so 0 means that no schema was set
    // up.
    EXPECT_EQ(side.execAndGet("SELECT count(*) FROM sqlite_master").getInt(), 0);

    // A library whose copies all came back (empty slots) may start a new list.
    ASSERT_EQ(FileSystem::removeFile(folder.library + '/' + copies.front()), 0);
    // The database is still empty and the slot folder still there. Only the copy is gone, so it is
    // the copies that decide between a missing list and a new one.
    EXPECT_EQ(std::make_shared<HideTable>(folder.url(), folder.library)->state(), HideTable::State::Working);
}

// A copy must not land in a library folder whose name could vanish in a crash once the original
// is gone: a folder made again whose name can't be synced is given up, and the file stays.
TEST_F(HideFileTest, LibraryFolderMadeAgainIsGivenUpWhenItsNameCannotBeMadeDurable)
{
    ASSERT_TRUE(TestFiles::writeFile(user("f"), "kept"));
    // Forces the next hide to make the library folder again, which is when its name has to be made
    // durable.
    ASSERT_TRUE(QDir(folder.library).removeRecursively());
    // A new folder's name is made durable by opening its parent and syncing that, so an open that
    // fails there stops the sync.
    FaultInjection::failCallOn(FaultInjection::Call::Open, QFile::encodeName(FileSystem::parentPath(folder.library)), EIO);

    EXPECT_FALSE(EngineCalls::hide(table, user("f"), password).ok);
    EXPECT_EQ(TestFiles::readFile(user("f")), "kept");
    EXPECT_FALSE(QFileInfo::exists(folder.library)) << "the folder made for the copy goes again";
    // No row may stay either, as it would name a copy in a folder that is gone.
    EXPECT_TRUE(EngineCalls::listedRows(table).empty());

    // The next try has to open the parent folder again, so the fault is cleared first.
    FaultInjection::reset();
    EXPECT_EQ(EngineCalls::hide(table, user("f"), password), (Outcome{true, ""})) << "made and synced by the next try";
    EXPECT_FALSE(QFileInfo::exists(user("f")));
}

} // namespace
