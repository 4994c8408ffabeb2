/*
 * Runs HideTable against real SQLite files in a temporary folder, and checks each outcome in up to
 * three places: what a query returns, what the table's cache holds, and what a second SQLite
 * connection sees in the file. That second connection also plays the outsider that holds a write
 * lock, drops the table or adds triggers. Writes are judged by their Result and by whether query
 * and cache still agree afterwards. Later tests give the table unusable files and folders, then
 * check how rows become display entries. Labels go through digests that depend on the password set
 * in the fixture, so rows meant to be found by label are built with filedUnder.
 */
#include "Model/HideTable.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"

#include "AsPlainUser.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

using namespace Zovo;

namespace {

using Details = QList<std::shared_ptr<DetailInfo>>;

// The permission bits; where the file layer knows no modes, the ones a private file or folder has.
int mode(const QString& path)
{
#ifdef Q_OS_UNIX
    // The mask drops the file type bits and keeps the permission bits, so a private file compares
    // equal to plain 0600. A path without an identity gives -1, which no mode can equal, so a
    // missing file fails the check.
    const auto identity = FileSystem::identity(path);
    return identity ? int(identity->mode & 07777) : -1;
#else
    // An existing file gives 0600 and a folder 0600 | 0100 = 0700, so the same expectations hold
    // on either kind of platform. A missing path still gives -1.
    return QFileInfo::exists(path) ? 0600 | (QFileInfo(path).isDir() ? 0100 : 0) : -1;
#endif
}

// Compares value by value with EXPECT, so one run reports each field that differs instead of
// stopping at the first. hashValue has no column in the stored table, yet it has to agree too for
// rows that were built separately.
void expectSameFields(const HideTableRowInfo& a, const HideTableRowInfo& b)
{
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.fileID(), b.fileID());
    EXPECT_EQ(a.originPath(), b.originPath());
    EXPECT_EQ(a.encryptPath(), b.encryptPath());
    EXPECT_EQ(a.title(), b.title());
    EXPECT_EQ(a.type(), b.type());
    EXPECT_EQ(a.label(), b.label());
    EXPECT_EQ(a.state(), b.state());
    EXPECT_EQ(a.folderPath(), b.folderPath());
    EXPECT_EQ(a.rootFolderPath(), b.rootFolderPath());
    EXPECT_EQ(a.isShow(), b.isShow());
    EXPECT_EQ(a.MD5(), b.MD5());
    EXPECT_EQ(a.folderMD5(), b.folderMD5());
    EXPECT_EQ(a.hashValue(), b.hashValue());
}

// Keeps the list's order. An entry that stands for a folder has no row of its own and carries id
// -1, so {1, -1} reads as file row 1 followed by one folder.
QList<qint64> ids(const Details& entries)
{
    QList<qint64> result;
    for (const auto& entry : entries)
        result << entry->id;
    return result;
}

// A table that shows its connection, whose own setting tells synced commits from unsynced ones.
class ConnectionShown : public HideTable {
public:
    using HideTable::HideTable;
    using HideTable::db;
};

// GoogleTest builds a new fixture for each test, so each starts with its own empty support folder.
// The password is set through a static call and would outlive the fixture, which is why it is set
// before and cleared after each test.
class HideTableTest : public ::testing::Test {
protected:
    // Labels are found by digests keyed by the data password, as after an unlock.
    void SetUp() override { HideService::setPassword(QStringLiteral("data password")); }
    void TearDown() override { HideService::setPassword(QString()); }

    // Makes a new table object over the same two paths each time. Tests call it again to see what
    // reached the file, since a new object has to fill its cache from there.
    std::unique_ptr<HideTable> open() { return std::make_unique<HideTable>(folder.url(), folder.library); }

    // ASSERT_TRUE returns from this helper and not from the test that called it: after a failed
    // insert the remaining rows are skipped, but the test itself goes on with a partly filled
    // table.
    void insertAll(HideTable& table, const QList<std::shared_ptr<HideTableRowInfo>>& rows)
    {
        for (const auto& row : rows)
            ASSERT_TRUE(table.insert(*row).ok) << row->id();
    }

    // Being a member, it outlives the tables and side connections that tests keep as local
    // variables, so those are closed before the folder goes away.
    TempSupportFolder folder;
};

