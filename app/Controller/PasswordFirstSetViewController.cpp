/*
 * Turns a passcode typed twice and an optional hint into a new library. confirmAction checks the
 * input and has the store created through EngineBridge; the callback then leads through created
 * and, if the box is ticked, keepInKeychain to openLibrary. m_work counts as running over that
 * whole chain: it begins after the last check and ends either where creation fails or in
 * openLibrary. A new path out of the chain must end it too, or later confirms are ignored.
 */
#include "Controller/PasswordFirstSetViewController.h"

#include "ui_PasswordFirstSetViewController.h"

#include "AppDelegate.h"
#include "Controller/PasscodeScreen.h"
#include "Controller/PasscodeWork.h"
#include "Controller/PasswordFieldPair.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Controller/RootWindowViewController.h"
#include "Utils/EngineBridge.h"
#include "Utils/KeychainAccess.h"
#include "Utils/PasscodeRules.h"
#include "Utils/SettingInfo.h"

#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"


using Zovo::HideService;
using Zovo::PasscodeService;

PasswordFirstSetViewController::PasswordFirstSetViewController(QWidget* parent)
    : SuperViewController(parent)
    , m_ui(std::make_unique<Ui::PasswordFirstSetViewController>())
    , m_account(KeychainAccess::passwordAccount())
{
    m_ui->setupUi(this);
    // The class-wide flags go in by reference, so a switch made on this screen still holds for the
    // next instance.
    m_pair1 = new PasswordFieldPair(m_ui->enterTextField1, m_ui->enterSecureTextField1, m_ui->enterBtn1,
                                    textField1IsSecure, this);
    m_pair2 = new PasswordFieldPair(m_ui->enterTextField2, m_ui->enterSecureTextField2, m_ui->enterBtn2,
                                    textField2IsSecure, this);
    m_work = new PasscodeWork(m_ui->confirmBtn, this);
    connect(m_pair1, &PasswordFieldPair::returnPressed, this, &PasswordFirstSetViewController::confirmAction);
    connect(m_pair2, &PasswordFieldPair::returnPressed, this, &PasswordFirstSetViewController::confirmAction);
    connect(m_ui->enterTextField3, &QLineEdit::returnPressed, this, &PasswordFirstSetViewController::confirmAction);
    connect(m_ui->confirmBtn, &QAbstractButton::clicked, this, &PasswordFirstSetViewController::confirmAction);
    PasscodeScreen::setDefaultButton(this, m_ui->confirmBtn);
}

PasswordFirstSetViewController::~PasswordFirstSetViewController() = default;

void PasswordFirstSetViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    // Loading the view again keeps the accessor it already has.
    if (!m_genericPwd)
        m_genericPwd = KeychainAccess::make(this);
    setView();
}

void PasswordFirstSetViewController::viewWillAppear()
{
    // Focus already in one of the passcode fields stays there; otherwise typing starts in the
    // first.
    if (!m_pair1->visibleField()->hasFocus() && !m_pair2->visibleField()->hasFocus())
        m_pair1->visibleField()->setFocus(Qt::OtherFocusReason);
}

// Runs at load and again from resetView, so it only sets texts and looks and makes no new objects
// or connections.
void PasswordFirstSetViewController::setView()
{
    PasscodeScreen::setBackground(this);
    PasscodeScreen::setTitle(m_ui->titleTextField, m_ui->logoImageView);
    const QString first = SettingInfo::valueOf(QStringLiteral("Set up a password for Kesra."));
    const QString again = SettingInfo::valueOf(QStringLiteral("Enter the password again."));
    const QString hint = SettingInfo::valueOf(QStringLiteral("Password hint."));
    setTip(m_ui->tipTextField1, first);
    setTip(m_ui->tipTextField2, again);
    setTip(m_ui->tipTextField3, hint);

    m_pair1->setUp();
    m_pair2->setUp();
    setTextField(m_ui->enterTextField3, false);
    m_pair1->setAccessibleName(first);
    m_pair2->setAccessibleName(again);
    m_ui->enterTextField3->setAccessibleName(hint);

    PasscodeScreen::setFramedButton(m_ui->confirmBtn, SettingInfo::valueOf(QStringLiteral("Create Library")));
    PasscodeScreen::setKeychainChoice(m_ui->checkBtn, m_ui->checkLabel, m_ui->tipLabel);
}

