// Taking a shown folder tree off the list, and a folder's size. Run by hand:
//   bench_removal [folder] [rows]      (defaults: the system temp folder, 5000)
// Records `rows` shown rows of one tree (no files behind them) and times
// HideService::removeNoHideItem on its folder entry: one durable row write per file. Then writes
// a tree of as many small files and times HideService::getFolderSize on it against `du -sb`.

#include "BenchSupport.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Service/HideService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace Zovo;
using namespace BenchSupport;

int main(int argc, char** argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int rows = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir dir(base + QStringLiteral("/bench_removal-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString support = dir.filePath(QStringLiteral("support"));
    QDir().mkpath(support);
    const QString library = support + QStringLiteral("/.Zovo");
    HideService::setHidePath(QUrl::fromLocalFile(library));
    auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
    // Rows are filed under the label's keyed digest, which the data password gives.
    const QString password = QStringLiteral("bench password");
    HideService::setPassword(password);
    const std::optional<QString> label = table->labelDigest(QStringLiteral("Work"), password);
    if (!label)
        return 1;

    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        const HideTableRowInfo row(i, n, QStringLiteral("origin") + n, QStringLiteral("copy") + n, n,
                                   QStringLiteral("Folder"), *label, false, QStringLiteral("root"),
                                   QStringLiteral("folder"), true, QStringLiteral("md5-") + n, QStringLiteral("tree"));
        if (!table->insertDeferred(row).ok)
            return 1;
    }
    (void)table->flush();
    const auto entries = table->getDatailInfo(QStringLiteral("Work"), password);
    if (entries.size() != 1 || entries.front()->children.size() != rows)
        return 1;
    auto start = std::chrono::steady_clock::now();
    const Zovo::Result removed = HideService::removeNoHideItem(table, entries);
    std::printf("removeNoHideItem, one tree of %d shown rows: %.2f s (%s)\n", rows, seconds(start),
                removed.ok ? "ok" : "failed");

    const QString tree = dir.filePath(QStringLiteral("tree"));
    for (int i = 0; i < rows; ++i) {
        const QString folder = tree + QStringLiteral("/d%1/e%2").arg(i % 10).arg(i % 7);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/f%1").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(i % 4096, 'x')) != i % 4096)
            return 1;
    }
    start = std::chrono::steady_clock::now();
    const qint64 size = HideService::getFolderSize(QUrl::fromLocalFile(tree));
    std::printf("getFolderSize, %d files: %lld bytes in %.3f s\n", rows, static_cast<long long>(size), seconds(start));
    const Run du = runProgram({QStringLiteral("du"), QStringLiteral("-sb"), tree}, QStringLiteral("/dev/null"));
    if (!du.ok)
        return 1;
    std::printf("du -sb: %.3f s\n", du.seconds);
    return 0;
}
