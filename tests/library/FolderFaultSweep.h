#pragma once

// The fault sweep of one folder tree operation, shared by the three test programs that run
// the directions side by side: each disk call of a good run fails in turn, with ENOSPC, then EIO.

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "EngineCalls.h"
#include "FaultSweep.h"
#include "SnapshotLibrary.h"
#include "TestFiles.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace FolderFaultSweep {

using namespace Zovo;
using Call = FaultInjection::Call;

inline const QString password = QStringLiteral("correct horse");

// Every message one failed disk call may end a tree operation with.
inline const std::set<QString> hideMessages = {"encrypt folder progress interrupt",
                                               "create encrypt root folder fail", "delete origan file fail",
                                               "remove empty folder fail", "no file in folder"};
inline const std::set<QString> changeMessages = {"some file had recovery but folder recovery fail,please check it",
                                                 "remove origan file fail", "remove empty folder fail"};

enum class Operation { Hide, Restore, HideAgain };

// A library and a small nested tree, brought once to the state an operation starts from and
// then put back into that state before each run.
struct Scenario : SnapshotLibrary {
    explicit Scenario(Operation operation)
    {
        HideService::setPassword(password); // as after an unlock: rows are found by keyed digests
        for (const auto& [path, bytes] : originals) {
            QDir().mkpath(FileSystem::parentPath(root + '/' + path));
            TestFiles::writeFile(root + '/' + path, bytes);
        }
        if (operation != Operation::Hide) {
            prepared = EngineCalls::hideFolder(table, root, password) == Outcome{true, ""};
            if (prepared && operation == Operation::HideAgain)
                prepared = EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, root, password), password)
                           == Outcome{true, ""};
        }
        save();
    }
    ~Scenario() { HideService::setPassword(QString()); }

    void start(Operation operation, FinishLog& log)
    {
        if (operation == Operation::Hide)
            HideService::hideNewFolder(table, QUrl::fromLocalFile(root), "Folder", "Documents", true, password,
                                       log.progress(), log.finish());
        else
            HideService::changeFolderStatus(table, EngineCalls::folderEntry(table, root, password), password,
                                            log.progress(), log.finish());
    }

    // Every file is at its origin unchanged, or its listed row is hidden and restoring it on its
    // own (without faults) gives it back unchanged; nothing else is left in the user's folder.
    void expectIntactOrRestorable()
    {
        for (const auto& [path, bytes] : originals) {
            SCOPED_TRACE(path.toStdString());
            const QString origin = root + '/' + path;
            if (!FileSystem::exists(origin)) {
                const auto rows = EngineCalls::rowsOf(table, origin, true);
                ASSERT_EQ(rows.size(), 1u);
                ASSERT_TRUE(rows.front()->state()) << "neither at its origin nor hidden";
                QDir().mkpath(FileSystem::parentPath(origin));
                ASSERT_EQ(EngineCalls::toggle(table, rows.front(), password), (Outcome{true, ""}));
            }
            EXPECT_TRUE(TestFiles::readFile(origin) == bytes);
        }
        QStringList names;
        for (const auto& [path, bytes] : originals)
            names << path;
        EXPECT_EQ(TestFiles::listFiles(root), names) << "nothing else left in the user's folder";
    }

    bool plainTextInLibrary() const
    {
        for (const auto& [path, bytes] : originals) {
            if (!EngineCalls::filesHolding(library, bytes).isEmpty())
                return true;
        }
        return false;
    }

    const QString root = work + QStringLiteral("/user/tree");
    const std::map<QString, QByteArray> originals = {{"a", TestFiles::randomBytes(70'000, 1)},
                                                     {"s/b", TestFiles::randomBytes(5000, 2)},
                                                     {"s/t/c", TestFiles::randomBytes(100, 3)}};
    bool prepared = true;
};

inline void sweep(Operation operation)
{
    Scenario run(operation);
    ASSERT_TRUE(run.prepared);
    std::vector<FaultInjection::Record> calls;
    {
        run.reset();
        FinishLog log;
        bool finished = false;
        calls = FaultSweep::record([&] {
            run.start(operation, log);
            finished = log.waitFor();
        });
        ASSERT_TRUE(finished);
        ASSERT_TRUE(log.first().ok) << log.first().message.toStdString();
    }
    ASSERT_GT(calls.size(), 20u);

    const std::set<QString>& messages = operation == Operation::Hide ? hideMessages : changeMessages;
    FaultSweep::sweep(calls, [&](const FaultSweep::Fault& fault) {
        run.reset();
        FinishLog log;
        const FinishLog::Call outcome = fault.inject([&] {
            run.start(operation, log);
            return log.first();
        });

        if (!outcome.ok) {
            EXPECT_TRUE(messages.count(outcome.message)) << outcome.message.toStdString();
        }
        EXPECT_FALSE(run.plainTextInLibrary());
        run.expectIntactOrRestorable();
        EXPECT_EQ(log.countAfterSettling(), 1);
    });
}

} // namespace FolderFaultSweep
