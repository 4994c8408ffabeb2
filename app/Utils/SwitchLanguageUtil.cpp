/*
 * Translates texts with the one loaded translator and keeps the chosen language code in the user
 * defaults. The translator is loaded by initUserLanguage(), by a change of language, or by the
 * first lookup that finds none. One mutex guards the loaded translator; the helpers that load it
 * expect the caller to hold it.
 */
#include "Utils/SwitchLanguageUtil.h"

#include "Platform/Bundle.h"
#include "Platform/UserDefaults.h"

#include <QLocale>
#include <QMutex>

#include <optional>

namespace {

struct LanguageState {
    QMutex mutex;
    // Shared, so a translator handed out by bundle() stays alive for its holder after the language
    // changes.
    std::shared_ptr<const QTranslator> bundle;
};

LanguageState& state()
{
    static LanguageState instance;
    return instance;
}

std::optional<QString> storedLanguage()
{
    return Zovo::UserDefaults::string(SwitchLanguageUtil::LocalLanguageKey());
}

void storeLanguage(const QString& code)
{
    // Written through at once; a store that cannot be written is not reported.
    (void)Zovo::UserDefaults::setString(SwitchLanguageUtil::LocalLanguageKey(), code);
}

QString systemLanguage()
{
    // With no system language listed, value(0) is an empty string, which matches no prefix and
    // becomes "en".
    return SwitchLanguageUtil::languageCodeFor(QLocale::system().uiLanguages().value(0));
}

// Caller holds the state's mutex. A code without a loadable bundle leaves none loaded, so texts
// show untranslated rather than in the previous language, and the next lookup tries again.
void loadBundle(LanguageState& s, const QString& code)
{
    const std::optional<QString> path = Zovo::Bundle::path(QStringLiteral("i18n/") + code + QStringLiteral(".qm"));
    // A new object is filled instead of reloading the current one, which other threads may still
    // be using through bundle().
    auto translator = std::make_shared<QTranslator>();
    if (path && translator->load(*path))
        s.bundle = std::move(translator);
    else
        s.bundle.reset();
}

// The caller holds the mutex, which is not recursive, so nothing called from here may lock it
// again. On a first run the system's language is stored, and from then on a change of system
// language has no effect.
void initLocked(LanguageState& s)
{
    QString code;
    if (const auto stored = storedLanguage()) {
        code = *stored;
    } else {
        code = systemLanguage();
        storeLanguage(code);
    }
    loadBundle(s, code);
}

} // namespace

const QString& SwitchLanguageUtil::LocalLanguageKey()
{
    static const QString key = QStringLiteral(ZOVO_BUNDLE_ID) + QStringLiteral("SwitchLanguageService");
    return key;
}

const QStringList& SwitchLanguageUtil::languageCodes()
{
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("zh-Hant"),
    };
    return codes;
}

QString SwitchLanguageUtil::languageCodeFor(const QString& preferredLanguage)
{
    // Tested in this order; every Chinese variant, simplified ones included, gets "zh-Hant".
    static const std::pair<QString, QString> prefixes[] = {
        {QStringLiteral("en"), QStringLiteral("en")},
        {QStringLiteral("ja"), QStringLiteral("ja")},
        {QStringLiteral("es"), QStringLiteral("es")},
        {QStringLiteral("fr"), QStringLiteral("fr")},
        {QStringLiteral("de"), QStringLiteral("de")},
        {QStringLiteral("zh"), QStringLiteral("zh-Hant")},
    };
    // "fr-CA" gives "fr" and "zh-Hans-CN" gives "zh-Hant", while "pt-BR" matches nothing and falls
    // through to "en".
    for (const auto& [prefix, code] : prefixes) {
        if (preferredLanguage.startsWith(prefix, Qt::CaseSensitive))
            return code;
    }
    return QStringLiteral("en");
}

std::shared_ptr<const QTranslator> SwitchLanguageUtil::bundle()
{
    // Loads nothing itself, so the result is null until a lookup or an initialization has loaded a
    // translator.
    LanguageState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.bundle;
}

QString SwitchLanguageUtil::getLocalString(const QString& str)
{
    LanguageState& s = state();
    QMutexLocker lock(&s.mutex);
    // After a failed load this runs on each lookup, and the text comes back unchanged while it
    // keeps failing.
    if (!s.bundle)
        initLocked(s);
    if (!s.bundle)
        return str;
    // "English" is the context the entries are filed under in the .qm file, not the target
    // language. An empty result means no entry was found, and the key is shown.
    const QString translated = s.bundle->translate("English", str.toUtf8().constData());
    return translated.isEmpty() ? str : translated;
}

QString SwitchLanguageUtil::getCurrentLanguage()
{
    // Reads the stored choice, not the loaded translator, and does not store the system language
    // it falls back to.
    if (const auto stored = storedLanguage())
        return *stored;
    return systemLanguage();
}

void SwitchLanguageUtil::setUserLanguage(const QString& language)
{
    LanguageState& s = state();
    QMutexLocker lock(&s.mutex);
    // Choosing the stored language again loads nothing; if no translator is loaded yet, the next
    // lookup does it.
    if (storedLanguage() == language)
        return;
    storeLanguage(language);
    loadBundle(s, language);
}

void SwitchLanguageUtil::initUserLanguage()
{
    LanguageState& s = state();
    QMutexLocker lock(&s.mutex);
    initLocked(s);
}

SwitchLanguageUtil* SwitchLanguageUtil::notifier()
{
    // Created on first use and owned by the function, so callers must not delete it.
    static SwitchLanguageUtil instance;
    return &instance;
}
