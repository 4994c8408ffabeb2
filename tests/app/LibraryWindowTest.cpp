/*
 * Opens the library window as an unlock would, then closes, locks, quits and searches, checking
 * what each step leaves behind: the count of showings, the data password, the scratch folder and
 * the alerts raised. One AppDelegate, built in initTestCase, serves all tests, while init renews
 * the password that a finished showing clears. cleanup closes both windows, waits for engine work
 * and requires both counters to be back at zero, so a token or showing left over fails the test
 * that left it.
 */
#include "OffscreenTest.h"
#include "PrivateHome.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/UnlockBtn.h"

#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <memory>
#include <thread>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

// Set before each test and compared afterwards: still equal while a showing is counted, empty once
// it has been counted out.
const QString dataPassword = QStringLiteral("the data password");

// An item page as the item page plugs in: it takes the search field's text.
class SearchPage : public SuperViewController {
    Q_OBJECT

public:
    // One entry per call, in order, so a test can tell one search per keystroke from a single
    // search at the end.
    QStringList searches;
    // Compared as a difference between two moments, so loads done while the page was being plugged
    // in do not matter.
    int loads = 0;

    void viewDidLoad() override { ++loads; }

public slots:
    void searchAction(QLineEdit* sender) { searches << sender->text(); }
};

// A controller that was never created counts as not showing, since window() may give null.
bool shows(SuperWindowController* controller)
{
    return controller && controller->loadedWindow()->isVisible();
}

bool makeScratchFile()
{
    // Naming the file touches nothing yet. mkpath has to run first, because opening for writing
    // does not create missing folders, and the destructor closes the empty file on return.
    QFile file(SupportFolder::scratchPath() + QStringLiteral("/.tmp.txt"));
    return QDir().mkpath(SupportFolder::scratchPath()) && file.open(QIODevice::WriteOnly);
}

} // namespace

