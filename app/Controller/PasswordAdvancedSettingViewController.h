#pragma once

#include "Controller/ChangeLanguage.h"
#include "Controller/SuperViewController.h"

#include <QString>

#include <memory>

namespace Ui {
class PasswordAdvancedSettingViewController;
}
class KeychainAccess;
class PasscodeWork;

// The keychain option: one box, "keep a copy in the keyring", a warning line and Close. The box
// shows "isStoredInKeychain" at every showing and is only a proposal until Close applies it:
// ticked, the data password is written to the keyring, replacing any item there; unticked, the
// item is removed. "isStoredInKeychain" is written only once the keyring has done so; a
// keyring failure is shown, the window stays open and nothing is written. Closing the window any
// other way changes nothing.
//
// It acts only while the library is unlocked with a data password set; the window closes when the
// library locks (its window controller sees to that). The keyring answers asynchronously;
// meanwhile Close is disabled.
// Thread-safety: main thread only.
class PasswordAdvancedSettingViewController : public SuperViewController, public ChangeLanguage {
    Q_OBJECT

public:
    explicit PasswordAdvancedSettingViewController(QWidget* parent = nullptr);
    ~PasswordAdvancedSettingViewController() override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    // The box from "isStoredInKeychain".
    void initData();
    // Every text and look of the screen in the current language.
    void setView();
    void resetView() override;

    void closeClickedAction();

    // Whether a Close is still being applied.
    bool isWorking() const;

protected:
    bool reloadsOnLanguageChange() const override { return true; }

private:
    void keepInKeychain();
    void removeFromKeychain();
    void applied(bool storedInKeychain);
    void failed(const QString& error);
    void closeScreen();

    const std::unique_ptr<Ui::PasswordAdvancedSettingViewController> m_ui;
    PasscodeWork* m_work = nullptr;
    KeychainAccess* m_genericPwd = nullptr;
    const QString m_account;
};
