/*
 * Fills the page with the listed items, shows a preview of the clicked one and starts the batches
 * that hide, unhide or remove items. A load reads the table away from the UI thread, parks its
 * entries in m_loaded, and reloadData() hands them to the model, which is then filtered and
 * sorted; a finished batch from startBatch() begins the same load again. Results may arrive late,
 * so loads carry m_loadGeneration and previews carry a scratch ticket, and stale ones are dropped.
 * The table and category must be set before a load starts, because it takes both at its beginning.
 * Code that acts on ticked rows has to collect them before it clears the ticks.
 */
#include "Controller/RootWatchViewController.h"
#include "ui_RootWatchViewController.h"

#include "DataSource/WatchDetailCategoryDD.h"
#include "DataSource/WatchDetailContentDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/Graphemes.h"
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
#include "View/MyQLPreviewView.h"
#include "View/StatePicture.h"
#include "View/WatchDetailContentCellView.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kListGradient = QStringLiteral("hide_main_right_outline_gradual");
const QString kMenuFont = QStringLiteral("hide_main_sortby_itemarray_font");
// A pop-up button's arrow, centred on its right.
const QString kMenuIndicator = QStringLiteral(
    "QPushButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: right center; right: 8px; }");
constexpr int kWorkingAlertDelayMs = 1000;
// The name or path a preview line shows before it is fitted to the pane.
constexpr char kShownText[] = "shownText";

// A pane narrower than the shortened text cuts it further in the middle.
void fitLine(QLabel* line)
{
    // The label's own text may already be cut, so fitting starts again from the stored property.
    // Otherwise a pane that grew wider could not get the lost characters back.
    const QString shown = line->property(kShownText).toString();
    const int room = line->contentsRect().width();
    // A label that is hidden or has no width yet takes the stored text uncut. The next resize
    // comes back here through eventFilter() and fits it.
    line->setText(line->isVisible() && room > 0 ? line->fontMetrics().elidedText(shown, Qt::ElideMiddle, room) : shown);
}

// Writes a colour as style sheet text, with red, green and blue from 0 to 255 and alpha as a
// fraction. Opaque red gives rgba(255, 0, 0, 1).
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

// What a load hands to the UI thread.
struct Loaded {
    // Both members come from the same reading of the table: the entries are built from this list,
    // with the shown texts worked out before the UI thread gets them.
    QList<std::shared_ptr<Zovo::DetailInfo>> list;
    ItemEntry::List entries;
};

} // namespace

// The order matters here. setupUi() creates the widgets used below, and the menus must exist
// before setView() at the end, since that translates their titles and reads the checked sort
// actions.
RootWatchViewController::RootWatchViewController(QWidget* parent)
    : SuperViewController(parent), m_ui(std::make_unique<Ui::RootWatchViewController>()),
      m_rowDelegate(new DetailDetailCellView(this))
{
    m_ui->setupUi(this);
    m_sortMenu = makeSortMenu();
    m_converMenu = makeConverMenu();
    m_ui->sortByBtn->setMenu(m_sortMenu);
    m_ui->converPopupBtn->setMenu(m_converMenu);

    m_detailDD = new WatchDetailCategoryDD(this);
    // A click on a row travels from the view's rowClicked to the model's clickEvent, and returns
    // through this callback to watchClickAction(), which chooses the preview.
    m_detailDD->categoryClickEvent = [this](const std::shared_ptr<Zovo::DetailInfo>& row) { watchClickAction(row); };
    OutlineView* list = m_ui->detailTableView;
    list->setItemDelegate(m_rowDelegate);
    list->setModel(m_detailDD);
    // This stops mouse and keyboard from changing the selection. The selection model still accepts
    // selectTicked()'s calls, so the selection follows the ticks alone.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setAnimated(false);
    connect(list, &OutlineView::rowClicked, m_detailDD, &WatchDetailCategoryDD::clickEvent);
    // The ticked rows are the list's selection, so assistive technology says which are ticked;
    // rows draw their ticks, never a selection.
    connect(m_detailDD, &QAbstractItemModel::dataChanged, this, &RootWatchViewController::selectTicked);
    // Sorting moves rows, so the selected ranges are worked out again from the ticks after a
    // layout change as well.
    connect(m_detailDD, &QAbstractItemModel::layoutChanged, this, &RootWatchViewController::selectTicked);
    connect(m_rowDelegate, &ItemRowDelegate::checkClicked, this, &RootWatchViewController::clickAction);
    connect(m_rowDelegate, &ItemRowDelegate::switchClicked, this,
            qOverload<const QModelIndex&>(&RootWatchViewController::recoverAction));

    m_progressView = new BatchProgressView(this);
    m_progressView->setMinimumWidth(120);
    m_ui->bottomLayout->insertWidget(0, m_progressView, 1);
    connect(m_ui->converBtn, &QPushButton::clicked, this, &RootWatchViewController::convertAction);
    connect(m_converMenu, &QMenu::triggered, this, &RootWatchViewController::converPopAction);

    connect(m_ui->addBtn, &QPushButton::clicked, this, &RootWatchViewController::itemAddAction);
    connect(m_ui->selectAllBtn, &QPushButton::clicked, this, [this] { selectAllAction(m_ui->selectAllBtn); });
    connect(m_sortMenu, &QMenu::triggered, this, &RootWatchViewController::sortByAction);
    // A load put off by viewWillAppear() is made up for here once work ends. The flag is cleared
    // before the call because viewWillAppear() sets it anew, and without a waiting load the signal
    // does nothing.
    connect(BusyCount::instance(), &BusyCount::busyChanged, this, [this](bool busy) {
        if (!busy && std::exchange(m_reloadWhenIdle, false))
            viewWillAppear();
    });
    auto* previewLayout = new QVBoxLayout(m_ui->quickLookContentView);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    for (QLabel* line : {m_ui->rightCustomTitleTextField, m_ui->rightCustomPathTextField}) {
        // A long name is shortened to the pane, never widening it.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The filter lets eventFilter() shorten the line again whenever the label changes width.
        line->installEventFilter(this);
    }
    QTableView* information = m_ui->detailContentTableView;
    information->setItemDelegate(new WatchDetailContentCellView(information));
    information->horizontalHeader()->hide();
    information->horizontalHeader()->setStretchLastSection(true);
    information->verticalHeader()->hide();
    information->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    information->verticalHeader()->setDefaultSectionSize(WatchDetailContentCellView::kRowHeight);
    information->setShowGrid(false);
    information->setWordWrap(false);
    information->setSelectionMode(QAbstractItemView::NoSelection);
    information->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for the four facts, and no more: the preview takes the rest.
    information->setFixedHeight(4 * WatchDetailContentCellView::kRowHeight + 2 * information->frameWidth() + 8);
    // A lock ends the preview: its decrypted copy goes at once.
    connect(LibraryLock::instance(), &LibraryLock::locked, this, &RootWatchViewController::removeTemp);

    // Named from the start: a screen reader finds the page's controls before it first shows.
    updateSelctAllTitle(StatePicture::Off);
    // Last, since it styles widgets and reads menus, dictionaries and the checked sort actions
    // prepared above.
    setView();
}

