#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "EngineCalls.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <memory>
#include <random>
#include <thread>
#include <vector>

extern char** environ;

using namespace Zovo;
using Clock = std::chrono::steady_clock;

namespace {

const QString password = QStringLiteral("correct horse");

// How many children are killed, how many run at once, and the longest time one works before
// its kill: long enough to reach the restores and hides that follow the first hide.
struct Plan {
    int runCount;
    int runsAtOnce;
    int longestDelayMs;
    bool tree; // one folder tree of a few hundred files instead of single files
};

// One child process working on its own library and its own files.
struct Child {
    Child(int number, bool tree_) : tree(tree_)
    {
        support = dir.filePath(QStringLiteral("support"));
        user = dir.filePath(QStringLiteral("user"));
        QDir().mkpath(support);
        QDir().mkpath(user);
        auto add = [&](const QString& path, qsizetype size, quint32 seed) {
            QDir().mkpath(FileSystem::parentPath(path));
            originals.push_back({path, TestFiles::randomBytes(size, seed)});
            TestFiles::writeFile(path, originals.back().bytes);
        };
        if (tree) {
            // Nested folders, mostly small files, a few larger ones.
            for (int i = 0; i < 300; ++i) {
                const QString folder = i % 5 == 0 ? QString() : QStringLiteral("/d%1/e%2").arg(i % 7).arg(i % 3);
                const qsizetype size = i % 60 == 0 ? 700'000 : (i * 37) % 9000;
                add(user + QStringLiteral("/tree") + folder + QStringLiteral("/f%1").arg(i), size,
                    quint32(number * 1000 + i));
            }
            return;
        }
        const qsizetype sizes[] = {0, 1, 4099, 300'000, 2'600'000};
        for (std::size_t i = 0; i < std::size(sizes); ++i)
            add(user + QStringLiteral("/file%1").arg(i), sizes[i], quint32(number * 10 + int(i)));
    }

    bool spawn()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        const QByteArray program = HIDE_CRASH_CHILD, supportArg = QFile::encodeName(support),
                         userArg = QFile::encodeName(user), passwordArg = password.toUtf8(), mode = "tree";
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(supportArg.constData()),
                        const_cast<char*>(userArg.constData()), const_cast<char*>(passwordArg.constData()),
                        tree ? const_cast<char*>(mode.constData()) : nullptr, nullptr};
        const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        ready = fds[0];
        return spawned == 0;
    }

