/*
 * Drives an AppDelegate through its menu items, tray signals and quit events, and checks which
 * windows it asks for. The openers given to it only append a name to m_opened, and alert texts go
 * to m_alerts, so no real window or message box has to be answered. init() starts each test with
 * an emptied data home and a new delegate; cleanup() winds down the process-wide state that would
 * outlive it. Answers that depend on the store or the lock come in a later turn of the event loop,
 * so the tests poll for them with QTRY_COMPARE.
 */
#include "OffscreenTest.h"
#include "PrivateHome.h"

#include "AppDelegate.h"
#include "Utils/BusyCount.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"

#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

enum class Lock { NoStore, Locked, Unlocked };

// Collects every ticked item instead of stopping at the first, so a comparison with a one-item
// list also fails when two are ticked.
QList<QAction*> checkedItems(const AppDelegate& delegate)
{
    QList<QAction*> checked;
    for (QAction* item : delegate.languageItems()) {
        if (item->isChecked())
            checked.append(item);
    }
    return checked;
}

// Matches the exact title, which works in any menu language because the items keep their own
// names; null when no title matches.
QAction* languageItem(const AppDelegate& delegate, const QString& title)
{
    for (QAction* item : delegate.languageItems()) {
        if (item->text() == title)
            return item;
    }
    return nullptr;
}

// The folder is made before the file is opened, as opening does not create missing folders. The
// file is closed on return, so only its presence matters to the tests.
bool makeScratchFile()
{
    QFile file(SupportFolder::scratchPath() + QStringLiteral("/.tmp.pdf"));
    return QDir().mkpath(SupportFolder::scratchPath()) && file.open(QIODevice::WriteOnly);
}

} // namespace

// Lets the test table carry a Lock in a QVariant. The macro has to stand at global scope, after
// the enum and before the column that uses it.
Q_DECLARE_METATYPE(Lock)

class AppDelegateTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs no test when this fails, so init() never deletes a data folder unless the
    // private home has started.
    void initTestCase()
    {
        QVERIFY(m_home.start());
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts << alert.text(); });
    }

    void init()
    {
        QDir(m_home.dataHome()).removeRecursively();
        m_opened.clear();
        m_alerts.clear();
        m_tray = true;
        // The second argument reads m_tray at the moment it is called, so a test can take the tray
        // away after the delegate is built.
        m_delegate = std::make_unique<AppDelegate>(recordingOpeners(), [this] { return m_tray; });
    }

    void cleanup()
    {
        m_delegate.reset();
        // The count belongs to the process, not to the delegate. A test that opened one view
        // leaves 1; one closeStatus() brings it to 0 and clears the data password with it.
        while (PasscodeService::passNumber() > 0)
            PasscodeService::closeStatus();
        // A token still raised here would make the next test's quit be refused.
        QCOMPARE(BusyCount::count(), 0);
    }

    void firstStartWithoutStoreAsksForFirstSetUp()
    {
        // The scratch file is there before the start, standing for one left by an earlier run; the
        // start has to remove it.
        QVERIFY(SupportFolder::create());
        QVERIFY(makeScratchFile());

        m_delegate->applicationDidFinishLaunching();
        // Without a store the first set-up is asked for before the call returns, so this compares
        // at once instead of polling.
        QCOMPARE(m_opened, QStringList{QStringLiteral("firstSet")});

        const QString support = SupportFolder::path();
        QCOMPARE(HideService::hidePath(), QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
        QCOMPARE(HideService::hideLabelPath(), QUrl::fromLocalFile(support + QStringLiteral("/HideKind.plist")));
        QCOMPARE(PasscodeService::plistPath(), QUrl::fromLocalFile(support + QStringLiteral("/HideInfo.plist")));
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
        QVERIFY(!m_delegate->changePasswordItem()->isEnabled());
        QVERIFY(!m_delegate->advancedPasswordItem()->isEnabled());
        QVERIFY(!AppDelegate::globalHint());
        QVERIFY(m_delegate->statusItem());
        QCOMPARE(m_delegate->statusItem()->contextMenu(), m_delegate->menu());

        // Gives a late second request time to arrive; the count must still be 1 after it.
        QTest::qWait(50);
        QCOMPARE(m_opened.size(), 1);
    }

    // The hint is read off the UI thread, so the unlock window comes a little later, with the
    // hint already in memory for its hint button.
    void startWithStoreAsksForUnlock()
    {
        // The store comes first, and the hint in memory is cleared after it, so the hint found at
        // the end can only have been put there by the start itself.
        makeStore();
        AppDelegate::setGlobalHint(std::nullopt);

        m_delegate->applicationDidFinishLaunching();
        QVERIFY(m_opened.isEmpty());
        QTRY_COMPARE(m_opened, QStringList{QStringLiteral("unlock")});
        QCOMPARE(AppDelegate::globalHint(), std::optional<QString>(QStringLiteral("a hint")));
    }

    // Each row gives a lock state and the windows expected from the open, change passcode and
    // keychain items, in that order. Without a store only the open item leads to the first set-up;
    // the other two still ask for the unlock.
    void windowForEachRequest_data()
    {
        QTest::addColumn<Lock>("lock");
        QTest::addColumn<QString>("reopen");
        QTest::addColumn<QString>("changePassword");
        QTest::addColumn<QString>("keychain");
        QTest::newRow("no store") << Lock::NoStore << "firstSet" << "unlock" << "unlock";
        QTest::newRow("locked") << Lock::Locked << "unlock" << "unlock" << "unlock";
        QTest::newRow("unlocked") << Lock::Unlocked << "library" << "changePasscode" << "keychainOption";
    }

    // Never past the passcode: the library and the passcode screens need an unlocked view.
    void windowForEachRequest()
    {
        QFETCH(Lock, lock);
        QFETCH(QString, reopen);
        QFETCH(QString, changePassword);
        QFETCH(QString, keychain);
        // Sets the service paths without a full launch, so m_opened holds nothing but the answers
        // to the items triggered below.
        m_delegate->initService();
        if (lock != Lock::NoStore)
            makeStore();
        if (lock == Lock::Unlocked) {
            // Both steps are needed: checkStatus() reports true only when a view is counted and
            // the data password is set.
            HideService::setPassword(QStringLiteral("correct horse"));
            PasscodeService::openStatus();
        }

        m_delegate->openItem()->trigger();
        // The answer comes in a later turn of the event loop, never inside the status query.
        QVERIFY(m_opened.isEmpty());
        // Each answer is awaited before the next item is triggered, so the order in m_opened is
        // certain.
        QTRY_COMPARE(m_opened, QStringList{reopen});
        m_delegate->changePasswordItem()->trigger();
        QTRY_COMPARE(m_opened.size(), 2);
        m_delegate->advancedPasswordItem()->trigger();
        QTRY_COMPARE(m_opened, (QStringList{reopen, changePassword, keychain}));
    }

    void trayClickOpensThePopoverOrElseReopens()
    {
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(!m_delegate->showPanelItem()->isVisible());
        emit m_delegate->statusItem()->activated(QSystemTrayIcon::Trigger);
        // Twice: once from the launch and once from the click, which falls back on reopening
        // because recordingOpeners() sets no popover opener.
        QTRY_COMPARE(m_opened, (QStringList{QStringLiteral("firstSet"), QStringLiteral("firstSet")}));

        // The old delegate goes first; assignment alone would build the new one while the old one
        // still lives.
        m_delegate.reset();
        AppDelegate::Openers openers = recordingOpeners();
        openers.togglePopover = [this](const QRect&) { m_opened << QStringLiteral("popover"); };
        openers.showPopover = [this](const QRect&) { m_opened << QStringLiteral("panel"); };
        m_delegate = std::make_unique<AppDelegate>(openers, [] { return true; });
        m_delegate->applicationDidFinishLaunching();
        emit m_delegate->statusItem()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(m_opened.last(), QStringLiteral("popover"));
        // A quick second click, which closes the panel, arrives as a double click.
        emit m_delegate->statusItem()->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(m_opened.count(QStringLiteral("popover")), 2);
        emit m_delegate->statusItem()->activated(QSystemTrayIcon::Context);
        // Still 2, one for the click and one for the double click: a context request belongs to
        // the tray menu and must not toggle the panel.
        QCOMPARE(m_opened.count(QStringLiteral("popover")), 2);
        // For trays that never report a click, the tray menu shows the panel.
        QVERIFY(m_delegate->menu()->actions().contains(m_delegate->showPanelItem()));
        QVERIFY(m_delegate->showPanelItem()->isVisible());
        QCOMPARE(m_delegate->showPanelItem()->text(), SettingInfo::valueOf(QStringLiteral("Show panel")));
        m_delegate->showPanelItem()->trigger();
        QCOMPARE(m_opened.last(), QStringLiteral("panel"));
    }

    void languageChoiceTicksOneItemStoresTheCodeAndEmitsOnce()
    {
        // Starts from a known language, since the stored choice doesn't belong to the delegate;
        // changeLanguage() then brings the menu's ticks and texts in line with it.
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        m_delegate->changeLanguage();
        QCOMPARE(checkedItems(*m_delegate), QList<QAction*>{languageItem(*m_delegate, QStringLiteral("English"))});
        const QString englishQuit = m_delegate->quitItem()->text();
        // Created after the set-up, so it counts only the announcements caused by the choices
        // below.
        QSignalSpy changes(SwitchLanguageUtil::notifier(), &SwitchLanguageUtil::changeLanguage);

        QAction* deutsch = languageItem(*m_delegate, QStringLiteral("Deutsch"));
        deutsch->trigger();
        QCOMPARE(checkedItems(*m_delegate), QList<QAction*>{deutsch});
        QCOMPARE(SwitchLanguageUtil::getCurrentLanguage(), QStringLiteral("de"));
        QCOMPARE(changes.size(), 1);
        // The menu follows the language; the language items keep their own names.
        QVERIFY(m_delegate->quitItem()->text() != englishQuit);
        QCOMPARE(m_delegate->quitItem()->text(), SettingInfo::valueOf(QStringLiteral("Quit Tolvex")));
        QCOMPARE(deutsch->text(), QStringLiteral("Deutsch"));

        // The ticked item chosen again stays ticked and announces the language again.
        deutsch->trigger();
        QCOMPARE(checkedItems(*m_delegate), QList<QAction*>{deutsch});
        QCOMPARE(changes.size(), 2);

        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    }

    // The code is written straight to the user defaults, past setUserLanguage(). With no item for
    // it, the menu must tick nothing rather than pick some other language, and a later choice must
    // work as usual.
    void unknownStoredLanguageTicksNothingUntilChosen()
    {
        (void)Zovo::UserDefaults::setString(SwitchLanguageUtil::LocalLanguageKey(), QStringLiteral("pt"));
        m_delegate->changeLanguage();
        QVERIFY(checkedItems(*m_delegate).isEmpty());

        QAction* espanol = languageItem(*m_delegate, QStringLiteral("Español"));
        espanol->trigger();
        QCOMPARE(checkedItems(*m_delegate), QList<QAction*>{espanol});
        QCOMPARE(SwitchLanguageUtil::getCurrentLanguage(), QStringLiteral("es"));

        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    }

    void quitIsRefusedWhileBusyAndAllowedAfter()
    {
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        BusyCount::Token operation = BusyCount::raise();
        // Started before the first refusal, so the time measured can't come out shorter than the
        // alert's real delay.
        QElapsedTimer clock;
        clock.start();

        QVERIFY(!m_delegate->shouldTerminate());
        // A quit request of any origin reaches the application as its quit event.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QVERIFY(!quit.isAccepted());
        // One refusal from the direct question and one from the quit event: shouldTerminate() is
        // not a mere query while work is running.
        QCOMPARE(refused.size(), 2);
        QVERIFY(m_alerts.isEmpty());

        // One alert for refusals close together, about a second later.
        QTRY_COMPARE(m_alerts.size(), 1);
        // Below the full second to leave room for a timer that fires a little early.
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(m_alerts.front(), SettingInfo::valueOf(QStringLiteral("Working")));
        QTest::qWait(300);
        QCOMPARE(m_alerts.size(), 1);

        operation.release();
        QVERIFY(m_delegate->shouldTerminate());
        // Longer than the alert's delay, so an alert wrongly scheduled by the allowed quit would
        // have shown by now.
        QTest::qWait(1200);
        QCOMPARE(m_alerts.size(), 1);
    }

    void lastWindowClosedRemovesScratchAndQuitsOnlyWithoutTray()
    {
        m_delegate->initService();
        QVERIFY(makeScratchFile());
        QVERIFY(!m_delegate->applicationShouldTerminateAfterLastWindowClosed());
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));

        m_tray = false;
        // Made again because the first call removed it; otherwise the last check would pass
        // without proving anything.
        QVERIFY(makeScratchFile());
        QVERIFY(m_delegate->applicationShouldTerminateAfterLastWindowClosed());
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
    }

    // Without a tray each window carries the menu; its items are the tray's own, so a tick or
    // an enabled state shows the same everywhere.
    void windowsCarryTheMenuOnlyWithoutTray()
    {
        QWidget withTray;
        new QVBoxLayout(&withTray);
        QVERIFY(!m_delegate->installMenu(&withTray));
        // The window gets the actions even when it gets no menu bar, so the quit shortcut works
        // while that window has the focus.
        QVERIFY(withTray.actions().contains(m_delegate->quitItem()));

        m_tray = false;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QMenuBar* bar = m_delegate->installMenu(&window);
        QVERIFY(bar);
        QCOMPARE(layout->menuBar(), bar);
        QCOMPARE(bar->actions().size(), 1);
        const QMenu* appMenu = bar->actions().front()->menu();
        QVERIFY(appMenu);
        QCOMPARE(appMenu->title(), SettingInfo::valueOf(QStringLiteral("Tolvex")));
        const QList<QAction*> items = appMenu->actions();
        QVERIFY(items.front()->menu());
        // Compares pointers, so copies of the language items would fail even with the same texts.
        QCOMPARE(items.front()->menu()->actions(), m_delegate->languageItems());
        for (QAction* item : {m_delegate->changePasswordItem(), m_delegate->advancedPasswordItem(),
                              m_delegate->openItem(), m_delegate->quitItem()})
            QVERIFY(items.contains(item));
        QCOMPARE(m_delegate->quitItem()->shortcut(), QKeySequence(QKeySequence::Quit));
    }

    // Last: runs the application's own event loop, as a user's quit does.
    void quitWaitsForTheWorkInTheRunningApplication()
    {
        m_delegate->initService();
        QVERIFY(makeScratchFile());
        auto operation = std::make_shared<BusyCount::Token>(BusyCount::raise());
        // Queued to run once exec() has started. This first quit meets the raised token and must
        // be refused, leaving the loop running.
        QTimer::singleShot(0, m_delegate.get(), [this] { m_delegate->quitItem()->trigger(); });
        // Runs at 1500 ms, after the alert for the refused quit is due. The token is released
        // before the second quit, which would otherwise be refused as well.
        QTimer::singleShot(1500, m_delegate.get(), [this, operation] {
            operation->release();
            m_delegate->quitItem()->trigger();
        });
        // Exit code 1 makes the comparison with 0 below fail, so a quit that never goes through
        // shows as a failure.
        QTimer::singleShot(TestBudget::step(), [] { QCoreApplication::exit(1); }); // never hang the suite
        QElapsedTimer clock;
        clock.start();

        QCOMPARE(QCoreApplication::exec(), 0);
        // Shows that the second quit ended the loop, not the first; 1400 instead of 1500 allows
        // for an early timer.
        QVERIFY(clock.elapsed() >= 1400);
        QCOMPARE(m_alerts, QStringList{SettingInfo::valueOf(QStringLiteral("Working"))});
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
    }

private:
    // Leaves the two popover openers unset, which trayClickOpensThePopoverOrElseReopens() relies
    // on. The closures keep the bare name pointer, which stays valid because the names are string
    // literals.
    AppDelegate::Openers recordingOpeners()
    {
        const auto record = [this](const char* name) {
            return [this, name] { m_opened << QString::fromLatin1(name); };
        };
        AppDelegate::Openers openers;
        openers.firstSet = record("firstSet");
        openers.unlock = record("unlock");
        openers.library = record("library");
        openers.changePasscode = record("changePasscode");
        openers.keychainOption = record("keychainOption");
        return openers;
    }

    // The paths must be set first: createHideInfo() fails while there is no store path. It also
    // never replaces a store, so this works once per test, after init() has emptied the data home.
    void makeStore()
    {
        m_delegate->initService();
        QVERIFY(PasscodeService::createHideInfo(QStringLiteral("correct horse"), QStringLiteral("a hint")).ok);
    }

    PrivateHome m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    bool m_tray = true;
    // Names of the windows asked for, oldest first, so tests can check the order as well as the
    // number.
    QStringList m_opened;
    QStringList m_alerts;
};

QTEST_MAIN(AppDelegateTest)
#include "AppDelegateTest.moc"
