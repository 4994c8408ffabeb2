// A small window with one of each kind of control the real screens use, for proving the
// end-to-end driver: named fields and buttons, a check box, one button left unnamed on purpose
// (the naming check must report it), a painted list whose rows carry a switch, a drop area, a
// non-native file chooser, a modal alert, a menu bar, and a tray icon with a context menu and a
// popover.
// Usage: ProbeApp

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A URL that is not a local file gives an empty string, which keeps its place in the list and
// later shows as a blank line.
QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.toLocalFile();
    return paths;
}

// Shows the paths of the files dropped on it, one per line.
class DropArea : public QLabel {
public:
    DropArea()
    {
        // Without this Qt sends the widget no drag or drop events.
        setAcceptDrops(true);
        setAccessibleName(QStringLiteral("Drop files here"));
        setText(QStringLiteral("Drop files here"));
        setMinimumHeight(48);
        setFrameShape(QFrame::Box);
        setAlignment(Qt::AlignCenter);
    }
    // Not owned. It must be set before the first drop, because dropEvent() writes to it without a
    // check; main() does so as soon as both widgets exist.
    QLabel* result = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // A drag without URLs is left unaccepted, and the widget then gets no drop from it.
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        result->setText(localPaths(event->mimeData()->urls()).join(QLatin1Char('\n')));
        event->acceptProposedAction();
    }
};

