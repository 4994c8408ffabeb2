#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"
#include "Service/ItemRemoval.h"

#include "Console.h"
#include "EngineCalls.h"
#include "EngineTest.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

using namespace Zovo;

namespace {

const QString recoveryFail = QStringLiteral("some file recovery error(some file had recovery)");
const QString hiddenFailed = QStringLiteral("removeHideItem: ") + recoveryFail;
const QString shownFailed = QStringLiteral("removeNoHideItem: ");
const QString work = QStringLiteral("Work");

Outcome removeShown(const std::shared_ptr<HideTable>& table, const QList<std::shared_ptr<DetailInfo>>& entries)
{
    const Result result = HideService::removeNoHideItem(table, entries);
    return {result.ok, result.message};
}

// A table that can refuse to take rows off the list while every other write goes through.
class RefusingTable : public HideTable {
public:
    using HideTable::HideTable;
    std::atomic<bool> refuseUnlisting{false};
    Result updateOrDelete(const HideTableRowInfo& row) override
    {
        if (refuseUnlisting && !row.isShow())
            return {false, "disk I/O error"};
        return HideTable::updateOrDelete(row);
    }
};

class ItemRemovalTest : public EngineTest<RefusingTable> {
protected:
    // Writes the file and hides it under the label; its bytes are kept for later checks.
    void hideFile(const QString& name, const QString& label = work)
    {
        const QString path = user(name);
        plain[path] = TestFiles::randomBytes(20'000 + 1000 * plain.size(), quint32(plain.size() + 1));
        ASSERT_TRUE(TestFiles::writeFile(path, plain[path]));
        ASSERT_EQ(EngineCalls::hide(table, path, password, label), (Outcome{true, ""}));
    }

    void hideTree(const QString& name, const QStringList& files, const QString& label = work)
    {
        const QString root = user(name);
        for (const QString& file : files) {
            const QString path = root + '/' + file;
            plain[path] = TestFiles::randomBytes(5000 + 100 * plain.size(), quint32(plain.size() + 1));
            write(root, {{file, plain[path]}});
        }
        ASSERT_EQ(EngineCalls::hideFolder(table, root, password, label), (Outcome{true, ""}));
    }

    // The row of a path as stored, listed or not.
    std::shared_ptr<HideTableRowInfo> rowOf(const QString& path) const { return EngineCalls::rowOf(table, path); }

    QList<std::shared_ptr<DetailInfo>> entries(const QString& label = work) const
    {
        return table->getDatailInfo(label, password);
    }

    std::shared_ptr<DetailInfo> fileEntry(const QString& path) const
    {
        for (const auto& entry : table->getDatailInfo(QStringLiteral("All Files"), password)) {
            if (!entry->isFolder && decrypt(entry->encryptOrigianPath) == path)
                return entry;
        }
        return nullptr;
    }

    // Restores or hides again one file the way the item page's switch does.
    void toggle(const QString& path)
    {
        const auto row = rowOf(path);
        ASSERT_TRUE(row);
        ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
    }

    // Runs a label's deletion as the application does, on this thread, and checks that it
    // finished exactly once, here, before returning.
    Outcome deleteLabel(const QString& label = work, const QString& pw = password)
    {
        FinishLog log;
        HideService::deleteLabelFiles(label, table, pw, log.progress(), log.finish());
        EXPECT_EQ(log.count(), 1) << "finish before returning";
        const FinishLog::Call call = log.first();
        EXPECT_EQ(call.thread, std::this_thread::get_id());
        EXPECT_EQ(log.countAfterSettling(), 1);
        EXPECT_FALSE(log.progressAfterFinish());
        return {call.ok, call.message};
    }

    // The file lies at its origin with its bytes, and its row is off the list and says shown.
    void expectBackAndUnlisted(const QString& path)
    {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(TestFiles::readFile(path) == plain.at(path));
        const auto row = rowOf(path);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->isShow());
        EXPECT_FALSE(row->state());
    }

    // The file is gone from its origin, its row listed and hidden, its copy in place and
    // restorable.
    void expectStillHidden(const QString& path)
    {
        SCOPED_TRACE(path.toStdString());
        const auto row = rowOf(path);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isShow());
        EXPECT_TRUE(row->state());
        EXPECT_TRUE(FileSystem::exists(decrypt(row->encryptPath())));
    }

