/*
 * Looks up bundled SVGs through one cache that entry() fills on a name's first request and the
 * public methods read.
 */
#include "Utils/NamedImage.h"

#include <QFile>
#include <QHash>
#include <QImageReader>

namespace {

struct Entry {
    QIcon icon;
    QSize size;
};

// The reference points into the hash, and a later insert may move its entries: read or copy the
// field before the next call.
const Entry& entry(const QString& name)
{
    static QHash<QString, Entry> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const QString path = QStringLiteral(":/images/") + name + QStringLiteral(".svg");
        Entry made;
        if (!name.isEmpty() && QFile::exists(path)) {
            made.icon = QIcon(path);
            made.size = QImageReader(path).size();
        }
        // Unknown names are cached as well, with a null icon and an empty size.
        it = cache.insert(name, made);
    }
    return *it;
}

} // namespace

QIcon NamedImage::icon(const QString& name)
{
    return entry(name).icon;
}

QSize NamedImage::size(const QString& name)
{
    return entry(name).size;
}

QPixmap NamedImage::pixmap(const QString& name, const QSize& size)
{
    return entry(name).icon.pixmap(size);
}

bool NamedImage::isImage(const QIcon& icon, const QString& name)
{
    const QIcon& named = entry(name).icon;
    // Null icons share the cache key 0, so without the null check a null icon would match an
    // unknown name.
    return !named.isNull() && icon.cacheKey() == named.cacheKey();
}
