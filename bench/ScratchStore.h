#pragma once

#include "Platform/Bundle.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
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

// A library in `dir` as the application lays one out: its support folder (made) and library
// folder (the engine's hidePath), and a passcode store for `passcode` kept away from the user's.
// False when any of it can't be made.
inline bool makeScratchLibrary(const QTemporaryDir& dir, const QString& passcode, QString& support, QString& library)
{
    if (!dir.isValid())
        return false;
    support = dir.filePath(QStringLiteral("support"));
    library = support + QStringLiteral("/.Zovo");
    if (!QDir().mkpath(support) || !useScratchPasscodeStore(dir.path(), support + QStringLiteral("/HideInfo.plist")))
        return false;
    Zovo::HideService::setHidePath(QUrl::fromLocalFile(library));
    return Zovo::PasscodeService::createHideInfo(passcode, QString()).ok;
}
