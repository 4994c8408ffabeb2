/*
 * Drives the passcode change, keychain option and first set-up screens and checks alerts, windows,
 * store contents and keyring requests after each path. init() builds an unlocked library and
 * cleanup() takes it down and checks that no work or hold is left. In between, a test opens a
 * screen, fills the fields that show, confirms, and waits until the screen no longer reports work.
 * Alerts pass through one runner into m_alerts, and m_onAlert lets a test act at the very moment
 * one is raised, which is how steps inside a running change are reached.
 */
#include "OffscreenTest.h"
#include "Console.h"
#include "EngineCalls.h"
#include "FakeKeychain.h"
#include "PasscodeScreenTesting.h"
#include "PrivateHome.h"
#include "TestFiles.h"

#include "AppDelegate.h"
#include "Controller/PasswordAdvancedSettingViewController.h"
#include "Controller/PasswordAdvancedSettingWindowController.h"
#include "Controller/PasswordAuthenticationViewController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordChangeViewController.h"
#include "Controller/PasswordChangeWindowController.h"
#include "Controller/PasswordFirstSetViewController.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/LibraryLock.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/CheckBtn.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/SealedText.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using Zovo::HideService;
using Zovo::PasscodeService;
using namespace PasscodeScreenTesting;

namespace {

// This is also the data password: a new store starts with the two equal, and a change of passcode
// leaves the data password alone. Tests therefore expect HideService::password() to be this text
// even after newPasscode has opened the store.
const QString oldPasscode = QStringLiteral("old horse 1");
// Both passcodes contain "horse", so the console scan in hintFailureReportedAfterTheChange() finds
// either one by a single word.
const QString newPasscode = QStringLiteral("new horse 2");
const QString storedHint = QStringLiteral("stored hint");
const QString kStoredInKeychain = QStringLiteral("isStoredInKeychain");
// The name of the keyring item the tests look at. The fake logs a request as the operation and
// this name, for example "store Password".
const QString account = QStringLiteral("Password");


// One alert as the user would read it: title and text, looked up.
QString alert(const char* title, const char* text)
{
    // Must keep the same "title: text" shape that the runner in initTestCase() records, or no
    // comparison with m_alerts would match. The texts are looked up at the time of the call and so
    // follow the current language.
    return SettingInfo::valueOf(QString::fromLatin1(title)) + QStringLiteral(": ")
           + SettingInfo::valueOf(QString::fromLatin1(text));
}

// The field of a pair that shows; prefix names the pair ("oldPassword", "newPassword",
// "confirmNewPassword").
QLineEdit* visibleField(QWidget* screen, const QString& prefix)
{
    // isHidden() asks for the field's own flag and not whether the window is on screen, so the
    // pair can still be resolved after the window has closed. sameAsOldRefusedAndLocked() reads a
    // field that way.
    for (const QString& name : {prefix + QStringLiteral("TextField"), prefix + QStringLiteral("SecureTextField")}) {
        auto* field = screen->findChild<QLineEdit*>(name);
        if (field && !field->isHidden())
            return field;
    }
    return nullptr;
}

QLineEdit* hintField(QWidget* screen)
{
    return screen->findChild<QLineEdit*>(QStringLiteral("hintTextField"));
}

// Whether the library is locked behind the unlock window, as a change leaves it.
bool lockedBehindUnlock()
{
    // Windows alone would not prove a lock. The data password must be gone from memory and
    // passNumber(), which is 1 while just the library window is open, must be back at 0.
    return !shows(PasswordChangeWindowController::window()) && !shows(RootWindowViewController::window())
           && shows(PasswordAuthenticationWindowController::window()) && HideService::password().isEmpty()
           && PasscodeService::passNumber() == 0;
}

} // namespace

