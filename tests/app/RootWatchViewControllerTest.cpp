/*
 * Drives the item page against one hidden library and checks its list, search, sort, select-all,
 * file chooser and loading. initTestCase hides three files and a folder once; the tests then share
 * that table without adding to it, while each builds its own page. A page is given the table and a
 * category, and a load started by initData or by showing the page reports its end through
 * listLoaded, so tests wait for that signal before reading the model. Alerts go to a recording
 * runner, not to a dialog that would block the run. That runner and the password are process-wide,
 * so cleanupTestCase resets both.
 */
#include "EngineCalls.h"
#include "OffscreenTest.h"
#include "ScratchDefaults.h"
#include "TestFiles.h"
#include "TestTable.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/FileChooser.h"
#include "View/ListRole.h"
#include "View/NewDestinationView.h"
#include "View/OutlineView.h"
#include "View/SelectAllBtn.h"
#include "View/StatePicture.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Service/HideService.h"

#include <QAction>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using Zovo::CategoryInfo;
using Zovo::DetailInfo;
using Zovo::HideService;

namespace {

// The entries are hidden with this password and HideService is given the same one, so the page can
// read their names back.
const QString kPassword = QStringLiteral("page test");

// The category starts with an empty entry list; a load fills it in. The label's last argument is
// true only for ids above 3, so ids 0, 1 and 2 used here all pass false.
std::shared_ptr<CategoryInfo> category(qsizetype id, const QString& title)
{
    return std::make_shared<CategoryInfo>(QList<std::shared_ptr<DetailInfo>>(), title,
                                          std::make_shared<Zovo::LabelInfo>(id, title, id > 3));
}

// Reads top-level rows in the order shown, after search and sort. Files inside a folder are
// children of its row and are not visited.
QStringList shownNames(const RootWatchViewController& page)
{
    QStringList names;
    const WatchDetailCategoryDD* model = page.detailDD();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(WatchDetailCategoryDD::ShownNameRole).toString();
    return names;
}

// Separators are skipped because an action without data converts to 0 and could pass for a tag of
// that value. Returns null when no action has the tag, and callers use the result unchecked.
QAction* actionTagged(QMenu* menu, int tag)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == tag)
            return action;
    }
    return nullptr;
}

} // namespace

class RootWatchViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip all the test functions, so none of them runs on a
    // half-filled table.
    void initTestCase()
    {
        QVERIFY(m_defaults.isValid());
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        // The runner records the alert's main and informative text and returns without showing it.
        // It captures this, so it must be taken out before the test object goes.
        UIUtil::setAlertRunner([this](QMessageBox& alert) {
            m_alerts << alert.text();
            m_alertTexts << alert.informativeText();
        });
        HideService::setHidePath(QUrl::fromLocalFile(m_folder.library));
        HideService::setPassword(kPassword);
        m_table = std::make_shared<Zovo::HideTable>(m_folder.url(), m_folder.library);
        QCOMPARE(m_table->state(), Zovo::HideTable::State::Working);
        // Three files under two labels and a folder: b.txt and the folder under "Documents".
        const QString home = m_folder.dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/Trip")));
        for (const QString& name : {QStringLiteral("b.txt"), QStringLiteral("A movie.mp4"), QStringLiteral("c.txt"),
                                    QStringLiteral("Trip/x.txt"), QStringLiteral("Trip/y.txt")})
            QVERIFY(TestFiles::writeFile(home + QLatin1Char('/') + name, name.toUtf8()));
        // No label is given here, which puts b.txt under "Documents"; the next two files name
        // "Media" themselves. The tests reach these two labels as ids 1 and 2.
        QCOMPARE(EngineCalls::hide(m_table, home + QStringLiteral("/b.txt"), kPassword).ok, true);
        QCOMPARE(EngineCalls::hide(m_table, home + QStringLiteral("/A movie.mp4"), kPassword, QStringLiteral("Media")).ok,
                 true);
        QCOMPARE(EngineCalls::hide(m_table, home + QStringLiteral("/c.txt"), kPassword, QStringLiteral("Media")).ok,
                 true);
        // The folder becomes one entry holding two files, so the full list has four top-level
        // rows, not five.
        QCOMPARE(EngineCalls::hideFolder(m_table, home + QStringLiteral("/Trip"), kPassword).ok, true);
    }

    void cleanupTestCase()
    {
        UIUtil::setAlertRunner({});
        HideService::setPassword(QString());
    }

    // The alert lists belong to the test object, not to a page, so one test's alerts would
    // otherwise be counted in the next.
    void init()
    {
        m_alerts.clear();
        m_alertTexts.clear();
    }

    void showsTheCategoryItLoadedOffTheUiThread()
    {
        RootWatchViewController page;
        QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
        QSignalSpy loading(&page, &RootWatchViewController::loadingChanged);
        page.show(); // no table, no category: an empty list
        // listLoaded comes even when there is nothing to load, so waiting on it works for an empty
        // page too.
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(page.detailDD()->rowCount(), 0);

        const auto all = category(0, QStringLiteral("All Files"));
        page.setHideTable(m_table);
        page.setCurrentCateogry(all);
        page.initData(true);
        QVERIFY(loaded.wait(TestBudget::step()));
        // Trip was hidden last yet stands first: the folder leads, and the files follow in the
        // order they were hidden.
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("Trip"), QStringLiteral("b.txt"),
                                                QStringLiteral("A movie.mp4"), QStringLiteral("c.txt")}));
        // The load also stores its entries in the category object that was passed in, so the
        // caller's shared pointer sees them.
        QCOMPARE(all->detailInfos, page.detailInfo());
        QCOMPARE(loading.first().first().toBool(), true);
        QCOMPARE(loading.last().first().toBool(), false);
        QCOMPARE(page.detailTableView()->accessibleName(), SettingInfo::valueOf(QStringLiteral("All Files")));

        // Without isReload the list is kept until the page rebuilds it.
        page.setCurrentCateogry(category(1, QStringLiteral("Documents")));
        page.initData(false);
        QVERIFY(loaded.wait(TestBudget::step()));
        // "Documents" has two entries, but the model still shows the four of "All Files" until
        // reloadData hands it the new ones.
        QCOMPARE(page.detailDD()->rowCount(), 4);
        page.reloadData();
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("Trip"), QStringLiteral("b.txt")}));
    }

    // Both loads start before the event loop runs again, so the first cannot be delivered in
    // between. Only the second may emit listLoaded and fill the list.
    void aLoadOvertakenByANewerOneIsDropped()
    {
        RootWatchViewController page;
        page.setHideTable(m_table);
        QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
        page.setCurrentCateogry(category(0, QStringLiteral("All Files")));
        page.initData(true);
        page.setCurrentCateogry(category(2, QStringLiteral("Media")));
        page.initData(true);
        EngineBridge::waitForDone();
        QTRY_COMPARE(loaded.size(), 1);
        // Gives a late signal from the first load time to arrive; without this pause the count of
        // 1 could be read too early.
        QTest::qWait(50);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("A movie.mp4"), QStringLiteral("c.txt")}));
    }

    void searchAndSortSurviveCategoryAndLanguageChanges()
    {
        RootWatchViewController page;
        page.setHideTable(m_table);
        page.setCurrentCateogry(category(0, QStringLiteral("All Files")));
        page.loadViewIfNeeded();
        load(page);

        QLineEdit search;
        // The match ignores case: "T" finds Trip, b.txt and c.txt, and leaves out "A movie.mp4",
        // which has no t.
        search.setText(QStringLiteral("T"));
        page.searchAction(&search);
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("Trip"), QStringLiteral("b.txt"),
                                                QStringLiteral("c.txt")}));
        // A null field leaves the keyword as it was; an empty field, used at the end of this test,
        // clears it.
        page.searchAction(nullptr);
        QCOMPARE(page.detailDD()->keyword(), QStringLiteral("T"));

        // A direction keeps the key; a key keeps the direction.
        QMenu* menu = page.sortMenu();
        actionTagged(menu, RootWatchViewController::DescendingTag)->trigger();
        QCOMPARE(page.detailDD()->sortBy(), WatchDetailCategoryDD::kDateAdded);
        QCOMPARE(page.detailDD()->sortDirection(), WatchDetailCategoryDD::kDescending);
        actionTagged(menu, RootWatchViewController::NameTag)->trigger();
        QCOMPARE(page.detailDD()->sortBy(), WatchDetailCategoryDD::kName);
        QCOMPARE(page.detailDD()->sortDirection(), WatchDetailCategoryDD::kDescending);
        QVERIFY(!actionTagged(menu, RootWatchViewController::DateAddedTag)->isChecked());
        QVERIFY(!actionTagged(menu, RootWatchViewController::AscendingTag)->isChecked());
        // By name alone, descending order would put Trip first. It comes last, so the folder's
        // place is reversed along with the direction.
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("c.txt"), QStringLiteral("b.txt"),
                                                QStringLiteral("Trip")}));

        page.setCurrentCateogry(category(2, QStringLiteral("Media")));
        load(page);
        // Media holds two files, but the kept keyword "T" still filters out the movie.
        QCOMPARE(shownNames(page), QStringList{QStringLiteral("c.txt")});

        SwitchLanguageUtil::setUserLanguage(QStringLiteral("fr"));
        page.viewDidLoad(); // what the library window does on a language change
        QCOMPARE(actionTagged(menu, RootWatchViewController::NameTag)->text(),
                 SettingInfo::valueOf(QStringLiteral("Name")));
        // Guards the comparison above, which would also pass if French had no entry of its own and
        // both sides stayed English.
        QVERIFY(actionTagged(menu, RootWatchViewController::NameTag)->text() != QStringLiteral("Name"));
        QVERIFY(page.sortByBtn()->text().startsWith(SettingInfo::valueOf(QStringLiteral("Name"))));
        QCOMPARE(page.sortTextField()->text(), SettingInfo::valueOf(QStringLiteral("Sort By")));
        QCOMPARE(page.selectAllBtn()->titles(), SettingInfo::valueOf(QStringLiteral("Select All")));
        actionTagged(menu, RootWatchViewController::AscendingTag)->trigger();
        QCOMPARE(page.detailDD()->sortBy(), WatchDetailCategoryDD::kName); // the key, not its translation
        QCOMPARE(page.detailDD()->sortDirection(), WatchDetailCategoryDD::kAscending);
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        page.viewDidLoad();
        QCOMPARE(actionTagged(menu, RootWatchViewController::NameTag)->text(), QStringLiteral("Name"));

        search.clear();
        page.searchAction(&search);
        QCOMPARE(shownNames(page), (QStringList{QStringLiteral("A movie.mp4"), QStringLiteral("c.txt")}));
    }

    void selectAllFollowsTheTicksOfTheShownEntries()
    {
        RootWatchViewController page;
        page.setHideTable(m_table);
        page.setCurrentCateogry(category(0, QStringLiteral("All Files")));
        page.loadViewIfNeeded();
        load(page);
        SelectAllBtn* all = page.selectAllBtn();
        const WatchDetailCategoryDD* model = page.detailDD();
        // Passes the wanted state directly to clickAction, as a click on the row's tick box would,
        // without needing a visible row.
        const auto tick = [&](int row, int state) { page.clickAction(model->index(row, 0), state); };
        // QCOMPARE returns only from this lambda on a mismatch: the test is marked as failed, but
        // its later steps still run.
        const auto expect = [&](int state, const char* title) {
            QCOMPARE(all->state(), state);
            QCOMPARE(all->titles(), SettingInfo::valueOf(QString::fromLatin1(title)));
        };

        // One, two and three ticks out of four give Mixed, and the title keeps offering to select;
        // the fourth tick turns the button On.
        for (int row = 0; row < 3; ++row) {
            tick(row, StatePicture::On);
            expect(StatePicture::Mixed, "Select All");
        }
        tick(3, StatePicture::On);
        expect(StatePicture::On, "Unselect All");
        tick(1, StatePicture::Off);
        expect(StatePicture::Mixed, "Select All");
        // The ticks are the list's selection, for assistive technology; a click selects nothing.
        const QItemSelectionModel* selection = page.detailTableView()->selectionModel();
        QCOMPARE(selection->selectedRows().size(), 3);
        QVERIFY(!selection->isSelected(model->index(1, 0)));
        for (int row : {0, 2, 3})
            tick(row, StatePicture::Off);
        expect(StatePicture::Off, "Select All");
        // The child index has row 0 like its parent, Trip. Ticking it must neither tick the folder
        // nor count towards the button's state.
        page.clickAction(model->index(0, 0, model->index(0, 0)), StatePicture::On); // a file inside a folder
        expect(StatePicture::Off, "Select All");

        // Over what the search shows only.
        QLineEdit search;
        search.setText(QStringLiteral(".txt"));
        page.searchAction(&search);
        QTest::mouseClick(all, Qt::LeftButton);
        expect(StatePicture::On, "Unselect All");
        // categories() holds every entry in its own order, not the shown order, so it also reveals
        // ticks on rows the search hides.
        QList<int> checks;
        for (const auto& info : model->categories())
            checks << int(info->check);
        QCOMPARE(checks, (QList<int>{1, 0, 1, 0})); // b.txt, A movie.mp4, c.txt, Trip
        QTest::mouseClick(all, Qt::LeftButton);
        expect(StatePicture::Off, "Select All");
        QCOMPARE(model->index(0, 0).data(CheckStateRole).toInt(), 0);

        // A fresh load unticks everything and turns select-all off.
        QTest::mouseClick(all, Qt::LeftButton);
        expect(StatePicture::On, "Unselect All");
        load(page);
        expect(StatePicture::Off, "Select All");
        // The ticks live in the entries themselves, so all four are checked, including the two
        // that the ".txt" search still hides.
        for (const auto& info : page.detailInfo())
            QCOMPARE(info->check, 0);

        // Nothing shown: select-all ticks nothing and says "Unselect All".
        search.setText(QStringLiteral("nothing like it"));
        page.searchAction(&search);
        QTest::mouseClick(all, Qt::LeftButton);
        expect(StatePicture::On, "Unselect All");
    }

    void theDropAreaOpensTheChooserOnADoubleClickOnly()
    {
        RootWatchViewController page;
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget* drop = page.destinationView();
        QTest::mouseClick(drop, Qt::LeftButton);
        // Leaves time for a chooser to open wrongly; checking straight after the click would miss
        // one opened from the event loop.
        QTest::qWait(50);
        QVERIFY(!page.findChild<FileChooser*>());
        QTest::mouseDClick(drop, Qt::LeftButton);
        QTRY_VERIFY(page.findChild<FileChooser*>());
        FileChooser* chooser = page.findChild<FileChooser*>();
        QVERIFY(chooser->canChooseFiles() && chooser->canChooseFolders());
        chooser->reject();
        // The first chooser must be gone before the button is clicked, or findChild could return
        // the old one and the last check would prove nothing.
        QTRY_VERIFY(!page.findChild<FileChooser*>());
        QTest::mouseClick(page.addBtn(), Qt::LeftButton);
        QTRY_VERIFY(page.findChild<FileChooser*>());
        page.findChild<FileChooser*>()->reject();
    }

    // A page shown while work runs keeps its old list; a second later, the work still running, the
    // "Working" alert says so; the list loads once the work has ended.
    void aPageShownWhileWorkLoadsWhenTheWorkHasEnded()
    {
        RootWatchViewController page;
        page.setHideTable(m_table);
        page.setCurrentCateogry(category(0, QStringLiteral("All Files")));
        QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
        const QString working = SettingInfo::valueOf(QStringLiteral("Working"));
        {
            // The work counts as running for as long as the token lives, so the closing brace of
            // each block is what ends it.
            BusyCount::Token work = BusyCount::raise();
            QElapsedTimer shown;
            shown.start();
            page.show();
            QCoreApplication::processEvents();
            QVERIFY(m_alerts.isEmpty());
            QTRY_COMPARE(m_alerts, QStringList{working});
            // The clock starts before the page is shown, so the time it measures includes the
            // whole delay; 10 ms of slack is allowed below the second.
            QVERIFY(shown.elapsed() >= 990);
            QCOMPARE(m_alertTexts, QStringList{QString()});
            QCOMPARE(loaded.size(), 0);
            QCOMPARE(page.detailDD()->rowCount(), 0);
        }
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(page.detailDD()->rowCount(), 4);
        QCOMPARE(m_alerts.size(), 1);

        // Work that ends within the second, or a page gone meanwhile: no alert.
        m_alerts.clear();
        // Hiding first makes the next show() a new appearance, which starts the second load. Its
        // token dies before events are handled, well within the second.
        page.hide();
        {
            BusyCount::Token work = BusyCount::raise();
            page.show();
        }
        QVERIFY(loaded.wait());
        {
            BusyCount::Token work = BusyCount::raise();
            page.hide();
            page.show();
            page.hide();
            // Longer than the one-second delay, so an alert still pending for the hidden page
            // would have fired by now.
            QTest::qWait(1200);
        }
        QTest::qWait(100);
        // One load from each of the first two blocks. The page of the third is hidden when its
        // work ends, so it adds none.
        QCOMPARE(loaded.size(), 2);
        QVERIFY(m_alerts.isEmpty());
    }

private:
    // The spy is made before initData so the signal can't be missed. A timeout returns only from
    // this helper, not from the calling test.
    static void load(RootWatchViewController& page)
    {
        QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
        page.initData(true);
        QVERIFY(loaded.wait(TestBudget::step()));
    }

    // Members are destroyed in reverse order, so the table is released before the temporary folder
    // that holds its library is removed.
    ScratchDefaults m_defaults;
    TempSupportFolder m_folder;
    std::shared_ptr<Zovo::HideTable> m_table;
    QStringList m_alerts;
    QStringList m_alertTexts;
};

// Qt Test runs the private slots in the order they are declared. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RootWatchViewControllerTest)
#include "RootWatchViewControllerTest.moc"
