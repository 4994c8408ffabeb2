#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

// The interface language the user chose and the language bundle (a translator holding the
// table "English") that translates texts into it. Used only through its class-wide members;
// its one object, notifier(), carries the "changeLanguage" signal.
class SwitchLanguageUtil : public QObject {
    Q_OBJECT

public:
    // User-defaults key of the chosen language: the bundle identifier followed by
    // "SwitchLanguageService".
    static const QString& LocalLanguageKey();

    // "en", "ja", "es", "fr", "de", "zh-Hant".
    static const QStringList& languageCodes();

    // The loaded language bundle; null until a bundle has been loaded.
    static std::shared_ptr<const QTranslator> bundle();

    // The text in the chosen language, or unchanged when there is no translation.
    static QString getLocalString(const QString& str);
    // The stored code, or the one derived from the system; stores nothing.
    static QString getCurrentLanguage();
    // Stores the code and loads its bundle, unless it is already the stored code.
    static void setUserLanguage(const QString& language);
    // Stores a derived code when none is stored yet, and loads the bundle of the stored code.
    static void initUserLanguage();

    // Language code for a preferred-language identifier (a case-sensitive prefix test: en-GB
    // gives "en", zh-Hans-CN "zh-Hant", and anything not offered "en").
    static QString languageCodeFor(const QString& preferredLanguage);

    // Owner of the "changeLanguage" signal, which the language menu emits after
    // setUserLanguage so open screens rebuild their texts.
    static SwitchLanguageUtil* notifier();

signals:
    void changeLanguage();

private:
    SwitchLanguageUtil() = default;
};