void PasswordFirstSetViewController::resetView()
{
    setView();
}

void PasswordFirstSetViewController::enterBtn1Action()
{
    m_pair1->switchFields();
}

void PasswordFirstSetViewController::enterBtn2Action()
{
    m_pair2->switchFields();
}

void PasswordFirstSetViewController::confirmAction()
{
    // Return in any of the three fields also leads here, so disabling the button alone would not
    // stop a second run.
    if (m_work->isRunning())
        return;
    const Zovo::SecretText passcode = m_pair1->text();
    const Zovo::SecretText repeated = m_pair2->text();
    const QString hint = m_ui->enterTextField3->text();
    // Comes before the comparison, because two empty fields would otherwise count as equal.
    if (passcode.isEmpty() || repeated.isEmpty()) {
        PasscodeScreen::alertError(QStringLiteral("Please enter the password."));
        return;
    }
    if (PasscodeRules::isHintTooLong(hint)) {
        PasscodeScreen::alertError(QStringLiteral("Hint is too long"));
        return;
    }
    if (passcode.text() != repeated.text()) {
        PasscodeScreen::alertError(QStringLiteral("Please reenter the password."));
        return;
    }
    // With a store already there, nothing is created and the typed text stays as it is.
    if (PasscodeService::checkHadHideInfo())
        return;
    if (!m_work->begin())
        return;
    // The lambdas hold their own copies: the work outlives this call, and the passcode set later
    // must be the one the store was made with, even if the fields have been edited since. The
    // first lambda does not use the screen.
    EngineBridge::run(
        this, [passcode, hint] { return PasscodeService::createHideInfo(passcode.text(), hint); },
        [this, passcode, hint](const Zovo::Result& result) {
            if (!result.ok) {
                // Ended before the alert so the user can confirm again; the fields keep their text
                // for that.
                m_work->end();
                PasscodeScreen::alertError(QStringLiteral("Create library fail."));
                return;
            }
            created(passcode, hint);
        });
}

void PasswordFirstSetViewController::created(const Zovo::SecretText& passcode, const QString& hint)
{
    // Reached only once the store exists. The hint and the data password are set before either
    // branch, since both end in opening the library.
    AppDelegate::setGlobalHint(hint);
    HideService::setPassword(passcode.text());
    if (m_ui->checkBtn->state() == 1)
        keepInKeychain(passcode);
    else
        openLibrary();
}

// The chain pauses here until the keyring answers, and m_work stays running in the meantime.
void PasswordFirstSetViewController::keepInKeychain(const Zovo::SecretText& passcode)
{
    // Written whatever the keyring holds: its one item may be another library's passcode. The store
    // exists now, so a keyring failure is reported and the library still opens.
    m_genericPwd->store(passcode.text(), m_account, [this](const KeychainAccess::Result& stored) {
        if (stored.ok)
            (void)Zovo::UserDefaults::setBool(PasscodeScreen::storedInKeychainKey, true); // as in the settings
        else
            PasscodeScreen::alertError(stored.error);
        // Runs after success and failure alike; on failure the error alert comes first.
        openLibrary();
    });
}

void PasswordFirstSetViewController::openLibrary()
{
    // The last step of a successful set-up. The library window opens before this one closes, and
    // the fields are emptied in between because the screen is kept for reuse and would show the
    // old text again.
    m_work->end();
    RootWindowViewController::openWindow();
    m_pair1->clear();
    m_pair2->clear();
    m_ui->enterTextField3->clear();
    if (PasswordFirstSetWindowController* controller = PasswordFirstSetWindowController::window())
        controller->closeWindow();
}

bool PasswordFirstSetViewController::isWorking() const
{
    return m_work->isRunning();
}
