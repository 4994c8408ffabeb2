/*
 * Wires the category list, the two stacked pages and the lock button together and keeps them in
 * step with the library. Work on the library goes through EngineBridge::run: a worker lambda that
 * holds its own share of the table or label, then a completion that updates the widgets. Clicks
 * and reloads both end in showCategories, and a generation number taken at the start decides
 * whether a finished load may still touch the pane. Label edits hold a BusyCount token while they
 * run, give it up, and then reload the list. A showing is counted in by viewWillAppear and out by
 * releaseView, either at once or when the busy count falls to zero.
 */
#include "Controller/RootViewController.h"

#include "ui_RootViewController.h"

#include "AppDelegate.h"
#include "Controller/CategoryPage.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootAddViewController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/labelDeleteDelegate.h"
#include "DataSource/DetailCategoryDD.h"
#include "Utils/AppLog.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/HideBatch.h"
#include "Utils/LibraryLock.h"
#include "Utils/ListProblem.h"
#include "Utils/NamedImage.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/CategoryCellView.h"
#include "View/InvisibleScroller.h"
#include "View/LeftCategoryTableView.h"
#include "View/UnlockBtnCell.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Service/CategoryService.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"
#include "Service/PasscodeService.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <optional>
#include <utility>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

// Auto-fill has to be switched on as well: a child widget doesn't paint its palette's Window
// colour by itself, so the palette alone would change nothing.
void fill(QWidget* widget, const char* colorKey)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(QString::fromLatin1(colorKey)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

using Categories = QList<std::shared_ptr<Zovo::CategoryInfo>>;

// Files the label's items under the new title, then renames the label; as a whole or not at all.
Zovo::Result renameLabel(const std::shared_ptr<Zovo::HideTable>& table,
                         const std::shared_ptr<Zovo::CategoryInfo>& category, const QString& oldTitle,
                         const QString& newTitle, const QString& password)
{
    if (!table)
        return {false, QStringLiteral("get table fail")};
    const Zovo::Result moved = table->relabel(oldTitle, newTitle, password);
    if (!moved.ok)
        return {false, moved.message == Zovo::Result::noDatabaseError ? QString() : moved.message};
    // Example: items move from "Work" to "Jobs", then updateLabel fails. The second relabel files
    // them from "Jobs" back to "Work", and the caller gets the error of updateLabel, not that of
    // the way back, which is only logged.
    const Zovo::Result renamed = HideService::updateLabel(*category, newTitle, password);
    if (!renamed.ok && !table->relabel(newTitle, oldTitle, password).ok)
        qCWarning(lcTolvex) << "a label's items could not be filed back under it after its rename failed";
    return renamed;
}

} // namespace

// A load of the category pane, and why the library's table can't be used (empty while it can).
struct RootViewController::Loaded {
    Categories categories;
    // A message key, not finished text: noticeText turns it into words each time, so a change of
    // language can make the notice anew.
    QString problem;
};

// Runs on a worker, so it is static and touches no widget. The password is read when the load
// runs, not when it was asked for. The list is read before the table is asked for its problem, as
// a braced list is evaluated left to right. A null table gives no categories and no problem.
RootViewController::Loaded RootViewController::loadCategories(const std::shared_ptr<Zovo::HideTable>& table)
{
    if (!table)
        return {};
    return {Zovo::CategoryService::getCatgory(*table, HideService::password()), ListProblem::messageOf(table.get())};
}