    std::map<QString, QByteArray> plain;
};

// removeNoHideItem ---------------------------------------------------------------------------

TEST_F(ItemRemovalTest, NothingToRemoveSucceedsAndAMissingTableChangesNothing)
{
    hideFile("a");
    toggle(user("a"));
    const auto shown = entries();
    {
        Console console;
        EXPECT_EQ(removeShown(table, {}), (Outcome{true, ""}));
        EXPECT_TRUE(console.lines().isEmpty());
    }
    Console console;
    const Result result = HideService::removeNoHideItem(nullptr, shown);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(console.lines(), QStringList{"table Error"});
    EXPECT_TRUE(shown.front()->hideInfo->isShow());
    EXPECT_TRUE(rowOf(user("a"))->isShow());
}

TEST_F(ItemRemovalTest, ShownFilesGoOffTheListAndAHiddenOneAmongThemIsLeftAndCounted)
{
    for (const QString name : {"a", "b", "c"})
        hideFile(name);
    toggle(user("a"));
    toggle(user("c"));
    const QList<std::shared_ptr<DetailInfo>> selected{fileEntry(user("a")), fileEntry(user("b")),
                                                      fileEntry(user("c"))};

    Console console;
    const Result result = HideService::removeNoHideItem(table, selected);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(console.lines(), QStringList{"counting not right"});

    // The very objects passed say so, and so does the table.
    EXPECT_FALSE(selected[0]->hideInfo->isShow());
    EXPECT_FALSE(selected[2]->hideInfo->isShow());
    EXPECT_TRUE(selected[1]->hideInfo->isShow());
    for (const QString name : {"a", "c"}) {
        EXPECT_FALSE(rowOf(user(name))->isShow());
        EXPECT_TRUE(TestFiles::readFile(user(name)) == plain[user(name)]) << "a shown file stays where it is";
    }
    expectStillHidden(user("b"));

    // With the shown ones alone: success, nothing printed.
    hideFile("d");
    toggle(user("d"));
    Console quiet;
    EXPECT_EQ(removeShown(table, {fileEntry(user("d"))}), (Outcome{true, ""}));
    EXPECT_TRUE(quiet.lines().isEmpty());
}

TEST_F(ItemRemovalTest, AShownFolderKeepsItsHiddenFileListedAndHidden)
{
    hideTree("tree", {"a", "b", "c"});
    ASSERT_EQ(EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, user("tree"), password), password),
              (Outcome{true, ""}));
    auto entry = EngineCalls::folderEntry(table, user("tree"), password);
    ASSERT_EQ(entry->children.size(), 3);
    const QString hiddenPath = decrypt(entry->children[1]->hideInfo->originPath());
    toggle(hiddenPath); // one file hidden again on its own
    entry = EngineCalls::folderEntry(table, user("tree"), password);
    ASSERT_FALSE(entry->status);

    Console console;
    EXPECT_EQ(removeShown(table, {entry}), (Outcome{false, ""}));
    EXPECT_EQ(console.lines(), QStringList{"counting not right"});
    for (const qsizetype i : {0, 2}) {
        const QString path = decrypt(entry->children[i]->hideInfo->originPath());
        EXPECT_FALSE(rowOf(path)->isShow());
        EXPECT_TRUE(TestFiles::readFile(path) == plain[path]);
    }
    EXPECT_TRUE(entry->children[1]->hideInfo->isShow());
    expectStillHidden(hiddenPath);
    EXPECT_FALSE(FileSystem::exists(hiddenPath));
}

TEST_F(ItemRemovalTest, RowsThatCantGoOffTheListAreNotCounted)
{
    hideFile("a");
    toggle(user("a"));

    // The table refuses: the object is set back.
    auto entry = fileEntry(user("a"));
    table->refuseUnlisting = true;
    EXPECT_EQ(removeShown(table, {entry}), (Outcome{false, ""}));
    EXPECT_TRUE(entry->hideInfo->isShow());
    EXPECT_TRUE(rowOf(user("a"))->isShow());
    table->refuseUnlisting = false;

    // An entry built while the file was shown, handed in after it was hidden again: writing its
    // old row would take a hidden file off the list.
    toggle(user("a"));
    EXPECT_EQ(removeShown(table, {entry}), (Outcome{false, ""}));
    expectStillHidden(user("a"));

    // Entries without a row, and a folder entry without files.
    const auto noRow = makeEntry(7, false, false);
    const auto emptyFolder = makeEntry(-1, false, true);
    EXPECT_EQ(removeShown(table, {noRow}), (Outcome{false, ""}));
    EXPECT_EQ(removeShown(table, {emptyFolder}), (Outcome{false, ""}));
}

