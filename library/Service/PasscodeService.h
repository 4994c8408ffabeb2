#pragma once

#include "Model/Result.h"
#include "Platform/Export.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Zovo {

class HideTable;
class SerialQueue;

// The passcode store, the count of unlocked views and the path digest. Used only through its
// static members.
//
// The store is one file, encrypted as a whole with the store password: a binary property list of
// a dictionary seeded from the bundle's "HideInfo.plist", with "Passcode" (the passcode's digest
// encrypted under the passcode), "Hint" and, once the passcode has been changed, "oPasscode": the
// data password encrypted under the current passcode. Nothing in it opens without the passcode
// except the hint. Every write puts the new store at the store path and then a second copy beside
// it ("<store>.previous"); the readers fall back on the copy while the store can't be read, and
// a store that can't be read is never written over.
// Thread-safety: every member may be called from any thread; writes of the store are serialized
// within the process, and the count of unlocked views is guarded by syncQueue().
class ZOVO_EXPORT PasscodeService {
public:
    PasscodeService() = delete;

    // Base64 of the MD5 digest of the text's UTF-8 bytes: 24 characters, never empty.
    static QString MD5(const QString& string);

    // ---- passcode store ----

    // Set once by the application at start-up, before any other passcode call. While it is
    // unset (empty, or not an absolute path) there is no store and every operation fails.
    static QUrl plistPath();
    static void setPlistPath(const QUrl& url);
    // The store password, a build setting (ZOVO_STORE_PASSWORD): stores written under one value
    // can't be read under another, so it must not change between builds that share stores.
    static QString plistPassword();

    // Whether anything exists at the store path or at its previous copy.
    static bool checkHadHideInfo();
    // Writes a new store for the passcode (never over an existing one), reads it back, then
    // creates the library folder and keeps the hint in the user defaults. An empty passcode is
    // refused with (false, "").
    [[nodiscard]] static Result createHideInfo(const QString& password, const QString& hint);
    // Whether the text is exactly the stored passcode (its UTF-8 bytes, no normalisation).
    [[nodiscard]] static bool checkPasscode(const QString& passcode);

    // What the unlock screens ask: the passcode checked, the data password it unlocks, and that
    // data password checked against the library's (HideTable::checkPassword), so that a store that
    // lost its kept data password, or a store put in another's place, can't start a second one.
    struct Unlock {
        enum class Status {
            Unlocked,          // dataPassword is the data password (for HideService::setPassword)
            WrongPasscode,     // the store is whole and the passcode is not its passcode
            NoStore,           // neither the store nor its previous copy exists: first set-up
            StoreDamaged,      // the store can't be read or holds a kept data password that doesn't
                               // open, and its previous copy didn't open with the passcode either:
                               // "the passcode store is damaged"
            WrongDataPassword, // the data password the store gives is not the library's
        };
        Status status = Status::NoStore;
        QString dataPassword;      // when Unlocked
        bool fromPrevious = false; // when Unlocked: the store is damaged and its copy served
    };
    // The store first; its previous copy when the store can't be read or gives no data password
    // that the library takes (never when the store refuses the passcode: the copy may hold an
    // older one). table: the one HideTable (HideTable::main), or null to leave the library out.
    [[nodiscard]] static Unlock unlock(const QString& passcode, const std::shared_ptr<HideTable>& table);
    // None when the store is missing or unreadable, or holds no hint as text.
    [[nodiscard]] static std::optional<QString> getHint();
    // The data password kept since the first passcode change, opened with the typed passcode;
    // "" when the store keeps none (the passcode itself is then the data password); none when
    // the store can't be read or the passcode doesn't open it.
    [[nodiscard]] static std::optional<QString> getOPassword(const QString& passcode);
    [[nodiscard]] static Result updateHint(const QString& newHint);
    // Changes the passcode from oldPasscode to password and keeps the data password under the
    // new one. Refused with (false, "") when oldPasscode is not the stored passcode, the data
    // password can't be recovered with it or the library (table, as for unlock) refuses it, or the
    // new passcode is empty; with (false, "decrypt fail") when the store can't be read.
    [[nodiscard]] static Result updatePasscode(const QString& password, const QString& oldPasscode,
                                               const std::shared_ptr<HideTable>& table = nullptr);

    // ---- count of unlocked views ----

    static SerialQueue& syncQueue();
    // Counts one more unlocked view.
    static void openStatus();
    // Counts one view less; clears the data password when the count is then 0 or below.
    static void closeStatus();
    // Calls `status` once, before returning and while holding syncQueue(), with whether some
    // view is counted and the data password is set. The callback must not call back into the
    // counter (openStatus, closeStatus, checkStatus, passNumber): that would wait for itself.
    static void checkStatus(const std::function<void(bool)>& status);
    // The count as it stands (not clamped at 0).
    static qint64 passNumber();
};

} // namespace Zovo