RootWatchViewController::~RootWatchViewController()
{
    // The page's decrypted copy, and its decryption, end with it. (Past the application's end,
    // quitting has removed them already.)
    if (m_paneFromScratch && QCoreApplication::instance())
        SupportFolder::removeScratch();
}

// Builds two independent choices in one menu, a sort key and a direction. An action group is
// exclusive by default, so choosing another key leaves the direction checked, and the reverse.
QMenu* RootWatchViewController::makeSortMenu()
{
    auto* menu = new QMenu(this);
    m_sortKeys = new QActionGroup(menu);
    m_sortDirections = new QActionGroup(menu);
    // Titles are string keys, shown through the table by setSortBy().
    const std::pair<int, QString> items[] = {
        {DateAddedTag, WatchDetailCategoryDD::kDateAdded}, {PathTag, WatchDetailCategoryDD::kPath},
        {NameTag, WatchDetailCategoryDD::kName},           {VisibilityTag, WatchDetailCategoryDD::kVisibility},
        {AscendingTag, WatchDetailCategoryDD::kAscending}, {DescendingTag, WatchDetailCategoryDD::kDescending}};
    // The tag order carries meaning: keys run up to VisibilityTag, and the directions start at
    // AscendingTag. The grouping here and the test in sortByAction() both compare tags this way,
    // so a new key must have a tag no higher than VisibilityTag.
    for (const auto& [tag, key] : items) {
        if (tag == AscendingTag)
            menu->addSeparator();
        QAction* action = menu->addAction(key);
        // The tag identifies the action for good, while its text changes with the language. The
        // handlers look up the string key by this tag.
        action->setData(tag);
        action->setCheckable(true);
        (tag <= VisibilityTag ? m_sortKeys : m_sortDirections)->addAction(action);
        // Date added, ascending, is checked from the start, so both groups have a checked action
        // for setSortTitle() and sortByAction() to read.
        action->setChecked(tag == DateAddedTag || tag == AscendingTag);
    }
    return menu;
}

// Works like the sort menu, with tags as data and string keys as first titles, but its entries are
// commands and so are not checkable.
QMenu* RootWatchViewController::makeConverMenu()
{
    auto* menu = new QMenu(this);
    // The title item has no entry of its own: the button shows it.
    m_converDict.insert(TitleTag, QStringLiteral("Actions"));
    const std::pair<int, const char*> items[] = {{HideAllTag, "Hide All"},
                                                 {HideSelectedTag, "Hide Selected"},
                                                 {UnhideSelectedTag, "Unhide Selected"},
                                                 {RemoveTag, "Remove from List"}};
    for (const auto& [tag, key] : items) {
        if (tag == RemoveTag)
            menu->addSeparator();
        menu->addAction(QString::fromLatin1(key))->setData(tag);
    }
    return menu;
}

// Changes what the next load reads, but starts no load itself. Without a category or label, the
// list's accessible name becomes empty.
void RootWatchViewController::setCurrentCateogry(std::shared_ptr<Zovo::CategoryInfo> category)
{
    m_currentCateogry = std::move(category);
    QString name;
    if (m_currentCateogry && m_currentCateogry->labelInfo) {
        const auto& label = m_currentCateogry->labelInfo;
        // A user's label is shown as typed; only built-in names are keys.
        name = label->canModify ? label->title : SettingInfo::valueOf(label->title);
    }
    m_ui->detailTableView->setAccessibleName(name);
}

// Like the category, this takes effect at the next load. A load already running holds its own
// shared pointer to the earlier table, so replacing it here does not pull the table away from that
// load.
void RootWatchViewController::setHideTable(std::shared_ptr<Zovo::HideTable> table)
{
    m_hideTable = std::move(table);
}

// Loads may overlap, and the newest wins. Take two calls with generations 1 and 2: the running
// count goes to 2 while loadingChanged(true) is sent once. Result 1 lowers the count to 1 and is
// dropped, since 1 is not 2; result 2 lowers it to 0, sends loadingChanged(false) and is kept.
void RootWatchViewController::initData(bool isReload)
{
    const quint64 generation = ++m_loadGeneration;
    const auto table = m_hideTable;
    const QString label = m_currentCateogry && m_currentCateogry->labelInfo ? m_currentCateogry->labelInfo->title
                                                                            : QString();
    // The password, label and table are copied before the work leaves the UI thread, so the load
    // does not read the page's members while they may be changing.
    const QString password = Zovo::HideService::password();
    if (m_loadsRunning++ == 0)
        emit loadingChanged(true);
    EngineBridge::run(
        this,
        [table, label, password] {
            Loaded loaded;
            if (table)
                loaded.list = table->getDatailInfo(label, password, false);
            loaded.entries = ItemEntry::fromList(loaded.list, password);
            return loaded;
        },
        [this, generation, isReload](Loaded loaded) {
            // Counted down before the generation test, because a dropped load has ended too. With
            // the order reversed, the count would stay above zero and the loading state would not
            // end.
            if (--m_loadsRunning == 0)
                emit loadingChanged(false);
            if (generation != m_loadGeneration)
                return;
            // The category may have been cleared while the load ran. In that case the list is
            // replaced with an empty one, so rows without a category are not shown.
            if (m_currentCateogry) {
                m_currentCateogry->detailInfos = loaded.list;
                m_detailInfo = std::move(loaded.list);
                m_loaded = std::move(loaded.entries);
            } else {
                m_detailInfo.clear();
                m_loaded = ItemEntry::List();
            }
            updateSelctAllTitle(StatePicture::Off);
            // Without isReload the entries wait in m_loaded, and the model keeps its old rows
            // until something calls reloadData().
            if (isReload)
                reloadData();
            emit listLoaded();
        });
}

