/*
 * Applies theme entries to widgets and runs the application's message boxes. An entry becomes a
 * colour and a font, these are bundled with a text into an AttributedString, and
 * setAttributedString() puts the result on a label or line edit; restyling and auto-sizing both
 * end there. The alert functions build a QMessageBox, pass it to runAlert() and read the clicked
 * button afterwards. The replaceable runner is the only state kept here.
 */
#include "Utils/UIUtil.h"

#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

UIUtil::AlertRunner& alertRunner()
{
    static UIUtil::AlertRunner runner;
    return runner;
}

// A replacement runner has to click a button on the alert itself, since the callers learn the
// answer from clickedButton(); if it clicks none, they see no confirmation.
void runAlert(QMessageBox& alert)
{
    if (const auto& runner = alertRunner())
        runner(alert);
    else
        alert.exec();
}

// Widgets other than labels and line edits give an empty text; setAttributedString() likewise
// changes only their colour and font.
QString currentText(const QWidget* txt)
{
    if (const auto* label = qobject_cast<const QLabel*>(txt))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(txt))
        return edit->text();
    return {};
}

QSizeF systemFontSize(const QString& text, int pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    // Without flags, newlines in the text break lines and add to the height, but nothing is
    // wrapped to a width.
    return QFontMetricsF(font).size(0, text);
}

} // namespace

QFont UIUtil::fontOf(const MyUI& myui)
{
    return fontOf(myui, myui.size);
}

QFont UIUtil::fontOf(const MyUI& myui, double pointSize)
{
    QFont font = QFontDatabase::hasFamily(myui.name) ? QFont(myui.name) : QApplication::font();
    // Qt rejects point sizes of 0 or less, so for those, and for sizes that are not finite, the
    // font keeps the size it came with.
    if (pointSize > 0 && std::isfinite(pointSize))
        font.setPointSizeF(pointSize);
    // Here a font name is a family, which unlike a face name carries no weight, so a real
    // weight (100 to 1000) in the theme picks the face; anything else keeps the regular one.
    if (myui.weight >= 100 && myui.weight <= 1000)
        font.setWeight(QFont::Weight(int(myui.weight)));
    return font;
}

// Red, green and blue are written as 0 to 255 but alpha as a fraction: opaque red gives "rgba(255,
// 0, 0, 1)".
QString UIUtil::styleSheetColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

void UIUtil::setProgressStyle(QProgressBar* bar)
{
    // The colours are written into the sheet as text, so a later change of the theme table reaches
    // the bar only through another call.
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                      "QProgressBar::chunk { border-radius: 3px; background: %2; }")
                           .arg(styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_main_horiline_board_color"))),
                                styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_set_btn_board_color")))));
}

QColor UIUtil::colorOf(const MyUI& myui)
{
    return colorFrom255(myui.red, myui.green, myui.blue, myui.alpha);
}

QColor UIUtil::buttonColorOf(const MyUI& myui)
{
    return colorFrom255(myui.bred, myui.bgreen, myui.bblue, myui.balpha);
}

AttributedString UIUtil::getStringAttribute(const QString& title, const MyUI& myui, Qt::Alignment fontStyle)
{
    return {title, colorOf(myui), fontOf(myui), fontStyle};
}

void UIUtil::setAttributedString(QWidget* txt, const AttributedString& attributed)
{
    QPalette palette = txt->palette();
    // The widget is asked for its role because different kinds of widget may draw their text with
    // different palette roles.
    palette.setColor(txt->foregroundRole(), attributed.color);
    txt->setPalette(palette);
    txt->setFont(attributed.font);
    const Qt::Alignment horizontal = attributed.alignment & Qt::AlignHorizontal_Mask;
    if (auto* label = qobject_cast<QLabel*>(txt)) {
        // Only the horizontal part is replaced: a label at left and vertical centre that is given
        // Qt::AlignRight ends up at right and still vertically centred.
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | horizontal);
        label->setText(attributed.string);
    } else if (auto* edit = qobject_cast<QLineEdit*>(txt)) {
        edit->setAlignment((edit->alignment() & Qt::AlignVertical_Mask) | horizontal);
        // QLineEdit::setText() moves the cursor to the end and drops the selection and undo
        // history, so a pure restyle must not call it.
        if (edit->text() != attributed.string)
            edit->setText(attributed.string);
    }
}

void UIUtil::setTextAttribute(QWidget* txt, const MyUI& myui, Qt::Alignment fontStyle)
{
    setAttributedString(txt, getStringAttribute(currentText(txt), myui, fontStyle));
}

