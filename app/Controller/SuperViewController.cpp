/*
 * Carries a screen through loading, showing, hiding and language changes, and holds the styling
 * that screens share. A show caused by the app loads the view and then announces its appearance,
 * in that order, while a language change runs viewDidLoad again over the same widgets. The styling
 * helpers are static and belong to no screen: what a password field's styling has to remember is
 * kept on the field itself. changePasscode builds on the two field helpers, which hide one field
 * of a pair and show the other.
 */
#include "Controller/SuperViewController.h"

#include "Controller/ChangeLanguage.h"
#include "Controller/PasscodeField.h"
#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/DestinationView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>

namespace {

// A field's look lives in its style sheet; each styling step replaces its own part of it.
void setFieldStyle(QLineEdit* field, const char* part, const QString& rules)
{
    // Kept as a dynamic property so that the whole sheet can be rebuilt below: setting new colours
    // then keeps the frame, and the other way round. A part whose name is not in the loop's list
    // would be stored but never reach the sheet.
    field->setProperty(part, rules);
    QString sheet;
    for (const char* name : {"tolvexFieldColours", "tolvexFieldFrame"}) {
        const QString value = field->property(name).toString();
        if (!value.isEmpty())
            sheet += value;
    }
    // The parts are joined with nothing between them, so each must end its last rule with a
    // semicolon: "color: red; " and "border: none; " become "QLineEdit { color: red; border: none;
    // }".
    field->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(sheet));
}

// Paints a list's gradient behind its rows, over the visible area whatever its size; it stays
// put while the rows scroll over it.
class ListBackground : public QObject {
public:
    // The viewport is the parent, so the filter goes when the viewport does.
    ListBackground(QWidget* viewport, QList<QColor> colors) : QObject(viewport), m_colors(std::move(colors)) {}

    void setColors(QList<QColor> colors) { m_colors = std::move(colors); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* viewport = static_cast<QWidget*>(watched);
            QPainter painter(viewport);
            // The gradient spans the whole viewport although just the event's rectangle is filled.
            // Spanning that rectangle instead would restart the gradient in each partly repainted
            // strip.
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), UIUtil::getLayer(viewport->rect(), m_colors));
        }
        // False lets the list go on to paint its rows over the gradient; true would end the paint
        // event here and leave the rows out.
        return false;
    }

private:
    QList<QColor> m_colors;
};

void setListBackground(QAbstractItemView* list, const QString& color)
{
    list->setFrameShape(QFrame::NoFrame);
    // Alternate rows would be filled with a colour of their own and cover the gradient in stripes.
    list->setAlternatingRowColors(false);
    QWidget* viewport = list->viewport();
    // Not filled by the viewport itself, which also makes scrolling repaint rather than move
    // the gradient along with the rows.
    viewport->setAutoFillBackground(false);
    QList<QColor> colors = UIInfo::nsGradualColor(color);
    if (auto* background = viewport->findChild<ListBackground*>(QString(), Qt::FindDirectChildrenOnly)) {
        background->setColors(std::move(colors));
    } else {
        viewport->installEventFilter(new ListBackground(viewport, std::move(colors)));
    }
    viewport->update();
}

} // namespace

SuperViewController::SuperViewController(QWidget* parent) : QWidget(parent) {}

void SuperViewController::loadViewIfNeeded()
{
    if (!m_viewLoaded) {
        // Set before the call, so that a loadViewIfNeeded reached from inside viewDidLoad does not
        // start it a second time.
        m_viewLoaded = true;
        viewDidLoad();
    }
}

void SuperViewController::viewDidLoad()
{
    // Set here as well because viewDidLoad is also called directly, as changeLanguages does for
    // the shown page; the next show then does not load the view again.
    m_viewLoaded = true;
    // viewDidLoad reruns, so a plain connect would add up: a screen that reloads itself would hold
    // two connections after the first language change and four after the second.
    connect(SwitchLanguageUtil::notifier(), &SwitchLanguageUtil::changeLanguage, this,
            &SuperViewController::changeLanguages, Qt::UniqueConnection);
}

void SuperViewController::changeLanguages()
{
    // ChangeLanguage is no base of this class, so the cast looks across the actual object and
    // gives null for a screen that does not adopt it.
    if (auto* adopter = dynamic_cast<ChangeLanguage*>(this))
        adopter->resetView();
    // Calls viewDidLoad itself, since loadViewIfNeeded would do nothing for a page that has
    // already loaded.
    if (SuperViewController* page = shownPage())
        page->viewDidLoad();
    if (reloadsOnLanguageChange())
        viewDidLoad();
}

void SuperViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    viewWillAppear();
}

void SuperViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear();
}

void SuperViewController::setTip(QLabel* txt, const QString& str)
{
    txt->setText(str);
    UIUtil::setTextAttribute(txt, UIInfo::nsMyUI(QStringLiteral("hide_set_password_tip_text_font")), Qt::AlignLeft);
}

