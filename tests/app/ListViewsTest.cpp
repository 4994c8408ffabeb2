/*
 * Checks the rows and tables of the item and category lists: where a row's parts lie, which signal
 * a click or key sends, how a rename ends, what a right click frames and what gets painted.
 * Revealing a file is tested against a fake file manager on a private D-Bus daemon, with a
 * stand-by folder opener that a test can make fail. Alerts, opened folders and file manager
 * requests are recorded in members that init empties before each test. The hooks behind them are
 * installed once and taken out in cleanupTestCase, because they point into the test object.
 */
#include "OffscreenTest.h"
#include "PrivateBus.h"
#include "ScratchDefaults.h"

#include "Controller/SuperViewController.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "Utils/Workspace.h"
#include "View/CategoryCellView.h"
#include "View/DetailDetailCellView.h"
#include "View/EditTextField.h"
#include "View/LeftCategoryTableView.h"
#include "View/ListRole.h"
#include "View/OutlineView.h"
#include "View/StatusCellView.h"
#include "View/WatchDetailContentCellView.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// Records what a file manager is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per call, each holding all the URIs of that call.
    QList<QStringList> shown;

public slots:
    // Exported over D-Bus under its own name and with its argument types, so both are part of the
    // protocol. The second argument has to stay although it is not used.
    void ShowItems(const QStringList& uris, const QString& /*startupId*/) { shown.append(uris); }
};

namespace {

// The bus name, which only the reveal test claims and gives up again. The object behind it stays
// registered throughout.
const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

// Copies of what the checks need, so that no test has to hold on to the message box after the
// runner returns.
struct Alert {
    QString text;
    QString informativeText;
    QStringList buttons;
    bool hasIcon;
};

// One item row with the parts the roles ask for.
QStandardItem* row(const QString& name, QVariant check, QVariant switcher, QVariant reveal)
{
    auto* item = new QStandardItem(name);
    // An invalid variant leaves the part out of the row, whereas 0 is a value like any other and
    // keeps it. That is how the tests build rows with parts missing.
    item->setData(check, CheckStateRole);
    item->setData(switcher, SwitchStateRole);
    item->setData(reveal, RevealPathRole);
    item->setData(QStringLiteral("NSFolder"), ImageNameRole);
    // Items are editable by default, and these rows must not open an editor when clicked or typed
    // on.
    item->setEditable(false);
    return item;
}

} // namespace

class ListViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs in place of the modal box, so an alert is recorded and the test goes on.
        UIUtil::setAlertRunner([this](QMessageBox& alert) {
            QStringList buttons;
            for (QAbstractButton* button : alert.buttons())
                buttons.append(button->text());
            m_alerts.append({alert.text(), alert.informativeText(), buttons, !alert.iconPixmap().isNull()});
        });
        QVERIFY2(m_bus.isValid(), "dbus-daemon did not start");
        // The fake file manager and the code under test use two connections, so each request
        // really passes through the daemon. It is held by pointer because it can only be made once
        // the daemon runs.
        m_fileManagerBus = std::make_unique<QDBusConnection>(m_bus.connect(QStringLiteral("file-manager")));
        // Only the object is registered here. Until the service name is claimed too, a caller
        // finds no file manager.
        QVERIFY(m_fileManagerBus->registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_fileManager,
                                                 QDBusConnection::ExportAllSlots));
        Workspace::useBus(m_bus.connect(QStringLiteral("client")));
        // Returns whatever the test has set, which lets the reveal test play a folder that cannot
        // be opened.
        Workspace::setFolderOpener([this](const QUrl& folder) {
            m_opened.append(folder);
            return m_openerWorks;
        });
    }

    void cleanupTestCase()
    {
        // The hooks capture this object or use its bus, so they are taken out before the members
        // go.
        Workspace::useBus(std::nullopt);
        Workspace::setFolderOpener({});
        UIUtil::setAlertRunner({});
    }

    void init()
    {
        m_alerts.clear();
        m_opened.clear();
        m_fileManager.shown.clear();
        // The reveal test ends with the opener failing, so the working state is restored here.
        m_openerWorks = true;
    }

    void rowShowsOnlyThePartsItsRolesGive()
    {
        DetailDetailCellView delegate;
        QStandardItemModel model;
        // Three rows cover the cases: all parts, no check box and switch, and no reveal button.
        // Note that the first has its switch at 0 and still shows one.
        model.appendRow(row(QStringLiteral("all"), 1, 0, QStringLiteral("/p")));
        model.appendRow(row(QStringLiteral("child"), {}, {}, QStringLiteral("/p")));
        model.appendRow(row(QStringLiteral("hidden"), 0, 1, {}));
        const QRect rect(0, 0, 400, DetailDetailCellView::kRowHeight);

        // The layout is worked out from a rectangle and an index alone, so no view is needed here.
        const auto all = delegate.layout(rect, model.index(0, 0));
        QVERIFY(!all.checkBox.isEmpty() && !all.image.isEmpty() && !all.switcher.isEmpty() && !all.reveal.isEmpty());
        // From left to right the order is check box, image, title, reveal button, switch. The
        // strict comparisons also rule out parts that touch or overlap.
        QVERIFY(all.checkBox.right() < all.image.left());
        QVERIFY(all.image.right() < all.title.left());
        QVERIFY(all.title.right() < all.reveal.left());
        QVERIFY(all.reveal.right() < all.switcher.left());
        QVERIFY(all.switcher.right() < rect.right());

        const auto child = delegate.layout(rect, model.index(1, 0));
        QVERIFY(child.checkBox.isEmpty() && child.switcher.isEmpty() && !child.reveal.isEmpty());
        // The room of the missing check box and switch goes to the title and is not left blank.
        QVERIFY(child.title.width() > all.title.width());
        const auto hidden = delegate.layout(rect, model.index(2, 0));
        QVERIFY(hidden.reveal.isEmpty() && !hidden.switcher.isEmpty());

        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 44);
        QCOMPARE(StatusCellView().sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 38);
        // State 1 reads as "Show" and state 0 as "Hide", followed by the item's name so that a
        // screen reader user can tell the switches of different rows apart.
        QCOMPARE(ItemRowDelegate::switchAccessibleName(1, QStringLiteral("a.txt")),
                 SettingInfo::valueOf(QStringLiteral("Show")) + QStringLiteral(" a.txt"));
        QCOMPARE(ItemRowDelegate::switchAccessibleName(0, QStringLiteral("a.txt")),
                 SettingInfo::valueOf(QStringLiteral("Hide")) + QStringLiteral(" a.txt"));
    }

    void rowPartsTakeTheirOwnClicks()
    {
        QStandardItemModel model;
        // Check state -1 is the mixed one: neither on nor off.
        model.appendRow(row(QStringLiteral("mixed"), -1, 1, QStringLiteral("")));
        OutlineView view;
        // A view does not take ownership of its delegate, so the view is made its parent.
        auto* delegate = new StatusCellView(&view);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy checks(delegate, &ItemRowDelegate::checkClicked);
        QSignalSpy switches(delegate, &ItemRowDelegate::switchClicked);
        QSignalSpy watches(delegate, &StatusCellView::watchClicked);
        QSignalSpy rowClicks(&view, &OutlineView::rowClicked);
        const QModelIndex index = model.index(0, 0);
        // Uses the same rectangle the view gives the row, so the centres below are points in
        // viewport coordinates that hit the painted parts.
        const auto parts = delegate->layout(view.visualRect(index), index);

        // Item views get their mouse events on the viewport, not on the view itself.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, parts.checkBox.center());
        QCOMPARE(checks.size(), 1);
        // A click on a mixed box asks for 1, so -1 goes to checked and not to unchecked.
        QCOMPARE(checks.front().at(1).toInt(), 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, parts.switcher.center());
        QCOMPARE(switches.size(), 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, parts.reveal.center());
        QCOMPARE(watches.size(), 1);
        // None of the three parts may pass its click on to the row as well.
        QCOMPARE(rowClicks.size(), 0);

        // Pressed on the switch and let go on the name: like a button, nothing.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, parts.switcher.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, parts.title.center());
        QCOMPARE(switches.size(), 1);

        // The title belongs to no part, so this one counts as a click on the row and leaves the
        // check box alone.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, parts.title.center());
        QCOMPARE(rowClicks.size(), 1);
        QCOMPARE(checks.size(), 1);

        // From the keyboard: Return is a click on the row, Space the row's check box.
        view.setCurrentIndex(index);
        // Keys go to the view, which holds the current index, and not to the viewport as the
        // clicks do.
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(checks.size(), 2);
        QCOMPARE(rowClicks.size(), 1);
        QTest::keyClick(&view, Qt::Key_Return);
        // The Enter key of the number pad is a key of its own in Qt and has to work like Return:
        // one click plus two keys make 3.
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rowClicks.size(), 3);
        QCOMPARE(rowClicks.back().front().value<QModelIndex>(), index);
        QCOMPARE(checks.size(), 2);
    }

    void revealShowsTheItemOrSaysItCannot()
    {
        QTemporaryDir dir;
        // The space in the name makes the encoding visible: the file manager has to receive it as
        // %20.
        const QString path = dir.filePath(QStringLiteral("report 1.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString missing = dir.filePath(QStringLiteral("gone.txt"));

        // A row without a path does nothing at all. The short wait gives a late alert or folder
        // time to turn up.
        DetailDetailCellView::watchAction(std::nullopt);
        QTest::qWait(100);
        QVERIFY(m_alerts.isEmpty() && m_opened.isEmpty());

        QVERIFY(m_fileManagerBus->registerService(kFileManager));
        DetailDetailCellView::watchAction(path);
        // The request travels over the bus, so its arrival is waited for.
        QTRY_COMPARE(m_fileManager.shown.size(), 1);
        QCOMPARE(m_fileManager.shown.front(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
        QTest::qWait(100);
        QVERIFY(m_alerts.isEmpty() && m_opened.isEmpty());

        // A file manager would "show" a path that is gone without complaint.
        DetailDetailCellView::watchAction(missing);
        QTRY_COMPARE(m_alerts.size(), 1);
        // Still 1: the missing file is noticed before anything is sent to the file manager.
        QCOMPARE(m_fileManager.shown.size(), 1);
        const Alert alert = m_alerts.front();
        QCOMPARE(alert.text, SettingInfo::valueOf(QStringLiteral("Open File Fail")));
        QVERIFY(alert.informativeText.isEmpty());
        QCOMPARE(alert.buttons, QStringList{SettingInfo::valueOf(QStringLiteral("OK"))});
        QVERIFY(alert.hasIcon);

        // Without a file manager the folder that holds the item opens instead.
        QVERIFY(m_fileManagerBus->unregisterService(kFileManager));
        DetailDetailCellView::watchAction(path);
        QTRY_COMPARE(m_opened.size(), 1);
        // The opener gets the parent folder, not the file, because opening the file would start
        // the program for it.
        QCOMPARE(m_opened.front(), QUrl::fromLocalFile(dir.path()));
        // Still the one alert from the missing file; falling back to the folder is not reported as
        // a failure.
        QCOMPARE(m_alerts.size(), 1);

        // With neither a file manager nor a folder opener that works, the user has to be told,
        // which makes the second alert.
        m_openerWorks = false;
        DetailDetailCellView::watchAction(path);
        QTRY_COMPARE(m_alerts.size(), 2);
    }

    void renameReportsOnceWhetherReturnOrFocusLossEndsIt()
    {
        QWidget window;
        auto* field = new EditTextField(&window);
        auto* other = new QLineEdit(&window);
        // Moved down so the two fields do not lie on top of each other.
        other->move(0, 40);
        QList<std::pair<int, QString>> finished;
        field->editFinish = [&finished](int row, const QString& text) { finished.append({row, text}); };
        // The field passes this number back with the text, so the receiver knows which row was
        // renamed.
        field->row = 4;
        window.show();
        // Focus changes only reach widgets in the active window, and the test depends on them.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(field->isReadOnly());

        field->setText(QStringLiteral("old"));
        field->beginEditing();
        // The result is "Trips" and not "oldTrips": starting to edit lets the first key replace
        // the old text.
        QTest::keyClicks(field, QStringLiteral("Trips"));
        QTest::keyClick(field, Qt::Key_Return);
        // Return has already ended the edit, so the focus loss that follows must not report it
        // again.
        other->setFocus();
        QCOMPARE(finished, (QList<std::pair<int, QString>>{{4, QStringLiteral("Trips")}}));
        QVERIFY(field->isReadOnly());

        field->beginEditing();
        // Here focus loss is the only thing that ends the edit. It reports once, even though
        // nothing was typed.
        other->setFocus();
        QCOMPARE(finished.size(), 2);
    }

    void renameInTheCategoryList()
    {
        QStandardItemModel model;
        for (const QString& title : {QStringLiteral("All Files"), QStringLiteral("Trips"), QStringLiteral("add")}) {
            auto* item = new QStandardItem(title);
            // Only the middle title may be renamed; the first and last stand for the fixed
            // entries.
            item->setEditable(title == QStringLiteral("Trips"));
            model.appendRow(item);
        }
        LeftCategoryTableView list;
        auto* delegate = new CategoryCellView(&list);
        QList<std::pair<int, QString>> finished;
        delegate->editFinish = [&finished](int row, const QString& text) { finished.append({row, text}); };
        list.setItemDelegate(delegate);
        list.setModel(&model);
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));

        // Qt prints this warning when asked to edit an item that is not editable. ignoreMessage
        // also fails the test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        list.edit(model.index(0, 0));
        QVERIFY(!list.findChild<EditTextField*>());

        list.edit(model.index(1, 0));
        auto* field = list.findChild<EditTextField*>();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("Trips"));
        QTest::keyClicks(field, QStringLiteral("Travel"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(finished, (QList<std::pair<int, QString>>{{1, QStringLiteral("Travel")}}));
        // The delegate only reports the new name and leaves the model alone, so it is up to the
        // receiver of editFinish to accept and store it.
        QCOMPARE(model.item(1)->text(), QStringLiteral("Trips"));
        // The editor is removed with a delay. Without the wait, the next findChild could return
        // the old field.
        QTRY_VERIFY(!list.findChild<EditTextField*>());

        list.edit(model.index(1, 0));
        field = list.findChild<EditTextField*>();
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("Abandoned"));
        QTest::keyClick(field, Qt::Key_Escape);
        // Lets the closing editor lose its focus and be deleted, either of which could send a
        // report by mistake; the count has to stay at 1.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
    }

    void rightClickFramesAnyRowButTheAddEntry()
    {
        QStandardItemModel model;
        for (int i = 0; i < 4; ++i)
            model.appendRow(new QStandardItem(QString::number(i)));
        LeftCategoryTableView list;
        list.setItemDelegate(new CategoryCellView(&list));
        list.setModel(&model);
        list.resize(200, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Sends the context menu event itself, with the position both in viewport and in screen
        // coordinates, as the desktop would.
        const auto rightClick = [&list](const QPoint& at) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list.viewport(), &event);
        };
        const QPoint onRow1 = list.visualRect(model.index(1, 0)).center();

        // Without a menu a right click changes nothing, so both rows stay at -1, the value for "no
        // row".
        rightClick(onRow1);
        QCOMPARE(list.rightClickedRow(), -1);
        QCOMPARE(list.framedRow(), -1);

        QMenu menu;
        menu.addAction(QStringLiteral("Delete"));
        list.setMenu(&menu);
        // With four rows the limit is 4, which makes row 3 the add entry: it is reported as
        // clicked but gets no frame.
        list.setMaxRow(model.rowCount());
        rightClick(onRow1);
        QCOMPARE(list.rightClickedRow(), 1);
        QCOMPARE(list.framedRow(), 1);
        // The menu is open although sendEvent has returned, so the handler does not block until a
        // choice is made.
        QVERIFY(menu.isVisible());
        // No entry may be preselected, or a stray Return would run "Delete".
        QVERIFY(!menu.activeAction());
        const QColor frame = UIInfo::nsColor(QStringLiteral("hide_main_bottom_left_selected_border_color"));
        const QRect framed = list.visualRect(model.index(1, 0));
        // Takes a pixel on the row's top edge, 20 in from the left, where only the frame is drawn.
        QCOMPARE(list.viewport()->grab().toImage().pixelColor(framed.left() + 20, framed.top()), frame);
        menu.hide();
        list.clearRightClickFrame();

        rightClick(list.visualRect(model.index(3, 0)).center());
        QCOMPARE(list.rightClickedRow(), 3);
        QCOMPARE(list.framedRow(), -1);
        menu.hide();

        // Four rows of 30 pixels end at 120 in a list 300 high, so a point near the bottom lies
        // below them all.
        rightClick(QPoint(10, list.viewport()->height() - 2));
        QCOMPARE(list.rightClickedRow(), -1);
        QCOMPARE(list.framedRow(), -1);
        menu.hide();

        // The Menu key acts on the current row.
        list.setCurrentIndex(model.index(2, 0));
        // The event carries position 0,0, yet row 2 must be reported: for the keyboard the current
        // row counts, not the position.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), list.mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(&list, &key);
        QCOMPARE(list.rightClickedRow(), 2);
        QCOMPARE(list.framedRow(), 2);
        menu.hide();
    }

    void onlyTheSelectedCategoryIsFilled()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("All Files")));
        model.appendRow(new QStandardItem(QStringLiteral("Media")));
        LeftCategoryTableView list;
        auto* delegate = new CategoryCellView(&list);
        // A strong colour set just for this test, so finding it in the picture proves that the
        // selection was filled with it.
        delegate->rowView.tableSelectColor = QColor(10, 200, 30);
        list.setItemDelegate(delegate);
        list.setModel(&model);
        list.resize(200, 100);
        SuperViewController::setTableView(&list, QStringLiteral("hide_main_left_table_gradual"));
        list.setCurrentIndex(model.index(0, 0));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        const QRect selected = list.visualRect(model.index(0, 0));
        const QRect plain = list.visualRect(model.index(1, 0));
        // Measured near the right edge, clear of the short titles that start on the left.
        QCOMPARE(shot.pixelColor(selected.right() - 10, selected.center().y()), QColor(10, 200, 30));
        const QColor gradient = UIInfo::nsGradualColor(QStringLiteral("hide_main_left_table_gradual")).front();
        const QColor behind = shot.pixelColor(plain.right() - 10, plain.center().y());
        // By the second row the gradient has already moved a little from its first colour, so red
        // and blue may differ by up to 4.
        QVERIFY2(std::abs(behind.red() - gradient.red()) <= 4 && std::abs(behind.blue() - gradient.blue()) <= 4,
                 qPrintable(behind.name()));
        QCOMPARE(delegate->sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 30);
        QCOMPARE(WatchDetailContentCellView().sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 20);
    }

private:
    ScratchDefaults m_defaults;
    // Declared before the connection that uses it, so the connection goes first and the daemon
    // after it.
    PrivateBus m_bus;
    FakeFileManager m_fileManager;
    std::unique_ptr<QDBusConnection> m_fileManagerBus;
    QList<Alert> m_alerts;
    QList<QUrl> m_opened;
    bool m_openerWorks = true;
};

QTEST_MAIN(ListViewsTest)
#include "ListViewsTest.moc"
