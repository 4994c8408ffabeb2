// The item table's keyed digests: what keys them, what happens without a key, the one-time
// conversion of a library written while they were plain titles and unkeyed MD5 digests, and the
// refiling of a label's rows under a new title.
#include "Model/HideTable.h"
#include "Platform/Cipher.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QRandomGenerator>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

using namespace Zovo;

namespace {

const QString password = QStringLiteral("data password");

using Details = QList<std::shared_ptr<DetailInfo>>;

QList<qint64> ids(const Details& entries)
{
    QList<qint64> result;
    for (const auto& entry : entries)
        result << entry->id;
    return result;
}

// The digest columns of every row as stored, in id order.
QStringList storedDigests(HideTable& table)
{
    QStringList rows;
    for (const auto& row : table.searchKey(selectRows(QStringLiteral("1 ORDER BY \"id\""))))
        rows << QStringLiteral("%1 %2 %3 %4").arg(row->id()).arg(row->label(), row->MD5(), row->folderMD5());
    return rows;
}

QString outcome(const Result& result)
{
    return QStringLiteral("%1 %2").arg(result.ok ? "ok" : "failed", result.message);
}

bool hasSaltTable(const QString& database)
{
    SQLite::Database side(database.toStdString());
    return side.execAndGet("SELECT count(*) FROM sqlite_master WHERE name = 'ZovoSalt'").getInt() == 1;
}

class HideTableDigestTest : public ::testing::Test {
protected:
    void SetUp() override { HideService::setPassword(password); }
    void TearDown() override { HideService::setPassword(QString()); }

    std::shared_ptr<HideTable> open(const TempSupportFolder& where)
    {
        return std::make_shared<HideTable>(where.url(), where.library);
    }
    std::shared_ptr<HideTable> open() { return open(folder); }

    static QString sealed(const QString& text) { return HideService::encryptString(text, password).value_or("?"); }

    // A row as the engine wrote it before digests were keyed: the label's title in plain text and
    // unkeyed MD5 digests of the path and of the tree's root.
    static std::shared_ptr<HideTableRowInfo> unkeyedRow(qint64 id, const QString& origin, const QString& label,
                                                        const QString& root = QString(), bool isShow = true)
    {
        return std::make_shared<HideTableRowInfo>(
            id, QString::number(id), sealed(origin), sealed(QStringLiteral("/library/%1").arg(id)),
            sealed(origin.section('/', -1)), root.isEmpty() ? QString() : QStringLiteral("Folder"), label, true,
            root.isEmpty() ? QString() : sealed(root), root.isEmpty() ? QString() : sealed(origin.section('/', 0, -2)),
            isShow, PasscodeService::MD5(origin), root.isEmpty() ? QString() : PasscodeService::MD5(root));
    }

    TempSupportFolder folder;
    const QString marker = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString trips = QStringLiteral("Trips ") + marker;
    const QString home = QStringLiteral("/home/ana ") + marker;
};

TEST_F(HideTableDigestTest, DigestsAreKeyedByTheDataPasswordAndTheLibrary)
{
    const auto table = open();
    const std::optional<QString> label = table->labelDigest(trips, password);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), 24);
    EXPECT_TRUE(label->endsWith("=="));
    EXPECT_EQ(QByteArray::fromBase64(label->toLatin1()).size(), 16);
    EXPECT_EQ(table->labelDigest(trips, password), label);

    // Kept with the library: the same after a lock and in another table object on the same file.
    HideService::setPassword(QString());
    HideService::setPassword(password);
    EXPECT_EQ(open()->labelDigest(trips, password), label);

    // Another password is not the library's: no digest, so nothing is found or written under it.
    EXPECT_FALSE(table->labelDigest(trips, QStringLiteral("another password")));
    EXPECT_EQ(table->checkPassword(QStringLiteral("another password")), HideTable::PasswordCheck::Refused);
    EXPECT_EQ(table->checkPassword(password), HideTable::PasswordCheck::Matches);

    TempSupportFolder other;
    const QString path = home + QStringLiteral("/letter.pdf");
    const QStringList unrelated = {
        *open(other)->labelDigest(trips, password),
        *table->pathDigest(trips, password),
        *table->pathDigest(path, password),
        PasscodeService::MD5(path),
    };
    for (const QString& digest : unrelated)
        EXPECT_NE(digest, *label) << digest.toStdString();
    EXPECT_NE(*table->pathDigest(path, password), PasscodeService::MD5(path));
    EXPECT_EQ(table->pathDigests({path, trips}, password),
              QStringList({*table->pathDigest(path, password), *table->pathDigest(trips, password)}));
}

