#include "AppDelegate.h"
#include "Controller/PasswordAdvancedSettingWindowController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/PasswordChangeWindowController.h"
#include "Controller/PasswordFirstSetWindowController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/StatusPopover.h"

#include "Utils/AppLog.h"
#include "Utils/EngineBridge.h"
#include "Utils/NamedImage.h"
#include "Utils/QuitSignals.h"
#include "Utils/SingleInstance.h"
#include "Utils/SupportFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Where each window comes from: one line per screen.
AppDelegate::Openers windowOpeners()
{
    AppDelegate::Openers openers;
    openers.firstSet = [] { PasswordFirstSetWindowController::openWindow(); };
    openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
    openers.library = [] { RootWindowViewController::openWindow(); };
    openers.changePasscode = [] { PasswordChangeWindowController::openWindow(); };
    openers.keychainOption = [] { PasswordAdvancedSettingWindowController::openWindow(); };
    openers.togglePopover = [](const QRect& icon) { StatusPopover::shared().toggle(icon); };
    openers.showPopover = [](const QRect& icon) { StatusPopover::shared().showAt(icon); };
    return openers;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));
    QApplication::setDesktopFileName(QStringLiteral(ZOVO_BUNDLE_ID));
    // Alerts and choosers too: a window without an icon of its own takes the application's.
    QApplication::setWindowIcon(NamedImage::icon(QStringLiteral("AppIcon")));

    const QString support = SupportFolder::path();
    if (support.isEmpty()) {
        QTextStream(stderr) << "Tolvex can't find where to keep its data: no home folder is set." << Qt::endl;
        return 1;
    }

    // Before anything touches the library: only one process may work on it. The lock it takes
    // lives in the data folder, made first when missing (an existing one is left as it is until
    // this process is the one).
    if (!QFileInfo::exists(support) && !SupportFolder::create())
        qCWarning(lcTolvex, "The data folder %s can't be made", qPrintable(support));
    SingleInstance instance(support);
    switch (instance.start()) {
    case SingleInstance::Role::Secondary:
        return 0;
    case SingleInstance::Role::Elsewhere:
        QTextStream(stderr) << "Tolvex is already open for this library (" << support
                            << ") in a session it can't be reached from. Quit it there, then start Tolvex again."
                            << Qt::endl;
        return 1;
    case SingleInstance::Role::Failed:
        QTextStream(stderr) << "Tolvex can't lock its data folder " << support
                            << " to make sure it runs only once, so it does not start." << Qt::endl;
        return 1;
    case SingleInstance::Role::Unusable: // the item table reports it once opened
    case SingleInstance::Role::Primary:
        break;
    }

    AppDelegate delegate(windowOpeners());
    QuitSignals quitSignals;
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::reopen);
    // A logout's SIGTERM, or Ctrl+C on the console, is honoured once no file is moving.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &delegate, &AppDelegate::quitWhenIdle);
    delegate.applicationDidFinishLaunching();

    const int status = QApplication::exec();
    // Work still running (a list load, a passcode check) must not deliver into a dying app.
    EngineBridge::waitForDone();
    return status;
}
