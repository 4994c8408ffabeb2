/*
 * Runs the two faces of the popover, login and item list, and keeps track of its share in the
 * library being unlocked. A passcode goes from confirmAction to checked, which stores the data
 * password and calls setInfoView; that starts initData, whose worker result passes through
 * m_loaded into the list's source in reloadData. Switches, the chooser and drops meet in
 * startBatch, which ends in a new load. The flags ending in WhenIdle postpone counting out,
 * locking and loading while BusyCount reports work, and the handler connected in the constructor
 * settles them. LibraryLock's locked signal leads back to the login view.
 */
#include "Controller/StatusView/StatusViewController.h"
#include "ui_StatusViewController.h"

#include "Controller/PasscodeScreen.h"
#include "Controller/PasscodeWork.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordFieldPair.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "DataSource/StatusDetailCateogryDD.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/LibraryLock.h"
#include "Utils/ListProblem.h"
#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/BatchProgressView.h"
#include "View/DetailDetailCellView.h"
#include "View/FileChooser.h"
#include "View/ListRole.h"
#include "View/StatusCellView.h"
#include "View/UnlockBtnCell.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QTimer>

#include <utility>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

constexpr int kLogoSide = 56;
constexpr int kHomeSide = 18;

QString allFiles()
{
    return Zovo::CategoryInfo::label().at(0);
}

void fill(QWidget* widget, const QString& colorKey)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(colorKey));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

StatusViewController::StatusViewController(QWidget* parent)
    : SuperViewController(parent), m_ui(std::make_unique<Ui::StatusViewController>())
{
    m_ui->setupUi(this);
    m_pair = new PasswordFieldPair(m_ui->loginTextFiled, m_ui->loginSecureTextField, m_ui->hideBtn,
                                   textField1IsSecure, this);
    m_work = new PasscodeWork(m_ui->confirmBtn, this);
    connect(m_pair, &PasswordFieldPair::returnPressed, this, &StatusViewController::confirmAction);
    connect(m_ui->confirmBtn, &QAbstractButton::clicked, this, &StatusViewController::confirmAction);
    connect(m_ui->helpBtn, &QAbstractButton::clicked, this, &StatusViewController::helpAction);
    connect(m_ui->updateBtn, &QAbstractButton::clicked, this, &StatusViewController::updateAction);
    connect(m_ui->unlockBtn, &QAbstractButton::clicked, this, &StatusViewController::unlockAction);
    connect(m_ui->addBtn, &QAbstractButton::clicked, this, &StatusViewController::addAction);
    connect(m_ui->searchField, &QLineEdit::textChanged, this, &StatusViewController::searchAction);

    m_detailDD = new StatusDetailCateogryDD(this);
    m_rowDelegate = new StatusCellView(this);
    OutlineView* list = m_ui->categortOutlineView;
    list->setItemDelegate(m_rowDelegate);
    list->setModel(m_detailDD);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAnimated(false);
    list->setIndentation(14);
    connect(m_rowDelegate, &ItemRowDelegate::switchClicked, this, &StatusViewController::recoverAction);
    connect(m_rowDelegate, &StatusCellView::watchClicked, this, &StatusViewController::openPath);

    new UnlockBtnCell(m_ui->unlockBtn);
    m_ui->unlockBtn->setIcon(NamedImage::icon(QStringLiteral("Status")));
    m_ui->unlockBtn->setCornerRadius(5.0);
    m_progressView = new BatchProgressView(this);
    // Index count() - 1 puts the bar in front of the layout's last item: with four items it is
    // inserted at 3 and the former last one moves to 4.
    m_ui->itemLayout->insertWidget(m_ui->itemLayout->count() - 1, m_progressView);
    m_ui->itemLayout->setAlignment(m_progressView, Qt::AlignHCenter);
    m_progressView->setFixedWidth(280);

    // Drawn on the popover's own background.
    m_ui->listProblemView->hide();
    m_ui->listProblemView->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

    DestinationView* drop = m_ui->destinationView;
    setDestination(drop, this);
    drop->setCanOpenPanel(false);
    drop->setLineWidth(3.0);

    connect(LibraryLock::instance(), &LibraryLock::locked, this, &StatusViewController::libraryLocked);
    // Counting out comes before forgetting, since forgetOwnUnlock looks at the number of counted
    // views, and loading comes last, when it is settled whether the library stays unlocked.
    // std::exchange clears each flag before its action, and a wish to load is dropped even if the
    // popover is hidden by then.
    connect(BusyCount::instance(), &BusyCount::busyChanged, this, [this](bool busy) {
        if (busy)
            return;
        if (std::exchange(m_releaseWhenIdle, false))
            releaseCount();
        if (std::exchange(m_lockWhenIdle, false))
            forgetOwnUnlock();
        if (std::exchange(m_loadWhenIdle, false) && isVisible() && !isLoginViewShown())
            initData();
    });
    // Named and styled from the start: a screen reader finds the controls before the first showing.
    setLoginView();
}

