#pragma once

#include "Controller/ChangeLanguage.h"
#include "Controller/SuperViewController.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "Controller/UnlockCheck.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class PasswordAuthenticationViewController;
}
class PasscodeWork;
class PasswordFieldPair;

// The unlock screen: asks for the passcode, checks it against the passcode store, puts the data
// password into HideService::password, opens the library window and closes itself. Its hint
// button shows the hint popup under it.
//
// The data password is the one UnlockCheck finds for the passcode. The check (key derivations)
// runs off the UI thread; meanwhile confirm is disabled
// and further confirms are ignored. Both passcode fields are emptied whenever the screen goes
// (closed, or unlocked), but not when its window is minimised.
// Thread-safety: main thread only.
class PasswordAuthenticationViewController : public SuperViewController, public ChangeLanguage {
    Q_OBJECT

public:
    // True while the passcode is hidden (the secure field shows); kept for the life of the process.
    static inline bool textField1IsSecure = true;

    explicit PasswordAuthenticationViewController(QWidget* parent = nullptr);
    ~PasswordAuthenticationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    // Every text and look of the screen, in the current language.
    void setView();
    void resetView() override;

    void enterBtn1Action();
    void confirmAction();
    void tipAction();

    // Whether a confirmed passcode is being checked.
    bool isChecking() const;
    // The hint popup while it shows.
    PasswordTipViewController* tipPopup() const { return m_pop; }

private:
    void checked(const UnlockCheck::Result& result);

    const std::unique_ptr<Ui::PasswordAuthenticationViewController> m_ui;
    PasswordFieldPair* m_pair = nullptr;
    PasscodeWork* m_work = nullptr;
    QPointer<PasswordTipViewController> m_pop;
};
