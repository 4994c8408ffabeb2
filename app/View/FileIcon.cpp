/*
 * Finds an icon by trying the specific theme name, then the generic one, then the style's plain
 * file or folder icon, and caches the outcome. The theme is prepared once, before the first
 * lookup.
 */
#include "View/FileIcon.h"

#include <QApplication>
#include <QHash>
#include <QMimeType>
#include <QStyle>

namespace {

const QString kTypeProbe = QStringLiteral("text-x-generic");

void useTypeIconsOnce()
{
    static const bool done = [] {
        // A theme that already has the probe icon is left untouched.
        if (!QIcon::hasThemeIcon(kTypeProbe)) {
            if (QIcon::themeName().isEmpty())
                QIcon::setThemeName(QStringLiteral("hicolor"));
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
            // Setting the paths also drops what the theme loader cached before the fallback.
            QStringList paths = QIcon::themeSearchPaths();
            if (!paths.contains(QStringLiteral("/usr/share/icons")))
                paths << QStringLiteral("/usr/share/icons");
            QIcon::setThemeSearchPaths(paths);
        }
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

QIcon FileIcon::forNames(const QString& iconName, const QString& genericIconName, bool folder)
{
    useTypeIconsOnce();
    static QHash<QString, QIcon> cache;
    // The newline keeps the pairs "a", "bc" and "ab", "c" apart; the slash separates folders,
    // whose last fallback differs.
    const QString key = iconName + QLatin1Char('\n') + genericIconName + (folder ? QStringLiteral("/") : QString());
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    if (!iconName.isEmpty())
        icon = QIcon::fromTheme(iconName);
    if (icon.isNull() && !genericIconName.isEmpty())
        icon = QIcon::fromTheme(genericIconName);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    // Fallbacks are cached too, so a later theme change doesn't trigger a new search for the same
    // key.
    cache.insert(key, icon);
    return icon;
}

QIcon FileIcon::forType(const QMimeType& type)
{
    return forNames(type.iconName(), type.genericIconName(), type.inherits(QStringLiteral("inode/directory")));
}
