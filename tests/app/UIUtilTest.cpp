/*
 * Checks the UIUtil helpers that style labels, line edits and buttons, fit a font size to a field,
 * build a gradient and show alerts. The style tests make a settings entry with entry(), apply it
 * to a fresh widget and read palette, font and alignment back. The alert tests first install a
 * runner through runWith(), then call dialogAlert() or dialogOKCancel(); the runner's callback
 * plays the user while that call is in progress. The runner is state shared by the tests, so
 * cleanup() resets it after each one.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "Utils/SettingInfo.h"
#include "Utils/UIUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Colour channels run from 0 to 255 and alpha from 0 to 1. Members not set here, such as weight
// and the background colour, keep MyUI's own defaults.
MyUI entry(double size = 12, double red = 0, double alpha = 1)
{
    MyUI ui;
    ui.name = QStringLiteral("DejaVu Sans");
    ui.size = size;
    ui.red = red;
    ui.alpha = alpha;
    return ui;
}

// Matches the exact button text, so callers pass the title through SettingInfo::valueOf() first.
// Gives null when no button has that title, which callers have to check.
QPushButton* buttonTitled(QMessageBox& alert, const QString& title)
{
    for (QAbstractButton* button : alert.buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Shows the alert without a modal loop and lets the test act on it.
void runWith(std::function<void(QMessageBox&)> act)
{
    // The callback is moved into the runner because it is called after runWith() has returned,
    // from inside the dialog call. Locals it captures by reference must live until then.
    UIUtil::setAlertRunner([act = std::move(act)](QMessageBox& alert) {
        alert.show();
        // Key presses need a focus widget, which exists once the window is active. A timeout is
        // only a warning: the callback still runs.
        if (!QTest::qWaitForWindowActive(&alert))
            qWarning("alert window did not become active");
        act(alert);
        alert.close();
    });
}

void pressReturn(QMessageBox& alert)
{
    // With no focused widget the key goes to the alert window itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &alert, Qt::Key_Return);
}

} // namespace

class UIUtilTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Gives "Fail" a text that differs from its key, so alertShowsTranslatedKeys can tell a
        // translated title from an untranslated one.
        SettingInfo::setTable(SettingInfo::Table{{QStringLiteral("Fail"), QStringLiteral("Failure")}});
    }

    // The runner may hold references to locals of the test that just ended, so it must not outlive
    // that test.
    void cleanup() { UIUtil::setAlertRunner({}); }

    void textAttributeChangesLookNotText()
    {
        QLabel label(QStringLiteral("abc"));
        UIUtil::setTextAttribute(&label, entry(12, 255, 0.5), Qt::AlignRight);
        QCOMPARE(label.text(), QStringLiteral("abc"));
        // Alpha 0.5 becomes 0.5 * 255 = 127.5, rounded to 128.
        QCOMPARE(label.palette().color(QPalette::WindowText).rgba(), qRgba(255, 0, 0, 128));
        QCOMPARE(label.alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(label.font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(label.font().pointSizeF(), 12.0);

        QLineEdit edit(QStringLiteral("abc"));
        UIUtil::setTextAttribute(&edit, entry(14, 255), Qt::AlignCenter);
        QCOMPARE(edit.text(), QStringLiteral("abc"));
        // A line edit draws its content with the Text role, where a label uses WindowText.
        QCOMPARE(edit.palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(edit.font().pointSizeF(), 14.0);
    }

    void unknownFontFallsBackToTheDefaultFamilyAtTheEntrySize()
    {
        MyUI ui = entry(15);
        ui.name = QStringLiteral("No Such Font Family");
        const QFont font = UIUtil::getStringAttribute(QStringLiteral("x"), ui, Qt::AlignLeft).font;
        QCOMPARE(font.family(), QApplication::font().family());
        QCOMPARE(font.pointSizeF(), 15.0);
    }

    void fontWeight_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<int>("face");
        QTest::newRow("semibold") << qint64(600) << int(QFont::DemiBold);
        QTest::newRow("bold") << qint64(700) << int(QFont::Bold);
        // 12 is a legal QFont weight but has no entry in the table, so it must fall back just as
        // 5000 does.
        QTest::newRow("absent from the table") << qint64(12) << int(QFont::Normal);
        QTest::newRow("out of range") << qint64(5000) << int(QFont::Normal);
    }

    void fontWeight()
    {
        QFETCH(qint64, weight);
        QFETCH(int, face);
        MyUI ui = entry();
        ui.weight = weight;
        QCOMPARE(int(UIUtil::fontOf(ui).weight()), face);
    }

    void buttonBackgroundOnlyWhenVisible()
    {
        MyUI ui = entry();
        QPushButton plain;
        // Read before the call, so the comparison holds under whatever palette the style supplies.
        const QColor before = plain.palette().color(QPalette::Button);
        UIUtil::setBtnAttribute(&plain, QStringLiteral("Go"), ui, false);
        QCOMPARE(plain.text(), QStringLiteral("Go"));
        QCOMPARE(plain.palette().color(QPalette::Button), before);
        QVERIFY(!plain.autoFillBackground());

        ui.bred = 40;
        ui.bgreen = 50;
        ui.bblue = 60;
        ui.balpha = 0.8;
        QPushButton coloured;
        UIUtil::setBtnAttribute(&coloured, QStringLiteral("Go"), ui, false);
        // Alpha 0.8 * 255 = 204.
        QCOMPARE(coloured.palette().color(QPalette::Button).rgba(), qRgba(40, 50, 60, 204));
        QVERIFY(coloured.autoFillBackground());
    }

    // The measurer gives every size the same height and a width of size * 10, so a field of
    // width W holds sizes up to W / 10 on one line.
    void autoSize_data()
    {
        QTest::addColumn<double>("entrySize");
        QTest::addColumn<QSize>("field");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QList<int>>("tried");
        QTest::newRow("every size fits") << 12.0 << QSize(200, 20) << 12 << QList<int>{9, 10, 11, 12};
        // 13 would be 130 wide and fit in 200, so the 12 comes from cutting 12.7, not from the
        // field.
        QTest::newRow("fractional size cut") << 12.7 << QSize(200, 20) << 12 << QList<int>{9, 10, 11, 12};
        // 11 needs 110 of the 115 and fits; 12 needs 120, is tried and ends the search.
        QTest::newRow("largest that fits") << 14.0 << QSize(115, 20) << 11 << QList<int>{9, 10, 11, 12};
        QTest::newRow("not even 9 fits") << 12.0 << QSize(50, 20) << 9 << QList<int>{9};
        // The height of 10 is less than the 15 of one line, so no size fits and 9 is the floor.
        QTest::newRow("lower than a line") << 12.0 << QSize(500, 10) << 9 << QList<int>{9};
        // Height 40 holds two lines of 15, giving 2 * 55 = 110 of width: 11 fills it exactly and
        // 12 needs 120.
        QTest::newRow("two lines") << 12.0 << QSize(55, 40) << 11 << QList<int>{9, 10, 11, 12};
        QTest::newRow("size below 9") << 7.0 << QSize(200, 20) << 9 << QList<int>{9};
    }

    void autoSize()
    {
        QFETCH(double, entrySize);
        QFETCH(QSize, field);
        QFETCH(int, chosen);
        QFETCH(QList<int>, tried);

        QLineEdit edit(QStringLiteral("current value"));
        edit.resize(field);
        QList<int> sizes;
        UIUtil::autoSizeTextField(&edit, QStringLiteral("Search"), entry(entrySize, 255), Qt::AlignLeft,
                                  [&sizes](const QString& text, int size) {
                                      sizes.append(size);
                                      // Only the text passed in gets a real size; measuring the
                                      // edit's own content would yield an invalid one.
                                      return text == QStringLiteral("Search") ? QSizeF(size * 10, 15) : QSizeF();
                                  });
        QCOMPARE(sizes, tried);
        QCOMPARE(edit.font().pointSizeF(), double(chosen));
        QCOMPARE(edit.text(), QStringLiteral("current value"));
        QCOMPARE(edit.palette().color(QPalette::Text), QColor(Qt::red));
    }

    void layerRunsDownTheRectangle()
    {
        const QRectF rect(10, 20, 100, 300);
        const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue};
        const QLinearGradient layer = UIUtil::getLayer(rect, colors);
        QCOMPARE(layer.start(), rect.topLeft());
        QCOMPARE(layer.finalStop(), rect.bottomLeft());
        // Stops are spread evenly: three colours sit at 0, 1/2 and 1.
        QCOMPARE(layer.stops(), (QGradientStops{{0.0, Qt::red}, {0.5, Qt::green}, {1.0, Qt::blue}}));
    }

    void alertShowsTranslatedKeys()
    {
        QString text;
        QString informative;
        runWith([&](QMessageBox& alert) {
            text = alert.text();
            informative = alert.informativeText();
            pressReturn(alert);
        });
        QVERIFY(UIUtil::dialogAlert(QStringLiteral("Fail"), QStringLiteral("zz missing from every table")));
        QCOMPARE(text, SettingInfo::valueOf(QStringLiteral("Fail")));
        QCOMPARE(informative, QStringLiteral("zz missing from every table"));
    }

    void returnNeverConfirms_data()
    {
        QTest::addColumn<bool>("focusConfirm");
        QTest::newRow("as shown") << false;
        QTest::newRow("Confirm focused") << true;
    }

    void returnNeverConfirms()
    {
        QFETCH(bool, focusConfirm);
        bool found = false;
        runWith([&](QMessageBox& alert) {
            QPushButton* confirm = buttonTitled(alert, SettingInfo::valueOf(QStringLiteral("Confirm")));
            // Recorded here and checked after the dialog call, since a missing button would
            // otherwise let the expected false result pass unnoticed.
            found = confirm && buttonTitled(alert, SettingInfo::valueOf(QStringLiteral("Cancel")));
            if (focusConfirm && confirm)
                confirm->setFocus();
            pressReturn(alert);
        });
        QVERIFY(!UIUtil::dialogOKCancel(QStringLiteral("Delete?"), QStringLiteral("Sure?")));
        QVERIFY(found);
    }

    void confirmClickConfirms()
    {
        runWith([](QMessageBox& alert) {
            QPushButton* confirm = buttonTitled(alert, SettingInfo::valueOf(QStringLiteral("Confirm")));
            // On failure this leaves just the lambda; runWith() then still closes the alert.
            QVERIFY(confirm);
            QTest::mouseClick(confirm, Qt::LeftButton);
        });
        QVERIFY(UIUtil::dialogOKCancel(QStringLiteral("Delete?"), QStringLiteral("Sure?")));
    }

private:
    ScratchDefaults m_defaults;
};

QTEST_MAIN(UIUtilTest)
#include "UIUtilTest.moc"