// Takes in a finished load if one is waiting, and otherwise filters and sorts the rows already in
// the model. Searching and sorting can therefore call it without reading the table again.
void RootWatchViewController::reloadData()
{
    if (m_loaded) {
        // The open folders are noted before setCategories() replaces the rows, and opened again
        // after filtering and sorting, because expandFolders() finds a folder by its row in the
        // final order.
        const QSet<QString> expanded = expandedFolders();
        m_detailDD->setCategories(std::move(*m_loaded));
        // Moving from the value does not empty the optional. Without the reset, the next call
        // would hand the model a list whose contents had already been moved away.
        m_loaded.reset();
        m_detailDD->filterDetails(m_detailDD->keyword());
        m_detailDD->sortData(m_detailDD->sortDirection(), m_detailDD->sortBy());
        expandFolders(expanded);
        return;
    }
    m_detailDD->filterDetails(m_detailDD->keyword());
    m_detailDD->sortData(m_detailDD->sortDirection(), m_detailDD->sortBy());
}

// Remembers folders by path key instead of by pointer or row, since neither of those carries over
// to the entries of the next load.
QSet<QString> RootWatchViewController::expandedFolders() const
{
    QSet<QString> keys;
    for (const ItemEntry* entry : m_detailDD->shownEntries()) {
        if (entry->isFolder() && m_ui->detailTableView->isExpanded(m_detailDD->index(entry->row, 0)))
            keys.insert(entry->pathKey);
    }
    return keys;
}

void RootWatchViewController::expandFolders(const QSet<QString>& keys)
{
    // With nothing remembered, the walk through the shown entries is skipped. Keys of folders that
    // have gone or are filtered out simply find no match.
    if (keys.isEmpty())
        return;
    for (const ItemEntry* entry : m_detailDD->shownEntries()) {
        if (entry->isFolder() && keys.contains(entry->pathKey))
            m_ui->detailTableView->expand(m_detailDD->index(entry->row, 0));
    }
}

// The keyword is stored in the model first, because reloadData() filters by the model's keyword. A
// null sender leaves the current filter alone.
void RootWatchViewController::searchAction(QLineEdit* sender)
{
    if (!sender)
        return;
    m_detailDD->setKeyword(sender->text());
    reloadData();
}

void RootWatchViewController::viewDidLoad()
{
    // Not the base's: the library window reruns this on a language change (see the class note).
    updateSelctAllTitle(selectAllBtn()->state());
    setView();
}

// May run again while the page is already showing, as when work ends. The first step matters in
// that case, because viewWillDisappear() forgets the preview's path and a real return to the page
// has nothing to read again.
void RootWatchViewController::viewWillAppear()
{
    SuperViewController::viewWillAppear();
    // An item in its place is read again; a decrypted copy is removed below, and its pane emptied.
    if (m_temp.path && !m_paneFromScratch)
        setConectView(*m_temp.path, m_temp.title, m_temp.pathString, m_temp.isShowContent);
    // While work runs the list would show items half moved: the old one stays, with the window's
    // busy indicator, and the new one loads once the work has ended. Work still running a second
    // later is said in an alert.
    const quint64 showing = ++m_showing;
    m_reloadWhenIdle = BusyCount::isBusy();
    if (m_reloadWhenIdle) {
        // The alert appears if this is still the same showing, the load still waits and the page
        // is visible. Leaving and returning within the second raises m_showing by two, so the
        // earlier timer finds a different number and stays silent.
        QTimer::singleShot(kWorkingAlertDelayMs, this, [this, showing] {
            if (showing == m_showing && m_reloadWhenIdle && isVisible())
                UIUtil::dialogAlert(QStringLiteral("Working"), QString());
        });
        return;
    }
    // Reached when nothing is running, so a copy that running work might have to do with is left
    // alone until then.
    removeTemp();
    initData(true);
}

// Raising m_showing cancels a waiting alert, and clearing m_reloadWhenIdle stops the end of some
// work from loading a page that is no longer shown.
void RootWatchViewController::viewWillDisappear()
{
    SuperViewController::viewWillDisappear();
    ++m_showing;
    m_reloadWhenIdle = false;
    removeTemp();
    // removeTemp() empties the pane when it shows a decrypted copy. An item previewed from its own
    // place needs these two calls as well.
    deSetContentView();
    reloadContentDD(QUrl(), false);
}

