/*
 * Decrypts a sealed file into a newly created scratch file and reports the result. The scratch
 * file is made in one short withScratch() call and kept or removed in a second; the long
 * decryption between them runs outside that lock, so a removal need not wait for it. The removal
 * count is therefore compared again at each stage. Early returns that set no status report the
 * default, Failed.
 */
#include "Utils/PreviewScratch.h"

#include "Utils/SupportFolder.h"

#include "Platform/Cipher.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"

#include <QFile>

#include <cerrno>

using Zovo::Cipher;
using Zovo::File;
using Zovo::FileIdentity;
using Zovo::FileSystem;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The scratch folder, made for the user alone; never a link or a file in its place.
bool makeFolder(const QString& folder)
{
    const int made = FileSystem::makePath(folder, 0700);
    // EEXIST is the usual case after an earlier preview, so it passes here and the next check
    // decides whether what exists is usable.
    if (made != 0 && made != EEXIST)
        return false;
    // The mode given to makePath does not narrow a folder that already existed, so the permissions
    // are set again.
    return FileSystem::isDirectory(folder) && QFile::setPermissions(folder, kOwnerOnly);
}

} // namespace

QString PreviewScratch::fileName(const QString& originPath)
{
    const QString name = FileSystem::lastComponent(FileSystem::withoutTrailingSlash(originPath));
    // Only the last dot counts: "/a/b.tar.gz" gives ".tmp.gz", and "/a/README" gives ".tmp.".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QStringLiteral(".tmp.") + (dot < 0 ? QString() : name.mid(dot + 1));
}

PreviewScratch::Outcome PreviewScratch::decrypt(quint64 generation, const QString& sealedPath,
                                                const QString& originPath, const QString& password, qint64 sizeLimit,
                                                const Progress& progress)
{
    Outcome outcome;
    // Saves opening the file for a request already outdated; the check under the lock below is the
    // one that counts.
    if (SupportFolder::scratchGeneration() != generation) {
        outcome.status = Status::Cancelled;
        return outcome;
    }
    File in;
    if (in.openForRead(sealedPath) != 0)
        return outcome;
    // Taken from the open descriptor, so the size belongs to the file being decrypted even if its
    // path is replaced meanwhile.
    FileIdentity sealed;
    if (FileSystem::identity(in.fd(), sealed) != 0)
        return outcome;
    outcome.size = sealed.size;
    if (sealed.size > sizeLimit) {
        outcome.status = Status::TooLarge;
        return outcome;
    }

    const QString folder = SupportFolder::scratchPath();
    const QString path = folder + QLatin1Char('/') + fileName(originPath);
    File out;
    FileIdentity made;
    bool current = false;
    bool identified = false;
    SupportFolder::withScratch(generation, [&](bool isCurrent) {
        current = isCurrent;
        if (!current || folder.isEmpty() || !makeFolder(folder))
            return;
        int fd = -1;
        if (FileSystem::createExclusive(path, 0600, fd) != 0)
            return;
        out = File(fd);
        identified = FileSystem::identity(fd, made) == 0;
        if (!identified)
            (void)FileSystem::removeFile(path); // can't be told apart from a later one: never kept
    });
    if (!current) {
        outcome.status = Status::Cancelled;
        return outcome;
    }
    if (!identified)
        return outcome;

    // Returning false from the callback stops the decryption once a removal has raised the count.
    const Cipher::StreamResult result
        = Cipher::decryptFile(in.fd(), out.fd(), password, [&](std::int64_t processed) {
              if (progress)
                  progress(processed, sealed.size);
              return SupportFolder::scratchGeneration() == generation;
          });
    // Closing can report a write error that came late, so its result counts towards success.
    const bool closed = out.close() == 0;
    SupportFolder::withScratch(generation, [&](bool isCurrent) {
        current = isCurrent;
        if (!current || !result.ok() || !closed)
            // Only our own file: one a newer preview made under the same name stays.
            (void)FileSystem::removeFileIfSame(path, made); // else the next scratch removal takes it
    });
    // A removal outranks a failure: when both happened, the caller hears Cancelled.
    if (!current || result.status == Cipher::Status::Cancelled)
        outcome.status = Status::Cancelled;
    else if (result.ok() && closed) {
        outcome.status = Status::Ready;
        outcome.path = path;
    }
    return outcome;
}
