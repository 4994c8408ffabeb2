/*
 * Changes the passcode in a chain of steps. okButtonAction() has the old passcode checked on a
 * worker, oldChecked() judges the rest of the input and starts changePassword(), and changed()
 * leads on through changeHint() and refreshKeychain(), with dropStaleKeychainCopy() for a keyring
 * that refuses. m_work covers the whole chain, m_busy the part from changePassword() on. A refusal
 * before that part leaves the screen open; after it every path ends in lock(), which releases
 * both.
 */
#include "Controller/PasswordChangeViewController.h"

#include "ui_PasswordChangeViewController.h"

#include "AppDelegate.h"
#include "Controller/PasscodeScreen.h"
#include "Controller/PasscodeWork.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordChangeWindowController.h"
#include "Controller/PasswordFieldPair.h"
#include "Controller/RootWindowViewController.h"
#include "Utils/AppLog.h"
#include "Utils/EngineBridge.h"
#include "Utils/KeychainAccess.h"
#include "Utils/PasscodeRules.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include "Platform/UserDefaults.h"
#include "Service/PasscodeService.h"

using Zovo::PasscodeService;

PasswordChangeViewController::PasswordChangeViewController(QWidget* parent)
    : SuperViewController(parent)
    , m_ui(std::make_unique<Ui::PasswordChangeViewController>())
    , m_account(KeychainAccess::passwordAccount())
{
    m_ui->setupUi(this);
    m_oldPair = new PasswordFieldPair(m_ui->oldPasswordTextField, m_ui->oldPasswordSecureTextField,
                                      m_ui->oldPasswordHideBtn, oldPasswordTextFieldIsSecure, this);
    m_newPair = new PasswordFieldPair(m_ui->newPasswordTextField, m_ui->newPasswordSecureTextField,
                                      m_ui->newPasswordHideBtn, newPasswordTextFieldIsSecure, this);
    m_confirmPair = new PasswordFieldPair(m_ui->confirmNewPasswordTextField, m_ui->confirmNewPasswordSecureTextField,
                                          m_ui->confirmNewPasswordHideBtn, confirmNewPasswordTextFieldIsSecure, this);
    m_work = new PasscodeWork(m_ui->okButton, this);
    // Return in a passcode field or in the hint field does the same as OK.
    for (PasswordFieldPair* pair : {m_oldPair, m_newPair, m_confirmPair})
        connect(pair, &PasswordFieldPair::returnPressed, this, &PasswordChangeViewController::okButtonAction);
    connect(m_ui->hintTextField, &QLineEdit::returnPressed, this, &PasswordChangeViewController::okButtonAction);
    connect(m_ui->okButton, &QAbstractButton::clicked, this, &PasswordChangeViewController::okButtonAction);
    connect(m_ui->cancelButton, &QAbstractButton::clicked, this, &PasswordChangeViewController::cancelButtonAction);
    PasscodeScreen::setDefaultButton(this, m_ui->okButton);
}

PasswordChangeViewController::~PasswordChangeViewController() = default;

void PasswordChangeViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    if (!m_genericPwd)
        m_genericPwd = KeychainAccess::make(this);
    // m_hint is what changeHint() later compares the field with, and setView() writes it into that
    // field, so it is read first.
    m_hint = AppDelegate::globalHint();
    setView();
}

void PasswordChangeViewController::viewWillAppear()
{
    // focusWidget() is the child that was last given the focus and may not hold it now, hence
    // hasFocus(). A field that does hold it keeps it; otherwise the old passcode comes first.
    if (!focusWidget() || !focusWidget()->hasFocus())
        m_oldPair->visibleField()->setFocus(Qt::OtherFocusReason);
}

void PasswordChangeViewController::viewWillDisappear()
{
    // Only the passcodes are emptied. A hint typed but not confirmed stays in its field until
    // setView() next writes m_hint there.
    for (PasswordFieldPair* pair : {m_oldPair, m_newPair, m_confirmPair})
        pair->clear();
}

