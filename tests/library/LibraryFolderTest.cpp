/*
 * Builds small library folders and asks LibraryFolder::holdsCopies() whether a copy may be in
 * them. Files count both inside the slot folders and beside them, while empty slots and the
 * temporary files of a transfer don't. Where a slot can't be listed, the error decides the answer,
 * so some cases inject one for exactly that folder.
 */
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/LibraryFolder.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

// A new, empty item list is made only where the library holds no copy: a wrong "no" would put an
// empty list over copies that still exist.
TEST(LibraryFolderTest, HoldsCopiesOnlyWhereACopyMayBe)
{
    const QString temporary = QString::fromLatin1(FileSystem::temporaryPrefix) + "1";
    // The two errors differ in what they prove. EACCES leaves the contents unknown, so the answer
    // must be yes; ENOENT says that the slot is gone and can hold nothing.
    const struct {
        const char* name;
        QStringList files; // relative; a trailing slash makes a folder
        // Runs once the files exist and gets the library's path, which is not known when the table
        // is built.
        std::function<void(const QString& library)> arm;
        bool holds;
    } cases[] = {
        {"empty", {}, {}, false},
        {"empty slot folders", {"1/", "2/"}, {}, false},
        {"only a transfer's temporary file", {"1/" + temporary}, {}, false},
        {"a copy in a slot", {"1/", "2/3"}, {}, true},
        {"a copy beside the slots", {"7"}, {}, true},
        {"a slot that can't be read",
         {"1/"},
         [](const QString& library) { FaultInjection::failCallOn(Call::ListDir, QFile::encodeName(library + "/1"), EACCES); },
         true},
        {"a slot gone meanwhile",
         {"1/"},
         [](const QString& library) { FaultInjection::failCallOn(Call::ListDir, QFile::encodeName(library + "/1"), ENOENT); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString library = dir.filePath("library");
        ASSERT_TRUE(QDir().mkpath(library));
        for (const QString& file : c.files) {
            if (file.endsWith('/'))
                ASSERT_TRUE(QDir().mkpath(library + '/' + file));
            else
                ASSERT_TRUE(QDir().mkpath(FileSystem::parentPath(library + '/' + file))
                            && TestFiles::writeFile(library + '/' + file, "sealed"));
        }
        // Calling an empty std::function would throw, and most cases inject no fault.
        if (c.arm)
            c.arm(library);
        EXPECT_EQ(LibraryFolder::holdsCopies(library), c.holds);
        FaultInjection::reset();
    }
    // An empty path names no library, so there is nothing to hold.
    EXPECT_FALSE(LibraryFolder::holdsCopies(QString()));
}

} // namespace
