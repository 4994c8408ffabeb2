#include "AppDelegate.h"

#include "Utils/AppLog.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"

#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

constexpr int kWorkingAlertDelayMs = 1000;

AppDelegate*& sharedDelegate()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}

std::optional<QString>& hintInMemory()
{
    static std::optional<QString> hint;
    return hint;
}

} // namespace

AppDelegate::AppDelegate(Openers openers, std::function<bool()> trayAvailable, QObject* parent)
    : QObject(parent)
    , m_openers(std::move(openers))
    , m_trayAvailable(trayAvailable ? std::move(trayAvailable) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
    Q_ASSERT(!sharedDelegate());
    sharedDelegate() = this;
    buildMenu();

    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(this);
    // The tray keeps Tolvex running with every window closed; without a tray, the last window
    // closing quits (through lastWindowClosed, below).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
        connect(gui, &QGuiApplication::lastWindowClosed, this, [this] {
            if (applicationShouldTerminateAfterLastWindowClosed())
                requestQuit();
        });
#if QT_CONFIG(sessionmanager)
        // Logging out while files are moving: the logout goes on, and Tolvex quits once they are
        // in place (its quit event, which the session manager sends next, waits till then).
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (BusyCount::isBusy())
                quitWhenIdle();
        });
#endif
    }
    connect(BusyCount::instance(), &BusyCount::busyChanged, this, [this](bool busy) {
        // Queued: the operation that just ended finishes its report first.
        if (!busy && m_quitWhenIdle)
            QMetaObject::invokeMethod(this, &AppDelegate::quitWhenIdle, Qt::QueuedConnection);
    });
    connect(app, &QCoreApplication::aboutToQuit, this, [] { SupportFolder::removeScratch(); });
}

AppDelegate::~AppDelegate()
{
    sharedDelegate() = nullptr;
}

AppDelegate* AppDelegate::shared()
{
    return sharedDelegate();
}

const std::optional<QString>& AppDelegate::globalHint()
{
    return hintInMemory();
}

void AppDelegate::setGlobalHint(std::optional<QString> hint)
{
    hintInMemory() = std::move(hint);
}

const QStringList& AppDelegate::languageTitles()
{
    // Compared as they stand, whatever the interface language.
    static const QStringList titles = {
        QStringLiteral("English"), QStringLiteral("日本語"), QStringLiteral("Español"),
        QStringLiteral("Français"), QStringLiteral("Deutsch"), QStringLiteral("繁體中文"),
    };
    return titles;
}

// ---- start-up ----

void AppDelegate::applicationDidFinishLaunching()
{
    initService();
    // A preview left decrypted by a crash must not stay on disk.
    SupportFolder::removeScratch();
    changeLanguage();
    enableMenuItem(false);
    if (!PasscodeService::checkHadHideInfo()) {
        setGlobalHint(std::nullopt);
        open("firstSet", m_openers.firstSet);
    } else {
        // Reading the hint opens the store, a key derivation: off the UI thread.
        EngineBridge::run(this, [] { return PasscodeService::getHint(); }, [this](std::optional<QString> hint) {
            setGlobalHint(std::move(hint));
            afterStatus([this](bool unlocked) {
                openPastPasscode(unlocked, "library", m_openers.library);
            });
        });
    }
    setUpStatusItem();
}

