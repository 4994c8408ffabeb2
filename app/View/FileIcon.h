#pragma once

#include <QIcon>
#include <QString>

class QMimeType;

// The icon of a file type from the desktop's icon theme, by the type's icon name, then its generic
// icon name, then the style's plain file or folder icon. Where the theme has no type icons (a bare
// window manager gives the bare "hicolor" theme), the Adwaita icons stand in when installed.
// Thread-safety: main thread only (QIcon); icons are cached by name.
class FileIcon {
public:
    FileIcon() = delete;

    static QIcon forNames(const QString& iconName, const QString& genericIconName, bool folder = false);
    static QIcon forType(const QMimeType& type);
};