// Runs at construction and again after a language change, so its steps replace texts, icons and
// styles instead of adding to them. A step added here must be repeatable too.
void RootWatchViewController::setView()
{
    QLabel* sortLabel = m_ui->sortTextField;
    sortLabel->setText(SettingInfo::valueOf(QStringLiteral("Sort By")));
    UIUtil::setTextAttribute(sortLabel, UIInfo::nsMyUI(QStringLiteral("hide_main_sortby_textfiled_font")),
                             Qt::AlignRight);
    setSortBy();
    setOutlineView(m_ui->detailTableView, kListGradient);
    setTableView(m_ui->detailContentTableView, kListGradient);
    m_ui->detailContentTableView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("File information")));

    HideBtn* add = m_ui->addBtn;
    add->setIcon(NamedImage::icon(QStringLiteral("Add-1")));
    add->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Add file or folder")));
    add->setToolTip(add->accessibleName());
    QLabel* tip = m_ui->dropTipTextField;
    tip->setText(SettingInfo::valueOf(QStringLiteral("Drag and drop here")));
    UIUtil::setTextAttribute(tip, UIInfo::nsMyUI(QStringLiteral("hide_main_sortby_textfiled_font")), Qt::AlignLeft);

    UIUtil::setBtnAttribute(m_ui->converBtn, SettingInfo::valueOf(QStringLiteral("Zovo")),
                            UIInfo::nsMyUI(QStringLiteral("hide_main_convert_btn_font")), false);
    m_ui->converBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 14px; }"));
    const QString converBorder = rgba(UIInfo::nsColor(QStringLiteral("hide_main_conver_btn_board_bg_color")));
    // The name ties the style rule to this one frame. A plain QFrame rule would also put the
    // border on frames inside it.
    m_ui->converView->setObjectName(QStringLiteral("converView"));
    m_ui->converView->setStyleSheet(
        QStringLiteral("QFrame#converView { border: 1px solid %1; border-radius: 5px; }").arg(converBorder));
    UIUtil::setBtnAttribute(m_ui->converPopupBtn, SettingInfo::valueOf(m_converDict.value(TitleTag)),
                            UIInfo::nsMyUI(QStringLiteral("hide_main_convert_btn_font")), false);
    m_ui->converPopupBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-left: 1px solid %1; padding: 0 24px 0 10px; }"
                       "%2")
            .arg(converBorder, kMenuIndicator));

    NewDestinationView* drop = m_ui->destinationView;
    setDestination(drop, this);
    drop->setCanOpenPanel(false);
    drop->mouseDownAction = [this] { mouseDownAction(); };
    // Reads the tip's text, so the tip must have been translated above.
    drop->setAccessibleName(tip->text());

    setHorizontalLine(m_ui->horizontalLIne, QStringLiteral("hide_main_horiline_board_color"));
    setHorizontalLine(m_ui->verticalLine, QStringLiteral("hide_main_horiline_board_color"));
    // setHorizontalLine() is used here for its colour. The height limits are lifted and the width
    // is fixed afterwards, so the line stands upright and stretches with the pane.
    m_ui->verticalLine->setMinimumHeight(0);
    m_ui->verticalLine->setMaximumHeight(QWIDGETSIZE_MAX);
    m_ui->verticalLine->setFixedWidth(1);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // A child widget does not paint its palette's window colour by itself, so the white set above
    // needs this to show.
    setAutoFillBackground(true);
}

// Translates both menus by tag. An action's text serves as its key on the first run alone; later
// it holds a translation, which would not be found in the string table, so the key comes from the
// dictionary.
void RootWatchViewController::setSortBy()
{
    const QFont font = UIUtil::fontOf(UIInfo::nsMyUI(kMenuFont));
    const auto retitle = [&font](QMenu* menu, QHash<int, QString>& keys) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const int tag = action->data().toInt();
            // The first run keeps the titles given at construction as the keys.
            if (!keys.contains(tag))
                keys.insert(tag, action->text());
            action->setText(SettingInfo::valueOf(keys.value(tag)));
            action->setFont(font);
        }
    };
    // m_sortDict filled here is also what sortByAction() passes to the model, so the sort does not
    // depend on the language shown.
    retitle(m_sortMenu, m_sortDict);
    retitle(m_converMenu, m_converDict);

    HideBtn* sort = m_ui->sortByBtn;
    sort->setFont(font);
    sort->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 5px; padding: 2px 24px 2px 12px; "
                                       "background: transparent; }%2")
                            .arg(rgba(UIInfo::nsColor(QStringLiteral("hide_main_sortby_btn_board_bg_color"))),
                                 kMenuIndicator));
    // Comes after the translation, since the button's title is taken from the checked action's
    // text.
    setSortTitle();
}

// Shows the current choice on the button: the name key with a descending direction gives the
// translated name, two spaces and a down arrow. Assistive technology gets a fixed name and hears
// the choice as the description.
void RootWatchViewController::setSortTitle()
{
    const QAction* key = m_sortKeys->checkedAction();
    const QAction* direction = m_sortDirections->checkedAction();
    QString title = key ? key->text() : QString();
    if (direction)
        title += direction->data().toInt() == AscendingTag ? QStringLiteral("  \u2191") : QStringLiteral("  \u2193");
    m_ui->sortByBtn->setText(title);
    m_ui->sortByBtn->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Sort By")));
    m_ui->sortByBtn->setAccessibleDescription(title);
}

// The model needs both a key and a direction, but a click chooses one of them. The other is read
// from the checked action of the other group: choosing the path while descending is checked sends
// the path key together with the descending key.
void RootWatchViewController::sortByAction(QAction* chosen)
{
    if (!chosen || chosen->isSeparator())
        return;
    const int tag = chosen->data().toInt();
    if (tag >= AscendingTag) {
        if (const QAction* key = m_sortKeys->checkedAction()) {
            m_detailDD->setSortBy(m_sortDict.value(key->data().toInt()));
            m_detailDD->setSortDirection(m_sortDict.value(tag));
        }
    } else if (const QAction* direction = m_sortDirections->checkedAction()) {
        m_detailDD->setSortBy(m_sortDict.value(tag));
        m_detailDD->setSortDirection(m_sortDict.value(direction->data().toInt()));
    }
    // A click in the menu has checked the action already; this makes a direct call end the same
    // way. It must precede setSortTitle(), which reads the checked actions.
    chosen->setChecked(true);
    setSortTitle();
    reloadData();
}

void RootWatchViewController::clickAction(const QModelIndex& index, int state)
{
    // A partly ticked box turns fully on when clicked. If the model does not accept the change,
    // the select-all button stays as it is.
    if (!m_detailDD->setData(index, state == StatePicture::Mixed ? StatePicture::On : state, CheckStateRole))
        return;
    const QList<std::shared_ptr<Zovo::DetailInfo>> shown = m_detailDD->filterCategories();
    const auto ticked = std::count_if(shown.begin(), shown.end(), [](const auto& info) { return info->check == 1; });
    // With three rows shown, no tick gives Off, two give Mixed and three give On. Zero is tested
    // first so that an empty list, where both counts are 0, gives Off and not On.
    const int all = ticked == 0 ? StatePicture::Off : (ticked == shown.size() ? StatePicture::On : StatePicture::Mixed);
    updateSelctAllTitle(all);
}

