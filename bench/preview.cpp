// How long the preview widget holds the UI thread, and how soon the content is on screen. Run by hand:
//   bench_preview [folder] [rounds] [kind]    (defaults: the system temp folder, 2, every kind)
// Writes a text of one 1 MiB line, a 200 MiB text, a 24-megapixel PNG and JPEG, a 500-page PDF and a
// folder of 20,000 files, then previews each in an offscreen pane of 600 x 500: per kind, the time
// until it is shown (decoded, listed, first page rendered; the listing until every entry is in)
// and the longest time the UI thread went without handling events meanwhile (a 1 ms timer's
// longest gap), which is what a person feels. Also the cost of constructing a widget. Prints a
// RESULT line per figure for bench_all.

#include "BenchSupport.h"
#include "TestFiles.h"

#include "View/MyQLPreviewView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace BenchSupport;
using Content = MyQLPreviewView::Content;

namespace {

bool writeText(const QString& path, qint64 size, bool oneLine)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    while (block.size() < (1 << 20))
        block += oneLine ? QByteArray("abcdefghijklmnopqrstuvwxyz0123456789") : QByteArray("the quick brown fox jumps over the lazy dog\n");
    for (qint64 done = 0; done < size; done += block.size()) {
        if (file.write(block.left(qsizetype(std::min<qint64>(block.size(), size - done)))) < 0)
            return false;
    }
    return true;
}

bool writePhoto(const QString& path, const char* format)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255) / image.width(), (y * 255) / image.height(), ((x ^ y) * 7) & 0xff);
    }
    return image.save(path, format, 90);
}

bool writeFolder(const QString& path, int files)
{
    if (!QDir().mkpath(path))
        return false;
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/file %2.txt").arg(path).arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

struct Measured {
    double shown = -1; // seconds until ready() held, -1 when it never did
    double longestStall = 0;
};

// Previews path in a fresh pane and runs the event loop until ready() or 60 s.
Measured measure(const QString& path, const std::function<bool(MyQLPreviewView&)>& ready)
{
    MyQLPreviewView view;
    view.resize(600, 500);
    view.show();
    QCoreApplication::processEvents();

    Measured result;
    StallMeter stalls;
    const auto start = std::chrono::steady_clock::now();
    stalls.start();
    view.setPreviewItem(QVQuickLookItem(QUrl::fromLocalFile(path), QString()));
    stalls.note(); // the call itself
    while (seconds(start) < 60) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ready(view)) {
            view.grab(); // painted once, as a screen would
            result.shown = seconds(start);
            break;
        }
    }
    result.longestStall = stalls.longest();
    return result;
}

bool hasInk(QWidget* widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (qGray(image.pixel(x, y)) < 80)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const std::string only = argc > 3 ? argv[3] : ""; // a part of the figures' names
    QTemporaryDir dir(base + QStringLiteral("/bench_preview-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    constexpr int folderFiles = 20000;
    if (!writeText(at("one-line.txt"), 1 << 20, true) || !writeText(at("large.txt"), qint64(200) << 20, false)
        || !writePhoto(at("photo.png"), "PNG") || !writePhoto(at("photo.jpg"), "JPEG")
        || !TestFiles::writePdf(at("long.pdf"), 500) || !writeFolder(at("folder"), folderFiles)) {
        std::fprintf(stderr, "could not write the files to preview\n");
        return 1;
    }

    const auto is = [](Content content) { return [content](MyQLPreviewView& view) { return view.content() == content; }; };
    struct Case {
        const char* name;
        const char* file;
        std::function<bool(MyQLPreviewView&)> ready;
        qint64 bytes;
    };
    const Case cases[] = {
        {"preview_text_one_line", "one-line.txt", is(Content::Text), 1 << 20},
        {"preview_text_200mib", "large.txt", is(Content::Text), qint64(200) << 20},
        {"preview_png_24mp", "photo.png", is(Content::Image), QFileInfo(at("photo.png")).size()},
        {"preview_jpeg_24mp", "photo.jpg", is(Content::Image), QFileInfo(at("photo.jpg")).size()},
#ifdef TOLVEX_HAS_PDF
        {"preview_pdf_500_pages", "long.pdf",
         [](MyQLPreviewView& view) { return view.content() == Content::Pdf && hasInk(&view); }, QFileInfo(at("long.pdf")).size()},
#endif
        {"preview_folder_20000", "folder",
         [](MyQLPreviewView& view) {
             const auto* list = view.findChild<QListView*>();
             return view.content() == Content::Folder && list && list->model()
                    && list->model()->rowCount(list->rootIndex()) == folderFiles;
         },
         -1},
    };
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        for (const Case& c : cases) {
            if (std::string(c.name).find(only) == std::string::npos)
                continue;
            const Measured m = measure(at(c.file), c.ready);
            if (m.shown < 0) {
                std::fprintf(stderr, "%s: not shown within 60 s\n", c.name);
                ok = false;
                continue;
            }
            printResult({.name = c.name, .seconds = m.shown, .bytes = c.bytes});
            printResult({.name = std::string(c.name) + "_ui_stall", .seconds = m.longestStall});
        }
        constexpr int widgets = 1000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < widgets; ++i)
            MyQLPreviewView view;
        printResult({.name = "preview_construct", .seconds = seconds(start) / widgets});
    }
    return ok ? 0 : 1;
}
