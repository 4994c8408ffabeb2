/*
 * Sends synthetic drags, clicks and key presses to a DestinationView and checks which URLs come
 * out at its delegate. Each test gets a new window, view and empty record from init(), then acts
 * through dropOn() for drags, or through openChooser() and selectInChooser() for the file dialog.
 * The record in m_receiver is the common end of both paths, so a test reads it last to see what
 * was delivered, or that nothing was. Dialog results come through the event loop, so those checks
 * wait instead of comparing at once.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "View/DestinationView.h"
#include "View/DestinationViewDelegate.h"
#include "View/FileChooser.h"
#include "View/NewDestinationView.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps one inner list per call, so that one call with three URLs can be told from three calls
// with one URL each.
class Receiver : public DestinationViewDelegate {
public:
    void processURL(const QList<QUrl>& urls) override { received.append(urls); }
    QList<QList<QUrl>> received;
};

struct DropResult {
    bool accepted;
    Qt::DropAction action;
};

// A drag that enters the view and is dropped on it, as the window system delivers it.
DropResult dropOn(DestinationView& view, QMimeData& data, Qt::DropActions offered, Qt::DropAction proposed)
{
    // The tests' views have a real size, so the centre is a point within the view.
    const QPoint inside = view.rect().center();
    QDragEnterEvent enter(inside, offered, &data, Qt::LeftButton, Qt::NoModifier);
    // The event picks a default action from the offered actions and the modifiers, so the proposed
    // one has to be set by hand, here and again on the drop.
    enter.setDropAction(proposed);
    QCoreApplication::sendEvent(&view, &enter);
    // A target that refuses the enter gets no drop. The result then reads as not accepted with
    // IgnoreAction, the same for a view that does not take drops at all.
    if (!enter.isAccepted())
        return {false, Qt::IgnoreAction};
    QDropEvent drop(QPointF(inside), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QCoreApplication::sendEvent(&view, &drop);
    // Read after delivery, because the view may have replaced the proposed action with its own.
    return {drop.isAccepted(), drop.dropAction()};
}

QUrl file(const char* path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// Returns null when the window is not exposed in time or the click opened no chooser, so callers
// verify the pointer before they use it.
FileChooser* openChooser(QWidget& window, DestinationView& view)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    QTest::mouseClick(&view, Qt::LeftButton);
    return view.chooser();
}

// Selects the named entries of the chooser's folder listing, as clicks with Ctrl would.
bool selectInChooser(FileChooser& chooser, const QString& folder, const QStringList& names)
{
    // Both children belong to Qt's own widget dialog, where the list has the object name
    // "listView". A native dialog would have neither, and the function would return false.
    auto* model = chooser.findChild<QFileSystemModel*>();
    auto* list = chooser.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!model || !list)
        return false;
    chooser.setDirectory(folder);
    const QModelIndex root = model->index(folder);
    // QFileSystemModel reads a folder in the background, so its rows are missing right after
    // setDirectory(). The wait goes by number of rows, which suits a folder holding just the named
    // entries.
    if (!QTest::qWaitFor([&] { return model->rowCount(root) >= names.size(); }, TestBudget::step()))
        return false;
    // Select adds to what is already selected, so leftovers must go first or they would be chosen
    // as well.
    list->selectionModel()->clearSelection();
    for (const QString& name : names) {
        const QModelIndex index = model->index(QDir(folder).filePath(name));
        if (!index.isValid())
            return false;
        list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

} // namespace

class DestinationViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Replacing the window also destroys the
    // previous view, its child, so m_view is set anew right after.
    void init()
    {
        m_receiver = Receiver();
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        m_view = new DestinationView(m_window.get());
        m_view->resize(200, 120);
        m_view->setDelegate(&m_receiver);
        // Without this registration the view takes no drops, as anUnregisteredViewTakesNoDrag()
        // shows.
        m_view->registerForDraggedTypes(DestinationView::acceptableTypes());
    }

    void everyLocalItemOfADropArrives()
    {
        QMimeData data;
        // The third URL ends in a slash. Comparing with data.urls() below demands the same order
        // and the slash unchanged, all in a single call.
        data.setUrls({file("/home/u/a.txt"), file("/home/u/b.png"), file("/home/u/folder/")});
        const DropResult result = dropOn(*m_view, data, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        QVERIFY(result.accepted);
        QCOMPARE(m_receiver.received.size(), 1);
        QCOMPARE(m_receiver.received.front(), data.urls());
        QVERIFY(!m_view->isReceivingDrag());
    }

    // The source offers Copy and Move and proposes Move, yet the view must answer Copy: a source
    // that is told Move may delete its originals.
    void aProposedMoveIsTakenAsCopy()
    {
        QMimeData data;
        data.setUrls({file("/home/u/a.txt")});
        const DropResult result = dropOn(*m_view, data, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        QVERIFY(result.accepted);
        QCOMPARE(result.action, Qt::CopyAction);
    }

    void whatIsNotALocalItemIsLeftOut_data()
    {
        QTest::addColumn<QList<QUrl>>("dropped");
        QTest::addColumn<QList<QUrl>>("delivered");
        const QUrl local = file("/home/u/a.txt");
        const QUrl portal = file("/run/user/1000/doc/3f2a1b/a.txt");
        const QUrl web(QStringLiteral("https://example.org/a.txt"));
        QTest::newRow("portal path") << QList<QUrl>{portal} << QList<QUrl>{};
        // The folder is refused just like a path below it, while "docs/a" in the last row passes.
        // The match must therefore end at a whole path component, not at the bare prefix
        // "/run/user/1000/doc".
        QTest::newRow("portal folder itself") << QList<QUrl>{file("/run/user/1000/doc")} << QList<QUrl>{};
        QTest::newRow("web address") << QList<QUrl>{web} << QList<QUrl>{};
        QTest::newRow("mixed") << QList<QUrl>{portal, local, web} << QList<QUrl>{local};
        QTest::newRow("a folder merely named doc") << QList<QUrl>{file("/run/user/1000/docs/a")}
                                                   << QList<QUrl>{file("/run/user/1000/docs/a")};
    }

    void whatIsNotALocalItemIsLeftOut()
    {
        QFETCH(QList<QUrl>, dropped);
        QFETCH(QList<QUrl>, delivered);
        QMimeData data;
        data.setUrls(dropped);
        const DropResult result = dropOn(*m_view, data, Qt::CopyAction, Qt::CopyAction);
        // One usable URL is enough for the drop to be accepted. In the "mixed" row three go in,
        // one is delivered and the drop counts as accepted; with none left it is refused.
        QCOMPARE(result.accepted, !delivered.isEmpty());
        if (delivered.isEmpty())
            QVERIFY2(m_receiver.received.isEmpty(), "nothing to hide reaches the delegate");
        else
            QCOMPARE(m_receiver.received, QList<QList<QUrl>>{delivered});
    }

    void textIsHighlightedButRefused()
    {
        QMimeData data;
        // The text looks like a path but the data holds no URL, so there is nothing to deliver.
        data.setText(QStringLiteral("/home/u/a.txt"));
        const QPoint inside = m_view->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(m_view->isReceivingDrag());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_view, &leave);
        QVERIFY(!m_view->isReceivingDrag());

        // The enter is accepted here too, so this refusal comes from the drop event itself, and
        // the highlight must end without a leave event.
        QVERIFY(!dropOn(*m_view, data, Qt::CopyAction, Qt::CopyAction).accepted);
        QVERIFY(m_receiver.received.isEmpty());
        QVERIFY(!m_view->isReceivingDrag());
    }

    void anUnregisteredViewTakesNoDrag()
    {
        // A separate view is needed because init() has already registered m_view.
        DestinationView view;
        QMimeData data;
        data.setUrls({file("/home/u/a.txt")});
        QVERIFY(!view.acceptDrops());
        QVERIFY(!dropOn(view, data, Qt::CopyAction, Qt::CopyAction).accepted);
    }

    void aClickOpensTheChooserInTheHomeFolder()
    {
        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);
        FileChooser* chooser = openChooser(*m_window, *m_view);
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
        QVERIFY(chooser->testOption(QFileDialog::DontUseNativeDialog));
        // Canonical paths are compared because the home folder may be reached through a symbolic
        // link.
        QCOMPARE(QDir(chooser->directory()).canonicalPath(), QDir::home().canonicalPath());
        QVERIFY(!chooser->canChooseFiles());
        QVERIFY(chooser->canChooseFolders());
        chooser->reject();
        // The view lets go of the chooser some time after the rejection, so the check keeps the
        // event loop running until chooser() is null.
        QTRY_VERIFY(!m_view->chooser());
        QVERIFY(m_receiver.received.isEmpty());
    }

    void theChooserTakesFilesAndFoldersTogether()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile note(dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();

        m_view->setCanChooseFile(true);
        FileChooser* chooser = openChooser(*m_window, *m_view);
        QVERIFY(chooser);
        QVERIFY(selectInChooser(*chooser, dir.path(), {QStringLiteral("folder"), QStringLiteral("note.txt")}));
        chooser->accept();
        QTRY_COMPARE(m_receiver.received.size(), 1);
        QList<QUrl> chosen = m_receiver.received.front();
        // The order of the chosen URLs follows the selection, not a rule of the view, so they are
        // sorted: "folder" comes before "note.txt".
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(chosen, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder"))),
                                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("note.txt")))}));
    }

    void aChooserForFilesOnlyOpensASelectedFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        m_view->setCanChooseFile(true);
        m_view->setCanCHooseFolder(false);
        FileChooser* chooser = openChooser(*m_window, *m_view);
        QVERIFY(chooser);
        QVERIFY(selectInChooser(*chooser, dir.path(), {QStringLiteral("folder")}));
        // With files alone allowed, accepting a selected folder is navigation: the dialog stays
        // open and moves into it, and nothing is delivered.
        chooser->accept();
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->directory().absolutePath(), QDir(dir.filePath(QStringLiteral("folder"))).absolutePath());
        chooser->reject();
        QVERIFY(m_receiver.received.isEmpty());
    }

    void singleAndDoubleClickWithoutPanel()
    {
        QWidget window;
        window.resize(300, 200);
        auto* view = new NewDestinationView(&window);
        view->resize(200, 120);
        // Counts the action: still 0 after a single click, 1 after the double click, 2 after
        // Return.
        int runs = 0;
        view->mouseDownAction = [&runs] { ++runs; };
        view->setCanOpenPanel(false);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QVERIFY(!view->chooser());
        QTest::mouseDClick(view, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(!view->chooser());

        // From the keyboard the same as the double click.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(runs, 2);
    }

private:
    ScratchDefaults m_defaults;
    // Declared before m_window so that it is destroyed after it: the view holds a pointer to this
    // object for as long as it lives.
    Receiver m_receiver;
    std::unique_ptr<QWidget> m_window;
    DestinationView* m_view = nullptr;
};

QTEST_MAIN(DestinationViewTest)
#include "DestinationViewTest.moc"
