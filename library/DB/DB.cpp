#include "DB/DB.h"

#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/LibraryFolder.h"

#include <QDir>
#include <QFile>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <exception>
#include <mutex>

namespace Zovo {

namespace {

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

DB::Connection& instanceSlot()
{
    static DB::Connection connection;
    return connection;
}

// A statement that meets a lock held elsewhere is tried four times in all, without waiting.
int retryBusy(void*, int count)
{
    return count < 3 ? 1 : 0;
}

// Creates the database file owner-only before SQLite does, since SQLite would use the umask.
// An existing file is left as it is; any failure is left for SQLite's own open to report.
void createPrivateFile(const QString& path)
{
    int fd = -1;
    if (FileSystem::createExclusive(path, 0600, fd) != 0)
        return;
    File file(fd);
    (void)FileSystem::setMode(file.fd(), 0600); // 0600 less the umask already: private either way
}

} // namespace

DB::Connection DB::open(const QUrl& path, const QString& documentPath)
{
    if (!path.isLocalFile() || !QDir::isAbsolutePath(documentPath))
        return nullptr;
    const QString folder = path.toLocalFile();
    if (!QDir::isAbsolutePath(folder))
        return nullptr;
    const QString file = QDir(folder).filePath(QStringLiteral("db.sqlite3"));

    createPrivateFile(file);
    Connection connection;
    try {
#ifdef Q_OS_WIN
        const std::string name = file.toStdString(); // SQLite wants UTF-8 there
#else
        const std::string name = QFile::encodeName(file).toStdString();
#endif
        connection = std::make_shared<SQLite::Database>(
            name, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX);
    } catch (const std::exception&) {
        return nullptr;
    }
    // SQLite falls back to reading alone when the file can't be written (a read-only file or file
    // system, a file of another user): such a list would look whole while every change fails.
    if (sqlite3_db_readonly(connection->getHandle(), "main") != 0)
        return nullptr;
    sqlite3_busy_handler(connection->getHandle(), retryBusy, nullptr);
    // Failures here (a file that is not a database) surface when the table is first read. The
    // journal mode is set when the table is made (HideTableStore::createTable): setting it writes
    // to the file, which an emptied list beside hidden copies must never be.
    connection->tryExec("PRAGMA synchronous=FULL");
    // What a write replaces is zeroed, not left in free space, so nothing taken out of the clear
    // lingers in the file.
    connection->tryExec("PRAGMA secure_delete=ON");

    LibraryFolder::create(documentPath);
    return connection;
}

DB::Connection DB::main(const QUrl& path, const QString& documentPath)
{
    std::lock_guard lock(instanceMutex());
    Connection& connection = instanceSlot();
    if (!connection)
        connection = open(path, documentPath);
    return connection;
}

DB::Connection DB::instance()
{
    std::lock_guard lock(instanceMutex());
    return instanceSlot();
}

} // namespace Zovo