// Starts from a folder without a database and checks what opening alone creates, then what the
// first write adds.
TEST_F(HideTableTest, FirstStartCreatesPrivateFileTableAndLibraryFolder)
{
    const auto table = open();
    ASSERT_EQ(table->state(), HideTable::State::Working);
    EXPECT_EQ(table->table(), "Zovo");
    EXPECT_TRUE(table->tableData().isEmpty());
    EXPECT_EQ(table->nextId(), 0);

    EXPECT_EQ(mode(folder.database), 0600);
    EXPECT_TRUE(QFileInfo(folder.library).isDir());
    EXPECT_EQ(mode(folder.library), 0700);

    // The journal mode is kept in the database file, so a second connection reports "wal" as well.
    // Reading it here shows that the mode was stored and not just set on the table's own
    // connection.
    SQLite::Database side(folder.database.toStdString());
    EXPECT_EQ(side.execAndGet("PRAGMA journal_mode").getString(), "wal");
    QStringList columns;
    // Of each result row, column 1 is the name, 2 the declared type, 3 the NOT NULL flag and 5 the
    // place in the primary key. "id INTEGER 1 1" is therefore a required column that is the key,
    // and the others end in 0.
    SQLite::Statement info(side, "PRAGMA table_info(Zovo)");
    while (info.executeStep()) {
        columns << QString::fromStdString(info.getColumn(1).getString() + " " + info.getColumn(2).getString() + " "
                                          + std::to_string(info.getColumn(3).getInt()) + " "
                                          + std::to_string(info.getColumn(5).getInt()));
    }
    // The order counts as much as the names: the tests below insert rows with VALUES and no column
    // list, so moving a column would put their values in the wrong fields.
    EXPECT_EQ(columns, QStringList({"id INTEGER 1 1", "fileID TEXT 1 0", "originPath TEXT 1 0",
                                    "encryptPath TEXT 1 0", "title TEXT 1 0", "type TEXT 1 0", "label TEXT 1 0",
                                    "state INTEGER 1 0", "rootFolderPath TEXT 1 0", "folderPath TEXT 1 0",
                                    "isShow INTEGER 1 0", "MD5 TEXT 1 0", "folderMD5 TEXT 1 0"}));

    // The WAL files take the database's mode.
    ASSERT_TRUE(table->insert(*makeRow(0)).ok);
    // Checked while the table is still open, because SQLite removes the log when the last
    // connection closes cleanly.
    const QString wal = folder.database + "-wal";
    ASSERT_TRUE(QFileInfo::exists(wal));
    EXPECT_EQ(mode(wal), 0600);
}

// Follows one row through insert, query, cache and a second table object, and checks that none of
// them hands out another's object.
TEST_F(HideTableTest, EveryFieldRoundTrips)
{
    const auto table = open();
    // The text values all differ and the two booleans are opposite, so two swapped columns would
    // show. The quote in the label and the letters outside ASCII test binding and encoding.
    const auto original = std::make_shared<HideTableRowInfo>(
        0, "-1234567890", "b3JpZ2lu", "ZW5jcnlwdA==", "dGl0bGU=", "Folder", "Trip 'photos'", true, "cm9vdA==",
        "Zm9sZGVy", false, "bWQ1", QString::fromUtf8("f\u00e9ld\u00ebr"));
    const Result result = table->insert(*original);
    EXPECT_TRUE(result.ok);
    // "Empty" is also the message of some failures, such as a write without a connection, so
    // callers have to look at ok and not at the text to tell success.
    EXPECT_EQ(result.message, "Empty");
    EXPECT_EQ(table->nextId(), 1);

    const auto first = findRow(*table, 0);
    ASSERT_TRUE(first);
    expectSameFields(*first, *original);
    ASSERT_TRUE(table->tableData().contains(0));
    expectSameFields(*table->tableData().value(0), *original);

    // Every query makes new objects; the cache holds its own.
    const auto second = findRow(*table, 0);
    // The addresses differ here while == holds below, so the operator used for two row pointers
    // compares the rows and not, as std::shared_ptr's own does, the addresses.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), table->tableData().value(0).get());
    EXPECT_NE(original.get(), table->tableData().value(0).get());
    EXPECT_TRUE(first == second);

    // A second object on the same file reads it back through its cache, the folder URL with a final "/".
    HideTable reopened(QUrl::fromLocalFile(folder.support + "/"), folder.library);
    ASSERT_TRUE(reopened.tableData().contains(0));
    expectSameFields(*reopened.tableData().value(0), *original);
}

TEST_F(HideTableTest, HandWrittenBooleansAndGapsAreReadSafely)
{
    // The returned object is dropped at once: this call is there to create the table, and its
    // connection is closed before the side connection writes.
    open();
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        // An INTEGER column accepts 2 for a boolean. Whatever is not 0 has to read as true; a
        // comparison with 1 would hide this row and turn its state around.
        side.exec("INSERT INTO Zovo VALUES (0, '', '', '', '', '', 'Media', 2, '', '', 2, '', '')");
        side.exec("INSERT INTO Zovo VALUES (5, '', '', '', '', '', 'Media', 0, '', '', 0, '', '')");
    }
    // Opened after the hand-written inserts, so that the cache is loaded with them. The next id is
    // then the highest plus one: 5 + 1 = 6, and 7 once row 6 is in.
    const auto table = open();
    const auto data = table->tableData();
    ASSERT_EQ(data.keys(), QList<qint64>({0, 5}));
    EXPECT_TRUE(data.value(0)->state());
    EXPECT_TRUE(data.value(0)->isShow());
    EXPECT_FALSE(data.value(5)->isShow());
    // Two rows, but id 2 would not be the next free one.
    EXPECT_EQ(table->nextId(), 6);
    EXPECT_TRUE(table->insert(*makeRow(table->nextId())).ok);
    EXPECT_EQ(table->nextId(), 7);
}

