/*
 * Checks the toolkit's buttons, cells, text fields and scroller against fixed states, rectangles
 * and pixels. Where several inputs share one check, a slot ending in _data fills a table and the
 * slot of the same name runs once for each of its rows. Clicks, hovering and screen reader actions
 * are produced in code, and colours are read from grabbed images, so nobody has to operate the
 * controls. The slots build their own controls and share only the scratch defaults held by the
 * test object.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/AddBtnCell.h"
#include "View/CheckBtn.h"
#include "View/ConvertCellBtn.h"
#include "View/CoverPopUpCell.h"
#include "View/InvisibleScroller.h"
#include "View/PopUpCell.h"
#include "View/SecureVerticallyCenteredTextFieldCell.h"
#include "View/SelectAllBtn.h"
#include "View/SwitchBtn.h"
#include "View/TestPopUpCell.h"
#include "View/UnlockBtn.h"
#include "View/UnlockBtnCell.h"
#include "View/VerticallyCenteredTextFieldCell.h"

#include <QAccessible>
#include <QListWidget>
#include <QScrollArea>
#include <QtTest>

#include <functional>
#include <memory>

using CellMaker = std::function<std::unique_ptr<ControlCell>()>;
// Lets a CellMaker travel through the QVariant that a test table column is stored in. The macro
// has to stand outside any namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CellMaker)

namespace {

// A table row is copied, which a unique_ptr does not allow, so the row holds a function that makes
// the cell instead of the cell itself. The cell gets a null button, as the frame checks need only
// the rectangles passed in.
template <typename Cell>
CellMaker cell()
{
    return [] { return std::make_unique<Cell>(nullptr); };
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // The states are applied in order and the last one counts. Rows such as {1, 0} pass through on
    // first, because a new button already shows its off picture and a setState() that did nothing
    // would go unnoticed. The list must not be empty, since the check reads its last element.
    void checkBoxPictureFollowsTheState_data()
    {
        QTest::addColumn<bool>("isSwitch");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("picture");
        QTest::newRow("check on") << false << QList<int>{1} << "On";
        QTest::newRow("check off") << false << QList<int>{1, 0} << "Off";
        QTest::newRow("check mixed") << false << QList<int>{-1} << "Mix";
        QTest::newRow("check mixed then on") << false << QList<int>{-1, 1} << "On";
        // 7 is none of the known states: the picture stays at "Mix" from the -1 before it, yet
        // state() is still expected to return 7.
        QTest::newRow("check no state keeps the picture") << false << QList<int>{-1, 7} << "Mix";
        QTest::newRow("switch on") << true << QList<int>{1} << "SwiftOn";
        QTest::newRow("switch mixed looks off") << true << QList<int>{1, -1} << "SwiftOff";
    }

    void checkBoxPictureFollowsTheState()
    {
        QFETCH(bool, isSwitch);
        QFETCH(QList<int>, states);
        QFETCH(QString, picture);
        std::unique_ptr<CheckBtn> button = isSwitch ? std::make_unique<SwitchBtn>() : std::make_unique<CheckBtn>();
        QCOMPARE(button->picture(), isSwitch ? QStringLiteral("SwiftOff") : QStringLiteral("Off"));
        for (const int state : states)
            button->setState(state);
        QCOMPARE(button->picture(), picture);
        QCOMPARE(button->state(), states.back());
    }

    // Starting from mixed, three clicks give 1, 0 and 1, so a click turns mixed into on and then
    // only swaps on and off. The counter also shows that setState() does not count as a click: it
    // stands at 3 after the loop although setState(-1) ran before it.
    void aClickNeverMakesMixed()
    {
        CheckBtn button;
        int clicks = 0;
        connect(&button, &QAbstractButton::clicked, &button, [&clicks] { ++clicks; });
        button.setState(-1);
        QList<int> seen;
        for (int i = 0; i < 3; ++i) {
            button.click();
            seen.append(button.state());
        }
        // The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(seen, (QList<int>{1, 0, 1}));
        QCOMPARE(button.picture(), QStringLiteral("On"));
        QCOMPARE(clicks, 3);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        // Screen readers see a check box and its state.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::CheckBox);
        QVERIFY(accessible->state().checked);
        // A screen reader's toggle is a click: the state and picture follow, and what the button
        // does runs.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(button.state(), 0);
        QCOMPARE(button.picture(), QStringLiteral("Off"));
        QCOMPARE(clicks, 4);
        // Goes back to mixed to show that the screen reader's toggle follows the same rule as the
        // mouse. The count rises from 4 to 5 through the toggle alone.
        button.setState(-1);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(button.state(), 1);
        QCOMPARE(clicks, 5);
    }

    void selectAllTitleTakesTheThemeFont()
    {
        SelectAllBtn button;
        const MyUI ui = UIInfo::nsMyUI(QStringLiteral("hide_main_selectAll_btn_unselect_font"));
        QVERIFY(button.currentUI().has_value());
        button.setTitles(QStringLiteral("Select All"));
        QCOMPARE(button.text(), QStringLiteral("Select All"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Select All"));
        QCOMPARE(button.font().pointSizeF(), ui.size);
        QCOMPARE(button.palette().color(QPalette::ButtonText), UIUtil::colorOf(ui));

        // Without a theme entry there is no font or colour to apply, but the title still has to
        // change.
        button.setCurrentUI(std::nullopt);
        button.setTitles(QStringLiteral("Unselect All"));
        QCOMPARE(button.text(), QStringLiteral("Unselect All"));
    }

    void lockButtonFillsWhileHovered()
    {
        UnlockBtn button;
        button.resize(80, 30);
        button.setCornerRadius(5);
        const QColor border = UIInfo::nsColor(QStringLiteral("hide_main_unlock_btn_board_color"));
        QCOMPARE(button.borderColor(), border);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        // The button is 80 by 30, so (40, 15) is its middle, and with no title or icon set nothing
        // but the fill is drawn there. Each call grabs the button anew. The colour is compared
        // before, during and after hovering, since a match during hovering proves little if the
        // middle had the border colour all along.
        const auto centre = [&button] { return button.grab().toImage().pixelColor(40, 15); };
        QVERIFY(centre() != border);

        QEnterEvent enter(QPointF(40, 15), QPointF(40, 15), QPointF(40, 15));
        QCoreApplication::sendEvent(&button, &enter);
        QVERIFY(button.isFilled());
        QCOMPARE(centre(), border);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isFilled());
        QVERIFY(centre() != border);
    }

    // Each row gives the frames expected for an image at x 30 and a title at x 30. The unlock
    // cell, for instance, moves the image 20 to the left, to 10, and the title 4 to the right, to
    // 34. Only x ever differs; the add row expects both frames back unchanged.
    void cellsMoveImageAndTitle_data()
    {
        QTest::addColumn<CellMaker>("make");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<QRect>("title");
        QTest::newRow("unlock") << cell<UnlockBtnCell>() << QRect(10, 5, 16, 16) << QRect(34, 0, 40, 30);
        QTest::newRow("add") << cell<AddBtnCell>() << QRect(30, 5, 16, 16) << QRect(30, 0, 40, 30);
        QTest::newRow("convert") << cell<ConvertCellBtn>() << QRect(30, 5, 16, 16) << QRect(40, 0, 40, 30);
        QTest::newRow("cover pop-up") << cell<CoverPopUpCell>() << QRect(25, 5, 16, 16) << QRect(30, 0, 40, 30);
        QTest::newRow("pop-up") << cell<PopUpCell>() << QRect(30, 5, 16, 16) << QRect(18, 0, 40, 30);
        QTest::newRow("test pop-up") << cell<TestPopUpCell>() << QRect(30, 5, 16, 16) << QRect(26, 0, 40, 30);
    }

    void cellsMoveImageAndTitle()
    {
        QFETCH(CellMaker, make);
        QFETCH(QRect, image);
        QFETCH(QRect, title);
        const std::unique_ptr<ControlCell> cell = make();
        QCOMPARE(cell->imageFrame(QRect(30, 5, 16, 16)), image);
        QCOMPARE(cell->titleFrame(QRect(30, 0, 40, 30)), title);
    }

    // The expected top is y + (height - textHeight) / 2, and the height becomes that of the text.
    // For the second row that is 3 + (37 - 17) / 2 = 13. An odd difference keeps its half pixel,
    // and a field lower than its text gets a frame that starts above it: 10 + (10 - 16) / 2 = 7.
    void adjustedFrameCentresOneLine_data()
    {
        QTest::addColumn<QRectF>("title");
        QTest::addColumn<qreal>("textHeight");
        QTest::addColumn<QRectF>("adjusted");
        QTest::newRow("as tall as the text") << QRectF(2, 3, 100, 17) << 17.0 << QRectF(2, 3, 100, 17);
        QTest::newRow("20 taller") << QRectF(2, 3, 100, 37) << 17.0 << QRectF(2, 13, 100, 17);
        QTest::newRow("odd difference") << QRectF(0, 0, 50, 20) << 17.0 << QRectF(0, 1.5, 50, 17);
        QTest::newRow("lower than the text") << QRectF(0, 10, 50, 10) << 16.0 << QRectF(0, 7, 50, 16);
    }

    void adjustedFrameCentresOneLine()
    {
        QFETCH(QRectF, title);
        QFETCH(qreal, textHeight);
        QFETCH(QRectF, adjusted);
        QCOMPARE(VerticallyCenteredTextFieldCell::adjustedFrame(title, textHeight), adjusted);
    }

    void tallFieldEditsWhereItDraws()
    {
        for (const bool secure : {false, true}) {
            std::unique_ptr<VerticallyCenteredTextFieldCell> field = secure
                ? std::make_unique<SecureVerticallyCenteredTextFieldCell>()
                : std::make_unique<VerticallyCenteredTextFieldCell>();
            // The extra 40 pixels would leave the cursor well away from the middle if only the
            // drawing were centred and not the editing. The cursor may be off by 2 pixels to allow
            // for rounding and font metrics.
            field->resize(200, field->sizeHint().height() + 40);
            field->setText(QStringLiteral("abc"));
            field->show();
            QVERIFY(QTest::qWaitForWindowExposed(field.get()));
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(std::abs(cursor.center().y() - field->height() / 2) <= 2,
                     qPrintable(QString::number(cursor.center().y())));
            QCOMPARE(field->echoMode(), secure ? QLineEdit::Password : QLineEdit::Normal);
        }
    }

    void scrollerShowsOnlyItsKnob()
    {
        QListWidget list;
        for (int i = 0; i < 200; ++i)
            list.addItem(QString::number(i));
        list.resize(200, 200);
        auto* scroller = new InvisibleScroller;
        list.setVerticalScrollBar(scroller);
        // A plain red that the scroller is not expected to draw itself, so that a pixel shows
        // whether the rows are visible through it.
        list.setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 0, 0); }"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(scroller->isVisible());
        QVERIFY(!scroller->isHorizontal());
        QCOMPARE(scroller->width(), InvisibleScroller::kExtent);
        // It lies over the rows instead of taking room beside them.
        QCOMPARE(list.viewport()->width(), list.width() - 2 * list.frameWidth());

        const QImage shot = list.grab(scroller->geometry()).toImage();
        const QRectF knob = scroller->knobRect();
        QCOMPARE(knob.left(), InvisibleScroller::kKnobInset);
        QCOMPARE(knob.right(), scroller->width() - InvisibleScroller::kKnobInset);
        // The list is still scrolled to the top, so there is free track below the knob. Ten pixels
        // past its end the pure red must show, meaning the track paints nothing.
        const QColor track = shot.pixelColor(scroller->width() / 2, int(knob.bottom()) + 10);
        QCOMPARE(track, QColor(255, 0, 0));
        const QColor inKnob = shot.pixelColor(scroller->width() / 2, int(knob.center().y()));
        // Inside the knob the colour must differ from the background but still lean towards red,
        // as a see-through knob over red rows does.
        QVERIFY2(inKnob != QColor(255, 0, 0) && inKnob.red() > inKnob.green(), qPrintable(inKnob.name()));

        scroller->setOrientation(Qt::Horizontal);
        scroller->resize(200, 10);
        QVERIFY(scroller->isHorizontal());
    }

private:
    // A member is built with the test object, before the first slot runs, and is destroyed after
    // the last one, so all slots share the same defaults.
    ScratchDefaults m_defaults;
};

// The .moc file included below is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
