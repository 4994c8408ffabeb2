// Shows every control of the screen toolkit in each of its states in one window, to judge the
// look by eye. Not a test: run it by hand, e.g.
//   scripts/session build/tests/ControlsSample sample.png    (renders the window into a PNG)
//   build/tests/ControlsSample                                (stays open, for a screenshot)
#include "Controller/PasswordFieldPair.h"
#include "Controller/SuperViewController.h"
#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/AddBtnCell.h"
#include "View/CategoryCellView.h"
#include "View/CheckBtn.h"
#include "View/ConvertBtn.h"
#include "View/ConvertCellBtn.h"
#include "View/CoverPopUp.h"
#include "View/CoverPopUpCell.h"
#include "View/DestinationView.h"
#include "View/DetailDetailCellView.h"
#include "View/HideBtn.h"
#include "View/InvisibleScroller.h"
#include "View/LeftCategoryTableView.h"
#include "View/ListRole.h"
#include "View/NewDestinationView.h"
#include "View/OutlineView.h"
#include "View/PopUpCell.h"
#include "View/SecureVerticallyCenteredTextFieldCell.h"
#include "View/SelectAllBtn.h"
#include "View/StatusCellView.h"
#include "View/SwitchBtn.h"
#include "View/TestPopUpCell.h"
#include "View/UnlockBtn.h"
#include "View/UnlockBtnCell.h"
#include "View/VerticallyCenteredTextFieldCell.h"
#include "View/WatchDetailContentCellView.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QFileIconProvider>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Goes through the same lookup as the toolkit, so these words can follow the chosen language.
// Strings written here as QStringLiteral are the sample's own and read the same in each language.
// The lookup happens once, when a widget is built, so main sets the language before it builds
// anything.
QString text(const char* key)
{
    return SettingInfo::valueOf(QString::fromUtf8(key));
}

// The label is returned without a parent; the layout it is added to has to give it one. The style
// sheet sets the colour alone, so the 8 point font set before it stays in force.
QLabel* caption(const QString& words)
{
    auto* label = new QLabel(words);
    QFont small = label->font();
    small.setPointSize(8);
    label->setFont(small);
    label->setStyleSheet(QStringLiteral("color: #6b7280;"));
    return label;
}

// Paints through the palette rather than a style sheet, which would also reach the child controls
// and could change the look being judged. A child widget does not paint its Window colour by
// itself, so without setAutoFillBackground the new colour would not show.
void fill(QWidget* widget, const char* colorKey)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(QString::fromUtf8(colorKey)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// One labelled cell of a grid of controls.
void put(QGridLayout* grid, int row, int column, QWidget* control, const QString& what)
{
    // The cell has no widget of its own yet. Adding it to the grid at the end hands control and
    // caption to the widget the grid is installed on, which then owns them. AlignLeft keeps a
    // control at its own width instead of letting it stretch to the widest caption in its column.
    auto* cell = new QVBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(control, 0, Qt::AlignLeft);
    cell->addWidget(caption(what));
    grid->addLayout(cell, row, column);
}

// Builds one password row for each of two flags, then the line, the search field and the tall
// field below them. The array must hold at least two values, as the loop reads flags[0] and
// flags[1]. With main's values the first row is captioned as hidden characters and the second as
// shown characters.
QWidget* passcodes(bool* flags)
{
    auto* box = new QGroupBox(QStringLiteral("Password pairs, tip, line"));
    fill(box, "hide_set_view_color");
    auto* layout = new QVBoxLayout(box);
    auto* tip = new QLabel;
    SuperViewController::setTip(tip, text("Enter the password to unlock Tolvex."));
    layout->addWidget(tip);
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        auto* stack = new QWidget;
        // The two fields lie on top of each other with no layout between them, so that the pair
        // can show one in the place of the other. Their geometry is copied from the rectangle
        // once, which means the size has to be fixed before they are placed, and later changes to
        // it would not reach them.
        stack->setFixedSize(240, 34);
        auto* plain = new VerticallyCenteredTextFieldCell(stack);
        auto* secure = new SecureVerticallyCenteredTextFieldCell(stack);
        plain->setGeometry(stack->rect());
        secure->setGeometry(stack->rect());
        auto* show = new HideBtn;
        show->setFlat(true);
        show->setIconSize(QSize(20, 20));
        auto* pair = new PasswordFieldPair(plain, secure, show, flags[i], box);
        pair->setAccessibleName(text("Please enter the password."));
        pair->setUp();
        // The sample text goes in after setUp(), into whichever field the pair then reports as
        // visible, so the same line serves both rows.
        pair->visibleField()->setText(QStringLiteral("correct horse"));
        row->addWidget(stack);
        row->addWidget(show);
        // The caption is chosen from the flag once, while the row is built. It describes the
        // starting state and does not change when the button beside it is pressed.
        row->addWidget(caption(flags[i] ? QStringLiteral("hidden characters") : QStringLiteral("shown characters")));
        row->addStretch();
        layout->addLayout(row);
    }
    auto* line = new QFrame;
    SuperViewController::setHorizontalLine(line, QStringLiteral("hide_main_horiline_board_color"));
    layout->addWidget(line);
    auto* search = new QLineEdit;
    search->setFixedSize(200, 26);
    SuperViewController::setSearchTitle(search);
    layout->addWidget(search);
    // At 48 pixels this field is much taller than one line of text, which makes it easy to see
    // whether the text sits in the middle. The 34 pixel fields above would hide a small offset.
    auto* tall = new VerticallyCenteredTextFieldCell;
    tall->setFixedSize(240, 48);
    tall->setText(QStringLiteral("centred in a tall field"));
    layout->addWidget(tall);
    return box;
}