void AppDelegate::initService()
{
    const QString support = SupportFolder::path();
    if (!SupportFolder::create())
        qCWarning(lcTolvex, "The data folder %s can't be made", qPrintable(support));
    HideService::setHidePath(QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
    HideService::setHideLabelPath(QUrl::fromLocalFile(support + QStringLiteral("/HideKind.plist")));
    PasscodeService::setPlistPath(QUrl::fromLocalFile(support + QStringLiteral("/HideInfo.plist")));
}

// ---- menu ----

void AppDelegate::buildMenu()
{
    // Shown as a one-of-six choice; which item carries the tick is still languageAction's.
    auto* languages = new QActionGroup(this);
    languages->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const QString& title : languageTitles()) {
        auto* item = new QAction(title, languages);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { languageAction(item); });
        m_languageItems.append(item);
    }
    m_changePasswordItem = new QAction(this);
    connect(m_changePasswordItem, &QAction::triggered, this, &AppDelegate::changePasswordAction);
    m_advancedPasswordItem = new QAction(this);
    connect(m_advancedPasswordItem, &QAction::triggered, this, &AppDelegate::advancedPasswordAction);
    m_openItem = new QAction(this);
    connect(m_openItem, &QAction::triggered, this, &AppDelegate::reopen);
    m_showPanelItem = new QAction(this);
    m_showPanelItem->setVisible(bool(m_openers.showPopover));
    connect(m_showPanelItem, &QAction::triggered, this, [this] {
        qCDebug(lcTolvex, "open popover");
        if (m_openers.showPopover)
            m_openers.showPopover(m_statusItem ? m_statusItem->geometry() : QRect());
    });
    m_quitItem = new QAction(this);
    m_quitItem->setShortcut(QKeySequence::Quit);
    m_quitItem->setMenuRole(QAction::QuitRole);
    connect(m_quitItem, &QAction::triggered, this, &AppDelegate::requestQuit);

    m_menu = std::make_unique<QMenu>();
    fillMenu(m_menu.get());
    // Only the tray's menu: without a tray there is no icon to show the panel at.
    m_menu->insertAction(m_openItem, m_showPanelItem);
}

QMenu* AppDelegate::fillMenu(QMenu* menu)
{
    QMenu* languages = menu->addMenu(QString());
    languages->addActions(m_languageItems);
    menu->addAction(m_changePasswordItem);
    menu->addAction(m_advancedPasswordItem);
    menu->addSeparator();
    menu->addAction(m_openItem);
    menu->addSeparator();
    menu->addAction(m_quitItem);
    retitle(menu, languages);
    // The menu and its items follow the interface language; the language items keep their titles.
    connect(SwitchLanguageUtil::notifier(), &SwitchLanguageUtil::changeLanguage, menu,
            [self = QPointer<AppDelegate>(this), menu, languages] {
                if (self)
                    self->retitle(menu, languages);
            });
    return languages;
}

void AppDelegate::retitle(QMenu* menu, QMenu* languageMenu)
{
    menu->setTitle(SettingInfo::valueOf(QStringLiteral("Tolvex")));
    languageMenu->setTitle(SettingInfo::valueOf(QStringLiteral("Language")));
    m_changePasswordItem->setText(SettingInfo::valueOf(QStringLiteral("Change Password")));
    m_advancedPasswordItem->setText(SettingInfo::valueOf(QStringLiteral("Keychain Settings")));
    m_openItem->setText(SettingInfo::valueOf(QStringLiteral("Open Tolvex")));
    m_showPanelItem->setText(SettingInfo::valueOf(QStringLiteral("Show panel")));
    m_quitItem->setText(SettingInfo::valueOf(QStringLiteral("Quit Tolvex")));
    if (m_statusItem)
        m_statusItem->setToolTip(SettingInfo::valueOf(QStringLiteral("Tolvex")));
}

QMenuBar* AppDelegate::installMenu(QWidget* window)
{
    window->addAction(m_quitItem);
    if (m_trayAvailable())
        return nullptr;
    auto* bar = new QMenuBar(window);
    fillMenu(bar->addMenu(QString()));
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->setMenuBar(bar);
    else if (QLayout* layout = window->layout())
        layout->setMenuBar(bar);
    return bar;
}

void AppDelegate::changeLanguage()
{
    const qsizetype index = SwitchLanguageUtil::languageCodes().indexOf(SwitchLanguageUtil::getCurrentLanguage());
    if (index < 0)
        return;
    m_lastMenuItem = m_languageItems.at(index);
    m_lastMenuItem->setChecked(true);
}

void AppDelegate::languageAction(QAction* sender)
{
    if (!sender)
        return;
    if (m_lastMenuItem)
        m_lastMenuItem->setChecked(false);
    m_lastMenuItem = sender;
    const qsizetype index = languageTitles().indexOf(sender->text());
    if (index >= 0) {
        SwitchLanguageUtil::setUserLanguage(SwitchLanguageUtil::languageCodes().at(index));
        emit SwitchLanguageUtil::notifier()->changeLanguage();
    }
    sender->setChecked(true);
}

void AppDelegate::enableMenuItem(bool enabled)
{
    m_changePasswordItem->setEnabled(enabled);
    m_advancedPasswordItem->setEnabled(enabled);
}

