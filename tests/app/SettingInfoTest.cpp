/*
 * Checks how a display text is found: a property list is parsed into a table, a key is looked up
 * there, and the result is translated into the user's language. The tests work on process-wide
 * state, the language set once at the start and the table replaced by setTable(), so cleanup()
 * drops the replacement before the next test. The last tests read the shipped table and language
 * bundles, to find texts that would appear untranslated.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"
#include "TestFiles.h"

#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"

#include <QTranslator>
#include <QtTest>

namespace {

// The texts this toolkit shows itself; "OK" is translated without the string table.
const QStringList kToolkitKeys = {QStringLiteral("Confirm"), QStringLiteral("Cancel"), QStringLiteral("Working")};
const QStringList kDirectTexts = {QStringLiteral("OK")};

QString translate(const QTranslator& translator, const QString& text)
{
    // QTranslator gives an empty string when the bundle has no entry for this context and text,
    // and the tests below take that as "not translated".
    return translator.translate("English", text.toUtf8().constData());
}

} // namespace

class SettingInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A language other than English, so that a translated text differs from its source and the
        // two can't be confused.
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("ja"));
    }

    void cleanup() { SettingInfo::setTable(std::nullopt); }

    void tableKeepsOnlyTextValues()
    {
        // The exact comparison matters: an entry kept by mistake fails it just as a lost one does.
        const SettingInfo::Table table = SettingInfo::tableFrom(TestFiles::readFile(QStringLiteral(TOLVEX_FIXTURES_DIR "/StringTable.plist")));
        QCOMPARE(table, (SettingInfo::Table{{QStringLiteral("Dismiss_Alias"), QStringLiteral("Cancel")},
                                            {QStringLiteral("Plain"), QStringLiteral("Plain text")}}));
        // Neither unreadable input nor a property list with an array at its root is an error: both
        // give an empty table.
        QVERIFY(SettingInfo::tableFrom("not a property list").isEmpty());
        QVERIFY(SettingInfo::tableFrom("<plist version=\"1.0\"><array><string>a</string></array></plist>").isEmpty());
    }

    void valueOfTranslatesTheTableValueElseTheKey()
    {
        SettingInfo::setTable(SettingInfo::tableFrom(TestFiles::readFile(QStringLiteral(TOLVEX_FIXTURES_DIR "/StringTable.plist"))));
        const auto bundle = SwitchLanguageUtil::bundle();
        QVERIFY2(bundle, "the Japanese bundle did not load");
        const QString cancel = translate(*bundle, QStringLiteral("Cancel"));
        QVERIFY(!cancel.isEmpty() && cancel != QStringLiteral("Cancel"));

        // Through the other text, not the key.
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Dismiss_Alias")), cancel);
        // Missing from the table: the key itself is translated...
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Cancel")), cancel);
        // ...or shown as it is when no table knows it.
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("No such key, anywhere")), QStringLiteral("No such key, anywhere"));
        // A number-valued entry counts as absent.
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Counted")), QStringLiteral("Counted"));
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Flag")), QStringLiteral("Flag"));
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Plain")), QStringLiteral("Plain text"));
    }

    void shippedTableIsTranslatedIntoEveryLanguage()
    {
        const SettingInfo::Table& table = SettingInfo::AllSettings();
        QVERIFY(!table.isEmpty());
        QVERIFY(table.contains(QStringLiteral("Tolvex")));

        // The values are collected, not the keys, since the value is what gets translated. A
        // toolkit key missing from the table stands for itself, as in valueOf().
        QStringList sources = table.values();
        for (const QString& key : kToolkitKeys)
            sources.append(table.value(key, key));
        sources.append(kDirectTexts);
        sources.removeDuplicates();

        QStringList missing;
        for (const QString& code : SwitchLanguageUtil::languageCodes()) {
            if (code == QStringLiteral("en"))
                continue;
            QTranslator translator;
            // One line is enough for a bundle that doesn't load; going on would list every source
            // text for that language.
            if (!translator.load(QStringLiteral(":/i18n/%1.qm").arg(code))) {
                missing.append(code + QStringLiteral(": no bundle"));
                continue;
            }
            for (const QString& source : std::as_const(sources)) {
                if (translate(translator, source).isEmpty())
                    missing.append(code + QStringLiteral(": ") + source);
            }
        }
        // Gaps are gathered over all languages first, so a single run reports the whole list.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("untranslated:\n") + missing.join(u'\n')));
    }

    // Without it every English lookup would retry the load.
    void englishBundleLoads()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/en.qm")));
    }

private:
    // Built with the test object, so it is in place before initTestCase() sets the language.
    ScratchDefaults m_defaults;
};

QTEST_MAIN(SettingInfoTest)
#include "SettingInfoTest.moc"
