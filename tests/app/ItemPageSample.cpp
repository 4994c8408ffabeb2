// Shows the item page over a small library of real hidden and restored files, to judge the look by
// eye. Not a test: run it by hand, e.g.
//   scripts/session build/tests/ItemPageSample item-page.png     (renders the page into a PNG)
//   build/tests/ItemPageSample - [--sort-menu] [--language=fr]   (stays open, for a screenshot)
// The library holds hidden files, a restored one, a long name and a hidden folder, shown expanded;
// two rows are ticked, so select-all is mixed. --sort-menu opens the sort menu.
#include "EngineCalls.h"
#include "TestFiles.h"
#include "TestTable.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "Utils/SwitchLanguageUtil.h"
#include "View/HideBtn.h"
#include "View/OutlineView.h"
#include "View/StatePicture.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Zovo;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString output;
    QString language = QStringLiteral("en");
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--language=")))
            language = arg.section(u'=', 1);
        else if (!arg.startsWith(QStringLiteral("--")) && arg != QStringLiteral("-"))
            output = arg;
    }
    TempSupportFolder folder;
    UserDefaults::useFile(folder.dir.filePath(QStringLiteral("defaults.ini")));
    SwitchLanguageUtil::setUserLanguage(language);
    const QString password = QStringLiteral("sample");
    HideService::setHidePath(QUrl::fromLocalFile(folder.library));
    HideService::setPassword(password);
    auto table = std::make_shared<HideTable>(folder.url(), folder.library);

    const QString home = folder.dir.filePath(QStringLiteral("home"));
    const QStringList files{QStringLiteral("Quarterly report.pdf"), QStringLiteral("holiday photo.jpg"),
                            QStringLiteral("notes.txt"),
                            QStringLiteral("A very long file name that needs shortening in the list.docx"),
                            QStringLiteral("budget 2024.ods"), QStringLiteral("Trip/itinerary.txt"),
                            QStringLiteral("Trip/tickets.pdf"), QStringLiteral("Trip/map.png")};
    QDir().mkpath(home + QStringLiteral("/Trip"));
    for (const QString& name : files)
        TestFiles::writeFile(home + QLatin1Char('/') + name, name.toUtf8());
    for (const QString& name : files.mid(0, 5))
        EngineCalls::hide(table, home + QLatin1Char('/') + name, password);
    EngineCalls::hideFolder(table, home + QStringLiteral("/Trip"), password);
    EngineCalls::toggle(table, EngineCalls::rowOf(table, home + QStringLiteral("/notes.txt")), password);

    RootWatchViewController page;
    page.setWindowTitle(QStringLiteral("Item page sample"));
    page.resize(900, 560);
    page.setHideTable(table);
    page.setCurrentCateogry(std::make_shared<CategoryInfo>(
        QList<std::shared_ptr<DetailInfo>>(), QStringLiteral("All Files"),
        std::make_shared<LabelInfo>(0, QStringLiteral("All Files"), false)));
    QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
    page.show();
    loaded.wait(10000);
    WatchDetailCategoryDD* model = page.detailDD();
    page.detailTableView()->expand(model->index(0, 0));
    page.clickAction(model->index(1, 0), StatePicture::On);
    page.clickAction(model->index(3, 0), StatePicture::On);

    if (args.contains(QStringLiteral("--sort-menu")))
        QTimer::singleShot(300, &page, [&page] { page.sortByBtn()->showMenu(); });
    if (!output.isEmpty()) {
        QTimer::singleShot(300, &app, [&page, output] { QCoreApplication::exit(page.grab().save(output) ? 0 : 1); });
    }
    return app.exec();
}