TEST_F(HideTableTest, FailedOrEmptyWritesChangeNothing)
{
    const auto table = open();
    const auto stored = makeRow(0, "Media");
    ASSERT_TRUE(table->insert(*stored).ok);

    // Has the id of the stored row but another label, folder, state and isShow, so an insert that
    // replaced the row or touched the cache would show in the comparisons below.
    const auto duplicate = makeRow(0, "Other", "folder", false, false);
    const Result refused = table->insert(*duplicate);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains("constraint", Qt::CaseInsensitive)) << refused.message.toStdString();
    // 19 is SQLite's result code for a broken constraint. The message carries the error text, the
    // code and the statement, in that order.
    EXPECT_TRUE(refused.message.contains(", 19, INSERT INTO")) << refused.message.toStdString();
    expectSameFields(*findRow(*table, 0), *stored);
    EXPECT_EQ(table->tableData().size(), 1);
    expectSameFields(*table->tableData().value(0), *stored);

    // An UPDATE that matches no row is no error in SQL, so the result is ok. The cache must follow
    // the file here: adding row 7 to it would show a row that is not stored.
    const Result missing = table->updateOrDelete(*makeRow(7, "Other"));
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.message, "Empty");
    EXPECT_EQ(table->searchKey(selectRows(QString())).size(), 1);
    EXPECT_EQ(table->tableData().keys(), QList<qint64>({0}));
    expectSameFields(*findRow(*table, 0), *stored);
}

TEST_F(HideTableTest, ALockHeldElsewhereFailsTheWriteAndKeepsTheCache)
{
    const auto table = open();
    ASSERT_TRUE(table->insert(*makeRow(0)).ok);
    SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. In WAL mode there
    // is one writer at a time while readers carry on, hence the failed insert and the working list
    // below.
    side.exec("BEGIN IMMEDIATE");

    const Result locked = table->insert(*makeRow(1));
    EXPECT_FALSE(locked.ok);
    EXPECT_TRUE(locked.message.contains("locked")) << locked.message.toStdString();
    EXPECT_EQ(table->tableData().keys(), QList<qint64>({0}));
    EXPECT_EQ(table->getDatailInfo("All Files", "").size(), 1); // readers are not blocked

    side.exec("ROLLBACK");
    EXPECT_TRUE(table->insert(*makeRow(1)).ok);
}

// Deferred writes commit without a sync; every other write on the connection still syncs, and a
// flush puts all of them into the database file itself.
TEST_F(HideTableTest, DeferredWritesLeaveSyncedCommitsAndAreFlushedIntoTheFile)
{
    const auto table = std::make_unique<ConnectionShown>(folder.url(), folder.library);
    // The setting belongs to a connection, so it has to be read through the table's own; a side
    // connection would report its own value. 2 stands for FULL, which syncs the log at each
    // commit.
    auto synchronous = [&] { return table->db()->execAndGet("PRAGMA synchronous").getInt(); };
    ASSERT_EQ(synchronous(), 2);
    ASSERT_TRUE(table->insertDeferred(*makeRow(0)).ok);
    EXPECT_EQ(synchronous(), 2);
    const auto row = makeRow(0);
    row->setState(false);
    ASSERT_TRUE(table->updateDeferred(*row).ok);
    EXPECT_FALSE(table->tableData().value(0)->state());

    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("BEGIN IMMEDIATE");
        // The write fails while the lock is held elsewhere. The sync level has to be put back on
        // this path too, or later ordinary writes would commit without a sync.
        EXPECT_FALSE(table->insertDeferred(*makeRow(1)).ok);
        EXPECT_EQ(synchronous(), 2) << "also after a failed write";
        side.exec("ROLLBACK");
    }

    ASSERT_TRUE(table->flush().ok);
    // The database file alone, without its log, holds the rows.
    const QString alone = folder.dir.filePath("alone.sqlite3");
    // In WAL mode a commit stays in the log until a checkpoint moves it into the database file.
    // Copying that file without its log shows whether flush did so.
    ASSERT_TRUE(QFile::copy(folder.database, alone));
    SQLite::Database copy(alone.toStdString(), SQLite::OPEN_READONLY);
    // The insert stored state 1 and the update 0, so asking for state = 0 proves that both
    // deferred writes reached the file; the insert alone would count 0.
    EXPECT_EQ(copy.execAndGet("SELECT COUNT(*) FROM Zovo WHERE id = 0 AND state = 0").getInt(), 1);
}

