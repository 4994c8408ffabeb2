/*
 * Builds a window on first demand, puts one content controller in it and filters its events to
 * handle closing and background dragging. Most entry points get the window through loadedWindow,
 * which creates it if needed; setWindow and closeWindow do nothing until it exists. Because events
 * are filtered from outside, loadWindow may return a widget of another class and still get the
 * same behaviour.
 */
#include "Controller/SuperWindowController.h"

#include "AppDelegate.h"
#include "Controller/SuperViewController.h"
#include "Utils/SettingInfo.h"
#include "Utils/NamedImage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

SuperWindowController::SuperWindowController(QObject* parent) : QObject(parent) {}

SuperWindowController::~SuperWindowController() = default;

QWidget* SuperWindowController::loadedWindow()
{
    if (!m_window) {
        // Stored before windowDidLoad runs, so that a setScreen called from there finds this
        // window instead of loading another.
        m_window = loadWindow();
        m_window->installEventFilter(this);
        windowDidLoad();
    }
    return m_window.get();
}

std::unique_ptr<QWidget> SuperWindowController::loadWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return window;
}

void SuperWindowController::setContentViewController(SuperViewController* controller)
{
    QWidget* window = loadedWindow();
    // Without this, setting the same controller again would delete the one about to be shown.
    if (m_content == controller)
        return;
    // Deleted later rather than now, since the call may come from the old controller's own code,
    // such as a button on it.
    if (m_content)
        m_content->deleteLater();
    m_content = controller;
    if (!controller)
        return;
    if (QLayout* layout = window->layout())
        layout->addWidget(controller);
    else
        controller->setParent(window);
    // Loaded before the first show, so that centerWindow can size the window to content that is
    // already set up.
    controller->loadViewIfNeeded();
}

void SuperWindowController::showWindow()
{
    QWidget* window = loadedWindow();
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void SuperWindowController::closeWindow()
{
    if (!m_window || !m_window->isVisible())
        return;
    // close() delivers its event before it returns, so the flag covers just this closing.
    // eventFilter then skips windowShouldClose but still runs windowWillClose.
    m_closingByApp = true;
    m_window->close();
    m_closingByApp = false;
}

void SuperWindowController::setScreen(SuperViewController* content, const QString& titleKey)
{
    setContentViewController(content);
    setWindow(SettingInfo::valueOf(titleKey));
    if (AppDelegate* app = AppDelegate::shared())
        app->installMenu(loadedWindow());
}

void SuperWindowController::centerWindow()
{
    QWidget* window = loadedWindow();
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // The frame includes the title bar, and move() places the frame's corner. An 800 by 600 frame
    // on a 1920 by 1040 area starting at 0,0 lands at 560,220.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void SuperWindowController::setWindow(const QString& title)
{
    if (!m_window)
        return;
    m_window->setWindowIcon(NamedImage::icon(QStringLiteral("AppIcon")));
    m_window->setWindowTitle(title);
    m_window->setAccessibleName(title);
}

bool SuperWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // A close event starts out accepted, so it must be ignored as well as stopped for the
        // window to stay open.
        if (!m_closingByApp && !windowShouldClose()) {
            event->ignore();
            return true;
        }
        windowWillClose();
        return false;
    case QEvent::MouseButtonPress: {
        // A press that no control took reaches the window: dragging its background moves it.
        const auto* press = static_cast<QMouseEvent*>(event);
        m_backgroundPress = press->button() == Qt::LeftButton ? std::optional(press->globalPosition()) : std::nullopt;
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (m_backgroundPress && (move->buttons() & Qt::LeftButton)
            && (move->globalPosition() - *m_backgroundPress).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared first, so one press starts one move. With a drag distance of 10, going 6
            // across and 4 down is enough.
            m_backgroundPress.reset();
            if (QWindow* handle = m_window->windowHandle())
                handle->startSystemMove();
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_backgroundPress.reset();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