// Defaulted here, where ui_StatusViewController.h makes the Ui type complete; the unique_ptr in
// the header could not delete it otherwise.
StatusViewController::~StatusViewController() = default;

// A null result is not remembered: each later call asks SupportFolder again until it gets a table.
// The reference is to the member, so a lambda that outlives the call needs its own copy.
const std::shared_ptr<Zovo::HideTable>& StatusViewController::hideTable()
{
    if (!m_hideTable)
        m_hideTable = SupportFolder::table();
    return m_hideTable;
}

// ---- showings ----

void StatusViewController::viewWillAppear()
{
    SuperViewController::viewWillAppear();
    // A showing while the last one still waits to be counted out keeps that count.
    m_releaseWhenIdle = false;
    if (!LibraryLock::isUnlocked()) {
        setLoginView();
        return;
    }
    // An earlier showing that ended during work leaves m_hadOpen set, because releaseCount was put
    // off. With m_releaseWhenIdle cleared above, that count is taken over: one openStatus and one
    // close for two showings.
    if (!m_hadOpen) {
        PasscodeService::openStatus();
        m_hadOpen = true;
    }
    setInfoView();
}

void StatusViewController::viewWillDisappear()
{
    SuperViewController::viewWillDisappear();
    m_pair->clear();
    if (m_pop)
        m_pop->close();
    // Rejecting runs the finished handler with a result other than Accepted, so a selection made
    // in the chooser is not processed.
    if (m_chooser)
        m_chooser->reject();
    m_loadWhenIdle = false;
    // Running work uses the data password: what could clear it waits until the work has ended.
    const bool busy = BusyCount::isBusy();
    if (m_hadOpen) {
        if (busy)
            m_releaseWhenIdle = true;
        else
            releaseCount();
    }
    // The flag has to be cleared before forgetOwnUnlock runs, which gives up while m_unlockedHere
    // is set. The count is dealt with above for a like reason: a view still counted keeps the
    // password.
    if (std::exchange(m_unlockedHere, false)) {
        if (busy)
            m_lockWhenIdle = true;
        else
            forgetOwnUnlock();
    }
}

// Called with m_hadOpen set: viewWillDisappear tests it, and m_releaseWhenIdle is raised only
// under that test. So a count is given back once.
void StatusViewController::releaseCount()
{
    m_hadOpen = false;
    LibraryLock::closeStatus();
}

// An empty data password means there is nothing left to forget, so the library is not locked a
// second time.
void StatusViewController::forgetOwnUnlock()
{
    // An unlock typed here again since then needs the password; so does every counted view.
    if (m_unlockedHere || PasscodeService::passNumber() > 0 || HideService::password().isEmpty())
        return;
    LibraryLock::lock();
}

