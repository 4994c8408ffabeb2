#pragma once

#include "Controller/ChangeLanguage.h"
#include "Controller/SuperViewController.h"

#include "Platform/SecretText.h"

#include <QString>

#include <memory>

namespace Ui {
class PasswordFirstSetViewController;
}
class KeychainAccess;
class PasscodeWork;
class PasswordFieldPair;

// The first passcode set-up, shown while no passcode store exists: a new passcode typed twice,
// an optional hint of at most 20 characters as the user sees them, and a box that also keeps the
// passcode in the keyring. Confirming checks, in this order: both passcodes typed, the hint's
// length, the passcodes equal; then (when no store exists yet) creates the store, makes the
// passcode the data password, keeps the hint in memory, keeps the passcode in the keyring when
// the box is ticked (written over whatever item the keyring holds), opens the library window
// and closes itself.
//
// The store is created off the UI thread (a key derivation) and the keyring answers
// asynchronously; meanwhile confirm is disabled and further confirms are ignored. Once the store
// exists the library opens even when the keyring refuses: the error is shown first. The fields
// are emptied only by a successful set-up; closing the window keeps what was typed.
// Thread-safety: main thread only.
class PasswordFirstSetViewController : public SuperViewController, public ChangeLanguage {
    Q_OBJECT

public:
    // True while a passcode is hidden (its secure field shows); kept for the life of the process.
    static inline bool textField1IsSecure = true;
    static inline bool textField2IsSecure = true;

    explicit PasswordFirstSetViewController(QWidget* parent = nullptr);
    ~PasswordFirstSetViewController() override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    // Every text and look of the screen, in the current language.
    void setView();
    void resetView() override;

    void enterBtn1Action();
    void enterBtn2Action();
    void confirmAction();

    // Whether a confirmed set-up is still being carried out.
    bool isWorking() const;
    // The keyring accessor; null until the view has loaded.
    KeychainAccess* genericPwd() const { return m_genericPwd; }

private:
    void created(const Zovo::SecretText& passcode, const QString& hint);
    void keepInKeychain(const Zovo::SecretText& passcode);
    void openLibrary();

    const std::unique_ptr<Ui::PasswordFirstSetViewController> m_ui;
    PasswordFieldPair* m_pair1 = nullptr;
    PasswordFieldPair* m_pair2 = nullptr;
    PasscodeWork* m_work = nullptr;
    KeychainAccess* m_genericPwd = nullptr;
    const QString m_account;
};