// Lays the controls out with one kind to a row: check boxes in row 0, switches in row 1,
// select-all buttons in row 2, buttons with cells in row 3 and pop-ups in row 4. In the first
// three rows the column stands for the state.
QWidget* buttons()
{
    auto* box = new QGroupBox(QStringLiteral("Buttons"));
    fill(box, "hide_main_view_color");
    auto* grid = new QGridLayout(box);
    // The numbers are the ones setState() takes: 1 for on, 0 for off and -1 for mixed. Their order
    // here is also the order of the columns.
    const std::pair<int, const char*> states[] = {{1, "on"}, {0, "off"}, {-1, "mixed"}};
    int column = 0;
    for (const auto& [state, name] : states) {
        auto* check = new CheckBtn;
        check->setState(state);
        put(grid, 0, column, check, QStringLiteral("check %1").arg(QLatin1String(name)));
        auto* switcher = new SwitchBtn;
        switcher->setState(state);
        put(grid, 1, column, switcher, QStringLiteral("switch %1").arg(QLatin1String(name)));
        auto* all = new SelectAllBtn;
        all->setBackgroundColor(UIInfo::nsColor(QStringLiteral("hide_main_selectall_bg_color")));
        // Only the fully selected state offers to unselect. Both 0 and -1 get "Select All", so the
        // mixed button reads like the one that is off and differs by its picture alone.
        all->setTitles(text(state == 1 ? "Unselect All" : "Select All"));
        all->setState(state);
        put(grid, 2, column, all, QStringLiteral("select all %1").arg(QLatin1String(name)));
        ++column;
    }
    // The loop has moved column from 0 to 3 by now, so the two disabled controls land in the
    // fourth column, right after on, off and mixed. A state added to the array pushes them along
    // without further changes.
    auto* disabled = new CheckBtn;
    disabled->setState(1);
    disabled->setEnabled(false);
    put(grid, 0, column, disabled, QStringLiteral("check disabled"));
    auto* disabledSwitch = new SwitchBtn;
    disabledSwitch->setState(1);
    disabledSwitch->setEnabled(false);
    put(grid, 1, column, disabledSwitch, QStringLiteral("switch disabled"));

    for (const bool hovered : {false, true}) {
        auto* lock = new UnlockBtn;
        lock->setCornerRadius(5);
        lock->setIcon(NamedImage::icon(QStringLiteral("Status")));
        // The cell is tied to the button only through its constructor argument, and no pointer to
        // it is kept here. The same pattern is used for the convert, add and pop-up cells below.
        new UnlockBtnCell(lock);
        UIUtil::setBtnAttribute(lock, text("Tolvex"), UIInfo::nsMyUI(QStringLiteral("hide_main_unlock_btn_font")), false);
        lock->setFixedSize(120, 30);
        if (hovered) {
            // The hovered look has to appear in a picture taken with no mouse around, so the enter
            // event is made by hand. sendEvent delivers it before returning, and as no leave event
            // follows, the button is still filled when the window is drawn. The three points are
            // the local, window and global positions.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(lock, &enter);
        }
        put(grid, 3, hovered ? 1 : 0, lock, hovered ? QStringLiteral("lock, hovered") : QStringLiteral("lock"));
    }
    auto* convert = new ConvertBtn;
    new ConvertCellBtn(convert);
    UIUtil::setBtnAttribute(convert, text("Zovo"), UIInfo::nsMyUI(QStringLiteral("hide_main_convert_btn_font")), false);
    convert->setFixedHeight(30);
    put(grid, 3, 2, convert, QStringLiteral("hide (convert cell)"));
    auto* add = new HideBtn(text("Add file or folder"));
    add->setIcon(NamedImage::icon(QStringLiteral("Add-1")));
    new AddBtnCell(add);
    put(grid, 3, 3, add, QStringLiteral("hide button, add cell"));

    // The number picks the cell class and is also the column in row 4, so the values must stay
    // distinct and start at 0 to keep the pop-ups side by side.
    const std::tuple<const char*, int> popups[] = {{"cover", 0}, {"pop-up", 1}, {"test pop-up", 2}};
    for (const auto& [name, kind] : popups) {
        auto* popup = new CoverPopUp;
        // Only the cover cell moves an image; the others are for pop-ups of titles alone.
        if (kind == 0)
            popup->addItem(NamedImage::icon(QStringLiteral("Folder")), text("Date Added"));
        else
            popup->addItem(text("Date Added"));
        popup->addItem(text("Name"));
        popup->setFixedWidth(150);
        if (kind == 0)
            new CoverPopUpCell(popup);
        else if (kind == 1)
            new PopUpCell(popup);
        else
            new TestPopUpCell(popup);
        put(grid, 4, kind, popup, QString::fromUtf8(name));
    }
    return box;
}

