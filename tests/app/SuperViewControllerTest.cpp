/*
 * Checks what the common screen and window base classes do for their subclasses: swapping password
 * fields, handling language changes, reporting appearance and closing, painting list backgrounds
 * and taking drops. Small subclasses count the hooks that the base classes call, and the tests
 * compare those counts after each step. A hook run twice, or not at all, thus shows up as a wrong
 * number. The tests share no widgets, and the one that replaces the theme table puts it back
 * itself.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "Controller/ChangeLanguage.h"
#include "Controller/PasswordFieldPair.h"
#include "Controller/SuperViewController.h"
#include "Controller/SuperWindowController.h"
#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIInfo.h"
#include "View/DestinationView.h"
#include "View/DestinationViewDelegate.h"
#include "View/OutlineView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A screen that counts what the base class runs on it.
class CountingScreen : public SuperViewController, public ChangeLanguage {
public:
    // The page is only pointed to and must outlive the screen's use of it. By default the screen
    // has no page and is not loaded again on a language change.
    explicit CountingScreen(bool reloads = false, SuperViewController* page = nullptr)
        : m_reloads(reloads), m_page(page)
    {
    }

    void viewDidLoad() override
    {
        // The base version has to run as well, since following language changes is set up when a
        // screen loads; the counter then also shows each rerun.
        SuperViewController::viewDidLoad();
        ++loads;
    }
    void viewWillAppear() override { ++appears; }
    void viewWillDisappear() override { ++disappears; }
    void resetView() override { ++resets; }

    int loads = 0;
    int appears = 0;
    int disappears = 0;
    int resets = 0;

protected:
    // The base class asks for this page on a language change and runs its viewDidLoad() again,
    // which is how a page that doesn't listen itself gets its new texts.
    SuperViewController* shownPage() const override { return m_page; }
    bool reloadsOnLanguageChange() const override { return m_reloads; }

private:
    bool m_reloads;
    SuperViewController* m_page;
};

// A page that, like the library window's pages, does not follow language changes itself.
class Page : public SuperViewController {
public:
    // Leaves out the base version, so the count moves only when someone else loads the page.
    void viewDidLoad() override { ++loads; }
    int loads = 0;
};

// allowClose is the answer given when a user tries to close the window, and willClose counts the
// closings that really went ahead.
class Screen : public SuperWindowController {
public:
    bool allowClose = true;
    int willClose = 0;

protected:
    bool windowShouldClose() override { return allowClose; }
    void windowWillClose() override { ++willClose; }
};

// Only its address matters: the test checks that the view keeps this delegate and never sends it a
// drop.
class Receiver : public DestinationViewDelegate {
public:
    void processURL(const QList<QUrl>&) override {}
};

void emitLanguageChange()
{
    // Sends the signal without changing the language. The tests read the counters right after it,
    // so the handlers have to run within this call.
    emit SwitchLanguageUtil::notifier()->changeLanguage();
}

} // namespace

class SuperViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void passwordPairSwapsKeepingTheText()
    {
        QLineEdit plain;
        QLineEdit secure;
        QPushButton button;
        // The pair works on this variable itself, not on a copy: a click on the button changes it,
        // and the test reads the new value here.
        bool isSecure = true;
        PasswordFieldPair pair(&plain, &secure, &button, isSecure, nullptr);
        pair.setUp();
        QVERIFY(plain.isHidden());
        QVERIFY(!secure.isHidden());
        QCOMPARE(secure.echoMode(), QLineEdit::Password);
        // The button tells what the next click does, not what is shown now: with the characters
        // hidden its icon is Text and its name offers to show them.
        QVERIFY(NamedImage::isImage(button.icon(), QStringLiteral("Text")));
        QCOMPARE(button.accessibleName(), SettingInfo::valueOf(QStringLiteral("Show password")));

        // The click moves the text to the other field and empties the one it came from. Text
        // edited there, s3cret2, has to travel back the same way at the second click.
        secure.setText(QStringLiteral("s3cret"));
        button.click();
        QVERIFY(!isSecure);
        QVERIFY(!plain.isHidden());
        QVERIFY(secure.isHidden());
        QCOMPARE(plain.text(), QStringLiteral("s3cret"));
        QCOMPARE(pair.text().text(), QStringLiteral("s3cret"));
        QVERIFY2(secure.text().isEmpty(), "the passcode is held by the field that shows only");
        QVERIFY(NamedImage::isImage(button.icon(), QStringLiteral("SecureText")));
        QCOMPARE(button.accessibleName(), SettingInfo::valueOf(QStringLiteral("Hide password")));

        plain.setText(QStringLiteral("s3cret2"));
        button.click();
        QVERIFY(isSecure);
        QVERIFY(plain.isHidden());
        QCOMPARE(secure.text(), QStringLiteral("s3cret2"));
        QVERIFY(plain.text().isEmpty());
        QVERIFY(NamedImage::isImage(button.icon(), QStringLiteral("Text")));

        // The flag outlives the screen: a new pair on it starts with the characters shown.
        isSecure = false;
        QLineEdit plain2;
        QLineEdit secure2;
        QPushButton button2;
        // The pair is a temporary that is gone after this statement, so what is checked below is
        // the state setUp() left on the widgets.
        PasswordFieldPair(&plain2, &secure2, &button2, isSecure, nullptr).setUp();
        QVERIFY(!plain2.isHidden());
        QVERIFY(secure2.isHidden());
        QVERIFY(NamedImage::isImage(button2.icon(), QStringLiteral("SecureText")));
    }

    void passcodeIsReadFromTheVisibleFieldOnly_data()
    {
        QTest::addColumn<bool>("secureShows");
        QTest::addColumn<QString>("plainText");
        QTest::addColumn<QString>("secureText");
        QTest::addColumn<QString>("read");
        // The hidden field holds old in these rows. It must not be read even when the visible
        // field is empty, so the last two rows expect an empty result rather than a fallback.
        QTest::newRow("secure shows") << true << "old" << "typed" << "typed";
        QTest::newRow("plain shows") << false << "typed" << "old" << "typed";
        QTest::newRow("secure shows empty") << true << "old" << "" << "";
        QTest::newRow("plain shows empty") << false << "" << "old" << "";
    }

    void passcodeIsReadFromTheVisibleFieldOnly()
    {
        QFETCH(bool, secureShows);
        QFETCH(QString, plainText);
        QFETCH(QString, secureText);
        QFETCH(QString, read);
        QLineEdit plain(plainText);
        QLineEdit secure(secureText);
        // The flag says whether the secure field shows, and the plain field comes before the
        // secure one.
        QCOMPARE(SuperViewController::getTextString(secureShows, &plain, &secure), read);
    }

    void languageChangeRunsEachHandlerOnce()
    {
        // One screen has a page but is not reloaded, one is reloaded, and one is never loaded and
        // so must hear nothing.
        Page page;
        CountingScreen library(false, &page);
        CountingScreen change(true);
        CountingScreen neverLoaded;
        library.loadViewIfNeeded();
        change.loadViewIfNeeded();
        // A rerun of viewDidLoad, as a language change itself makes, must not register again.
        change.viewDidLoad();
        change.viewDidLoad();
        // One load and two reruns make 3. The language change adds one more for 4, with a single
        // reset; had each rerun registered again, there would be three resets.
        QCOMPARE(change.loads, 3);

        emitLanguageChange();
        QCOMPARE(library.resets, 1);
        QCOMPARE(page.loads, 1);
        QCOMPARE(library.loads, 1);
        QCOMPARE(change.resets, 1);
        QCOMPARE(change.loads, 4);
        QCOMPARE(neverLoaded.resets, 0);

        // The first change reran viewDidLoad() itself, so a second one shows that this rerun did
        // not register again either: resets go from 1 to 2 and loads from 4 to 5.
        emitLanguageChange();
        QCOMPARE(library.resets, 2);
        QCOMPARE(page.loads, 2);
        QCOMPARE(change.resets, 2);
        QCOMPARE(change.loads, 5);
    }

    void appearingFollowsTheAppNotTheWindowSystem()
    {
        Screen screen;
        auto* content = new CountingScreen;
        screen.setContentViewController(content);
        // Setting the content loads it at once, before the window is shown, and later showings
        // don't load it again.
        QCOMPARE(content->loads, 1);
        auto* field = new QLineEdit(content);
        screen.window()->resize(200, 100);
        screen.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(screen.window()));
        QCOMPARE(content->appears, 1);
        field->setText(QStringLiteral("typed"));

        // Minimising takes the window off the screen without the app closing it, so neither hook
        // may run and the typed text must stay. Events are processed so that the state change has
        // arrived before the counts are read.
        screen.window()->showMinimized();
        QCoreApplication::processEvents();
        QVERIFY(screen.window()->isMinimized());
        screen.showWindow();
        QCoreApplication::processEvents();
        QCOMPARE(content->disappears, 0);
        QCOMPARE(content->appears, 1);
        QCOMPARE(field->text(), QStringLiteral("typed"));

        // Closing by the app does end the appearance, so the next showing counts as a second one
        // while the content stays loaded.
        screen.closeWindow();
        QCOMPARE(content->disappears, 1);
        screen.showWindow();
        QCOMPARE(content->appears, 2);
        QCOMPARE(content->loads, 1);
    }

    void userCloseCanBeRefusedButNotTheAppsOwn()
    {
        Screen screen;
        // Giving a title must not load the window; only showing it does, and from then on a title
        // reaches the real window.
        screen.setWindow(QStringLiteral("Unloaded"));
        QVERIFY(!screen.isWindowLoaded());

        screen.showWindow();
        screen.setWindow(QStringLiteral("Title"));
        QCOMPARE(screen.window()->windowTitle(), QStringLiteral("Title"));
        screen.allowClose = false;
        // This is the way a user's close goes, so windowShouldClose() is asked and its refusal
        // keeps the window open without running windowWillClose().
        QVERIFY(!screen.window()->close());
        QVERIFY(screen.window()->isVisible());
        QCOMPARE(screen.willClose, 0);

        // allowClose is still false here, so the app's own close succeeds without that consent,
        // but it still reports windowWillClose() once.
        screen.closeWindow();
        QVERIFY(!screen.window()->isVisible());
        QCOMPARE(screen.willClose, 1);
    }

    void listShowsTheThemeGradientBehindItsRows()
    {
        // A gradient of three colours, red to green to blue, so that the top, middle and bottom of
        // the list can be told apart by one pixel each.
        UIInfo::setTable(UIInfo::Table{
            {QStringLiteral("test_gradual"),
             UIInfo::entryFrom(QStringLiteral("test_gradual"),
                               {{QStringLiteral("colors"),
                                 QVariantList{QVariantMap{{QStringLiteral("red"), 255}, {QStringLiteral("green"), 0},
                                                          {QStringLiteral("blue"), 0}, {QStringLiteral("alpha"), 1}},
                                              QVariantMap{{QStringLiteral("red"), 0}, {QStringLiteral("green"), 255},
                                                          {QStringLiteral("blue"), 0}, {QStringLiteral("alpha"), 1}},
                                              QVariantMap{{QStringLiteral("red"), 0}, {QStringLiteral("green"), 0},
                                                          {QStringLiteral("blue"), 255}, {QStringLiteral("alpha"), 1}}}}})}});
        // Far more rows than fit in 200 pixels, so scrolling to the bottom really moves them and
        // the gradient has to stay with the visible area.
        QStandardItemModel model(50, 1);
        // Inside a taller window, so a gradient that spans the window rather than the list shows.
        QWidget window;
        window.resize(140, 500);
        auto* list = new OutlineView(&window);
        list->setModel(&model);
        // The list covers 150 to 350 of the window's 500 pixels. With evenly spaced colours, a
        // gradient over the whole window would be 30 percent down at the list's top, where red is
        // about 102, well short of the 240 asked for below.
        list->setGeometry(10, 150, 120, 200);
        SuperViewController::setOutlineView(list, QStringLiteral("test_gradual"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->scrollToBottom();
        QCoreApplication::processEvents();
        // The viewport's geometry is relative to the list, so it is moved by the list's position
        // to give the same area in the window's coordinates.
        const QImage shot = window.grab(list->viewport()->geometry().translated(list->pos())).toImage();
        // Put back before the checks, because a failing check returns at once and would leave the
        // test colours to later tests.
        UIInfo::setTable(std::nullopt);

        const QColor top = shot.pixelColor(shot.width() - 2, 0);
        const QColor middle = shot.pixelColor(shot.width() - 2, shot.height() / 2);
        const QColor bottom = shot.pixelColor(shot.width() - 2, shot.height() - 1);
        // The limits leave room for the blend: the first and last pixel rows need not be the pure
        // end colours.
        QVERIFY2(top.red() > 240 && top.blue() < 15, qPrintable(top.name()));
        QVERIFY2(middle.green() > 240, qPrintable(middle.name()));
        QVERIFY2(bottom.blue() > 240 && bottom.red() < 15, qPrintable(bottom.name()));
    }

    void destinationTakesFilesAndFolders()
    {
        DestinationView view;
        Receiver receiver;
        // A new view takes no drops. setDestination() has to switch them on as well as set the
        // delegate and allow both files and folders.
        QVERIFY(!view.acceptDrops());
        SuperViewController::setDestination(&view, &receiver);
        QVERIFY(view.canChooseFile());
        QVERIFY(view.canCHooseFolder());
        QCOMPARE(view.delegate(), &receiver);
        QVERIFY(view.acceptDrops());
        QCOMPARE(view.registeredDraggedTypes(), DestinationView::acceptableTypes());
    }

private:
    // Created with the test object, so it is in place before the first test runs and stays until
    // the last has ended.
    ScratchDefaults m_defaults;
};

QTEST_MAIN(SuperViewControllerTest)
#include "SuperViewControllerTest.moc"