// Joins neighbouring ticked rows into ranges, so that the selection holds few pieces. Ticks on
// rows 0, 1 and 3 give the ranges 0 to 1 and 3 to 3.
void RootWatchViewController::selectTicked()
{
    QItemSelection ticked;
    const std::vector<ItemEntry*>& shown = m_detailDD->shownEntries();
    for (size_t first = 0; first < shown.size();) {
        if (shown[first]->info->check != 1) {
            ++first;
            continue;
        }
        size_t last = first;
        while (last + 1 < shown.size() && shown[last + 1]->info->check == 1)
            ++last;
        ticked.select(m_detailDD->index(int(first), 0), m_detailDD->index(int(last), 0));
        first = last + 1;
    }
    // One call replaces the old selection, so observers do not see a half-built one. With no ticks
    // the selection is empty and the call just clears.
    m_ui->detailTableView->selectionModel()->select(ticked, QItemSelectionModel::ClearAndSelect);
}

// The button's state at the time of the call is what gets applied to the rows. A sender that is
// not a HideBtn is ignored.
void RootWatchViewController::selectAllAction(QObject* sender)
{
    if (const auto* button = qobject_cast<const HideBtn*>(sender))
        updateSelectAll(button->state(), true);
}

void RootWatchViewController::updateSelectAll(int state, bool flag)
{
    // Any state but On unticks, so Mixed counts as off here.
    m_detailDD->setAllChecks(state == StatePicture::On ? 1 : 0);
    if (flag)
        reloadData();
    updateSelctAllTitle(state);
}

// The title names what can be done next: fully ticked offers to untick, while Off and Mixed both
// offer to select.
void RootWatchViewController::updateSelctAllTitle(int state)
{
    SelectAllBtn* button = m_ui->selectAllBtn;
    button->setTitles(SettingInfo::valueOf(state == StatePicture::On ? QStringLiteral("Unselect All")
                                                                     : QStringLiteral("Select All")));
    button->setState(state);
}

// open() returns at once, so the result arrives through accepted. The chooser deletes itself on
// closing, so the addresses are copied out first, and the queued call starts the work after the
// chooser's own signal handling has finished.
void RootWatchViewController::addAction()
{
    auto* chooser = new FileChooser(this, true, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        const QList<QUrl> urls = chooser->chosenUrls();
        QMetaObject::invokeMethod(this, [this, urls] { processURL(urls); }, Qt::QueuedConnection);
    });
    chooser->open();
}

void RootWatchViewController::processURL(const QList<QUrl>& urls)
{
    handleURL(urls);
}

// The busy test comes before the batch is built. Ticks are cleared only when there is something to
// do, so a refused or empty choice leaves them untouched. No listed entries are passed on, so no
// row is marked as in progress.
void RootWatchViewController::handleURL(const QList<QUrl>& urls)
{
    if (BusyCount::refuseIfBusy())
        return;
    QList<HideBatch::Item> batch = HideBatch::hideItems(m_hideTable, urls, m_currentCateogry);
    if (batch.isEmpty())
        return;
    untickAll();
    startBatch(std::move(batch), {});
}

void RootWatchViewController::recoverAction(const QModelIndex& index)
{
    ItemEntry* entry = m_detailDD->entry(index);
    // A switch on a row inside a folder, or on one whose batch is still running, is ignored.
    // startBatch() sets the marks that isProcessing() reads.
    if (!entry || entry->isChild() || m_detailDD->isProcessing(entry->info.get()))
        return;
    recoverAction(entry->info);
}

// Turns one entry's switch and reports through finishFun, if given. Refusals up to the batch's
// start are told at once, and the result of a started batch is told when it ends.
void RootWatchViewController::recoverAction(const std::shared_ptr<Zovo::DetailInfo>& row,
                                            const Zovo::HideService::Finish& finishFun)
{
    const auto tell = [&finishFun](bool ok, const QString& text) {
        if (finishFun)
            finishFun(ok, text);
    };
    // Only a top-level entry of this list has a switch, and its rows can be brought up to date.
    ItemEntry* entry = row ? m_detailDD->entry(m_detailDD->indexOf(row.get())) : nullptr;
    if (!entry || entry->isChild())
        return tell(false, QString());
    if (BusyCount::refuseIfBusy())
        return tell(false, SettingInfo::valueOf(QStringLiteral("Working")));
    // What is asked for is what the switch shows: off (or partly) turns on.
    const bool hide = entry->hiddenState() != 1;
    untickAll();
    // The wish was taken from the switch before this line, because the sync may change the entry's
    // state. Suppose the switch showed off and the item has been hidden elsewhere: the wish is to
    // hide, the synced state is already 1, and the call ends well without a batch.
    const bool listed = m_hideTable && entry->syncWith(m_hideTable->tableData(), hide);
    if (!listed || entry->hiddenState() == (hide ? 1 : 0)) {
        // Gone from the list or switched elsewhere already: the list shows how things are.
        initData(true);
        return tell(listed, QString());
    }
    startBatch({HideBatch::changeStatusItem(m_hideTable, entry->info, entry->shownName)}, {entry}, finishFun);
}

void RootWatchViewController::convertAction()
{
    if (!m_hideTable || BusyCount::refuseIfBusy())
        return;
    // The ticks decide the choice, so the entries are collected before untickAll() clears them.
    const std::vector<ItemEntry*> entries = entriesToChange(true, true);
    untickAll();
    changeEntries(entries);
}

void RootWatchViewController::converPopAction(QAction* chosen)
{
    if (!chosen || BusyCount::refuseIfBusy())
        return;
    switch (chosen->data().toInt()) {
    case HideAllTag: {
        // Ticks are not looked at here, but the choice still comes from the shown entries, so a
        // search filter narrows what gets hidden.
        const std::vector<ItemEntry*> entries = entriesToChange(true, false);
        untickAll();
        changeEntries(entries);
        break;
    }
    // The two commands differ in the wanted state alone, which is true for hiding and false for
    // unhiding.
    case HideSelectedTag:
    case UnhideSelectedTag: {
        const std::vector<ItemEntry*> entries = entriesToChange(chosen->data().toInt() == HideSelectedTag, true);
        untickAll();
        changeEntries(entries);
        break;
    }
    case RemoveTag:
        removeTicked();
        break;
    default:
        break;
    }
}