// ---- tray ----

void AppDelegate::setUpStatusItem()
{
    m_statusItem = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/images/Status.svg")));
    m_statusItem->setToolTip(SettingInfo::valueOf(QStringLiteral("Tolvex")));
    m_statusItem->setContextMenu(m_menu.get());
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A second click soon after the first reaches an X11 tray as a double click, never as a
        // click: each is a click of its own, or the panel would ignore a quick click that closes it.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            statusItemClicked();
    });
    // Shown even where no tray runs yet: it appears once one starts.
    m_statusItem->show();
}

void AppDelegate::statusItemClicked()
{
    if (!m_openers.togglePopover) {
        reopen();
        return;
    }
    qCDebug(lcTolvex, "open popover");
    m_openers.togglePopover(m_statusItem ? m_statusItem->geometry() : QRect());
}

// ---- windows ----

void AppDelegate::afterStatus(std::function<void(bool unlocked)> step)
{
    // The service answers while holding its queue, so the answer is only posted from there.
    PasscodeService::checkStatus(EngineBridge::onUiThread(this, std::move(step)));
}

void AppDelegate::open(const char* name, const std::function<void()>& opener)
{
    qCDebug(lcTolvex, "open %s", name);
    if (opener)
        opener();
}

void AppDelegate::openPastPasscode(bool unlocked, const char* name, const std::function<void()>& opener)
{
    if (unlocked)
        open(name, opener);
    else
        open("unlock", m_openers.unlock);
}

void AppDelegate::reopen()
{
    afterStatus([this](bool unlocked) {
        if (unlocked)
            open("library", m_openers.library);
        else if (PasscodeService::checkHadHideInfo())
            open("unlock", m_openers.unlock);
        else
            open("firstSet", m_openers.firstSet);
    });
}

void AppDelegate::changePasswordAction()
{
    afterStatus([this](bool unlocked) {
        openPastPasscode(unlocked, "changePasscode", m_openers.changePasscode);
    });
}

void AppDelegate::advancedPasswordAction()
{
    afterStatus([this](bool unlocked) {
        openPastPasscode(unlocked, "keychainOption", m_openers.keychainOption);
    });
}

// ---- quit ----

bool AppDelegate::shouldTerminate()
{
    if (!BusyCount::isBusy())
        return true;
    BusyCount::refuse();
    alertWorkingLater();
    return false;
}

void AppDelegate::requestQuit()
{
    // A person's quit is refused here, with its alert, also while a quit from outside waits for the
    // work (the quit events eventFilter() then holds back without a word).
    if (!shouldTerminate())
        return;
    // Sends the application its quit event, which eventFilter() lets through or refuses.
    QCoreApplication::quit();
}

void AppDelegate::quitWhenIdle()
{
    if (!BusyCount::isBusy()) {
        m_quitWhenIdle = false;
        QCoreApplication::quit();
        return;
    }
    if (std::exchange(m_quitWhenIdle, true))
        return;
    const QString waiting = SettingInfo::valueOf(QStringLiteral("Quit when done"));
    qCInfo(lcTolvex).noquote() << waiting;
    NotificationService::showNotification(QStringLiteral("Quit"), waiting, QString());
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // Once a quit waits for the work, the quit events of the same request (the session
        // manager's) wait with it, without another word.
        if (m_quitWhenIdle && BusyCount::isBusy()) {
            event->ignore();
            return true;
        }
        if (!shouldTerminate()) {
            event->ignore();
            return true;
        }
        SupportFolder::removeScratch();
    }
    return QObject::eventFilter(watched, event);
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed()
{
    SupportFolder::removeScratch();
    return !m_trayAvailable();
}

void AppDelegate::alertWorkingLater()
{
    AppDelegate* delegate = shared();
    if (!delegate) {
        QTimer::singleShot(kWorkingAlertDelayMs, QCoreApplication::instance(),
                           [] { UIUtil::dialogAlert(QStringLiteral("Working"), QString()); });
        return;
    }
    if (std::exchange(delegate->m_workingAlertPending, true))
        return;
    QTimer::singleShot(kWorkingAlertDelayMs, delegate, [delegate] {
        UIUtil::dialogAlert(QStringLiteral("Working"), QString());
        delegate->m_workingAlertPending = false;
    });
}