// Shows the same drop target at rest and while a drag is over it, followed by the view for adding
// items. The caller keeps ownership of the drag data, which has to be alive while the event that
// points to it is delivered.
QWidget* dropTargets(QMimeData* drag)
{
    auto* box = new QGroupBox(QStringLiteral("Drop targets"));
    fill(box, "hide_main_view_color");
    auto* layout = new QHBoxLayout(box);
    for (const bool receiving : {false, true}) {
        auto* target = new DestinationView;
        target->setFixedSize(170, 90);
        SuperViewController::setDestination(target, nullptr);
        auto* inside = new QVBoxLayout(target);
        auto* hint = new QLabel(text("Drag and drop here"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        inside->addWidget(hint);
        layout->addWidget(target);
        if (receiving) {
            // Stands in for a file being dragged over the view. No leave or drop event is sent
            // afterwards, so the second target keeps its receiving look for as long as the window
            // is open.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
        }
    }
    auto* item = new NewDestinationView;
    item->setCanOpenPanel(false);
    item->setFixedSize(170, 90);
    auto* inside = new QVBoxLayout(item);
    auto* hint = new QLabel(QStringLiteral("double click: add"));
    hint->setAlignment(Qt::AlignCenter);
    inside->addWidget(hint);
    layout->addWidget(item);
    return box;
}

// Makes one row for the item and status lists. An empty QVariant means that the row has no value
// for that role, which differs from 0, a real state meaning off. For example, plan.txt is built
// with {} for check, switch and path. The item belongs to nobody until it is appended to a model
// or a parent item.
QStandardItem* itemRow(const QString& name, QVariant check, QVariant switcher, QVariant reveal, const QIcon& icon)
{
    auto* item = new QStandardItem(name);
    item->setData(check, CheckStateRole);
    item->setData(switcher, SwitchStateRole);
    item->setData(reveal, RevealPathRole);
    item->setData(icon, Qt::DecorationRole);
    item->setData(QBrush(Qt::white), Qt::BackgroundRole);
    item->setToolTip(name);
    item->setEditable(false);
    return item;
}

// Fills four views from small models made on the spot. A Qt view does not take ownership of its
// model, so the models are children of owner and live as long as it does. The delegates are built
// with their view as argument for a similar reason: setItemDelegate does not take ownership
// either.
QWidget* lists(QObject* owner)
{
    auto* box = new QGroupBox(QStringLiteral("Lists"));
    fill(box, "hide_main_view_color");
    auto* layout = new QHBoxLayout(box);
    const QFileIconProvider icons;
    const QIcon fileIcon = icons.icon(QFileIconProvider::File);
    const QIcon folderIcon = NamedImage::icon(QStringLiteral("NSFolder"));

    auto* categories = new QStandardItemModel(owner);
    // Each row holds a title, an image name, a theme font key and whether the title can be edited.
    // Row 0 carries the font for a selected title and is made the current row further down, so
    // both have to change together if another row is to look selected. Only Trips, the user's
    // folder, can be renamed.
    const std::tuple<QString, QString, const char*, bool> rows[] = {
        {text("All Files"), QStringLiteral("cAll Files"), "hide_main_category_select_title_font", false},
        {text("Documents"), QStringLiteral("Documents"), "hide_main_category_unselect_title_font", false},
        {text("Media"), QStringLiteral("Media"), "hide_main_category_unselect_title_font", false},
        {text("Other"), QStringLiteral("Other"), "hide_main_category_unselect_title_font", false},
        {QStringLiteral("Trips"), QStringLiteral("Folder"), "hide_main_category_unselect_title_font", true},
        {text("Add Folder"), QStringLiteral("Add-folder"), "hide_main_category_unselect_title_font", false},
    };
    for (const auto& [title, image, font, editable] : rows) {
        auto* item = new QStandardItem(title);
        item->setData(image, ImageNameRole);
        item->setData(QString::fromUtf8(font), ThemeFontRole);
        item->setEditable(editable);
        categories->appendRow(item);
    }
    // Row 5 is Add Folder, the last of the six rows above. item() returns null for a row that does
    // not exist, so this index has to be adjusted whenever a row is added, moved or removed.
    categories->item(5)->setData(UIInfo::nsColor(QStringLiteral("hide_main_add_folder_button_color")),
                                 Qt::ForegroundRole);
    auto* categoryList = new LeftCategoryTableView;
    auto* categoryCells = new CategoryCellView(categoryList);
    categoryCells->rowView.tableSelectColor = UIInfo::nsColor(QStringLiteral("hide_main_left_tableview_color"));
    categoryList->setItemDelegate(categoryCells);
    categoryList->setModel(categories);
    // The count is read from the model, so this has to come after the rows are appended; here it
    // gives 6.
    categoryList->setMaxRow(categories->rowCount());
    categoryList->setVerticalScrollBar(new InvisibleScroller);
    SuperViewController::setTableView(categoryList, QStringLiteral("hide_main_left_table_gradual"));
    categoryList->setFixedSize(190, 200);
    // An index is only usable in a view that already shows its model, which is why this follows
    // setModel().
    categoryList->setCurrentIndex(categories->index(0, 0));
    auto* menu = new QMenu(categoryList);
    menu->addAction(text("Rename Folder"));
    categoryList->setMenu(menu);
    auto* categoryColumn = new QVBoxLayout;
    categoryColumn->addWidget(categoryList);
    categoryColumn->addWidget(caption(QStringLiteral("categories: selected, framed (Media)")));
    layout->addLayout(categoryColumn);
    // Frames a row as a right click on it would, without leaving its menu open.
    QTimer::singleShot(0, categoryList, [categoryList, categories, menu] {
        const QPoint at = categoryList->visualRect(categories->index(2, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, categoryList->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(categoryList->viewport(), &event);
        menu->hide();
    });

    auto* items = new QStandardItemModel(owner);
    items->appendRow(itemRow(QStringLiteral("report-2024-final-version-sig.1..2024-06.pdf"), 1, 1, {}, fileIcon));
    items->appendRow(itemRow(QStringLiteral("holiday.png"), 0, 0, QStringLiteral("/home/u/holiday.png"), fileIcon));
    // This is top-level row 2, after the two files, and the expand() call below relies on that
    // position. Its check state is -1 so that a folder can be seen mixed, and its two children are
    // what the open folder shows.
    QStandardItem* folder = itemRow(QStringLiteral("Projects"), -1, 1, {}, folderIcon);
    folder->appendRow(itemRow(QStringLiteral("plan.txt"), {}, {}, {}, fileIcon));
    folder->appendRow(itemRow(QStringLiteral("notes.md"), {}, {}, QStringLiteral("/home/u/Projects/notes.md"), fileIcon));
    items->appendRow(folder);
    // With the three rows above this makes 43 at the top level, far more than fit into a height of
    // 260 pixels, so the list has something to scroll.
    for (int i = 0; i < 40; ++i)
        items->appendRow(itemRow(QStringLiteral("file %1.txt").arg(i), 0, 1, {}, fileIcon));
    auto* itemList = new OutlineView;
    itemList->setItemDelegate(new DetailDetailCellView(itemList));
    itemList->setModel(items);
    itemList->expand(items->index(2, 0));
    SuperViewController::setOutlineView(itemList, QStringLiteral("hide_main_right_outline_gradual"));
    itemList->setFixedSize(380, 260);
    auto* itemColumn = new QVBoxLayout;
    itemColumn->addWidget(itemList);
    itemColumn->addWidget(caption(QStringLiteral("item rows: hidden, shown, folder mixed and open")));
    layout->addLayout(itemColumn);

    auto* status = new QStandardItemModel(owner);
    // The name is already shortened in the data, so what is seen here is not the view's own way of
    // cutting long names. Both rows leave the check state empty and differ in the switch: 1 is
    // captioned as hidden, 0 as shown.
    status->appendRow(itemRow(QStringLiteral("report-2024-fi..."), {}, 1, {}, fileIcon));
    status->appendRow(itemRow(QStringLiteral("holiday.png"), {}, 0, QStringLiteral("/home/u/holiday.png"), fileIcon));
    auto* statusList = new OutlineView;
    statusList->setItemDelegate(new StatusCellView(statusList));
    statusList->setModel(status);
    SuperViewController::setOutlineView(statusList, QStringLiteral("hide_pop_main_outline_gradual"));
    statusList->setFixedSize(300, 90);

    auto* information = new QStandardItemModel(owner);
    const std::pair<const char*, QString> facts[] = {
        {"Access Timer", QStringLiteral("2024-06-01 09:30:00")},
        {"Modify Timer", QStringLiteral("2024-05-30 17:02:11")},
        {"Size", QStringLiteral("1.2 MB")},
        {"Tag", QStringLiteral("Work")},
    };
    // The titles are keys that go through text(), while the values are shown exactly as written,
    // so only the left-hand words can change with the language.
    for (const auto& [title, value] : facts) {
        auto* item = new QStandardItem(text(title));
        item->setData(value, DescriptionRole);
        information->appendRow(item);
    }
    auto* informationList = new QListView;
    informationList->setItemDelegate(new WatchDetailContentCellView(informationList));
    informationList->setModel(information);
    SuperViewController::setTableView(informationList, QStringLiteral("hide_main_right_outline_gradual"));
    informationList->setFixedSize(300, 90);

    auto* right = new QVBoxLayout;
    right->addWidget(statusList);
    right->addWidget(caption(QStringLiteral("popover rows: hidden, shown")));
    right->addWidget(informationList);
    right->addWidget(caption(QStringLiteral("file information")));
    layout->addLayout(right);
    return box;
}

} // namespace

// The first argument is the picture to write and the second the language, "en" if left out. A
// first argument of "-" writes no picture, so "- de" keeps the window open in another language.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    // Points the settings at a file in a temporary directory, which is deleted when main returns.
    // It comes before the language is set and before any widget is built, so that they already
    // work with the scratch file.
    Zovo::UserDefaults::useFile(scratch.filePath(QStringLiteral("defaults.ini")));
    SwitchLanguageUtil::setUserLanguage(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en"));

    // The flags and the drag data are declared before the window. Locals are destroyed in reverse
    // order, so both are still there while the window and its children are being torn down.
    bool flags[2] = {true, false};
    QMimeData drag;
    drag.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/a.txt"))});

    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls sample"));
    fill(&window, "hide_main_view_color");
    auto* grid = new QGridLayout(&window);
    grid->addWidget(passcodes(flags), 0, 0);
    grid->addWidget(buttons(), 0, 1);
    grid->addWidget(dropTargets(&drag), 1, 0, 1, 2);
    grid->addWidget(lists(&window), 2, 0, 1, 2);
    window.show();

    if (argc > 1 && QString::fromLocal8Bit(argv[1]) != QLatin1String("-")) {
        const QString output = QString::fromLocal8Bit(argv[1]);
        // The wait of 300 ms gives the window time to be laid out and drawn, and lets the
        // zero-delay right click on the category list happen first. The path is copied because it
        // goes out of scope before the timer fires, while the window lives until exec() returns.
        // The exit code is 0 if the picture was saved and 1 if not.
        QTimer::singleShot(300, &app, [&window, output] {
            QCoreApplication::exit(window.grab().save(output) ? 0 : 1);
        });
    }
    return app.exec();
}
