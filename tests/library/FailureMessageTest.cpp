/*
 * Drives hide and restore operations into failure and checks the outcome, the message text, the
 * listed rows and the files left on disk. Each cause is a function that prepares its own files and
 * returns the outcome; one loop runs them in order against the same table, so rows left by one are
 * still there for the next. Injected faults are reset after each cause, and the files are checked
 * once at the end.
 */
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/SettingInfo.h"

#include "BundleRoot.h"
#include "EngineCalls.h"
#include "EngineTest.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

class FailureMessageTest : public EngineTest<HideTable> {
protected:
    BundleRoot bundle; // the shipped message table
};

// Each cause is told as what happened, never as a full disk, a file moved away or an empty folder;
// and nothing is taken away from the user.
TEST_F(FailureMessageTest, EachCauseSaysWhatHappened)
{
    // The message is the key that the outcome carries; the loop looks up the text for the user
    // under it.
    const struct {
        const char* cause;
        std::function<Outcome()> run;
        QString message;
    } cases[] = {
        {"a symbolic link",
         [&] {
             TestFiles::writeFile(user("target"), "pointed at");
             QFile::link(user("target"), user("link"));
             return EngineCalls::hide(table, user("link"), password);
         },
         "symbolic link"},
        {"Tolvex's own data folder", [&] { return EngineCalls::hideFolder(table, folder.support, password); },
         "folder in support folder"},
        {"the library folder in it",
         [&] {
             write(folder.library, {{"1/1", "a copy"}});
             return EngineCalls::hideFolder(table, folder.library, password);
         },
         "folder in support folder"},
        {"a restore into a folder removed since",
         [&] {
             write(user("gone"), {{"f", "was here"}});
             // The restore needs a hidden file to start from. If hiding fails, the different
             // message makes the comparison in the loop fail and name this step.
             if (EngineCalls::hide(table, user("gone/f"), password) != Outcome{true, ""})
                 return Outcome{false, "could not hide"};
             // Removes only an empty folder, which it is once its one file has been hidden.
             QDir().rmdir(user("gone"));
             return EngineCalls::toggle(table, EngineCalls::rowOf(table, user("gone/f")), password);
         },
         "origin folder gone"},
        {"a file written to while it is copied",
         [&] {
             const QString log = user("log");
             TestFiles::writeFile(log, TestFiles::randomBytes(16 << 20, 3));
             std::atomic<bool> stop{false};
             std::thread writer([&] {
                 // Appending leaves the first 16 MiB as they were, so the check at the end can
                 // compare them with the same random bytes made again from the same arguments.
                 const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND);
                 while (!stop) {
                     (void)!::write(fd, "line\n", 5);
                     ::usleep(200);
                 }
                 ::close(fd);
             });
             // The writer runs until hiding has returned, so the file keeps growing all through
             // the copy. The outcome is held back until the thread is joined, because the thread
             // uses locals of this function and destroying a running std::thread ends the program.
             const Outcome outcome = EngineCalls::hide(table, log, password);
             stop = true;
             writer.join();
             return outcome;
         },
         "origin changed while copied"},
        {"a folder where no restore can write",
         [&] {
             write(user("readonly"), {{"f", "stays"}});
             // The error is injected for the folder itself and not made with permission bits,
             // which would not stop a test run as root.
             FaultInjection::failCallOn(Call::Open, QFile::encodeName(user("readonly")), EROFS);
             return EngineCalls::hide(table, user("readonly/f"), password);
         },
         "origin folder unwritable"},
        {"a tree in a folder where no restore can write",
         [&] {
             write(user("readonly tree"), {{"f", "stays"}, {"sub/g", "stays too"}});
             FaultInjection::failCallOn(Call::Open, QFile::encodeName(user("readonly tree")), EROFS);
             return EngineCalls::hideFolder(table, user("readonly tree"), password);
         },
         "origin folder unwritable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Taken before the cause runs, because the restore adds its row while running. Starting
        // from 0 rows it must end with 1, and the causes after it then start from 1 and must stay
        // there.
        const auto rowsBefore = EngineCalls::listedRows(table).size();
        const Outcome outcome = c.run();
        // Comes before the checks, so that neither they nor the next cause meet the injected
        // error.
        FaultInjection::reset();
        EXPECT_EQ(outcome, (Outcome{false, c.message}));
        const QString text = SettingInfo::valueOf(c.message);
        EXPECT_FALSE(text.isEmpty());
        for (const char* misleading : {"free disk space", "moved or deleted", "holds no file"})
            EXPECT_FALSE(text.contains(QLatin1String(misleading))) << qPrintable(text);
        // Only the restore had a row before it ran, and still has it.
        EXPECT_EQ(EngineCalls::listedRows(table).size(), rowsBefore + (c.message == "origin folder gone"));
    }
    // Every user's file is where it was, whole (the log with every line written to it).
    for (const char* file : {"target", "readonly/f", "readonly tree/f", "readonly tree/sub/g"})
        EXPECT_TRUE(FileSystem::exists(user(file))) << file;
    EXPECT_TRUE(QFileInfo(user("link")).isSymLink());
    EXPECT_TRUE(TestFiles::readFile(user("log")).startsWith(TestFiles::randomBytes(16 << 20, 3)));
    // Shows that the writer did write during the test and that its last line was not cut off.
    EXPECT_TRUE(TestFiles::readFile(user("log")).endsWith("line\n"));
    EXPECT_TRUE(FileSystem::exists(folder.library + "/1/1"));
}

} // namespace