// Raising the generation makes a load still on the worker miss its match in initData, so its
// entries are dropped on arrival. m_hadOpen is left alone: that count is given back by
// releaseCount or unlockAction.
void StatusViewController::libraryLocked()
{
    // Nothing decrypted stays in memory once the password is gone.
    ++m_loadGeneration;
    m_loaded.reset();
    m_detailDD->source()->setCategories({});
    m_unlockedHere = false;
    m_lockWhenIdle = false;
    m_loadWhenIdle = false;
    setLoginView();
}

// ---- views ----

void StatusViewController::setView()
{
    // Runs after the caller has shown or hidden the two views, because showListProblem at the end
    // reads isLoginViewShown to decide about the search field.
    fill(this, QStringLiteral("hide_pop_main_bg_color"));
    const QString openLibrary = SettingInfo::valueOf(QStringLiteral("Open Tolvex"));
    HideBtn* home = m_ui->updateBtn;
    home->setIcon(NamedImage::icon(QStringLiteral("Home")));
    home->setIconSize(QSize(kHomeSide, kHomeSide));
    home->setAccessibleName(openLibrary);
    home->setToolTip(openLibrary);
    home->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    // Login view.
    m_ui->loginImageView->setPixmap(NamedImage::pixmap(QStringLiteral("Logo"), QSize(kLogoSide, kLogoSide)));
    m_ui->loginImageView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Tolvex")));
    const QString prompt = SettingInfo::valueOf(QStringLiteral("Enter the password to unlock Tolvex."));
    m_ui->loginTitle->setText(prompt);
    UIUtil::setTextAttribute(m_ui->loginTitle, UIInfo::nsMyUI(QStringLiteral("hide_set_password_tip_text_font")),
                             Qt::AlignLeft);
    m_pair->setUp();
    m_pair->setAccessibleName(prompt);
    PasscodeScreen::setImageButton(m_ui->confirmBtn, QStringLiteral("Confirm"),
                                   SettingInfo::valueOf(QStringLiteral("Confirm")));
    PasscodeScreen::setLinkButton(m_ui->helpBtn, SettingInfo::valueOf(QStringLiteral("Password Tip")));

    // Item view.
    setSearchTitle(m_ui->searchField);
    setOutlineView(m_ui->categortOutlineView, QStringLiteral("hide_pop_main_outline_gradual"));
    m_ui->categortOutlineView->setAccessibleName(SettingInfo::valueOf(allFiles()));
    m_ui->unlockBtn->setLockTitle(QStringLiteral("hide_status_unlock_btn_font"));

    const QString add = SettingInfo::valueOf(QStringLiteral("Add file or folder"));
    HideBtn* addBtn = m_ui->addBtn;
    UIUtil::setBtnAttribute(addBtn, add, UIInfo::nsMyUI(QStringLiteral("hide_main_unlock_btn_font")), false);
    addBtn->setIcon(NamedImage::icon(QStringLiteral("Add-1")));
    addBtn->setAccessibleName(add);
    addBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 4px; "
                                         "padding: 0 12px; }"
                                         "QPushButton:focus { border: 1px solid %2; }")
                              .arg(UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_pop_main_add_bg_color"))),
                                   UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_set_btn_board_color")))));
    m_ui->destinationView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Drag and drop here")));
    showListProblem();
}

void StatusViewController::showListProblem()
{
    // m_listProblem holds a message key, and an empty text made from it is taken to mean that the
    // table can be used. The value is from the last load, so setView can call this without
    // touching the table.
    const QString text = ListProblem::text(m_listProblem);
    QLabel* label = m_ui->listProblemLabel;
    label->setText(text);
    label->setAccessibleName(text);
    UIUtil::setTextAttribute(label, UIInfo::nsMyUI(QStringLiteral("hide_main_content_view_tableview_desc_font")),
                             Qt::AlignLeft | Qt::AlignTop);
    // Nothing to list, search, drop on or add to while the library can't be used.
    const bool broken = !text.isEmpty();
    m_ui->listProblemView->setVisible(broken);
    m_ui->destinationView->setVisible(!broken);
    m_ui->addBtn->setVisible(!broken);
    m_ui->searchField->setVisible(!broken && !isLoginViewShown());
}

