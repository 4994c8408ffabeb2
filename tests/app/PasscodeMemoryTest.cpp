#include "OffscreenTest.h"
#include "MemoryScan.h"
#include "PrivateHome.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationViewController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordFirstSetViewController.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Utils/EngineBridge.h"
#include "Utils/KeychainAccess.h"
#include "Utils/LibraryLock.h"
#include "Utils/UIUtil.h"
#include "View/CheckBtn.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

bool shows(SuperWindowController* controller)
{
    return controller && controller->loadedWindow()->isVisible();
}

QLineEdit* visibleField(QWidget* screen, int pair)
{
    for (const QString& name : {QStringLiteral("enterTextField%1"), QStringLiteral("enterSecureTextField%1")}) {
        auto* field = screen->findChild<QLineEdit*>(name.arg(pair));
        if (field && !field->isHidden())
            return field;
    }
    return nullptr;
}

// A keyring that keeps nothing: it only notes whether the value written was the secret, so that
// the only copies left are the application's.
class NotingKeychain : public KeychainAccess {
public:
    NotingKeychain(const MemoryScan::Secret& secret, int& writes, QObject* parent)
        : KeychainAccess(QStringLiteral(ZOVO_BUNDLE_ID), parent), m_secret(secret), m_writes(writes)
    {
    }

    void store(const QString& value, const QString&, Done done) override
    {
        m_writes += m_secret.equals(value) ? 1 : 1000;
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(Result{true, std::nullopt, QString()}); },
                                  Qt::QueuedConnection);
    }

private:
    const MemoryScan::Secret& m_secret;
    int& m_writes;
};

} // namespace

// What is left of the passcode in memory once the library has locked, read the way another
// program reading this process's memory would (MemoryScan): the real screens, set up and then
// unlocked twice by typing the passcode at them key by key, each time locked again with the
// library window's lock button.
//
// Left out: the keyring library's own copy of a value it writes (Qt Keychain converts it to UTF-8
// in a buffer of its own, which it frees unwiped); the keyring here is a stand-in, so that the
// copies counted are the application's.
class PasscodeMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.start());
        UIUtil::setAlertRunner([this](QMessageBox& box) { m_alerts << box.informativeText(); });
        KeychainAccess::setMaker([this](QObject* parent) { return new NotingKeychain(m_passcode, m_writes, parent); });
    }

    void cleanupTestCase()
    {
        KeychainAccess::setMaker({});
        UIUtil::setAlertRunner({});
    }

    void noPasscodeLeftAfterLock_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring box off") << false;
        QTest::newRow("keyring box on") << true;
    }

    void noPasscodeLeftAfterLock()
    {
        QFETCH(bool, keyring);
        QDir(m_home.dataHome()).removeRecursively();
        (void)Zovo::UserDefaults::remove(QStringLiteral("isStoredInKeychain"));
        m_alerts.clear();
        m_writes = 0;
        AppDelegate delegate(windowOpeners(), [] { return true; });
        delegate.initService();

        PasswordFirstSetWindowController::openWindow();
        PasswordFirstSetViewController* setUp = PasswordFirstSetWindowController::window()->contentController();
        typePasscode(visibleField(setUp, 1));
        typePasscode(visibleField(setUp, 2));
        auto* box = setUp->findChild<CheckBtn*>(QStringLiteral("checkBtn"));
        if ((box->state() == 1) != keyring)
            box->click();
        setUp->findChild<QPushButton*>(QStringLiteral("confirmBtn"))->click();
        QTRY_VERIFY(!setUp->isWorking() && shows(RootWindowViewController::window()));
        QCOMPARE(m_alerts, QStringList());
        QCOMPARE(m_writes, keyring ? 1 : 0);
        lock();

        for (int round = 0; round < 2; ++round) {
            PasswordAuthenticationViewController* unlock =
                PasswordAuthenticationWindowController::window()->contentController();
            typePasscode(visibleField(unlock, 1));
            unlock->findChild<QPushButton*>(QStringLiteral("confirmBtn"))->click();
            QTRY_VERIFY(!unlock->isChecking() && shows(RootWindowViewController::window()));
            QCOMPARE(m_alerts, QStringList());
            lock();
        }
        // Work the library window started may still hold the data password; it is wiped once that
        // work lets go of it.
        EngineBridge::waitForDone();
        QTest::qWait(300);

        const QList<MemoryScan::Copy> copies = MemoryScan::find(m_passcode);
        QVERIFY2(copies.isEmpty(), qPrintable(MemoryScan::describe(copies)));
    }

private:
    static AppDelegate::Openers windowOpeners()
    {
        AppDelegate::Openers openers;
        openers.firstSet = [] { PasswordFirstSetWindowController::openWindow(); };
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        return openers;
    }

    void typePasscode(QLineEdit* field)
    {
        QVERIFY(field);
        field->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < MemoryScan::Secret::length; ++i)
            QTest::keyClick(field, m_passcode.at(i));
    }

    static void lock()
    {
        RootWindowViewController::window()->contentController()->unlockAction();
        QVERIFY(!shows(RootWindowViewController::window()));
        QVERIFY(shows(PasswordAuthenticationWindowController::window()));
        QVERIFY(!LibraryLock::isUnlocked());
    }

    PrivateHome m_home;
    const MemoryScan::Secret m_passcode;
    int m_writes = 0;
    QStringList m_alerts;
};

QTEST_MAIN(PasscodeMemoryTest)
#include "PasscodeMemoryTest.moc"
