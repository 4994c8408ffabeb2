/*
 * Checks how Bundle finds resources: in the compiled-in tree by default, and in a real folder
 * while a BundleRoot object lives. The root is state shared by the whole process, so a BundleRoot
 * must stay scoped: the first test expects that no other root was left set. A lookup that fails
 * gives no value, which is not the same as an empty file.
 */
#include "BundleRoot.h"
#include "TestFiles.h"
#include "Platform/Bundle.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Zovo::Bundle;

TEST(Bundle, DefaultsToTheCompiledInResources)
{
    EXPECT_EQ(Bundle::root(), ":/");
    EXPECT_FALSE(Bundle::path("NoSuchResource.plist")); // the test program compiles none in
}

TEST(Bundle, ReadsResourcesFromTheRootFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(TestFiles::writeFile(dir.filePath("Setting.plist"), "<plist/>"));
    ASSERT_TRUE(TestFiles::writeFile(dir.filePath("Empty.plist"), ""));
    ASSERT_TRUE(QDir(dir.path()).mkpath("en.lproj"));
    ASSERT_TRUE(TestFiles::writeFile(dir.filePath("en.lproj/English.strings"), "table"));
    // This file really exists beside the root, so refusing it below shows that the path is
    // rejected, not that the file is missing.
    ASSERT_TRUE(TestFiles::writeFile(dir.filePath("../Outside.plist"), "outside"));

    const BundleRoot root(dir.path());
    EXPECT_EQ(Bundle::root(), dir.path());
    EXPECT_EQ(Bundle::path("Setting.plist"), dir.filePath("Setting.plist"));
    EXPECT_EQ(Bundle::read("Setting.plist"), QByteArray("<plist/>"));
    EXPECT_EQ(Bundle::read("Empty.plist"), QByteArray());
    EXPECT_EQ(Bundle::read("en.lproj/English.strings"), QByteArray("table"));

    // A folder isn't a resource, and an absolute path is refused even when it points at a file
    // inside the root.
    for (const QString& name : {QString(), QString("Missing.plist"), QString("en.lproj"),
                                QString("../Outside.plist"), QString("en.lproj/../../Outside.plist"),
                                dir.filePath("Setting.plist"), QString(":/Setting.plist")}) {
        EXPECT_FALSE(Bundle::path(name)) << qPrintable(name);
        EXPECT_FALSE(Bundle::read(name)) << qPrintable(name);
    }
    QFile::remove(dir.filePath("../Outside.plist"));
}

TEST(Bundle, HelperPutsThePreviousRootBack)
{
    {
        const BundleRoot root;
        EXPECT_EQ(Bundle::root(), TOLVEX_RESOURCES_DIR);
    }
    EXPECT_EQ(Bundle::root(), ":/");
}
