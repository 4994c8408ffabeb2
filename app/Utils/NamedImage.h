#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The application's bundled images by name ("On", "SwiftOff", "AppIcon", ...), each an SVG drawn
// sharp at any size and screen scale. Thread-safety: main thread only; the icons are cached per
// name and QIcon is not thread-safe.
class NamedImage {
public:
    NamedImage() = delete;

    // The image; a null icon when the bundle has no image of that name. The same name always
    // gives the same icon (equal cacheKey), so callers can tell which image a control shows.
    static QIcon icon(const QString& name);
    // The size the image is drawn at by default; empty for an unknown name.
    static QSize size(const QString& name);
    static QPixmap pixmap(const QString& name, const QSize& size);
    // Whether the icon is the named image.
    static bool isImage(const QIcon& icon, const QString& name);
};