// Another writer of the file (a second table here, as another process would be) hid the file
// again after this table read its list: the row as committed decides, not this table's cache.
TEST_F(ItemRemovalTest, AHideByAnotherWriterSinceTheListWasReadIsNotTakenOff)
{
    hideFile("a");
    toggle(user("a"));
    const auto entry = fileEntry(user("a"));
    ASSERT_TRUE(entry);

    const auto other = std::make_shared<HideTable>(folder.url(), folder.library);
    ASSERT_EQ(EngineCalls::toggle(other, EngineCalls::rowOf(other, user("a")), password), (Outcome{true, ""}));
    ASSERT_FALSE(FileSystem::exists(user("a")));
    ASSERT_FALSE(table->tableData().value(entry->id)->state()) << "this table has not seen the hide";

    const auto folderEntry = makeEntry(-1, false, true);
    folderEntry->children = {entry};
    QList<Outcome> outcomes;
    {
        Console console;
        for (const auto& handed : {entry, folderEntry})
            outcomes << removeShown(table, {handed});
    }
    EXPECT_EQ(outcomes, QList<Outcome>({{false, ""}, {false, ""}}));
    EXPECT_TRUE(entry->hideInfo->isShow());
    expectStillHidden(user("a"));
}

// deleteLabelFiles ---------------------------------------------------------------------------

TEST_F(ItemRemovalTest, ALabelWithoutItemsFinishesAtOnce)
{
    hideFile("elsewhere", QStringLiteral("Documents"));
    EXPECT_EQ(deleteLabel(), (Outcome{true, ""}));
    expectStillHidden(user("elsewhere"));
}

TEST_F(ItemRemovalTest, ALabelWithShownItemsOnlyTakesThemOff)
{
    hideFile("a");
    hideTree("tree", {"x", "y"});
    toggle(user("a"));
    ASSERT_EQ(EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, user("tree"), password), password),
              (Outcome{true, ""}));

    EXPECT_EQ(deleteLabel(), (Outcome{true, ""}));
    for (const QString& path : {user("a"), user("tree/x"), user("tree/y")})
        expectBackAndUnlisted(path);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ItemRemovalTest, HiddenItemsAreRestoredThenTakenOffWithTheShownOnes)
{
    hideFile("shown");
    toggle(user("shown"));
    hideFile("hidden 1");
    hideFile("hidden 2");
    hideTree("tree", {"a", "sub/b", "sub/deeper/c"});
    hideFile("other label", QStringLiteral("Media"));
    // A tree's folders come back with it.
    ASSERT_FALSE(FileSystem::exists(user("tree")));

    FinishLog log;
    HideService::deleteLabelFiles(work, table, password, log.progress(), log.finish());
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.first().ok, true) << log.first().message.toStdString();

    for (const auto& [path, bytes] : plain) {
        if (path != user("other label"))
            expectBackAndUnlisted(path);
    }
    EXPECT_TRUE(entries().isEmpty());
    expectStillHidden(user("other label"));
    for (const float value : log.progressValues())
        EXPECT_TRUE(value >= 0 && value <= 1);
    // The restored files' copies went, as after any restore; the other label's stays.
    EXPECT_EQ(TestFiles::listFiles(folder.library).size(), 1);
}

TEST_F(ItemRemovalTest, AShownFolderWithAHiddenFileIsRestoredThenTakenOff)
{
    hideTree("tree", {"a", "b", "c"});
    ASSERT_EQ(EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, user("tree"), password), password),
              (Outcome{true, ""}));
    const auto entry = EngineCalls::folderEntry(table, user("tree"), password);
    toggle(decrypt(entry->children[2]->hideInfo->originPath()));

    EXPECT_EQ(deleteLabel(), (Outcome{true, ""}));
    for (const QString& path : {user("tree/a"), user("tree/b"), user("tree/c")})
        expectBackAndUnlisted(path);
}