// Builds the widgets and the wiring once; texts and colours wait for setView. The table is taken
// here and stays the same object for the controller's life, so workers can share it by copying the
// pointer.
RootViewController::RootViewController(QWidget* parent)
    : SuperViewController(parent), m_ui(std::make_unique<Ui::RootViewController>()), m_hideTable(SupportFolder::table())
{
    m_ui->setupUi(this);
    // The view takes ownership of the scroll bar it is given and deletes the one it replaces.
    m_ui->leftCategoryTableView->setVerticalScrollBar(new InvisibleScroller);
    m_ui->leftCategoryTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cells = new CategoryCellView(m_ui->leftCategoryTableView);
    cells->rowView.tableSelectColor = UIInfo::nsColor(QStringLiteral("hide_main_left_tableview_color"));
    m_cateDD = new DetailCategoryDD({}, this);
    // These callbacks bring a row number, which holds only until the next load. The handlers that
    // use it turn it into a category or a label id before any work leaves the UI thread.
    m_cateDD->categoryClickEvent = [this](int row) { clickEvent(row); };
    m_cateDD->editAction = [this](int row, const QString& text) { changeTitleAction(row, text); };
    m_cateDD->addAction = [this](int row) { addItemAction(row); };
    m_cateDD->deleteAction = [this](int row) { deleteKind(row); };
    m_cateDD->install(m_ui->leftCategoryTableView, cells);
    m_menu = new QMenu(this);
    m_ui->leftCategoryTableView->setMenu(m_menu);
    // The signal comes just before the menu appears, so its entries can still be rebuilt for the
    // row under the pointer.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(m_menu); });
    connect(m_menu, &QMenu::aboutToHide, this, [this] { menuDidClose(m_menu); });

    m_addPage = new RootAddViewController;
    connect(m_addPage, &RootAddViewController::convert, this, &RootViewController::showHiddenItems);
    connect(m_addPage, &RootAddViewController::lockRequested, this, &RootViewController::unlockAction);
    auto* items = new RootWatchViewController;
    items->setHideTable(m_hideTable);
    // Assigning a handle starts the indicator and assigning null ends it. If loading is reported
    // twice in a row, the new handle is made before the old one goes: m_loads runs 1, 2, 1 and the
    // indicator doesn't flicker.
    connect(items, &RootWatchViewController::loadingChanged, this,
            [this](bool loading) { m_itemLoading = loading ? showLoading() : nullptr; });
    connect(items, &RootWatchViewController::lockRequested, this, &RootViewController::unlockAction);
    m_ui->rootTabViewController->setPages(m_addPage, items);
    new UnlockBtnCell(m_ui->unlockBtn);
    m_ui->unlockBtn->setIcon(NamedImage::icon(QStringLiteral("Status")));
    // The hidden indicator keeps its place in the layout, so its neighbours don't jump each time
    // it comes and goes.
    QSizePolicy keepRoom = m_ui->progressIndicator->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ui->progressIndicator->setSizePolicy(keepRoom);
    m_ui->progressIndicator->hide();
    m_ui->refusalLabel->hide();

    m_refusalTimer = new QTimer(this);
    m_refusalTimer->setSingleShot(true);
    m_refusalTimer->setInterval(NotificationService::kRemovalDelayMs);
    connect(m_refusalTimer, &QTimer::timeout, this, &RootViewController::hideRefusal);

    BusyCount* busy = BusyCount::instance();
    // Both directions refresh the indicator. Falling idle also takes the refusal note away, since
    // its reason has gone, and finishes the count-out that viewWillDisappear put off.
    connect(busy, &BusyCount::busyChanged, this, [this](bool isBusy) {
        updateProgress();
        if (isBusy)
            return;
        hideRefusal();
        // viewWillAppear clears the flag, so a window shown again before the work ended keeps its
        // count; the visibility test guards the same rule a second time.
        if (m_releaseWhenIdle && !isVisible())
            releaseView();
    });
    connect(busy, &BusyCount::refused, this, &RootViewController::showRefusal);
    connect(m_ui->unlockBtn, &QAbstractButton::clicked, this, &RootViewController::unlockAction);
    connect(m_ui->searchField, &QLineEdit::textChanged, this, &RootViewController::searchAction);
}

// Defined here because the header only forward-declares Ui::RootViewController, and the unique_ptr
// needs the full type to delete it.
RootViewController::~RootViewController() = default;

bool RootViewController::isHide()
{
    return BusyCount::isBusy();
}

QLineEdit* RootViewController::searchField() const
{
    return m_ui->searchField;
}

