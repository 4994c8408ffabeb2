#pragma once

#include "Controller/ChangeLanguage.h"
#include "Controller/SuperViewController.h"
#include "Utils/BusyCount.h"

#include "Platform/SecretText.h"

#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class PasswordChangeViewController;
}
class KeychainAccess;
class PasscodeWork;
class PasswordFieldPair;

// The change-passcode screen, open while the library is unlocked: the old passcode, the new one
// typed twice, and the hint. Confirming checks, in this order: all three passcodes typed, the old
// one right, the new ones equal, the hint at most 20 characters as the user sees them; each
// refusal is one alert and changes nothing. Then the store takes the new passcode (a new passcode
// equal to the old one is refused), an edited hint is stored, the keyring copy is refreshed when
// the user keeps one, and the library locks: this window and the library window close and the
// unlock window opens, where the new passcode is needed. A change the store refused locks too.
// The data password never changes; the store keeps it under the new passcode.
//
// While operations run the change is refused with the "Working" notice before anything is
// written, and from the first write to the lock the change itself counts as one (BusyCount), so
// no hide can start behind it. When the keyring won't take the new passcode, its stale copy is
// removed (or, when that fails too, "isStoredInKeychain" is cleared) and the user is told before
// the library locks. The work runs off the UI thread; meanwhile confirm is disabled.
// Thread-safety: main thread only.
class PasswordChangeViewController : public SuperViewController, public ChangeLanguage {
    Q_OBJECT

public:
    // True while a passcode is hidden (its secure field shows); kept for the life of the process.
    static inline bool oldPasswordTextFieldIsSecure = true;
    static inline bool newPasswordTextFieldIsSecure = true;
    static inline bool confirmNewPasswordTextFieldIsSecure = true;

    explicit PasswordChangeViewController(QWidget* parent = nullptr);
    ~PasswordChangeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    // Every text and look of the screen in the current language, and the hint as last known.
    void setView();
    void resetView() override;

    void oldPasswordHideBtn();
    void newPasswordHideBtn();
    void confirmPasswordHideBtn();
    void cancelButtonAction();
    void okButtonAction();

    // Whether a confirmed change is still being carried out.
    bool isWorking() const;
    // The hint as the screen last knew it; none when no hint was known.
    const std::optional<QString>& hint() const { return m_hint; }

protected:
    bool reloadsOnLanguageChange() const override { return true; }

private:
    enum class Change { Changed, SameAsOld, Refused };

    void oldChecked(bool right, const Zovo::SecretText& oldPasscode, const Zovo::SecretText& newPasscode,
                    const Zovo::SecretText& repeated, const QString& hint);
    // Runs on a worker: key derivations and the store's rewrite.
    static Change changePassword(const QString& newPasscode, const QString& oldPasscode);
    void changed(Change result, const Zovo::SecretText& newPasscode, const QString& hint);
    void changeHint(const QString& hint, const Zovo::SecretText& newPasscode);
    void refreshKeychain(const Zovo::SecretText& newPasscode);
    void dropStaleKeychainCopy(const QString& storeError);
    // Ends the change: this window and the library window close, the unlock window opens.
    void lock();

    const std::unique_ptr<Ui::PasswordChangeViewController> m_ui;
    PasswordFieldPair* m_oldPair = nullptr;
    PasswordFieldPair* m_newPair = nullptr;
    PasswordFieldPair* m_confirmPair = nullptr;
    PasscodeWork* m_work = nullptr;
    KeychainAccess* m_genericPwd = nullptr;
    const QString m_account;
    std::optional<QString> m_hint;
    BusyCount::Token m_busy;
};