// Picks the shown entries that need a change, in the order shown. An entry missing from the table
// or already in the wanted state is left out; a folder still partly hidden is neither 0 nor 1, so
// it is chosen for hiding as well as for unhiding.
std::vector<ItemEntry*> RootWatchViewController::entriesToChange(bool hide, bool tickedOnly)
{
    std::vector<ItemEntry*> chosen;
    if (!m_hideTable)
        return chosen;
    // One copy of the rows serves the whole loop, so the entries are judged against the same state
    // of the table.
    const Zovo::HideTable::TableData rows = m_hideTable->tableData();
    for (ItemEntry* entry : m_detailDD->shownEntries()) {
        if (tickedOnly && entry->info->check != 1)
            continue;
        if (entry->syncWith(rows, hide) && entry->hiddenState() != (hide ? 1 : 0))
            chosen.push_back(entry);
    }
    return chosen;
}

// Clears the ticks without calling reloadData(), which could give the model new entries. The
// callers still hold pointers to the present ones and use them right afterwards.
void RootWatchViewController::untickAll()
{
    m_detailDD->setAllChecks(0);
    updateSelctAllTitle(StatePicture::Off);
}

void RootWatchViewController::changeEntries(const std::vector<ItemEntry*>& entries)
{
    // Nothing to change may mean that the list is out of date, so it is loaded again instead of
    // the click passing without effect.
    if (entries.empty()) {
        initData(true);
        return;
    }
    QList<HideBatch::Item> items;
    for (const ItemEntry* entry : entries)
        items.append(HideBatch::changeStatusItem(m_hideTable, entry->info, entry->shownName));
    startBatch(std::move(items), entries);
}

// Takes rows off the list after checking that they are not hidden. One hidden or partly hidden
// entry refuses the whole removal, so either the complete choice goes to the batch or none of it.
void RootWatchViewController::removeTicked()
{
    // Collected before untickAll(), since the ticks are the only record of the choice.
    std::vector<ItemEntry*> ticked;
    for (ItemEntry* entry : m_detailDD->shownEntries()) {
        if (entry->info->check == 1)
            ticked.push_back(entry);
    }
    untickAll();
    QList<std::shared_ptr<Zovo::DetailInfo>> shown;
    bool anyHidden = false;
    const Zovo::HideTable::TableData rows = m_hideTable ? m_hideTable->tableData() : Zovo::HideTable::TableData();
    for (ItemEntry* entry : ticked) {
        // Readied as for a hide: a folder entry whose files are all back then says shown, as the
        // removal needs; one with a hidden file is refused below.
        if (!entry->syncWith(rows, true))
            continue;
        if (entry->hiddenState() != 0)
            anyHidden = true;
        shown << entry->info;
    }
    if (anyHidden) {
        UIUtil::dialogAlert(QStringLiteral("Error"), QStringLiteral("Please unhide selected items"));
        initData(true);
        return;
    }
    if (shown.isEmpty()) {
        initData(true);
        return;
    }
    HideBatch::Item item;
    item.name = shown.size() == 1 ? ticked.front()->shownName : QString();
    // The rows go in a single batch item, so they are removed by one call and reported as one
    // result. The function keeps its own shared pointers to the table and rows, so they outlast a
    // reload of the page.
    item.start = [table = m_hideTable, shown](const QString&, const HideBatch::Progress&,
                                              const HideBatch::Finish& finish) {
        const Zovo::Result removed = Zovo::HideService::removeNoHideItem(table, shown);
        finish(removed.ok, removed.ok ? QString() : removed.message);
    };
    startBatch({item}, ticked);
}

// The common way into a batch for this page's list. It returns false if nothing was started, and
// true means that the end will be reported by batchEnded.
bool RootWatchViewController::startBatch(QList<HideBatch::Item> items, const std::vector<ItemEntry*>& entries,
                                         const Zovo::HideService::Finish& finishFun)
{
    if (ListProblem::refuse(m_hideTable))
        return false;
    // Work needs the password. Without one, a waiting caller is told first and then the lock is
    // asked for, so the caller has its answer before the page may be covered.
    if (Zovo::HideService::password().isEmpty()) {
        if (finishFun)
            finishFun(false, HideBatch::reasonText(Zovo::MessageKey::passwordEmpty));
        emit lockRequested();
        return false;
    }
    // The rows are marked before the batch starts, so a second click on a switch is already
    // ignored while the first is being handled.
    QSet<const Zovo::DetailInfo*> moving;
    for (const ItemEntry* entry : entries)
        moving.insert(entry->info.get());
    m_detailDD->setProcessing(std::move(moving));
    // The reload is begun first and runs on its own, while the outcome is told straight away. A
    // caller with finishFun gets the failure text instead of the alert, so it is not told twice.
    // The lock request and batchEnded come last.
    m_batch = HideBatch::start(this, std::move(items), [this, finishFun](const HideBatch::Report& report) {
        initData(true);
        // What changed is shown first; what failed is told over it.
        if (finishFun)
            finishFun(report.ok(), HideBatch::failureText(report));
        else if (!report.ok())
            UIUtil::dialogAlert(QStringLiteral("Fail"), HideBatch::failureText(report));
        if (report.locked)
            emit lockRequested();
        emit batchEnded(report);
    });
    m_progressView->follow(m_batch);
    return true;
}

void RootWatchViewController::deleteLabelFilesAction(const QString& label,
                                                     const std::shared_ptr<Zovo::HideTable>& table,
                                                     labelDeleteDelegate::AfterFinish afterFinish)
{
    // This batch goes past startBatch(): it marks no rows and starts no reload here, leaving what
    // follows to afterFinish. The alert carries the full failure text, while afterFinish gets the
    // first failure's message alone.
    const auto done = [this, afterFinish = std::move(afterFinish)](const HideBatch::Report& report) {
        if (report.ok()) {
            // The preview's copy may be of one of the items now back in their places.
            removeTemp();
        } else {
            UIUtil::dialogAlert(QStringLiteral("Error"), SettingInfo::valueOf(QStringLiteral("Delete Label Fail"))
                                                             + QStringLiteral("\n\n") + HideBatch::failureText(report));
        }
        if (afterFinish)
            afterFinish(report.ok(), report.ok() ? QString() : report.failures.front().message);
    };
    HideBatch::start(this, {HideBatch::deleteLabelFilesItem(table, label)}, done);
}

