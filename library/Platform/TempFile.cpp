#include "Platform/TempFile.h"

#include "Platform/FileSystem.h"

#include <QRandomGenerator>

#include <cerrno>

namespace Zovo {

TempFile::~TempFile()
{
    discard();
}

int TempFile::create(const QString& folder, unsigned mode)
{
    discard();
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        const QString name = QLatin1String(FileSystem::temporaryPrefix)
            + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
        const QString path = folder + QLatin1Char('/') + name;
        int fd = -1;
        error = FileSystem::createExclusive(path, mode, fd);
        if (error == 0) {
            m_file = File(fd);
            m_path = path;
        }
    }
    return error;
}

int TempFile::commit(const QString& finalPath)
{
    return finish(finalPath, false, true);
}

int TempFile::commitUnsynced(const QString& finalPath)
{
    return finish(finalPath, false, false);
}

int TempFile::commitReplacing(const QString& finalPath)
{
    return finish(finalPath, true, true);
}

int TempFile::finish(const QString& finalPath, bool replace, bool sync)
{
    if (m_path.isEmpty() || !m_file.isOpen())
        return EBADF;
    if (!sync) {
        if (int error = m_file.close())
            return error;
        if (int error = FileSystem::renameNoReplace(m_path, finalPath))
            return error;
        m_path.clear();
        return 0;
    }
    if (int error = m_file.sync())
        return error;
    FileIdentity written;
    if (int error = FileSystem::identity(m_file.fd(), written))
        return error;
    if (int error = m_file.close())
        return error;
    if (int error = replace ? FileSystem::renameReplacing(m_path, finalPath)
                            : FileSystem::renameNoReplace(m_path, finalPath))
        return error;
    m_path.clear();
    const int error = FileSystem::syncDirectory(FileSystem::parentPath(finalPath));
    if (error != 0 && !replace) {
        // Not durable: take our file back out, unless somebody has put another one there since.
        const auto placed = FileSystem::identity(finalPath);
        if (placed && placed->device == written.device && placed->inode == written.inode)
            FileSystem::removeFile(finalPath);
    }
    return error;
}

void TempFile::discard()
{
    if (m_path.isEmpty())
        return;
    m_file.close();
    FileSystem::removeFile(m_path);
    m_path.clear();
}

} // namespace Zovo