UnlockBtn* RootViewController::unlockBtn() const
{
    return m_ui->unlockBtn;
}

LeftCategoryTableView* RootViewController::leftCategoryTableView() const
{
    return m_ui->leftCategoryTableView;
}

QWidget* RootViewController::bottomLeftView() const
{
    return m_ui->bottomLeftView;
}

RootTabViewController* RootViewController::tabViewController() const
{
    return m_ui->rootTabViewController;
}

QProgressBar* RootViewController::progressIndicator() const
{
    return m_ui->progressIndicator;
}

bool RootViewController::isProgressShown() const
{
    // isHidden() tells whether the indicator itself was hidden. isVisible() would also be false
    // whenever the window around it isn't on screen.
    return !m_ui->progressIndicator->isHidden();
}

QString RootViewController::refusalNote() const
{
    return m_ui->refusalLabel->isHidden() ? QString() : m_ui->refusalLabel->text();
}

void RootViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    setView();
}

void RootViewController::viewWillAppear()
{
    // A showing while the last one still waits to be counted out keeps that count.
    m_releaseWhenIdle = false;
    // m_counted pairs each openStatus with one closeStatus: it is set only here and cleared only
    // in releaseView.
    if (!m_counted) {
        PasscodeService::openStatus();
        m_counted = true;
    }
    if (AppDelegate* app = AppDelegate::shared())
        app->enableMenuItem(true);
    if (PasswordAuthenticationWindowController* unlock = PasswordAuthenticationWindowController::window())
        unlock->closeWindow();

    // With a label list in place the load can start at once. Otherwise the list is made first and
    // the reload waits for that, so it doesn't read while the list is being written. Both ways
    // pass true, so the current category's page comes up too.
    if (HideService::checkIsLabel()) {
        reloadData(true);
        return;
    }
    // The label list is encrypted with the data password: a key derivation, off the UI thread.
    // A list that can't be made shows as no labels of the user's. A library whose table can't be
    // used gets nothing written.
    EngineBridge::run(
        this,
        [table = m_hideTable, password = HideService::password()] {
            if (ListProblem::messageOf(table.get()).isEmpty())
                (void)HideService::createLabelPlist(password);
        },
        [this] { reloadData(true); });
}

void RootViewController::viewWillDisappear()
{
    // Placed ahead of the early returns, so the scratch folder goes even when this showing isn't
    // counted or work still runs.
    SupportFolder::removeScratch();
    if (!m_counted)
        return;
    // Counting out can clear the data password, so it waits for running work. The busyChanged
    // handler in the constructor picks the flag up once the count is back at zero.
    if (BusyCount::isBusy()) {
        m_releaseWhenIdle = true;
        return;
    }
    releaseView();
}

void RootViewController::releaseView()
{
    // Both flags are cleared before the count is lowered: if closing the status led back into
    // viewWillDisappear, that call would return at the m_counted test instead of lowering the
    // count twice.
    m_counted = false;
    m_releaseWhenIdle = false;
    LibraryLock::closeStatus();
}

// Runs from viewDidLoad and again from resetView, so each step must bear repeating. New widgets
// and connections belong in the constructor, or they would pile up with each change of language.
void RootViewController::setView()
{
    fill(this, "hide_main_view_color");
    fill(m_ui->topView, "hide_main_view_color");
    fill(m_ui->bottomLeftView, "hide_main_bottom_left_view_color");
    setHorizontalLine(m_ui->horiLine, QStringLiteral("hide_main_horiline_board_color"));
    // Without a frame, the line is just a one-pixel-wide widget filled with the line colour.
    m_ui->vertLine->setFrameShape(QFrame::NoFrame);
    m_ui->vertLine->setFixedWidth(1);
    fill(m_ui->vertLine, "hide_main_horiline_board_color");
    setTableView(m_ui->leftCategoryTableView, QStringLiteral("hide_main_left_table_gradual"));
    setSearchTitle(m_ui->searchField);

    m_ui->unlockBtn->setCornerRadius(5.0);
    m_ui->unlockBtn->setLockTitle(QStringLiteral("hide_main_unlock_btn_font"));

    const QString working = SettingInfo::valueOf(QStringLiteral("Working"));
    m_ui->progressIndicator->setAccessibleName(working);
    UIUtil::setProgressStyle(m_ui->progressIndicator);
    m_ui->leftCategoryTableView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Categories")));
    m_ui->refusalLabel->setText(working);
    UIUtil::setTextAttribute(m_ui->refusalLabel, UIInfo::nsMyUI(QStringLiteral("hide_set_search_font")),
                             Qt::AlignRight);
    m_ui->refusalLabel->setAccessibleDescription(working);
}