void StatusViewController::setLoginView()
{
    m_ui->customView->hide();
    m_ui->searchField->hide();
    m_ui->unlockBtn->hide();
    m_ui->loginCustomView->show();
    setView();
    m_pair->visibleField()->setFocus(Qt::OtherFocusReason);
}

void StatusViewController::setInfoView()
{
    m_ui->loginCustomView->hide();
    m_ui->customView->show();
    m_ui->searchField->show();
    m_ui->unlockBtn->show();
    setView();
    m_ui->categortOutlineView->setFocus(Qt::OtherFocusReason);
    // While work runs the list would show items half moved: the one shown stays until it has ended.
    m_loadWhenIdle = BusyCount::isBusy();
    if (!m_loadWhenIdle)
        initData();
}

bool StatusViewController::isLoginViewShown() const
{
    // isHidden() reports the view's own hide() call, whereas isVisible() would be false for both
    // views while the popover itself is closed.
    return !m_ui->loginCustomView->isHidden();
}

// ---- list ----

void StatusViewController::initData()
{
    const QString password = HideService::password();
    if (password.isEmpty())
        return;
    // Each load takes the next number. If loads 7 and 8 both run, 7 arrives to find
    // m_loadGeneration at 8 and is thrown away, whichever order they finish in.
    const quint64 generation = ++m_loadGeneration;
    struct Loaded {
        ItemEntry::List entries;
        QString problem;
    };
    // The worker gets copies: a shared_ptr that keeps the table alive, the label and the password.
    // It touches no member of this view, which stays with the main thread.
    EngineBridge::run(
        this,
        [table = hideTable(), label = allFiles(), password] {
            return Loaded{ItemEntry::fromList(table ? table->getDatailInfo(label, password, false)
                                                    : QList<std::shared_ptr<Zovo::DetailInfo>>(),
                                              password),
                          ListProblem::messageOf(table.get())};
        },
        [this, generation](Loaded loaded) {
            if (generation != m_loadGeneration)
                return;
            m_loaded = std::move(loaded.entries);
            m_listProblem = std::move(loaded.problem);
            showListProblem();
            reloadData();
            emit listLoaded();
        });
}

void StatusViewController::reloadData()
{
    WatchDetailCategoryDD* source = m_detailDD->source();
    if (m_loaded) {
        source->setCategories(std::move(*m_loaded));
        // Moving the value out of an optional leaves it engaged. Without the reset, the next
        // search would install the moved-from list over the shown one.
        m_loaded.reset();
    }
    source->filterDetails(source->keyword());
    source->sortData(source->sortDirection(), source->sortBy());
}

void StatusViewController::searchAction()
{
    // Once a load has been handed on, m_loaded is empty, so reloadData filters the entries already
    // in the source and no worker runs.
    m_detailDD->source()->setKeyword(m_ui->searchField->text());
    reloadData();
}

// ---- login ----

void StatusViewController::enterBtn1Action()
{
    m_pair->switchFields();
}

void StatusViewController::confirmAction()
{
    UnlockCheck::confirm(m_work, m_pair->text(), [this](const UnlockCheck::Result& result) { checked(result); });
}

bool StatusViewController::isChecking() const
{
    return m_work->isRunning();
}

