/*
 * Drives four passcode screens with synthetic key presses and judges each press by the alert texts
 * it produces and by a before-and-after snapshot of the controls. A replacement alert runner
 * appends every message to one shared list, which the test clears before each control so that
 * counts start from zero. The tests open a screen, wait for its window to become active, move the
 * focus, then send the key, and that order matters because a widget in an inactive window never
 * reports focus. Closing the windows and waiting for engine work between runs keeps one run from
 * leaking into the next.
 */
#include "OffscreenTest.h"
#include "PasscodeScreenTesting.h"
#include "PrivateHome.h"

#include "AppDelegate.h"
#include "Controller/PasswordAdvancedSettingViewController.h"
#include "Controller/PasswordAdvancedSettingWindowController.h"
#include "Controller/PasswordAuthenticationViewController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordChangeViewController.h"
#include "Controller/PasswordChangeWindowController.h"
#include "Controller/PasswordFirstSetViewController.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Utils/EngineBridge.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIUtil.h"
#include "View/CheckBtn.h"

#include "Service/HideService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <memory>

using namespace PasscodeScreenTesting;

namespace {

// What a person can put the focus on, in the screen's own order.
QList<QWidget*> focusableControls(QWidget* screen)
{
    QList<QWidget*> controls;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        // Visibility is judged relative to the screen, so the hidden field of a pair is left out
        // even if the window itself is not showing. The policy is tested as a bit: Qt::StrongFocus
        // contains TabFocus and passes, Qt::ClickFocus does not.
        if (widget->isVisibleTo(screen) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            controls.append(widget);
    }
    return controls;
}

// Everything on a screen that a misdirected Return could change: which field of each pair shows,
// each check box, each typed text.
QStringList controlStates(QWidget* screen)
{
    QStringList states;
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        states << field->objectName() + (field->isHidden() ? QStringLiteral(" hidden ") : QStringLiteral(" shown "))
                      + field->text();
    for (CheckBtn* box : screen->findChildren<CheckBtn*>())
        states << box->objectName() + QString::number(box->state());
    return states;
}

} // namespace

// Return on every passcode screen presses its confirm button, whichever control has the focus:
// a field, a show/hide toggle, the keyring box, the hint button or Close. The confirm buttons act
// on empty fields here, so each press shows one refusal; the keyring screen's Close, locked, just
// closes it.
class PasscodeDefaultButtonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.start());
        // Installed before the delegate exists, so alerts raised while its services start are
        // recorded too. The lambda captures this, which is why cleanupTestCase removes it.
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts << alert.informativeText(); });
        m_delegate = std::make_unique<AppDelegate>(AppDelegate::Openers(), [] { return true; });
        m_delegate->initService();
    }

    void cleanup()
    {
        for (Screen screen : {Screen::FirstSet, Screen::Unlock, Screen::Change, Screen::Keychain}) {
            // Null for a screen that has no window yet, since a run opens only one of the four.
            if (SuperWindowController* controller = windowOf(screen))
                controller->closeWindow();
        }
        EngineBridge::waitForDone();
    }

    void cleanupTestCase()
    {
        m_delegate.reset();
        UIUtil::setAlertRunner({});
    }

    void returnConfirmsWhateverHasTheFocus_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("first set-up") << int(Screen::FirstSet);
        QTest::newRow("unlock") << int(Screen::Unlock);
        QTest::newRow("change") << int(Screen::Change);
    }

    void returnConfirmsWhateverHasTheFocus()
    {
        QFETCH(int, screen);
        QWidget* view = open(Screen(screen));
        QVERIFY(view);
        const QList<QWidget*> controls = focusableControls(view);
        // Without a minimum, a screen that yielded no controls would skip the loop and pass.
        QVERIFY(controls.size() >= 4);
        const QString refusal = SettingInfo::valueOf(QStringLiteral("Please enter the password."));
        for (QWidget* control : controls) {
            const QString name = control->objectName();
            m_alerts.clear();
            QVERIFY(focus(control));
            // Taken after the focus has moved, so that only changes made by the key press count.
            const QStringList before = controlStates(view);
            // Sent to the application's focus widget, because a control with a focus proxy reports
            // focus while the proxy receives the keys.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(m_alerts, QStringList{refusal});
            QVERIFY2(shows(windowOf(Screen(screen))), qPrintable(name));
            QVERIFY2(controlStates(view) == before, qPrintable(name));
            // The cast gives null on the other two screens, so the popup check applies to unlock
            // alone.
            if (auto* unlock = qobject_cast<PasswordAuthenticationViewController*>(view))
                QVERIFY2(!unlock->tipPopup(), qPrintable(name));
            // The keypad key has its own key code. The list is not cleared in between, so its one
            // alert must take the count from 1 to 2.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            QTRY_COMPARE(m_alerts.size(), 2);
        }
    }

    // On the keyring screen Close is the default: Return closes it from the box too, without
    // ticking it; Space still ticks the box.
    void returnClosesTheKeyringScreen()
    {
        QWidget* view = open(Screen::Keychain);
        QVERIFY(view);
        auto* box = view->findChild<CheckBtn*>(QStringLiteral("checkButton"));
        QVERIFY(box);
        // Collected once and reused after every reopening, so the loop relies on the screen's
        // widgets outliving a close.
        const QList<QWidget*> controls = focusableControls(view);
        QVERIFY(controls.contains(box));
        for (QWidget* control : controls) {
            // The previous pass closed the window. The box state is read after this, so anything
            // reopening does to it is not blamed on Return.
            QVERIFY(open(Screen::Keychain));
            const int state = box->state();
            QVERIFY(focus(control));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY2(!shows(PasswordAdvancedSettingWindowController::window()), qPrintable(control->objectName()));
            QCOMPARE(box->state(), state);
        }
        QVERIFY(open(Screen::Keychain));
        const int state = box->state();
        QVERIFY(focus(box));
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->state() != state);
        QVERIFY(shows(PasswordAdvancedSettingWindowController::window()));
    }

private:
    enum class Screen { FirstSet, Unlock, Change, Keychain };

    static SuperWindowController* windowOf(Screen screen)
    {
        switch (screen) {
        case Screen::FirstSet:
            return PasswordFirstSetWindowController::window();
        case Screen::Unlock:
            return PasswordAuthenticationWindowController::window();
        case Screen::Change:
            return PasswordChangeWindowController::window();
        case Screen::Keychain:
            return PasswordAdvancedSettingWindowController::window();
        }
        return nullptr;
    }

    static QWidget* open(Screen screen)
    {
        switch (screen) {
        case Screen::FirstSet:
            PasswordFirstSetWindowController::openWindow();
            break;
        case Screen::Unlock:
            PasswordAuthenticationWindowController::openWindow();
            break;
        case Screen::Change:
            PasswordChangeWindowController::openWindow();
            break;
        case Screen::Keychain:
            PasswordAdvancedSettingWindowController::openWindow();
            break;
        }
        // Looked up only after opening, because the window can be null before that.
        SuperWindowController* controller = windowOf(screen);
        QWidget* window = controller->loadedWindow();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return controller->contentViewController();
    }

    static bool focus(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        // Polls until the focus arrives, and gives false once the step budget runs out.
        return QTest::qWaitFor([control] { return control->hasFocus(); }, TestBudget::step());
    }

    PrivateHome m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_alerts;
};

QTEST_MAIN(PasscodeDefaultButtonTest)
#include "PasscodeDefaultButtonTest.moc"
