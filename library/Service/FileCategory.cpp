/*
 * Sorts files into the built-in categories by looking for fragments of known names inside a file's
 * type identifier. The URL forms get the identifier from TypeIdentifier and hand over to
 * checkLabelOfType() or labelOfType(), so a caller that already has it can skip the disk access.
 * Checking asks whether a file may stand under a given label; labelling picks one built-in
 * category for a file that comes in under the first label. The lists are built on first use and
 * never change. getCheckStauts() stands apart and sums up the status flags of a list of entries.
 */
#include "Service/FileCategory.h"

#include "Model/CategoryInfo.h"
#include "Platform/FileURL.h"
#include "Platform/TypeIdentifier.h"

#include <algorithm>

namespace Zovo {

namespace {

// This accessor and the three after it tie the rules below to positions 0 to 3 of
// CategoryInfo::label(), so reordering that list would change what each rule applies to.
const QString& allFiles()
{
    return CategoryInfo::label().at(0);
}

const QString& documents()
{
    return CategoryInfo::label().at(1);
}

const QString& media()
{
    return CategoryInfo::label().at(2);
}

const QString& other()
{
    return CategoryInfo::label().at(3);
}

// The list entry is searched for inside the identifier, not the other way round: the entry "text"
// matches "public.plain-text", but the entry "public.text" does not.
bool matches(const QString& identifier, const QStringList& list)
{
    for (const QString& entry : list) {
        if (identifier.contains(entry, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Compares whole identifiers, unlike matches(). A file without an identifier is not banned.
bool isBanned(const std::optional<QString>& identifier)
{
    return identifier && FileCategory::banList().contains(*identifier);
}

} // namespace

const QStringList& FileCategory::banList()
{
    static const QStringList list{QStringLiteral("public.volume")};
    return list;
}

// Short entries catch whole groups: "document" covers "org.oasis.opendocument.text", and "text"
// covers "public.comma-separated-values-text". Case counts, so "Document" and "document" are
// separate entries. Before adding a short entry, check which other identifiers contain it, because
// a match here takes precedence over the media list in labelOfType().
const QStringList& FileCategory::DocumentList()
{
    static const QStringList list{
        QStringLiteral("Pages Publication"),
        QStringLiteral("Document"),
        QStringLiteral("text"),
        QStringLiteral("document"),
        QStringLiteral("com.adobe.pdf"),
        QStringLiteral("org.openxmlformats.spreadsheetml.sheet"),
        QStringLiteral("org.openxmlformats.wordprocessingml.document"),
        QStringLiteral("com.microsoft.word.doc"),
        QStringLiteral("com.microsoft.word.docx"),
        QStringLiteral("com.microsoft.excel.xls"),
        QStringLiteral("com.microsoft.excel.xlsx"),
        QStringLiteral("com.adobe.postscript"),
        QStringLiteral("com.microsoft.powerpoint.ppt"),
        QStringLiteral("org.oasis.opendocument.spreadsheet"),
        QStringLiteral("org.oasis.opendocument.presentation"),
        QStringLiteral("org.oasis.opendocument.text"),
        QStringLiteral("public.rtf"),
        QStringLiteral("com.apple.rtfd"),
        QStringLiteral("com.apple.flat-rtfd"),
        QStringLiteral("public.text"),
        QStringLiteral("public.plain-text"),
        QStringLiteral("public.utf8-plain-text"),
        QStringLiteral("public.utf16-external-plain-text"),
        QStringLiteral("public.utf16-plain-text"),
        QStringLiteral("com.apple.traditional-mac-plain-text"),
        QStringLiteral("public.source-code"),
        QStringLiteral("public.c-source"),
        QStringLiteral("public.objective-c-source"),
        QStringLiteral("public.c-plus-plus-source"),
        QStringLiteral("public.objective-c-plus-plus-source"),
        QStringLiteral("public.c-header"),
        QStringLiteral("public.c-plus-plus-header"),
        QStringLiteral("com.sun.java-source"),
        QStringLiteral("public.script"),
        QStringLiteral("public.shell-script"),
    };
    return list;
}

// Order and repeats don't affect the outcome, as matches() only asks whether some entry fits.
// Entries work as fragments here too: "public.mpeg" also covers "public.mpeg-4-audio", and
// "public.au" covers "public.audio".
const QStringList& FileCategory::MediaList()
{
    static const QStringList list{
        QStringLiteral("MPEG-4"),
        QStringLiteral("movie"),
        QStringLiteral("Portable Network Graphics image"),
        QStringLiteral("JPEG"),
        QStringLiteral("MP3"),
        QStringLiteral("mp3"),
        QStringLiteral("Waveform"),
        QStringLiteral("public.image"),
        QStringLiteral("public.png"),
        QStringLiteral("public.mp3"),
        QStringLiteral("public.jpeg"),
        QStringLiteral("com.adobe.encapsulated-postscript"),
        QStringLiteral("com.adobe.illustrator.ai-image"),
        QStringLiteral("com.compuserve.gif"),
        QStringLiteral("com.adobe.photoshop-image"),
        QStringLiteral("com.microsoft.bmp"),
        QStringLiteral("com.microsoft.ico"),
        QStringLiteral("com.real.smil"),
        QStringLiteral("com.real.realaudio"),
        QStringLiteral("com.truevision.tga-image"),
        QStringLiteral("com.sgi.sgi-image"),
        QStringLiteral("com.ilm.openexr-image"),
        QStringLiteral("com.kodak.flashpix.image"),
        QStringLiteral("public.audio"),
        QStringLiteral("public.mp3"),
        QStringLiteral("public.mpeg-4-audio"),
        QStringLiteral("com.apple.protected-mpeg-4-audio"),
        QStringLiteral("public.aifc-audio"),
        QStringLiteral("com.apple.coreaudio-format"),
        QStringLiteral("public.aiff-audio"),
        QStringLiteral("public.movie"),
        QStringLiteral("public.3gpp2"),
        QStringLiteral("public.3gpp"),
        QStringLiteral("public.mpeg"),
        QStringLiteral("com.apple.quicktime-movie"),
        QStringLiteral("public.mpeg-4"),
        QStringLiteral("com.compuserve.gif"),
        QStringLiteral("public.tiff"),
        QStringLiteral("public.jpeg"),
        QStringLiteral("com.microsoft.waveform-audio"),
        QStringLiteral("com.microsoft.ico"),
        QStringLiteral("com.apple.icns"),
        QStringLiteral("com.microsoft.bmp"),
        QStringLiteral("public.3gp"),
        QStringLiteral("public.3g2"),
        QStringLiteral("public.mpg"),
        QStringLiteral("public.wmv"),
        QStringLiteral("public.mov"),
        QStringLiteral("public.au"),
        QStringLiteral("public.flv"),
        QStringLiteral("public.rm"),
        QStringLiteral("public.rmvb"),
        QStringLiteral("public.swf"),
        QStringLiteral("public.f4v"),
        QStringLiteral("public.mjpg"),
        QStringLiteral("public.qt"),
        QStringLiteral("public.jpg"),
        QStringLiteral("public.mkv"),
        QStringLiteral("public.webm"),
        QStringLiteral("public.ogg"),
        QStringLiteral("public.flac"),
        QStringLiteral("public.aiff"),
        QStringLiteral("public.ts"),
        QStringLiteral("public.dv"),
        QStringLiteral("public.au"),
        QStringLiteral("public.asf"),
        QStringLiteral("public.aac"),
        QStringLiteral("public.ac3"),
        QStringLiteral("public.wav"),
    };
    return list;
}

// None stands for a path that isn't absolute or can't be examined; the functions below treat that
// as an ordinary case, not as an error.
std::optional<QString> FileCategory::typeIdentifier(const QUrl& file)
{
    const QString path = FileURL::path(file);
    // Only absolute paths: anything else would be looked up relative to the working folder.
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return TypeIdentifier::ofPath(path);
}

bool FileCategory::checkWhetherTheFileWasInBanList(const QUrl& file)
{
    return isBanned(typeIdentifier(file));
}

bool FileCategory::checkLabel(const QString& labelName, const QUrl& file)
{
    return checkLabelOfType(labelName, typeIdentifier(file));
}

QString FileCategory::getLabel(const QString& labelName, const QUrl& file)
{
    // The file is examined only when the name asks for it.
    if (labelName != allFiles())
        return labelName;
    return labelOfType(labelName, typeIdentifier(file));
}

bool FileCategory::checkLabelOfType(const QString& labelName, const std::optional<QString>& identifier)
{
    // The ban comes first, so a volume is refused under every label, the one for all files
    // included.
    if (isBanned(identifier))
        return false;
    if (labelName == allFiles())
        return true;
    // Without an identifier neither this rule nor the media rule can hold.
    if (labelName == documents())
        return identifier && matches(*identifier, DocumentList());
    if (labelName == media())
        return identifier && matches(*identifier, MediaList());
    // The complement of the two rules above: "public.zip-archive" matches neither list and belongs
    // here, as does a file without an identifier.
    if (labelName == other())
        return !identifier || (!matches(*identifier, MediaList()) && !matches(*identifier, DocumentList()));
    // A label outside the four built-in names takes any file that isn't banned.
    return true;
}

// Unlike checkLabelOfType(), this doesn't consult the ban list: "public.volume" matches neither
// list and gets other().
QString FileCategory::labelOfType(const QString& labelName, const std::optional<QString>& identifier)
{
    if (labelName != allFiles())
        return labelName;
    if (!identifier)
        return other();
    // Documents are tried first, so an identifier that fits both lists is labelled a document.
    if (matches(*identifier, DocumentList()))
        return documents();
    if (matches(*identifier, MediaList()))
        return media();
    return other();
}

// Null entries are left out of the hidden count but still count towards the size, so a list
// holding one never gives On.
CheckState FileCategory::getCheckStauts(const QList<std::shared_ptr<DetailInfo>>& detailModels)
{
    // An entry that isn't there counts as shown.
    const auto hidden = std::count_if(
        detailModels.begin(), detailModels.end(),
        [](const std::shared_ptr<DetailInfo>& detail) { return detail && detail->status; });
    // Tested before the size: an empty list has 0 hidden of 0 entries and gives Off, not On. One
    // hidden entry of three passes both tests and gives Mixed.
    if (hidden == 0)
        return CheckState::Off;
    if (hidden == detailModels.size())
        return CheckState::On;
    return CheckState::Mixed;
}

} // namespace Zovo
