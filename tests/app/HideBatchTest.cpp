/*
 * Drives HideBatch with hand-written items in place of the real engine, and checks how it starts
 * items, counts their results, reports once and words its failures. Each item is a name plus a
 * function that takes the password, a progress call and a finish call; the tests decide when, from
 * which thread and how often those are used. Results come back through the report callback and the
 * finished signal, so the tests keep the event loop turning until they arrive. The stored data
 * password and the busy count are shared by the whole process, which is why both are set up and
 * checked around every test. The last tests feed made-up reports to the text builder alone.
 */
#include "OffscreenTest.h"
#include "PrivateBus.h"

#include "Service/HideService.h"
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/HideBatch.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "View/BatchProgressView.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using Zovo::HideService;

// The data-driven test passes a list of failures through addColumn and QFETCH, which go through
// Qt's meta-type system.
Q_DECLARE_METATYPE(HideBatch::Failure)

namespace {

// Finish calls the test makes by hand, from whatever thread it likes.
struct Pending {
    std::mutex mutex;
    // The three lists grow together under the lock, so one index stands for one started item in
    // all of them.
    std::vector<HideBatch::Progress> progress;
    std::vector<HideBatch::Finish> finish;
    std::vector<QString> passwords;
    // Published after each item is recorded: what started() counts may be read without the lock.
    std::atomic<size_t> recorded = 0;

    // The returned function keeps a pointer to this object, so the object must outlive every batch
    // using it. It returns without finishing, which leaves the item running until the test calls
    // its entry in finish.
    HideBatch::Item item(const QString& name)
    {
        return {name, [this](const QString& password, const HideBatch::Progress& p, const HideBatch::Finish& f) {
                    std::lock_guard lock(mutex);
                    passwords.push_back(password);
                    progress.push_back(p);
                    finish.push_back(f);
                    // Set last: a reader that sees 2 also sees both items' entries, and may use
                    // them freely once no further item can start.
                    recorded = finish.size();
                }};
    }
    size_t started() const { return recorded; }
};

// The index stays 0 because the text tests tell failures apart by name and message.
HideBatch::Failure failure(const QString& name, const QString& message)
{
    return {0, name, message};
}

} // namespace

class HideBatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_bus.isValid());
        // Notices go to the private bus, so a run does not depend on a desktop session or show
        // anything on it.
        NotificationService::useBus(m_bus.connect(QStringLiteral("notices")));
    }
    void cleanupTestCase() { NotificationService::useBus(std::nullopt); }
    // Runs before each test, since one of them clears the password and would otherwise leave the
    // next without it.
    void init() { HideService::setPassword(QStringLiteral("data password")); }
    void cleanup()
    {
        // Engine work is waited for first; the count is then polled with events running. A token
        // left raised fails the test that leaked it, not a later one.
        EngineBridge::waitForDone();
        QTRY_COMPARE(BusyCount::count(), 0);
        HideService::setPassword(QString());
    }

    // Engines finish on their own threads, in any order, some twice by mistake: the batch ends
    // exactly once, with every item counted once, on the UI thread.
    void finishesFromManyThreadsEndTheBatchOnce()
    {
        constexpr int kItems = 40;
        QList<HideBatch::Item> items;
        // Atomic because the item functions may run on another thread than the one that reads the
        // total.
        std::atomic<int> startedOnUi = 0;
        for (int i = 0; i < kItems; ++i) {
            items.append({QStringLiteral("item %1").arg(i),
                          [i, &startedOnUi](const QString&, const HideBatch::Progress& progress,
                                            const HideBatch::Finish& finish) {
                              if (QThread::currentThread() == QCoreApplication::instance()->thread())
                                  ++startedOnUi;
                              // Both calls are copied into the thread, as the references end when
                              // the item function returns while the thread is still asleep.
                              std::thread([i, progress, finish] {
                                  // Seeding with the item number gives each item the same delay on
                                  // every run, from 0 to 2999 microseconds; the order still
                                  // depends on the scheduler.
                                  std::mt19937 random(i);
                                  std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
                                  progress(0.5f);
                                  finish(i % 7 != 3, i % 7 == 3 ? QStringLiteral("copy fail") : QString());
                                  // Items 0, 5, 10 and so on finish twice. Item 5 succeeded first,
                                  // so its duplicate must not turn it into a failure; item 10
                                  // failed first, so its message must stay "copy fail".
                                  if (i % 5 == 0)
                                      finish(false, QStringLiteral("late duplicate"));
                                  progress(0.9f); // after the finish: ignored
                              }).detach();
                          }});
        }
        QObject receiver;
        QList<HideBatch::Report> reports;
        QThread* reportedOn = nullptr;
        // Starts as true so that a callback that did not run cannot pass the check below; the
        // count has to be down before the report is given.
        bool busyAtReport = true;
        HideBatch* batch = HideBatch::start(&receiver, items, [&](const HideBatch::Report& report) {
            reports.append(report);
            reportedOn = QThread::currentThread();
            busyAtReport = BusyCount::isBusy();
        });
        QVERIFY(BusyCount::isBusy());
        // Attached after the start, which works because the batch ends through the event loop and
        // not inside the start call.
        QSignalSpy finished(batch, &HideBatch::finished);
        QVERIFY(finished.wait(TestBudget::work()));
        QTest::qWait(100); // room for late duplicates to arrive
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reportedOn, QThread::currentThread());
        QVERIFY(!busyAtReport);
        QCOMPARE(startedOnUi.load(), 0);
        const HideBatch::Report& report = reports.front();
        QCOMPARE(report.total, kItems);
        // Here 34 successes and 6 failures make 40. The sum holds because no successful item
        // carries a message; one that does is counted on both sides.
        QCOMPARE(report.succeeded + report.failures.size(), kItems);
        QCOMPARE(report.failures.size(), 6); // i % 7 == 3 for 3, 10, 17, 24, 31, 38
        for (const HideBatch::Failure& failure : report.failures) {
            QCOMPARE(failure.message, QStringLiteral("copy fail"));
            // The index is the item's place in the list handed in, whatever order the items
            // finished in.
            QCOMPARE(failure.name, QStringLiteral("item %1").arg(failure.index));
        }
        QVERIFY(!report.locked);
    }

    // The progress names the item being worked on and counts what has finished; the fraction
    // covers finished items whole and the running one by its progress.
    void progressFollowsTheItems()
    {
        Pending pending;
        QObject receiver;
        std::optional<HideBatch::Report> report;
        HideBatch* batch = HideBatch::start(&receiver, {pending.item("a.txt"), pending.item("b.txt")},
                                            [&report](const HideBatch::Report& r) { report = r; });
        BatchProgressView view;
        view.follow(batch);
        QVERIFY(!view.isHidden());
        // Both items start although neither has finished: the batch does not wait for one finish
        // before starting the next item.
        QTRY_COMPARE(pending.started(), size_t(2));
        QTRY_COMPARE(batch->currentName(), QStringLiteral("b.txt"));
        QCOMPARE(pending.passwords, (std::vector<QString>{QStringLiteral("data password"), QStringLiteral("data password")}));

        pending.progress[0](0.5f);
        // Half of the first item and nothing of the second: (0.5 + 0) / 2 = 0.25. Polled, because
        // the progress call takes effect later on the UI thread.
        QTRY_COMPARE(batch->fraction(), 0.25);
        QTRY_COMPARE(view.value(), BatchProgressView::kSteps / 4);
        pending.finish[0](true, QString());
        QTRY_COMPARE(batch->finishedCount(), 1);
        // One whole item of two: the finish replaces the 0.5 reported earlier and is not added to
        // it.
        QCOMPARE(batch->fraction(), 0.5);
        // The template takes the current name, the finished count and the total, in that order.
        QTRY_COMPARE(view.text(), SettingInfo::valueOf(QStringLiteral("Batch Progress"))
                                  .arg(QStringLiteral("b.txt"), QStringLiteral("1"), QStringLiteral("2")));
        QVERIFY(!report);
        QVERIFY(BusyCount::isBusy());

        pending.finish[1](false, QStringLiteral("kind error"));
        QTRY_VERIFY(report.has_value());
        QCOMPARE(report->succeeded, 1);
        QCOMPARE(report->failures.size(), 1);
        QCOMPARE(report->failures.front().name, QStringLiteral("b.txt"));
        QVERIFY(view.isHidden());
    }

    // The engine is never called without the data password: from the item where it is gone, no
    // item starts, and the report asks for the lock.
    void noItemStartsWithoutThePassword()
    {
        std::atomic<int> calls = 0;
        const auto item = [&calls](bool lockFirst) {
            return HideBatch::Item{QStringLiteral("x"), [&calls, lockFirst](const QString& password,
                                                                               const HideBatch::Progress&,
                                                                               const HideBatch::Finish& finish) {
                                       ++calls;
                                       // On failure this macro returns from the item function
                                       // alone, so finish is not called and the wait for the
                                       // report below fails as well.
                                       QVERIFY(!password.isEmpty());
                                       // Cleared inside the item's own call, before it finishes,
                                       // so the next item finds no password when its turn comes.
                                       if (lockFirst)
                                           HideService::setPassword(QString()); // locked while it runs
                                       finish(true, QString());
                                   }};
        };
        QObject receiver;
        std::optional<HideBatch::Report> report;
        HideBatch::start(&receiver, {item(true), item(false), item(false)},
                         [&report](const HideBatch::Report& r) { report = r; });
        QTRY_VERIFY(report.has_value());
        QCOMPARE(calls.load(), 1);
        QVERIFY(report->locked);
        // The item already running when the lock came still counts as done; the two after it
        // become failures without being called, so all three are accounted for.
        QCOMPARE(report->succeeded, 1);
        QCOMPARE(report->failures.size(), 2);
        QCOMPARE(report->failures.front().message, QStringLiteral("password empty"));

        // Emptied so the next wait cannot be satisfied by the first report. The password is still
        // gone, so this batch is locked from its first item and the call count stays at 1.
        report.reset();
        HideBatch::start(&receiver, {item(false)}, [&report](const HideBatch::Report& r) { report = r; });
        QTRY_VERIFY(report.has_value());
        QCOMPARE(calls.load(), 1);
        QVERIFY(report->locked);
    }

    // A screen closed mid-batch gets no report, but the count stays up until the engine is done.
    void aGoneReceiverStillHoldsTheCountToTheEnd()
    {
        Pending pending;
        bool reported = false;
        HideBatch* batch = nullptr;
        {
            // The receiver dies at the end of this block while the item is still running; the
            // batch pointer is kept outside because the batch lives on.
            QObject receiver;
            batch = HideBatch::start(&receiver, {pending.item("a")}, [&reported](const HideBatch::Report&) {
                reported = true;
            });
        }
        QSignalSpy finished(batch, &HideBatch::finished);
        QTRY_COMPARE(pending.started(), size_t(1));
        QTest::qWait(20);
        QVERIFY(BusyCount::isBusy());
        pending.finish[0](true, QString());
        // The finished signal comes even without a receiver, and is how the test learns of the end
        // when no report can tell it.
        QVERIFY(finished.wait(TestBudget::step()));
        QVERIFY(!reported);
        QVERIFY(!BusyCount::isBusy());
    }

    void emptyBatchReportsLater()
    {
        QObject receiver;
        std::optional<HideBatch::Report> report;
        HideBatch::start(&receiver, {}, [&report](const HideBatch::Report& r) { report = r; });
        // The callback must not run inside the start call, so a caller can finish setting up
        // before the report arrives, even with nothing to do.
        QVERIFY(!report);
        QTRY_VERIFY(report.has_value());
        QCOMPARE(report->total, 0);
        QVERIFY(report->ok());
    }

    // A folder hidden in part counts as done and is told all the same, with what stayed.
    void aFolderHiddenInPartIsCountedAndTold()
    {
        const QString stayed = Zovo::TreeReport::message(Zovo::MessageKey::treeHiddenInPart, "/home/u/Photos",
                                                         {{Zovo::TreeReport::Reason::Linked, "/home/u/Photos/b"}});
        QList<HideBatch::Item> items;
        // The same success twice, once with a message and once without, so the message alone makes
        // the difference.
        for (const QString& message : {stayed, QString()}) {
            items.append({message.isEmpty() ? "Notes" : "Photos",
                          [message](const QString&, const HideBatch::Progress&, const HideBatch::Finish& finish) {
                              finish(true, message);
                          }});
        }
        QObject receiver;
        std::optional<HideBatch::Report> report;
        HideBatch::start(&receiver, items, [&report](const HideBatch::Report& r) { report = r; });
        QTRY_VERIFY(report.has_value());
        QCOMPARE(report->succeeded, 2);
        // Photos is among the two successes and also listed here, so successes and failures add up
        // to 3 for 2 items. Code must not derive one number from the other.
        QCOMPARE(report->failures.size(), 1);
        QCOMPARE(report->failures.front().name, QStringLiteral("Photos"));
        // The message is enough to make the report not ok, though every item succeeded.
        QVERIFY(!report->ok());
        QVERIFY(HideBatch::failureText(*report).contains(
            "\n\nPhotos\n" + SettingInfo::valueOf(Zovo::MessageKey::treeHiddenInPart) + "\n\n"));
    }

    void failureTextCountsAndExplains_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<HideBatch::Failure>>("failures");
        QTest::addColumn<QString>("expected");
        // Expected texts use the same lookup as the code under test, so the rows do not depend on
        // the wording or language in use.
        const QString kind = SettingInfo::valueOf(QStringLiteral("kind error"));
        const QString listed =
            SettingInfo::valueOf(QStringLiteral("The file is in the list. You don't need to add the file again."));
        const QString count = SettingInfo::valueOf(QStringLiteral("Batch Fail Count"));
        // With a total of 1 the reason stands alone, without the count line or the file name.
        QTest::newRow("one item: its reason") << 1 << QList{failure("a.txt", "kind error")} << kind;
        // Groups follow the first appearance of their reason: a.txt opens the first group, c.txt
        // joins it, and b.txt's reason comes second although it occurred before c.txt.
        QTest::newRow("reasons grouped, in order")
            << 5
            << QList{failure("a.txt", "kind error"),
                     failure("b.txt", "The file is in the list. You don't need to add the file again."),
                     failure("c.txt", "kind error")}
            << count.arg(3).arg(5) + "\n\n" + kind + "\na.txt, c.txt\n\n" + listed + "\nb.txt";
        QList<HideBatch::Failure> many;
        for (int i = 0; i < 7; ++i)
            many.append(failure(QStringLiteral("%1.txt").arg(i), "kind error"));
        // Seven names share a reason: five are written out and an ellipsis stands for the other
        // two, while the count line still says 7 of 9.
        QTest::newRow("names cut after five")
            << 9 << many << count.arg(7).arg(9) + "\n\n" + kind + "\n0.txt, 1.txt, 2.txt, 3.txt, 4.txt, …";
        // An empty reason leaves no blank heading; the name follows the count directly.
        QTest::newRow("no reason given") << 2 << QList{failure("a", "")} << count.arg(1).arg(2) + "\n\na";
        // The part up to the colon and space is dropped before the rest is looked up.
        QTest::newRow("step name taken off") << 1 << QList{failure("Trips", "removeHideItem: origan path had file")}
                                             << SettingInfo::valueOf("origan path had file");
        const QString photos = QStringLiteral("/home/u/Photos");
        // Below the folder this path has 202 characters. The expected text keeps 39 from the front
        // and 39 from the end around an ellipsis, so the file name stays readable.
        const QString deep = photos + '/' + QString(200, 'd') + "/x";
        using Reason = Zovo::TreeReport::Reason;
        // The two Changed entries are kept apart on purpose, to show that they are gathered under
        // one heading, with paths given relative to the folder.
        const QString stayed = Zovo::TreeReport::message(Zovo::MessageKey::treeHiddenInPart, photos,
                                                         {{Reason::Changed, photos + "/a.log"},
                                                          {Reason::Linked, photos + "/b"},
                                                          {Reason::Changed, photos + "/s/c.log"},
                                                          {Reason::TooDeep, deep}});
        QTest::newRow("what stayed of a folder, by reason")
            << 1 << QList{failure("Photos", stayed)}
            << SettingInfo::valueOf(Zovo::MessageKey::treeHiddenInPart) + "\n\n"
                   + SettingInfo::valueOf(Zovo::MessageKey::stayedChanged) + "\na.log, s/c.log\n\n"
                   + SettingInfo::valueOf(Zovo::MessageKey::stayedLinked) + "\nb\n\n"
                   + SettingInfo::valueOf(Zovo::MessageKey::stayedTooDeep) + "\n" + QString(39, 'd') + "…"
                   + QString(37, 'd') + "/x";
        // Here the whole message has a text, so it must be looked up before the step name is
        // removed; removing it first would leave nothing to look up.
        QTest::newRow("step with a text of its own")
            << 1 << QList{failure("Trips", "removeNoHideItem: ")} << SettingInfo::valueOf("removeNoHideItem: ");
    }

    void failureTextCountsAndExplains()
    {
        QFETCH(int, total);
        QFETCH(QList<HideBatch::Failure>, failures);
        QFETCH(QString, expected);
        // Filled by hand without running a batch; succeeded is not set, since the expected text
        // rests on the total and the failures.
        HideBatch::Report report;
        report.total = total;
        report.failures = failures;
        QCOMPARE(HideBatch::failureText(report), expected);
    }

private:
    // A member, so the bus lives from before the first test until after the notices have been
    // taken off it.
    PrivateBus m_bus;
};

QTEST_MAIN(HideBatchTest)
#include "HideBatchTest.moc"
