/*
 * Checks where the tray popover is placed and what shows or hides it. Placement is a calculation
 * on rectangles and is tested from a table, with no window shown. The other tests use real windows
 * and move the focus between the popover, a plain second window, an alert and the hint popup. Time
 * comes from a counter that the tests advance themselves, so the guard against reopening is tested
 * to the millisecond without waiting.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "Controller/StatusView/PasswordTipViewController.h"
#include "Controller/StatusView/StatusPopover.h"
#include "Controller/StatusView/StatusViewController.h"
#include "Utils/UIUtil.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Screens = QList<StatusPopover::Screen>;

// Needed before addColumn<Screens>() and QFETCH can carry the type, and it has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Screens)

namespace {

// The rows below work out to 320 by 440: an icon centred at x 1012 gives a left edge of 1012 - 160
// = 852.
const QSize kSize(StatusPopover::kWidth, StatusPopover::kHeight);
const QRect kWhole(0, 0, 1280, 800);

// The strip of geometry that available leaves out is where the panel lies.
StatusPopover::Screen screen(const QRect& geometry, const QRect& available)
{
    return {geometry, available};
}

} // namespace

// The popover's window: where it goes, and when it hides.
class StatusPopoverTest : public QObject {
    Q_OBJECT

private slots:
    // A failure here stops the whole run, before a test stores a hint.
    void initTestCase() { QVERIFY(m_defaults.isValid()); }

    void init()
    {
        m_now = 10000;
        // The popover reads the time through this function, so changing m_now moves its clock.
        m_popover = std::make_unique<StatusPopover>([this] { return m_now; }, true);
        m_other = std::make_unique<QWidget>();
        m_other->resize(100, 100);
    }

    void cleanup()
    {
        // A runner set by a test refers to that test's local variables, so it must not outlive it.
        // This runs after a failed test too.
        UIUtil::setAlertRunner({});
        m_popover.reset();
        m_other.reset();
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QPoint>("topLeft");

        // Passed where the icon's place is known: the cursor must then have no effect, and a
        // popover placed by it would land elsewhere.
        const QPoint nowhere(0, 0);
        // Centred on the icon and 4 below it: 0 + 24 + 4 = 28.
        QTest::newRow("top panel: below, centred")
            << QRect(1000, 0, 24, 24) << nowhere << Screens{screen(kWhole, QRect(0, 24, 1280, 776))}
            << QPoint(852, 28);
        // Centring would give 1268 - 160 = 1108, but the popover must end at 1280, so it moves
        // left to 960.
        QTest::newRow("top right corner: kept on screen")
            << QRect(1256, 0, 24, 24) << nowhere << Screens{screen(kWhole, QRect(0, 24, 1280, 776))}
            << QPoint(960, 28);
        // The bottom edge is 4 above the icon: 776 - 4 - 440 = 332.
        QTest::newRow("bottom panel: above")
            << QRect(600, 776, 24, 24) << nowhere << Screens{screen(kWhole, QRect(0, 0, 1280, 776))}
            << QPoint(452, 332);
        // Beside a vertical panel the centring is vertical: 312 - 220 = 92, and the left edge is 4
        // + 24 + 4 = 32.
        QTest::newRow("left panel: to the right")
            << QRect(4, 300, 24, 24) << nowhere << Screens{screen(kWhole, QRect(32, 0, 1248, 800))}
            << QPoint(32, 92);
        QTest::newRow("right panel: to the left")
            << QRect(1252, 500, 24, 24) << nowhere << Screens{screen(kWhole, QRect(0, 0, 1248, 800))}
            << QPoint(928, 292);
        QTest::newRow("bottom left corner: above, kept on screen")
            << QRect(0, 776, 24, 24) << nowhere << Screens{screen(kWhole, QRect(0, 0, 1280, 776))}
            << QPoint(0, 332);
        // The cursor counts as an icon of one pixel: 60 + 1 + 4 = 65.
        QTest::newRow("no place given: at the cursor")
            << QRect() << QPoint(1100, 60) << Screens{screen(kWhole, QRect(0, 24, 1280, 776))} << QPoint(940, 65);
        // Below the cursor it would end at 705 + 440 = 1145, past the screen's 800, so it goes
        // above: 700 - 4 - 440 = 256.
        QTest::newRow("no place given, cursor low: above it")
            << QRect() << QPoint(300, 700) << Screens{screen(kWhole, kWhole)} << QPoint(140, 256);
        const Screens two{screen(kWhole, kWhole), screen(QRect(1280, 0, 1920, 1080), QRect(1280, 30, 1920, 1050))};
        // The gap alone would give 28, which is still under this screen's panel, so the top moves
        // to 30.
        QTest::newRow("second screen: its own panel") << QRect(3000, 0, 24, 24) << nowhere << two << QPoint(2852, 30);
        QTest::newRow("second screen's left edge, no panel: stays on it")
            << QRect(1282, 500, 24, 24) << nowhere << two << QPoint(1280, 528);
        // Both coordinates are pulled in: 1142 becomes 1280, and -12 becomes 30.
        QTest::newRow("icon off every screen: the nearest")
            << QRect(1290, -40, 24, 24) << nowhere << two << QPoint(1280, 30);
        // With nothing to keep it within, the left edge may be negative: 110 - 160 = -50.
        QTest::newRow("no screens: below the icon") << QRect(100, 0, 20, 20) << nowhere << Screens{}
                                                    << QPoint(-50, 24);
    }

    void placement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, cursor);
        QFETCH(Screens, screens);
        QFETCH(QPoint, topLeft);
        QCOMPARE(StatusPopover::placement(icon, cursor, kSize, screens), QRect(topLeft, kSize));
    }

    // The clock stands still here, so the third toggle also shows that a hide by the icon itself
    // starts no guard.
    void theIconTogglesIt()
    {
        m_popover->toggle(QRect());
        QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
        m_popover->toggle(QRect());
        QVERIFY(!m_popover->isVisible());
        m_popover->toggle(QRect());
        QVERIFY(m_popover->isVisible());
        QTest::keyClick(m_popover.get(), Qt::Key_Escape);
        QVERIFY(!m_popover->isVisible());
    }

    // The click on the icon takes the focus first: that hide must not be undone by the click.
    void focusElsewhereHidesAndTheClickThatCausedItDoesNotReopen()
    {
        showPopover();
        activate(m_other.get());
        QTRY_VERIFY(!m_popover->isVisible());

        // The last millisecond in which a click is still taken for the one that moved the focus.
        m_now += StatusPopover::kReclickGuardMs - 1;
        m_popover->toggle(QRect());
        QVERIFY(!m_popover->isVisible());
        // The guard is spent: the next click opens it.
        m_popover->toggle(QRect());
        QVERIFY(m_popover->isVisible());

        activate(m_other.get());
        QTRY_VERIFY(!m_popover->isVisible());
        // At exactly the guard time the click counts as a new one.
        m_now += StatusPopover::kReclickGuardMs;
        m_popover->toggle(QRect());
        QVERIFY(m_popover->isVisible());
    }

    void itsAlertAndHintKeepItOpen()
    {
        StatusViewController* content = m_popover->contentViewController();
        showPopover();
        bool shownDuringAlert = false;
        // Runs in place of the alert's own modal loop, inside confirmAction(), so the result is
        // known when that call returns.
        UIUtil::setAlertRunner([&](QMessageBox& alert) {
            alert.show();
            activate(&alert);
            // Lets the focus change reach the popover; checked at once, it could be visible merely
            // because the event was still waiting.
            QTest::qWait(50);
            shownDuringAlert = m_popover->isVisible();
            alert.close();
        });
        content->confirmAction(); // nothing typed: the alert "Error"
        QVERIFY(shownDuringAlert);
        QTRY_VERIFY(m_popover->isActiveWindow());

        // Stored before helpAction(), which opens no popup when there is no hint.
        QVERIFY(Zovo::UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), QStringLiteral("saved")));
        content->helpAction();
        QVERIFY(content->tipPopup());
        QVERIFY(content->tipPopup()->isVisible());
        QTest::qWait(50);
        QVERIFY(m_popover->isVisible());
        // Closed first, so that the next focus change is away from the popover and its own
        // windows.
        content->tipPopup()->close();

        // A window of someone else's still hides it.
        activate(m_other.get());
        QTRY_VERIFY(!m_popover->isVisible());
        (void)Zovo::UserDefaults::remove(QStringLiteral(ZOVO_BUNDLE_ID "Hint"));
    }

    void withoutAHintTheHintButtonDoesNothing()
    {
        showPopover();
        m_popover->contentViewController()->helpAction();
        QVERIFY(!m_popover->contentViewController()->tipPopup());
    }

private:
    // Waits until the popover is active: a window that never had the focus can't lose it, and the
    // tests of hiding depend on that loss.
    void showPopover()
    {
        m_popover->showAt(QRect());
        QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
    }

    // A failed check returns from this helper only; the test is marked as failed, but its caller
    // carries on.
    static void activate(QWidget* window)
    {
        if (!window->isVisible())
            window->show();
        window->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == window);
    }

    ScratchDefaults m_defaults;
    qint64 m_now = 0;
    // Declared after m_now, which its clock reads, so it is destroyed first.
    std::unique_ptr<StatusPopover> m_popover;
    std::unique_ptr<QWidget> m_other;
};

QTEST_MAIN(StatusPopoverTest)
#include "StatusPopoverTest.moc"
