/*
 * Checks how the interface language is derived from the system, stored, and turned into a loaded
 * translation bundle. The language passes from the system locale or setUserLanguage into the
 * stored defaults, and a text lookup then reads it through the bundle. Both the stored value and
 * the loaded bundle outlive a single test, so the order of the tests matters: the first one needs
 * a process without any lookup, and the later ones set the language they need themselves.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"

#include <QLocale>
#include <QTranslator>
#include <QtTest>

namespace {

// The optional keeps "nothing stored" apart from a stored empty text, which the first test relies
// on.
std::optional<QString> storedLanguage()
{
    return Zovo::UserDefaults::string(SwitchLanguageUtil::LocalLanguageKey());
}

QString derivedLanguage()
{
    // value(0) gives an empty string if the system reports no language, and languageCodeFor turns
    // that into "en".
    return SwitchLanguageUtil::languageCodeFor(QLocale::system().uiLanguages().value(0));
}

// What "Cancel" reads in a language, straight from that language's bundle.
QString cancelIn(const QString& code)
{
    QTranslator translator;
    if (!translator.load(QStringLiteral(":/i18n/%1.qm").arg(code)))
        return {};
    // Bundles are keyed by the source text, not by the settings key, so the key is first mapped to
    // its text; a key without an entry stands for itself.
    const QString source = SettingInfo::AllSettings().value(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    // "English" is the translation context. A text the bundle lacks comes back empty, just as a
    // bundle that fails to load does.
    return translator.translate("English", source.toUtf8().constData());
}

} // namespace

class SwitchLanguageUtilTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: needs a process in which no text has been looked up yet.
    void firstLookupStoresTheLanguageThatWasOnlyReported()
    {
        // Asking for the bundle or the current language must not store anything; only the text
        // lookup further down does.
        QVERIFY(!SwitchLanguageUtil::bundle());
        QCOMPARE(SwitchLanguageUtil::getCurrentLanguage(), derivedLanguage());
        QVERIFY(!storedLanguage());

        SwitchLanguageUtil::getLocalString(QStringLiteral("Cancel"));
        QCOMPARE(storedLanguage().value_or(QString()), derivedLanguage());
        QVERIFY(SwitchLanguageUtil::bundle());
    }

    void keyIsBundleIdentifierAndServiceName()
    {
        QCOMPARE(SwitchLanguageUtil::LocalLanguageKey(), QStringLiteral(ZOVO_BUNDLE_ID "SwitchLanguageService"));
    }

    void languageCodeFor_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("code");
        // Both Chinese scripts share one code, and the region is ignored for the languages listed.
        // A language without a bundle code, such as pt-BR, falls back to "en", as does "DE-de",
        // because the match respects case.
        QTest::newRow("simplified Chinese") << "zh-Hans-CN" << "zh-Hant";
        QTest::newRow("traditional Chinese") << "zh-Hant-TW" << "zh-Hant";
        QTest::newRow("Austrian German") << "de-AT" << "de";
        QTest::newRow("British English") << "en-GB" << "en";
        QTest::newRow("Brazilian Portuguese") << "pt-BR" << "en";
        QTest::newRow("Japanese") << "ja-JP" << "ja";
        QTest::newRow("Spanish") << "es" << "es";
        QTest::newRow("Canadian French") << "fr-CA" << "fr";
        QTest::newRow("case matters") << "DE-de" << "en";
        QTest::newRow("none reported") << "" << "en";
    }

    void languageCodeFor()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, code);
        QCOMPARE(SwitchLanguageUtil::languageCodeFor(preferred), code);
    }

    void switchTakesEffectAtTheNextLookup()
    {
        const QString french = cancelIn(QStringLiteral("fr"));
        const QString german = cancelIn(QStringLiteral("de"));
        // Without this check, two empty or equal texts would let the comparisons below pass with
        // no switch having happened.
        QVERIFY2(!french.isEmpty() && !german.isEmpty() && french != german, "bundles lack \"Cancel\"");

        SwitchLanguageUtil::setUserLanguage(QStringLiteral("fr"));
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Cancel")), french);
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("de"));
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Cancel")), german);
        QCOMPARE(storedLanguage().value_or(QString()), QStringLiteral("de"));
        QCOMPARE(SwitchLanguageUtil::getCurrentLanguage(), QStringLiteral("de"));
    }

    void sameLanguageKeepsTheLoadedBundle()
    {
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("es"));
        const auto loaded = SwitchLanguageUtil::bundle();
        QVERIFY(loaded);
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("es"));
        // Compares the bundle's identity, not its texts: choosing the language already in use must
        // not load it again.
        QCOMPARE(SwitchLanguageUtil::bundle(), loaded);
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("ja"));
        QVERIFY(SwitchLanguageUtil::bundle() != loaded);
    }

    void missingBundleShowsTextsUnchangedAndIsRetried()
    {
        // No bundle exists for "xx", so the load fails and lookups hand back the source text.
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("xx"));
        QVERIFY(!SwitchLanguageUtil::bundle());
        QCOMPARE(SwitchLanguageUtil::getLocalString(QStringLiteral("Cancel")), QStringLiteral("Cancel"));

        // The next lookup loads whatever is stored by then.
        (void)Zovo::UserDefaults::setString(SwitchLanguageUtil::LocalLanguageKey(), QStringLiteral("fr"));
        // The store was written directly, without setUserLanguage, so this passes only if the
        // failed load is tried again with the newly stored code.
        QCOMPARE(SettingInfo::valueOf(QStringLiteral("Cancel")), cancelIn(QStringLiteral("fr")));
    }

private:
    // Lives as long as the test object, so a language stored by one test is still there in the
    // next.
    ScratchDefaults m_defaults;
};

QTEST_MAIN(SwitchLanguageUtilTest)
#include "SwitchLanguageUtilTest.moc"
