#pragma once

// The fixture of the passcode store's tests: a support folder of its own with the passcode store
// and the library folder in it, scratch user defaults and the application's resources as the bundle.

#include "BundleRoot.h"
#include "ScratchDefaults.h"
#include "TestFiles.h"
#include "Platform/Cipher.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyedArchive.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

inline const QString hintDefault = QStringLiteral(ZOVO_BUNDLE_ID "Hint");

class PasscodeStoreFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_defaults.isValid());
        ASSERT_TRUE(QDir().mkpath(m_support));
        Zovo::PasscodeService::setPlistPath(QUrl::fromLocalFile(storePath()));
        Zovo::HideService::setHidePath(QUrl::fromLocalFile(libraryPath()));
        Zovo::HideService::setPassword(QString());
    }
    void TearDown() override
    {
        Zovo::FaultInjection::reset();
        Zovo::PasscodeService::setPlistPath(QUrl());
        Zovo::HideService::setHidePath(QUrl());
        Zovo::HideService::setPassword(QString());
    }

    QString storePath() const { return m_support + "/HideInfo.plist"; }
    QString libraryPath() const { return m_support + "/.Zovo"; }
    QByteArray storeBytes() const { return TestFiles::readFile(storePath()); }

    // The dictionary as anyone holding the program (and so the store password) can read it.
    std::optional<QVariantMap> storedDictionary() const
    {
        const std::optional<QByteArray> archive =
            Zovo::Cipher::decrypt(storeBytes(), Zovo::PasscodeService::plistPassword());
        return archive ? Zovo::KeyedArchive::unarchive(*archive) : std::nullopt;
    }

    void writeStore(const QVariantMap& dictionary, const QString& storePassword) const
    {
        const std::optional<QByteArray> archive = Zovo::KeyedArchive::archive(dictionary);
        ASSERT_TRUE(archive);
        const std::optional<QByteArray> sealed = Zovo::Cipher::encrypt(*archive, storePassword);
        ASSERT_TRUE(sealed);
        ASSERT_TRUE(TestFiles::writeFile(storePath(), *sealed));
    }

    void create(const QString& passcode, const QString& hint)
    {
        const Zovo::Result result = Zovo::PasscodeService::createHideInfo(passcode, hint);
        ASSERT_TRUE(result.ok) << qPrintable(result.message);
        ASSERT_EQ(result.message, "");
    }

    // Lists the support folder without what an interrupted write may leave for the start-up sweep.
    QStringList supportEntries() const
    {
        QStringList names;
        for (const QString& name : QDir(m_support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!name.startsWith(Zovo::FileSystem::temporaryPrefix))
                names.append(name);
        }
        return names;
    }

    BundleRoot m_bundle;
    ScratchDefaults m_defaults;
    QTemporaryDir m_dir;
    const QString m_support = m_dir.filePath("support");
};
