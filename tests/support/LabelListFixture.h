#pragma once

#include "Model/CategoryInfo.h"
#include "Platform/FaultInjection.h"
#include "Service/HideService.h"

#include "BundleRoot.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// The label list in a temporary folder, with the app's resources as the bundle (the list is made
// from a template there) and the password set.
class LabelListFixture : public ::testing::Test {
protected:
    static inline const QString password = QStringLiteral("label password");

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousPath = Zovo::HideService::hideLabelPath();
        Zovo::HideService::setHideLabelPath(QUrl::fromLocalFile(listPath()));
        Zovo::HideService::setPassword(password);
    }
    void TearDown() override
    {
        Zovo::FaultInjection::reset();
        Zovo::HideService::setHideLabelPath(previousPath);
        Zovo::HideService::setPassword(QString());
    }

    QString listPath() const { return QDir(dir.path()).filePath("HideKind.plist"); }
    // A sidebar row for the label stored under `id`.
    static Zovo::CategoryInfo category(qsizetype id, bool canModify = true)
    {
        return Zovo::CategoryInfo({}, "Folder", std::make_shared<Zovo::LabelInfo>(id, "whatever", canModify));
    }

    BundleRoot bundle;
    QTemporaryDir dir;
    QUrl previousPath;
};
