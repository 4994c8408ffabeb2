/*
 * Runs the list page's actions on real files and compares the switches it shows, the files on disk
 * and the alerts raised. A test first puts items into the table through the engine, behind the
 * page's back, and then loads the list so that the page sees them. The loaded rows are a snapshot:
 * what changes in the table afterwards shows only after the next load. Actions that start a batch
 * are run to their end, batch reported and list reloaded, before anything is checked. In the
 * switch role 1 stands for hidden and 0 for restored.
 */
#include "BundleRoot.h"
#include "EngineCalls.h"
#include "ItemRows.h"
#include "OffscreenTest.h"
#include "ScratchDefaults.h"
#include "TempLibrary.h"
#include "TestFiles.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/ListRole.h"
#include "View/SelectAllBtn.h"
#include "View/StatePicture.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Service/HideService.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using Zovo::CategoryInfo;
using Zovo::DetailInfo;
using Zovo::HideService;

namespace {

// The title is the message box's main text and the text its informative text; the window title is
// not recorded.
struct Alert {
    QString title;
    QString text;
};

// The category is made by hand with an empty item list, so the rows in these tests come from
// loading the table. The last argument is false for both ids used here, 0 and 2.
std::shared_ptr<CategoryInfo> category(qsizetype id, const QString& title)
{
    return std::make_shared<CategoryInfo>(QList<std::shared_ptr<DetailInfo>>(), title,
                                          std::make_shared<Zovo::LabelInfo>(id, title, id > 3));
}

} // namespace

