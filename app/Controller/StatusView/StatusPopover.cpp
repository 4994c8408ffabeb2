/*
 * Puts the status view in a small top-level window beside the tray icon and decides when that
 * window goes away. A click enters through toggle, which hides a visible window or calls showAt to
 * position, show and activate it. Activation sets m_activated, and a later deactivation queues
 * focusLeft, which hides the window unless a modal window is open or the focus stayed in its own
 * family. The time of such a hide goes into m_focusOutHiddenAt, where the next toggle looks for
 * it.
 */
#include "Controller/StatusView/StatusPopover.h"

#include "Controller/StatusView/StatusViewController.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Squared distance from a point to a rectangle (0 inside it).
qint64 distanceTo(const QRect& rect, const QPoint& point)
{
    // QRect::right() and bottom() are the last pixels inside, so for x from 0 to 99 a point at 110
    // gives dx 11. The qint64 type makes the squares below 64 bit products.
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x() : std::max(0, point.x() - rect.right());
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y() : std::max(0, point.y() - rect.bottom());
    return dx * dx + dy * dy;
}

} // namespace

// Example: a 24 by 24 icon at (1000, 0), on a 1920 by 1080 screen usable from y 24 down, has its
// centre at (1012, 12). That is above the usable area, so a 320 by 440 popover goes below: x is
// 1012 - 160 = 852, y is 23 + 1 + 4 = 28, and clamping changes neither.
QRect StatusPopover::placement(const QRect& iconGeometry, const QPoint& cursor, const QSize& size,
                               const QList<Screen>& screens)
{
    const QRect anchor = iconGeometry.isEmpty() ? QRect(cursor, QSize(1, 1)) : iconGeometry;
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    if (screens.isEmpty())
        return {QPoint(centre.x() - size.width() / 2, anchor.bottom() + 1 + kGap), size};

    const Screen* screen = &screens.front();
    for (const Screen& candidate : screens) {
        if (distanceTo(candidate.geometry, centre) < distanceTo(screen->geometry, centre))
            screen = &candidate;
    }
    const QRect& whole = screen->geometry;
    const QRect room = screen->available.isEmpty() ? whole : screen->available;
    // The panel holding the icon is the part of the screen windows may not use.
    enum class Side { Below, Above, Right, Left } side;
    // Top and bottom are tested before left and right, so a centre outside the area in both
    // directions goes below or above.
    if (centre.y() < room.top())
        side = Side::Below;
    else if (centre.y() > room.bottom())
        side = Side::Above;
    else if (centre.x() < room.left())
        side = Side::Right;
    else if (centre.x() > room.right())
        side = Side::Left;
    else
        side = centre.y() - whole.top() <= whole.bottom() - centre.y() ? Side::Below : Side::Above;

    QPoint at;
    switch (side) {
    case Side::Below:
        at = {centre.x() - size.width() / 2, anchor.bottom() + 1 + kGap};
        break;
    case Side::Above:
        at = {centre.x() - size.width() / 2, anchor.top() - kGap - size.height()};
        break;
    case Side::Right:
        at = {anchor.right() + 1 + kGap, centre.y() - size.height() / 2};
        break;
    case Side::Left:
        at = {anchor.left() - kGap - size.width(), centre.y() - size.height() / 2};
        break;
    }
    // Too big for the room: its top left corner stays in it.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    // std::clamp needs a lower bound no greater than the upper one, which std::max ensures: a room
    // 400 high from 0 and a height of 440 give 0 instead of -40, so y becomes 0.
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return {at, size};
}

StatusPopover::StatusPopover(Clock clock, std::optional<bool> floating)
    : QWidget(nullptr), m_content(new StatusViewController(this)), m_clock(clock ? std::move(clock) : steadyMs),
      m_floating(floating.value_or(!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))))
{
    setWindowFlags(m_floating ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window);
    const QString name = SettingInfo::valueOf(QStringLiteral("Tolvex"));
    setWindowTitle(name);
    setAccessibleName(name);
    auto* layout = new QVBoxLayout(this);
    // Room for the frame painted around the content.
    const int frame = m_floating ? 1 : 0;
    layout->setContentsMargins(frame, frame, frame, frame);
    layout->addWidget(m_content);
    // The size is settled here, so showAt can pass size() to placement before the first showing.
    setFixedSize(kWidth, kHeight);
}

StatusPopover::~StatusPopover() = default;

StatusPopover& StatusPopover::shared()
{
    static std::unique_ptr<StatusPopover> popover;
    if (!popover) {
        popover = std::make_unique<StatusPopover>();
        // No widget may outlive the application object.
        qAddPostRoutine([] { popover.reset(); });
    }
    return *popover;
}

void StatusPopover::toggle(const QRect& iconGeometry)
{
    if (isVisible()) {
        hide();
        return;
    }
    // Taking the time out makes the guard good for one click. After a hide at 1000, a click at
    // 1200 is swallowed and the next at 1250 shows the popover; a first click at 1300 shows it
    // too, as 300 is not below the limit.
    const std::optional<qint64> hiddenAt = std::exchange(m_focusOutHiddenAt, std::nullopt);
    if (hiddenAt && m_clock() - *hiddenAt < kReclickGuardMs)
        return;
    showAt(iconGeometry);
}

void StatusPopover::showAt(const QRect& iconGeometry)
{
    m_focusOutHiddenAt.reset();
    if (isVisible()) {
        raise();
    } else {
        if (m_floating)
            move(placement(iconGeometry, QCursor::pos(), size(), screens()).topLeft());
        // Reset before show() and activateWindow(), so the activation they bring is not wiped and
        // an old one does not count for this showing.
        m_activated = false;
        show();
    }
    activateWindow();
}

QList<StatusPopover::Screen> StatusPopover::screens()
{
    QList<Screen> all;
    for (const QScreen* screen : QGuiApplication::screens())
        all.append({screen->geometry(), screen->availableGeometry()});
    return all;
}

bool StatusPopover::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_activated = true;
    // Decided once the activation has settled: the window taking the focus is known by then.
    if (event->type() == QEvent::WindowDeactivate && m_floating && m_activated)
        QTimer::singleShot(0, this, &StatusPopover::focusLeft);
    return QWidget::event(event);
}

void StatusPopover::focusLeft()
{
    // A deactivation left over from an earlier showing, before this one was first active, counts
    // for nothing.
    if (!isVisible() || isActiveWindow() || !m_activated)
        return;
    // Its own alerts are modal and have no parent: any modal window holds the popover open.
    if (QApplication::activeModalWidget() || isFamily(QApplication::activePopupWidget()))
        return;
    if (const QWidget* active = QApplication::activeWindow(); active && isFamily(active))
        return;
    // Set on this path alone: a hide by Escape or by toggle leaves no time behind, so the next
    // click shows the popover at once.
    m_focusOutHiddenAt = m_clock();
    hide();
}

bool StatusPopover::isFamily(const QWidget* window) const
{
    // parentWidget() crosses window borders, so a dialog parented to a widget inside the popover
    // is found too. A null window skips the loop and gives false, as when no popup is active.
    for (const QWidget* widget = window; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return true;
    }
    return false;
}

void StatusPopover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), UIInfo::nsColor(QStringLiteral("hide_pop_main_bg_color")));
    if (!m_floating)
        return;
    painter.setPen(UIInfo::nsColor(QStringLiteral("hide_main_horiline_board_color")));
    // A one pixel pen draws the right and bottom edges one pixel past the given size, so 319 by
    // 439 keeps the frame inside 320 by 440 and within the layout's margin.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
