#pragma once

#include "Controller/SuperViewController.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// The base of the app's window controllers: it makes its window when first asked (loadWindow, then
// windowDidLoad), shows one content controller in it and gives it the app's chrome. The user's
// close (title bar, Alt+F4) asks windowShouldClose and may be refused; closeWindow is the app's
// own close and never is. Thread-safety: main thread only.
class SuperWindowController : public QObject {
    Q_OBJECT

public:
    explicit SuperWindowController(QObject* parent = nullptr);
    ~SuperWindowController() override;

    // The window; null until it has been loaded.
    QWidget* window() const { return m_window.get(); }
    bool isWindowLoaded() const { return m_window != nullptr; }
    // The window, loaded on first use.
    QWidget* loadedWindow();

    // Shows the controller's view as the window's content; the window owns it.
    void setContentViewController(SuperViewController* controller);
    SuperViewController* contentViewController() const { return m_content; }

    // Loads, shows, raises and activates the window.
    void showWindow();
    // Hides the window without asking windowShouldClose.
    void closeWindow();
    // Moves the window to the middle of its screen, sized to its content first unless it has been
    // given a size.
    void centerWindow();

    // The app's window chrome, then the title; nothing while no window has loaded. The window
    // can also be moved by dragging its background.
    void setWindow(const QString& title);

protected:
    // The one controller of a window class, made on first use and kept until the application
    // object goes, just before it (no widget may outlive it). These serve the class-wide
    // window() and openWindow() of each window.
    template<class Controller>
    static Controller* loaded()
    {
        Controller* controller = slot<Controller>().get();
        return controller && controller->isWindowLoaded() ? controller : nullptr;
    }
    template<class Controller>
    static Controller& made()
    {
        std::unique_ptr<Controller>& controller = slot<Controller>();
        if (!controller) {
            controller = std::make_unique<Controller>();
            qAddPostRoutine([] { slot<Controller>().reset(); });
        }
        return *controller;
    }
    // Shows the window centred, making the controller and its window on first use.
    template<class Controller>
    static Controller& open()
    {
        Controller& controller = made<Controller>();
        controller.centerWindow();
        controller.showWindow();
        // Again: a screen sets its texts as it shows, which may resize the window.
        controller.centerWindow();
        return controller;
    }

    // For windowDidLoad: the window's one screen, its title (a string key) and the
    // application's menu and shortcuts.
    void setScreen(SuperViewController* content, const QString& titleKey);

    // Makes the window; a plain top-level widget unless a subclass makes another.
    virtual std::unique_ptr<QWidget> loadWindow();
    // Runs once the window exists: the place to set its content and title.
    virtual void windowDidLoad() {}
    // Asked when the user closes the window; false keeps it open.
    virtual bool windowShouldClose() { return true; }
    // Runs when the window is about to close, by the user or by closeWindow.
    virtual void windowWillClose() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template<class Controller>
    static std::unique_ptr<Controller>& slot()
    {
        static std::unique_ptr<Controller> controller;
        return controller;
    }

    std::unique_ptr<QWidget> m_window;
    QPointer<SuperViewController> m_content;
    bool m_closingByApp = false;
    std::optional<QPointF> m_backgroundPress;
};