// An update writes what a row changes after its insert and leaves the rest as stored, so that an
// object read before (a label renamed since, say) can't put old values back.
TEST_F(HideTableTest, UpdateRewritesWhatTheRowChangesWithItsId)
{
    const auto table = open();
    ASSERT_TRUE(table->insert(*makeRow(0)).ok);
    ASSERT_TRUE(table->insert(*makeRow(1)).ok);

    const auto row = findRow(*table, 1);
    row->setState(false);
    row->setIsShow(false);
    row->setEncryptPath("moved");
    EXPECT_TRUE(table->updateOrDelete(*row).ok);
    expectSameFields(*findRow(*table, 1), *row);
    expectSameFields(*table->tableData().value(1), *row);
    expectSameFields(*findRow(*table, 0), *makeRow(0));

    const auto stale = findRow(*table, 1);
    // The list holds pointers to the setters of the nine text fields an update must leave alone. A
    // new field of that kind belongs here, or its being overwritten would go unnoticed.
    for (const auto& set : {&HideTableRowInfo::setFileID, &HideTableRowInfo::setOriginPath, &HideTableRowInfo::setTitle,
                            &HideTableRowInfo::setType, &HideTableRowInfo::setLabel,
                            &HideTableRowInfo::setRootFolderPath, &HideTableRowInfo::setFolderPath,
                            &HideTableRowInfo::setMD5, &HideTableRowInfo::setFolderMD5})
        (stale.get()->*set)(QStringLiteral("stale"));
    stale->setState(true);
    EXPECT_TRUE(table->updateDeferred(*stale).ok);
    // Of all that was changed on the stale object, the state alone is expected to arrive, so the
    // same change turns the earlier row into the expected result.
    row->setState(true);
    expectSameFields(*findRow(*table, 1), *row);
    expectSameFields(*table->tableData().value(1), *row);
}

// A list of rows goes in as single writes would, all in one transaction, on a connection that
// syncs every commit; updates merge as updateOrDelete does, in list order.
TEST_F(HideTableTest, RowListsAreWrittenAsSingleWritesWould)
{
    const auto table = std::make_unique<ConnectionShown>(folder.url(), folder.library);
    const HideTable::Rows rows = {makeRow(0), makeRow(1, "Documents", "F"), makeRow(2, "Documents", "F"), makeRow(3)};
    const Result inserted = table->insertRows(rows);
    EXPECT_TRUE(inserted.ok);
    EXPECT_EQ(inserted.message, "Empty");
    EXPECT_EQ(table->db()->execAndGet("PRAGMA synchronous").getInt(), 2);
    EXPECT_EQ(table->nextId(), 4);
    for (const auto& row : rows) {
        expectSameFields(*findRow(*table, row->id()), *row);
        expectSameFields(*table->tableData().value(row->id()), *row);
        // The cache must keep its own copy: if it shared the caller's object, a later setter call
        // would change the cache without any write.
        EXPECT_NE(table->tableData().value(row->id()).get(), row.get());
    }

    const auto hidden = findRow(*table, 1);
    hidden->setState(false);
    const auto stale = findRow(*table, 2);
    stale->setLabel("stale");
    stale->setEncryptPath("moved");
    const auto unlisted = findRow(*table, 1);
    unlisted->setIsShow(false);
    // Row 1 is listed twice, each time from an object read before the update. The first sets state
    // to false, the second still has true but isShow false. The second wins as a whole, so row 1
    // ends with state true and isShow false.
    const Result updated = table->updateRows({hidden, stale, makeRow(9), unlisted});
    EXPECT_TRUE(updated.ok);
    EXPECT_EQ(updated.message, "Empty");
    // The later entry for row 1 wins, the missing id changes nothing, and row 2 keeps its label.
    expectSameFields(*findRow(*table, 1), *unlisted);
    expectSameFields(*table->tableData().value(1), *unlisted);
    stale->setLabel("Documents");
    expectSameFields(*findRow(*table, 2), *stale);
    expectSameFields(*table->tableData().value(2), *stale);
    EXPECT_FALSE(findRow(*table, 9));
    EXPECT_EQ(table->tableData().keys(), QList<qint64>({0, 1, 2, 3}));

    // An empty list is a success with nothing to do, unlike a list with a null row, which fails.
    EXPECT_TRUE(table->insertRows({}).ok);
    EXPECT_TRUE(table->updateRows({}).ok);
    EXPECT_EQ(table->searchKey(selectRows(QString())).size(), 4);
}

