/*
 * Paints a list row made of optional parts and turns mouse and key events on those parts into
 * signals. layout() is the one source of geometry: paint() draws into its rects and partAt()
 * hit-tests against them, so what is seen and what is clicked can't drift apart. A click takes two
 * events: editorEvent() remembers row and part at the press and calls activate() only if the
 * release lands on the same ones. The model is only read here; a new state shows once the receiver
 * of the signal has changed the model.
 */
#include "View/ItemRowDelegate.h"

#include "Utils/SettingInfo.h"
#include "View/ListRole.h"
#include "View/StatePicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kMargin = 10;
constexpr int kSpacing = 10;
constexpr int kRevealSize = 20;
const QString kRevealImage = QStringLiteral("Reveal");

// Centres vertically; an odd pixel left over goes below, so 20 in a row of 41 has 10 above and 11
// below.
QRect centredIn(const QRect& row, int left, const QSize& size)
{
    return {left, row.top() + (row.height() - size.height()) / 2, size.width(), size.height()};
}

} // namespace

ItemRowDelegate::ItemRowDelegate(int rowHeight, QString fontKey, QObject* parent)
    : ListCellDelegate(rowHeight, std::move(fontKey), parent)
{
}

// Works inwards from both edges: left and right bound the room still free, each part present moves
// one of them past itself and a gap, and the title gets the rest. In a row 300 wide from x 0, with
// only a reveal button, the room starts as 10 to 290, the button takes 270 to 290, and the title
// spans 10 to 260.
ItemRowDelegate::Layout ItemRowDelegate::layout(const QRect& rowRect, const QModelIndex& index) const
{
    Layout parts;
    int left = rowRect.left() + kMargin;
    // QRect::right() is the last pixel inside, so 1 is added to get an exclusive edge; the parts
    // below do the same.
    int right = rowRect.right() + 1 - kMargin;
    if (index.data(CheckStateRole).isValid()) {
        parts.checkBox = centredIn(rowRect, left, StatePicture::checkBox().size());
        left = parts.checkBox.right() + 1 + kSpacing;
    }
    if (hasImage(index)) {
        // Leaves 8 above and below within limits: a row of 40 gives 24, one of 60 stops at 32, one
        // of 20 stays at 16.
        const int side = std::clamp(rowRect.height() - 16, 16, 32);
        parts.image = centredIn(rowRect, left, {side, side});
        left = parts.image.right() + 1 + kSpacing;
    }
    // Placed before the reveal button because the switch is the outermost part on the right.
    if (index.data(SwitchStateRole).isValid()) {
        const QSize size = StatePicture::switchButton().size();
        parts.switcher = centredIn(rowRect, right - size.width(), size);
        right = parts.switcher.left() - kSpacing;
    }
    // The role being set is what counts, not its text: an unknown path still shows the button.
    if (index.data(RevealPathRole).isValid()) {
        parts.reveal = centredIn(rowRect, right - kRevealSize, {kRevealSize, kRevealSize});
        right = parts.reveal.left() - kSpacing;
    }
    // Never negative: in a row too narrow for its parts the title is empty and paintText() skips
    // it.
    parts.title = QRect(left, rowRect.top(), std::max(0, right - left), rowRect.height());
    return parts;
}

ItemRowDelegate::Part ItemRowDelegate::partAt(const QRect& rowRect, const QModelIndex& index,
                                              const QPoint& point) const
{
    const Layout parts = layout(rowRect, index);
    // A little slack around the small targets, as a button's frame gives.
    const QMargins slack(3, 3, 3, 3);
    // Two neighbours grow by 3 each across a gap of 10, so their targets don't meet. An absent
    // part has an empty rect, which must be ruled out first, as the slack would give it an area
    // near the origin.
    if (!parts.checkBox.isEmpty() && parts.checkBox.marginsAdded(slack).contains(point))
        return Part::CheckBox;
    if (!parts.switcher.isEmpty() && parts.switcher.marginsAdded(slack).contains(point))
        return Part::Switch;
    if (!parts.reveal.isEmpty() && parts.reveal.marginsAdded(slack).contains(point))
        return Part::Reveal;
    return Part::None;
}

QString ItemRowDelegate::switchAccessibleName(int switchState, const QString& itemName)
{
    // The name tells what a click will do, not the present state: on means hidden, so the action
    // is "Show".
    const QString action = SettingInfo::valueOf(switchState == StatePicture::On ? QStringLiteral("Show")
                                                                                 : QStringLiteral("Hide"));
    return action + QLatin1Char(' ') + itemName;
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    const bool enabled = option.state & QStyle::State_Enabled;
    const Layout parts = layout(option.rect, index);
    if (!parts.checkBox.isEmpty())
        StatePicture::checkBox().paint(painter, parts.checkBox, index.data(CheckStateRole).toInt(), enabled);
    if (!parts.image.isEmpty())
        paintImage(painter, parts.image, index, enabled);
    paintText(painter, parts.title, index);
    if (!parts.reveal.isEmpty())
        StatePicture::paintImage(painter, parts.reveal, kRevealImage, enabled);
    if (!parts.switcher.isEmpty())
        StatePicture::switchButton().paint(painter, parts.switcher, index.data(SwitchStateRole).toInt(), enabled);
    // Last, so that no part covers the outline.
    paintFocus(painter, option);
    painter->restore();
}

bool ItemRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A quick second click arrives as a double click in place of a press; handled alike, two fast
    // clicks activate the part twice.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Part part = mouse->button() == Qt::LeftButton
            ? partAt(option.rect, index, mouse->position().toPoint())
            : Part::None;
        // Stored even when no part was hit or another button was used, which drops any earlier
        // press.
        m_pressedIndex = index;
        m_pressedPart = part;
        return part != Part::None;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is forgotten before activate() emits, so receivers that change the model find
        // none pending. The persistent index follows its row if rows are inserted or removed in
        // between, and turns invalid if its own row goes.
        const Part pressed = std::exchange(m_pressedPart, Part::None);
        const bool sameRow = m_pressedIndex == index;
        m_pressedIndex = QPersistentModelIndex();
        if (pressed == Part::None || mouse->button() != Qt::LeftButton)
            return false;
        // Like a button: released off the part it was pressed on, nothing happens.
        if (sameRow && partAt(option.rect, index, mouse->position().toPoint()) == pressed)
            activate(pressed, index);
        // A release that began on a part is consumed even when it ends elsewhere, so it can't pass
        // for a click on the row.
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
            return false;
        // The check box goes first; a row with neither part returns false and leaves the key to
        // the view.
        if (index.data(CheckStateRole).isValid())
            activate(Part::CheckBox, index);
        else if (index.data(SwitchStateRole).isValid())
            activate(Part::Switch, index);
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

void ItemRowDelegate::activate(Part part, const QModelIndex& index)
{
    switch (part) {
    case Part::CheckBox:
        // Sends the state to change to, from the same nextState() that HideBtn uses for its
        // clicks.
        emit checkClicked(index, StatePicture::nextState(index.data(CheckStateRole).toInt()));
        break;
    case Part::Switch:
        emit switchClicked(index);
        break;
    case Part::Reveal:
        revealClicked(index);
        break;
    case Part::None:
        break;
    }
}
