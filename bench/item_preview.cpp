// The item page's preview of hidden files, as a person clicks them. Run by hand:
//   bench_item_preview [folder] [rounds] [MiB]    (defaults: the system temp folder, 3, 200)
// Hides a video-sized file of random bytes (.mp4, 200 MiB) and a 10 KiB text into a real library in
// `folder`, shows the item page offscreen and, per round, clicks each row: the time until the
// preview is on screen (the copy decrypted into the scratch folder and shown; the video as its
// icon, the text as text), the longest time the UI thread went without handling events meanwhile
// (a 1 ms timer's longest gap), and the process's peak resident memory above what it held before
// the click. `cp` of the encrypted copy is measured in the same round for reference. Keys are
// cached, as the list load after an unlock leaves them. Prints a RESULT line per figure for
// bench_all.

#include "BenchSupport.h"
#include "EngineCalls.h"
#include "ItemRows.h"
#include "ScratchStore.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "View/MyQLPreviewView.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Platform/Bundle.h"
#include "Service/HideService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Zovo;
using namespace BenchSupport;
using Content = MyQLPreviewView::Content;

namespace {

const QString passcode = QStringLiteral("benchmark passcode");

struct Measured {
    double shown = -1; // seconds until the preview was on screen; -1 when it never was
    double longestStall = 0;
    double peakAbove = 0; // MiB above the resident memory before the click
    Content content = Content::None;
};

Measured clickAndWait(RootWatchViewController& page, const QModelIndex& row)
{
    QSignalSpy prepared(&page, &RootWatchViewController::previewPrepared);
    resetPeak();
    const double before = residentMiB();
    Measured result;
    StallMeter stalls;
    const auto start = std::chrono::steady_clock::now();
    stalls.start();
    page.detailDD()->clickEvent(row);
    stalls.note(); // the click itself
    while (prepared.isEmpty() && seconds(start) < 120)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!prepared.isEmpty()) {
        page.repaint(); // painted once, as a screen would
        result.shown = seconds(start);
    }
    result.longestStall = stalls.longest();
    result.peakAbove = peakMiB() - before;
    result.content = page.pView() ? page.pView()->content() : Content::None;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const qint64 videoMiB = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    QTemporaryDir dir(base + QStringLiteral("/bench_item_preview-XXXXXX"));
    if (!dir.isValid())
        return 1;
    // The scratch folder goes where the support folder is: never the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    QString support, library;
    if (!makeScratchLibrary(dir, passcode, support, library))
        return 1;
    Bundle::setRoot(QStringLiteral(":/"));
    HideService::setPassword(passcode);
    const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);

    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    const QString video = home + QStringLiteral("/holiday video.mp4");
    const QString notes = home + QStringLiteral("/notes.txt");
    QByteArray text;
    while (text.size() < 10 * 1024)
        text += "Call the plumber on Tuesday about the kitchen tap.\n";
    text.truncate(10 * 1024);
    QFile notesFile(notes);
    if (!writeRandomFile(video, videoMiB << 20) || !notesFile.open(QIODevice::WriteOnly) || notesFile.write(text) < 0) {
        std::fprintf(stderr, "could not write the files to hide\n");
        return 1;
    }
    notesFile.close();
    for (const QString& path : {video, notes}) {
        if (!EngineCalls::hide(table, path, passcode).ok) {
            std::fprintf(stderr, "could not hide %s\n", qPrintable(path));
            return 1;
        }
    }
    const auto sealedOf = [&](const QString& path) {
        const auto row = EngineCalls::rowOf(table, path);
        return row ? HideService::handleStringToString(HideService::decryptString(row->encryptPath(), passcode).value_or(QString()))
                   : QString();
    };

    RootWatchViewController page;
    page.resize(1000, 700);
    page.setHideTable(table);
    page.setCurrentCateogry(std::make_shared<CategoryInfo>(QList<std::shared_ptr<DetailInfo>>(), QStringLiteral("All Files"),
                                                           std::make_shared<LabelInfo>(0, QStringLiteral("All Files"), false)));
    {
        QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
        page.show();
        if (!loaded.wait(60000))
            return 1;
    }

    struct Case {
        const char* name;
        QString path;
        Content expected;
    };
    const Case cases[] = {{"item_preview_hidden_video", video, Content::Icon},
                          {"item_preview_hidden_text_10kib", notes, Content::Text}};
    bool complete = true;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        for (const Case& c : cases) {
            const QString name = QFileInfo(c.path).fileName();
            const QModelIndex row = itemRow(*page.detailDD(), name);
            const Measured m = clickAndWait(page, row);
            const QString sealed = sealedOf(c.path);
            const QString copy = dir.filePath(QStringLiteral("cp-copy"));
            const Run cp = runProgram({QStringLiteral("cp"), sealed, copy});
            QFile::remove(copy);
            const qint64 bytes = QFileInfo(sealed).size();
            const bool ok = m.shown >= 0 && m.content == c.expected;
            complete = complete && ok;
            std::printf("%-32s shown %8.1f ms  (cp %.1f ms)  longest UI stall %6.2f ms  peak +%.1f MiB%s\n", c.name,
                        m.shown * 1000, cp.seconds * 1000, m.longestStall * 1000, m.peakAbove,
                        ok ? "" : "  NOT SHOWN AS EXPECTED");
            printResult({.name = c.name, .seconds = m.shown, .refs = {{"cp", cp.seconds}}, .peakMiB = m.peakAbove,
                         .bytes = bytes});
            printResult({.name = std::string(c.name) + "_longest_ui_stall", .seconds = m.longestStall});
        }
    }
    page.hide();
    HideService::setPassword(QString());
    return complete ? 0 : 1;
}