void PasswordChangeViewController::setView()
{
    PasscodeScreen::setBackground(this);
    PasscodeScreen::setTitle(m_ui->titleLabel, m_ui->logoImageView);

    const QString old = SettingInfo::valueOf(QStringLiteral("Please enter the old password"));
    const QString fresh = SettingInfo::valueOf(QStringLiteral("Please enter the new password"));
    const QString again = SettingInfo::valueOf(QStringLiteral("Please enter again"));
    const QString hint = SettingInfo::valueOf(QStringLiteral("Password hint."));
    m_ui->oldPasswordLabel->setText(old);
    m_ui->newPasswordLabel->setText(fresh);
    m_ui->confirmPasswordLabel->setText(again);
    // One arg() call fills both places, so a percent sign in the first text can't be taken for a
    // place marker. With the English texts the label reads "Password hint. (Cannot exceed 20
    // characters)".
    m_ui->hintLabel->setText(
        QStringLiteral("%1 (%2)").arg(hint, SettingInfo::valueOf(QStringLiteral("Cannot exceed 20 characters"))));
    // The captions in the fields' own look.
    const MyUI captionLook = UIInfo::nsMyUI(QStringLiteral("hide_set_password_textfield_font"));
    for (QLabel* caption :
         {m_ui->oldPasswordLabel, m_ui->newPasswordLabel, m_ui->confirmPasswordLabel, m_ui->hintLabel})
        UIUtil::setTextAttribute(caption, captionLook, Qt::AlignLeft);

    m_oldPair->setUp();
    m_newPair->setUp();
    m_confirmPair->setUp();
    setTextField(m_ui->hintTextField, false);
    m_oldPair->setAccessibleName(old);
    m_newPair->setAccessibleName(fresh);
    m_confirmPair->setAccessibleName(again);
    m_ui->hintTextField->setAccessibleName(hint);

    PasscodeScreen::setPlainButton(m_ui->cancelButton, SettingInfo::valueOf(QStringLiteral("Close")));
    // Shown as it stands in every language.
    PasscodeScreen::setPlainButton(m_ui->okButton, QStringLiteral("OK"));

    // Replaces anything typed and not yet confirmed; an unknown hint gives an empty field.
    m_ui->hintTextField->setText(m_hint.value_or(QString()));
}

void PasswordChangeViewController::resetView()
{
    // Fetched again before setView(), which would otherwise show the hint as it was when last
    // read.
    m_hint = AppDelegate::globalHint();
    setView();
}

void PasswordChangeViewController::oldPasswordHideBtn()
{
    m_oldPair->switchFields();
}

void PasswordChangeViewController::newPasswordHideBtn()
{
    m_newPair->switchFields();
}

void PasswordChangeViewController::confirmPasswordHideBtn()
{
    m_confirmPair->switchFields();
}

void PasswordChangeViewController::cancelButtonAction()
{
    // A change under way isn't stopped by this. Its steps carry their own copies of the passcodes,
    // so emptying the fields doesn't affect them.
    if (PasswordChangeWindowController* controller = PasswordChangeWindowController::window())
        controller->closeWindow();
}

void PasswordChangeViewController::okButtonAction()
{
    // The order matters: a running change raises BusyCount itself, so with the tests swapped a
    // second Return would bring up the "Working" notice about the change it came from.
    if (m_work->isRunning() || BusyCount::refuseIfBusy())
        return;
    // Copied once and passed along the chain, so typing during the check can't alter what is
    // applied.
    const Zovo::SecretText oldPasscode = m_oldPair->text();
    const Zovo::SecretText newPasscode = m_newPair->text();
    const Zovo::SecretText repeated = m_confirmPair->text();
    const QString hint = m_ui->hintTextField->text();
    // Tested before begin(), so this return has nothing to end.
    if (oldPasscode.isEmpty() || newPasscode.isEmpty() || repeated.isEmpty()) {
        PasscodeScreen::alertError(QStringLiteral("Please enter the password."));
        return;
    }
    if (!m_work->begin())
        return;
    // The first lambda runs on the worker and uses only its copy of the passcode; the second gets
    // the answer and may touch the screen.
    EngineBridge::run(
        this, [oldPasscode] { return PasscodeService::checkPasscode(oldPasscode.text()); },
        [this, oldPasscode, newPasscode, repeated, hint](bool right) {
            oldChecked(right, oldPasscode, newPasscode, repeated, hint);
        });
}

void PasswordChangeViewController::oldChecked(bool right, const Zovo::SecretText& oldPasscode,
                                              const Zovo::SecretText& newPasscode, const Zovo::SecretText& repeated,
                                              const QString& hint)
{
    QString refusal;
    // The first failing test wins. With a wrong old passcode and new ones that differ as well,
    // only the old one is reported.
    if (!right)
        refusal = QStringLiteral("The old password that you entered is incorrect");
    else if (newPasscode.text() != repeated.text())
        refusal = QStringLiteral("The passwords that you entered do not match");
    else if (PasscodeRules::isHintTooLong(hint))
        refusal = QStringLiteral("Cannot exceed 20 characters");
    if (!refusal.isEmpty()) {
        m_work->end();
        PasscodeScreen::alertError(refusal);
        return;
    }
    // A hide may have started while the old passcode was checked.
    if (BusyCount::refuseIfBusy()) {
        m_work->end();
        return;
    }
    // Raised after the test above, which would otherwise count this change and refuse it. The
    // token stays in m_busy until lock() releases it.
    m_busy = BusyCount::raise();
    EngineBridge::run(
        this, [newPasscode, oldPasscode] { return changePassword(newPasscode.text(), oldPasscode.text()); },
        [this, newPasscode, hint](Change result) { changed(result, newPasscode, hint); });
}