void UIUtil::setBtnAttribute(QAbstractButton* btn, const QString& title, const MyUI& myui, bool addBgColor)
{
    Q_UNUSED(addBgColor)
    btn->setText(title);
    btn->setFont(fontOf(myui));
    QPalette palette = btn->palette();
    palette.setColor(QPalette::ButtonText, colorOf(myui));
    // Auto-fill paints the widget's background role; setting both roles makes the colour show
    // whichever of the two the button uses.
    if (myui.balpha > 0) {
        palette.setColor(QPalette::Button, buttonColorOf(myui));
        palette.setColor(QPalette::Window, buttonColorOf(myui));
        btn->setAutoFillBackground(true);
    }
    btn->setPalette(palette);
}

// Tries the sizes upwards from 9 and stops at the first that does not fit. withString is only
// measured; the text shown afterwards is still the field's own.
void UIUtil::autoSizeTextField(QWidget* toFit, const QString& withString, const MyUI& myui, Qt::Alignment fontStyle,
                               const TextMeasurer& measure)
{
    // Sizes below 9 or not finite have no meaning here; they are treated as 9.
    const int top = std::isfinite(myui.size) && myui.size >= 9 ? int(myui.size) : 9;
    const QSizeF bounds = toFit->rect().size();
    // Starts at the top size, so a loop that finds no misfit keeps it. A fractional entry size is
    // cut: 12.7 tries up to 12.
    int size = top;
    for (int s = 9; s <= top; ++s) {
        const QSizeF measured = measure ? measure(withString, s) : systemFontSize(withString, s);
        // Nothing to measure (an empty text) fits at every size.
        if (measured.height() <= 0)
            break;
        // The text may spread over as many whole lines as the field is high. In a field of 100 by
        // 40, a text measuring 150 by 16 gets 2 lines of 75 and fits; at 230 by 19 it needs 115
        // per line and does not.
        const double lines = std::floor(bounds.height() / measured.height());
        if (lines < 1 || measured.width() / lines > bounds.width()) {
            // The size before the misfit is the answer, except at 9, which is used even when the
            // text overflows.
            size = s == 9 ? 9 : s - 1;
            break;
        }
    }
    setAttributedString(toFit, {currentText(toFit), colorOf(myui), fontOf(myui, size), fontStyle});
}

QLinearGradient UIUtil::getLayer(const QRectF& rect, const QList<QColor>& color)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // A QGradient without stops paints black to white, so an empty list needs explicit transparent
    // ones.
    if (color.isEmpty()) {
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(1, Qt::transparent);
    } else if (color.size() == 1) {
        // One colour has to be handled apart, because the even spread below would divide by 0.
        gradient.setColorAt(0, color.front());
        gradient.setColorAt(1, color.front());
    } else {
        // Evenly spread: three colours land on 0, 0.5 and 1.
        const auto last = double(color.size() - 1);
        for (qsizetype i = 0; i < color.size(); ++i)
            gradient.setColorAt(double(i) / last, color[i]);
    }
    return gradient;
}

bool UIUtil::dialogAlert(const QString& title, const QString& text)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Information);
    alert.setText(SettingInfo::valueOf(title));
    alert.setInformativeText(SettingInfo::valueOf(text));
    QPushButton* confirm = alert.addButton(SettingInfo::valueOf(QStringLiteral("Confirm")), QMessageBox::AcceptRole);
    alert.setDefaultButton(confirm);
    runAlert(alert);
    // The buttons belong to the alert, so the comparison has to happen before it goes out of
    // scope.
    return alert.clickedButton() == confirm;
}

bool UIUtil::dialogOKCancel(const QString& question, const QString& text)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    // These texts may hold names or other composed text, so they are shown as given; only the
    // button labels are keys.
    alert.setText(question);
    alert.setInformativeText(text);
    QPushButton* confirm = alert.addButton(SettingInfo::valueOf(QStringLiteral("Confirm")), QMessageBox::AcceptRole);
    QPushButton* cancel = alert.addButton(SettingInfo::valueOf(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    // Return must never confirm by accident, not even once Confirm has the focus: it needs a click.
    confirm->setAutoDefault(false);
    alert.setDefaultButton(cancel);
    // Escape and closing the window count as Cancel, so both return false.
    alert.setEscapeButton(cancel);
    runAlert(alert);
    return alert.clickedButton() == confirm;
}

void UIUtil::dialogAppAlert(const QString& messageKey)
{
    QMessageBox alert;
    alert.setIconPixmap(NamedImage::pixmap(QStringLiteral("AppIcon"), QSize(64, 64)));
    alert.setText(SettingInfo::valueOf(messageKey));
    QPushButton* ok = alert.addButton(SettingInfo::valueOf(QStringLiteral("OK")), QMessageBox::AcceptRole);
    // Return and Escape both end at the single button.
    alert.setDefaultButton(ok);
    alert.setEscapeButton(ok);
    runAlert(alert);
}

void UIUtil::setAlertRunner(AlertRunner runner)
{
    alertRunner() = std::move(runner);
}