TEST_F(HideTableDigestTest, WithoutAKeyNothingIsDigestedListedOrWritten)
{
    const auto table = open();
    ASSERT_TRUE(table->insert(*makeRow(0, QStringLiteral("Documents"))).ok);
    const QStringList before = storedDigests(*table);

    EXPECT_FALSE(table->labelDigest(trips, QString()));
    EXPECT_FALSE(table->pathDigest(home, QString()));
    EXPECT_FALSE(table->pathDigests({home}, QString()));
    EXPECT_EQ(outcome(table->relabel(trips, QStringLiteral("New"), QString())), "failed no digest key");
    HideService::setPassword(QString()); // locked
    EXPECT_TRUE(table->getDatailInfo(QStringLiteral("Documents"), password).isEmpty());
    EXPECT_EQ(table->getDatailInfo(QStringLiteral("All Files"), password).size(), 1);
    EXPECT_FALSE(hasSaltTable(folder.database));
    EXPECT_EQ(storedDigests(*table), before);

    // A salt that isn't one is left as it is, and gives no key.
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("CREATE TABLE ZovoSalt (salt BLOB NOT NULL)");
        side.exec("INSERT INTO ZovoSalt VALUES (x'0102')");
    }
    EXPECT_FALSE(open()->labelDigest(trips, password));
    SQLite::Database side(folder.database.toStdString());
    EXPECT_EQ(side.execAndGet("SELECT hex(salt) FROM ZovoSalt").getString(), "0102");

    // Nor has a table without connection a key.
    HideTable unconnected(QUrl::fromLocalFile(folder.dir.filePath("missing")), folder.library);
    EXPECT_FALSE(unconnected.labelDigest(trips, password));
    EXPECT_EQ(outcome(unconnected.relabel(trips, QStringLiteral("New"), password)), "failed Empty");
}

// A library written before digests were keyed: a file filed under a label carrying the marker, a
// tree of three files (one of them damaged) and a file taken off the list.
class ConversionTest : public HideTableDigestTest {
protected:
    void SetUp() override
    {
        HideTableDigestTest::SetUp();
        const auto table = open();
        rows = {unkeyedRow(0, file, trips), unkeyedRow(1, root + "/a", "Documents", root),
                unkeyedRow(2, root + "/b", "Documents", root), unkeyedRow(3, root + "/c", "Documents", root),
                unkeyedRow(4, home + "/gone.txt", trips, QString(), false)};
        rows[2]->setOriginPath(QStringLiteral("ZGFtYWdlZA==")); // damaged
        rows[2]->setRootFolderPath(QStringLiteral("ZGFtYWdlZA=="));
        for (const auto& row : rows)
            ASSERT_TRUE(table->insert(*row).ok);
        ASSERT_FALSE(hasSaltTable(folder.database));
        unkeyed = storedDigests(*table);
        // A new start: nothing converted until a digest is asked for.
        HideService::setPassword(QString());
        HideService::setPassword(password);
    }

