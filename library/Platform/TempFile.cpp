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
    return create(folder, -1, mode);
}

int TempFile::create(const QString& folder, int folderFd, unsigned mode)
{
    discard();
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        const QString name = temporaryName();
        const QString path = folderFd >= 0 ? name : folder + QLatin1Char('/') + name;
        int fd = -1;
        error = folderFd >= 0 ? FileSystem::createExclusiveIn(folderFd, path, mode, fd)
                              : FileSystem::createExclusive(path, mode, fd);
        if (error == 0) {
            m_file = File(fd);
            m_path = path;
            m_folderFd = folderFd;
        }
    }
    return error;
}

QString TempFile::temporaryName()
{
    return QLatin1String(FileSystem::temporaryPrefix)
        + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
}

int TempFile::probeIn(int folderFd)
{
    TempFile probe;
    if (int error = probe.createAnonymousIn(folderFd))
        return error;
    if (probe.m_anonymous)
        return 0;
    // Put in place under a second temporary name, then gone: a crash leaves only what a
    // commit here could leave too, a name the temporary prefix marks.
    const QString name = temporaryName();
    if (int error = probe.commitUnsynced(name))
        return error;
    return FileSystem::removeFileIn(folderFd, name);
}

int TempFile::createAnonymous(const QString& folder, unsigned mode)
{
    discard();
    int fd = -1;
    const int error = FileSystem::createAnonymous(folder, mode, fd);
    if (error == ENOTSUP)
        return create(folder, mode);
    if (error == 0) {
        m_file = File(fd);
        m_anonymous = true;
    }
    return error;
}

int TempFile::createAnonymousIn(int folderFd, unsigned mode)
{
    discard();
    int fd = -1;
    const int error = FileSystem::createAnonymousIn(folderFd, mode, fd);
    if (error == ENOTSUP)
        return create(QString(), folderFd, mode);
    if (error == 0) {
        m_file = File(fd);
        m_anonymous = true;
        m_folderFd = folderFd;
    }
    return error;
}

int TempFile::commit(const QString& finalPath)
{
    return finish(finalPath, false, true);
}

int TempFile::commitUnsynced(const QString& finalPath)
{
    return finish(finalPath, false, !FileSystem::syncsWholeFileSystem);
}

int TempFile::commitReplacing(const QString& finalPath)
{
    return finish(finalPath, true, true);
}

// Puts the file at finalPath: a named one is closed and renamed, an anonymous one linked, then
// closed. Either way the temporary is gone afterwards.
int TempFile::place(const QString& finalPath, bool replace)
{
    if (m_anonymous) {
        if (replace)
            return EINVAL;
        if (int error = m_folderFd >= 0 ? FileSystem::linkAnonymousIn(m_file.fd(), m_folderFd, finalPath)
                                        : FileSystem::linkAnonymous(m_file.fd(), finalPath))
            return error;
        m_anonymous = false;
        (void)m_file.close(); // the data is in place whatever close says
        return 0;
    }
    if (m_folderFd >= 0 && replace)
        return EINVAL;
    if (int error = m_file.close())
        return error;
    if (int error = m_folderFd >= 0 ? FileSystem::renameNoReplaceIn(m_folderFd, m_path, finalPath)
            : replace               ? FileSystem::renameReplacing(m_path, finalPath)
                                    : FileSystem::renameNoReplace(m_path, finalPath))
        return error;
    m_path.clear();
    return 0;
}

int TempFile::finish(const QString& finalPath, bool replace, bool sync)
{
    if (!m_file.isOpen() || (m_path.isEmpty() && !m_anonymous))
        return EBADF;
    if (!sync)
        return place(finalPath, replace);
    if (int error = m_file.sync())
        return error;
    FileIdentity written;
    if (int error = FileSystem::identity(m_file.fd(), written))
        return error;
    const int folderFd = m_folderFd;
    if (int error = place(finalPath, replace))
        return error;
    const int error = folderFd >= 0 ? FileSystem::syncFile(folderFd)
                                    : FileSystem::syncDirectory(FileSystem::parentPath(finalPath));
    if (error != 0 && !replace) {
        // Not durable: take our file back out, unless somebody has put another one there since;
        // the sync's error is returned either way.
        if (folderFd < 0) {
            (void)FileSystem::removeFileIfSame(finalPath, written);
        } else if (const auto placed = FileSystem::identityIn(folderFd, finalPath);
                   placed && placed->sameInode(written)) {
            (void)FileSystem::removeFileIn(folderFd, finalPath);
        }
    }
    return error;
}

void TempFile::discard()
{
    if (m_anonymous) {
        (void)m_file.close(); // a file without a name is gone with its last descriptor
        m_anonymous = false;
        m_folderFd = -1;
        return;
    }
    if (m_path.isEmpty())
        return;
    // What can't be removed keeps its temporary name, which sweepTemporaryFiles removes.
    (void)m_file.close();
    if (m_folderFd >= 0)
        (void)FileSystem::removeFileIn(m_folderFd, m_path);
    else
        (void)FileSystem::removeFile(m_path);
    m_path.clear();
    m_folderFd = -1;
}

} // namespace Zovo