void RootViewController::resetView()
{
    setView();
    // The rows look their texts up as they are drawn.
    m_cateDD->filterCategory(m_cateDD->keyword());
    // The notice holds finished text, so it is made again in the new language. When none shows,
    // there is nothing to translate and the pages stay uncovered.
    if (!m_ui->rootTabViewController->notice().isEmpty())
        m_ui->rootTabViewController->showNotice(noticeText());
    m_ui->leftCategoryTableView->viewport()->update();
}

void RootViewController::reloadData(bool isClickEvent)
{
    const quint64 generation = ++m_reloadGeneration;
    // The loading handle sits in the completion's captures, so the indicator stays on until that
    // lambda is destroyed, also when its result is dropped as stale.
    EngineBridge::run(
        this, [table = m_hideTable] { return loadCategories(table); },
        [this, generation, isClickEvent, loading = showLoading()](const Loaded& loaded) {
            // A newer reload shows its own list.
            if (generation != m_reloadGeneration)
                return;
            showCategories(loaded);
            // A click that is still loading will bring its own page, so this reload stops at
            // refreshing the list. Only a reload asked for after that click gets here, as
            // clickEvent makes earlier ones stale.
            if (!isClickEvent || m_pendingRow >= 0)
                return;
            // The current row may have gone or may now be the add entry, which has no page; row 0
            // takes its place. clickEvent then loads the list once more, so reloadData(true) costs
            // two loads.
            const auto current = m_cateDD->categoryAt(m_currentCategoryIndex);
            if (!current || DetailCategoryDD::isAddEntry(*current))
                m_currentCategoryIndex = 0;
            clickEvent(m_currentCategoryIndex);
        });
}

// The order matters: noticeText reads the new rows and m_listProblem, and highlightRow needs the
// new rows for its index. While a click is loading, its row keeps the highlight rather than the
// row of the page still showing.
void RootViewController::showCategories(const Loaded& loaded)
{
    m_cateDD->categories = loaded.categories;
    m_cateDD->filterCategory(m_cateDD->keyword());
    m_ui->leftCategoryTableView->setMaxRow(int(loaded.categories.size()));
    m_listProblem = loaded.problem;
    m_ui->rootTabViewController->showNotice(noticeText());
    highlightRow(m_pendingRow >= 0 ? m_pendingRow : m_currentCategoryIndex);
}

bool RootViewController::showsPages() const
{
    // Without "All Files" the labels could not be read: only the add entry came.
    return m_listProblem.isEmpty() && m_cateDD->rowOfLabel(0) >= 0;
}

// A problem with the table itself wins over the general text about an unreadable list. An empty
// result, passed to showNotice, uncovers the pages.
QString RootViewController::noticeText() const
{
    if (!m_listProblem.isEmpty())
        return listProblem();
    return showsPages() ? QString() : SettingInfo::valueOf(QStringLiteral("Category list unreadable"));
}

QString RootViewController::listProblem() const
{
    return ListProblem::text(m_listProblem);
}

