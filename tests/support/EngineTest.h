#pragma once

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// A support folder with an open table of the given kind, the library folder and the data password
// set (as after an unlock), and a folder "user" to hide files from.
template<class Table>
class EngineTest : public ::testing::Test {
protected:
    using Contents = std::map<QString, QByteArray>; // relative path → bytes

    static inline const QString password = QStringLiteral("correct horse");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(user()));
        table = std::make_shared<Table>(folder.url(), folder.library);
        ASSERT_EQ(table->state(), Zovo::HideTable::State::Working);
        Zovo::HideService::setHidePath(QUrl::fromLocalFile(folder.library));
        Zovo::HideService::setPassword(password);
    }
    void TearDown() override
    {
        Zovo::FaultInjection::reset();
        Zovo::HideService::setPassword(QString());
    }

    QString user(const QString& name = QString()) const
    {
        const QString root = folder.dir.filePath(QStringLiteral("user"));
        return name.isEmpty() ? root : root + QLatin1Char('/') + name;
    }

    static QString decrypt(const QString& text)
    {
        return Zovo::HideService::decryptString(text, password).value_or(QStringLiteral("?"));
    }

    static void write(const QString& root, const Contents& contents)
    {
        for (const auto& [path, bytes] : contents) {
            const QString file = root + QLatin1Char('/') + path;
            ASSERT_TRUE(QDir().mkpath(Zovo::FileSystem::parentPath(file)));
            ASSERT_TRUE(TestFiles::writeFile(file, bytes));
        }
    }

    // The row with this id as stored, read back from the database.
    std::shared_ptr<Zovo::HideTableRowInfo> stored(qint64 id) const { return findRow(*table, id); }

    TempSupportFolder folder;
    std::shared_ptr<Table> table;
};
