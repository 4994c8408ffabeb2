#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class StatusViewController;

// The tray popover's window: a frameless tool window (not a Qt::Popup, which would close as soon as
// one of its own dialogs opens) holding a StatusViewController, placed at the tray icon and kept on
// screen. Once active, it hides when the focus moves to a window outside its family; its own windows
// (the hint popup, the file chooser) and the alerts it runs keep it open. Escape hides it too.
//
// A click on the icon toggles it. That click takes the focus away first, so it arrives just after
// the focus-out hide: a toggle within kReclickGuardMs of such a hide leaves it hidden instead of
// reopening it.
//
// Where the window system places windows itself (Wayland) it is a small normal window instead: no
// placement, no focus-out hide, closed by its title bar or the icon.
//
// Thread-safety: main thread only.
class StatusPopover : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 440;
    static constexpr int kGap = 4;
    static constexpr qint64 kReclickGuardMs = 300;

    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // A screen as placement sees it: all of it, and the part windows may use (without panels).
    struct Screen {
        QRect geometry;
        QRect available;
    };

    // Where a popover of size goes for a tray icon at iconGeometry, or at cursor when the icon's
    // place is unknown (an empty rectangle), on the screen nearest to it: beside the icon and
    // centred on it, on the side away from the panel holding it (the part of the screen outside
    // the usable area): below a top panel, above a bottom one, right of a left one, left of a
    // right one; where no panel is known, below in the upper half of the screen and above in the
    // lower. Then moved into the usable area. Without screens, below the icon.
    static QRect placement(const QRect& iconGeometry, const QPoint& cursor, const QSize& size,
                           const QList<Screen>& screens);

    // floating: placed and hidden on focus-out (default: unless on Wayland).
    explicit StatusPopover(Clock clock = {}, std::optional<bool> floating = std::nullopt);
    ~StatusPopover() override;

    // The popover of the application, made on first use and kept until the application object goes.
    static StatusPopover& shared();

    StatusViewController* contentViewController() const { return m_content; }
    bool isFloating() const { return m_floating; }

    // A click on the tray icon: hides the popover when it shows, else shows it at the icon
    // (unless the click comes right after a focus-out hide).
    void toggle(const QRect& iconGeometry);
    // Shows it at the icon, or brings it forward.
    void showAt(const QRect& iconGeometry);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void focusLeft();
    bool isFamily(const QWidget* window) const;
    static QList<Screen> screens();

    StatusViewController* m_content;
    Clock m_clock;
    const bool m_floating;
    std::optional<qint64> m_focusOutHiddenAt;
    // It has been the active window since it was last shown.
    bool m_activated = false;
};