void RootViewController::highlightRow(int row)
{
    LeftCategoryTableView* table = m_ui->leftCategoryTableView;
    const auto category = m_cateDD->categoryAt(row);
    // A row that doesn't exist, or the add entry, clears the highlight instead of leaving it on a
    // row whose page isn't showing.
    if (!category || DetailCategoryDD::isAddEntry(*category)) {
        table->selectionModel()->clearSelection();
        return;
    }
    table->selectionModel()->setCurrentIndex(m_cateDD->index(row), QItemSelectionModel::ClearAndSelect);
}

void RootViewController::clickEvent(int row)
{
    const auto category = m_cateDD->categoryAt(row);
    if (!category || DetailCategoryDD::isAddEntry(*category))
        return;
    // A new click ends the running slide: the page it brings is settled before the next.
    m_ui->rootTabViewController->finishTransition();
    const quint64 generation = ++m_clickGeneration;
    // Reloads asked for before it are stale too: this click brings a newer list and its page.
    ++m_reloadGeneration;
    m_pendingRow = row;
    // Compared with the row whose page shows, before the completion overwrites it. From row 3 to
    // row 1, 3 > 1 gives SlideDown; from row 1 to row 3, or on the same row, it is SlideUp.
    const int option = m_currentCategoryIndex > row ? RootTabViewController::SlideDown : RootTabViewController::SlideUp;
    // The label's id is kept, not its row, because the fresh list can be ordered differently.
    // Example: the label clicked in row 4 is found in row 3 once a label above it has gone, and
    // row 3 becomes the current one.
    const qsizetype labelId = category->labelInfo->id;
    EngineBridge::run(
        this, [table = m_hideTable] { return loadCategories(table); },
        [this, generation, labelId, option, loading = showLoading()](const Loaded& loaded) {
            // Only the latest click shows its page, so the page matches the highlighted row.
            if (generation != m_clickGeneration)
                return;
            // Reset before showCategories runs: highlightRow prefers a pending row, so a value
            // left here would highlight the row as it was clicked rather than where the label is
            // now.
            m_pendingRow = -1;
            const Categories& categories = loaded.categories;
            // The row of the clicked label in the fresh list; "All Files" when it has gone.
            const int shown = std::max(0, [&] {
                for (int i = 0; i < categories.size(); ++i) {
                    if (categories[i] && categories[i]->labelInfo && categories[i]->labelInfo->id == labelId)
                        return i;
                }
                return -1;
            }());
            m_currentCategoryIndex = shown;
            showCategories(loaded);
            const auto fresh = m_cateDD->categoryAt(shown);
            // When the labels could not be read, showCategories has already covered the pages with
            // the notice, so neither page is given a category.
            if (!fresh || !showsPages())
                return;
            if (fresh->detailInfos.isEmpty())
                showAddPage(fresh, option);
            else
                showItemPage(fresh, option);
        });
}

void RootViewController::showAddPage(const std::shared_ptr<Zovo::CategoryInfo>& category, int option)
{
    RootTabViewController* tab = m_ui->rootTabViewController;
    m_addPage->setHideTable(m_hideTable);
    m_addPage->setCurrentCateogry(category);
    // The page has its category before it slides in. If it shows already, the new category is all
    // it needs, and a slide from a page that isn't showing is not asked for.
    if (tab->selectedTabViewItemIndex() == RootTabViewController::kItemPage)
        tab->transition(RootTabViewController::kItemPage, RootTabViewController::kAddPage,
                        RootTabViewController::TransitionOption(option));
}

void RootViewController::showItemPage(const std::shared_ptr<Zovo::CategoryInfo>& category, int option)
{
    RootTabViewController* tab = m_ui->rootTabViewController;
    SuperViewController* itemPage = tab->itemPage();
    // The item page is reached through the CategoryPage interface, so its concrete class doesn't
    // matter here. A page without that interface is still shown, but gets no category from this
    // method.
    if (auto* page = dynamic_cast<CategoryPage*>(itemPage)) {
        page->setHideTable(m_hideTable);
        page->setCurrentCateogry(category);
    }
    if (tab->selectedTabViewItemIndex() == RootTabViewController::kAddPage)
        tab->transition(RootTabViewController::kAddPage, RootTabViewController::kItemPage,
                        RootTabViewController::TransitionOption(option));
    else if (itemPage)
        itemPage->viewWillAppear(); // shown already: it loads the new category's list
}