void StatusViewController::checked(const UnlockCheck::Result& result)
{
    // The showing it was typed for has ended: nobody would be there to forget the password.
    if (!isVisible())
        return;
    switch (result.outcome) {
    case UnlockCheck::Outcome::Empty:
    case UnlockCheck::Outcome::Wrong:
        alert(QStringLiteral("Error"), QStringLiteral("Please enter the password."));
        return;
    case UnlockCheck::Outcome::StoreDamaged:
        alert(QStringLiteral("Error"), QStringLiteral("Passcode store damaged"));
        return;
    case UnlockCheck::Outcome::DataPasswordUnreadable:
        alert(QStringLiteral("Error"), QStringLiteral("Data password unreadable"));
        return;
    case UnlockCheck::Outcome::Unlocked:
        break;
    }
    // The password has to be in place before setInfoView, since initData returns without loading
    // while it is empty. m_hadOpen stays untouched: an unlock typed here is remembered by
    // m_unlockedHere, not by a count.
    HideService::setPassword(result.dataPassword.text());
    m_pair->clear();
    m_unlockedHere = true;
    m_lockWhenIdle = false;
    setInfoView();
}

void StatusViewController::helpAction()
{
    if (!Zovo::UserDefaults::string(QStringLiteral(ZOVO_BUNDLE_ID "Hint")))
        return;
    if (m_pop)
        m_pop->close();
    // With this view as parent the popup belongs to the popover's family, so the popover stays
    // open when the popup takes the focus.
    m_pop = new PasswordTipViewController(this);
    m_pop->showBelow(m_ui->helpBtn);
}

// ---- items ----

void StatusViewController::recoverAction(const QModelIndex& index)
{
    ItemEntry* entry = m_detailDD->entry(index);
    if (!entry || entry->isChild() || m_detailDD->source()->isProcessing(entry->info.get())
        || BusyCount::refuseIfBusy())
        return;
    // What the click asks for is what the switch showed: off (or partly) turns on.
    const bool hide = entry->hiddenState() != 1;
    const std::shared_ptr<Zovo::HideTable>& table = hideTable();
    // syncWith brings the entry to the table's present state, then that state is compared with the
    // goal. Example: the switch showed off, so hide is true; if the item was hidden elsewhere
    // meanwhile, the state is now 1, equals the goal, and a reload takes the place of a second
    // hide.
    if (!table || !entry->syncWith(table->tableData(), hide) || entry->hiddenState() == (hide ? 1 : 0)) {
        // Gone from the list or switched elsewhere already: the list shows how things are.
        initData();
        return;
    }
    startBatch({HideBatch::changeStatusItem(table, entry->info, entry->shownName)}, entry->info.get());
}

void StatusViewController::openPath(const QModelIndex& index)
{
    const QVariant path = index.data(RevealPathRole);
    if (!path.toString().isEmpty())
        DetailDetailCellView::watchAction(path.toString());
}

void StatusViewController::addAction()
{
    // m_chooser is a QPointer and turns null when WA_DeleteOnClose deletes the dialog, so a second
    // click during an open chooser does nothing and a later one opens a new chooser.
    if (m_chooser)
        return;
    auto* chooser = new FileChooser(window(), true, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowModality(Qt::WindowModal);
    m_chooser = chooser;
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        const QList<QUrl> chosen = chooser->chosenUrls();
        refocus();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            processURL(chosen);
    });
    chooser->open();
}

void StatusViewController::processURL(const QList<QUrl>& urls)
{
    // The drop, or the chooser's finished handler, returns before any work starts. The timer is
    // bound to this view, so it does not fire after the view is gone.
    QTimer::singleShot(0, this, [this, urls] { handleURL(urls); });
}

void StatusViewController::handleURL(const QList<QUrl>& urls)
{
    if (BusyCount::refuseIfBusy())
        return;
    QList<HideBatch::Item> items = HideBatch::hideItems(hideTable(), urls, allFiles());
    if (!items.isEmpty())
        startBatch(std::move(items), nullptr);
}