// A failure at any row of a list leaves the table and the cache as they were, and the next write
// goes through.
TEST_F(HideTableTest, RowListsAreWrittenWholeOrNotAtAll)
{
    const auto table = open();
    ASSERT_TRUE(table->insertRows({makeRow(0), makeRow(1), makeRow(2), makeRow(3)}).ok);
    {
        // Triggers are stored in the database, so those made here also fire for the table's
        // connection. RAISE(ABORT) undoes its own statement but leaves the transaction open, so
        // the rows written before it disappear only if the table rolls back.
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("CREATE TRIGGER refuseInsert BEFORE INSERT ON Zovo WHEN NEW.id = 12"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        side.exec("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON Zovo WHEN NEW.id = 2"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Differs from the stored row in its state, so an update that was applied halfway would show
    // in the lists compared below.
    const auto hiddenRow = [](qint64 id) {
        auto row = makeRow(id);
        row->setState(false);
        return row;
    };
    auto stored = [&] {
        QStringList rows;
        for (const auto& row : table->searchKey(selectRows(QString())))
            rows << QStringLiteral("%1 %2 %3").arg(row->id()).arg(row->state()).arg(row->encryptPath());
        return rows;
    };
    // Formats the cache just as stored() formats the query result, so the two can be compared with
    // each other as well as with the state before.
    auto cached = [&] {
        QStringList rows;
        for (const auto& row : table->tableData())
            rows << QStringLiteral("%1 %2 %3").arg(row->id()).arg(row->state()).arg(row->encryptPath());
        return rows;
    };
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 4);
    ASSERT_EQ(cached(), before);

    // message is a part the failure text has to contain. readyToCommit stays empty unless given,
    // which means that nothing is asked before the commit.
    struct Case {
        const char* what;
        bool isInsert;
        HideTable::Rows rows;
        const char* message;
        HideTable::Gate readyToCommit = {};
    };
    const auto heldBack = [] { return false; };
    // The cases share one table that is not reset between them. Five of them insert row 10 first,
    // so a row left behind by one would also disturb the next. In each, the rows before the
    // failing one are valid by themselves.
    const QList<Case> cases = {
        {"a stored id last", true, {makeRow(10), makeRow(11), makeRow(0)}, ", 19, INSERT INTO"},
        {"the same id twice", true, {makeRow(10), makeRow(11), makeRow(10)}, ", 19, INSERT INTO"},
        {"an insert refused midway", true, {makeRow(10), makeRow(12), makeRow(13)}, "refused"},
        {"an update refused midway", false, {hiddenRow(0), hiddenRow(1), hiddenRow(2), hiddenRow(3)}, "refused"},
        {"a null row", true, {makeRow(10), nullptr}, "Empty"},
        {"a null row to update", false, {hiddenRow(0), nullptr}, "Empty"},
        {"one insert held back before its commit", true, {makeRow(10)}, "not durable", heldBack},
        {"updates held back before their commit", false, {hiddenRow(0), hiddenRow(1)}, "not durable", heldBack},
    };
    for (const Case& c : cases) {
        const Result result = c.isInsert ? table->insertRows(c.rows, c.readyToCommit)
                                         : table->updateRows(c.rows, c.readyToCommit);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.contains(c.message)) << c.what << ": " << result.message.toStdString();
        EXPECT_EQ(stored(), before) << c.what;
        EXPECT_EQ(cached(), before) << c.what;
    }

    // A lock held elsewhere fails the whole list; once it is gone, the same list goes in.
    const HideTable::Rows later = {makeRow(4), makeRow(5)};
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("BEGIN IMMEDIATE");
        const Result locked = table->insertRows(later);
        EXPECT_FALSE(locked.ok);
        EXPECT_TRUE(locked.message.contains("locked")) << locked.message.toStdString();
        EXPECT_EQ(stored(), before);
        side.exec("ROLLBACK");
    }
    // Asked once every row is bound, before anything of them can be seen or survive a crash.
    int asked = 0;
    // The gate looks through its own connection, which can't see uncommitted rows. It must count
    // 4, rows 0 to 3; had rows 4 and 5 been committed already, it would count 6, answer false and
    // fail the write.
    const Result gated = table->insertRows(later, [&] {
        ++asked;
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READONLY);
        return side.execAndGet("SELECT count(*) FROM Zovo").getInt() == 4;
    });
    EXPECT_TRUE(gated.ok) << gated.message.toStdString();
    EXPECT_EQ(asked, 1);
    // The triggers are still there, so these writes keep away from updating row 2 and inserting
    // row 12. They show that no transaction was left open by the failures.
    EXPECT_TRUE(table->updateRows({hiddenRow(0), hiddenRow(1)}).ok);
    EXPECT_TRUE(table->insert(*makeRow(6)).ok);
    EXPECT_EQ(table->tableData().keys(), QList<qint64>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(findRow(*table, 0)->state());
    EXPECT_EQ(cached(), stored());

    HideTable unconnected(QUrl(), folder.library);
    for (const Result& result : {unconnected.insertRows(later), unconnected.updateRows(later)}) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "Empty");
    }
}

TEST_F(HideTableTest, OutsideTextIsMatchedLiterally)
{
    const auto table = open();
    // Put into the SQL text, the quote would end the literal after "a" and the rest would run as a
    // statement. As a bound value it is plain text.
    const QString hostile = "a'; DROP TABLE Zovo;--";
    const auto row = std::make_shared<HideTableRowInfo>(0, "1", "o", "e", "t", "", filedUnder(*table, hostile), true,
                                                        "", "", true, hostile, "");
    ASSERT_TRUE(table->insert(*row).ok);
    // A row filed under "a", the part before the quote: a label cut off there would find row 1
    // instead of row 0.
    ASSERT_TRUE(table->insert(*makeRow(1, filedUnder(*table, "a"))).ok);

    EXPECT_EQ(ids(table->getDatailInfo(hostile, "pw")), QList<qint64>({0}));
    const auto byDigest = table->searchKey(selectRows("MD5 = ? AND isShow = 1"), {hostile});
    ASSERT_EQ(byDigest.size(), 1);
    EXPECT_EQ(byDigest.first()->label(), filedUnder(*table, hostile));
    EXPECT_EQ(table->searchKey(selectRows(QString())).size(), 2);
}