    // Waits for the child's "R": its key is derived and the hiding begins.
    bool waitReady()
    {
        pollfd poll{ready, POLLIN, 0};
        char byte = 0;
        const bool ok = ::poll(&poll, 1, 60'000) == 1 && ::read(ready, &byte, 1) == 1 && byte == 'R';
        ::close(ready);
        readyAt = Clock::now();
        return ok;
    }

    // SIGKILL, and whether the child was still working (it exits only on a failure).
    bool kill()
    {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    struct Original {
        QString path;
        QByteArray bytes;
    };
    const bool tree;
    QTemporaryDir dir;
    QString support, user;
    std::vector<Original> originals;
    pid_t pid = -1;
    int ready = -1;
    Clock::time_point readyAt;
    Clock::time_point killAt;
};

// After the kill: reopen the library as a new process would, find every file at its origin or
// hidden in the library, restore everything hidden and compare.
struct Recovery {
    explicit Recovery(Child& run_) : run(run_)
    {
        library = run.support + QStringLiteral("/.Zovo");
        table = std::make_shared<HideTable>(QUrl::fromLocalFile(run.support), library);
        HideService::setPassword(password); // rows are found by keyed digests
    }
    ~Recovery() { HideService::setPassword(QString()); }

    void checkAndStartRestores()
    {
        ASSERT_EQ(table->state(), HideTable::State::Working);
        for (const QString& file : TestFiles::listFiles(library))
            EXPECT_FALSE(QFileInfo(file).fileName().startsWith(FileSystem::temporaryPrefix)) << "not swept: " << qPrintable(file);
        // A restore cut short leaves no partial file in the user's folders either.
        for (const QString& file : TestFiles::listFiles(run.user))
            EXPECT_FALSE(QFileInfo(file).fileName().startsWith(FileSystem::temporaryPrefix)) << "left behind: " << qPrintable(file);
        std::vector<QByteArray> plains;
        for (const Child::Original& original : run.originals)
            plains.push_back(original.bytes);
        EXPECT_EQ(EngineCalls::filesHoldingAny(library, plains), QStringList()) << "plain text in the library";
        for (const Child::Original& original : run.originals) {
            SCOPED_TRACE(original.path.toStdString());
            const bool atOrigin = FileSystem::exists(original.path);
            if (atOrigin) {
                EXPECT_TRUE(TestFiles::readFile(original.path) == original.bytes) << "only ever whole at its origin";
            }
            const auto rows = EngineCalls::rowsOf(table, original.path, true);
            ASSERT_LE(rows.size(), 1u);
            const bool hidden = rows.size() == 1 && rows.front()->state();
            if (hidden) {
                const auto copy = HideService::decryptString(rows.front()->encryptPath(), password);
                ASSERT_TRUE(copy);
                EXPECT_TRUE(FileSystem::exists(*copy)) << "a hidden row without its copy";
                QDir().mkpath(FileSystem::parentPath(original.path)); // a tree's folders may be gone
                auto log = std::make_shared<FinishLog>();
                HideService::changeFileStatus(table, rows.front(), password, log->progress(), log->finish());
                restores.push_back({original.path, atOrigin, log});
            } else {
                EXPECT_TRUE(atOrigin) << "neither at its origin nor hidden";
            }
        }
    }

    void finishRestores()
    {
        for (const Restore& restore : restores) {
            SCOPED_TRACE(restore.path.toStdString());
            const FinishLog::Call call = restore.log->first();
            if (restore.wasAtOrigin) {
                EXPECT_EQ(call.message, "origan path had file");
            } else {
                EXPECT_TRUE(call.ok) << call.message.toStdString();
            }
        }
        for (const Child::Original& original : run.originals)
            EXPECT_TRUE(TestFiles::readFile(original.path) == original.bytes) << qPrintable(original.path);
    }

    struct Restore {
        QString path;
        bool wasAtOrigin;
        std::shared_ptr<FinishLog> log;
    };
    Child& run;
    QString library;
    std::shared_ptr<HideTable> table;
    std::vector<Restore> restores;
};

// Children are started and killed batch after batch on one thread while this one recovers the
// libraries of the children already killed: each library needs a key derivation of its own.
void killAtRandomMoments(const Plan& plan)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Child>> killed;
    bool allKilled = false;

    std::thread killer([&] {
        std::mt19937 random(20240917);
        std::uniform_int_distribution<int> delayMs(0, plan.longestDelayMs);
        for (int first = 0; first < plan.runCount; first += plan.runsAtOnce) {
            std::vector<std::unique_ptr<Child>> runs;
            for (int i = first; i < first + plan.runsAtOnce; ++i) {
                runs.push_back(std::make_unique<Child>(i, plan.tree));
                if (!runs.back()->spawn()) {
                    ADD_FAILURE() << "could not start the child";
                    runs.pop_back();
                }
            }
            for (auto& run : runs) {
                EXPECT_TRUE(run->waitReady()) << "the child did not start working";
                run->killAt = run->readyAt + std::chrono::milliseconds(delayMs(random));
            }
            std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a->killAt < b->killAt; });
            for (auto& run : runs) {
                std::this_thread::sleep_until(run->killAt);
                EXPECT_TRUE(run->kill()) << "the child stopped on its own (a failed operation)";
                std::lock_guard lock(mutex);
                killed.push_back(std::move(run));
                changed.notify_one();
            }
        }
        std::lock_guard lock(mutex);
        allKilled = true;
        changed.notify_one();
    });

    int recovered = 0;
    for (;;) {
        std::deque<std::unique_ptr<Child>> ready;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return allKilled || !killed.empty(); });
            if (killed.empty())
                break;
            ready.swap(killed);
        }
        std::vector<std::unique_ptr<Recovery>> recoveries;
        for (auto& run : ready) {
            recoveries.push_back(std::make_unique<Recovery>(*run));
            recoveries.back()->checkAndStartRestores();
        }
        for (auto& recovery : recoveries)
            recovery->finishRestores();
        recovered += int(ready.size());
    }
    killer.join();
    EXPECT_EQ(recovered, plan.runCount);
}

TEST(HideCrashTest, KilledAtRandomMomentsLosesNothing)
{
    killAtRandomMoments({50, 10, 1200, false});
}

// A tree of a few hundred files hidden, restored and hidden again, each as a whole.
TEST(HideCrashTest, KilledWhileWorkingOnATreeLosesNothing)
{
    killAtRandomMoments({30, 5, 2000, true});
}

} // namespace
