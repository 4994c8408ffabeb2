// Shows the item page over a small library of real hidden and restored files, to judge the look by
// eye. Not a test: run it by hand, e.g.
//   scripts/session build/tests/ItemPageSample item-page.png     (renders the page into a PNG)
//   build/tests/ItemPageSample - [--sort-menu] [--language=fr]   (stays open, for a screenshot)
// The library holds hidden files, restored ones, a long name, a hidden folder (shown expanded) and
// a restored one; two rows are ticked, so select-all is mixed. --sort-menu opens the sort menu;
// --preview=NAME clicks the row of that name, so the pane beside the list previews it; --busy
// hides a large video too and clicks it, showing the pane while it is decrypted; --working shows
// the page again while work runs and renders the "Working" alert that follows a second later.
#include "EngineCalls.h"
#include "TestFiles.h"
#include "TestTable.h"

#include "Controller/RootWatchViewController.h"
#include "Utils/BusyCount.h"
#include "Utils/UIUtil.h"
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
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QBuffer>
#include <QSignalSpy>
#include <QTimer>

using namespace Zovo;

namespace {

QByteArray photo()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 90, 50));
    painter.drawEllipse(QPoint(400, 800), 600, 260);
    painter.setBrush(QColor(255, 240, 180));
    painter.drawEllipse(QPoint(900, 200), 80, 80);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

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
    // The preview's scratch copy goes beside the sample's library, never into the user's own folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.dir.filePath(QStringLiteral("data"))));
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
    TestFiles::writeFile(home + QStringLiteral("/holiday photo.jpg"), photo());
    TestFiles::writeFile(home + QStringLiteral("/notes.txt"),
                         "Shopping list\n=============\n\n- bread\n- milk\n- coffee beans (the dark roast)\n\n"
                         "Call the plumber on Tuesday about the kitchen tap.\n");
    TestFiles::writeFile(home + QStringLiteral("/meeting minutes.txt"),
                         "Minutes of the meeting of 14 March\n\nPresent: Anna, Jürgen, Mei\n\n"
                         "1. The budget for the summer trip is agreed.\n2. Mei books the train tickets.\n"
                         "3. Next meeting: 2 April, 18:00.\n");
    for (const char* name : {"Receipts/march.pdf", "Receipts/april.pdf", "Receipts/scans/may.png"}) {
        QDir().mkpath(QFileInfo(home + QLatin1Char('/') + QString::fromLatin1(name)).absolutePath());
        TestFiles::writeFile(home + QLatin1Char('/') + QString::fromLatin1(name), QByteArray(180000, 'r'));
    }
    for (const QString& name : files.mid(0, 5))
        EngineCalls::hide(table, home + QLatin1Char('/') + name, password);
    EngineCalls::hide(table, home + QStringLiteral("/meeting minutes.txt"), password);
    EngineCalls::hideFolder(table, home + QStringLiteral("/Trip"), password);
    EngineCalls::hideFolder(table, home + QStringLiteral("/Receipts"), password);
    EngineCalls::toggle(table, EngineCalls::rowOf(table, home + QStringLiteral("/notes.txt")), password);
    EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, home + QStringLiteral("/Receipts"), password),
                              password);
    const bool busy = args.contains(QStringLiteral("--busy"));
    if (busy) {
        TestFiles::writeFile(home + QStringLiteral("/holiday video.mp4"), TestFiles::randomBytes(qsizetype(400) << 20));
        EngineCalls::hide(table, home + QStringLiteral("/holiday video.mp4"), password);
    }
    QString previewed = busy ? QStringLiteral("holiday video.mp4") : QString();
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--preview=")))
            previewed = arg.section(u'=', 1);
    }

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

    for (int row = 0; row < model->rowCount() && !previewed.isEmpty(); ++row) {
        if (model->index(row, 0).data(WatchDetailCategoryDD::ShownNameRole).toString() == previewed)
            model->clickEvent(model->index(row, 0));
    }
    // A decryption under way shows at once; a finished preview (an image decoded, a folder listed
    // and summed) a moment later.
    const int settle = busy ? 40 : 800;
    std::unique_ptr<BusyCount::Token> working;
    if (args.contains(QStringLiteral("--working"))) {
        UIUtil::setAlertRunner([output](QMessageBox& alert) {
            alert.show();
            QTimer::singleShot(300, &alert, [&alert, output] {
                const bool saved = alert.grab().save(output);
                alert.close();
                QCoreApplication::exit(saved ? 0 : 1);
            });
            alert.exec();
        });
        working = std::make_unique<BusyCount::Token>(BusyCount::raise());
        page.hide();
        page.show();
        return app.exec();
    }
    if (args.contains(QStringLiteral("--sort-menu")))
        QTimer::singleShot(300, &page, [&page] { page.sortByBtn()->showMenu(); });
    if (!output.isEmpty()) {
        QTimer::singleShot(settle, &app, [&page, output] { QCoreApplication::exit(page.grab().save(output) ? 0 : 1); });
    }
    return app.exec();
}