TEST_F(HideTableTest, SearchKeyRunsOnlyOneReadOnlyQueryOfRows)
{
    const auto table = open();
    ASSERT_TRUE(table->insert(*makeRow(0)).ok);
    const QString all = selectRows(QString());

    struct Case {
        const char* what;
        QString sql;
        QVariantList values;
    };
    // Each entry breaks another condition. Returning rows is not enough, as DELETE with RETURNING
    // shows, and neither is SQLite's own read-only flag, which BEGIN and ATTACH pass. The number
    // of columns and of bound values has to fit as well.
    const QList<Case> refused = {
        {"syntax error", "SELEC id FROM Zovo", {}},
        {"no such table", "SELECT * FROM hide", {}},
        {"trailing statement", all + "; DROP TABLE Zovo", {}},
        {"trailing select", all + "; " + all, {}},
        {"write", "DELETE FROM Zovo", {}},
        {"write returning rows", "DELETE FROM Zovo RETURNING *", {}},
        {"transaction", "BEGIN", {}},
        {"attach", "ATTACH DATABASE '" + folder.dir.filePath("other.db") + "' AS other", {}},
        {"explain", "EXPLAIN " + all, {}},
        {"too few columns", "SELECT id, label FROM Zovo", {}},
        {"value missing", selectRows("label = ?"), {}},
        {"value too many", all, {QString("x")}},
        {"value of no SQL type", selectRows("label = ?"), {QVariant(QStringList{"x"})}},
        {"empty", "", {}},
        {"comment only", "-- nothing", {}},
    };
    for (const Case& c : refused) {
        // trySearchKey reports a refusal as no value at all, while searchKey turns it into an
        // empty list. Callers that must tell "failed" from "nothing found" need the first.
        EXPECT_FALSE(table->trySearchKey(c.sql, c.values).has_value()) << c.what;
        EXPECT_TRUE(table->searchKey(c.sql, c.values).isEmpty()) << c.what;
    }

    // Nothing was run: the row is there, no other file appeared, and writes are not stuck in a transaction.
    EXPECT_FALSE(QFileInfo::exists(folder.dir.filePath("other.db")));
    EXPECT_EQ(table->searchKey(all).size(), 1);
    ASSERT_TRUE(table->insert(*makeRow(1)).ok);
    // Counted through another connection, which sees committed rows alone: if the refused BEGIN
    // had run, the insert above would still be pending and the count would be 1.
    SQLite::Database side(folder.database.toStdString());
    EXPECT_EQ(side.execAndGet("SELECT count(*) FROM Zovo").getInt(), 2);

    // Blanks, a final semicolon and comments may follow; "no rows" is not a failure.
    EXPECT_EQ(table->searchKey(all + " ;  -- all of them\n").size(), 2);
    EXPECT_EQ(table->searchKey("select * from zovo where md5 = ?", {"md5-1"}).size(), 1);
    const auto none = table->trySearchKey(selectRows("label = ?"), {"nothing"});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(HideTableTest, FileThatIsNotADatabaseDisablesTheTable)
{
    const QByteArray garbage = TestFiles::randomBytes(8192);
    ASSERT_TRUE(TestFiles::writeFile(folder.database, garbage));
    const auto table = open();

    EXPECT_NE(table->state(), HideTable::State::Working);
    EXPECT_EQ(table->stateMessage(), MessageKey::listUnreadable);
    // A file that can't be read as a list leaves the table without its name and row object, unlike
    // an unusable location, where both are still there and just the connection is missing.
    EXPECT_FALSE(table->table());
    EXPECT_FALSE(table->tableRow());
    EXPECT_TRUE(table->tableData().isEmpty());
    const Result inserted = table->insert(*makeRow(0));
    EXPECT_FALSE(inserted.ok);
    EXPECT_EQ(inserted.message, "Empty");
    const Result updated = table->updateOrDelete(*makeRow(0));
    EXPECT_FALSE(updated.ok);
    EXPECT_EQ(updated.message, "Empty");
    EXPECT_TRUE(table->getDatailInfo("All Files", "", true).isEmpty());
    EXPECT_FALSE(table->trySearchKey(selectRows(QString())).has_value());
    EXPECT_NE(table->state(), HideTable::State::Working);

    // Byte for byte the same: the unreadable file must not be replaced by a new, empty database,
    // since it may be all that is left of a list.
    EXPECT_EQ(TestFiles::readFile(folder.database), garbage);
}

// A list that can only be read (or not at all) is no list to work on: it would look whole while
// every change failed, one by one. The table says why, and nothing in the data folder changes.
TEST_F(HideTableTest, ListThatCannotBeWrittenIsNotWorkingAndStaysAsItWas)
{
    {
        const auto table = open();
        ASSERT_EQ(table->state(), HideTable::State::Working);
        EXPECT_EQ(table->stateMessage(), QString());
        ASSERT_TRUE(table->insert(*makeRow(0)).ok);
    }
    struct Case {
        const char* what;
        QString path;
        QFile::Permissions permissions;
        QString message;
    };
    const QFile::Permissions readOnly = QFile::ReadOwner;
    // The folder keeps its execute bit so that the files in it can still be reached. It is the
    // creation of new files beside the list, such as SQLite's log, that is refused there.
    const QList<Case> cases = {
        {"list file read-only", folder.database, readOnly, MessageKey::listUnopened},
        {"list file unreadable", folder.database, {}, MessageKey::listUnopened},
        {"data folder read-only", folder.support, readOnly | QFile::ExeOwner, MessageKey::listUnreadable},
    };
    for (const Case& c : cases) {
        const QFile::Permissions before = QFile::permissions(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions)) << c.what;
        // Taken after the permissions were changed, so that this change doesn't count as a
        // difference. They are set back at the end of each round, or the next case would meet two
        // obstacles at once.
        const QStringList untouched = TestFiles::treeState(folder.support);
        {
            // Declared before the table and so destroyed after it; both are gone when the tree is
            // compared and the permissions are set back.
            const AsPlainUser plain;
            HideTable table(folder.url(), folder.library);
            EXPECT_NE(table.state(), HideTable::State::Working) << c.what;
            EXPECT_EQ(table.stateMessage(), c.message) << c.what;
            EXPECT_TRUE(table.getDatailInfo("All Files", "", true).isEmpty()) << c.what;
            EXPECT_FALSE(table.insert(*makeRow(1)).ok) << c.what;
        }
        EXPECT_EQ(TestFiles::treeState(folder.support), untouched) << c.what;
        ASSERT_TRUE(QFile::setPermissions(c.path, before)) << c.what;
    }
    EXPECT_EQ(open()->tableData().keys(), QList<qint64>{0});
}