    // Files under the support folder holding the marker or any row's unkeyed digest, raw or in Base64.
    QStringList leaks() const
    {
        QStringList found;
        for (const QString& file : TestFiles::listFiles(folder.support)) {
            const QByteArray bytes = TestFiles::readFile(folder.support + '/' + file);
            if (file == "db.sqlite3") {
                EXPECT_FALSE(bytes.isEmpty());
            }
            QList<QByteArray> secrets = {marker.toUtf8()};
            for (const auto& row : rows) {
                for (const QString& digest : {row->MD5(), row->folderMD5()}) {
                    if (!digest.isEmpty())
                        secrets << digest.toLatin1() << QByteArray::fromBase64(digest.toLatin1());
                }
            }
            for (const QByteArray& secret : secrets) {
                if (bytes.contains(secret))
                    found << QStringLiteral("%1 in %2").arg(QString::fromLatin1(secret.toBase64()), file);
            }
        }
        return found;
    }

    const QString file = home + QStringLiteral("/letter.pdf");
    const QString root = home + QStringLiteral("/tree");
    QList<std::shared_ptr<HideTableRowInfo>> rows;
    QStringList unkeyed;
};

TEST_F(ConversionTest, TheFirstDigestConvertsEveryRowOnce)
{
    const auto table = open();
    const Details all = table->getDatailInfo(QStringLiteral("All Files"), password);
    EXPECT_EQ(storedDigests(*table), unkeyed) << "listing everything needs no digest";

    EXPECT_EQ(ids(table->getDatailInfo(trips, password)), QList<qint64>({0}));
    ASSERT_TRUE(hasSaltTable(folder.database));
    const auto digest = [&](const QString& path) { return *table->pathDigest(path, password); };
    const QStringList converted = storedDigests(*table);
    EXPECT_EQ(converted[0], QStringLiteral("0 %1 %2 ").arg(*table->labelDigest(trips, password), digest(file)));
    const QString documents = *table->labelDigest("Documents", password);
    EXPECT_EQ(converted[1], QStringLiteral("1 %1 %2 %3").arg(documents, digest(root + "/a"), digest(root)));
    EXPECT_EQ(converted[3], QStringLiteral("3 %1 %2 %3").arg(documents, digest(root + "/c"), digest(root)));
    // The damaged row keeps its tree through its siblings, and its own digest gives nothing away.
    EXPECT_TRUE(converted[2].startsWith(QStringLiteral("2 %1 ").arg(documents)));
    EXPECT_TRUE(converted[2].endsWith(" " + digest(root)));
    EXPECT_FALSE(converted[2].contains(rows[2]->MD5()));

    // Lists, counts and duplicate checks as before; the cache holds the converted rows.
    const Details tree = table->getDatailInfo(QStringLiteral("Documents"), password);
    ASSERT_EQ(ids(tree), QList<qint64>({-1}));
    EXPECT_EQ(ids(tree[0]->children), QList<qint64>({1, 2, 3}));
    EXPECT_EQ(ids(table->getDatailInfo(QStringLiteral("All Files"), password)), ids(all));
    EXPECT_FALSE(HideService::checkFile(table, QUrl::fromLocalFile(file), password));
    EXPECT_TRUE(HideService::checkFile(table, QUrl::fromLocalFile(home + "/gone.txt"), password));
    EXPECT_EQ(table->tableData().value(0)->label(), *table->labelDigest(trips, password));

    // Once: another table object on the file finds the salt and changes nothing.
    EXPECT_EQ(open()->labelDigest(trips, password), table->labelDigest(trips, password));
    EXPECT_EQ(storedDigests(*open()), converted);

    // Nothing of what the rows held lingers in the database or its log.
    EXPECT_EQ(leaks().join("\n").toStdString(), "");
}

