#pragma once

#include "Controller/StatusView/PasswordTipViewController.h"
#include "Controller/SuperViewController.h"
#include "Controller/UnlockCheck.h"
#include "DataSource/ItemEntry.h"
#include "Utils/HideBatch.h"
#include "View/DestinationViewDelegate.h"
#include "View/FileChooser.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

namespace Ui {
class StatusViewController;
}
namespace Zovo {
class DetailInfo;
class HideTable;
} // namespace Zovo

class BatchProgressView;
class DestinationView;
class HideBtn;
class OutlineView;
class PasscodeWork;
class PasswordFieldPair;
class QLabel;
class QLineEdit;
class QModelIndex;
class StatusCellView;
class StatusDetailCateogryDD;
class UnlockBtn;

// The content of the tray popover (StatusPopover shows it): a login view while no view of the
// application is unlocked, else the item view, every listed item of "All Files" with a switch that
// hides or restores it, a search that stays across showings, the add button and a drop area that
// hide new items into "All Files", a button to the library window (to the unlock window from the
// login view) and a lock button.
//
// Counting: a showing that starts while some view is unlocked counts itself as an unlocked view
// (hadOpen) and is counted out when it goes. An unlock typed here sets the data password for this
// showing only, without counting: when the showing ends and no window holds the library open, the
// password and its cached keys are cleared. Either step waits while operations run (they use the
// password), and a showing that starts again meanwhile keeps its count.
//
// The lock button locks the whole library: refused while operations run; otherwise it closes the
// library window, counts this showing out, clears the data password and removes the preview's
// scratch folder.
//
// The list loads on a worker; the list shown stays until the new one arrives, and a load that
// arrives after a newer one was started, or after the library locked, is dropped. A switch, the add
// button and drops each run one batch (HideBatch), refused while any work runs, and end with a
// reload, a refresh of the library window and an alert with the engine's reason when something
// failed. Items are switched by their state now, not as the list was loaded.
//
// A library whose table can't be used (ListProblem) shows that in place of the list, the drop
// area and the add button, never as an empty list, and the popover starts no work on it.
//
// Thread-safety: main thread only.
class StatusViewController : public SuperViewController, public DestinationViewDelegate {
    Q_OBJECT

public:
    // True while the passcode is hidden (the secure field shows); kept for the life of the process.
    static inline bool textField1IsSecure = true;

    explicit StatusViewController(QWidget* parent = nullptr);
    ~StatusViewController() override;

    // The process's one table (SupportFolder::table), opened on first use.
    const std::shared_ptr<Zovo::HideTable>& hideTable();

    // The showing starts: the item view and a count when some view is unlocked, else the login view.
    void viewWillAppear() override;
    // The showing ends: counted out, and an unlock typed here forgotten (see the class note).
    void viewWillDisappear() override;

    void setLoginView();
    void setInfoView();
    bool isLoginViewShown() const;
    // Whether this showing counts among the unlocked views.
    bool hadOpen() const { return m_hadOpen; }

    // Loads "All Files" on a worker and shows it when it arrives; nothing while locked.
    void initData();
    // Shows the last load through the list's search and sort.
    void reloadData();

    // The show/hide button of the passcode.
    void enterBtn1Action();
    // Checks the typed passcode off the UI thread and unlocks this showing.
    void confirmAction();
    bool isChecking() const;
    // The search field's text filters the list.
    void searchAction();
    // A row's switch: hides its item again or restores it.
    void recoverAction(const QModelIndex& index);
    // A row's reveal button: the item in the file manager.
    void openPath(const QModelIndex& index);
    // The add button: a chooser of files and folders, hidden into "All Files".
    void addAction();
    FileChooser* chooser() const { return m_chooser; }
    // Drops on the list hide into "All Files", in a later turn of the event loop.
    void processURL(const QList<QUrl>& urls) override;
    void handleURL(const QList<QUrl>& urls);
    // The lock button.
    void unlockAction();
    // The button with the image "Home": the library window, or the unlock window from the login view.
    void updateAction();
    // The hint button: the hint popup under it; nothing when no hint was ever saved.
    void helpAction();

    StatusDetailCateogryDD* detailDD() const { return m_detailDD; }
    // The running batch of the popover; null when none runs.
    HideBatch* batch() const { return m_batch; }
    PasswordTipViewController* tipPopup() const { return m_pop; }

    OutlineView* categortOutlineView() const;
    QLineEdit* searchField() const;
    HideBtn* updateBtn() const;
    HideBtn* addBtn() const;
    UnlockBtn* unlockBtn() const;
    DestinationView* destinationView() const;
    QLabel* loginTitle() const;
    // What shows in place of the list while the library can't be used; hidden otherwise.
    QLabel* listProblemLabel() const;
    QLineEdit* loginTextFiled() const;
    QLineEdit* loginSecureTextField() const;
    HideBtn* hideBtn() const;
    HideBtn* confirmBtn() const;
    HideBtn* helpBtn() const;

signals:
    // A load was shown.
    void listLoaded();
    // A batch of the popover has ended and reported.
    void batchEnded(const HideBatch::Report& report);

private:
    // Every text and look of both views, in the current language.
    void setView();
    // The list, or what is wrong with the library in its place.
    void showListProblem();
    void checked(const UnlockCheck::Result& result);
    void startBatch(QList<HideBatch::Item> items, const Zovo::DetailInfo* moving);
    // The library window shows the change too: its item page reloads, or its category pane when
    // another page shows.
    static void refreshLibraryWindow();
    // An alert of the popover's own; the popover has the focus again afterwards.
    void alert(const QString& title, const QString& text);
    void refocus();
    void libraryLocked();
    void releaseCount();
    void forgetOwnUnlock();

    const std::unique_ptr<Ui::StatusViewController> m_ui;
    PasswordFieldPair* m_pair = nullptr;
    PasscodeWork* m_work = nullptr;
    StatusCellView* m_rowDelegate = nullptr;
    StatusDetailCateogryDD* m_detailDD = nullptr;
    BatchProgressView* m_progressView = nullptr;
    QPointer<HideBatch> m_batch;
    QPointer<FileChooser> m_chooser;
    QPointer<PasswordTipViewController> m_pop;

    std::shared_ptr<Zovo::HideTable> m_hideTable;
    std::optional<ItemEntry::List> m_loaded;
    // Why the library's table can't be used (a message key), as of the last load; empty while it can.
    QString m_listProblem;
    quint64 m_loadGeneration = 0;
    // Shown while work ran: loads when it has ended.
    bool m_loadWhenIdle = false;

    bool m_hadOpen = false;
    // The count of a showing that ended while work ran, lowered when the work has ended.
    bool m_releaseWhenIdle = false;
    // This showing was unlocked here.
    bool m_unlockedHere = false;
    // A showing unlocked here ended while work ran: the password goes when the work has ended.
    bool m_lockWhenIdle = false;
};
