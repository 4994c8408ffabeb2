/*
 * Drives the popover's content controller through unlocking, switching, dropping and locking, and
 * checks the results in the popover, on the library's item page and on disk. A typical test puts a
 * file in the table with hideFile(), opens the library with openLibrary() or unlocks in the
 * popover with unlockHere(), then starts work through act(), which waits for the batch and the
 * reloaded list. The data password, the view count, the table and the passcode store are shared by
 * the whole process and outlive a single test, so hideFile() puts the password back and confirm()
 * replaces a changed store. cleanup() relies on work having ended before it hides the popover and
 * closes the windows.
 */
#include "BundleRoot.h"
#include "EngineCalls.h"
#include "OffscreenTest.h"
#include "PasscodeScreenTesting.h"
#include "PrivateHome.h"
#include "TestFiles.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/StatusPopover.h"
#include "Controller/StatusView/StatusViewController.h"
#include "DataSource/StatusDetailCateogryDD.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/HideBtn.h"
#include "View/ListRole.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <memory>

using Zovo::HideService;
using Zovo::PasscodeService;
using namespace PasscodeScreenTesting;

namespace {

// The store is created with kPasscode, which makes it the data password too. A passcode change to
// kChanged leaves the data password at kPasscode, so files hidden earlier still open with it.
const QString kPasscode = QStringLiteral("tray passcode");
const QString kChanged = QStringLiteral("tray passcode, changed");

// Title is the message box's main text and text its informative text. The defaulted equality lets
// a whole list of alerts be compared at once, so a missing, extra or reordered alert fails the
// comparison too.
struct Alert {
    QString title;
    QString text;
    bool operator==(const Alert&) const = default;
};

// Looks through the top-level rows for an exact, case-sensitive match and returns the first. A
// null model or an unknown name gives an invalid index, so callers that need the row to exist
// check isValid().
QModelIndex rowNamed(const QAbstractItemModel* model, const QString& name)
{
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(WatchDetailCategoryDD::ShownNameRole).toString() == name)
            return index;
    }
    return {};
}

} // namespace

