#pragma once

#include <QString>

#include <optional>

namespace Zovo {

// Uniform type identifiers ("com.adobe.pdf", "public.folder", ...) for files on disk: the
// identifiers the category lists compare against. In order: a symbolic link (never followed)
// is "public.symlink"; a folder is "public.volume" at the root of a mounted file system, else
// "public.folder"; then the name's extension, looked up case-insensitively in our own table;
// then a regular file's name and first bytes, through the shared MIME database, mapped to an
// identifier; else "public.data".
// Thread-safety: stateless; safe from any thread (Qt's MIME database is thread-safe).
class TypeIdentifier {
public:
    TypeIdentifier() = delete;

    // None when the path can't be examined (lstat fails).
    [[nodiscard]] static std::optional<QString> ofPath(const QString& path);
    // The identifier our table gives an extension ("PDF" and "pdf" alike), or none.
    [[nodiscard]] static std::optional<QString> ofExtension(const QString& extension);
    // The identifier for a MIME type name, its aliases and parents, or none.
    [[nodiscard]] static std::optional<QString> ofMimeType(const QString& mimeType);
};

} // namespace Zovo
