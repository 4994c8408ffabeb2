#include "Utils/SupportFolder.h"

#include "Model/HideTable.h"
#include "Service/HideService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

QString SupportFolder::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/") + QStringLiteral(ZOVO_BUNDLE_ID);
}

bool SupportFolder::create()
{
    const QString folder = path();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        // Made 0700 from the start, so nothing is ever readable by others in between.
        if (!QDir().mkdir(folder, kOwnerOnly) && !QFileInfo(folder).isDir())
            return false;
    }
    const QFileInfo made(folder);
    if (!made.isDir())
        return false;
    return QFile::setPermissions(folder, kOwnerOnly);
}

QString SupportFolder::scratchPath()
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/.tmp");
}

void SupportFolder::removeScratch()
{
    const QString scratch = scratchPath();
    if (scratch.isEmpty())
        return;
    const QFileInfo info(scratch);
    // A link is removed as itself: following it could delete a user's own folder.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(scratch);
    else if (info.isDir())
        QDir(scratch).removeRecursively();
}

std::shared_ptr<Zovo::HideTable> SupportFolder::table()
{
    const QString support = path();
    const QString library = Zovo::HideService::handleURLToString(QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
    return Zovo::HideTable::main(QUrl::fromLocalFile(support), library);
}
