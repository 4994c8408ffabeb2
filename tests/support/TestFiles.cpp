/*
 * Creates, reads, copies and compares real files for tests, with no state kept between calls. Both
 * listings are sorted because directory iteration has no guaranteed order, so lists taken at
 * different times can be compared directly. treeState() records an entry it cannot examine as text
 * in its line instead of stopping.
 */
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace TestFiles {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    // Takes one generator step per byte and keeps its low 8 bits, so with the same seed a shorter
    // result is a prefix of a longer one.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(generator.generate() & 0xff);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure; by then the previous contents are already truncated.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An empty result stands for an empty file as well as for one that could not be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList listFiles(const QString& root)
{
    QStringList files;
    QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList treeState(const QString& root)
{
    QStringList lines;
    const auto describe = [&](const QString& path) {
        struct stat info = {};
        const QString name = QDir(root).relativeFilePath(path);
        // lstat() describes a link itself, so a dangling link still gets a full line.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            lines << name + QStringLiteral(" missing");
            return;
        }
        // Type and permissions are split from st_mode and printed in octal: 0100644 gives "type
        // 100000 mode 644". Access time is left out, since reading the bytes below can change it.
        QString line = QStringLiteral("%1 type %2 mode %3 size %4 changed %5.%6 modified %7.%8")
                           .arg(name)
                           .arg(info.st_mode & S_IFMT, 0, 8)
                           .arg(info.st_mode & 07777, 0, 8)
                           .arg(qint64(info.st_size))
                           .arg(qint64(info.st_ctim.tv_sec))
                           .arg(qint64(info.st_ctim.tv_nsec))
                           .arg(qint64(info.st_mtim.tv_sec))
                           .arg(qint64(info.st_mtim.tv_nsec));
        // Only regular files are opened: QFile would follow a link, and opening a pipe could
        // block.
        if (S_ISREG(info.st_mode)) {
            QFile file(path);
            line += file.open(QIODevice::ReadOnly)
                ? QStringLiteral(" bytes ") + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                : QStringLiteral(" unreadable");
        }
        lines << line;
    };
    // The iterator yields only what lies below root, so root needs its own call.
    describe(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        describe(it.next());
    lines.sort();
    return lines;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const auto entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString target = to + '/' + entry.fileName();
        // isDir() follows links, so a link to a folder arrives as a real folder with copied
        // contents.
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

bool writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    // At 72 dpi one unit is one point, so the last text line has its baseline at 140 + 30 * 18 =
    // 680.
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont title = painter.font();
    title.setPointSize(24);
    title.setBold(true);
    QFont body = title;
    body.setPointSize(12);
    body.setBold(false);
    for (int page = 1; page <= pages; ++page) {
        // The painter starts on a first page, so a new one is needed only from the second on.
        if (page > 1)
            writer.newPage();
        painter.fillRect(QRect(60, 40, 300, 24), Qt::black);
        painter.setFont(title);
        painter.drawText(QPoint(60, 110), QStringLiteral("Page %1").arg(page));
        painter.setFont(body);
        for (int line = 1; line <= 30; ++line)
            painter.drawText(QPoint(60, 140 + line * 18), QStringLiteral("Line %1 of page %2.").arg(line).arg(page));
    }
    // Ending the painter completes the document, and gives false if painting never began.
    return painter.end();
}

} // namespace TestFiles
