/*
 * Reads and writes single settings by opening a fresh QSettings for each call, on the native store
 * or on the INI file chosen through useFile(). Changes end in writeThrough(), which flushes them
 * and reports the outcome. The readers judge a stored value by its type, since an INI file gives
 * booleans and numbers back as text.
 */
#include "Platform/UserDefaults.h"

#include <QSettings>
#include <QVariant>

#include <memory>
#include <mutex>

namespace Zovo {

namespace {

// Guards filePath alone, not the settings store.
std::mutex fileMutex;
QString filePath; // empty: the native store

std::unique_ptr<QSettings> openSettings()
{
    QString file;
    {
        // The path is copied out so that the lock isn't held while QSettings opens the file.
        const std::lock_guard lock(fileMutex);
        file = filePath;
    }
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);

    // "org.example.App" → organization "org.example", application "App".
    const QString identifier = QStringLiteral(ZOVO_BUNDLE_ID);
    const qsizetype dot = identifier.lastIndexOf(QLatin1Char('.'));
    // Without a dot, or with only a leading one, the whole identifier serves as both names.
    const QString organization = dot > 0 ? identifier.left(dot) : identifier;
    const QString application = dot > 0 ? identifier.mid(dot + 1) : identifier;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, application);
}

// A QSettings per call: a shared one would sync itself from posted events on its own
// thread, outside our lock. Writing through at once also keeps the error with the call.
[[nodiscard]] bool writeThrough(QSettings& settings)
{
    // Must come before status(), which reports only errors already met.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

std::optional<QString> UserDefaults::string(const QString& key)
{
    const QVariant value = openSettings()->value(key);
    // A number or boolean that kept its type in the store gives none rather than its text form.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool UserDefaults::setString(const QString& key, const QString& value)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->setValue(key, value);
    return writeThrough(*settings);
}

bool UserDefaults::boolValue(const QString& key)
{
    const QVariant value = openSettings()->value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        // " Yes" and "2" give true; "0" gives false, and so does "1.5", as only whole numbers
        // parse.
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        bool isNumber = false;
        const qlonglong number = text.toLongLong(&isNumber);
        return isNumber && number != 0;
    }
    default:
        return false;
    }
}

bool UserDefaults::setBool(const QString& key, bool value)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->setValue(key, value);
    return writeThrough(*settings);
}

bool UserDefaults::remove(const QString& key)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    // QSettings also drops the keys below this one, so removing "a" takes "a/b" with it.
    settings->remove(key);
    return writeThrough(*settings);
}

bool UserDefaults::sync()
{
    const std::unique_ptr<QSettings> settings = openSettings();
    return writeThrough(*settings);
}

void UserDefaults::useFile(const QString& path)
{
    const std::lock_guard lock(fileMutex);
    filePath = path;
}

} // namespace Zovo