TEST_F(ItemRemovalTest, AHiddenFileThatCantComeBackStaysListedAndHidden)
{
    hideFile("occupied");
    ASSERT_TRUE(TestFiles::writeFile(user("occupied"), "someone else's"));
    EXPECT_EQ(deleteLabel(), (Outcome{false, hiddenFailed}));
    expectStillHidden(user("occupied"));
    EXPECT_EQ(TestFiles::readFile(user("occupied")), "someone else's");

    // With a password that doesn't open its stored paths: nothing is touched.
    ASSERT_TRUE(QFile::remove(user("occupied")));
    EXPECT_EQ(deleteLabel(work, QStringLiteral("wrong")), (Outcome{false, hiddenFailed}));
    expectStillHidden(user("occupied"));
    EXPECT_FALSE(FileSystem::exists(user("occupied")));

    // The step itself refuses at once, on the calling thread.
    FinishLog log;
    ItemRemoval::removeHideItem(table, fileEntry(user("occupied")), QStringLiteral("wrong"), log.progress(),
                                log.finish());
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.first().message, recoveryFail);
    EXPECT_EQ(log.first().thread, std::this_thread::get_id());
}

TEST_F(ItemRemovalTest, AnEarlierFailureIsReportedThoughTheLastSucceeds)
{
    for (const QString name : {"a", "b", "c"})
        hideFile(name);
    ASSERT_TRUE(TestFiles::writeFile(user("a"), "taken"));

    EXPECT_EQ(deleteLabel(), (Outcome{false, hiddenFailed}));
    expectStillHidden(user("a"));
    expectBackAndUnlisted(user("b"));
    expectBackAndUnlisted(user("c"));
    EXPECT_EQ(entries().size(), 1);
}

// The files that came back stay back and say so; only the blocked one stays hidden, and the tree
// goes once the blocker is gone.
TEST_F(ItemRemovalTest, AHiddenFolderWithABlockedFileComesBackInPartAndGoesOnceFreed)
{
    hideTree("tree", {"a", "b", "c"});
    const auto entry = EngineCalls::folderEntry(table, user("tree"), password);
    ASSERT_EQ(entry->children.size(), 3);
    QStringList paths;
    for (const auto& child : entry->children)
        paths << decrypt(child->hideInfo->originPath());
    ASSERT_TRUE(QDir().mkpath(user("tree")));
    ASSERT_TRUE(TestFiles::writeFile(paths[1], "blocker"));

    EXPECT_EQ(deleteLabel(), (Outcome{false, hiddenFailed}));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const auto row = rowOf(path);
        const bool blocked = path == paths[1];
        EXPECT_TRUE(row->isShow());
        EXPECT_EQ(row->state(), blocked);
        EXPECT_EQ(FileSystem::exists(decrypt(row->encryptPath())), blocked) << "the copy stays while hidden";
    }
    EXPECT_TRUE(TestFiles::readFile(paths[0]) == plain[paths[0]]);
    EXPECT_TRUE(TestFiles::readFile(paths[2]) == plain[paths[2]]);
    EXPECT_EQ(TestFiles::readFile(paths[1]), "blocker");

    ASSERT_EQ(FileSystem::removeFile(paths[1]), 0);
    EXPECT_EQ(deleteLabel(), (Outcome{true, ""}));
    for (const QString& path : paths)
        expectBackAndUnlisted(path);
}