TEST_F(HideTableTest, UnusableLocationsGiveATableWithoutConnection)
{
    // Relative paths would land in the working folder; point it at an empty folder to see that nothing does.
    QTemporaryDir workingFolder;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingFolder.path()));

    struct Case {
        const char* what;
        QUrl url;
        QString library;
    };
    // The first four spoil the support folder, the last two the library path. With those two the
    // support folder itself is usable, yet no database may appear in it either, as the check after
    // the loop shows.
    const QList<Case> cases = {
        {"unset support folder", QUrl(), folder.library},
        {"relative support folder", QUrl("file:support"), folder.library},
        {"not a file URL", QUrl("https://example.org/support"), folder.library},
        {"missing support folder", QUrl::fromLocalFile(folder.dir.filePath("missing")), folder.library},
        {"relative library folder", folder.url(), ".Zovo"},
        {"empty library folder", folder.url(), ""},
    };
    for (const Case& c : cases) {
        HideTable table(c.url, c.library);
        EXPECT_NE(table.state(), HideTable::State::Working) << c.what;
        EXPECT_EQ(table.table(), "Zovo") << c.what;
        EXPECT_TRUE(table.tableRow()) << c.what;
        const Result result = table.insert(*makeRow(0));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, "Empty") << c.what;
        EXPECT_TRUE(table.getDatailInfo("All Files", "", true).isEmpty()) << c.what;
    }

    EXPECT_TRUE(TestFiles::listFiles(workingFolder.path()).isEmpty());
    EXPECT_TRUE(QDir(workingFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(folder.support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.dir.filePath("missing")));
    // The working folder belongs to the whole process. The checks since it was changed are
    // EXPECTs, which go on after a failure, so this line is reached; an ASSERT among them would
    // leave later tests in a removed folder.
    QDir::setCurrent(previous);
}

TEST_F(HideTableTest, DisplayListGroupsFolderRowsAfterTheFiles)
{
    const auto table = open();
    const QString documents = filedUnder(*table, "Documents");
    // File A, a row of folder F, file B, a second row of F (in another state), then a second folder G.
    insertAll(*table, {makeRow(0, documents), makeRow(1, documents, "F", false), makeRow(2, documents),
                       makeRow(3, documents, "F", true), makeRow(4, documents, "G", true)});

    const Details list = table->getDatailInfo("Documents", "pw");
    ASSERT_EQ(list.size(), 4);
    const auto& a = list[0];
    const auto& b = list[1];
    const auto& f = list[2];
    const auto& g = list[3];

    EXPECT_EQ(a->id, 0);
    // finder numbers the entries by first appearance, before folders are moved behind files: row 0
    // gets 0, folder F 1, row 2 gets 2, and G 3. Row 3 takes no number because F already has one.
    // The list order is therefore not the order of finder.
    EXPECT_EQ(a->finder, 0);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(b->finder, 2);
    for (const auto& file : {a, b}) {
        ASSERT_TRUE(file->hideInfo);
        EXPECT_EQ(file->hideInfo->id(), file->id);
        EXPECT_EQ(file->encryptOrigianPath, file->hideInfo->originPath());
        EXPECT_EQ(file->encryptEncryptPath, file->hideInfo->encryptPath());
        EXPECT_TRUE(file->status);
        EXPECT_FALSE(file->isFolder);
        EXPECT_FALSE(file->isChildren);
        EXPECT_TRUE(file->children.isEmpty());
    }

    EXPECT_EQ(f->finder, 1);
    EXPECT_EQ(f->id, -1);
    EXPECT_FALSE(f->hideInfo);
    EXPECT_FALSE(f->status); // its first row's state
    EXPECT_TRUE(f->isFolder);
    EXPECT_TRUE(f->encryptOrigianPath.isEmpty());
    EXPECT_TRUE(f->encryptEncryptPath.isEmpty());
    EXPECT_EQ(ids(f->children), QList<qint64>({1, 3}));
    for (qsizetype i = 0; i < f->children.size(); ++i) {
        const auto& child = f->children[i];
        // Children are counted from 0 within their folder, so row 3 has finder 1 here; the number
        // says nothing about its place in the outer list.
        EXPECT_EQ(child->finder, i);
        EXPECT_TRUE(child->isChildren);
        EXPECT_FALSE(child->isFolder);
        ASSERT_TRUE(child->hideInfo);
        EXPECT_EQ(child->status, child->hideInfo->state());
    }
    EXPECT_FALSE(f->children[0]->status);
    EXPECT_TRUE(f->children[1]->status);

    EXPECT_EQ(g->finder, 3);
    EXPECT_EQ(ids(g->children), QList<qint64>({4}));

    for (const auto& entry : list) {
        // These fields come out blank: the table hands on the stored paths as they are and fills
        // in neither a title nor a picture.
        EXPECT_EQ(entry->check, 0);
        EXPECT_TRUE(entry->img.isNull());
        EXPECT_TRUE(entry->title.isEmpty());
    }
}