// The popover's content on the real library of a temporary home: a passcode store, the one table,
// the library window and the engine on real files. Alerts are recorded instead of shown. Every
// test ends with the count of unlocked views back at zero and the data password gone.
class StatusViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary home has to be up before the language is set and the services start, since
        // the library they work on lives in it.
        QVERIFY2(m_home.start(), "no private home (temporary folder, defaults or dbus-daemon)");
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        // Takes the place of running the message box, which would otherwise wait for a user. The
        // lambda holds this object, so cleanupTestCase() has to take it out again.
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts.append({alert.text(), alert.informativeText()}); });
        m_delegate = std::make_unique<AppDelegate>(AppDelegate::Openers(), [] { return true; });
        m_delegate->initService();
        // hideFile() and the drop test write their files straight into this folder.
        QVERIFY(QDir().mkpath(user()));
    }

    void cleanupTestCase()
    {
        UIUtil::setAlertRunner({});
        m_delegate.reset();
    }

    void init()
    {
        m_alerts.clear();
        // The store stays on disk from one test to the next, so it is created only when missing. A
        // test that changes the passcode must therefore put back a store for kPasscode itself, or
        // the tests after it could not unlock.
        if (!QFile::exists(HideService::handleURLToString(PasscodeService::plistPath())))
            QVERIFY(PasscodeService::createHideInfo(kPasscode, QString()).ok);
        m_popover = std::make_unique<StatusPopover>([] { return qint64(0); }, true);
    }

    void cleanup()
    {
        // A showing that ended during work is counted out only when the work ends, so the count
        // below can't be checked while anything is busy.
        QTRY_VERIFY_WITH_TIMEOUT(!BusyCount::isBusy(), TestBudget::work());
        m_popover->hide();
        m_popover.reset();
        // The list's type is spelled out because the two window() calls return different classes.
        // Either pointer may be null when the test never opened that window.
        for (SuperWindowController* window : std::initializer_list<SuperWindowController*>{
                 RootWindowViewController::window(), PasswordAuthenticationWindowController::window()}) {
            if (window)
                window->closeWindow();
        }
        // Waits for engine calls still running, then lets the events they left behind be handled,
        // so that nothing of this test arrives during the next one.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(PasscodeService::passNumber(), 0);
        QCOMPARE(HideService::password(), QString());
    }

    // Follows the view count through showings with the library closed, with it open and with work
    // running. The open library window counts as one view and the popover's showing as another.
    void aShowingCountsOnlyWhileTheLibraryIsOpen()
    {
        showPopover();
        QVERIFY(content()->isLoginViewShown());
        QVERIFY(!content()->hadOpen());
        QCOMPARE(PasscodeService::passNumber(), 0);
        // From the login view the home button asks for the passcode.
        content()->updateAction();
        QVERIFY(shows(PasswordAuthenticationWindowController::window()));
        QVERIFY(!shows(RootWindowViewController::window()));
        PasswordAuthenticationWindowController::window()->closeWindow();
        m_popover->hide();

        openLibrary();
        showPopover();
        QVERIFY(!content()->isLoginViewShown());
        QVERIFY(content()->hadOpen());
        // One for the library window and one for the popover; hiding the popover leaves the
        // window's one.
        QCOMPARE(PasscodeService::passNumber(), 2);
        m_popover->hide();
        QCOMPARE(PasscodeService::passNumber(), 1);

        // A showing that ends while work runs is counted out when the work has ended; shown
        // again before then, it keeps that one count.
        {
            // The token stands for running work until the block ends. The count goes from 1 to 2
            // at the first showing, stays 2 when that is hidden, is still 2 rather than 3 at the
            // second showing, and drops to 1 after the token is gone.
            BusyCount::Token work = BusyCount::raise();
            showPopover();
            m_popover->hide();
            QCOMPARE(PasscodeService::passNumber(), 2);
            showPopover();
            QCOMPARE(PasscodeService::passNumber(), 2);
            m_popover->hide();
        }
        QTRY_COMPARE(PasscodeService::passNumber(), 1);
        QVERIFY(!HideService::password().isEmpty());
    }

    // After a passcode change the store keeps the data password under the new passcode: an unlock
    // must use it, never the passcode typed. A store whose kept one won't open (nor its copy's) is
    // damaged, and one that lost it gives a data password the library doesn't take.
    void confirm_data()
    {
        QTest::addColumn<bool>("changed"); // the passcode changed from kPasscode to kChanged
        QTest::addColumn<int>("kept");     // Kept
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: unlocked with kPasscode

        // An empty refusal means that the unlock must succeed. The wrong passcode below is the
        // right one without its last letter, and it gets the same message as an empty field.
        QTest::newRow("right") << false << int(Kept::Whole) << kPasscode << "";
        QTest::newRow("nothing typed") << false << int(Kept::Whole) << "" << "Please enter the password.";
        QTest::newRow("wrong") << false << int(Kept::Whole) << "tray passcod" << "Please enter the password.";
        QTest::newRow("after a change") << true << int(Kept::Whole) << kChanged << "";
        // Only the store's own kept password is spoiled here, so the unlock has to succeed through
        // the copy. The next row spoils both and must end in a refusal.
        QTest::newRow("kept password unreadable, copy whole") << true << int(Kept::UnreadableInStore) << kChanged << "";
        QTest::newRow("kept password unreadable in both")
            << true << int(Kept::UnreadableInBoth) << kChanged << "Passcode store damaged";
        QTest::newRow("kept password lost") << true << int(Kept::Lost) << kChanged << "Data password unreadable";
    }

    void confirm()
    {
        QFETCH(bool, changed);
        QFETCH(int, kept);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // The library knows its data password before any unlock.
        QVERIFY(SupportFolder::table()->labelDigest(QStringLiteral("Documents"), kPasscode));
        if (changed) {
            // The new passcode comes first and the old one second. From here kChanged opens the
            // store while the library's files still need kPasscode.
            QVERIFY(PasscodeService::updatePasscode(kChanged, kPasscode).ok);
            const QString someoneElse = QStringLiteral("someone else");
            const auto lose = [](QVariantMap& store) { store.remove(QStringLiteral("oPasscode")); };
            switch (Kept(kept)) {
            case Kept::Whole:
                break;
            case Kept::UnreadableInStore:
                // The kept password is sealed under a passcode nobody types, so the entry is still
                // there but kChanged can't open it.
                QVERIFY(sealKeptPasswordUnder(storePath(), someoneElse));
                break;
            case Kept::UnreadableInBoth:
                QVERIFY(sealKeptPasswordUnder(storePath(), someoneElse));
                QVERIFY(sealKeptPasswordUnder(storeCopyPath(), someoneElse));
                break;
            case Kept::Lost:
                // Removes the entry from the store and from its copy, so neither holds a kept
                // password any more.
                QVERIFY(rewriteStore(storePath(), lose));
                QVERIFY(rewriteStore(storeCopyPath(), lose));
                break;
            }
        }

        showPopover();
        QLineEdit* field = passcodeField();
        type(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        // The check doesn't finish within the key press, so the result is read only once
        // isChecking() is false.
        QTRY_VERIFY(!content()->isChecking());

        if (!refusal.isEmpty()) {
            // Exactly one alert may have come. A refusal also leaves the typed text in the field,
            // the login view in place and the data password unset.
            QCOMPARE(m_alerts, (QList<Alert>{{SettingInfo::valueOf(QStringLiteral("Error")), SettingInfo::valueOf(refusal)}}));
            QVERIFY(content()->isLoginViewShown());
            QCOMPARE(HideService::password(), QString());
            QCOMPARE(field->text(), typed);
        } else {
            QVERIFY(m_alerts.isEmpty());
            QVERIFY(!content()->isLoginViewShown());
            // Holds for the changed rows too: kChanged was typed, yet the password in use must be
            // kPasscode, the one kept in the store.
            QCOMPARE(HideService::password(), kPasscode);
            QVERIFY(content()->loginTextFiled()->text().isEmpty());
            QVERIFY(content()->loginSecureTextField()->text().isEmpty());
            // The popover's own unlock is not an open view.
            QVERIFY(!content()->hadOpen());
            QCOMPARE(PasscodeService::passNumber(), 0);
        }
        m_popover->hide();
        // init() would keep the changed or spoiled store because its file exists, so the next row
        // would start with the wrong passcode.
        if (changed)
            replaceStore(kPasscode);
    }

    // An unlock in the popover alone ends with the showing, while a library window opened during
    // that showing takes over the password and keeps it until it is closed itself.
    void anUnlockTypedHereLastsOneShowing()
    {
        const QString path = hideFile(QStringLiteral("own unlock.txt"), "mine");
        showPopover();
        unlockHere();
        QVERIFY(waitForRow(QStringLiteral("own unlock.txt")).isValid());
        m_popover->hide();
        // Nothing holds the library open: the password went with the showing, and its list.
        QCOMPARE(HideService::password(), QString());
        showPopover();
        QVERIFY(content()->isLoginViewShown());
        QCOMPARE(content()->detailDD()->rowCount(), 0);

        // The library window opened from it keeps the password once the showing ends.
        unlockHere();
        // The same button that asks for the passcode in the login view opens the library window
        // once the popover is unlocked.
        content()->updateAction();
        QVERIFY(shows(RootWindowViewController::window()));
        // Only the library window counts, because the popover was unlocked by itself. Closing the
        // window below therefore brings the count to 0 and clears the password, though hiding the
        // popover did not.
        QCOMPARE(PasscodeService::passNumber(), 1);
        m_popover->hide();
        QCOMPARE(HideService::password(), kPasscode);
        RootWindowViewController::window()->closeWindow();
        QCOMPARE(HideService::password(), QString());
        QVERIFY(!QFile::exists(path));
    }

    void aSwitchRestoresAndHidesARealFileAndTheItemPageFollows()
    {
        const QByteArray bytes = TestFiles::randomBytes(300 * 1024, 3);
        const QString path = hideFile(QStringLiteral("switch me.bin"), bytes);
        RootWatchViewController* page = openLibrary();
        QTRY_VERIFY(rowNamed(page->detailDD(), QStringLiteral("switch me.bin")).isValid());
        showPopover();
        QCOMPARE(waitForRow(QStringLiteral("switch me.bin")).data(SwitchStateRole).toInt(), 1);

        // The file starts hidden, with switch state 1. The first pass restores it, giving state 0
        // and a file on disk with its old bytes; the second hides it again, giving state 1 and no
        // file.
        for (const int state : {0, 1}) {
            // Set up before the action, because the page may reload while act() is still waiting
            // for the popover's list.
            QSignalSpy pageLoaded(page, &RootWatchViewController::listLoaded);
            act([&] { content()->recoverAction(popoverRow(QStringLiteral("switch me.bin"))); });
            QCOMPARE(popoverRow(QStringLiteral("switch me.bin")).data(SwitchStateRole).toInt(), state);
            QCOMPARE(QFile::exists(path), state == 0);
            QTRY_VERIFY(!pageLoaded.isEmpty());
            QCOMPARE(rowNamed(page->detailDD(), QStringLiteral("switch me.bin")).data(SwitchStateRole).toInt(), state);
            if (state == 0)
                QCOMPARE(TestFiles::readFile(path), bytes);
        }
        QVERIFY(m_alerts.isEmpty());

        // The search narrows the list and stays across showings.
        content()->searchField()->setText(QStringLiteral("SWITCH"));
        QCOMPARE(content()->detailDD()->rowCount(), 1);
        m_popover->hide();
        showPopover();
        QCOMPARE(content()->searchField()->text(), QStringLiteral("SWITCH"));
        QCOMPARE(content()->detailDD()->rowCount(), 1);
        content()->searchField()->clear();
    }

    void aSwitchWhileWorkRunsMakesNoEngineCall()
    {
        const QString path = hideFile(QStringLiteral("busy.txt"), "busy");
        openLibrary();
        showPopover();
        const QModelIndex row = waitForRow(QStringLiteral("busy.txt"));
        // The table's own row is kept with its present encrypted path, to show afterwards that the
        // engine touched neither the state nor the path.
        const auto stored = EngineCalls::rowOf(SupportFolder::table(), path);
        QVERIFY(stored);
        const QString copy = stored->encryptPath();
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        {
            BusyCount::Token work = BusyCount::raise();
            // The refusal is signalled within the call, and no batch may exist afterwards. act()
            // would not fit here, since it waits for a batch to end.
            content()->recoverAction(row);
            QCOMPARE(refused.size(), 1);
            QVERIFY(!content()->batch());
        }
        // Gives an engine call started by mistake time to change the file or the row before they
        // are checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(path));
        QVERIFY(stored->state());
        QCOMPARE(stored->encryptPath(), copy);
        QCOMPARE(popoverRow(QStringLiteral("busy.txt")).data(SwitchStateRole).toInt(), 1);
    }

    void aFailedSwitchShowsTheEnginesReason()
    {
        const QString path = hideFile(QStringLiteral("taken.txt"), "mine");
        // Another file now lies where the hidden one has to go back, so the restore must fail and
        // leave that file as it is.
        QVERIFY(TestFiles::writeFile(path, "someone else's"));
        openLibrary();
        showPopover();
        act([&] { content()->recoverAction(waitForRow(QStringLiteral("taken.txt"))); });
        // The second text is looked up by the engine's own message, spelled as the engine spells
        // it, so the key must not be corrected here alone.
        QCOMPARE(m_alerts, (QList<Alert>{{SettingInfo::valueOf(QStringLiteral("Fail")),
                                          SettingInfo::valueOf(QStringLiteral("origan path had file"))}}));
        QCOMPARE(TestFiles::readFile(path), QByteArray("someone else's"));
        QCOMPARE(popoverRow(QStringLiteral("taken.txt")).data(SwitchStateRole).toInt(), 1);
        // With the place free again the same row restores the old content, which shows that the
        // failed attempt lost nothing.
        QVERIFY(QFile::remove(path));
        act([&] { content()->recoverAction(popoverRow(QStringLiteral("taken.txt"))); });
        QCOMPARE(TestFiles::readFile(path), QByteArray("mine"));
    }

    void aDroppedFileIsHiddenIntoAllFiles()
    {
        RootWatchViewController* page = openLibrary();
        showPopover();
        const QUrl dropped = QUrl::fromLocalFile(user(QStringLiteral("dropped.txt")));
        QVERIFY(TestFiles::writeFile(dropped.toLocalFile(), "dropped"));
        QSignalSpy pageLoaded(page, &RootWatchViewController::listLoaded);
        // The drop goes through the batch path like a switch does, so act() can wait for it. The
        // file must leave its folder and appear as hidden both in the popover and on the item
        // page.
        act([&] { content()->processURL({dropped}); });
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(!QFile::exists(dropped.toLocalFile()));
        QCOMPARE(popoverRow(QStringLiteral("dropped.txt")).data(SwitchStateRole).toInt(), 1);
        QTRY_VERIFY(rowNamed(page->detailDD(), QStringLiteral("dropped.txt")).isValid());

        act([&] { content()->recoverAction(popoverRow(QStringLiteral("dropped.txt"))); });
        QCOMPARE(TestFiles::readFile(dropped.toLocalFile()), QByteArray("dropped"));
    }

    void theLockLocksTheWholeLibrary()
    {
        openLibrary();
        showPopover();
        QCOMPARE(PasscodeService::passNumber(), 2);
        QVERIFY(QDir().mkpath(SupportFolder::scratchPath()));
        // Stands for a leftover preview. The lock has to remove the whole scratch folder, not just
        // forget the password.
        QVERIFY(TestFiles::writeFile(SupportFolder::scratchPath() + QStringLiteral("/.tmp.txt"), "preview"));
        {
            // While work runs the lock is refused as a whole: the window stays open and the
            // password stays set. The same call after the block succeeds because the token is
            // gone.
            QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
            BusyCount::Token work = BusyCount::raise();
            content()->unlockAction();
            QCOMPARE(refused.size(), 1);
            QVERIFY(shows(RootWindowViewController::window()));
            QCOMPARE(HideService::password(), kPasscode);
        }
        content()->unlockAction();
        QVERIFY(!shows(RootWindowViewController::window()));
        QCOMPARE(PasscodeService::passNumber(), 0);
        QCOMPARE(HideService::password(), QString());
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
        QVERIFY(content()->isLoginViewShown());
        QCOMPARE(content()->detailDD()->rowCount(), 0);
        // The lock has already brought the count from 2 to 0, so ending the showing now must not
        // count the popover out a second time.
        m_popover->hide();
        QCOMPARE(PasscodeService::passNumber(), 0);
    }

private:
    StatusViewController* content() const { return m_popover->contentViewController(); }

    QString user(const QString& name = QString()) const
    {
        const QString root = m_home.filePath(QStringLiteral("user"));
        return name.isEmpty() ? root : root + QLatin1Char('/') + name;
    }

    // Hides a new file in the user's folder with the engine, as another view would; its path.
    QString hideFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = user(name);
        if (!TestFiles::writeFile(path, bytes))
            return {};
        // The password is set only for the engine call and then put back, so a locked library
        // stays locked and the popover still opens on its login view. A failed write or hide gives
        // an empty path.
        const QString before = HideService::password();
        HideService::setPassword(kPasscode);
        const Outcome hidden = EngineCalls::hide(SupportFolder::table(), path, kPasscode);
        HideService::setPassword(before);
        return hidden.ok ? path : QString();
    }

    // Opens the library window, unlocked; its item page.
    static RootWatchViewController* openLibrary()
    {
        // The password has to be set before the window opens, so that it comes up unlocked without
        // asking for the passcode.
        HideService::setPassword(kPasscode);
        RootWindowViewController::openWindow();
        return qobject_cast<RootWatchViewController*>(
            RootWindowViewController::window()->contentController()->tabViewController()->itemPage());
    }

    // Shows the popover and, when it shows the item view, waits for its list.
    void showPopover()
    {
        // The wait below sees only signals that come after it starts, so this relies on the list
        // arriving after showAt() has returned. In the login view or during work there is no wait.
        QSignalSpy loaded(content(), &StatusViewController::listLoaded);
        m_popover->showAt(QRect());
        QVERIFY(m_popover->isVisible());
        if (!content()->isLoginViewShown() && !BusyCount::isBusy())
            QVERIFY(loaded.wait(TestBudget::step()));
    }

    QLineEdit* passcodeField() const
    {
        // Which field shows is a static flag of the controller, so it is read anew at each call
        // rather than remembered.
        return StatusViewController::textField1IsSecure ? content()->loginSecureTextField()
                                                         : content()->loginTextFiled();
    }

    // Needs the login view and no alerts recorded so far, since any alert counts as a failed
    // unlock and its text becomes the failure message.
    void unlockHere()
    {
        QVERIFY(content()->isLoginViewShown());
        QSignalSpy loaded(content(), &StatusViewController::listLoaded);
        type(passcodeField(), kPasscode);
        content()->confirmAction();
        QTRY_VERIFY(!content()->isChecking());
        QVERIFY2(m_alerts.isEmpty(), qPrintable(m_alerts.value(0).text));
        QVERIFY(!content()->isLoginViewShown());
        // The unlock keeps the key it checked, so the list may have come while the check ended.
        QVERIFY(!loaded.isEmpty() || loaded.wait(TestBudget::step()));
    }

    // Where the data password kept at a passcode change can still be read: in the store, only in
    // its copy, in neither, or nowhere because the entry is gone.
    enum class Kept { Whole, UnreadableInStore, UnreadableInBoth, Lost };

    // A fresh passcode store for passcode, whose data password is passcode itself; its copy goes
    // with the store it follows.
    void replaceStore(const QString& passcode)
    {
        QVERIFY(QFile::remove(storePath()));
        QVERIFY(QFile::remove(storeCopyPath()));
        QVERIFY(PasscodeService::createHideInfo(passcode, QString()).ok);
    }

    QModelIndex popoverRow(const QString& name) const { return rowNamed(content()->detailDD(), name); }

    QModelIndex waitForRow(const QString& name) const
    {
        // The caller checks what came.
        [[maybe_unused]] const bool came = QTest::qWaitFor([&] { return popoverRow(name).isValid(); }, TestBudget::step());
        return popoverRow(name);
    }

    // Runs an action to its end: its batch reported and the popover's list reloaded.
    template<class Action>
    void act(Action action)
    {
        // Both spies must exist before the action starts. The batch's end is awaited as a new
        // signal, while the list may already have come by then and is only checked for having
        // come. An action that is refused starts no batch and would run into the timeout.
        QSignalSpy ended(content(), &StatusViewController::batchEnded);
        QSignalSpy loaded(content(), &StatusViewController::listLoaded);
        action();
        QVERIFY(ended.wait(TestBudget::work()));
        QTRY_VERIFY(!loaded.isEmpty());
    }

    // Members are destroyed in reverse order, so the home outlives the delegate and the popover
    // that work on its files.
    PrivateHome m_home;
    BundleRoot m_bundle;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<StatusPopover> m_popover;
    QList<Alert> m_alerts;
};

QTEST_MAIN(StatusViewControllerTest)
#include "StatusViewControllerTest.moc"
