/*
 * Exercises the reads and writes of UserDefaults for text and truth values, including values of
 * other types and a store that cannot be written. The fixture supplies a scratch INI file, and its
 * path lets a test open the same file directly through QSettings, to check what was stored or to
 * plant values UserDefaults would not write itself. Tests that need another file switch to it with
 * useFile.
 */
#include "Platform/UserDefaults.h"

#include "ScratchDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

using Zovo::UserDefaults;

namespace {

// Every test works on an INI file of its own, never on the real user's defaults.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_defaults.isValid()); }

    // Must stay declared before m_file: members are initialised in this order, and m_file asks it
    // for the path.
    ScratchDefaults m_defaults;
    const QString m_file = m_defaults.path();
};

} // namespace

TEST_F(UserDefaultsTest, TextRoundTripsAndSurvivesInTheFile)
{
    const QString hintKey = QStringLiteral(ZOVO_BUNDLE_ID "Hint");
    EXPECT_FALSE(UserDefaults::string(hintKey));
    // Texts that an INI file could garble: a comma separates list items, a semicolon starts a
    // comment, a leading @ marks a typed value, and outer blanks get trimmed unless quoted. The
    // empty text must come back as a present value, not as none.
    for (const QString& text : {QString(""), QString("my hint"), QString("a, b"), QString("  padded  "),
                                QString("x=y;#z"), QString("@Variant(x)"), QString("true"),
                                QString::fromUtf8("caf\u00e9 \u65e5\u672c \U0001F600"), QString("line\nbreak")}) {
        EXPECT_TRUE(UserDefaults::setString(hintKey, text));
        EXPECT_EQ(UserDefaults::string(hintKey), text) << qPrintable(text);
    }
    EXPECT_TRUE(UserDefaults::sync());
    // The loop's last text is the one left under the key.
    EXPECT_EQ(QSettings(m_file, QSettings::IniFormat).value(hintKey).toString(), "line\nbreak");

    EXPECT_TRUE(UserDefaults::remove(hintKey));
    EXPECT_FALSE(UserDefaults::string(hintKey));
}

TEST_F(UserDefaultsTest, StringIsNoneForValuesThatAreNotText)
{
    {
        // The inner block ends the life of this object, whose destructor writes pending changes to
        // the file.
        QSettings settings(m_file, QSettings::IniFormat);
        settings.setValue("list", QStringList{"a", "b"});
        settings.setValue("bytes", QByteArray("\x01\x02", 2));
        settings.setValue("date", QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    }
    // Same characters as the list above once written out. Only the quoting in the file tells the
    // text from the two-item list.
    ASSERT_TRUE(UserDefaults::setString("text", "a, b"));
    // Also when the file is read afresh, as after a restart (QSettings keeps what this process
    // wrote with its types). A number or a truth value would read back as its text: the file
    // keeps no type for them.
    const QString restarted = m_file + ".restarted";
    for (const QString& file : {m_file, restarted}) {
        if (file == restarted) {
            ASSERT_TRUE(QFile::copy(m_file, restarted));
            // QSettings shares parsed data between objects for the same path, so only a copy under
            // a new name is really parsed again.
            UserDefaults::useFile(restarted);
        }
        EXPECT_FALSE(UserDefaults::string("list")) << qPrintable(file);
        EXPECT_FALSE(UserDefaults::string("bytes")) << qPrintable(file);
        EXPECT_FALSE(UserDefaults::string("date")) << qPrintable(file);
        EXPECT_EQ(UserDefaults::string("text"), QString("a, b")) << qPrintable(file);
    }
}

TEST_F(UserDefaultsTest, Booleans)
{
    EXPECT_FALSE(UserDefaults::boolValue("isStoredInKeychain")) << "absent reads as false";
    EXPECT_TRUE(UserDefaults::setBool("isStoredInKeychain", true));
    EXPECT_TRUE(UserDefaults::boolValue("isStoredInKeychain"));
    EXPECT_TRUE(UserDefaults::setBool("isStoredInKeychain", false));
    EXPECT_FALSE(UserDefaults::boolValue("isStoredInKeychain"));

    // Words count in either case, and a number counts as true when it is not zero, as -2 shows.
    // Text that is only partly a number, such as 2x, is false.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"YES", true}, {"1", true}, {"-2", true}, {"false", false},
                 {"no", false},  {"0", false},  {"", false}, {"abc", false}, {"2x", false}};
    for (const auto& c : cases) {
        (void)UserDefaults::setString("flag", c.text);
        EXPECT_EQ(UserDefaults::boolValue("flag"), c.expected) << c.text;
    }
}

TEST_F(UserDefaultsTest, ChangesReportAnUnwritableStore)
{
    const QString file = QFileInfo(m_file).path() + "/file";
    // The temporary QFile creates the file and closes it at the end of the statement. A file in
    // the folder's place blocks the write even for root, whom permission bits would not stop.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    UserDefaults::useFile(file + "/defaults.ini"); // a file where a folder should be
    EXPECT_FALSE(UserDefaults::setString("key", "value"));
    EXPECT_FALSE(UserDefaults::setBool("flag", true));
    // The refused value must not linger in memory and read back as if it had been stored.
    EXPECT_FALSE(UserDefaults::string("key"));
}
