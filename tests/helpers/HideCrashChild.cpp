// Hides every file of a folder, then restores and hides them again without end, one thread per
// file, until it is killed; with "tree", hides the folder <user folder>/tree as one tree instead
// and then restores and hides that tree again without end. HideCrashTest kills it at random
// moments and checks that nothing was lost.
// Usage: HideCrashChild <support folder> <user folder> <password> [tree]
// Writes "R" to stdout once the key is derived and the work begins; exits 1 on any failure.

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Service/HideService.h"

#include "EngineCalls.h"

#include <QDir>
#include <QUrl>

#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

using namespace Zovo;

namespace {

[[noreturn]] void fail(const QString& what, const Outcome& outcome)
{
    std::fprintf(stderr, "HideCrashChild: %s: %s\n", qPrintable(what), qPrintable(outcome.message));
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    const bool tree = argc == 5 && QByteArray(argv[4]) == "tree";
    const QString support = QString::fromLocal8Bit(argv[1]);
    const QString user = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    const QString library = support + QStringLiteral("/.Zovo");

    const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
    if (table->state() != HideTable::State::Working)
        return 3;
    HideService::setHidePath(QUrl::fromLocalFile(library));
    HideService::setPassword(password);
    if (!HideService::encryptString(QStringLiteral("ready"), password))
        return 4;
    const QStringList names = QDir(user).entryList(QDir::Files, QDir::Name);
    if (::write(STDOUT_FILENO, "R", 1) != 1)
        return 5;

    if (tree) {
        const QString root = user + QStringLiteral("/tree");
        const Outcome hidden = EngineCalls::hideFolder(table, root, password);
        if (!hidden.ok)
            fail(QStringLiteral("hide ") + root, hidden);
        for (;;) {
            const auto entry = EngineCalls::folderEntry(table, root, password);
            if (!entry)
                fail(QStringLiteral("find the tree ") + root, {});
            const Outcome toggled = EngineCalls::toggleFolder(table, entry, password);
            if (!toggled.ok)
                fail(QStringLiteral("toggle ") + root, toggled);
        }
    }

    std::vector<std::thread> workers;
    for (const QString& name : names) {
        workers.emplace_back([&table, &password, path = user + QLatin1Char('/') + name] {
            const Outcome hidden = EngineCalls::hide(table, path, password);
            if (!hidden.ok)
                fail(QStringLiteral("hide ") + path, hidden);
            for (;;) {
                const auto row = EngineCalls::rowOf(table, path, true);
                if (!row)
                    fail(QStringLiteral("find the row of ") + path, {});
                const Outcome toggled = EngineCalls::toggle(table, row, password);
                if (!toggled.ok)
                    fail(QStringLiteral("toggle ") + path, toggled);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return 0;
}
