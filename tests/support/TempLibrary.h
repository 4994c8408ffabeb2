#pragma once

#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <memory>

// A library as the app lays it out, in a temporary folder: support folder, library folder,
// label list made from the app's template, the data password set and an open table; and a
// folder "user" beside it to hide files from. The engine's locations and password go back to
// what they were when it ends. Needs the bundle pointed at the app's resources (BundleRoot).
class TempLibrary {
public:
    static inline const QString password = QStringLiteral("library password");

    TempLibrary()
        : m_previousHide(Zovo::HideService::hidePath()), m_previousLabels(Zovo::HideService::hideLabelPath())
    {
        QDir().mkpath(folder.library);
        QDir().mkpath(user());
        Zovo::HideService::setHidePath(QUrl::fromLocalFile(folder.library));
        Zovo::HideService::setHideLabelPath(QUrl::fromLocalFile(QDir(folder.support).filePath("HideKind.plist")));
        Zovo::HideService::setPassword(password);
        labelsMade = Zovo::HideService::createLabelPlist(password).ok;
        table = std::make_shared<Zovo::HideTable>(folder.url(), folder.library);
    }
    ~TempLibrary()
    {
        Zovo::HideService::setPassword(QString());
        Zovo::HideService::setHidePath(m_previousHide);
        Zovo::HideService::setHideLabelPath(m_previousLabels);
    }
    TempLibrary(const TempLibrary&) = delete;
    TempLibrary& operator=(const TempLibrary&) = delete;

    bool isValid() const { return labelsMade && table && table->state() == Zovo::HideTable::State::Working; }

    QString user(const QString& name = QString()) const
    {
        const QString root = folder.dir.filePath(QStringLiteral("user"));
        return name.isEmpty() ? root : root + QLatin1Char('/') + name;
    }
    // Writes a file below "user" (folders made as needed); its URL.
    QUrl write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = user(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        TestFiles::writeFile(path, bytes);
        return QUrl::fromLocalFile(path);
    }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(user(name)); }

    TempSupportFolder folder;
    std::shared_ptr<Zovo::HideTable> table;
    bool labelsMade = false;

private:
    QUrl m_previousHide;
    QUrl m_previousLabels;
};
