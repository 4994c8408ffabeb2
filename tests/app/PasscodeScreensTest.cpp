/*
 * Drives the first set-up and unlock windows through their real widgets and checks what is left
 * behind: the recorded alerts, the passcode store, the password HideService holds and which window
 * shows. QtTest runs init before each test, which wipes the stored state and builds a new
 * AppDelegate, and cleanup after it, which lets background work end before the delegate goes. The
 * screens check a passcode in the background, so a test acts, waits until isWorking or isChecking
 * turns false and only then compares. An empty m_alerts is part of what tells a success from a
 * refusal.
 */
#include "OffscreenTest.h"
#include "Console.h"
#include "PasscodeScreenTesting.h"
#include "PrivateHome.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationViewController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordFirstSetViewController.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIUtil.h"
#include "View/CheckBtn.h"

#include "Model/HideTable.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Zovo::HideService;
using Zovo::PasscodeService;
using namespace PasscodeScreenTesting;

namespace {

const QString passcode = QStringLiteral("correct horse");

// The field of a pair that shows (the pair's plain field is name, its secure twin "Secure").
QLineEdit* visibleField(QWidget* screen, int pair)
{
    // Pair 2, for example, is looked up as enterTextField2 and then enterSecureTextField2. The
    // callers use the result unchecked, so these names have to match the object names on the
    // screen.
    for (const QString& name : {QStringLiteral("enterTextField%1"), QStringLiteral("enterSecureTextField%1")}) {
        auto* field = screen->findChild<QLineEdit*>(name.arg(pair));
        // isHidden tells whether the field itself was hidden, not whether it can be seen. That
        // still finds the right field once the window has been closed, where isVisible would be
        // false for both; setUpChecksInOrder relies on it after a success.
        if (field && !field->isHidden())
            return field;
    }
    return nullptr;
}

// A null controller gives a null window, so the caller has one case to handle instead of two.
QWidget* windowOf(SuperWindowController* controller)
{
    return controller ? controller->loadedWindow() : nullptr;
}

} // namespace

