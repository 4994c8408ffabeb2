/*
 * Takes a typed passcode, has it checked and unlocks the library when it is right. Return in the
 * passcode field and a click on confirm both lead to confirmAction(), which hands the text to
 * UnlockCheck; the answer comes back to checked(). Four outcomes there show an alert and leave the
 * screen open. The fifth stores the data password for HideService, empties the fields and swaps
 * this window for the library's.
 */
#include "Controller/PasswordAuthenticationViewController.h"

#include "ui_PasswordAuthenticationViewController.h"

#include "Controller/PasscodeWork.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordFieldPair.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "Utils/NamedImage.h"
#include "Controller/PasscodeScreen.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include "Service/HideService.h"

using Zovo::HideService;

PasswordAuthenticationViewController::PasswordAuthenticationViewController(QWidget* parent)
    : SuperViewController(parent), m_ui(std::make_unique<Ui::PasswordAuthenticationViewController>())
{
    m_ui->setupUi(this);
    m_pair = new PasswordFieldPair(m_ui->enterTextField1, m_ui->enterSecureTextField1, m_ui->enterBtn1,
                                   textField1IsSecure, this);
    m_work = new PasscodeWork(m_ui->confirmBtn, this);
    connect(m_pair, &PasswordFieldPair::returnPressed, this, &PasswordAuthenticationViewController::confirmAction);
    connect(m_ui->confirmBtn, &QAbstractButton::clicked, this, &PasswordAuthenticationViewController::confirmAction);
    connect(m_ui->tipBtn, &QAbstractButton::clicked, this, &PasswordAuthenticationViewController::tipAction);
    PasscodeScreen::setDefaultButton(this, m_ui->confirmBtn);
}

PasswordAuthenticationViewController::~PasswordAuthenticationViewController() = default;

void PasswordAuthenticationViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    // Styled before the window first sizes itself, with one field of the pair hidden.
    setView();
}

void PasswordAuthenticationViewController::viewWillAppear()
{
    // The pair is set up first, then the focus goes to whichever of its two fields shows.
    setView();
    m_pair->visibleField()->setFocus(Qt::OtherFocusReason);
}

void PasswordAuthenticationViewController::viewWillDisappear()
{
    m_pair->clear();
    // Closed along with the screen, so the popup can't outlive the button it hangs under.
    if (m_pop)
        m_pop->close();
}

void PasswordAuthenticationViewController::setView()
{
    PasscodeScreen::setBackground(this);
    PasscodeScreen::setTitle(m_ui->titleTextField, m_ui->logoImageView);
    const QString prompt = SettingInfo::valueOf(QStringLiteral("Enter the password to unlock Tolvex."));
    // The same text serves as the visible prompt and as the fields' accessible name, so a screen
    // reader announces what is shown.
    setTip(m_ui->tipTextField1, prompt);
    m_pair->setUp();
    m_pair->setAccessibleName(prompt);
    PasscodeScreen::setImageButton(m_ui->confirmBtn, QStringLiteral("Confirm"),
                                   SettingInfo::valueOf(QStringLiteral("Confirm")));
    PasscodeScreen::setLinkButton(m_ui->tipBtn, SettingInfo::valueOf(QStringLiteral("Password Tip")));
}

void PasswordAuthenticationViewController::resetView()
{
    setView();
}

void PasswordAuthenticationViewController::enterBtn1Action()
{
    m_pair->switchFields();
}

void PasswordAuthenticationViewController::confirmAction()
{
    // This class calls neither begin() nor end() itself; m_work is handed to UnlockCheck together
    // with the text, and isChecking() reads its state.
    UnlockCheck::confirm(m_work, m_pair->text(), [this](const UnlockCheck::Result& result) { checked(result); });
}

void PasswordAuthenticationViewController::checked(const UnlockCheck::Result& result)
{
    // The alert cases return without clearing the pair, so a mistyped passcode can be corrected
    // instead of typed again.
    switch (result.outcome) {
    case UnlockCheck::Outcome::Empty:
        UIUtil::dialogAlert(QStringLiteral("Error"), QStringLiteral("Please enter the password."));
        return;
    case UnlockCheck::Outcome::Wrong:
        UIUtil::dialogAlert(QStringLiteral("Error"), QStringLiteral("Enter the password again."));
        return;
    case UnlockCheck::Outcome::StoreDamaged:
        UIUtil::dialogAlert(QStringLiteral("Error"), QStringLiteral("Passcode store damaged"));
        return;
    case UnlockCheck::Outcome::DataPasswordUnreadable:
        UIUtil::dialogAlert(QStringLiteral("Error"), QStringLiteral("Data password unreadable"));
        return;
    case UnlockCheck::Outcome::Unlocked:
        break;
    }
    // Set before the library window opens, so the data password is in place for whatever that
    // window does first.
    HideService::setPassword(result.dataPassword.text());
    m_pair->clear();
    // Opened before this window closes, so one of the two is visible throughout the switch.
    RootWindowViewController::openWindow();
    if (PasswordAuthenticationWindowController* controller = PasswordAuthenticationWindowController::window())
        controller->closeWindow();
}

void PasswordAuthenticationViewController::tipAction()
{
    // A second click replaces the popup instead of stacking another over it. m_pop is a QPointer,
    // so it is null here if the earlier popup has been deleted.
    if (m_pop)
        m_pop->close();
    m_pop = new PasswordTipViewController(this);
    m_pop->showBelow(m_ui->tipBtn);
}

bool PasswordAuthenticationViewController::isChecking() const
{
    return m_work->isRunning();
}