// The library window on a data folder of its own, opened as an unlock does, with alerts recorded.
class LibraryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The private home has to be in place before the delegate starts its services in the lines
        // below.
        QVERIFY(m_home.start());
        // Keeps the text instead of running the box, which would otherwise wait for a click that
        // no one makes.
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts << alert.text(); });
        AppDelegate::Openers openers;
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        m_delegate = std::make_unique<AppDelegate>(openers, [] { return true; });
        m_delegate->initService();
        m_delegate->enableMenuItem(false);
    }

    void init()
    {
        // Emptied for each test, so that a size of 1 means one alert from this test.
        m_alerts.clear();
        HideService::setPassword(dataPassword);
    }

    void cleanup()
    {
        for (SuperWindowController* controller : std::initializer_list<SuperWindowController*>{
                 RootWindowViewController::window(), PasswordAuthenticationWindowController::window()}) {
            // Either window may never have been opened in the test that just ended, hence the null
            // check.
            if (controller)
                controller->closeWindow();
        }
        // Work must end before its results can be delivered, so the wait comes before
        // processEvents. Only then is it fair to demand that both counters are zero.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(BusyCount::count(), 0);
        QCOMPARE(PasscodeService::passNumber(), 0);
    }

    void cleanupTestCase() { m_delegate.reset(); }

    // One count per showing, whatever the window does in between.
    void openMinimiseAndCloseCountBalanced()
    {
        RootWindowViewController::openWindow();
        RootWindowViewController* controller = RootWindowViewController::window();
        QWidget* window = controller->loadedWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(PasscodeService::passNumber(), 1);
        QVERIFY(m_delegate->changePasswordItem()->isEnabled());
        QCOMPARE(window->windowTitle(), SettingInfo::valueOf(QStringLiteral("Tolvex")));
        // The label list is created for the category list.
        QTRY_VERIFY(HideService::checkIsLabel());

        // Opening a window that already shows must not add to the count: it stays 1 here, while
        // minimised, and after the call that restores it.
        RootWindowViewController::openWindow();
        QCOMPARE(PasscodeService::passNumber(), 1);
        window->showMinimized();
        // The window state changes through events, so it is polled and not read once.
        QTRY_VERIFY(window->isMinimized());
        QCOMPARE(PasscodeService::passNumber(), 1);
        RootWindowViewController::openWindow();
        QTRY_VERIFY(!window->isMinimized());
        QCOMPARE(PasscodeService::passNumber(), 1);

        // Gives the close something to remove; without it the check for the missing folder would
        // pass for nothing.
        QVERIFY(makeScratchFile());
        QVERIFY(window->close());
        QCOMPARE(PasscodeService::passNumber(), 0);
        QCOMPARE(HideService::password(), QString());
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));

        // The close has just cleared the password, so it is set again before the same window is
        // opened a second time and the count goes from 0 to 1.
        HideService::setPassword(dataPassword);
        RootWindowViewController::openWindow();
        QCOMPARE(PasscodeService::passNumber(), 1);
    }

    void closeLockAndQuitRefusedWhileWorkRunsAndAllowedAfter()
    {
        RootWindowViewController::openWindow();
        RootViewController* library = RootWindowViewController::window()->contentController();
        QWidget* window = RootWindowViewController::window()->loadedWindow();
        // The category list's load shows the indicator a moment.
        QTRY_VERIFY(!library->isProgressShown());
        // The token stands for running work as long as it lives. Holding it by pointer lets the
        // test end the work at a chosen line.
        auto operation = std::make_unique<BusyCount::Token>(BusyCount::raise());
        QVERIFY(library->isProgressShown());
        // Started before the first refusal, so the time measured below cannot come out too short.
        QElapsedTimer clock;
        clock.start();

        // Closing, locking and quitting are tried in turn, and none may hide the window, bring up
        // the passcode window, change the count or clear the password.
        QVERIFY(!window->close());
        library->unlockBtn()->click();
        QVERIFY(!m_delegate->shouldTerminate());
        QVERIFY(window->isVisible());
        QVERIFY(!shows(PasswordAuthenticationWindowController::window()));
        QCOMPARE(PasscodeService::passNumber(), 1);
        QCOMPARE(HideService::password(), dataPassword);
        // Said in the window, not only in a desktop notice that may never show.
        QCOMPARE(library->refusalNote(), SettingInfo::valueOf(QStringLiteral("Working")));
        // The alert does not come with the refusal but by itself later, at least 900 ms after the
        // clock started. An alert shown at once would fail the check on the time.
        QTRY_COMPARE(m_alerts.size(), 1);
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(m_alerts.front(), SettingInfo::valueOf(QStringLiteral("Working")));

        // Indicator and note must be gone as soon as the token is, since no event is processed
        // between here and the checks.
        operation.reset();
        QVERIFY(!library->isProgressShown());
        QVERIFY(library->refusalNote().isEmpty());
        QVERIFY(m_delegate->shouldTerminate());
        QVERIFY(window->close());
        QCOMPARE(PasscodeService::passNumber(), 0);
    }

    // The app's own close is never refused; a showing that goes during work is counted out once
    // the work has ended, and one shown again before then keeps its one count.
    void closeDuringWorkCountedOutWhenIdle()
    {
        RootWindowViewController::openWindow();
        RootWindowViewController* controller = RootWindowViewController::window();
        auto operation = std::make_unique<BusyCount::Token>(BusyCount::raise());

        // Unlike a close by the user, this hides the window even with work running. The count
        // stays 1 and the password stays set, because the work may still need them.
        controller->closeWindow();
        QVERIFY(!controller->loadedWindow()->isVisible());
        QCOMPARE(PasscodeService::passNumber(), 1);
        // Takes over the count still held by the hidden showing: the result is 1, not 2.
        RootWindowViewController::openWindow();
        QCOMPARE(PasscodeService::passNumber(), 1);
        controller->closeWindow();
        QCOMPARE(HideService::password(), dataPassword);

        // Dropping the last token counts the showing out before reset returns; the checks that
        // follow do not wait.
        operation.reset();
        QCOMPARE(PasscodeService::passNumber(), 0);
        QCOMPARE(HideService::password(), QString());
    }

    void lockWhenIdleAsksForThePasscode()
    {
        RootWindowViewController::openWindow();
        RootViewController* library = RootWindowViewController::window()->contentController();
        QVERIFY(makeScratchFile());

        // Everything checked below has happened by the time the click returns: library hidden,
        // passcode window shown, count at 0, password and scratch folder gone.
        QTest::mouseClick(library->unlockBtn(), Qt::LeftButton);
        QVERIFY(!shows(RootWindowViewController::window()));
        QVERIFY(shows(PasswordAuthenticationWindowController::window()));
        QCOMPARE(PasscodeService::passNumber(), 0);
        QCOMPARE(HideService::password(), QString());
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
        QCOMPARE(library->unlockBtn()->accessibleName(), SettingInfo::valueOf(QStringLiteral("Lock Tolvex")));
    }

    void listLoadsShowTheIndicatorWithoutCountingAsBusy()
    {
        RootWindowViewController::openWindow();
        RootViewController* library = RootWindowViewController::window()->contentController();
        // The indicator shows as long as at least one handle is alive, so the test takes two and
        // drops them one by one.
        std::shared_ptr<void> first = library->showLoading();
        std::shared_ptr<void> second = library->showLoading();
        QVERIFY(library->isProgressShown());
        QVERIFY(!RootViewController::isHide());
        // A load is not work in the sense of BusyCount, so quitting stays allowed while the
        // indicator shows.
        QVERIFY(m_delegate->shouldTerminate());

        first.reset();
        QVERIFY(library->isProgressShown());
        // A load's handle may go on the worker that ran it.
        std::thread([handle = std::move(second)]() mutable { handle.reset(); }).join();
        // Polled, because the handle was released on another thread and the category list's own
        // load may still be showing the indicator.
        QTRY_VERIFY(!library->isProgressShown());
    }

    void pagesPlugInAndTheSearchReachesTheItemPage()
    {
        RootWindowViewController::openWindow();
        RootViewController* library = RootWindowViewController::window()->contentController();
        RootTabViewController* tabs = library->tabViewController();
        // The window's own item page works on its table and takes its search.
        auto* watch = qobject_cast<RootWatchViewController*>(tabs->itemPage());
        QVERIFY(watch);
        QCOMPARE(watch->hideTable(), library->hideTable());
        QTest::keyClicks(library->searchField(), QStringLiteral("q"));
        QCOMPARE(watch->detailDD()->keyword(), QStringLiteral("q"));
        // Cleared before the pages are swapped, so the new page records neither this change nor a
        // leading "q" in the texts typed next.
        library->searchField()->clear();

        auto* add = new SearchPage;
        auto* items = new SearchPage;
        tabs->setPages(add, items);
        QCOMPARE(tabs->addPage(), add);
        QCOMPARE(tabs->itemPage(), items);
        QCOMPARE(tabs->selectedTabViewItemIndex(), RootTabViewController::kAddPage);

        QTest::keyClicks(library->searchField(), QStringLiteral("ab"));
        // Each keystroke sends the whole text so far, and it reaches the item page even though the
        // add page is the one selected.
        QCOMPARE(items->searches, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        QVERIFY(add->searches.isEmpty());

        // A language change rebuilds the page that shows, and the window's own texts.
        tabs->setSelectedTabViewItemIndex(RootTabViewController::kItemPage);
        // Read after the tab switch, so that a load caused by the switch itself is not taken for
        // one caused by the language.
        const int itemLoads = items->loads;
        const int addLoads = add->loads;
        m_delegate->languageItems().at(4)->trigger(); // Deutsch
        QCOMPARE(items->loads, itemLoads + 1);
        QCOMPARE(add->loads, addLoads);
        QCOMPARE(library->searchField()->placeholderText(), SettingInfo::valueOf(QStringLiteral("Search")));
        // The comparison above would also hold if nothing had been translated; this one shows that
        // the text really changed.
        QVERIFY(library->searchField()->placeholderText() != QStringLiteral("Search"));
        // Back to the first language in the list, so later tests do not run in German.
        m_delegate->languageItems().at(0)->trigger();
        library->searchField()->clear();
    }

private:
    // Declared before the delegate and therefore destroyed after it.
    PrivateHome m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_alerts;
};

// The classes with Q_OBJECT are defined in this source file, so moc's output has to be included
// after them.
QTEST_MAIN(LibraryWindowTest)
#include "LibraryWindowTest.moc"