TEST_F(ConversionTest, AFailedConversionLeavesTheOldTableAsItWas)
{
    const auto table = open();
    // A wrong password opens no row: it would key every digest wrongly. Telling costs one key
    // derivation for all the rows, not one each.
    Cipher::clearKeyCache();
    const auto derivations = Cipher::derivationCount();
    EXPECT_FALSE(table->labelDigest(trips, QStringLiteral("wrong password")));
    EXPECT_EQ(Cipher::derivationCount() - derivations, 1u);
    EXPECT_EQ(table->checkPassword(QStringLiteral("wrong password")), HideTable::PasswordCheck::Refused);
    HideService::setPassword(QStringLiteral("wrong password"));
    EXPECT_TRUE(table->getDatailInfo(trips, QString()).isEmpty());
    HideService::setPassword(password);
    EXPECT_EQ(storedDigests(*table), unkeyed);
    EXPECT_FALSE(hasSaltTable(folder.database));

    // The database refuses the transaction: everything stays, and a later try converts.
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(table->labelDigest(trips, password));
        EXPECT_FALSE(HideService::checkFile(table, QUrl::fromLocalFile(file), password)) << "can't tell: refused";
        side.exec("ROLLBACK");
    }
    EXPECT_EQ(storedDigests(*table), unkeyed);
    EXPECT_FALSE(hasSaltTable(folder.database));
    EXPECT_EQ(ids(table->getDatailInfo(trips, password)), QList<qint64>({0}));
}

// A library keyed before verifiers were kept gets one, under the password that opens its rows,
// with its salt and its digests unchanged.
TEST_F(ConversionTest, ASaltWithoutAVerifierGetsOneUnderTheRightPassword)
{
    const QString keyed = *open()->labelDigest(trips, password);
    const QStringList digests = storedDigests(*open());
    {
        SQLite::Database side(folder.database.toStdString(), SQLite::OPEN_READWRITE);
        side.exec("CREATE TABLE Old AS SELECT salt FROM ZovoSalt");
        side.exec("DROP TABLE ZovoSalt");
        side.exec("ALTER TABLE Old RENAME TO ZovoSalt");
    }
    const auto table = open();
    EXPECT_EQ(table->checkPassword(QStringLiteral("wrong password")), HideTable::PasswordCheck::Refused);
    EXPECT_FALSE(table->labelDigest(trips, QStringLiteral("wrong password")));
    EXPECT_EQ(table->labelDigest(trips, password), keyed);
    EXPECT_EQ(table->checkPassword(password), HideTable::PasswordCheck::Matches);
    EXPECT_EQ(open()->checkPassword(QStringLiteral("wrong password")), HideTable::PasswordCheck::Refused);
    EXPECT_EQ(storedDigests(*open()), digests);
}

TEST_F(HideTableDigestTest, RelabelRefilesEveryRowOfTheOldTitle)
{
    const auto table = open();
    const auto in = [&](const QString& title) { return filedUnder(*table, title); };
    for (const auto& row : {makeRow(0, in(trips)), makeRow(1, in(trips), "F"), makeRow(2, in(trips), "F"),
                            makeRow(3, in("Other")), makeRow(4, in(trips), QString(), true, false)})
        ASSERT_TRUE(table->insert(*row).ok);
    const QString renamed = QStringLiteral("Holidays");

    EXPECT_EQ(outcome(table->relabel(trips, renamed, password)), "ok Empty");
    EXPECT_TRUE(table->getDatailInfo(trips, password).isEmpty());
    EXPECT_EQ(ids(table->getDatailInfo(renamed, password)), QList<qint64>({0, -1}));
    EXPECT_EQ(ids(table->getDatailInfo(QStringLiteral("Other"), password)), QList<qint64>({3}));
    EXPECT_EQ(findRow(*table, 4)->label(), in(renamed)) << "rows off the list too";
    for (qint64 id : {0, 1, 2, 4})
        EXPECT_EQ(table->tableData().value(id)->label(), in(renamed)) << id;
    EXPECT_EQ(table->tableData().value(3)->label(), in("Other"));

    // A title without rows is no failure; without a key nothing changes.
    EXPECT_EQ(outcome(table->relabel(QStringLiteral("Nothing"), trips, password)), "ok Empty");
    const QStringList before = storedDigests(*table);
    EXPECT_FALSE(table->relabel(renamed, trips, QString()).ok);
    EXPECT_EQ(storedDigests(*table), before);
}

} // namespace
