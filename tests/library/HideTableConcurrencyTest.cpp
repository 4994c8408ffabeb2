// Writers, readers and listers on one table object at once; meant to run under ThreadSanitizer too.
#include "Model/HideTable.h"
#include "Service/HideService.h"

#include "TestTable.h"

#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Zovo;

// Four inserting threads and three listing threads share one table. The row counts and ids are
// compared only after all of them have been joined.
TEST(HideTableConcurrency, WritersAndListersShareOneTable)
{
    TempSupportFolder folder;
    HideTable table(folder.url(), folder.library);
    ASSERT_EQ(table.state(), HideTable::State::Working);
    HideService::setPassword(QStringLiteral("data password")); // labels are found by keyed digests
    const QString media = filedUnder(table, QStringLiteral("Media"));
    const QString documents = filedUnder(table, QStringLiteral("Documents"));

    constexpr int writers = 4;
    constexpr int rowsPerWriter = 25;
    std::atomic<bool> writing{true};
    std::atomic<int> listings{0};
    // One list per writer, sized before any thread starts. Each writer appends only to its own
    // element, so no lock is needed.
    std::vector<QList<qint64>> taken(writers);

    // Writers race for ids: a lost race is refused by the table and retried with a new id.
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // The index is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([&, w] {
            const QString& label = w % 2 ? media : documents;
            // Writer 3 files its rows under Media in folder F, so listings meet grouped rows as
            // well as the loose ones of writer 1.
            const QString folderMD5 = w == 3 ? QStringLiteral("F") : QString();
            while (taken[w].size() < rowsPerWriter) {
                const auto row = makeRow(table.nextId(), label, folderMD5);
                if (table.insert(*row).ok)
                    taken[w] << row->id();
            }
        });
    }
    for (int r = 0; r < 3; ++r) {
        threads.emplace_back([&, r] {
            while (writing.load()) {
                const auto list = table.getDatailInfo(r == 0 ? QStringLiteral("All Files") : QStringLiteral("Media"),
                                                      QString(), r == 2);
                for (const auto& entry : list)
                    EXPECT_TRUE(entry->isFolder || entry->hideInfo);
                // Read the size before nextId(). In the opposite order, inserts landing between
                // the two calls could push the size past the older id.
                const qsizetype cached = table.tableData().size();
                EXPECT_LE(cached, table.nextId()); // rows only ever grow
                listings.fetch_add(1);
            }
        });
    }
    // Writers occupy the first four slots. Joining them before clearing the flag keeps the listers
    // running until the last insert.
    for (int w = 0; w < writers; ++w)
        threads[w].join();
    writing.store(false);
    for (size_t i = writers; i < threads.size(); ++i)
        threads[i].join();

    QSet<qint64> all;
    for (const auto& ids : taken)
        for (qint64 id : ids)
            EXPECT_FALSE(all.contains(id)) << id;
    for (const auto& ids : taken)
        all.unite(QSet<qint64>(ids.begin(), ids.end()));
    // 4 * 25 = 100. The set drops repeated ids, so a size of 100 means no two successful inserts
    // shared one.
    constexpr int total = writers * rowsPerWriter;
    EXPECT_EQ(all.size(), total);
    EXPECT_EQ(table.tableData().size(), total);
    EXPECT_EQ(table.nextId(), total);
    EXPECT_EQ(table.searchKey(selectRows(QString())).size(), total);
    EXPECT_GT(listings.load(), 0);
    HideService::setPassword(QString());
}

TEST(HideTableConcurrency, EngineFlagsChangeWhileTheInterfaceReads)
{
    const auto row = makeRow(0);
    std::atomic<bool> running{true};
    std::thread engine([&] {
        // The last pass has i = 1999, which leaves the path checked after the join.
        for (int i = 0; i < 2000; ++i) {
            row->setState(i % 2 == 0);
            row->setIsShow(i % 3 == 0);
            row->setEncryptPath(QStringLiteral("slot/%1").arg(i));
        }
        running.store(false);
    });
    qsizetype seen = 0;
    while (running.load()) {
        seen += row->encryptPath().size() + (row->state() ? 1 : 0) + (row->isShow() ? 1 : 0);
    }
    engine.join();
    // Zero is allowed: the engine may finish before the first read.
    EXPECT_GE(seen, 0);
    EXPECT_EQ(row->encryptPath(), "slot/1999");
}
