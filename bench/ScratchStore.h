#pragma once

#include "Platform/Bundle.h"
#include "Platform/UserDefaults.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QUrl>

// Points the passcode store, its bundle template and the user defaults into `folder`, so a
// benchmark never touches the user's own; the store itself is kept at `storePath`.
inline bool useScratchPasscodeStore(const QString& folder, const QString& storePath)
{
    QFile templateFile(QDir(folder).filePath(QStringLiteral("HideInfo.plist")));
    if (!templateFile.open(QIODevice::WriteOnly)
        || templateFile.write("<plist version=\"1.0\"><dict><key>Hint</key><string></string></dict></plist>") < 0)
        return false;
    templateFile.close();
    Zovo::Bundle::setRoot(folder);
    Zovo::UserDefaults::useFile(QDir(folder).filePath(QStringLiteral("defaults.ini")));
    Zovo::PasscodeService::setPlistPath(QUrl::fromLocalFile(storePath));
    return true;
}