// Rows as the real lists draw them: a title and a switch on the right, painted, not widgets.
// The switch's state is also the item's check state so assistive technology can read it.
class SwitchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Shared by paint() and editorEvent(), so the area that reacts to a click is the one painted.
    // For a row covering x 0 to 299 and y 0 to 29 the switch covers x 255 to 290 and y 5 to 22.
    static QRect switchRect(const QRect& row) { return { row.right() - 44, row.center().y() - 9, 36, 18 }; }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base class sets this flag for items that have a check state. Clearing it removes the
        // ordinary check box from the drawing while the state stays in the model for assistive
        // technology.
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The folder row is not checkable, so it gets its title and no switch.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QRect knobTrack = switchRect(option.rect);
        // The painter is shared with the rows drawn next, so pen, brush and render hint must be
        // put back.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(on ? QColor(52, 120, 246) : QColor(180, 180, 180));
        painter->drawRoundedRect(knobTrack, 9, 9);
        painter->setBrush(Qt::white);
        // The knob is 14 wide. In a track from x 255 to 290 it starts at 274 when on and at 257
        // when off.
        painter->drawEllipse(on ? knobTrack.right() - 16 : knobTrack.left() + 2, knobTrack.top() + 2, 14, 14);
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // Acts on release, not on press. Returning false leaves other events to the view. The base
        // version is not called, so its own toggling by the check box area or the Space key does
        // not happen.
        if (event->type() != QEvent::MouseButtonRelease || !(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        // The cast relies on the type check above. The position and the option's rectangle are
        // both in viewport coordinates.
        if (!switchRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The model reports the change through itemChanged, which main() uses to update the
        // "Switched" label.
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

void notify(const QString& summary)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // Order and types have to match the Notify signature: application, id to replace (0 for a new
    // one, unsigned), icon, summary, body, actions, hints, and a timeout of 5000 ms.
    call << QStringLiteral("ProbeApp") << 0u << QString() << summary << QString() << QStringList()
         << QVariantMap() << 5000;
    // Waits for the reply but ignores it, so without a notification service the program simply
    // goes on.
    QDBusConnection::sessionBus().call(call);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ProbeApp"));
    // Closing the window leaves the tray icon running. The program ends through one of the two
    // Quit actions.
    QApplication::setQuitOnLastWindowClosed(false);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Probe"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);

    auto* name = new QLineEdit(central);
    name->setAccessibleName(QStringLiteral("Name"));
    name->setPlaceholderText(QStringLiteral("Your name"));
    auto* secret = new QLineEdit(central);
    secret->setAccessibleName(QStringLiteral("Passcode"));
    secret->setEchoMode(QLineEdit::Password);
    auto* greet = new QPushButton(QStringLiteral("Greet"), central);
    auto* greeting = new QLabel(QStringLiteral("Nobody greeted yet"), central);
    // The result labels get a description rather than a name: their accessible name stays the text
    // shown, so a driver can find a label by its description and read the result from its name.
    greeting->setAccessibleDescription(QStringLiteral("Greeting"));
    auto* remember = new QCheckBox(QStringLiteral("Remember me"), central);
    // Has an icon and neither text nor accessible name, so there is nothing to derive a name from.
    auto* unnamed = new QPushButton(central);
    unnamed->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    auto* choose = new QPushButton(QStringLiteral("Choose files…"), central);
    auto* chosen = new QLabel(central);
    chosen->setAccessibleDescription(QStringLiteral("Chosen"));
    auto* drop = new DropArea;
    auto* dropped = new QLabel(central);
    dropped->setAccessibleDescription(QStringLiteral("Dropped"));
    drop->result = dropped;

    auto* model = new QStandardItemModel(&window);
    auto* folder = new QStandardItem(QStringLiteral("Documents"));
    // Differs from the painted "Documents", so a driver reading the accessible text finds this row
    // under the longer name.
    folder->setData(QStringLiteral("Documents, 2 files"), Qt::AccessibleTextRole);
    folder->setData(QStringLiteral("Folder"), Qt::AccessibleDescriptionRole);
    for (const char* title : { "report.txt", "photo.png" }) {
        auto* row = new QStandardItem(QString::fromUtf8(title));
        // Sets the flag by which SwitchDelegate decides whether to draw a switch and react to
        // clicks.
        row->setCheckable(true);
        row->setCheckState(Qt::Checked);
        folder->appendRow(row);
    }
    model->appendRow(folder);
    auto* list = new QTreeView(central);
    list->setAccessibleName(QStringLiteral("Items"));
    list->setHeaderHidden(true);
    list->setModel(model);
    // The view does not take ownership of a delegate; passing the list as parent gets it deleted.
    list->setItemDelegate(new SwitchDelegate(list));
    // Called once the model is attached, since it expands the rows that exist at that moment.
    list->expandAll();
    auto* switched = new QLabel(central);
    switched->setAccessibleDescription(QStringLiteral("Switched"));
    // Connected after the rows have been filled in, so their initial check states do not write to
    // the label.
    QObject::connect(model, &QStandardItemModel::itemChanged, switched, [switched](QStandardItem* item) {
        switched->setText(item->text() + (item->checkState() == Qt::Checked ? QStringLiteral(" on") : QStringLiteral(" off")));
    });

    // Adding to the layout also gives DropArea, created without a parent, the central widget as
    // its parent. The order here is the order on screen.
    for (QWidget* w : std::initializer_list<QWidget*> { name, secret, greet, greeting, remember, unnamed, choose,
             chosen, drop, dropped, list, switched })
        layout->addWidget(w);
    window.setCentralWidget(central);

    QObject::connect(greet, &QPushButton::clicked, &window, [&] {
        if (name->text().isEmpty()) {
            // Blocks in its own event loop until dismissed; the greeting keeps its earlier text.
            QMessageBox::warning(&window, QStringLiteral("No name"), QStringLiteral("Type a name first."));
            return;
        }
        // Both values are filled in by one call, so a typed name containing "%2" is not expanded.
        // "Ann" with the box checked gives "Hello, Ann (remembered)".
        greeting->setText(QStringLiteral("Hello, %1%2").arg(name->text(),
            remember->isChecked() ? QStringLiteral(" (remembered)") : QString()));
    });
    // Used by the button and the menu entry alike. Cancelling leaves the previously chosen paths
    // in place.
    auto chooseFiles = [&] {
        QFileDialog dialog(&window, QStringLiteral("Choose files"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() == QDialog::Accepted)
            chosen->setText(dialog.selectedFiles().join(QLatin1Char('\n')));
    };
    QObject::connect(choose, &QPushButton::clicked, &window, chooseFiles);

    QMenu* fileMenu = window.menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->addAction(QStringLiteral("Choose files…"), &window, chooseFiles);
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);

    // Declared before the tray icon and so destroyed after it; setContextMenu() does not take
    // ownership of the menu.
    QMenu trayMenu;
    trayMenu.addAction(QStringLiteral("Show window"), &window, [&] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    trayMenu.addAction(QStringLiteral("Say hello"), &window, [] { notify(QStringLiteral("Hello from the tray")); });
    trayMenu.addSeparator();
    trayMenu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    QSystemTrayIcon tray(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));
    tray.setToolTip(QStringLiteral("Probe"));
    tray.setContextMenu(&trayMenu);
    tray.show();

    // A popover, as the tray icon opens on a click: a Qt::Popup window, which AT-SPI's tree leaves out.
    QFrame popover(nullptr, Qt::Popup);
    popover.setAccessibleName(QStringLiteral("Status"));
    popover.setFrameShape(QFrame::Box);
    auto* popoverLayout = new QVBoxLayout(&popover);
    popoverLayout->addWidget(new QLabel(QStringLiteral("2 items hidden"), &popover));
    auto* lock = new QPushButton(QStringLiteral("Lock"), &popover);
    popoverLayout->addWidget(lock);
    QObject::connect(lock, &QPushButton::clicked, &popover, &QWidget::hide);
    QObject::connect(&tray, &QSystemTrayIcon::activated, &popover, [&](QSystemTrayIcon::ActivationReason reason) {
        // Reacts to a plain click; other ways of activating the icon, such as asking for the
        // context menu, do not open the popover.
        if (reason != QSystemTrayIcon::Trigger)
            return;
        const QRect icon = tray.geometry();
        // Must come before the move, which uses the width. An icon whose right edge is at 1900 and
        // a popover 160 wide give x = 1740, so their right edges line up, 4 pixels below the icon.
        popover.adjustSize();
        popover.move(icon.right() - popover.width(), icon.bottom() + 4);
        popover.show();
    });

    window.resize(520, 640);
    window.show();
    // The window, menu, tray icon and popover live on this stack frame and the handlers refer to
    // them, so they must last until the event loop ends.
    return QApplication::exec();
}