// The passcode screens on a real passcode store in a temporary data folder, alerts recorded
// instead of shown. The session bus is one of the test's own on which no keyring runs, so
// keeping the passcode in the keyring fails at once. The library's table is the process's one
// (HideTable::main): it outlives each test's data folder and stays keyed under the first data
// password it took, so every unlock that gets as far as the library has `passcode` for its data
// password.
class PasscodeScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // This has to succeed before the first init, which removes the folder that dataHome names.
        // When initTestCase fails, QtTest runs none of the tests, so nothing is deleted or written
        // without the private home.
        QVERIFY2(m_home.start(), "no private home (temporary folder, defaults or dbus-daemon)");
        // Standing in for the real alert also keeps a modal dialog from stopping the run, as
        // nobody is there to close it.
        UIUtil::setAlertRunner([this](QMessageBox& alert) {
            // A failed QCOMPARE returns from this lambda only: the test is marked as failed, and
            // the alert is left out of m_alerts.
            QCOMPARE(alert.text(), SettingInfo::valueOf(QStringLiteral("Error")));
            m_alerts << alert.informativeText();
        });
    }

    void init()
    {
        // The window controllers are reached through static functions and outlast a test, so the
        // windows are closed before the data they work on is removed.
        closeAll();
        // Without the folder and the two defaults below, the next start counts as a first one. The
        // defaults are removed through UserDefaults itself, so that the values it answers with
        // change as well.
        QDir(m_home.dataHome()).removeRecursively();
        (void)Zovo::UserDefaults::remove(QStringLiteral("isStoredInKeychain"));
        (void)Zovo::UserDefaults::remove(QStringLiteral(ZOVO_BUNDLE_ID "Hint"));
        // Cleared after the windows are closed, so that an alert raised on the way doesn't count
        // against the coming test.
        m_alerts.clear();
        m_delegate = std::make_unique<AppDelegate>(windowOpeners(), [] { return true; });
        m_delegate->initService();
    }

    void cleanup()
    {
        // The order matters: the windows close first, then the background work ends, then the
        // events it queued are delivered, and only after that does the delegate go. Dropping the
        // delegate earlier could let a late result arrive without it.
        closeAll();
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        m_delegate.reset();
        // The number is 1 after a successful unlock (see unlock), so this checks that closing and
        // dropping the delegate brought it back to 0 and that no test hands a count to the next.
        QCOMPARE(PasscodeService::passNumber(), 0);
    }

    void firstStartAsksForFirstSetUpAndALaterStartForThePasscode()
    {
        // init has emptied the data folder, so there is no store and the set-up window is the one
        // to expect.
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(shows(PasswordFirstSetWindowController::window()));
        QVERIFY(!shows(PasswordAuthenticationWindowController::window()));
        closeAll();

        // Makes the store without the set-up screen; the new delegate below then plays the second
        // start of the application.
        QVERIFY(PasscodeService::createHideInfo(passcode, QStringLiteral("a hint")).ok);
        m_delegate.reset();
        m_delegate = std::make_unique<AppDelegate>(windowOpeners(), [] { return true; });
        m_delegate->applicationDidFinishLaunching();
        // Waited for, unlike the set-up window above, so the unlock window may come up after the
        // launch call has returned.
        QTRY_VERIFY(shows(PasswordAuthenticationWindowController::window()));
        QVERIFY(!shows(PasswordFirstSetWindowController::window()));
        QVERIFY(!shows(RootWindowViewController::window()));
    }

    // Several rows break two rules at once to pin the order: an empty field comes before the
    // hint's length, and that before a mismatch. With "abc", "abd" and a hint of 21 the hint is
    // refused; the same pair with a hint of 20 gets as far as the mismatch.
    void setUpChecksInOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("refusal"); // empty: the library is created

        QTest::newRow("nothing typed") << "" << "" << "" << "Please enter the password.";
        QTest::newRow("empty repeat before a long hint")
            << "abc" << "" << twentyOneSeen << "Please enter the password.";
        QTest::newRow("long hint before a mismatch") << "abc" << "abd" << twentyOneSeen << "Hint is too long";
        // Together with the row of 20 below this marks the edge: 20 is the longest hint accepted.
        QTest::newRow("21 seen characters") << "abc" << "abc" << twentyOneSeen << "Hint is too long";
        QTest::newRow("mismatch") << "abc" << "abd" << twentySeen << "Please reenter the password.";
        QTest::newRow("20 seen characters") << "abc" << "abc" << twentySeen << "";
        QTest::newRow("no hint") << "abc" << "abc" << "" << "";
    }

    void setUpChecksInOrder()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, hint);
        QFETCH(QString, refusal);
        PasswordFirstSetViewController* screen = openFirstSet();
        type(visibleField(screen, 1), first);
        type(visibleField(screen, 2), second);
        type(screen->findChild<QLineEdit*>(QStringLiteral("enterTextField3")), hint);

        // Return in the repeat field confirms the whole screen, so the button isn't needed here.
        QTest::keyClick(visibleField(screen, 2), Qt::Key_Return);
        QTRY_VERIFY(!screen->isWorking());

        // A refusal must change nothing: no store is made, the window stays open and the typed
        // text is still there to be corrected.
        if (!refusal.isEmpty()) {
            QCOMPARE(m_alerts, QStringList{SettingInfo::valueOf(refusal)});
            QVERIFY(!PasscodeService::checkHadHideInfo());
            QVERIFY(shows(PasswordFirstSetWindowController::window()));
            QCOMPARE(visibleField(screen, 1)->text(), first);
            return;
        }
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(PasscodeService::checkPasscode(first));
        // At set-up the typed passcode is also the data password. The two part only when the
        // passcode is changed later, as in keptDataPasswordWins.
        QCOMPARE(HideService::password(), first);
        // For the row without a hint this expects an optional that holds an empty text, not an
        // empty optional: set-up always saves a hint, even an empty one.
        QCOMPARE(AppDelegate::globalHint(), std::optional<QString>(hint));
        QCOMPARE(PasscodeService::getHint(), std::optional<QString>(hint));
        QVERIFY(shows(RootWindowViewController::window()));
        QVERIFY(!shows(PasswordFirstSetWindowController::window()));
        // The window controller and its fields live on after the window closes, so the passcode
        // has to be taken out of them.
        QVERIFY(visibleField(screen, 1)->text().isEmpty());
        QVERIFY(screen->findChild<QLineEdit*>(QStringLiteral("enterTextField3"))->text().isEmpty());
        // The check box was left alone, so nothing may claim that the passcode is in the keyring.
        QVERIFY(!Zovo::UserDefaults::boolValue(QStringLiteral("isStoredInKeychain")));
    }

    // The store exists once the keyring is asked: its refusal is shown, then the library opens
    // (rather than leaving a screen whose next confirm would stop silently).
    void keyringFailureAfterTheStoreIsShownThenTheLibraryOpens()
    {
        PasswordFirstSetViewController* screen = openFirstSet();
        type(visibleField(screen, 1), passcode);
        type(visibleField(screen, 2), passcode);
        // Ticking the box asks for the passcode to be kept in the keyring, which can't work on the
        // test's bus.
        screen->findChild<CheckBtn*>(QStringLiteral("checkBtn"))->click();
        screen->findChild<QPushButton*>(QStringLiteral("confirmBtn"))->click();
        // The click returns while the work is still going on, which is what lets the second
        // confirm below fall in the middle of it.
        QVERIFY(screen->isWorking());
        // Ignored while the first confirm is carried out.
        screen->confirmAction();

        QTRY_VERIFY(shows(RootWindowViewController::window()));
        // The list holds exactly one alert, so the second confirm neither repeated the keyring's
        // refusal nor added one of its own.
        QCOMPARE(m_alerts, QStringList{SettingInfo::valueOf(QStringLiteral("Keychain not available"))});
        QVERIFY(PasscodeService::checkPasscode(passcode));
        QCOMPARE(HideService::password(), passcode);
        // The flag follows what was really kept, not the ticked box.
        QVERIFY(!Zovo::UserDefaults::boolValue(QStringLiteral("isStoredInKeychain")));
        QVERIFY(!shows(PasswordFirstSetWindowController::window()));
        QVERIFY(!screen->isWorking());
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: unlocked

        QTest::newRow("right") << passcode << "";
        // Differs from the right passcode only by a space at the end, so a screen that trimmed its
        // input would unlock here and fail the row.
        QTest::newRow("wrong") << "correct horse " << "Enter the password again.";
        QTest::newRow("empty") << "" << "Please enter the password.";
    }

    void unlock()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // The store is made directly, so this test depends on the unlock screen alone.
        QVERIFY(PasscodeService::createHideInfo(passcode, QString()).ok);
        PasswordAuthenticationViewController* screen = openUnlock();
        QLineEdit* field = visibleField(screen, 1);
        type(field, typed);
        auto* confirm = screen->findChild<QPushButton*>(QStringLiteral("confirmBtn"));

        QTest::keyClick(field, Qt::Key_Return);
        // Only a typed passcode is expected to start a check; for the empty one the test goes
        // straight on to the alert.
        if (!typed.isEmpty()) {
            QVERIFY(screen->isChecking());
            QVERIFY(!confirm->isEnabled());
            QTest::keyClick(field, Qt::Key_Return); // a second Return starts nothing
        }
        QTRY_VERIFY(!screen->isChecking());
        QVERIFY(confirm->isEnabled());

        // After a refusal no data password is set and the typed text stays in the field.
        if (!refusal.isEmpty()) {
            QCOMPARE(m_alerts, QStringList{SettingInfo::valueOf(refusal)});
            QCOMPARE(HideService::password(), QString());
            QCOMPARE(field->text(), typed);
            QVERIFY(shows(PasswordAuthenticationWindowController::window()));
            QVERIFY(!shows(RootWindowViewController::window()));
            return;
        }
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(HideService::password(), passcode);
        // Return was pressed twice, yet one unlock is counted, which confirms that the second
        // press started nothing.
        QCOMPARE(PasscodeService::passNumber(), 1);
        QVERIFY(shows(RootWindowViewController::window()));
        QVERIFY(!shows(PasswordAuthenticationWindowController::window()));
        QVERIFY(field->text().isEmpty());
    }

    // After a passcode change the store keeps the data password under the new passcode; it, not
    // the typed passcode, encrypts the items.
    void keptDataPasswordWins()
    {
        QVERIFY(PasscodeService::createHideInfo(passcode, QString()).ok);
        // The new passcode comes first and the old one second.
        QVERIFY(PasscodeService::updatePasscode(QStringLiteral("second"), passcode).ok);

        QVERIFY(unlockWith(QStringLiteral("second")));
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(HideService::password(), passcode);
        QVERIFY(shows(RootWindowViewController::window()));
    }

    // A right passcode on a damaged store: its previous copy stands in for it; without a good copy
    // the store is said to be damaged; and a data password that the library doesn't take (a kept
    // one lost) is refused, since unlocking with it would list nothing and encrypt new items under
    // a second key.
    void damagedStoreUnlocksFromItsCopyOrStaysLocked_data()
    {
        // The enum travels through the data table as an int and is cast back for the switch.
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("refusal"); // empty: unlocked with the kept data password

        QTest::newRow("kept one sealed under another, copy whole") << int(Damage::KeptSealedElsewhere) << "";
        QTest::newRow("kept one sealed under another in the copy too")
            << int(Damage::KeptSealedElsewhereInBoth) << "Passcode store damaged";
        QTest::newRow("store emptied, no copy") << int(Damage::EmptiedWithoutCopy) << "Passcode store damaged";
        QTest::newRow("kept one gone from both") << int(Damage::KeptRemovedFromBoth) << "Data password unreadable";
    }

    void damagedStoreUnlocksFromItsCopyOrStaysLocked()
    {
        QFETCH(int, damage);
        QFETCH(QString, refusal);
        QVERIFY(PasscodeService::createHideInfo(passcode, QString()).ok);
        // The change makes the data password (`passcode`) differ from the passcode typed later
        // ("second"). Without it a lost data password would go unnoticed, since both would be the
        // same text.
        QVERIFY(PasscodeService::updatePasscode(QStringLiteral("second"), passcode).ok);
        // Uses the table with `passcode` before the unlock. It stays keyed under the first data
        // password it took, so it can refuse "second" even when a row is run by itself.
        QVERIFY(SupportFolder::table()->labelDigest(QStringLiteral("Documents"), passcode));
        // remove returns how many entries went, so this also fails when there was no kept password
        // to take out and the row would have tested an undamaged store.
        const auto removeKept = [](QVariantMap& kept) { QVERIFY(kept.remove(QStringLiteral("oPasscode"))); };
        switch (Damage(damage)) {
        // Only the store is changed here; its copy still opens with "second" and supplies the data
        // password.
        case Damage::KeptSealedElsewhere:
            QVERIFY(sealKeptPasswordUnder(storePath(), QStringLiteral("someone else")));
            break;
        case Damage::KeptSealedElsewhereInBoth:
            QVERIFY(sealKeptPasswordUnder(storePath(), QStringLiteral("someone else")));
            QVERIFY(sealKeptPasswordUnder(storeCopyPath(), QStringLiteral("someone else")));
            break;
        case Damage::EmptiedWithoutCopy:
            QVERIFY(TestFiles::writeFile(storePath(), QByteArray()));
            // QFile::remove fails on a missing file, so this also proves that the passcode change
            // had left a copy behind.
            QVERIFY(QFile::remove(storeCopyPath()));
            break;
        // Both files can still be read but no longer hold the data password, so the refusal is a
        // different one from that for a damaged store.
        case Damage::KeptRemovedFromBoth:
            QVERIFY(rewriteStore(storePath(), removeKept));
            QVERIFY(rewriteStore(storeCopyPath(), removeKept));
            break;
        }

        // True means that the check came to an end, not that it unlocked; the lines below tell
        // which.
        QVERIFY(unlockWith(QStringLiteral("second")));
        if (refusal.isEmpty()) {
            QVERIFY(m_alerts.isEmpty());
            QCOMPARE(HideService::password(), passcode);
            QVERIFY(shows(RootWindowViewController::window()));
            return;
        }
        QCOMPARE(m_alerts, QStringList{SettingInfo::valueOf(refusal)});
        QCOMPARE(HideService::password(), QString());
        // The passcode itself was right, but an unlock that is refused later must not be counted.
        QCOMPARE(PasscodeService::passNumber(), 0);
        QVERIFY(shows(PasswordAuthenticationWindowController::window()));
        QVERIFY(!shows(RootWindowViewController::window()));
    }

    void unlockFieldsKeptAcrossAMinimiseAndEmptyOnReopening()
    {
        QVERIFY(PasscodeService::createHideInfo(passcode, QString()).ok);
        PasswordAuthenticationViewController* screen = openUnlock();
        QWidget* window = windowOf(PasswordAuthenticationWindowController::window());
        // The window has to be on screen before it is minimised, or the change of state may not
        // take effect.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        type(visibleField(screen, 1), QStringLiteral("half typ"));

        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        // Opening again must bring back the minimised window with its text, not start over with
        // empty fields.
        PasswordAuthenticationWindowController::openWindow();
        QTRY_VERIFY(!window->isMinimized());
        QCOMPARE(visibleField(screen, 1)->text(), QStringLiteral("half typ"));

        // Shown characters stay shown, and the field that shows is emptied too.
        screen->findChild<QPushButton*>(QStringLiteral("enterBtn1"))->click();
        // The button switches to the other field of the pair, and the text has to move along with
        // it.
        QCOMPARE(visibleField(screen, 1)->text(), QStringLiteral("half typ"));
        QVERIFY(window->close());
        PasswordAuthenticationWindowController::openWindow();
        // The choice between plain and secure is a static member, so it outlasts the closing,
        // while the text doesn't.
        QVERIFY(!PasswordAuthenticationViewController::textField1IsSecure);
        QCOMPARE(visibleField(screen, 1)->objectName(), QStringLiteral("enterTextField1"));
        // Both twins are checked: text left in the hidden one would come back at the next switch.
        QVERIFY(screen->findChild<QLineEdit*>(QStringLiteral("enterTextField1"))->text().isEmpty());
        QVERIFY(screen->findChild<QLineEdit*>(QStringLiteral("enterSecureTextField1"))->text().isEmpty());
        // Switches back to secure, since the static choice would otherwise carry over into the
        // tests that follow.
        screen->findChild<QPushButton*>(QStringLiteral("enterBtn1"))->click();
        QVERIFY(PasswordAuthenticationViewController::textField1IsSecure);
    }

    void hintPopupFillsOnlyOnceAHintWasSaved_data()
    {
        QTest::addColumn<QVariant>("saved"); // what the defaults hold under the hint key
        QTest::addColumn<bool>("filled");

        // An invalid QVariant stands for a missing key; the test then writes nothing, as init has
        // already removed the key.
        QTest::newRow("never saved") << QVariant() << false;
        QTest::newRow("a text") << QVariant(QStringLiteral("old")) << true;
    }

    // The hint shown is the one in memory (a change replaces it there only); the defaults only
    // tell whether one was saved.
    void hintPopupFillsOnlyOnceAHintWasSaved()
    {
        QFETCH(QVariant, saved);
        QFETCH(bool, filled);
        if (saved.isValid())
            QVERIFY(Zovo::UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), saved.toString()));
        // Deliberately not the text saved above ("old"), so the popup shows which of the two it
        // took.
        AppDelegate::setGlobalHint(QStringLiteral("my cat's name"));
        PasswordAuthenticationViewController* screen = openUnlock();

        screen->findChild<QPushButton*>(QStringLiteral("tipBtn"))->click();
        PasswordTipViewController* popup = screen->tipPopup();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        // Without a saved hint the popup still opens, but with an empty title and text.
        QCOMPARE(popup->title(), filled ? SettingInfo::valueOf(QStringLiteral("Password Tip")) : QString());
        QCOMPARE(popup->hint(), filled ? QStringLiteral("my cat's name") : QString());
        if (filled)
            QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("tipDescTextField"))->toolTip(), popup->hint());
        popup->close();
        // The hint in memory belongs to the process, not to the delegate of this test, so it is
        // taken back by hand.
        AppDelegate::setGlobalHint(std::nullopt);
    }

    void passcodesNeverReachTheConsole()
    {
        // Made before any screen opens, so the set-up is covered as well as the unlocking.
        Console console;
        PasswordFirstSetViewController* setUp = openFirstSet();
        type(visibleField(setUp, 1), QStringLiteral("s3cret-first"));
        type(visibleField(setUp, 2), QStringLiteral("s3cret-first"));
        type(setUp->findChild<QLineEdit*>(QStringLiteral("enterTextField3")), QStringLiteral("hint-words"));
        setUp->confirmAction();
        QTRY_VERIFY(shows(RootWindowViewController::window()));
        closeAll();
        // A wrong and a right passcode take different paths, and neither may print what was typed.
        QVERIFY(unlockWith(QStringLiteral("s3cret-wrong")));
        QVERIFY(unlockWith(QStringLiteral("s3cret-first")));

        for (const QString& line : console.lines()) {
            // "s3cret" is the common start of all the passcodes used here, so one search finds any
            // of them.
            for (const char* secret : {"s3cret", "hint-words"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }

private:
    // Ties the delegate to the real windows, so that a launch or an unlock opens what the tests
    // then look for through the static window() functions.
    static AppDelegate::Openers windowOpeners()
    {
        AppDelegate::Openers openers;
        openers.firstSet = [] { PasswordFirstSetWindowController::openWindow(); };
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        return openers;
    }

    static void closeAll()
    {
        // The list's type is spelled out because the three controllers are of different classes,
        // from which no common type could be deduced.
        for (SuperWindowController* controller :
             std::initializer_list<SuperWindowController*>{PasswordFirstSetWindowController::window(),
                                                           PasswordAuthenticationWindowController::window(),
                                                           RootWindowViewController::window()}) {
            // Null as long as the window was never opened in this process.
            if (controller)
                controller->closeWindow();
        }
        // The password is held for the whole process. Emptying it here is what gives meaning to
        // the later checks that a refused unlock left it empty.
        HideService::setPassword(QString());
    }

    static PasswordFirstSetViewController* openFirstSet()
    {
        // Must come before window(), which may be null until the window has been opened once.
        PasswordFirstSetWindowController::openWindow();
        return PasswordFirstSetWindowController::window()->contentController();
    }

    static PasswordAuthenticationViewController* openUnlock()
    {
        PasswordAuthenticationWindowController::openWindow();
        return PasswordAuthenticationWindowController::window()->contentController();
    }

    // Types the passcode into the unlock screen and confirms; false when the check never ended.
    static bool unlockWith(const QString& typed)
    {
        PasswordAuthenticationViewController* screen = openUnlock();
        type(visibleField(screen, 1), typed);
        screen->confirmAction();
        // qWaitFor keeps the event loop running, so the result of the check can be delivered, and
        // gives up after TestBudget::step().
        return QTest::qWaitFor([screen] { return !screen->isChecking(); }, TestBudget::step());
    }

    // What is done to the store and its previous copy before the unlock. "Kept" refers to the data
    // password that the store holds under oPasscode.
    enum class Damage { KeptSealedElsewhere, KeptSealedElsewhereInBoth, EmptiedWithoutCopy, KeptRemovedFromBoth };

    // Declared first and so destroyed last: the delegate is gone before its data folder and bus
    // are.
    PrivateHome m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_alerts;
};

QTEST_MAIN(PasscodeScreensTest)
#include "PasscodeScreensTest.moc"
