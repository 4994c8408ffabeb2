/*
 * Drives the page that takes dropped items, with real files in a temporary library, and checks
 * what is hidden, what is reported and in which order. A test picks a category, hands URLs to the
 * page and then reads the table itself to see where the items landed. The page's signals and the
 * alert runner append to one event list, so comparing that list also proves the order between
 * them. Library and page are built anew for each test, while the bus and the alert runner serve
 * the whole run.
 */
#include "OffscreenTest.h"
#include "BundleRoot.h"
#include "PrivateBus.h"
#include "ScratchDefaults.h"
#include "TempLibrary.h"

#include "Controller/RootAddViewController.h"
#include "Model/CategoryInfo.h"
#include "Model/DetailInfo.h"
#include "Service/CategoryService.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIUtil.h"
#include "View/BatchProgressView.h"
#include "View/DestinationView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Zovo::CategoryService;
using Zovo::HideService;

namespace {

// A few bytes the type resolver takes for what the name says.
const QByteArray kText = "minutes of the meeting\n";
// The length 12 is given because the literal starts with zero bytes, where a plain C string would
// end. It is split after \x18 because the f that follows is a hex digit and would be read into the
// escape. With the filler the content is 512 bytes.
const QByteArray kFilm = QByteArray("\0\0\0\x18" "ftypmp42", 12) + QByteArray(500, 'v');

} // namespace

class RootAddViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_bus.isValid());
        NotificationService::useBus(m_bus.connect(QStringLiteral("notices")));
        // Alerts are recorded through this runner, so a test can compare their texts and their
        // place among the other events.
        UIUtil::setAlertRunner([this](QMessageBox& alert) {
            m_events.append(QStringLiteral("alert"));
            m_alerts.append({alert.text(), alert.informativeText()});
        });
    }
    void cleanupTestCase()
    {
        // The runner captures this object, so it is taken out before the object is destroyed.
        UIUtil::setAlertRunner({});
        NotificationService::useBus(std::nullopt);
    }

    void init()
    {
        m_library = std::make_unique<TempLibrary>();
        QVERIFY(m_library->isValid());
        m_page = std::make_unique<RootAddViewController>();
        m_page->setHideTable(m_library->table);
        m_page->resize(600, 480);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // The page is the sender, so these connections go with it in cleanup and do not pile up
        // from test to test.
        connect(m_page.get(), &RootAddViewController::convert, this,
                [this](qsizetype id) { m_events.append(QStringLiteral("convert %1").arg(id)); });
        connect(m_page.get(), &RootAddViewController::lockRequested, this,
                [this] { m_events.append(QStringLiteral("lock")); });
        // Cleared after the page is up, so a test compares only the events it caused itself.
        m_events.clear();
        m_alerts.clear();
    }
    void cleanup()
    {
        // The engine finishes first, then the event loop runs until the busy count is back to 0.
        // Only then does the page go, and after it the library whose table the page was given.
        EngineBridge::waitForDone();
        QTRY_COMPARE(BusyCount::count(), 0);
        m_page.reset();
        m_library.reset();
    }

    void pageShowsItsTextsAndTakesDrops()
    {
        QCOMPARE(m_page->addBtn->text(), SettingInfo::valueOf("Add"));
        QCOMPARE(m_page->addBtn->accessibleName(), SettingInfo::valueOf("Add"));
        QCOMPARE(m_page->tipLabel->text(), SettingInfo::valueOf("Drag and drop here") + "\n" +
                                               SettingInfo::valueOf("Or click Add to upload files/folder"));
        QCOMPARE(m_page->destinationView->delegate(), m_page.get());
        QVERIFY(m_page->destinationView->canChooseFile() && m_page->destinationView->canCHooseFolder());
        QVERIFY(!m_page->destinationView->registeredDraggedTypes().isEmpty());
        QVERIFY(m_page->progressView->isHidden());
        // The window's language change reruns the set-up.
        m_page->addBtn->setText(QStringLiteral("stale"));
        // The second run has to replace the stale text, so the set-up must write its texts every
        // time, not just on the first call.
        m_page->viewDidLoad();
        QCOMPARE(m_page->addBtn->text(), SettingInfo::valueOf("Add"));
    }

    // Two files and a folder dropped on "All Files" are all hidden, each under the category its
    // kind says, and the page moves on to the list.
    void dropOnAllFilesHidesEachIntoItsCategory()
    {
        useCategory("All Files");
        const QUrl text = m_library->write("report.txt", kText);
        const QUrl film = m_library->write("film.mp4", kFilm);
        m_library->write("album/one.bin", "1");
        m_library->write("album/two.bin", "2");
        const QUrl album = m_library->url("album");

        const HideBatch::Report report = drop({text, film, album});
        QCOMPARE(report.total, 3);
        QCOMPARE(report.succeeded, 3);
        // Three items give a single move, not one per item. The number follows the chosen
        // category: 0 here, 1 for Documents and 2 for Media in the tests below.
        QCOMPARE(m_events, QStringList{QStringLiteral("convert 0")});
        QVERIFY(m_alerts.isEmpty());
        for (const QUrl& url : {text, film, album})
            QVERIFY2(!QFileInfo::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
        QCOMPARE(listed("Documents").size(), 1);
        QCOMPARE(listed("Media").size(), 1);
        const auto other = listed("Other");
        QCOMPARE(other.size(), 1);
        QVERIFY(other.front()->isFolder);
        // The folder is one row with its two files as children, which is why "All Files" holds 3
        // rows and not 4.
        QCOMPARE(other.front()->children.size(), 2);
        QCOMPARE(listed("All Files").size(), 3);
    }

    // Every item is checked against the category: what fits is hidden, the rest is reported,
    // after the page has moved on to what was hidden.
    void dropOnMediaHidesWhatFitsAndReportsTheRest()
    {
        useCategory("Media");
        const QUrl film = m_library->write("film.mp4", kFilm);
        const QUrl notes = m_library->write("notes.txt", kText);

        // The item that does not fit comes first, which shows that a failure does not stop the
        // items after it.
        const HideBatch::Report report = drop({notes, film});
        QCOMPARE(report.succeeded, 1);
        QCOMPARE(report.failures.size(), 1);
        // The report carries the untranslated key; the alert below shows the text that SettingInfo
        // gives for it.
        QCOMPARE(report.failures.front().message, QStringLiteral("kind error"));
        QVERIFY(!QFileInfo::exists(film.toLocalFile()));
        QCOMPARE(TestFiles::readFile(notes.toLocalFile()), kText);
        QCOMPARE(listed("Media").size(), 1);
        QCOMPARE(m_events, (QStringList{QStringLiteral("convert 2"), QStringLiteral("alert")}));
        QCOMPARE(m_alerts.front().first, SettingInfo::valueOf("Fail"));
        QVERIFY(m_alerts.front().second.contains(SettingInfo::valueOf("kind error")));
        QVERIFY(m_alerts.front().second.contains("notes.txt"));
    }

    // One item already listed, one gone before it could be read: both reported with their
    // reasons, the third hidden.
    void failingItemsAreReportedWithTheirReasons()
    {
        useCategory("Documents");
        const QUrl listedFile = m_library->write("a.txt", kText);
        QCOMPARE(drop({listedFile}).succeeded, 1);
        m_library->write("a.txt", kText); // a new file where a listed one was
        const QUrl fresh = m_library->write("b.txt", kText);
        const QUrl ghost = m_library->url("ghost.txt");
        // The first drop left its own convert event, which must not count for the second.
        m_events.clear();

        const HideBatch::Report report = drop({listedFile, fresh, ghost});
        QCOMPARE(report.succeeded, 1);
        QCOMPARE(report.failures.size(), 2);
        QVERIFY(QFileInfo::exists(listedFile.toLocalFile()));
        QVERIFY(!QFileInfo::exists(fresh.toLocalFile()));
        // The row from the first drop and the one for b.txt; the new a.txt stays on disk and adds
        // no row.
        QCOMPARE(listed("Documents").size(), 2);
        QCOMPARE(m_events, (QStringList{QStringLiteral("convert 1"), QStringLiteral("alert")}));
        const QString text = m_alerts.front().second;
        // With several items the alert opens with a count: 2 failures out of 3 items.
        QVERIFY(text.startsWith(SettingInfo::valueOf("Batch Fail Count").arg(2).arg(3)));
        QVERIFY(text.contains(SettingInfo::valueOf("The file is in the list. You don't need to add the file again.")));
        QVERIFY(text.contains(SettingInfo::valueOf("cannot read item")));
        QVERIFY(text.contains("ghost.txt"));

        // Nothing hidden: no move, only the report.
        m_events.clear();
        QCOMPARE(drop({ghost}).succeeded, 0);
        QCOMPARE(m_events, QStringList{QStringLiteral("alert")});
        // For a single dropped item the alert is the bare reason, without the count line.
        QCOMPARE(m_alerts.back().second, SettingInfo::valueOf("cannot read item"));
    }

    void refusedWhileBusyOrLocked()
    {
        useCategory("All Files");
        const QUrl file = m_library->write("keep.txt", kText);
        {
            QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
            BusyCount::Token running = BusyCount::raise();
            // Called directly, because drop() would wait its full time for a report that a refused
            // drop does not send.
            m_page->handleURL({file});
            QCOMPARE(refused.size(), 1);
            QVERIFY(!m_page->batch());
        }
        // The token is gone by now, so this refusal comes from the empty password alone. It asks
        // for the lock, which the busy refusal did not do.
        HideService::setPassword(QString());
        m_page->handleURL({file});
        QVERIFY(!m_page->batch());
        QCOMPARE(m_events, QStringList{QStringLiteral("lock")});
        QVERIFY(QFileInfo::exists(file.toLocalFile()));
        QVERIFY(listed("All Files").isEmpty());
    }

    // The progress shows on the page while the batch runs, and goes when it has reported.
    void progressShowsWhileTheBatchRuns()
    {
        useCategory("All Files");
        QList<QUrl> urls;
        for (int i = 0; i < 20; ++i)
            urls.append(m_library->write(QStringLiteral("f%1.txt").arg(i), TestFiles::randomBytes(64 * 1024, i)));
        bool sawProgress = false;
        QSignalSpy ended(m_page.get(), &RootAddViewController::batchEnded);
        m_page->handleURL(urls);
        QVERIFY(m_page->batch());
        QVERIFY(!m_page->progressView->isHidden());
        // The batch exists only once handleURL has returned, so its progress can be followed only
        // from here. The flag stays set after one text that names the total of 20.
        connect(m_page->batch(), &HideBatch::progressChanged, this, [&] {
            sawProgress = sawProgress || m_page->progressView->text().contains(QStringLiteral(" 20"));
        });
        QVERIFY(ended.wait(TestBudget::work()));
        QVERIFY(sawProgress);
        QVERIFY(m_page->progressView->isHidden());
        QCOMPARE(listed("All Files").size(), 20);
    }

private:
    void useCategory(const QString& title)
    {
        for (const auto& category : CategoryService::getCatgory(*m_library->table, TempLibrary::password)) {
            if (category->labelInfo->title == title)
                m_page->setCurrentCateogry(category);
        }
        // The page is new in each test and has no category yet, so a title that matches nothing is
        // caught here. A failure leaves only this helper; the calling test runs on.
        QVERIFY(m_page->currentCateogry());
    }

    // Drops the items on the page and waits for the batch's report.
    HideBatch::Report drop(const QList<QUrl>& urls)
    {
        HideBatch::Report report;
        bool ended = false;
        const auto connection = connect(m_page.get(), &RootAddViewController::batchEnded, this,
                                        [&](const HideBatch::Report& r) {
                                            report = r;
                                            ended = true;
                                        });
        m_page->processURL(urls);
        // The macro returns without a value when it fails, which a function returning a Report
        // cannot do, hence the lambda around it. After a timeout the caller gets an empty report.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(ended, TestBudget::work()); }();
        // The slot writes to locals of this call, so it must be gone before they are.
        disconnect(connection);
        return report;
    }

    QList<std::shared_ptr<Zovo::DetailInfo>> listed(const QString& label) const
    {
        // Read from the table and not from the page, so the checks do not depend on what the page
        // shows.
        return m_library->table->getDatailInfo(label, TempLibrary::password, true);
    }

    ScratchDefaults m_defaults;
    BundleRoot m_bundle;
    PrivateBus m_bus;
    // Members are destroyed in reverse order, so the page goes before the library even if cleanup
    // stopped early.
    std::unique_ptr<TempLibrary> m_library;
    std::unique_ptr<RootAddViewController> m_page;
    QStringList m_events;
    QList<std::pair<QString, QString>> m_alerts;
};

QTEST_MAIN(RootAddViewControllerTest)
#include "RootAddViewControllerTest.moc"
