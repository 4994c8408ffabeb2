// Shows the preview widget with every kind of content side by side and saves the window as a PNG,
// to judge the look by eye. Not a test: run it by hand, e.g.
// scripts/session build/tests/PreviewSample preview-sample.png
// With --stay it keeps the window open (for a screenshot of the whole screen) until closed;
// --icon-theme=NAME shows the icons of that theme, as a desktop that sets one would.
#include "TestFiles.h"

#include "View/MyQLPreviewView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Paints a simple landscape of the given size; QImage::save picks the format from the extension of
// the path.
void writePhoto(const QString& path, QSize size)
{
    // The pixels of a new QImage are uninitialised, so the sky has to be painted first and over
    // the whole area.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 90, 50));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() / 3, size.height()), size.width() / 2, size.height() / 3);
    painter.setBrush(QColor(255, 240, 180));
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 4), size.height() / 10, size.height() / 10);
    // The painter must let go of the image before it is saved.
    painter.end();
    image.save(path);
}

// The box comes back without a parent but owns the label and the view through its layout; adding
// it to the window's grid hands it on to the window.
QWidget* tile(const QString& caption, MyQLPreviewView* view)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(caption);
    layout->addWidget(label);
    view->setMinimumSize(260, 200);
    // The stretch of 1 gives the view all the height that the caption doesn't need.
    layout->addWidget(view, 1);
    return box;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Read from the application, not from argv, so that options Qt handles itself are already
    // taken out.
    const QStringList args = app.arguments().mid(1);
    const bool stay = args.contains(QStringLiteral("--stay"));
    QString output = QStringLiteral("preview-sample.png");
    for (const QString& arg : args) {
        // Takes everything after the first equals sign as the name. Of the arguments without
        // leading dashes the last one becomes the output path.
        if (arg.startsWith(QStringLiteral("--icon-theme=")))
            QIcon::setThemeName(arg.section(u'=', 1));
        else if (!arg.startsWith(QStringLiteral("--")))
            output = arg;
    }

    // Declared before the window and so destroyed after it: the files outlive the views that show
    // them.
    QTemporaryDir scratch;
    const auto at = [&](const QString& name) { return scratch.filePath(name); };
    writePhoto(at(QStringLiteral("Landscape.png")), {1600, 1000});
    // At four bytes a pixel this decodes to 48,000,000 bytes, far over the limit of 8,388,608 set
    // for its view below.
    writePhoto(at(QStringLiteral("Panorama.png")), {4000, 3000});
    QFile::copy(QStringLiteral(":/images/AppIcon.svg"), at(QStringLiteral("AppIcon.svg")));
    TestFiles::writeFile(at(QStringLiteral("notes.txt")),
          "Shopping list\n=============\n\n- bread\n- milk\n- coffee beans (the dark roast)\n\n"
          "Call the plumber on Tuesday about the kitchen tap.\n"
          "Nächste Woche: Geburtstag von Jürgen – 日本語のテキストも表示できます。\n");
    TestFiles::writePdf(at(QStringLiteral("Report.pdf")), 3);
    QDir().mkpath(at(QStringLiteral("Holiday/Photos")));
    // One byte each is enough, because the preview is of the folder and not of these files.
    for (const char* name : {"Holiday/itinerary.txt", "Holiday/tickets.pdf", "Holiday/budget.ods", "Holiday/map.png", "Holiday/notes.md"})
        TestFiles::writeFile(at(QString::fromLatin1(name)), "x");
    QByteArray noise(2048, '\0');
    // Gives 13, 151, 38 and so on, the same at every run, so the sample always looks alike.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251); // no type's signature
    TestFiles::writeFile(at(QStringLiteral("archive.dat")), noise);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Preview sample"));
    auto* grid = new QGridLayout(&window);
    // Fills rows of four: index 5 lands in row 1, column 1, counted from 0.
    const auto add = [&](int index, const QString& caption, MyQLPreviewView* view) {
        grid->addWidget(tile(caption, view), index / 4, index % 4);
    };
    const auto preview = [&](const QString& name) {
        auto* view = new MyQLPreviewView;
        view->setPreviewItem(QVQuickLookItem(QUrl::fromLocalFile(at(name)), name));
        return view;
    };
    add(0, QStringLiteral("PNG"), preview(QStringLiteral("Landscape.png")));
    add(1, QStringLiteral("SVG"), preview(QStringLiteral("AppIcon.svg")));
    add(2, QStringLiteral("Text"), preview(QStringLiteral("notes.txt")));
    add(3, QStringLiteral("PDF"), preview(QStringLiteral("Report.pdf")));
    add(4, QStringLiteral("Folder"), preview(QStringLiteral("Holiday")));
    add(5, QStringLiteral("Unknown file"), preview(QStringLiteral("archive.dat")));
    auto* limited = new MyQLPreviewView;
    // Set before the item, so that the limit already holds when the image is loaded.
    limited->setImageByteLimit(8 << 20);
    limited->setPreviewItem(QVQuickLookItem(QUrl::fromLocalFile(at(QStringLiteral("Panorama.png"))), QStringLiteral("Panorama.png")));
    add(6, QStringLiteral("Image over the limit"), limited);
    auto* information = new MyQLPreviewView;
    // Shows a message without any file behind it; the long name also lets one judge how the widget
    // deals with its width.
    information->showInformation(QStringLiteral("Family video from the summer holiday 2023 (full length).mp4"),
                                 QStringLiteral("This item is too large to preview (3.2 GB)."));
    add(7, QStringLiteral("Information"), information);
    window.resize(1200, 620);
    window.show();

    // Images decode and PDF pages render in the background: give them a moment.
    QTimer::singleShot(1500, &app, [&] {
        // Whether the image could be saved becomes the exit code: 0 if it was, otherwise 1.
        const bool saved = window.grab().save(output);
        if (!stay)
            app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