TEST_F(ItemRemovalTest, ARefusedWriteIsAFailureAndTheItemStaysListed)
{
    hideFile("hidden");
    table->refuseUnlisting = true;
    EXPECT_EQ(deleteLabel(), (Outcome{false, hiddenFailed}));
    // Restored, so its row says shown; still listed, to be taken off later.
    EXPECT_TRUE(TestFiles::readFile(user("hidden")) == plain[user("hidden")]);
    EXPECT_TRUE(rowOf(user("hidden"))->isShow());
    EXPECT_FALSE(rowOf(user("hidden"))->state());

    // The shown part's failure names its own step, whatever the hidden ones did.
    hideFile("hidden 2");
    EXPECT_EQ(deleteLabel(), (Outcome{false, shownFailed}));
    EXPECT_TRUE(TestFiles::readFile(user("hidden 2")) == plain[user("hidden 2")]);
    // Both are shown now: a label with shown items only gives the shown part's result as it is.
    EXPECT_EQ(deleteLabel(), (Outcome{false, ""}));
    EXPECT_EQ(entries().size(), 2);
    table->refuseUnlisting = false;
    EXPECT_EQ(deleteLabel(), (Outcome{true, ""}));
    expectBackAndUnlisted(user("hidden"));
    expectBackAndUnlisted(user("hidden 2"));
}

TEST_F(ItemRemovalTest, AFolderEntryWithoutFilesFinishesOnce)
{
    const auto emptyFolder = makeEntry(-1, true, true);
    FinishLog log;
    ItemRemoval::removeHideItem(table, emptyFolder, password, log.progress(), log.finish());
    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.first().ok);
}

TEST_F(ItemRemovalTest, ADeletionOnAWorkerRacesAReaderCleanly)
{
    for (const QString name : {"a", "b", "c"})
        hideFile(name);
    hideTree("tree", {"x", "y", "z"});
    hideFile("shown");
    toggle(user("shown"));

    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            for (const auto& entry : table->getDatailInfo(work, password)) {
                if (entry->hideInfo)
                    (void)(entry->hideInfo->state() && entry->hideInfo->isShow());
                for (const auto& child : entry->children)
                    (void)(child->hideInfo->state() || child->hideInfo->isShow());
            }
        }
    });
    FinishLog log;
    std::thread worker([&] { HideService::deleteLabelFiles(work, table, password, log.progress(), log.finish()); });
    worker.join();
    done = true;
    reader.join();

    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.first().ok) << log.first().message.toStdString();
    for (const auto& [path, bytes] : plain)
        expectBackAndUnlisted(path);
}

// getFolderSize ------------------------------------------------------------------------------

TEST_F(ItemRemovalTest, FolderSizeCountsRegularFilesBelowIt)
{
    write(user("f"), {{"ten", QByteArray(10, 'x')}, {"sub/twenty", QByteArray(20, 'y')}, {".h/.dot", "12345"}});
    ASSERT_TRUE(QDir().mkpath(user("empty")));
    ASSERT_TRUE(TestFiles::writeFile(user("file"), QByteArray(99, 'z')));
    ASSERT_EQ(::symlink(QFile::encodeName(user("file")).constData(), QFile::encodeName(user("f/link")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(user("f")).constData(), QFile::encodeName(user("f/sub/loop")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(user("f/fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(user("f")).constData(), QFile::encodeName(user("to f")).constData()), 0);

    const struct {
        const char* name;
        QString path;
        qint64 size;
    } cases[] = {
        {"a file", user("file"), 0},
        {"a missing path", user("missing"), 0},
        {"an empty folder", user("empty"), 0},
        {"files at every depth, hidden ones too; no links, no FIFO", user("f"), 35},
        {"a link to a folder", user("to f"), 35},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HideService::getFolderSize(QUrl::fromLocalFile(c.path)), c.size) << c.name;
    EXPECT_EQ(HideService::getFolderSize(QUrl(QStringLiteral("https://example.org/"))), 0);

    // A folder that can't be read adds nothing and stops nothing (root reads it anyway: the
    // file layer's seam says no for it).
    write(user("f"), {{"locked/inside", QByteArray(1000, 'l')}});
    ASSERT_EQ(::chmod(QFile::encodeName(user("f/locked")).constData(), 0), 0);
    FaultInjection::failCallOn(FaultInjection::Call::ListDir, QFile::encodeName(user("f/locked")), EACCES);
    EXPECT_EQ(HideService::getFolderSize(QUrl::fromLocalFile(user("f"))), 35);
    FaultInjection::reset();
    ASSERT_EQ(::chmod(QFile::encodeName(user("f/locked")).constData(), 0700), 0);
    EXPECT_EQ(HideService::getFolderSize(QUrl::fromLocalFile(user("f"))), 1035);
}

} // namespace