void StatusViewController::startBatch(QList<HideBatch::Item> items, const Zovo::DetailInfo* moving)
{
    if (ListProblem::refuse(hideTable())) {
        refocus();
        return;
    }
    if (HideService::password().isEmpty()) {
        setLoginView();
        return;
    }
    // The mark makes recoverAction ignore further clicks on this row while its item moves. Added
    // and dropped items come with null, so no row is marked for them.
    if (moving)
        m_detailDD->source()->setProcessing({moving});
    m_batch = HideBatch::start(this, std::move(items), [this](const HideBatch::Report& report) {
        // A popover that is hidden or shows the login view by now skips the reload; its next
        // setInfoView sees to the list.
        if (isVisible() && !isLoginViewShown())
            initData();
        if (report.succeeded > 0)
            refreshLibraryWindow();
        // What changed is shown first; what failed is told over it.
        if (!report.ok())
            alert(QStringLiteral("Fail"), HideBatch::failureText(report));
        if (report.locked)
            setLoginView();
        emit batchEnded(report);
    });
    m_progressView->follow(m_batch);
}

void StatusViewController::refreshLibraryWindow()
{
    RootWindowViewController* library = RootWindowViewController::window();
    if (!library || !library->loadedWindow()->isVisible() || HideService::password().isEmpty())
        return;
    RootViewController* root = library->contentController();
    if (!root)
        return;
    // The cast gives null for another kind of page and for no page at all, and both then take the
    // reload of the root view.
    if (auto* items = qobject_cast<RootWatchViewController*>(root->tabViewController()->selectedPage()))
        items->initData(true);
    else
        root->reloadData(true);
}

// ---- buttons ----

void StatusViewController::unlockAction()
{
    if (BusyCount::refuseIfBusy())
        return;
    if (RootWindowViewController* library = RootWindowViewController::window())
        library->closeWindow();
    // Counted out directly and not through releaseCount, since the lock at the end comes whatever
    // the number of counted views. The flags below are cleared so that no count or lock is left
    // for the busyChanged handler to settle.
    if (std::exchange(m_hadOpen, false))
        PasscodeService::closeStatus();
    m_releaseWhenIdle = false;
    m_unlockedHere = false;
    m_lockWhenIdle = false;
    SupportFolder::removeScratch();
    // Last, after the window is closed and the count is settled. The change of view happens in
    // libraryLocked through the locked signal.
    LibraryLock::lock();
}

void StatusViewController::updateAction()
{
    if (isLoginViewShown())
        PasswordAuthenticationWindowController::openWindow();
    else
        RootWindowViewController::openWindow();
}

void StatusViewController::alert(const QString& title, const QString& text)
{
    // A modal alert keeps focusLeft from hiding the popover, and refocus afterwards asks for the
    // focus back, so that a later loss of it is noticed.
    UIUtil::dialogAlert(title, text);
    refocus();
}

void StatusViewController::refocus()
{
    // An alert without a parent gives the focus back to whatever the window manager picks.
    if (isVisible())
        window()->activateWindow();
}

// The accessors from here on hand out widgets that setupUi made inside this view; they are owned
// by it and go with it.
OutlineView* StatusViewController::categortOutlineView() const { return m_ui->categortOutlineView; }
QLineEdit* StatusViewController::searchField() const { return m_ui->searchField; }
HideBtn* StatusViewController::updateBtn() const { return m_ui->updateBtn; }
HideBtn* StatusViewController::addBtn() const { return m_ui->addBtn; }
UnlockBtn* StatusViewController::unlockBtn() const { return m_ui->unlockBtn; }
DestinationView* StatusViewController::destinationView() const { return m_ui->destinationView; }
QLabel* StatusViewController::loginTitle() const { return m_ui->loginTitle; }
QLabel* StatusViewController::listProblemLabel() const { return m_ui->listProblemLabel; }
QLineEdit* StatusViewController::loginTextFiled() const { return m_ui->loginTextFiled; }
QLineEdit* StatusViewController::loginSecureTextField() const { return m_ui->loginSecureTextField; }
HideBtn* StatusViewController::hideBtn() const { return m_ui->hideBtn; }
HideBtn* StatusViewController::confirmBtn() const { return m_ui->confirmBtn; }
HideBtn* StatusViewController::helpBtn() const { return m_ui->helpBtn; }