// The page's actions with the real engine on real files.
class RootWatchViewActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_defaults.isValid());
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        // Alerts end up in m_alerts, so a test can check their wording and also that none came.
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts.append({alert.text(), alert.informativeText()}); });
    }

    // The runner captures this object and must not outlive it.
    void cleanupTestCase() { UIUtil::setAlertRunner({}); }

    void init()
    {
        m_alerts.clear();
        m_lib = std::make_unique<TempLibrary>();
        QVERIFY(m_lib->isValid());
        m_page = std::make_unique<RootWatchViewController>();
        m_page->setHideTable(m_lib->table);
        m_page->setCurrentCateogry(category(0, QStringLiteral("All Files")));
        // No test here calls show(), so the view is asked for by hand before an action needs it.
        m_page->loadViewIfNeeded();
    }

    void cleanup()
    {
        // Waiting here keeps the event loop running, so a batch still under way can report to a
        // page that still exists.
        QTRY_VERIFY_WITH_TIMEOUT(!BusyCount::isBusy(), TestBudget::work());
        m_page.reset();
        // Between page and library on purpose: the page can start nothing more, and what the
        // engine still runs ends before the library goes.
        EngineBridge::waitForDone();
        m_lib.reset();
    }

    void theSwitchRestoresAndHidesAgain()
    {
        const QByteArray bytes = TestFiles::randomBytes(300 * 1024);
        QVERIFY(hide(QStringLiteral("a.bin"), bytes));
        const QMap<QString, QByteArray> tree{{QStringLiteral("Trip/x.txt"), "x"},
                                             {QStringLiteral("Trip/deep/y.bin"), TestFiles::randomBytes(70000, 7)}};
        for (auto it = tree.begin(); it != tree.end(); ++it)
            m_lib->write(it.key(), it.value());
        // The whole tree is hidden as one item, so the list has one row for Trip and none for the
        // files in it.
        QVERIFY(EngineCalls::hideFolder(m_lib->table, m_lib->user(QStringLiteral("Trip")), TempLibrary::password).ok);
        load();

        for (const QString& name : {QStringLiteral("a.bin"), QStringLiteral("Trip")}) {
            // Both items start hidden, so the first click restores and the second hides again. The
            // row is looked up anew for each click, because the list is reloaded in between and an
            // old index would no longer hold.
            act([&] { m_page->recoverAction(row(name)); });
            QCOMPARE(row(name).data(SwitchStateRole).toInt(), 0);
            act([&] { m_page->recoverAction(row(name)); });
            QCOMPARE(row(name).data(SwitchStateRole).toInt(), 1);
        }
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("a.bin"))));
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("Trip"))));

        act([&] { m_page->recoverAction(row(QStringLiteral("a.bin"))); });
        act([&] { m_page->recoverAction(row(QStringLiteral("Trip"))); });
        // By now the content has been hidden twice and restored twice, so damage from either round
        // would show here.
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("a.bin"))), bytes);
        for (auto it = tree.begin(); it != tree.end(); ++it)
            QCOMPARE(TestFiles::readFile(m_lib->user(it.key())), it.value());
        QVERIFY(m_alerts.isEmpty());
    }

    void theHideButtonHidesTheTickedShownItems()
    {
        for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")})
            QVERIFY(hide(name, name.toUtf8()));
        // With a and b restored, the loaded switches read 0, 0, 1. Only a is both ticked and
        // shown, so it alone has to change; b proves that unticked items are left out.
        switchElsewhere(QStringLiteral("a.txt"));
        switchElsewhere(QStringLiteral("b.txt"));
        load();
        tick(QStringLiteral("a.txt"));
        tick(QStringLiteral("c.txt")); // hidden already: left as it is
        act([&] { m_page->convertAction(); });
        QCOMPARE(row(QStringLiteral("a.txt")).data(SwitchStateRole).toInt(), 1);
        QCOMPARE(row(QStringLiteral("b.txt")).data(SwitchStateRole).toInt(), 0);
        QCOMPARE(row(QStringLiteral("c.txt")).data(SwitchStateRole).toInt(), 1);
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("a.txt"))));
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("c.txt"))));
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("b.txt"))), QByteArray("b.txt"));
        QVERIFY(m_alerts.isEmpty());
        expectUnticked();

        // Nothing ticked: nothing to do, only a reload.
        QSignalSpy batches(m_page.get(), &RootWatchViewController::batchEnded);
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        // Called without act(), which would wait for a batch that does not start here.
        m_page->convertAction();
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(batches.size(), 0);
    }

    void thePullDownsFourActions()
    {
        for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")})
            QVERIFY(hide(name, name.toUtf8()));
        switchElsewhere(QStringLiteral("a.txt"));
        switchElsewhere(QStringLiteral("b.txt"));
        load();

        // The switches start as 0, 0, 1, so this has two items to hide and one that is hidden
        // already.
        act([&] { choose(RootWatchViewController::HideAllTag); });
        QCOMPARE(states(), (QList<int>{1, 1, 1}));
        tick(QStringLiteral("a.txt"));
        tick(QStringLiteral("b.txt"));
        act([&] { choose(RootWatchViewController::UnhideSelectedTag); });
        QCOMPARE(states(), (QList<int>{0, 0, 1}));
        expectUnticked();
        tick(QStringLiteral("a.txt"));
        tick(QStringLiteral("c.txt"));
        act([&] { choose(RootWatchViewController::HideSelectedTag); });
        // Of the two ticked items a goes from 0 to 1 and c was 1 before; b was not ticked and
        // stays 0.
        QCOMPARE(states(), (QList<int>{1, 0, 1}));
        QVERIFY(m_alerts.isEmpty());

        // Taking items off the list: refused while a ticked one is hidden.
        tick(QStringLiteral("a.txt"));
        tick(QStringLiteral("b.txt"));
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        // One hidden item among the ticked ones stops the whole removal: b is restored and could
        // go, but stays listed too. No batch runs, so only the reload is awaited.
        choose(RootWatchViewController::RemoveTag);
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.front().title, SettingInfo::valueOf(QStringLiteral("Error")));
        QCOMPARE(m_alerts.front().text, SettingInfo::valueOf(QStringLiteral("Please unhide selected items")));
        QCOMPARE(names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
        expectUnticked();
        // The refusal cleared the ticks, so b has to be ticked again.
        tick(QStringLiteral("b.txt"));
        act([&] { choose(RootWatchViewController::RemoveTag); });
        QCOMPARE(names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
        // Removal takes the row off the list and leaves the restored file where it is.
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("b.txt"))), QByteArray("b.txt"));
        // Still the one alert from the refusal; the removal that worked added none.
        QCOMPARE(m_alerts.size(), 1);
    }

    void aRestoredFolderComesOffTheList()
    {
        m_lib->write(QStringLiteral("Trip/x.txt"), "x");
        m_lib->write(QStringLiteral("Trip/y.txt"), "y");
        QVERIFY(EngineCalls::hideFolder(m_lib->table, m_lib->user(QStringLiteral("Trip")), TempLibrary::password).ok);
        QVERIFY(hide(QStringLiteral("a.txt"), "a"));
        load();
        // Restored first, because a hidden item may not be taken off the list, as the test above
        // shows.
        act([&] { m_page->recoverAction(row(QStringLiteral("Trip"))); });
        tick(QStringLiteral("Trip"));
        act([&] { choose(RootWatchViewController::RemoveTag); });
        QVERIFY2(m_alerts.isEmpty(), qPrintable(m_alerts.value(0).title));
        QCOMPARE(names(), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("Trip/y.txt"))), QByteArray("y"));
    }

    void anItemSwitchedElsewhereSinceTheLoadIsLeftAlone()
    {
        QVERIFY(hide(QStringLiteral("a.txt"), "a"));
        QVERIFY(hide(QStringLiteral("b.txt"), "b"));
        switchElsewhere(QStringLiteral("a.txt"));
        load(); // a shown, b hidden
        // Another view hides a again and restores b, through rows of its own.
        switchElsewhere(QStringLiteral("a.txt"));
        switchElsewhere(QStringLiteral("b.txt"));
        // The path of the hidden copy is kept for comparison: if a were hidden a second time, the
        // path could change.
        const QString copyOfA = EngineCalls::rowOf(m_lib->table, m_lib->user(QStringLiteral("a.txt")))->encryptPath();

        tick(QStringLiteral("a.txt"));
        QSignalSpy batches(m_page.get(), &RootWatchViewController::batchEnded);
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        // The page still shows a as restored, while the table says hidden. The action has to go by
        // the table: it starts no batch and just reloads, after which the switch reads 1.
        choose(RootWatchViewController::HideSelectedTag);
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(batches.size(), 0);
        QCOMPARE(EngineCalls::rowOf(m_lib->table, m_lib->user(QStringLiteral("a.txt")))->encryptPath(), copyOfA);
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("a.txt"))));
        QCOMPARE(row(QStringLiteral("a.txt")).data(SwitchStateRole).toInt(), 1);

        // b's switch shows off as loaded; hidden elsewhere since, its click finds it done.
        load();
        switchElsewhere(QStringLiteral("b.txt"));
        QCOMPARE(row(QStringLiteral("b.txt")).data(SwitchStateRole).toInt(), 0);
        m_page->recoverAction(row(QStringLiteral("b.txt")));
        // The spy already holds earlier loads, but wait() returns true only for a signal that
        // arrives while it waits, so this is the reload caused by the click.
        QVERIFY(loaded.wait(TestBudget::step()));
        QCOMPARE(batches.size(), 0);
        QCOMPARE(row(QStringLiteral("b.txt")).data(SwitchStateRole).toInt(), 1);
        QVERIFY(m_alerts.isEmpty());
    }

    void everyActionIsRefusedWhileWorkRuns()
    {
        QVERIFY(hide(QStringLiteral("a.txt"), "a"));
        m_lib->write(QStringLiteral("new.txt"), "new");
        load();
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        {
            BusyCount::Token work = BusyCount::raise();
            tick(QStringLiteral("a.txt"));
            m_page->recoverAction(row(QStringLiteral("a.txt")));
            m_page->convertAction();
            choose(RootWatchViewController::UnhideSelectedTag);
            m_page->processURL({m_lib->url(QStringLiteral("new.txt"))});
            // One refusal each for the switch, the hide button, the menu and the drop. Ticking the
            // row is not counted, since it starts no work.
            QCOMPARE(refused.size(), 4);
            QVERIFY(!m_page->batch());
        }
        // Gives work that was started despite the refusal time to touch the files before they are
        // checked.
        QTest::qWait(100);
        QVERIFY(QFile::exists(m_lib->user(QStringLiteral("new.txt"))));
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("a.txt"))));

        // A switch clicked twice: the second click finds the item moving and the page busy.
        QSignalSpy ended(m_page.get(), &RootWatchViewController::batchEnded);
        m_page->recoverAction(row(QStringLiteral("a.txt")));
        // The row is disabled as soon as the call returns, before the batch has reported.
        QVERIFY(!(row(QStringLiteral("a.txt")).flags() & Qt::ItemIsEnabled));
        m_page->recoverAction(row(QStringLiteral("a.txt")));
        QVERIFY(ended.wait(TestBudget::work()));
        // A second batch would hide the file again. The extra time lets it show up, either in the
        // count or in the missing file.
        QTest::qWait(200);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("a.txt"))), QByteArray("a"));
    }

    // The operations other screens call: a row's change told to the caller instead of an alert,
    // once, also when refused; and the items of a label taken off the list, the hidden ones
    // restored, the caller told once.
    void theNamedOperationsTellTheirCaller()
    {
        QVERIFY(hide(QStringLiteral("a.txt"), "a"));
        QVERIFY(hide(QStringLiteral("b.txt"), "b"));
        m_lib->write(QStringLiteral("c.txt"), "c");
        m_lib->write(QStringLiteral("d.txt"), "d");
        for (const char* name : {"c.txt", "d.txt"})
            QCOMPARE(EngineCalls::hide(m_lib->table, m_lib->user(QLatin1String(name)), TempLibrary::password,
                                       QStringLiteral("Trip"))
                         .ok,
                     true);
        // Trip now holds one hidden item, c, and one restored, d, so the removal below meets both
        // cases.
        switchElsewhere(QStringLiteral("d.txt"));
        load();
        using Told = QList<std::pair<bool, QString>>;
        Told told;
        // Every call is appended, so a caller told twice would show as a second entry.
        const auto tell = [&told](bool ok, const QString& text) { told.append({ok, text}); };
        // Looked up again at each use, because the reload after an action can replace the entries.
        const auto entry = [this](const char* name) { return m_page->detailDD()->detailAt(row(QLatin1String(name))); };

        act([&] { m_page->recoverAction(entry("a.txt"), tell); });
        QCOMPARE(told, (Told{{true, QString()}}));
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("a.txt"))), QByteArray("a"));

        // b's place is taken meanwhile: it stays hidden, and only the caller hears of it.
        m_lib->write(QStringLiteral("b.txt"), "someone else's");
        told.clear();
        act([&] { m_page->recoverAction(entry("b.txt"), tell); });
        QCOMPARE(told.size(), 1);
        QVERIFY(!told.front().first);
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(row(QStringLiteral("b.txt")).data(SwitchStateRole).toInt(), 1);

        told.clear();
        {
            BusyCount::Token work = BusyCount::raise();
            m_page->recoverAction(entry("a.txt"), tell);
        }
        // Compared without running the event loop, so a refusal has to reach the caller before
        // recoverAction returns.
        QCOMPARE(told, (Told{{false, SettingInfo::valueOf(QStringLiteral("Working"))}}));

        told.clear();
        // The end is known here from the callback and not from a batch signal, so act() is not
        // used. The busy check that follows shows that the work is under way when the call
        // returns.
        m_page->deleteLabelFilesAction(QStringLiteral("Trip"), m_lib->table, tell);
        QVERIFY(BusyCount::isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(told, (Told{{true, QString()}}), 30000);
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("c.txt"))), QByteArray("c"));
        // This one was restored before the call, so its file only has to survive while its row
        // goes.
        QCOMPARE(TestFiles::readFile(m_lib->user(QStringLiteral("d.txt"))), QByteArray("d"));
        load();
        QCOMPARE(names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    }

    void dropsHideIntoTheCategoryAndReportWhatDoesNotFit()
    {
        m_lib->write(QStringLiteral("x.txt"), "x");
        m_lib->write(QStringLiteral("F/inner.txt"), "inner");
        load();
        act([&] {
            m_page->processURL({m_lib->url(QStringLiteral("x.txt")), m_lib->url(QStringLiteral("F")),
                                m_lib->url(QStringLiteral("F/inner.txt"))});
        });
        // Three URLs give two rows: inner.txt lies in the dropped folder and goes with it, without
        // a row or an alert of its own. The folder is listed first although x.txt was dropped
        // first.
        QCOMPARE(names(), (QStringList{QStringLiteral("F"), QStringLiteral("x.txt")}));
        QVERIFY(!QFile::exists(m_lib->user(QStringLiteral("F"))));
        QVERIFY(m_alerts.isEmpty());

        m_page->setCurrentCateogry(category(2, QStringLiteral("Media")));
        m_lib->write(QStringLiteral("notes.txt"), "n");
        // A batch in which nothing could be hidden still reports and reloads, otherwise act()
        // would time out here.
        act([&] { m_page->processURL({m_lib->url(QStringLiteral("notes.txt"))}); });
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.front().title, SettingInfo::valueOf(QStringLiteral("Fail")));
        QCOMPARE(m_alerts.front().text, SettingInfo::valueOf(QStringLiteral("kind error")));
        QVERIFY(QFile::exists(m_lib->user(QStringLiteral("notes.txt"))));
    }

