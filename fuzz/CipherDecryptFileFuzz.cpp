// Cipher::decryptFile (path form, which runs the descriptor form) on hostile files. On failure
// nothing may be left in the output folder, neither the result nor a temporary file. The meta read
// alone (Cipher::decryptMeta) must agree with it and leave the descriptor where it was.
// The first byte picks a mode:
//   0  spliced: the input is an encrypted file with the salt cut out of its header; the harness
//      puts the cached salt back, so mutations reach the header checks and the chunk stream.
//   1  raw: the input as it is (another salt costs a key derivation: see FuzzSupport::keyed).
//   2  round trip: the second byte is the length of the metadata that follows, the rest is the
//      contents; both must come back whole, and a changed, cut or extended file must be refused.
// Inputs stay far below the 1 MiB chunk, so every file here is a single (last) chunk.
#include "FuzzSupport.h"

#include "Platform/Cipher.h"
#include "Platform/File.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using Zovo::Cipher;
using namespace FuzzSupport;

namespace {

enum Mode : char { Spliced, Raw, RoundTrip, Modes };

// An encrypted file's header: magic and version, the salt, then values of its own.
constexpr qsizetype fileSaltOffset = 5;
constexpr qsizetype fileHeaderBytes = 69;

QString inPath()
{
    return scratch() + QStringLiteral("/in");
}

QString sealedPath()
{
    return scratch() + QStringLiteral("/sealed");
}

QString outFolder()
{
    static const QString folder = [] {
        const QString path = scratch() + QStringLiteral("/out");
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QString outPath()
{
    return outFolder() + QStringLiteral("/plain");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "an output file can't be read");
    return file.readAll();
}

QByteArray encryptedFile(const QByteArray& contents, const QByteArray& meta)
{
    require(writeFile(inPath(), contents), "can't write the input");
    QFile::remove(sealedPath());
    require(Cipher::encryptFile(inPath(), sealedPath(), password, meta).ok(), "encryptFile failed");
    return readFile(sealedPath());
}

bool outputFolderEmpty()
{
    return QDir(outFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Decrypts `file`; on failure nothing may be left behind. The result is removed again.
Cipher::StreamResult decrypt(const QByteArray& file)
{
    require(writeFile(inPath(), file), "can't write the input");
    const Cipher::StreamResult result = Cipher::decryptFile(inPath(), outPath(), password);
    if (!result.ok()) {
        require(outputFolderEmpty(), "a failed decryptFile left a file behind");
        return result;
    }
    require(QFileInfo::exists(outPath()), "decryptFile succeeded without an output file");
    Zovo::File in;
    require(in.openForRead(inPath()) == 0, "can't open the input");
    const Cipher::StreamResult head = Cipher::decryptMeta(in.fd(), password);
    require(head.ok() && head.meta == result.meta, "decryptMeta disagrees with decryptFile");
    require(::lseek(in.fd(), 0, SEEK_CUR) == 0, "decryptMeta moved the descriptor");
    return result;
}

void refused(const QByteArray& file, const char* what)
{
    require(decrypt(file).status == Cipher::Status::BadInput, what);
}

QByteArray withoutSalt(const QByteArray& file)
{
    return file.left(fileSaltOffset) + file.mid(fileSaltOffset + saltBytes);
}

// The raw-mode gate for files: the salt sits after the magic and version.
bool cheapFile(const QByteArray& file)
{
    static const QByteArray prefix = encryptedFile({}, {}).left(fileSaltOffset);
    if (file.size() < fileHeaderBytes || !file.startsWith(prefix))
        return true;
    return file.mid(fileSaltOffset, saltBytes) == salt();
}

QList<QByteArray> seeds()
{
    QList<QByteArray> seeds;
    const QList<std::pair<QByteArray, QByteArray>> samples = {
        {{}, {}}, {"contents", {}}, {QByteArray(300, 'c'), "meta"}, {{}, QByteArray(40, 'm')}};
    for (const auto& [contents, meta] : samples) {
        const QByteArray file = encryptedFile(contents, meta);
        seeds << char(Spliced) + withoutSalt(file) << char(Raw) + file
              << char(RoundTrip) + (char(meta.size()) + meta + contents);
    }
    return seeds;
}

void roundTrip(const QByteArray& input)
{
    const qsizetype metaLength = input.isEmpty() ? 0 : qsizetype(quint8(input[0]));
    const QByteArray meta = input.mid(1, metaLength);
    const QByteArray contents = input.mid(1 + metaLength);
    const QByteArray file = encryptedFile(contents, meta);

    const Cipher::StreamResult result = decrypt(file);
    require(result.ok(), "decryptFile refused its own file");
    require(result.meta == meta, "decryptFile changed the metadata");
    require(readFile(outPath()) == contents, "decryptFile changed the contents");
    QFile::remove(outPath());

    // One changed bit anywhere but the salt (bound like the rest of the header).
    const qsizetype positions = file.size() - saltBytes;
    qsizetype at = qsizetype(input.size() * 7919) % positions;
    if (at >= fileSaltOffset)
        at += saltBytes;
    QByteArray changed = file;
    changed[at] = char(changed[at] ^ (1 << (input.size() % 8)));
    refused(changed, "a changed file opened");
    refused(file.chopped(1), "a cut file opened");
    refused(file + '\0', "an extended file opened");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    start(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = bytes(data + 1, size - 1);
    switch (data[0] % Modes) {
    case Spliced:
        (void)decrypt(input.left(fileSaltOffset) + salt() + input.mid(fileSaltOffset));
        break;
    case Raw: {
        const int kept = keyed(!cheapFile(input), input, [&] { (void)decrypt(input); });
        QFile::remove(outPath());
        return kept;
    }
    case RoundTrip:
        roundTrip(input);
        break;
    }
    QFile::remove(outPath());
    return 0;
}