void RootViewController::showHiddenItems(qsizetype labelId)
{
    // Another row was chosen meanwhile: its own page shows.
    if (m_pendingRow >= 0)
        return;
    const auto current = m_cateDD->categoryAt(m_currentCategoryIndex);
    RootTabViewController* tab = m_ui->rootTabViewController;
    // The add page names the label it hid items into. The slide happens only if that label is
    // still the current one and the add page still shows; otherwise it would pull the user away
    // from what they chose since.
    if (!current || current->labelInfo->id != labelId || tab->selectedTabViewItemIndex() != RootTabViewController::kAddPage)
        return;
    tab->addTransitionToWathView(current, m_hideTable);
}

// True means the caller must stop. Busy is tested before the password, because unlockAction itself
// refuses while work runs and would announce the refusal.
bool RootViewController::refuseLabelWork()
{
    if (BusyCount::refuseIfBusy() || ListProblem::refuse(m_hideTable))
        return true;
    if (HideService::password().isEmpty()) {
        unlockAction();
        return true;
    }
    return false;
}

void RootViewController::addItemAction(int)
{
    if (refuseLabelWork())
        return;
    // The unique title is worked out here on the UI thread, from the list as it was last loaded;
    // the worker only receives the finished string.
    const QString title = m_cateDD->uniqueTitle(SettingInfo::valueOf(QStringLiteral("Title")));
    EngineBridge::run(
        this, [title, password = HideService::password()] { return HideService::addLabel(title, password); },
        [this, running = BusyCount::raise()](const Zovo::Result& result) mutable {
            // Released by hand before the dialog: a token kept until the lambda goes would hold
            // the window busy for as long as the message stays open.
            running.release();
            if (!result.ok) {
                UIUtil::dialogOKCancel(SettingInfo::valueOf(QStringLiteral("Add Fail")), SettingInfo::valueOf(result.message));
                return;
            }
            // False leaves the page alone: the new label appears in the list while the user stays
            // where they were.
            reloadData(false);
        });
}

void RootViewController::changeTitleAction(int row, const QString& str)
{
    // The label whose rename began, whatever its row is now.
    std::shared_ptr<Zovo::CategoryInfo> category = std::exchange(m_renaming, nullptr);
    if (!category)
        category = m_cateDD->categoryAt(row);
    if (!category || !DetailCategoryDD::isUserLabel(*category))
        return;
    const QString oldTitle = category->labelInfo->title;
    // The comparison comes first, so ending an edit without a change raises no refusal. Either way
    // the reload puts the stored title back in the row in place of what was typed.
    if (str == oldTitle || refuseLabelWork()) {
        reloadData(false);
        return;
    }
    if (const std::optional<QString> refusal = m_cateDD->renameRefusal(category->labelInfo->id, str)) {
        UIUtil::dialogOKCancel(SettingInfo::valueOf(QStringLiteral("Rename Error")), SettingInfo::valueOf(*refusal));
        reloadData(false);
        return;
    }
    EngineBridge::run(
        this,
        [table = m_hideTable, category, oldTitle, str, password = HideService::password()] {
            return renameLabel(table, category, oldTitle, str, password);
        },
        [this, running = BusyCount::raise()](const Zovo::Result& result) mutable {
            running.release();
            if (!result.ok)
                UIUtil::dialogOKCancel(SettingInfo::valueOf(QStringLiteral("Rename Error")),
                                       SettingInfo::valueOf(result.message));
            // Reloaded after success and failure alike, so the row and the page show what the
            // library holds and not what was typed.
            reloadData(true);
        });
}

void RootViewController::deleteKind(int row)
{
    const auto category = m_cateDD->categoryAt(row);
    if (!category) {
        qCWarning(lcTolvex) << "Error :" << "Index out of range";
        return;
    }
    deleteCategory(category);
}

