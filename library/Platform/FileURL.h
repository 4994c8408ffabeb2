#pragma once

#include <QString>
#include <QUrl>

namespace Zovo {

// File URLs as the application hands them over, turned into the plain path texts the engine
// works with. The decoding is strict: a stray "%" or bytes that are not UTF-8 give "", since
// such a path could not be stored and found again.
// Thread-safety: stateless; safe from any thread.
class FileURL {
public:
    FileURL() = delete;

    // Plain path text of a file URL (a folder keeps its trailing "/"); "" when it does not decode
    // to valid UTF-8.
    static QString path(const QUrl& url);
    // The same for a URL's text or a path text: "file://" dropped, "%20" and percent escapes
    // decoded.
    static QString pathOfText(const QString& text);
};

} // namespace Zovo