TEST_F(HideTableTest, DisplayListsSelectListedRowsByLabel)
{
    const auto table = open();
    const auto in = [&](const QString& title) { return filedUnder(*table, title); };
    insertAll(*table, {makeRow(0, in("Documents")), makeRow(1, in("Media")), makeRow(2, in("all files")),
                       makeRow(3, in("Media"), "", true, false), makeRow(4, in("")), makeRow(5, in("Other"), "F"),
                       makeRow(6, in("Media"), "F")});

    struct Case {
        QString label;
        QList<qint64> ids;
    };
    // "All Files" takes each row with isShow set, so row 3 is left out, and rows 5 and 6 become
    // the one folder F. Any other text is matched as a label with its case, so "all files" finds
    // row 2 and "ALL FILES" nothing.
    const QList<Case> cases = {
        {"All Files", {0, 1, 2, 4, -1}},
        {"all files", {2}},
        {"ALL FILES", {}},
        {"Media", {1, -1}},
        {"", {4}},
        {"Nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(table->getDatailInfo(c.label, "pw")), c.ids) << c.label.toStdString();

    // "All Files" keeps one folder tree together whatever the labels of its rows.
    EXPECT_EQ(ids(table->getDatailInfo("All Files", "").last()->children), QList<qint64>({5, 6}));
    // The password argument doesn't decide which rows match: the labels' digests follow the
    // password set in SetUp, so another one here gives the same entries.
    EXPECT_EQ(ids(table->getDetailInfoByLabel("Media", "other password")), QList<qint64>({1, -1}));
}

TEST_F(HideTableTest, ListsAreNewObjectsOnEveryCall)
{
    const auto table = open();
    insertAll(*table, {makeRow(0), makeRow(1, "Documents", "F")});
    const Details first = table->getDatailInfo("All Files", "");
    const Details second = table->getDatailInfo("All Files", "");
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_NE(first[0].get(), second[0].get());
    EXPECT_NE(first[0]->hideInfo.get(), second[0]->hideInfo.get());
    EXPECT_TRUE(first[0]->hideInfo == second[0]->hideInfo);
    EXPECT_NE(first[1]->children[0]->hideInfo.get(), second[1]->children[0]->hideInfo.get());
    EXPECT_NE(first[0]->hideInfo.get(), table->tableData().value(0).get());

    // A change to a listed row reaches the table only when it is written back.
    first[0]->hideInfo->setIsShow(false);
    EXPECT_EQ(table->getDatailInfo("All Files", "").size(), 2);
    ASSERT_TRUE(table->updateOrDelete(*first[0]->hideInfo).ok);
    // Row 0 is gone once its isShow is written back, and what remains is the folder entry with id
    // -1.
    EXPECT_EQ(ids(table->getDatailInfo("All Files", "")), QList<qint64>({-1}));
}

TEST_F(HideTableTest, RefreshRecreatesAMissingTable)
{
    const auto table = open();
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("DROP TABLE Zovo");
    }
    EXPECT_TRUE(table->getDatailInfo("All Files", "").isEmpty());
    // The last argument asks for a refresh, which makes the dropped table again, still empty. The
    // call before it, without a refresh, just finds nothing; the insert below needs the table to
    // exist.
    EXPECT_TRUE(table->getDatailInfo("All Files", "", true).isEmpty());
    ASSERT_EQ(table->state(), HideTable::State::Working);
    EXPECT_TRUE(table->insert(*makeRow(0)).ok);
    EXPECT_EQ(table->getDatailInfo("All Files", "").size(), 1);
}

} // namespace