void RootViewController::deleteCategory(const std::shared_ptr<Zovo::CategoryInfo>& category)
{
    // refuseLabelWork has effects of its own, such as a note or the unlock window, so it is asked
    // last, once there is a user label to work on.
    if (!category || !DetailCategoryDD::isUserLabel(*category) || refuseLabelWork())
        return;
    if (!UIUtil::dialogOKCancel(SettingInfo::valueOf(QStringLiteral("Confirm")),
                                SettingInfo::valueOf(QStringLiteral(
                                    "Are your sure to delete this kind (delete all data in this kind)"))))
        return;
    // Work may have started from elsewhere while the question was open.
    if (refuseLabelWork())
        return;
    // The item page does the work whether or not it is the page showing, and is found by its
    // interface rather than its class.
    auto* delegate = dynamic_cast<labelDeleteDelegate*>(m_ui->rootTabViewController->itemPage());
    if (!delegate) {
        qCWarning(lcTolvex) << "Error :" << "no page takes the label's items off the list";
        return;
    }
    // The label goes only once its items have; busy from the first step to the last.
    auto running = std::make_shared<BusyCount::Token>(BusyCount::raise());
    // The item page calls back later, when this controller may be gone, so the guard is tested
    // before anything of this object is used.
    delegate->deleteItem(category->labelInfo->title, m_hideTable,
                         [this, guard = QPointer<RootViewController>(this), category, running](bool ok,
                                                                                               const QString& message) {
                             if (!guard)
                                 return;
                             if (ok) {
                                 removeLabel(category, running);
                                 return;
                             }
                             // The item page has said what failed; the label stays.
                             qCWarning(lcTolvex) << "Error :" << message;
                             // Must come before unlockAction, which refuses while the count is
                             // above zero and would be turned away by this very token.
                             running->release();
                             if (message == Zovo::MessageKey::passwordEmpty)
                                 unlockAction();
                             else
                                 reloadData(true);
                         });
}

void RootViewController::removeLabel(const std::shared_ptr<Zovo::CategoryInfo>& category,
                                     const std::shared_ptr<BusyCount::Token>& running)
{
    EngineBridge::run(
        this, [category] { return HideService::deleteLabel(*category); },
        [this, running](const Zovo::Result& removed) {
            running->release();
            if (removed.ok) {
                // Row 0 is chosen on purpose: after row 3 is deleted, the old row 4 sits in its
                // place, and the reload would open that unrelated label. When the deletion fails
                // the index is kept, so the label's own page comes back.
                m_currentCategoryIndex = 0;
            } else {
                const QString reason = HideBatch::reasonText(removed.message);
                UIUtil::dialogAlert(QStringLiteral("Error"),
                                    reason.isEmpty() ? SettingInfo::valueOf(QStringLiteral("Delete Label Fail"))
                                                           + QStringLiteral("\n\n")
                                                     : reason);
            }
            reloadData(true);
        });
}

void RootViewController::menuNeedsUpdate(QMenu* menu)
{
    // Clearing also deletes the actions made by the last opening, since addAction below gives them
    // to the menu.
    menu->clear();
    // Empty space, the add entry and built-in categories all lead to a null m_menuCategory, and
    // the menu then offers only "Add Folder".
    const auto category = m_cateDD->categoryAt(m_ui->leftCategoryTableView->rightClickedRow());
    // Fixed now: the actions act on this label, wherever its row is by then.
    m_menuCategory = category && DetailCategoryDD::isUserLabel(*category) ? category : nullptr;
    if (m_menuCategory) {
        menu->addAction(SettingInfo::valueOf(QStringLiteral("Delete Folder")), this, &RootViewController::removeItem);
        menu->addAction(SettingInfo::valueOf(QStringLiteral("Rename Folder")), this, &RootViewController::renameItem);
        menu->addSeparator();
    }
    menu->addAction(SettingInfo::valueOf(QStringLiteral("Add Folder")), this, &RootViewController::addItem);
}