PasswordChangeViewController::Change PasswordChangeViewController::changePassword(const QString& newPasscode,
                                                                                  const QString& oldPasscode)
{
    // The store still holds the old passcode here, so a new one that passes the check is the same
    // as the old. This has to come before updatePasscode(): afterwards the new passcode would be
    // the one that passes.
    if (PasscodeService::checkPasscode(newPasscode))
        return Change::SameAsOld;
    // The library must take the data password carried over, so that a store which lost its kept
    // one can't hand a wrong one on to the new passcode.
    return PasscodeService::updatePasscode(newPasscode, oldPasscode, SupportFolder::table()).ok
        ? Change::Changed
        : Change::Refused;
}

void PasswordChangeViewController::changed(Change result, const Zovo::SecretText& newPasscode, const QString& hint)
{
    // Both failures lock as well, although the screen could show the fields again: lock() is the
    // one place that releases m_busy, so a branch that returned without it would leave the change
    // counted as running.
    switch (result) {
    case Change::SameAsOld:
        PasscodeScreen::alertError(QStringLiteral("The new password cannot be the same as the old one"));
        lock();
        return;
    case Change::Refused:
        UIUtil::dialogAlert(QStringLiteral("Fail"), QStringLiteral("Failed to modify the password"));
        lock();
        return;
    case Change::Changed:
        break;
    }
    // The passcode is changed by now. A hint or keyring failure further on gets its own alert and
    // doesn't undo it.
    UIUtil::dialogAlert(QStringLiteral("Success"), QStringLiteral("Modify successfully"));
    changeHint(hint, newPasscode);
}

void PasswordChangeViewController::changeHint(const QString& hint, const Zovo::SecretText& newPasscode)
{
    // A hint typed where none was known counts as edited; an empty field then is no hint.
    if (hint == m_hint.value_or(QString())) {
        refreshKeychain(newPasscode);
        return;
    }
    EngineBridge::run(
        this, [hint] { return PasscodeService::updateHint(hint); },
        [this, hint, newPasscode](const Zovo::Result& result) {
            qCInfo(lcTolvex, "%s: %s", result.ok ? "true" : "false", qPrintable(result.message));
            if (result.ok) {
                // The field, m_hint and the global hint move together, and only once the store has
                // taken the text. After a failure m_hint keeps the old hint, so the next setView()
                // shows that one.
                m_hint = hint;
                m_ui->hintTextField->setText(hint);
                AppDelegate::setGlobalHint(hint);
            } else {
                PasscodeScreen::alertError(QStringLiteral("Hint not stored"));
            }
            // Reached after a failure too: the passcode has already changed, so the keyring copy
            // must follow and the library must lock.
            refreshKeychain(newPasscode);
        });
}

void PasswordChangeViewController::refreshKeychain(const Zovo::SecretText& newPasscode)
{
    // Without a kept copy the keyring isn't touched at all.
    if (!Zovo::UserDefaults::boolValue(PasscodeScreen::storedInKeychainKey)) {
        lock();
        return;
    }
    // The lock waits for the keyring's answer, so m_work and m_busy stay held until then.
    m_genericPwd->store(newPasscode.text(), m_account, [this](const KeychainAccess::Result& stored) {
        if (stored.ok)
            lock();
        else
            dropStaleKeychainCopy(stored.error);
    });
}

void PasswordChangeViewController::dropStaleKeychainCopy(const QString& storeError)
{
    // The keyring still holds the old passcode, which no longer opens the library.
    m_genericPwd->remove(m_account, [this, storeError](const KeychainAccess::Result& removed) {
        // After a successful removal the flag stays set, so the next passcode change tries to
        // store a copy again.
        QString outcome = QStringLiteral("Keychain copy removed");
        if (!removed.ok) {
            (void)Zovo::UserDefaults::setBool(PasscodeScreen::storedInKeychainKey, false); // as in the settings
            outcome = QStringLiteral("Keychain copy not removed");
        }
        // One alert for both facts: the reason the store failed, a blank line, then what became of
        // the old copy. Each part is looked up separately, since the joined text is no entry of
        // its own.
        PasscodeScreen::alertError(SettingInfo::valueOf(storeError) + QStringLiteral("\n\n")
                                   + SettingInfo::valueOf(outcome));
        lock();
    });
}

void PasswordChangeViewController::lock()
{
    // This screen may be shown again, and OK would stay disabled if the work were still running.
    m_work->end();
    // Counted out first, so the library window's going is counted now, not deferred.
    m_busy.release();
    // Each window is closed only if its controller exists; the unlock window is opened in either
    // case.
    if (PasswordChangeWindowController* controller = PasswordChangeWindowController::window())
        controller->closeWindow();
    if (RootWindowViewController* library = RootWindowViewController::window())
        library->closeWindow();
    PasswordAuthenticationWindowController::openWindow();
}

bool PasswordChangeViewController::isWorking() const
{
    // True from begin() in okButtonAction() until a refusal or lock(), including the waits between
    // steps.
    return m_work->isRunning();
}
