/*
 * Reads the library's messages from the Setting.plist in the bundle folder, both the shipped table
 * and small ones written for a test. A BundleRoot decides which folder is used, and the file is
 * put there before the BundleRoot is made. Whatever isn't text, and a table that is missing or
 * broken, gives an empty string and no error.
 */
#include "Platform/SettingInfo.h"

#include "BundleRoot.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Zovo::SettingInfo;

namespace {

// Two entries are text, one of them blank; the integer and the nested dictionary are there to be
// left out.
const char* const kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Copy File Fail</key>
	<string>Kopieren fehlgeschlagen</string>
	<key>Count</key>
	<integer>3</integer>
	<key>Nested</key>
	<dict><key>a</key><string>b</string></dict>
	<key>Blank</key>
	<string></string>
</dict>
</plist>
)";

} // namespace

TEST(MessageTable, ShippedTableHoldsEveryLibraryMessage)
{
    BundleRoot bundle;
    // Keys are matched exactly, so these have to be spelled as in the table, letter case included.
    for (const char* key : {"Copy File Fail", "Encrypt Field Fail", "Create File Fail", "Write to File Fail",
                            "inser db fail", "write file fail", "decrypt fail", "get table fail"})
        EXPECT_FALSE(SettingInfo::valueOf(QString::fromLatin1(key)).isEmpty()) << key;
}

TEST(MessageTable, GivesTextValuesUnchangedAndEmptyOtherwise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TestFiles::writeFile(QDir(dir.path()).filePath("Setting.plist"), kTable));
    BundleRoot bundle(dir.path());

    EXPECT_EQ(SettingInfo::valueOf("Copy File Fail"), QStringLiteral("Kopieren fehlgeschlagen"));
    EXPECT_EQ(SettingInfo::valueOf("Blank"), QString());
    // A number, a dictionary, an absent key, a key in the wrong case and the empty key all look
    // the same to the caller.
    for (const char* key : {"Count", "Nested", "Missing", "copy file fail", ""})
        EXPECT_EQ(SettingInfo::valueOf(QString::fromLatin1(key)), QString()) << key;

    const QHash<QString, QString> all = SettingInfo::AllSettings();
    // "Copy File Fail" and "Blank". Only here can a blank text be told from a missing one, as
    // valueOf() gives an empty string for both.
    EXPECT_EQ(all.size(), 2);
    EXPECT_FALSE(all.contains("Count"));
    EXPECT_FALSE(all.contains("Nested"));
}

TEST(MessageTable, EmptyKeyOnlyWhenTheTableHoldsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TestFiles::writeFile(QDir(dir.path()).filePath("Setting.plist"),
                                     "<plist><dict><key></key><string>fallback</string></dict></plist>"));
    BundleRoot bundle(dir.path());
    // The empty key is looked up like any other.
    EXPECT_EQ(SettingInfo::valueOf(""), QStringLiteral("fallback"));
}

TEST(MessageTable, MissingOrBrokenTableGivesEmptyTexts)
{
    QTemporaryDir empty;
    {
        // The inner scope ends this redirection before the next one begins.
        BundleRoot bundle(empty.path());
        EXPECT_TRUE(SettingInfo::AllSettings().isEmpty());
        EXPECT_EQ(SettingInfo::valueOf("Copy File Fail"), QString());
    }
    QTemporaryDir broken;
    // This file parses, but its root is an array and so holds no keys.
    ASSERT_TRUE(TestFiles::writeFile(QDir(broken.path()).filePath("Setting.plist"), "<plist><array/></plist>"));
    {
        BundleRoot bundle(broken.path());
        EXPECT_TRUE(SettingInfo::AllSettings().isEmpty());
    }
    // Pointing the bundle back reads the real table again.
    BundleRoot bundle;
    EXPECT_FALSE(SettingInfo::valueOf("Write to File Fail").isEmpty());
}
