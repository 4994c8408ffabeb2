// A window that drags the files named on its command line to wherever the pointer lets go,
// as a file manager would: the end-to-end tests drop files on a window with it.
// Usage: DragSource <path>...
// Prints "dragging" once the drag has begun, "over" when the target under the pointer comes to
// take the drop (a release then drops it there) and "off" when it no longer does, and "accepted"
// or "refused" when the drop
// happens; after an accepted one it runs on until the target has read the data (at most 10 s),
// then exits 0. Exits 1 when the drop was refused.

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

class DragLabel : public QLabel {
public:
    explicit DragLabel(QStringList paths)
        : m_paths(std::move(paths))
    {
        QStringList names;
        for (const QString& path : m_paths)
            names << QFileInfo(path).fileName();
        setText(names.join(QLatin1Char('\n')));
        setAccessibleName(QStringLiteral("Drag source"));
        setWindowTitle(QStringLiteral("Drag source"));
        setAlignment(Qt::AlignCenter);
        setMinimumSize(160, 80);
        setFrameShape(QFrame::Box);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        QList<QUrl> urls;
        for (const QString& path : m_paths)
            urls << QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        auto* data = new QMimeData;
        data->setUrls(urls);
        // Kept after exec(): the target asks for the data only after the drop, and Qt deletes
        // the drag once the target says it has finished.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this,
                [](Qt::DropAction action) { say(action == Qt::IgnoreAction ? "off" : "over"); });
        // Posted: it runs inside exec(), once the drag holds the pointer.
        QTimer::singleShot(0, this, [] { say("dragging"); });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        say(done == Qt::IgnoreAction ? "refused" : "accepted");
        if (done == Qt::IgnoreAction) {
            QApplication::exit(1);
            return;
        }
        connect(drag, &QObject::destroyed, qApp, [] { QApplication::exit(0); });
        QTimer::singleShot(10000, qApp, [] { QApplication::exit(0); });
    }

private:
    static void say(const char* line)
    {
        std::puts(line);
        std::fflush(stdout);
    }

    QStringList m_paths;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList paths = QApplication::arguments().mid(1);
    if (paths.isEmpty()) {
        qWarning("usage: DragSource <path>...");
        return 2;
    }
    DragLabel label(std::move(paths));
    label.show();
    return QApplication::exec();
}