// The change-passcode and keychain option screens on a real passcode store in a temporary data
// folder, with the keyring faked and alerts recorded instead of shown, and the keyring copy the
// first set-up keeps. Each test starts unlocked with the library window open, as the menu needs.
class PasscodeChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.start());
        // A real box would block an unattended run. The text is recorded before m_onAlert runs, so
        // a callback finds its own alert already in the list.
        UIUtil::setAlertRunner([this](QMessageBox& box) {
            m_alerts << box.text() + QStringLiteral(": ") + box.informativeText();
            if (m_onAlert)
                m_onAlert(box.informativeText());
        });
        // Fixes the language so that the run doesn't depend on the user's locale.
        // languageChangeRebuildsBothScreens() switches away and comes back to this one.
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    }

    // The order matters: the data folder and the default are cleared first, so that the delegate's
    // services start without a store. Then come the store with the old passcode, the hint and data
    // password in memory, and last the window, which brings passNumber() to 1.
    void init()
    {
        QDir(m_home.dataHome()).removeRecursively();
        (void)Zovo::UserDefaults::remove(kStoredInKeychain);
        m_keychain.reset();
        m_alerts.clear();
        m_onAlert = nullptr;
        m_delegate = std::make_unique<AppDelegate>(windowOpeners(), [] { return true; });
        m_delegate->initService();
        QVERIFY(PasscodeService::createHideInfo(oldPasscode, storedHint).ok);
        AppDelegate::setGlobalHint(storedHint);
        HideService::setPassword(oldPasscode);
        RootWindowViewController::openWindow();
        QCOMPARE(PasscodeService::passNumber(), 1);
        // The window has shown its first page before a change makes the app busy (a page shown
        // while work runs says so in an alert).
        RootViewController* library = RootWindowViewController::window()->contentController();
        QTRY_VERIFY(!library->isProgressShown() && !library->tabViewController()->isSliding());
        // Background work is finished first and its queued results are delivered next. Progress is
        // then waited for once more, as those results may have started something on the page.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!library->isProgressShown());
    }

    void cleanup()
    {
        // A test that failed early leaves work running whose alert must not reach its locals.
        m_onAlert = nullptr;
        // A controller is null for a screen that has not been opened yet, hence the check below.
        // Closing the library window gives back its hold, on which the passNumber() check at the
        // end relies.
        for (SuperWindowController* controller : std::initializer_list<SuperWindowController*>{
                 PasswordChangeWindowController::window(), PasswordAdvancedSettingWindowController::window(),
                 RootWindowViewController::window(), PasswordAuthenticationWindowController::window(),
                 PasswordFirstSetWindowController::window()}) {
            if (controller)
                controller->closeWindow();
        }
        HideService::setPassword(QString());
        // The engine is drained and its results delivered while the delegate still exists, so that
        // nothing arrives after it has been destroyed.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        m_delegate.reset();
        // A busy token or a library hold left behind would carry over into the next test, so it is
        // reported here, with the test that caused it.
        QCOMPARE(BusyCount::count(), 0);
        QCOMPARE(PasscodeService::passNumber(), 0);
    }

    // The runner captures this object, so it is withdrawn before the object is destroyed.
    void cleanupTestCase() { UIUtil::setAlertRunner({}); }

    // Each check in its order; a refusal is one alert, writes nothing and leaves both windows.
    void refusalsInOrder_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("nothing typed") << "" << "" << "" << storedHint << "Please enter the password.";
        // The three middle rows break several rules at once, and the expected text shows which
        // check wins. Here the old passcode is wrong and the hint too long as well, yet the
        // missing repeat is what gets reported.
        QTest::newRow("repeat missing before a wrong old one")
            << "wrong" << newPasscode << "" << twentyOneSeen << "Please enter the password.";
        // The typed text is the old passcode plus one space. It has to count as wrong, so
        // passcodes are compared without trimming.
        QTest::newRow("wrong old one before a mismatch and a long hint")
            << "old horse 1 " << newPasscode << "other" << twentyOneSeen
            << "The old password that you entered is incorrect";
        QTest::newRow("mismatch before a long hint")
            << oldPasscode << newPasscode << "other" << twentyOneSeen << "The passwords that you entered do not match";
        // The accepted side of this limit is the "edited" row of hintStoredWhenEdited(), which
        // stores twentySeen.
        QTest::newRow("21 seen characters") << oldPasscode << newPasscode << newPasscode << twentyOneSeen
                                            << "Cannot exceed 20 characters";
    }

    void refusalsInOrder()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, repeated);
        QFETCH(QString, hint);
        QFETCH(QString, refusal);
        PasswordChangeViewController* screen = openChange();
        fill(screen, old, fresh, repeated, hint);

        // Return in the last passcode field is the keyboard's way to confirm; the other tests
        // click OK or call its action.
        QTest::keyClick(visibleField(screen, QStringLiteral("confirmNewPassword")), Qt::Key_Return);
        // The old passcode is checked in the background, so a refusal can come later. The
        // condition is tested before the first wait, so a refusal given at once costs no time.
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isWorking(); }, TestBudget::work()));

        QCOMPARE(m_alerts, QStringList{alert("Error", refusal.toUtf8().constData())});
        QVERIFY(shows(PasswordChangeWindowController::window()));
        QVERIFY(shows(RootWindowViewController::window()));
        QCOMPARE(HideService::password(), oldPasscode);
        // What was typed stays and OK can be pressed again, so the user can correct it. A change
        // that got as far as the store's own check locks instead and empties the fields, as
        // sameAsOldRefusedAndLocked() expects.
        QCOMPARE(visibleField(screen, QStringLiteral("oldPassword"))->text(), old);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
        QVERIFY(PasscodeService::checkPasscode(oldPasscode));
        QCOMPARE(PasscodeService::getHint(), std::optional<QString>(storedHint));
    }

    // The same passcode again is refused by the store's own check, and the library locks.
    void sameAsOldRefusedAndLocked()
    {
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, oldPasscode, oldPasscode, storedHint);
        QVERIFY(confirm(screen));

        QCOMPARE(m_alerts, QStringList{alert("Error", "The new password cannot be the same as the old one")});
        QVERIFY(lockedBehindUnlock());
        QVERIFY(PasscodeService::checkPasscode(oldPasscode));
        QVERIFY(visibleField(screen, QStringLiteral("oldPassword"))->text().isEmpty());
    }

    // A store that gives a data password the library doesn't take (one put in its place, say)
    // doesn't pass it on to the new passcode: the change is refused and the store stays as it was.
    void dataPasswordTheLibraryRefusesIsNotPassedOn()
    {
        // The table is used with the true data password first, so the library has already worked
        // with it when the store offers a different one.
        QVERIFY(SupportFolder::table()->labelDigest(QStringLiteral("Documents"), oldPasscode));
        const QString store = storePath();
        QVERIFY(rewriteStore(store, [](QVariantMap& kept) {
            // The entry is sealed with the right passcode, so the store still opens and the old
            // passcode passes its check. Only the text inside differs, which means the refusal has
            // to come from holding it against the library and not from a failed decryption.
            kept.insert(QStringLiteral("oPasscode"), *Zovo::SealedText::seal(QStringLiteral("another"), oldPasscode));
        }));
        // Read after the rewrite, so that the comparison at the end covers exactly what the
        // refused change might have written.
        const QByteArray before = TestFiles::readFile(store);
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, storedHint);
        QVERIFY(confirm(screen));

        QCOMPARE(m_alerts, QStringList{alert("Fail", "Failed to modify the password")});
        QVERIFY(lockedBehindUnlock());
        QCOMPARE(TestFiles::readFile(store), before);
    }

    // Files hidden before the change come back byte for byte after it: the data password stays,
    // and the new passcode (only it) opens it. A hint left as shown is not written, even where the
    // store's differs from the one in memory.
    void changeKeepsHiddenFilesAndLocks()
    {
        const QString folder = m_home.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(folder));
        // One small text and one file of 3 MiB plus 17 bytes, 3145745 in all, so that the content
        // spans much data and doesn't end on a round block size.
        const QList<QPair<QString, QByteArray>> files = {
            {folder + QStringLiteral("/notes.txt"), QByteArrayLiteral("the notes\n")},
            {folder + QStringLiteral("/photo.jpg"), TestFiles::randomBytes(3 * 1024 * 1024 + 17, 7)},
        };
        // Held by shared pointer because the change closes the window it was taken from, and the
        // same table is asked for its rows after the unlock.
        const std::shared_ptr<Zovo::HideTable> table =
            RootWindowViewController::window()->contentController()->hideTable();
        for (const auto& [path, bytes] : files) {
            QVERIFY(TestFiles::writeFile(path, bytes));
            // Hiding takes the file from its path, which the next check confirms. Bytes read from
            // that path later can then only be restored ones.
            QCOMPARE(EngineCalls::hide(table, path, HideService::password()), (Outcome{true, QString()}));
            QVERIFY(!QFile::exists(path));
        }

        AppDelegate::setGlobalHint(QStringLiteral("hint in memory"));
        PasswordChangeViewController* screen = openChange();
        QCOMPARE(hintField(screen)->text(), QStringLiteral("hint in memory"));
        fill(screen, oldPasscode, newPasscode, newPasscode, hintField(screen)->text());
        QVERIFY(confirm(screen));

        QCOMPARE(m_alerts, QStringList{alert("Success", "Modify successfully")});
        QVERIFY(lockedBehindUnlock());
        QCOMPARE(PasscodeService::getHint(), std::optional<QString>(storedHint));
        QVERIFY(!PasscodeService::checkPasscode(oldPasscode));
        // init() removed the keychain default, so a change has no copy to refresh and must not
        // send the keyring a single request.
        QVERIFY(m_keychain.state().requests.isEmpty());

        // True says only that the check came to an end. That the old passcode was turned down
        // shows in the alert that follows.
        QVERIFY(unlockWith(oldPasscode));
        QCOMPARE(m_alerts.last(), alert("Error", "Enter the password again."));
        QVERIFY(unlockWith(newPasscode));
        QVERIFY(shows(RootWindowViewController::window()));
        QCOMPARE(HideService::password(), oldPasscode);
        for (const auto& [path, bytes] : files) {
            const std::shared_ptr<Zovo::HideTableRowInfo> row = EngineCalls::rowOf(table, path);
            QVERIFY(row);
            // The password passed here is the one the unlock took from the store. Restoring with
            // it shows that the new passcode gives out the same data password the files were
            // hidden with.
            QCOMPARE(EngineCalls::toggle(table, row, HideService::password()), (Outcome{true, QString()}));
            QCOMPARE(TestFiles::readFile(path), bytes);
        }
    }

    void hintStoredWhenEdited_data()
    {
        QTest::addColumn<std::optional<QString>>("known"); // the hint in memory
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the store's hint afterwards

        QTest::newRow("edited") << std::optional<QString>(storedHint) << twentySeen << twentySeen;
        QTest::newRow("emptied") << std::optional<QString>(storedHint) << "" << "";
        QTest::newRow("typed where none was known") << std::optional<QString>() << "fresh" << "fresh";
        // An unknown hint compares like an empty one, so typing nothing counts as unedited: the
        // store keeps storedHint while the hint in memory stays unknown.
        QTest::newRow("none known, none typed") << std::optional<QString>() << "" << storedHint;
    }

    void hintStoredWhenEdited()
    {
        QFETCH(std::optional<QString>, known);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        AppDelegate::setGlobalHint(known);
        // Created before the screen opens, so that what the change prints is captured from its
        // start.
        Console console;
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, typed);
        QVERIFY(confirm(screen));

        // A hint written says so on the console, and nothing else of it.
        QCOMPARE(console.lines().contains(QStringLiteral("true: ")), typed != known.value_or(QString()));
        QCOMPARE(m_alerts, QStringList{alert("Success", "Modify successfully")});
        QVERIFY(lockedBehindUnlock());
        QCOMPARE(PasscodeService::getHint(), std::optional<QString>(stored));
        // Memory follows the store only when the typed hint was written. In the last row the store
        // keeps storedHint, which differs from the typed "", so the expected value is the unknown
        // hint the row began with.
        const std::optional<QString> inMemory = stored == typed ? std::optional<QString>(typed) : known;
        QCOMPARE(AppDelegate::globalHint(), inMemory);
        QCOMPARE(screen->hint(), inMemory);
    }

    // The store can't take the hint after the passcode: the user is told, and the change stands.
    void hintFailureReportedAfterTheChange()
    {
        Console console;
        const QString store = HideService::handleURLToString(PasscodeService::plistPath());
        // The success alert comes after the new passcode is written and before the hint is.
        // Damaging the file from inside that alert makes the hint's write fail while the change
        // itself has already gone through.
        m_onAlert = [store](const QString& text) {
            if (text == SettingInfo::valueOf(QStringLiteral("Modify successfully")))
                QVERIFY(TestFiles::writeFile(store, QByteArrayLiteral("damaged")));
        };
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, QStringLiteral("new hint"));
        QVERIFY(confirm(screen));

        QCOMPARE(m_alerts,
                 (QStringList{alert("Success", "Modify successfully"), alert("Error", "Hint not stored")}));
        QVERIFY(lockedBehindUnlock());
        // A hint that could not be stored is not taken into memory either, so the two don't drift
        // apart.
        QCOMPARE(AppDelegate::globalHint(), std::optional<QString>(storedHint));
        const QStringList printed = console.lines();
        // A failed hint write prints a line starting with "false: ", the counterpart of "true: "
        // in hintStoredWhenEdited(). The loop after it makes sure that the printed lines give away
        // neither a passcode nor the hint.
        QVERIFY(std::any_of(printed.cbegin(), printed.cend(),
                            [](const QString& line) { return line.startsWith(QStringLiteral("false: ")); }));
        for (const QString& line : printed) {
            for (const char* secret : {"horse", "new hint"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }

    // Refused before anything is written while operations run, also when they start while the
    // old passcode is being checked.
    void refusedWhileBusy_data()
    {
        QTest::addColumn<bool>("fromTheStart");
        QTest::newRow("busy from the start") << true;
        QTest::newRow("busy once the old passcode is checked") << false;
    }

    void refusedWhileBusy()
    {
        QFETCH(bool, fromTheStart);
        // This refusal is told through BusyCount's signal and not by an alert of the screen, so
        // the spy counts one while m_alerts stays empty.
        QSignalSpy refusals(BusyCount::instance(), &BusyCount::refused);
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, QStringLiteral("new hint"));
        // Starts out holding nothing and is filled at one of two moments, before the confirmation
        // or during the check of the old passcode.
        BusyCount::Token busy;
        if (fromTheStart)
            busy = BusyCount::raise();
        screen->okButtonAction();
        // okButtonAction() has returned with the check still running, and the event loop has not
        // turned since. Raising the count here therefore falls before the result is handled, so
        // the change must look at the count a second time.
        if (!fromTheStart) {
            QVERIFY(screen->isWorking());
            busy = BusyCount::raise();
        }
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isWorking(); }, TestBudget::work()));
        EngineBridge::waitForDone();

        QCOMPARE(refusals.count(), 1);
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(shows(PasswordChangeWindowController::window()));
        QVERIFY(shows(RootWindowViewController::window()));
        QCOMPARE(HideService::password(), oldPasscode);
        QVERIFY(PasscodeService::checkPasscode(oldPasscode));
        QCOMPARE(PasscodeService::getHint(), std::optional<QString>(storedHint));
        // Kept until the checks above are done, and given back before cleanup() expects a count of
        // 0.
        busy.release();
    }

    // The change counts as an operation from its first write to the lock: nothing can start
    // behind it, and the library window's going is counted at once.
    void changeHoldsBusyUntilItLocks()
    {
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, storedHint);
        bool busyAtSuccess = false;
        // The alert is raised after the passcode's write and before the lock, so a sample taken
        // here shows whether the count is held in between. Once confirm() has returned it must be
        // 0 again.
        m_onAlert = [&busyAtSuccess](const QString&) { busyAtSuccess = BusyCount::isBusy(); };
        QVERIFY(confirm(screen));
        QVERIFY(busyAtSuccess);
        QCOMPARE(BusyCount::count(), 0);
        QVERIFY(lockedBehindUnlock());
    }

    void keychainCopyAfterTheChange_data()
    {
        QTest::addColumn<bool>("keep");          // isStoredInKeychain
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<bool>("removeFails");
        QTest::addColumn<QVariant>("item");      // the keyring's item afterwards; invalid: none
        QTest::addColumn<bool>("keptAfter");     // isStoredInKeychain afterwards
        QTest::addColumn<QString>("told");       // key of the alert after "Modify successfully"

        QTest::newRow("not kept: untouched") << false << false << false << QVariant(oldPasscode) << false << "";
        QTest::newRow("kept: refreshed") << true << false << false << QVariant(newPasscode) << true << "";
        // A copy that can't be refreshed would go on holding the old passcode, so it is taken out
        // of the keyring. The option itself stays on.
        QTest::newRow("refused: stale copy removed")
            << true << true << false << QVariant() << true << "Keychain copy removed";
        // With the removal failing as well, the old item stays where it is and the option is
        // switched off instead. The alert names this outcome, not the removal.
        QTest::newRow("refused, removal too: option cleared")
            << true << true << true << QVariant(oldPasscode) << false << "Keychain copy not removed";
    }

    void keychainCopyAfterTheChange()
    {
        QFETCH(bool, keep);
        QFETCH(bool, storeFails);
        QFETCH(bool, removeFails);
        QFETCH(QVariant, item);
        QFETCH(bool, keptAfter);
        QFETCH(QString, told);
        (void)Zovo::UserDefaults::setBool(kStoredInKeychain, keep);
        // The item is there in each row, also where the option is off. That lets the "not kept"
        // row show that such an item is left as it was.
        m_keychain.state().items.insert(account, oldPasscode);
        m_keychain.state().failStore = storeFails;
        m_keychain.state().failRemove = removeFails;
        PasswordChangeViewController* screen = openChange();
        fill(screen, oldPasscode, newPasscode, newPasscode, storedHint);
        QVERIFY(confirm(screen));

        QStringList alerts{alert("Success", "Modify successfully")};
        // The keyring's alert joins two looked-up texts with an empty line between them, a form
        // that alert() doesn't build.
        if (!told.isEmpty())
            alerts << SettingInfo::valueOf(QStringLiteral("Error")) + QStringLiteral(": ")
                          + SettingInfo::valueOf(QStringLiteral("Keychain fail")) + QStringLiteral("\n\n")
                          + SettingInfo::valueOf(told);
        QCOMPARE(m_alerts, alerts);
        QCOMPARE(m_keychain.state().items.contains(account), item.isValid());
        if (item.isValid())
            QCOMPARE(m_keychain.state().items.value(account), item.toString());
        QCOMPARE(Zovo::UserDefaults::boolValue(kStoredInKeychain), keptAfter);
        QVERIFY(lockedBehindUnlock());
        // The keyring is dealt with after the passcode's write, so its failures don't undo the
        // change: the lock and the new passcode are required in all four rows.
        QVERIFY(PasscodeService::checkPasscode(newPasscode));
    }

    // Cancel closes and empties the passcodes; the hint keeps what was typed until shown again.
    // Passcodes typed while the characters show are read from the fields that show.
    void cancelAndShownCharacters()
    {
        PasswordChangeViewController* screen = openChange();
        fill(screen, QStringLiteral("typed"), QStringLiteral("typed"), QStringLiteral("typed"), QStringLiteral("hint"));
        screen->findChild<QPushButton*>(QStringLiteral("newPasswordHideBtn"))->click();
        // The flag is static and outlives this test, so the second click at the end puts it back
        // to secure for the tests that follow.
        QVERIFY(!PasswordChangeViewController::newPasswordTextFieldIsSecure);
        QCOMPARE(visibleField(screen, QStringLiteral("newPassword"))->objectName(),
                 QStringLiteral("newPasswordTextField"));
        QCOMPARE(visibleField(screen, QStringLiteral("newPassword"))->text(), QStringLiteral("typed"));

        screen->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QVERIFY(!shows(PasswordChangeWindowController::window()));
        QVERIFY(shows(RootWindowViewController::window()));
        for (const char* name : {"oldPassword", "newPassword", "confirmNewPassword"}) {
            // Both fields of a pair are looked at, since a passcode left in the hidden one would
            // come into view with the next click on the show button.
            for (const char* field : {"TextField", "SecureTextField"})
                QVERIFY(screen->findChild<QLineEdit*>(QLatin1String(name) + QLatin1String(field))->text().isEmpty());
        }
        QCOMPARE(hintField(screen)->text(), QStringLiteral("hint"));
        // Opened through the controller because openChange() would also reset the view. The choice
        // to show characters has to survive the closing and reopening.
        PasswordChangeWindowController::openWindow();
        QVERIFY(!PasswordChangeViewController::newPasswordTextFieldIsSecure);
        screen->findChild<QPushButton*>(QStringLiteral("newPasswordHideBtn"))->click();
        QVERIFY(PasswordChangeViewController::newPasswordTextFieldIsSecure);
        QVERIFY(m_alerts.isEmpty());
    }

    void keychainOption_data()
    {
        QTest::addColumn<bool>("before");       // isStoredInKeychain when the window shows
        QTest::addColumn<bool>("box");          // the box when Close is clicked
        QTest::addColumn<QVariant>("present");  // the keyring's item beforehand; invalid: none
        QTest::addColumn<QString>("fails");     // "read", "store", "remove" or ""
        QTest::addColumn<bool>("after");        // isStoredInKeychain afterwards
        QTest::addColumn<QVariant>("item");     // the keyring's item afterwards

        const QVariant none;
        // A text unlike either passcode, so the item found afterwards tells whether it was
        // replaced or left alone.
        const QVariant copy(QStringLiteral("copy of the passcode"));
        QTest::newRow("on, no item: the data password stored") << false << true << none << "" << true
                                                               << QVariant(oldPasscode);
        // The keyring's one item may hold another library's passcode: it is written over.
        QTest::newRow("on, an item: replaced") << false << true << copy << "" << true << QVariant(oldPasscode);
        QTest::newRow("off, an item: removed") << true << false << copy << "" << false << none;
        QTest::newRow("off, no item") << true << false << none << "" << false << none;
        // When the keyring refuses, the option keeps the value it had: a failed store leaves it
        // off, and a failed removal in the last row leaves it on.
        QTest::newRow("on, the store fails") << false << true << none << "store" << false << none;
        QTest::newRow("on, an item, the store fails") << false << true << copy << "store" << false << copy;
        QTest::newRow("off, the removal fails") << true << false << copy << "remove" << true << copy;
    }

    void keychainOption()
    {
        QFETCH(bool, before);
        QFETCH(bool, box);
        QFETCH(QVariant, present);
        QFETCH(QString, fails);
        QFETCH(bool, after);
        QFETCH(QVariant, item);
        (void)Zovo::UserDefaults::setBool(kStoredInKeychain, before);
        if (present.isValid())
            m_keychain.state().items.insert(account, present.toString());
        m_keychain.state().failRead = fails == QLatin1String("read");
        m_keychain.state().failStore = fails == QLatin1String("store");
        m_keychain.state().failRemove = fails == QLatin1String("remove");
        // The kept data password, not the passcode typed last, is what the option stores.
        HideService::setPassword(oldPasscode);

        PasswordAdvancedSettingViewController* screen = openOption();
        auto* check = screen->findChild<CheckBtn*>(QStringLiteral("checkButton"));
        // A box reports 1 when ticked and 0 when not. It must first show the stored setting, and
        // is then clicked only if the row wants the other state.
        QCOMPARE(check->state(), before ? 1 : 0);
        if (box != before)
            check->click();
        screen->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isWorking(); }, TestBudget::work()));

        QCOMPARE(Zovo::UserDefaults::boolValue(kStoredInKeychain), after);
        QCOMPARE(m_keychain.state().items.contains(account), item.isValid());
        if (item.isValid())
            QCOMPARE(m_keychain.state().items.value(account), item.toString());
        // Success closes the window. A refused request leaves it open, with one alert, so the user
        // can try again.
        QCOMPARE(shows(PasswordAdvancedSettingWindowController::window()), !fails.isEmpty());
        QCOMPARE(m_alerts, fails.isEmpty() ? QStringList() : QStringList{alert("Error", "Keychain fail")});
        QVERIFY(shows(RootWindowViewController::window()));
        // Exactly one request is logged, chosen by the box alone: "store Password" or "remove
        // Password". An existing item is thus written over without a removal before it.
        QCOMPARE(m_keychain.state().requests, QStringList{(box ? QStringLiteral("store ") : QStringLiteral("remove ")) + account});
    }

    void keychainCopyAtFirstSetUp_data()
    {
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<QVariant>("item");  // the keyring's item afterwards
        QTest::addColumn<bool>("kept");      // isStoredInKeychain afterwards
        QTest::addColumn<QString>("told");   // the alert's text key, or ""

        const QVariant other(QStringLiteral("another library's passcode"));
        QTest::newRow("ticked: the old item written over") << true << false << QVariant(oldPasscode) << true << "";
        // A failed write doesn't stop the set-up: the library is still created and opened, and
        // only isStoredInKeychain stays off.
        QTest::newRow("ticked, the write fails: the old item stays, said")
            << true << true << other << false << "Keychain fail";
        QTest::newRow("unticked: the keyring untouched") << false << false << other << false << "";
    }

    // The keyring's one item is shared by every library of the user; a library set up again
    // (its data folder gone, a new passcode chosen) must not leave the old passcode there.
    void keychainCopyAtFirstSetUp()
    {
        QFETCH(bool, box);
        QFETCH(bool, storeFails);
        QFETCH(QVariant, item);
        QFETCH(bool, kept);
        QFETCH(QString, told);
        // init() left an unlocked library, while set-up needs one without a store. Closing the
        // last window that holds it locks it, then the data folder is removed, and the delegate's
        // services start again on the empty folder.
        RootWindowViewController::window()->closeWindow();
        QCOMPARE(HideService::password(), QString());
        QVERIFY(QDir(m_home.dataHome()).removeRecursively());
        m_delegate->initService();
        m_keychain.state().items.insert(account, QStringLiteral("another library's passcode"));
        m_keychain.state().failStore = storeFails;

        PasswordFirstSetWindowController::openWindow();
        PasswordFirstSetViewController* setUp = PasswordFirstSetWindowController::window()->contentController();
        // The passcode is entered twice, and each entry has a plain and a secure field. Typing
        // into whichever of the two shows fills both entries without assuming how the characters
        // are displayed.
        for (const char* name : {"enterTextField1", "enterSecureTextField1", "enterTextField2", "enterSecureTextField2"}) {
            auto* field = setUp->findChild<QLineEdit*>(QLatin1String(name));
            if (!field->isHidden())
                type(field, oldPasscode);
        }
        auto* check = setUp->findChild<CheckBtn*>(QStringLiteral("checkBtn"));
        // The state the box opens with isn't assumed; it is clicked only when it differs from what
        // the row asks for.
        if ((check->state() == 1) != box)
            check->click();
        setUp->confirmAction();
        QVERIFY(QTest::qWaitFor([setUp] { return !setUp->isWorking(); }, TestBudget::work()));

        QVERIFY(PasscodeService::checkPasscode(oldPasscode));
        QVERIFY(shows(RootWindowViewController::window()));
        QCOMPARE(m_keychain.state().items.value(account), item.toString());
        QCOMPARE(m_keychain.state().requests, box ? QStringList{QStringLiteral("store ") + account} : QStringList());
        QCOMPARE(Zovo::UserDefaults::boolValue(kStoredInKeychain), kept);
        QCOMPARE(m_alerts, told.isEmpty() ? QStringList() : QStringList{alert("Error", told.toUtf8().constData())});
    }

    // The box is a proposal: closing the window otherwise changes nothing, and the next showing
    // reads the default again. The window closes when the library locks, and a Close left over
    // from a locked library touches nothing.
    void keychainOptionProposalAndLock()
    {
        PasswordAdvancedSettingViewController* screen = openOption();
        auto* check = screen->findChild<CheckBtn*>(QStringLiteral("checkButton"));
        check->click();
        QCOMPARE(check->state(), 1);
        // This closes the window itself instead of going through the Close button, which is the
        // path that applies the box.
        QVERIFY(PasswordAdvancedSettingWindowController::window()->loadedWindow()->close());
        QVERIFY(m_keychain.state().requests.isEmpty());
        QVERIFY(!Zovo::UserDefaults::boolValue(kStoredInKeychain));
        // The same screen is shown again, so check still points to its box. The 0 comes from the
        // default, which the abandoned tick did not change.
        openOption();
        QCOMPARE(check->state(), 0);

        // Despite its name this action ends with the library locked, as the next two checks show.
        RootWindowViewController::window()->contentController()->unlockAction();
        QVERIFY(!shows(PasswordAdvancedSettingWindowController::window()));
        QVERIFY(shows(PasswordAuthenticationWindowController::window()));

        // Opened directly on a library that is locked by now, so Close finds no data password to
        // store. It has to close the window without starting any work.
        PasswordAdvancedSettingWindowController::openWindow();
        check->click();
        screen->closeClickedAction();
        QVERIFY(!screen->isWorking());
        QVERIFY(!shows(PasswordAdvancedSettingWindowController::window()));
        // No request is expected, so there is nothing to wait for; the pause gives a stray one
        // time to show up.
        QTest::qWait(50);
        QVERIFY(m_keychain.state().requests.isEmpty());
        QVERIFY(!Zovo::UserDefaults::boolValue(kStoredInKeychain));
    }

    // Another view holding the library open (the tray popover) keeps it unlocked: no lock, and
    // the option window stays; the last view's going, or a lock button, locks.
    void lockedOnlyOnceNoViewHoldsTheLibrary()
    {
        QSignalSpy locks(LibraryLock::instance(), &LibraryLock::locked);
        // Takes a second hold beside the library window's. Closing that window then leaves one
        // hold, which is enough to keep the data password and the option window.
        PasscodeService::openStatus();
        openOption();
        RootWindowViewController::window()->closeWindow();
        QCOMPARE(locks.count(), 0);
        QVERIFY(shows(PasswordAdvancedSettingWindowController::window()));
        QVERIFY(LibraryLock::isUnlocked());

        // Gives back the last hold, which must lock exactly once. The option window is closed as
        // part of it.
        LibraryLock::closeStatus();
        QCOMPARE(locks.count(), 1);
        QVERIFY(!LibraryLock::isUnlocked());
        QVERIFY(!shows(PasswordAdvancedSettingWindowController::window()));

        // The data password is set without opening a view, so the lock that follows is due to
        // lock() itself and not to a hold being given back. The spy keeps counting, hence 2.
        HideService::setPassword(oldPasscode);
        PasswordAdvancedSettingWindowController::openWindow();
        QVERIFY(shows(PasswordAdvancedSettingWindowController::window()));
        LibraryLock::lock();
        QCOMPARE(locks.count(), 2);
        QCOMPARE(HideService::password(), QString());
        QVERIFY(!shows(PasswordAdvancedSettingWindowController::window()));
    }

    // A language change reruns both screens' set-up: new texts, the hint and the box read again.
    void languageChangeRebuildsBothScreens()
    {
        PasswordChangeViewController* change = openChange();
        // The hint and the box are changed but not confirmed, so that reading them again is
        // visible: they must return to storedHint and 0.
        type(hintField(change), QStringLiteral("half edited"));
        PasswordAdvancedSettingViewController* option = openOption();
        auto* check = option->findChild<CheckBtn*>(QStringLiteral("checkButton"));
        check->click();

        SwitchLanguageUtil::setUserLanguage(QStringLiteral("de"));
        // Sent after the language is set, because the screens look their texts up when the signal
        // reaches them.
        emit SwitchLanguageUtil::notifier()->changeLanguage();
        // The German texts are collected now and compared only after the language is back. A
        // failing check leaves the test at once and would otherwise leave later tests in German.
        const QString caption = change->findChild<QLabel*>(QStringLiteral("oldPasswordLabel"))->text();
        const QString close = option->findChild<QPushButton*>(QStringLiteral("closeButton"))->text();
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        emit SwitchLanguageUtil::notifier()->changeLanguage();

        // valueOf() gives the English text again at this point, so a caption that the switch had
        // not changed would be equal to it.
        QVERIFY(caption != SettingInfo::valueOf(QStringLiteral("Please enter the old password")));
        QVERIFY(close != SettingInfo::valueOf(QStringLiteral("Close")));
        QCOMPARE(hintField(change)->text(), storedHint);
        QCOMPARE(check->state(), 0);
        QVERIFY(m_keychain.state().requests.isEmpty());
    }

