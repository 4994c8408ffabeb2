/*
 * Applies the user's choice to the keyring when Close is clicked. closeClickedAction() claims
 * m_work and starts either a store or a remove through m_genericPwd; the answer arrives in a
 * lambda that goes on to applied() or failed(), and both of those end m_work. viewDidLoad() has to
 * run before the first click, since it is what makes m_genericPwd.
 */
#include "Controller/PasswordAdvancedSettingViewController.h"

#include "ui_PasswordAdvancedSettingViewController.h"

#include "Controller/PasscodeScreen.h"
#include "Controller/PasscodeWork.h"
#include "Controller/PasswordAdvancedSettingWindowController.h"
#include "Utils/KeychainAccess.h"
#include "Utils/LibraryLock.h"
#include "Utils/SettingInfo.h"

#include "Platform/UserDefaults.h"
#include "Service/HideService.h"

using Zovo::HideService;

PasswordAdvancedSettingViewController::PasswordAdvancedSettingViewController(QWidget* parent)
    : SuperViewController(parent)
    , m_ui(std::make_unique<Ui::PasswordAdvancedSettingViewController>())
    , m_account(KeychainAccess::passwordAccount())
{
    m_ui->setupUi(this);
    // Owned by this screen as its Qt parent, so the destructor has nothing to delete.
    m_work = new PasscodeWork(m_ui->closeButton, this);
    connect(m_ui->closeButton, &QAbstractButton::clicked, this,
            &PasswordAdvancedSettingViewController::closeClickedAction);
    PasscodeScreen::setDefaultButton(this, m_ui->closeButton);
}

PasswordAdvancedSettingViewController::~PasswordAdvancedSettingViewController() = default;

void PasswordAdvancedSettingViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    // Kept if viewDidLoad() runs again, so a pending answer still has its sender.
    if (!m_genericPwd)
        m_genericPwd = KeychainAccess::make(this);
    // Styled before the window first sizes itself.
    setView();
}

void PasswordAdvancedSettingViewController::viewWillAppear()
{
    // Read again at each showing, which drops a tick that was never applied with Close.
    initData();
    setView();
    m_ui->closeButton->setFocus(Qt::OtherFocusReason);
}

void PasswordAdvancedSettingViewController::initData()
{
    // A Close being applied keeps the choice it applies.
    if (m_work->isRunning())
        return;
    // 1 is ticked and 0 unticked; closeClickedAction() compares with the same 1.
    m_ui->checkButton->setState(Zovo::UserDefaults::boolValue(PasscodeScreen::storedInKeychainKey) ? 1 : 0);
}

void PasswordAdvancedSettingViewController::setView()
{
    PasscodeScreen::setBackground(this);
    PasscodeScreen::setKeychainChoice(m_ui->checkButton, m_ui->checkLabel, m_ui->tipLabel);
    PasscodeScreen::setPlainButton(m_ui->closeButton, SettingInfo::valueOf(QStringLiteral("Close")));
}

void PasswordAdvancedSettingViewController::resetView()
{
    initData();
    setView();
}

void PasswordAdvancedSettingViewController::closeClickedAction()
{
    if (m_work->isRunning())
        return;
    // Only reachable while unlocked; a screen left behind by a lock changes nothing.
    if (!LibraryLock::isUnlocked()) {
        // m_work hasn't begun here, so there is nothing to end.
        closeScreen();
        return;
    }
    // From here on the keyring's answer has to reach applied() or failed(). A path that returned
    // without either would leave Close disabled and the busy cursor showing.
    if (!m_work->begin())
        return;
    if (m_ui->checkButton->state() == 1)
        keepInKeychain();
    else
        removeFromKeychain();
}

void PasswordAdvancedSettingViewController::keepInKeychain()
{
    // Written whatever the keyring holds: its one item may be another library's passcode, or one
    // from before a change.
    m_genericPwd->store(HideService::password(), m_account, [this](const KeychainAccess::Result& stored) {
        if (stored.ok)
            applied(true);
        else
            failed(stored.error);
    });
}

void PasswordAdvancedSettingViewController::removeFromKeychain()
{
    m_genericPwd->remove(m_account, [this](const KeychainAccess::Result& removed) {
        if (removed.ok)
            applied(false);
        else
            failed(removed.error);
    });
}

void PasswordAdvancedSettingViewController::applied(bool storedInKeychain)
{
    // A flag that can't be written only means the passcode is asked for at the next start.
    (void)Zovo::UserDefaults::setBool(PasscodeScreen::storedInKeychainKey, storedInKeychain);
    // The window is only hidden and its screen reused, so work left running would keep Close
    // disabled at the next showing and make initData() skip reading the flag.
    m_work->end();
    closeScreen();
}

void PasswordAdvancedSettingViewController::failed(const QString& error)
{
    // Ended before the alert, so the busy cursor is gone while it shows and Close can be tried
    // again. The box keeps the refused choice.
    m_work->end();
    PasscodeScreen::alertError(error);
}

void PasswordAdvancedSettingViewController::closeScreen()
{
    if (PasswordAdvancedSettingWindowController* controller = PasswordAdvancedSettingWindowController::window())
        controller->closeWindow();
}

bool PasswordAdvancedSettingViewController::isWorking() const
{
    return m_work->isRunning();
}
