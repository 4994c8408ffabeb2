// Renders a window of the app in a state the running program reaches only with work under way,
// to judge it by eye. Not a test: run it by hand, e.g.
//   scripts/session build/tests/ScreensSample library.png [language]
// (the library window while an operation runs, after an action was refused), or
//   scripts/session build/tests/ScreensSample hint.png [language] "a hint"
// (the hint popup showing that hint).
#include "AppDelegate.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "Utils/BusyCount.h"
#include "Utils/SwitchLanguageUtil.h"

#include "Platform/UserDefaults.h"
#include "Service/HideService.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    Zovo::UserDefaults::useFile(scratch.filePath(QStringLiteral("defaults.ini")));
    SwitchLanguageUtil::setUserLanguage(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en"));

    const QString output = QString::fromLocal8Bit(argv[1]);
    if (argc > 3) {
        (void)Zovo::UserDefaults::setString(QStringLiteral(ZOVO_BUNDLE_ID "Hint"), QStringLiteral("saved"));
        AppDelegate::setGlobalHint(QString::fromLocal8Bit(argv[3]));
        QWidget anchor;
        PasswordTipViewController tip;
        tip.showBelow(&anchor);
        QTimer::singleShot(300, &app, [&] { QCoreApplication::exit(tip.grab().save(output) ? 0 : 1); });
        return app.exec();
    }

    Zovo::HideService::setPassword(QStringLiteral("sample"));
    RootWindowViewController::openWindow();
    auto operation = std::make_unique<BusyCount::Token>(BusyCount::raise());
    BusyCount::refuse();

    QTimer::singleShot(500, &app, [&] {
        const bool saved = RootWindowViewController::window()->loadedWindow()->grab().save(output);
        operation.reset();
        RootWindowViewController::window()->closeWindow();
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
