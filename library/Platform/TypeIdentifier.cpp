/*
 * Names the kind of a file on disk by trying ever costlier sources until one answers: the lstat
 * mode for links and folders, the extension, then the first bytes. One static table is turned on
 * first use into two hashes, by extension and by MIME type, which are read-only afterwards and so
 * need no lock. Extensions go straight to the first hash; sniffed types and MIME names both pass
 * through ofMime(), which widens the search to aliases, ancestors and finally the family. ofPath()
 * ties these together and gives none only when the path is empty or can't be examined.
 */
#include "Platform/TypeIdentifier.h"

#include "Platform/File.h"
#include "Platform/FileSystem.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>

namespace Zovo {

namespace {

// The platform's identifier for each kind of file, with its extensions and MIME types. Where
// the category lists name a format only by an identifier of their own ("public.mkv",
// "public.au", ...) that identifier is the one given, so the lists see what they were
// written for; otherwise it is the platform's identifier.
struct Kind {
    const char* identifier;
    // Lower case and without the dot, since ofExtension() lowers the text it looks up.
    const char* extensions; // separated by blanks
    // A row of families holds a single type prefix here instead, such as "image/".
    const char* mimeTypes;  // separated by blanks
};

// Each extension or MIME type should stand in one row only, as the hashes keep the last row that
// names it. An empty MIME column leaves the kind reachable by extension alone, as for "swift".
// Several keys may share a row, so "ogg" and "ogv" both give "public.ogg".
constexpr Kind kinds[] = {
    // Documents
    {"com.adobe.pdf", "pdf", "application/pdf"},
    {"com.adobe.postscript", "ps", "application/postscript"},
    {"com.microsoft.word.doc", "doc dot", "application/msword"},
    {"org.openxmlformats.wordprocessingml.document", "docx",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"com.microsoft.excel.xls", "xls xlt", "application/vnd.ms-excel"},
    {"org.openxmlformats.spreadsheetml.sheet", "xlsx",
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"com.microsoft.powerpoint.ppt", "ppt pps pot", "application/vnd.ms-powerpoint"},
    {"org.openxmlformats.presentationml.presentation", "pptx",
     "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"org.oasis.opendocument.text", "odt", "application/vnd.oasis.opendocument.text"},
    {"org.oasis.opendocument.spreadsheet", "ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"org.oasis.opendocument.presentation", "odp", "application/vnd.oasis.opendocument.presentation"},
    {"com.apple.iwork.pages.sffpages", "pages", ""},
    {"com.apple.iwork.numbers.sffnumbers", "numbers", ""},
    {"com.apple.iwork.keynote.sffkey", "key", ""},
    {"public.rtf", "rtf", "application/rtf text/rtf"},
    {"com.apple.rtfd", "rtfd", ""},
    {"public.plain-text", "txt text", "text/plain"},
    {"public.comma-separated-values-text", "csv", "text/csv"},
    {"public.tab-separated-values-text", "tsv", "text/tab-separated-values"},
    {"net.daringfireball.markdown", "md markdown", "text/markdown"},
    {"public.html", "html htm", "text/html"},
    {"public.xml", "xml", "application/xml text/xml"},
    {"public.json", "json", "application/json"},
    {"public.yaml", "yaml yml", "application/yaml"},
    {"public.css", "css", "text/css"},
    {"com.apple.log", "log", "text/x-log"},
    // Source code and scripts
    {"public.c-source", "c", "text/x-csrc"},
    {"public.c-header", "h", "text/x-chdr"},
    {"public.c-plus-plus-source", "cpp cc cxx cp c++", "text/x-c++src"},
    {"public.c-plus-plus-header", "hpp hh hxx h++", "text/x-c++hdr"},
    {"public.objective-c-source", "m", "text/x-objcsrc"},
    {"public.objective-c-plus-plus-source", "mm", "text/x-objc++src"},
    {"com.sun.java-source", "java", "text/x-java"},
    {"public.swift-source", "swift", ""},
    {"public.assembly-source", "s asm", "text/x-asm"},
    {"com.netscape.javascript-source", "js mjs", "application/javascript text/javascript"},
    {"public.shell-script", "sh", "application/x-shellscript"},
    {"public.bash-script", "bash", ""},
    {"public.zsh-script", "zsh", "application/x-zsh"},
    {"public.csh-script", "csh tcsh", "application/x-csh"},
    {"public.ksh-script", "ksh", ""},
    {"public.python-script", "py", "text/x-python text/x-python3"},
    {"public.perl-script", "pl pm", "application/x-perl"},
    {"public.ruby-script", "rb", "application/x-ruby"},
    {"public.php-script", "php", "application/x-php"},
    // Images
    {"public.png", "png", "image/png"},
    {"public.jpeg", "jpg jpeg jpe", "image/jpeg"},
    {"com.compuserve.gif", "gif", "image/gif"},
    {"com.microsoft.bmp", "bmp", "image/bmp"},
    {"com.microsoft.ico", "ico", "image/vnd.microsoft.icon"},
    {"com.apple.icns", "icns", "image/x-icns"},
    {"public.tiff", "tif tiff", "image/tiff"},
    {"com.adobe.photoshop-image", "psd", "image/vnd.adobe.photoshop"},
    {"com.adobe.illustrator.ai-image", "ai", "application/illustrator"},
    {"com.adobe.encapsulated-postscript", "eps epsf", "image/x-eps"},
    {"com.truevision.tga-image", "tga", "image/x-tga"},
    {"com.sgi.sgi-image", "sgi", "image/x-sgi"},
    {"com.ilm.openexr-image", "exr", "image/x-exr"},
    {"com.kodak.flashpix.image", "fpx", "image/vnd.fpx"},
    {"public.heic", "heic", "image/heic"},
    {"public.heif", "heif", "image/heif"},
    {"org.webmproject.webp", "webp", "image/webp"},
    {"public.svg-image", "svg", "image/svg+xml"},
    // Audio
    {"public.mp3", "mp3", "audio/mpeg"},
    {"public.mpeg-4-audio", "m4a m4b", "audio/mp4"},
    {"com.apple.protected-mpeg-4-audio", "m4p", ""},
    {"public.aiff-audio", "aiff aif", "audio/x-aiff"},
    {"public.aifc-audio", "aifc", "audio/x-aifc"},
    {"com.apple.coreaudio-format", "caf", "audio/x-caf"},
    {"com.microsoft.waveform-audio", "wav wave", "audio/x-wav audio/vnd.wave"},
    {"public.aac-audio", "aac", "audio/aac"},
    {"public.ac3-audio", "ac3", "audio/ac3"},
    {"public.au", "au snd", "audio/basic"},
    {"public.flac", "flac", "audio/flac"},
    {"public.ogg", "ogg oga ogv ogx", "audio/ogg video/ogg application/ogg"},
    {"com.real.realaudio", "ra ram", "audio/vnd.rn-realaudio"},
    // Video
    {"public.mpeg-4", "mp4 mpeg4", "video/mp4"},
    {"com.apple.quicktime-movie", "mov qt", "video/quicktime"},
    {"public.mpeg", "mpg mpeg mpe m1v", "video/mpeg"},
    {"public.3gpp", "3gp 3gpp", "video/3gpp"},
    {"public.3gpp2", "3g2 3gp2", "video/3gpp2"},
    {"public.avi", "avi", "video/x-msvideo"},
    {"public.mkv", "mkv", "video/x-matroska"},
    {"public.webm", "webm", "video/webm"},
    {"public.wmv", "wmv", "video/x-ms-wmv"},
    {"public.asf", "asf", "video/x-ms-asf"},
    {"public.flv", "flv", "video/x-flv"},
    {"public.f4v", "f4v", ""},
    {"public.swf", "swf", "application/vnd.adobe.flash.movie"},
    {"public.mjpg", "mjpg mjpeg", "video/x-mjpeg"},
    {"public.ts", "ts m2ts mts", "video/mp2t"},
    {"public.dv", "dv", "video/dv"},
    {"public.rm", "rm", "application/vnd.rn-realmedia"},
    {"public.rmvb", "rmvb", "application/vnd.rn-realmedia-vbr"},
    {"com.real.smil", "smil smi", "application/smil+xml"},
    // Archives
    {"public.zip-archive", "zip", "application/zip"},
    {"org.gnu.gnu-zip-archive", "gz", "application/gzip"},
    {"public.tar-archive", "tar", "application/x-tar"},
};

// MIME families whose own type the table lacks.
constexpr Kind families[] = {
    {"public.image", "", "image/"},
    {"public.audio", "", "audio/"},
    {"public.movie", "", "video/"},
    {"public.text", "", "text/"},
};

// Both hashes lead from one lookup key to the identifier of its row.
struct Tables {
    QHash<QString, QString> byExtension;
    QHash<QString, QString> byMimeType;
};

const Tables& tables()
{
    // C++ runs this initializer once even when several threads arrive together, so every caller
    // sees finished hashes.
    static const Tables instance = [] {
        Tables t;
        for (const Kind& kind : kinds) {
            const QString identifier = QString::fromLatin1(kind.identifier);
            // "jpg jpeg jpe" becomes three keys that all give "public.jpeg".
            for (const QString& extension :
                 QString::fromLatin1(kind.extensions).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                t.byExtension.insert(extension, identifier);
            // Skipping empty parts matters for the rows with an empty MIME column, which would
            // otherwise add an empty key.
            for (const QString& type : QString::fromLatin1(kind.mimeTypes).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                t.byMimeType.insert(type, identifier);
        }
        return t;
    }();
    return instance;
}

// POSIX file-type bits as lstat gives them (the same values on every system we build for).
constexpr std::uint32_t typeMask = 0170000;
constexpr std::uint32_t directoryType = 0040000;
constexpr std::uint32_t linkType = 0120000;
constexpr std::uint32_t regularType = 0100000;

// After the last dot of the name; a leading dot alone (".profile") starts no extension.
QString extensionOf(const QString& name)
{
    // "report.tar.gz" gives "gz", "README" has no dot (-1) and gives nothing, and "notes." gives
    // an empty text, which ofExtension() answers with none.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QString();
    return name.mid(dot + 1);
}

// A folder counts as a mount root when its device number differs from its parent's.
bool isMountRoot(const QString& path, const FileIdentity& identity)
{
    // The root's ".." is the root itself, so comparing devices would never tell it apart.
    if (path == QLatin1String("/"))
        return true;
    // Through "..", not the parent named in the path: that may be a link to the folder's
    // real parent on another file system.
    const std::optional<FileIdentity> parent = FileSystem::identity(path + QStringLiteral("/.."));
    // A parent that can't be examined makes this false, and ofPath() then reports a plain folder.
    return parent && parent->device != identity.device;
}

[[nodiscard]] std::optional<QString> ofMime(const QMimeType& type)
{
    if (!type.isValid())
        return std::nullopt;
    const QHash<QString, QString>& byMimeType = tables().byMimeType;
    // The order decides the result: the type's own name wins over its aliases, and those win over
    // its ancestors. A listed ancestor also beats the family below, so a type derived from
    // "application/zip" that has no row of its own gives "public.zip-archive".
    QStringList names{type.name()};
    names += type.aliases();
    names += type.allAncestors();
    for (const QString& name : names) {
        const auto found = byMimeType.constFind(name);
        if (found != byMimeType.constEnd())
            return *found;
    }
    // Only the type's own name is compared with the prefixes. An image type without a listed
    // relative still gets "public.image", while an "application/" type in that position gets none.
    for (const Kind& family : families) {
        if (type.name().startsWith(QLatin1String(family.mimeTypes)))
            return QString::fromLatin1(family.identifier);
    }
    return std::nullopt;
}

// Name and first bytes; the name alone when the file can't be read.
QMimeType sniff(const QString& path)
{
    // As much as the MIME database's content rules look at.
    constexpr std::int64_t headBytes = 16 * 1024;
    // The database is given the bare name and the bytes read here, so it never opens the file
    // itself.
    const QMimeDatabase database;
    const QString name = FileSystem::lastComponent(path);
    File file;
    if (file.openForRead(path) == 0) {
        // The buffer may start uninitialized because readFully() reports how much it filled and
        // the rest is cut off before use: a 300-byte file leaves 300 bytes for the database.
        QByteArray head(headBytes, Qt::Uninitialized);
        std::int64_t got = 0;
        if (file.readFully(head.data(), head.size(), got) == 0) {
            head.truncate(static_cast<qsizetype>(got));
            return database.mimeTypeForFileNameAndData(name, head);
        }
    }
    // Reached when opening or reading failed. With no pattern for the name the list is empty and
    // value(0) gives an invalid type, which ofMime() turns into none.
    return database.mimeTypesForFileName(name).value(0);
}

} // namespace

// The order of the tests is part of the result. Links and folders are settled by their mode before
// the name counts, so a folder called "a.pdf" is "public.folder" and a link to a PDF is
// "public.symlink".
std::optional<QString> TypeIdentifier::ofPath(const QString& path)
{
    // A trailing slash would make lstat follow a link to its folder, and the link test below would
    // miss it.
    const QString clean = FileSystem::withoutTrailingSlash(path);
    if (clean.isEmpty())
        return std::nullopt;
    const std::optional<FileIdentity> identity = FileSystem::identity(clean);
    if (!identity)
        return std::nullopt;

    // A mode of 0100644 masked with 0170000 leaves 0100000, a regular file; the permission bits
    // drop out.
    const std::uint32_t type = identity->mode & typeMask;
    if (type == linkType)
        return QStringLiteral("public.symlink");
    if (type == directoryType)
        return isMountRoot(clean, *identity) ? QStringLiteral("public.volume") : QStringLiteral("public.folder");
    // A known extension ends the search without opening the file, and the content is not checked
    // against it: plain text saved as "a.png" is "public.png".
    if (std::optional<QString> known = ofExtension(extensionOf(FileSystem::lastComponent(clean))))
        return known;
    // Devices, FIFOs and sockets are never opened.
    if (type == regularType) {
        // A sniffed type that maps to no identifier falls through to the catch-all below.
        if (std::optional<QString> sniffed = ofMime(sniff(clean)))
            return sniffed;
    }
    // Also the answer for devices, FIFOs and sockets without a known extension.
    return QStringLiteral("public.data");
}

// Expects the extension without its dot: "pdf" is found, ".pdf" is not.
std::optional<QString> TypeIdentifier::ofExtension(const QString& extension)
{
    if (extension.isEmpty())
        return std::nullopt;
    const QHash<QString, QString>& byExtension = tables().byExtension;
    const auto found = byExtension.constFind(extension.toLower());
    if (found == byExtension.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> TypeIdentifier::ofMimeType(const QString& mimeType)
{
    // A name the database doesn't know gives an invalid type and hence none, even when it starts
    // with a family's prefix.
    return ofMime(QMimeDatabase().mimeTypeForName(mimeType));
}

} // namespace Zovo
