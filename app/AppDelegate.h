#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QWidget;

// The application's delegate: start-up (where the library keeps its files, the language tick,
// which window comes first), the tray icon with the application's menu, the menu commands, and
// quitting. Windows are reached only through the openers given at construction, so each screen
// plugs in with one line (main.cpp) and tests watch which window would open.
//
// Every way a person quits (the Quit item, Ctrl+Q, the last window closing where there is no tray)
// ends in shouldTerminate(), which refuses while operations run. A quit asked for from outside
// (SIGTERM/SIGINT, a logout through the session manager) is not refused but waits: Tolvex says so
// once and quits as soon as the running operations have ended, so no copy is cut short.
// The app never goes past the passcode: the library window opens only while some view is
// unlocked, else the unlock window (or the first set-up while there is no passcode store).
//
// Thread-safety: UI thread only. At most one exists at a time (shared()).
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // How each window is opened; an empty opener opens nothing. Every request is logged at debug
    // level ("open <name>"), never with what a window holds.
    struct Openers {
        std::function<void()> firstSet;       // first passcode set-up
        std::function<void()> unlock;         // unlock window
        std::function<void()> library;        // library window
        std::function<void()> changePasscode; // change-passcode screen
        std::function<void()> keychainOption; // keychain option screen
        // Shows or hides the tray popover next to the icon (iconGeometry is empty where the tray
        // tells no place). While empty, a click on the icon does what "Open Tolvex" does.
        std::function<void(const QRect& iconGeometry)> togglePopover;
        // Shows the tray popover; the tray menu's "Show panel", for trays that report no click.
        // While empty, the menu has no such item.
        std::function<void(const QRect& iconGeometry)> showPopover;
    };

    // trayAvailable tells whether a tray shows the icon; it is asked whenever that matters
    // (a tray host may start after Tolvex). Default: QSystemTrayIcon::isSystemTrayAvailable.
    explicit AppDelegate(Openers openers, std::function<bool()> trayAvailable = {}, QObject* parent = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The delegate of this process; null while none exists.
    static AppDelegate* shared();

    // The passcode hint held in memory: read at start-up, replaced by the first set-up and the
    // change screen, shown by the hint popover. None when no hint is known.
    static const std::optional<QString>& globalHint();
    static void setGlobalHint(std::optional<QString> hint);

    // Start-up: storage locations, scratch folder removed, language tick, passcode items
    // disabled, hint, then the first window, then the tray icon. With a passcode store the
    // first window opens in a later turn of the event loop, once the hint has been read off the
    // UI thread.
    void applicationDidFinishLaunching();
    // Creates the support folder (0700) and hands the library its three locations in it.
    void initService();

    // Ticks the item of the current interface language, if it is one of the six.
    void changeLanguage();
    // A language item was chosen: it alone is ticked, its code stored, "changeLanguage" emitted.
    void languageAction(QAction* sender);
    // The change-passcode and keychain items; disabled at start-up until the library window
    // first shows (it calls enableMenuItem(true)).
    void enableMenuItem(bool enabled);

    // "Open Tolvex", a second launch, a tray click while there is no popover.
    void reopen();
    void changePasswordAction();
    void advancedPasswordAction();

    // Whether the application may end now. While operations run: false, and the "Working"
    // alert follows 1 s later.
    bool shouldTerminate();
    // Asks the application to quit; shouldTerminate() decides.
    void requestQuit();
    // Quits now, or once no operation runs; while it waits it says so once (console and desktop
    // notice), and every quit request but a person's waits with it.
    void quitWhenIdle();
    // Whether a quit waits for the running operations to end.
    bool quitsWhenIdle() const { return m_quitWhenIdle; }
    // The last window has closed: removes the preview scratch folder; true when the
    // application should then quit (no tray icon to come back through).
    bool applicationShouldTerminateAfterLastWindowClosed();

    // For every window the screens make: adds the application's shortcuts (Ctrl+Q) and, where
    // no tray shows the icon, a menu bar carrying the tray's menu. Returns that menu bar (owned
    // by the window), or null when the tray carries the menu.
    QMenuBar* installMenu(QWidget* window);

    // The "Working" alert 1 s from now (at most one pending or shown at a time); for every
    // refusal because operations run that must be seen even without a notification server.
    static void alertWorkingLater();

    // The application menu as the tray shows it, and its items.
    QMenu* menu() const { return m_menu.get(); }
    const QList<QAction*>& languageItems() const { return m_languageItems; }
    QAction* lastMenuItem() const { return m_lastMenuItem; }
    QAction* changePasswordItem() const { return m_changePasswordItem; }
    QAction* advancedPasswordItem() const { return m_advancedPasswordItem; }
    QAction* openItem() const { return m_openItem; }
    QAction* showPanelItem() const { return m_showPanelItem; }
    QAction* quitItem() const { return m_quitItem; }
    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }

    // The titles of the language items, in the order of SwitchLanguageUtil::languageCodes().
    static const QStringList& languageTitles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    // Fills a menu with the application's items; returns its language submenu.
    QMenu* fillMenu(QMenu* menu);
    void retitle(QMenu* menu, QMenu* languageMenu);
    void setUpStatusItem();
    void statusItemClicked();
    // Asks whether some view is unlocked and runs step with the answer in a later turn of the
    // event loop (the passcode service answers while holding its queue).
    void afterStatus(std::function<void(bool unlocked)> step);
    void open(const char* name, const std::function<void()>& opener);
    // The window behind the passcode while some view is unlocked, else the unlock window.
    void openPastPasscode(bool unlocked, const char* name, const std::function<void()>& opener);

    const Openers m_openers;
    const std::function<bool()> m_trayAvailable;

    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_languageItems;
    QPointer<QAction> m_lastMenuItem;
    QAction* m_changePasswordItem = nullptr;
    QAction* m_advancedPasswordItem = nullptr;
    QAction* m_openItem = nullptr;
    QAction* m_showPanelItem = nullptr;
    QAction* m_quitItem = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    bool m_workingAlertPending = false;
    bool m_quitWhenIdle = false;
};
