/*
 * Finds and reads resource files under a root that can be switched while the program runs. read()
 * goes through path(), which checks the name, joins it to the root and makes sure a file is there.
 * The mutex is held only while the root is copied or set, not during file access.
 */
#include "Platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace Zovo {

namespace {

std::mutex rootMutex;
QString rootPath = QStringLiteral(":/");

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char(':')))
        return false;
    // Whole parts are compared: "a/../b" is refused although it stays inside the root, while
    // "a..b" passes.
    const QStringList parts = QDir::fromNativeSeparators(name).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

QString Bundle::root()
{
    const std::lock_guard lock(rootMutex);
    return rootPath;
}

void Bundle::setRoot(const QString& root)
{
    const std::lock_guard lock(rootMutex);
    rootPath = root;
}

std::optional<QString> Bundle::path(const QString& name)
{
    if (!isPlainName(name))
        return std::nullopt;
    const QString path = QDir(root()).filePath(name);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QByteArray> Bundle::read(const QString& name)
{
    const std::optional<QString> resource = path(name);
    if (!resource)
        return std::nullopt;
    QFile file(*resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading fails, so only the error state tells a
    // cut-off file from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace Zovo