private:
    // The delegate opens its windows through these callbacks. openChange() and openOption() go
    // through the delegate's menu actions, so the way from action to window is tested too.
    static AppDelegate::Openers windowOpeners()
    {
        AppDelegate::Openers openers;
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        openers.changePasscode = [] { PasswordChangeWindowController::openWindow(); };
        openers.keychainOption = [] { PasswordAdvancedSettingWindowController::openWindow(); };
        return openers;
    }

    PasswordChangeViewController* openChange()
    {
        m_delegate->changePasswordAction();
        // QFAIL contains a plain return and can't be used in a function with a result, so qFail()
        // is called directly to record the failure.
        if (!QTest::qWaitFor([] { return shows(PasswordChangeWindowController::window()); }, TestBudget::work()))
            QTest::qFail("the change screen did not open", __FILE__, __LINE__);
        PasswordChangeViewController* screen = PasswordChangeWindowController::window()->contentController();
        // One screen serves the whole run; as a new one would, it takes the hint in memory.
        screen->resetView();
        return screen;
    }

    PasswordAdvancedSettingViewController* openOption()
    {
        m_delegate->advancedPasswordAction();
        if (!QTest::qWaitFor([] { return shows(PasswordAdvancedSettingWindowController::window()); }, TestBudget::work()))
            QTest::qFail("the keychain option did not open", __FILE__, __LINE__);
        return PasswordAdvancedSettingWindowController::window()->contentController();
    }

    static void fill(QWidget* screen, const QString& old, const QString& fresh, const QString& repeated,
                     const QString& hint)
    {
        // Which field of a pair shows is looked up just before typing, so this works with
        // characters shown or hidden. The hint has a single field.
        type(visibleField(screen, QStringLiteral("oldPassword")), old);
        type(visibleField(screen, QStringLiteral("newPassword")), fresh);
        type(visibleField(screen, QStringLiteral("confirmNewPassword")), repeated);
        type(hintField(screen), hint);
    }

    // Clicks OK and waits until the change has ended; false when it never did.
    static bool confirm(PasswordChangeViewController* screen)
    {
        screen->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        // True means that the work ended, whether the change was made or refused. Callers tell the
        // outcome from the alerts, the windows and the store.
        return QTest::qWaitFor([screen] { return !screen->isWorking(); }, TestBudget::work());
    }

    // Types the passcode into the unlock screen and confirms; false when the check never ended.
    static bool unlockWith(const QString& typed)
    {
        PasswordAuthenticationWindowController::openWindow();
        PasswordAuthenticationViewController* screen =
            PasswordAuthenticationWindowController::window()->contentController();
        // Ends up as whichever of the two fields shows, so typing goes where the screen will read
        // the passcode.
        QLineEdit* field = nullptr;
        for (const char* name : {"enterTextField1", "enterSecureTextField1"}) {
            auto* candidate = screen->findChild<QLineEdit*>(QLatin1String(name));
            if (!candidate->isHidden())
                field = candidate;
        }
        type(field, typed);
        screen->confirmAction();
        return QTest::qWaitFor([screen] { return !screen->isChecking(); }, TestBudget::work());
    }

    // Declared first and therefore destroyed last, after the delegate and the fake keyring that
    // are used with it.
    PrivateHome m_home;
    FakeKeychain m_keychain;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_alerts;
    // Run by the alert runner once the text is recorded. Tests set it to lambdas that may refer to
    // their own locals, so init() and cleanup() both clear it.
    std::function<void(const QString& text)> m_onAlert;
};

QTEST_MAIN(PasscodeChangeTest)
#include "PasscodeChangeTest.moc"