void RootViewController::menuDidClose(QMenu*)
{
    // m_menuCategory is left as it is: the menu can hide before the chosen action's slot runs, and
    // removeItem and renameItem still need the label.
    m_ui->leftCategoryTableView->clearRightClickFrame();
}

void RootViewController::removeItem()
{
    // The exchange uses the label up, so a later call without a newly opened menu finds null and
    // does nothing.
    deleteCategory(std::exchange(m_menuCategory, nullptr));
}

void RootViewController::renameItem()
{
    const std::shared_ptr<Zovo::CategoryInfo> category = std::exchange(m_menuCategory, nullptr);
    if (!category || refuseLabelWork())
        return;
    // The row is looked up by id now, as a load may have moved or dropped the label while the menu
    // was open.
    const int row = m_cateDD->rowOfLabel(category->labelInfo->id);
    if (row < 0)
        return;
    // Set before the editor opens, because changeTitleAction takes it when the edit ends. A list
    // that reloads in between can then shift rows without the title landing on another label.
    m_renaming = category;
    m_ui->leftCategoryTableView->edit(m_cateDD->index(row));
}

void RootViewController::addItem()
{
    m_menuCategory = nullptr;
    addItemAction(-1);
}

void RootViewController::unlockAction()
{
    if (BusyCount::refuseIfBusy())
        return;
    // Closing comes before opening, so this window's going has been handled when the unlock window
    // appears. With no library window there is nothing to close and only the unlock window opens.
    if (RootWindowViewController* controller = RootWindowViewController::window())
        controller->closeWindow();
    PasswordAuthenticationWindowController::openWindow();
}

void RootViewController::searchAction()
{
    QWidget* page = m_ui->rootTabViewController->widget(RootTabViewController::kItemPage);
    // The slot is looked up by its normalized signature first; invoking a method that isn't there
    // would only fail with a runtime warning.
    if (!page || page->metaObject()->indexOfMethod("searchAction(QLineEdit*)") < 0)
        return;
    QMetaObject::invokeMethod(page, "searchAction", Q_ARG(QLineEdit*, m_ui->searchField));
}

std::shared_ptr<void> RootViewController::showLoading()
{
    ++m_loads;
    updateProgress();
    // The shared_ptr holds a null pointer but still runs its deleter when the last copy goes,
    // which is all it is for. Such a handle tests false, so it can't be checked like a normal
    // pointer.
    return std::shared_ptr<void>(nullptr, [self = QPointer<RootViewController>(this)](void*) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // On the main thread the count drops at once. From a worker it is queued, since m_loads
        // and the indicator belong to the main thread.
        if (QThread::currentThread() == app->thread()) {
            if (self)
                self->loadEnded();
            return;
        }
        // The application is the receiver, not this controller, which may already be destroyed.
        // The pointer is tested inside the queued call, on the thread where the controller lives.
        QMetaObject::invokeMethod(
            app,
            [self] {
                if (self)
                    self->loadEnded();
            },
            Qt::QueuedConnection);
    });
}

void RootViewController::loadEnded()
{
    --m_loads;
    updateProgress();
}

SuperViewController* RootViewController::shownPage() const
{
    return m_ui->rootTabViewController->selectedPage();
}

void RootViewController::updateProgress()
{
    // Either reason is enough: with no work running and m_loads going 2, 1, 0, the indicator hides
    // only at 0, and it stays on even then if the busy count is above zero.
    m_ui->progressIndicator->setVisible(BusyCount::isBusy() || m_loads > 0);
}

void RootViewController::showRefusal()
{
    m_ui->refusalLabel->show();
    // Starting a running timer begins its interval again, so after repeated refusals the note
    // stays for the full delay from the last one.
    m_refusalTimer->start();
}

void RootViewController::hideRefusal()
{
    // Also reached when work ends before the delay is over; stopping the timer leaves no timeout
    // pending for a note that is already gone.
    m_refusalTimer->stop();
    m_ui->refusalLabel->hide();
}
