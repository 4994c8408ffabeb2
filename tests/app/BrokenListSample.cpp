// Renders the library window and the tray panel over a library whose database was emptied while
// the library folder still holds a hidden file, to judge by eye how such a library is told. Not a
// test: run it by hand, e.g.
//   scripts/session build/tests/BrokenListSample broken [language]
// which writes broken-window.png and broken-panel.png.
#include "EngineCalls.h"
#include "TestFiles.h"

#include "Controller/RootViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/StatusPopover.h"
#include "Controller/StatusView/StatusViewController.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"

#include "Model/HideTable.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    Zovo::UserDefaults::useFile(scratch.filePath(QStringLiteral("defaults.ini")));
    SwitchLanguageUtil::setUserLanguage(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en"));

    // A library with one hidden file, then its database emptied.
    const QString support = SupportFolder::path();
    const QString password = QStringLiteral("sample");
    SupportFolder::create();
    Zovo::HideService::setHidePath(QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
    Zovo::HideService::setHideLabelPath(QUrl::fromLocalFile(support + QStringLiteral("/HideKind.plist")));
    Zovo::PasscodeService::setPlistPath(QUrl::fromLocalFile(support + QStringLiteral("/HideInfo.plist")));
    Zovo::HideService::setPassword(password);
    (void)Zovo::HideService::createLabelPlist(password);
    const QString file = scratch.filePath(QStringLiteral("taxes.pdf"));
    TestFiles::writeFile(file, "taxes");
    {
        auto table = std::make_shared<Zovo::HideTable>(QUrl::fromLocalFile(support), support + QStringLiteral("/.Zovo"));
        if (!EngineCalls::hide(table, file, password).ok)
            return 1;
        const std::weak_ptr<Zovo::HideTable> closing = table;
        table.reset();
        if (!QTest::qWaitFor([&] { return closing.expired(); }, 10000))
            return 1;
    }
    TestFiles::writeFile(support + QStringLiteral("/db.sqlite3"), QByteArray());

    RootWindowViewController::openWindow();
    RootViewController* root = RootWindowViewController::window()->contentController();
    if (!QTest::qWaitFor([root] { return !root->listProblem().isEmpty() && !root->isProgressShown(); }, 10000))
        return 1;
    QTest::qWait(300);
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    if (!RootWindowViewController::window()->loadedWindow()->grab().save(prefix + QStringLiteral("-window.png")))
        return 1;

    StatusPopover popover([] { return qint64(0); }, true);
    popover.showAt(QRect());
    if (!QTest::qWaitFor([&] { return popover.contentViewController()->listProblemLabel()->isVisible(); }, 10000))
        return 1;
    QTest::qWait(300);
    if (!popover.grab().save(prefix + QStringLiteral("-panel.png")))
        return 1;
    popover.hide();
    RootWindowViewController::window()->closeWindow();
    return 0;
}