private:
    bool hide(const QString& name, const QByteArray& bytes)
    {
        m_lib->write(name, bytes);
        // Goes straight to the engine, so the page knows nothing of the item until the next
        // load().
        return EngineCalls::hide(m_lib->table, m_lib->user(name), TempLibrary::password).ok;
    }

    // Hides or restores an item through rows of its own, as the tray list does.
    void switchElsewhere(const QString& name)
    {
        const auto row = EngineCalls::rowOf(m_lib->table, m_lib->user(name), true);
        QVERIFY(row);
        // As in the other helpers, a failed check returns from here only, and the calling test
        // runs on with the failure recorded.
        QVERIFY(EngineCalls::toggle(m_lib->table, row, TempLibrary::password).ok);
    }

    void load()
    {
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        m_page->initData(true);
        // wait() counts only signals that arrive after it starts, so this relies on initData
        // returning before the list is loaded.
        QVERIFY(loaded.wait(TestBudget::step()));
    }

    // Runs an action to its end: its batch reported and the list reloaded.
    template<class Action>
    void act(Action action)
    {
        // Both spies stand before the action starts, so no signal is missed. An action that starts
        // no batch fails here after the full wait, so refused or empty actions are run without
        // this helper.
        QSignalSpy ended(m_page.get(), &RootWatchViewController::batchEnded);
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        action();
        QVERIFY(ended.wait(TestBudget::work()));
        // The reload may come before or after the batch's report, so it is enough that one was
        // seen since the action began.
        QTRY_VERIFY(!loaded.isEmpty());
    }

    void choose(int tag)
    {
        for (QAction* action : m_page->converMenu()->actions()) {
            // Separators are skipped because their empty data reads as 0 and would match a tag of
            // 0. A tag that no entry carries triggers nothing.
            if (!action->isSeparator() && action->data().toInt() == tag)
                action->trigger();
        }
    }

    // The index is good only until the list is reloaded, so tests ask for it by name each time
    // instead of keeping it.
    QModelIndex row(const QString& name) const { return itemRow(*m_page->detailDD(), name); }

    void tick(const QString& name) { m_page->clickAction(row(name), StatePicture::On); }

    QStringList names() const
    {
        QStringList shown;
        const WatchDetailCategoryDD* model = m_page->detailDD();
        // Names come in row order, so comparing the list checks the sorting as well.
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data(WatchDetailCategoryDD::ShownNameRole).toString();
        return shown;
    }

    QList<int> states() const
    {
        // Also in row order: 1, 0, 1 for a, b, c means that only b is restored.
        QList<int> switches;
        const WatchDetailCategoryDD* model = m_page->detailDD();
        for (int r = 0; r < model->rowCount(); ++r)
            switches << model->index(r, 0).data(SwitchStateRole).toInt();
        return switches;
    }

    void expectUnticked() const
    {
        // Both sides are checked, the tick kept in each entry and the select-all button, because
        // they are separate states that have to agree.
        for (const auto& info : m_page->detailDD()->categories())
            QCOMPARE(info->check, 0);
        QCOMPARE(m_page->selectAllBtn()->state(), int(StatePicture::Off));
        QCOMPARE(m_page->selectAllBtn()->titles(), SettingInfo::valueOf(QStringLiteral("Select All")));
    }

    ScratchDefaults m_defaults;
    BundleRoot m_bundle;
    // Declared before the page, so that it is destroyed after it.
    std::unique_ptr<TempLibrary> m_lib;
    std::unique_ptr<RootWatchViewController> m_page;
    // Emptied only in init(), so the counts in a test cover everything since it began.
    QList<Alert> m_alerts;
};

QTEST_MAIN(RootWatchViewActionsTest)
#include "RootWatchViewActionsTest.moc"