// Colours and font are looked up anew at each call, but a frame the field already has is kept, so
// a field framed by setSecureTextField does not lose that frame here.
void SuperViewController::setTextField(QLineEdit* textField, bool isHidden)
{
    const MyUI font = UIInfo::nsMyUI(QStringLiteral("hide_set_password_textfield_font"));
    textField->setFont(UIUtil::fontOf(font));
    textField->setHidden(isHidden);
    setFieldStyle(textField, "tolvexFieldColours",
                  QStringLiteral("color: %1; background-color: %2; ")
                      .arg(UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_set_text_color"))),
                           UIUtil::styleSheetColor(
                               UIInfo::nsColor(QStringLiteral("hide_set_entertextfield_bg_color")))));
    // The same box as the secure field's frame takes, so the two fields of a pair line up.
    if (textField->property("tolvexFieldFrame").toString().isEmpty())
        setFieldStyle(textField, "tolvexFieldFrame",
                      QStringLiteral("border: 2px solid transparent; border-radius: 4px; background-clip: padding; "));
}

void SuperViewController::setSecureTextField(QLineEdit* textField, bool isHidden)
{
    // Neither font nor colours are touched here: a secure field keeps those it has.
    textField->setHidden(isHidden);
    // Framed in the screen's own background colour: a frame no one sees that keeps the field
    // the size of its plain twin.
    setFieldStyle(textField, "tolvexFieldFrame",
                  QStringLiteral("border: 2px solid %1; border-radius: 4px; background-clip: padding; ")
                      .arg(UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_set_view_color")))));
}

void SuperViewController::setPasswordShow(QAbstractButton* btn, bool status)
{
    btn->setIcon(NamedImage::icon(status ? QStringLiteral("SecureText") : QStringLiteral("Text")));
    btn->setAccessibleName(SettingInfo::valueOf(status ? QStringLiteral("Hide password")
                                                       : QStringLiteral("Show password")));
}

void SuperViewController::changePasscode(QLineEdit* textField, QLineEdit* secureTextField, bool isValue)
{
    // isValue describes the pair before the swap. With true the text moves from the secure field
    // to the plain one, then setTextField gets false and shows its field while setSecureTextField
    // gets true and hides the other.
    QLineEdit* from = isValue ? secureTextField : textField;
    QLineEdit* to = isValue ? textField : secureTextField;
    // Read before anything is hidden, because hiding a focused field takes the focus from it.
    const bool hadFocus = from->hasFocus();
    PasscodeField::move(from, to);
    setTextField(textField, !isValue);
    setSecureTextField(secureTextField, isValue);
    // Comes after the field is shown, as a hidden widget can't take the focus at once. A swap made
    // while the focus is elsewhere leaves it there.
    if (hadFocus)
        to->setFocus(Qt::OtherFocusReason);
}

QString SuperViewController::getTextString(bool status, const QLineEdit* text, const QLineEdit* secureText)
{
    // True reads the secure field. The status of setPasswordShow runs the other way: there true
    // goes with "Hide password".
    return status ? secureText->text() : text->text();
}

void SuperViewController::setHorizontalLine(QFrame* line, const QString& color)
{
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(color));
    line->setPalette(palette);
    // The line is the background of a widget one pixel high; without this a plain child would show
    // its parent through and the palette colour would not appear.
    line->setAutoFillBackground(true);
}

void SuperViewController::setTableView(QAbstractItemView* categoryTableView, const QString& color)
{
    setListBackground(categoryTableView, color);
}

void SuperViewController::setOutlineView(QTreeView* categoryTableView, const QString& color)
{
    setListBackground(categoryTableView, color);
}

void SuperViewController::setSearchTitle(QLineEdit* search)
{
    const QString placeholder = SettingInfo::valueOf(QStringLiteral("Search"));
    search->setPlaceholderText(placeholder);
    // Creates the clear button, so it has to come before the loop that names it.
    search->setClearButtonEnabled(true);
    search->setAccessibleName(placeholder);
    // Qt's clear button carries no name of its own.
    for (QToolButton* clear : search->findChildren<QToolButton*>())
        clear->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Clear search")));
    UIUtil::autoSizeTextField(search, placeholder, UIInfo::nsMyUI(QStringLiteral("hide_set_search_font")),
                              Qt::AlignLeft);
    // This sheet is set whole, outside the parts setFieldStyle keeps, so setTextField on a search
    // field would replace it.
    search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 5px; "
                                         "background: transparent; padding: 0 4px; }")
                              .arg(UIUtil::styleSheetColor(
                                  UIInfo::nsColor(QStringLiteral("hide_search_board_color")))));
}

void SuperViewController::setDestination(DestinationView* destinationView, DestinationViewDelegate* delegate)
{
    destinationView->setCanCHooseFolder(true);
    destinationView->setCanChooseFile(true);
    destinationView->setDelegate(delegate);
    destinationView->registerForDraggedTypes(DestinationView::acceptableTypes());
}
