/*
 * Dresses widgets that the passcode screens have already made, and keeps no state of its own.
 * Colours, fonts and texts are looked up at the moment of each call and written into the widget's
 * palette, font or style sheet, so a change of theme or language shows only after the setters run
 * again. The button setters hand UIUtil the shared button font first and then add a style sheet
 * built from themeColor(). Two setters also add behaviour: setDefaultButton() hangs a shortcut on
 * the screen, and setKeychainChoice() uses an event filter to pass clicks on a label to its box.
 */
#include "Controller/PasscodeScreen.h"

#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>

namespace {

constexpr int kLogoSide = 44;
constexpr int kImageSide = 20;

// Gives a theme colour as style sheet text. alpha scales the opacity the colour already has
// instead of replacing it: a colour at 0.5 asked for with 0.08 comes out at 0.04.
QString themeColor(const char* key, qreal alpha = 1.0)
{
    QColor color = UIInfo::nsColor(QString::fromLatin1(key));
    color.setAlphaF(color.alphaF() * alpha);
    return UIUtil::styleSheetColor(color);
}

QString buttonColor(qreal alpha = 1.0)
{
    return themeColor("hide_set_btn_board_color", alpha);
}

// Clicks on a check box's words toggle the box.
class WordsToggleBox : public QObject {
public:
    // The words own the filter, so it goes when the label does.
    WordsToggleBox(QLabel* words, QAbstractButton* box) : QObject(words), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts on the release of the left button and consumes it, so the label doesn't handle that
        // release as well. click() does nothing on a disabled box, yet the release is still
        // swallowed.
        if (m_box && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_box->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Turns null if the box is deleted before the words; clicks then pass through untouched.
    QPointer<QAbstractButton> m_box;
};

// A button with its title in the theme's button look and a style of its own.
void setTitledButton(QAbstractButton* button, const QString& title, const QString& styleSheet)
{
    UIUtil::setBtnAttribute(button, title, UIInfo::nsMyUI(QStringLiteral("hide_set_btn_font")), false);
    button->setAccessibleName(title);
    button->setStyleSheet(styleSheet);
}

} // namespace

void PasscodeScreen::setBackground(QWidget* view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(QStringLiteral("hide_set_view_color")));
    view->setPalette(palette);
    // Without this a plain child widget doesn't paint its Window colour, and the palette change
    // would not show.
    view->setAutoFillBackground(true);
}

void PasscodeScreen::setTitle(QLabel* title, QLabel* logo)
{
    title->setText(SettingInfo::valueOf(QStringLiteral("Tolvex")));
    UIUtil::setTextAttribute(title, UIInfo::nsMyUI(QStringLiteral("hide_set_password_title_font")),
                             Qt::AlignRight | Qt::AlignVCenter);
    logo->setPixmap(NamedImage::pixmap(QStringLiteral("Logo"), QSize(kLogoSide, kLogoSide)));
}

void PasscodeScreen::setImageButton(QAbstractButton* button, const QString& image, const QString& name)
{
    UIUtil::setBtnAttribute(button, QString(), UIInfo::nsMyUI(QStringLiteral("hide_set_btn_font")), false);
    button->setIcon(NamedImage::icon(image));
    button->setIconSize(QSize(kImageSide, kImageSide));
    button->setAccessibleName(name);
    button->setToolTip(name);
    // The resting border has the fill's own colour, so an outline appears only with the focus, in
    // the third colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %1; border-radius: 0; }"
                                         "QPushButton:disabled { background: %2; border-color: %2; }"
                                         "QPushButton:focus { border: 2px solid %3; }")
                              .arg(buttonColor(), themeColor("hide_search_board_color"),
                                   themeColor("hide_set_password_title_font")));
}

void PasscodeScreen::setFramedButton(QAbstractButton* button, const QString& title)
{
    // With 30px of content and a 1px border above and below, the button is at least 32px high, so
    // a 16px radius makes its ends half circles. Change these numbers together.
    setTitledButton(button, title,
                    QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; "
                                   "border-radius: 16px; padding: 0 28px; min-height: 30px; }"
                                   "QPushButton:hover { background: %3; }"
                                   "QPushButton:focus { border-width: 2px; }"
                                   "QPushButton:disabled { color: %2; border-color: %2; }")
                        .arg(buttonColor(), themeColor("hide_search_board_color"), buttonColor(0.08)));
}

void PasscodeScreen::setPlainButton(QAbstractButton* button, const QString& title)
{
    // A minimum of 32px without a border matches the framed button's 30 + 2. Hover and focus
    // double the fill's opacity, from 0.08 to 0.16.
    setTitledButton(button, title,
                    QStringLiteral("QPushButton { background: %1; border: none; border-radius: 0; "
                                   "padding: 0 28px; min-height: 32px; }"
                                   "QPushButton:hover { background: %2; }"
                                   "QPushButton:focus { background: %2; text-decoration: underline; }"
                                   "QPushButton:disabled { color: %3; }")
                        .arg(buttonColor(0.08), buttonColor(0.16), themeColor("hide_search_board_color")));
}

void PasscodeScreen::setDefaultButton(QWidget* screen, QAbstractButton* button)
{
    // A shortcut, not a key handler: a field, a check box or another button with the focus never
    // sees the key, so Return can't also act on them.
    auto* returnKey = new QShortcut(screen);
    // Return is the main key and Enter the one on the keypad; Qt treats them as different keys.
    // Call this once per screen: a second shortcut on the same keys and screen makes them
    // ambiguous, and activated is then not emitted.
    returnKey->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    returnKey->setContext(Qt::WidgetWithChildrenShortcut);
    // Holding the key down presses the button once, not repeatedly.
    returnKey->setAutoRepeat(false);
    // With button as the context object, the connection ends when the button is deleted, so the
    // captured pointer is not used after that.
    QObject::connect(returnKey, &QShortcut::activated, button, [button] {
        // click() ignores a disabled button by itself but would still press a hidden one.
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

void PasscodeScreen::setLinkButton(QAbstractButton* button, const QString& title)
{
    UIUtil::setBtnAttribute(button, title, UIInfo::nsMyUI(QStringLiteral("hide_set_btn_font")), false);
    button->setAccessibleName(title);
    QFont font = button->font();
    font.setWeight(QFont::Normal);
    font.setPointSizeF(font.pointSizeF() - 1);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px 0; "
                                         "text-align: left; }"
                                         "QPushButton:hover { text-decoration: underline; }"
                                         "QPushButton:focus { text-decoration: underline; }"));
}

void PasscodeScreen::setKeychainChoice(QAbstractButton* box, QLabel* words, QLabel* riskTip)
{
    // One palette, copied from the warning line, serves both labels, so the words take on its
    // other colours too.
    QPalette palette = riskTip->palette();
    palette.setColor(QPalette::WindowText, UIInfo::nsColor(QStringLiteral("hide_set_password_textfield_font")));
    riskTip->setText(SettingInfo::valueOf(QStringLiteral("risk tip")));
    riskTip->setPalette(palette);

    const QString keep = SettingInfo::valueOf(QStringLiteral("Save Tolvex Passcode in your Keychain."));
    words->setText(keep);
    words->setPalette(palette);
    box->setAccessibleName(keep);
    if (!words->findChild<WordsToggleBox*>(QString(), Qt::FindDirectChildrenOnly))
        words->installEventFilter(new WordsToggleBox(words, box));
}

void PasscodeScreen::alertError(const QString& textKey)
{
    UIUtil::dialogAlert(QStringLiteral("Error"), textKey);
}