QString RootWatchViewController::documentPath()
{
    return SupportFolder::scratchPath();
}

void RootWatchViewController::watchClickAction(const std::shared_ptr<Zovo::DetailInfo>& row)
{
    // The previous preview ends before the new row is looked at. Even a click that leads to no
    // preview therefore leaves no decrypted copy behind and lets no earlier decryption fill the
    // pane.
    removeTemp();
    if (!row)
        return;
    // The list decrypted the path as it loaded; an entry from elsewhere is decrypted here.
    const ItemEntry* entry = m_detailDD->entry(m_detailDD->indexOf(row.get()));
    // An empty optional means that the path could not be decrypted. There is then no name to show,
    // so the message stands with blank lines.
    const std::optional<QString> origin
        = entry ? entry->shownPath : ItemEntry::shownPathOf(*row, Zovo::HideService::password());
    if (!origin) {
        showPreviewMessage(QString(), QString(), SettingInfo::valueOf(QStringLiteral("Cannot preview")));
        return;
    }
    const QString title = ItemEntry::lastComponent(*origin);
    const QUrl url = QUrl::fromLocalFile(Zovo::HideService::handleStringToString(*origin));
    // A file's state is read from its row, which the engine keeps up to date.
    const bool hidden = row->hideInfo && !row->isFolder ? row->hideInfo->state() : row->status;
    // There are four outcomes, tested in this order: a folder, whether hidden or not; a hidden
    // file, which must be decrypted first; a file found in its place, which is shown directly; and
    // a missing file, which gets the message.
    if (row->isFolder) {
        // A hidden folder is no longer where it came from: an empty preview.
        setConectView(url, title, *origin, !hidden);
    } else if (hidden) {
        prepareHidden(*row, title, *origin);
    } else if (QFileInfo::exists(url.toLocalFile())) {
        setConectView(url, title, *origin, true);
    } else {
        showPreviewMessage(title, *origin, SettingInfo::valueOf(QStringLiteral("Cannot preview")));
    }
}

// Starts the preview of a hidden file: the pane shows progress now, and previewReady() replaces it
// later. The row is read here and its text copied, so the background work does not hold the
// reference.
void RootWatchViewController::prepareHidden(const Zovo::DetailInfo& row, const QString& title, const QString& origin)
{
    const QString sealedText = row.hideInfo ? row.hideInfo->encryptPath() : row.encryptEncryptPath;
    const QString password = Zovo::HideService::password();
    // The ticket is the scratch folder's generation at the time of the click. Progress and result
    // are accepted only while it is still the expected one.
    const quint64 ticket = SupportFolder::scratchGeneration();
    // With no path yet, viewWillAppear() has nothing to read again. The pane counts as coming from
    // scratch before the copy exists, so removeTemp() clears the progress display as well.
    m_temp = {std::nullopt, title, origin, false};
    m_paneFromScratch = true;
    m_previewPending = true;
    m_previewTicket = ticket;
    setPreviewLines(title, origin);
    reloadContentDD(QUrl(), false);
    const QString preparing = SettingInfo::valueOf(QStringLiteral("Preparing preview"));
    MyQLPreviewView* view = previewView();
    view->showProgress(title, preparing, 0);

    // Progress may arrive after the preview has been given up, so the ticket is checked before the
    // view is touched. The view exists by now, since previewView() made it above.
    const auto shown = EngineBridge::onUiThread(this, [this, ticket, title, preparing](int percent) {
        if (m_previewPending && m_previewTicket == ticket)
            m_pView->showProgress(title, preparing, percent);
    });
    EngineBridge::run(
        this,
        [ticket, sealedText, origin, password, limit = m_previewSizeLimit, shown] {
            const std::optional<QString> sealed = Zovo::HideService::decryptString(sealedText, password);
            if (!sealed)
                return PreviewScratch::Outcome();
            int lastPercent = 0;
            return PreviewScratch::decrypt(ticket, Zovo::HideService::handleStringToString(*sealed), origin, password,
                                           limit, [&](qint64 done, qint64 total) {
                                               // Whole percent, rounded down: 50 of 200 bytes gives
                                               // 25. A total of zero gives 0 and avoids the
                                               // division.
                                               const int percent = total > 0 ? int(done * 100 / total) : 0;
                                               // The UI thread is told only when the whole number
                                               // changes. For 100000 bytes, 1000 and 1009 done are
                                               // both 1 percent, so the second sends nothing.
                                               if (std::exchange(lastPercent, percent) != percent)
                                                   shown(percent);
                                           });
        },
        [this, ticket](const PreviewScratch::Outcome& outcome) { previewReady(ticket, outcome); });
}

void RootWatchViewController::previewReady(quint64 ticket, const PreviewScratch::Outcome& outcome)
{
    if (!m_previewPending || ticket != m_previewTicket)
        return; // a newer click, a lock or the page going came first
    // Cleared first, so that progress still on its way cannot draw over the result.
    m_previewPending = false;
    // Both outcomes below overwrite m_temp, so the name and path are taken from a copy.
    const tempItem item = m_temp;
    // The copy may have been removed from elsewhere since it was made (a label's items restored).
    if (outcome.status == PreviewScratch::Status::Ready && SupportFolder::scratchGeneration() == ticket) {
        setConectView(QUrl::fromLocalFile(outcome.path), item.title, item.pathString, false);
    } else {
        // The pane now holds a message and no decrypted copy, so a later removeTemp() need not
        // empty it.
        m_paneFromScratch = false;
        showPreviewMessage(item.title, item.pathString,
                           outcome.status == PreviewScratch::Status::TooLarge
                               ? SettingInfo::valueOf(QStringLiteral("Too large to preview"))
                                     .arg(WatchDetailContentDD::sizeText(outcome.size),
                                          WatchDetailContentDD::sizeText(m_previewSizeLimit))
                               : SettingInfo::valueOf(QStringLiteral("Cannot preview")));
    }
    emit previewPrepared();
}

// Shows a message in place of an item. m_temp keeps the name and path but no address, so the
// page's next appearance does not try to open it, and the information table is emptied.
void RootWatchViewController::showPreviewMessage(const QString& title, const QString& pathString,
                                                 const QString& message)
{
    m_temp = {std::nullopt, title, pathString, false};
    setPreviewLines(title, pathString);
    reloadContentDD(QUrl(), false);
    previewView()->showInformation(title, message);
}

void RootWatchViewController::removeTemp()
{
    // The removal also ends a decryption under way: its copy is never kept.
    SupportFolder::removeScratch();
    // Forgetting the path and the pending mark makes a late result or progress report find nothing
    // waiting for it.
    m_temp.path.reset();
    m_previewPending = false;
    // An item shown from its own place stays in the pane. The flag is cleared as it is read, so a
    // second call finds nothing more to empty.
    if (std::exchange(m_paneFromScratch, false)) {
        deSetContentView();
        reloadContentDD(QUrl(), false);
    }
}

void RootWatchViewController::setConectView(const QUrl& path, const QString& title, const QString& pathString,
                                            bool isShowContent)
{
    // The arguments are kept so that viewWillAppear() can repeat this call and read a changed item
    // again.
    m_temp = {path, title, pathString, isShowContent};
    // The scratch copy's own name is made up: the item's name goes with it.
    previewView()->setPreviewItem(QVQuickLookItem(path, title));
    setPreviewLines(title, pathString);
    reloadContentDD(path, isShowContent);
}

// Empties the name, path and preview, but not the information table, which callers clear through
// reloadContentDD().
void RootWatchViewController::deSetContentView()
{
    for (QLabel* line : {m_ui->rightCustomTitleTextField, m_ui->rightCustomPathTextField}) {
        // The stored text must go along with the visible one. Otherwise the next resize would let
        // fitLine() write the old name back.
        line->setProperty(kShownText, QString());
        line->clear();
        line->setToolTip(QString());
        line->setAccessibleName(QString());
    }
    // The view is made at the first preview, so there may be none to clear yet.
    if (m_pView) {
        m_pView->clear();
        m_pView->hide();
    }
}

// The model is made at the first call and then reused. Callers pass an empty address to clear the
// table.
void RootWatchViewController::reloadContentDD(const QUrl& url, bool isShowContent)
{
    if (!m_contentDD) {
        m_contentDD = new WatchDetailContentDD(QUrl::fromLocalFile(QString()), this);
        m_ui->detailContentTableView->setModel(m_contentDD);
    }
    m_contentDD->reloadData(url, isShowContent);
}

// Makes the view at first use and shows it each time, because deSetContentView() hides it. Code
// that must not bring the pane back uses m_pView directly.
MyQLPreviewView* RootWatchViewController::previewView()
{
    if (!m_pView) {
        m_pView = new MyQLPreviewView(m_ui->quickLookContentView);
        m_pView->setShowsName(false); // the name line says it
        m_ui->quickLookContentView->layout()->addWidget(m_pView);
    }
    m_pView->show();
    return m_pView;
}

// Fills both lines, with the full text as tooltip and accessible name, so shortening loses nothing
// for the user. The font is set before fitLine(), which measures with the label's font.
void RootWatchViewController::setPreviewLines(const QString& title, const QString& pathString)
{
    const auto set = [](QLabel* line, const QString& full, const QString& shown, const char* font) {
        line->setProperty(kShownText, shown);
        line->setToolTip(full);
        line->setAccessibleName(full);
        UIUtil::setTextAttribute(line, UIInfo::nsMyUI(QString::fromLatin1(font)), Qt::AlignHCenter);
        fitLine(line);
    };
    set(m_ui->rightCustomTitleTextField, title, abbreviated(title, 30, 20, 10), "hide_main_content_view_title_font");
    set(m_ui->rightCustomPathTextField, pathString, abbreviated(pathString, 60, 40, 20),
        "hide_main_content_view_path_font");
}

bool RootWatchViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The label already has its new width when this event arrives. The event is then passed on, so
    // the label still handles its own resize.
    if (event->type() == QEvent::Resize
        && (watched == m_ui->rightCustomTitleTextField || watched == m_ui->rightCustomPathTextField))
        fitLine(static_cast<QLabel*>(watched));
    return SuperViewController::eventFilter(watched, event);
}

// Keeps the beginning and end of a long text. With 30, 20 and 10, a text of 30 characters stays
// whole, while one of 40 becomes its first 20, three dots and its last 10. Counting graphemes
// keeps an accented letter or emoji from being split.
QString RootWatchViewController::abbreviated(const QString& text, int whole, int head, int tail)
{
    if (Graphemes::count(text) <= whole)
        return text;
    return Graphemes::left(text, head) + QStringLiteral("...") + Graphemes::right(text, tail);
}

// These give out the form's own widgets. They belong to the page, so a caller must not delete them
// or keep the pointers after the page is gone.
OutlineView* RootWatchViewController::detailTableView() const { return m_ui->detailTableView; }
SelectAllBtn* RootWatchViewController::selectAllBtn() const { return m_ui->selectAllBtn; }
HideBtn* RootWatchViewController::sortByBtn() const { return m_ui->sortByBtn; }
ConvertBtn* RootWatchViewController::converBtn() const { return m_ui->converBtn; }
HideBtn* RootWatchViewController::converPopupBtn() const { return m_ui->converPopupBtn; }
NewDestinationView* RootWatchViewController::destinationView() const { return m_ui->destinationView; }
HideBtn* RootWatchViewController::addBtn() const { return m_ui->addBtn; }
QLabel* RootWatchViewController::sortTextField() const { return m_ui->sortTextField; }
QWidget* RootWatchViewController::quickLookContentView() const { return m_ui->quickLookContentView; }
QLabel* RootWatchViewController::rightCustomTitleTextField() const { return m_ui->rightCustomTitleTextField; }
QLabel* RootWatchViewController::rightCustomPathTextField() const { return m_ui->rightCustomPathTextField; }
QTableView* RootWatchViewController::detailContentTableView() const { return m_ui->detailContentTableView; }
