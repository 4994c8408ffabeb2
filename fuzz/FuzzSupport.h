#pragma once

// Shared by the fuzz targets: a fixed password and salt that keep key derivations out of the
// loop, a scratch folder, and the seed mode.
//
// A key derivation (Argon2id, 64 MiB) costs ~150 ms; the key cache skips it whenever the
// (password, salt) pair was seen before. Every target therefore works under one password, and at
// start opens `anchor`, a text sealed under it: its salt's key is then cached, and Cipher::encrypt
// keeps reusing that salt. The salt is the same in every process, so seeds written by one run
// decrypt in the next and a crash input reproduces on its own. Inputs that would still derive a
// key are tested only rarely and never kept in the corpus (see keyed).
//
// Seeds: with ZOVO_FUZZ_SEEDS=<folder> in the environment, a target writes its seeds, made by the
// library's own writers, into the folder and exits instead of fuzzing.

#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/SealedText.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace FuzzSupport {

inline const QString password = QStringLiteral("fuzz password");

// Cipher::encrypt("anchor", password), made once by the library (a text of the first version,
// which still opens). Layout of a sealed text: version (1 byte: 1, or 2 for texts sealed under a
// text subkey) ‖ salt (16) ‖ nonce (24) ‖ ciphertext ‖ tag (16). Opening the anchor keeps its
// salt's key, so new encryptions reuse that salt.
inline const QByteArray anchor = QByteArray::fromBase64(
    "AVIvgkr3qIAhkiHAa+Lab8i8ch9eOp+dYkN8m4NkvNzy1/eFmQ54aa+puNp9eQaJ6JN4K4m/Z2a8QPj6I/zP");
constexpr qsizetype saltOffset = 1;
constexpr qsizetype saltBytes = 16;
constexpr qsizetype sealedOverhead = 1 + 16 + 24 + 16;

inline QByteArray salt()
{
    return anchor.mid(saltOffset, saltBytes);
}

// Whether an input that needs a key derivation is tested anyway: one time in 4096, chosen by a
// hash of the input so that runs stay deterministic.
inline bool rare(const QByteArray& input)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : input)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    return hash % 4096 == 0;
}

// Runs `test` on an input: always when it needs no key derivation, rarely when it does. Those
// that derive are kept out of the corpus (-1), so that loading a corpus never derives keys.
inline int keyed(bool derives, const QByteArray& input, const std::function<void()>& test)
{
    if (derives && !rare(input))
        return -1;
    test();
    return derives ? -1 : 0;
}

// Whether Cipher::decrypt gets as far as the key: long enough, and of a version it reads.
inline bool needsKey(const QByteArray& sealed)
{
    return sealed.size() >= sealedOverhead && (sealed[0] == 1 || sealed[0] == 2);
}

// Whether Cipher::decrypt can judge `sealed` without deriving a key: the salt's key is cached.
inline bool cheapToOpen(const QByteArray& sealed)
{
    return !needsKey(sealed) || sealed.mid(saltOffset, saltBytes) == salt();
}

// Strict Base64 as HideService::decryptString reads it; none when it would refuse the text.
inline std::optional<QByteArray> fromBase64(const QString& text)
{
    return Zovo::SealedText::fromBase64(text);
}

// The same for Base64 text as HideService::decryptString reads it.
inline bool cheapToOpenText(const QString& text)
{
    const std::optional<QByteArray> sealed = fromBase64(text);
    return !sealed || cheapToOpen(*sealed);
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder for the targets that go through files: on tmpfs when there is one, since every input
// is written out.
inline const QString& scratch()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        auto made = QFileInfo(shm).isWritable()
            ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/zovo-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
        if (!made->isValid()) {
            std::fprintf(stderr, "fuzz: no scratch folder\n");
            std::abort();
        }
        return made;
    }();
    static const QString path = dir->path();
    return path;
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Call from LLVMFuzzerInitialize.
inline void start(const std::function<QList<QByteArray>()>& seeds)
{
    Zovo::Bundle::setRoot(QStringLiteral(TOLVEX_RESOURCES_DIR));
    if (!Zovo::Cipher::decrypt(anchor, password)) {
        std::fprintf(stderr, "fuzz: the anchor no longer opens; seal a new one with Cipher::encrypt\n");
        std::abort();
    }
    const QByteArray folder = qgetenv("ZOVO_FUZZ_SEEDS");
    if (folder.isEmpty()) {
        // Tells whether the key-cache measures above held.
        std::atexit([] {
            std::fprintf(stderr, "fuzz: %llu key derivations\n",
                         static_cast<unsigned long long>(Zovo::Cipher::derivationCount()));
        });
        return;
    }
    QDir().mkpath(QString::fromLocal8Bit(folder));
    int written = 0;
    for (const QByteArray& seed : seeds()) {
        const QString name = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        if (!writeFile(QDir(QString::fromLocal8Bit(folder)).filePath(name), seed)) {
            std::fprintf(stderr, "fuzz: could not write seeds to %s\n", folder.constData());
            std::exit(1);
        }
        ++written;
    }
    std::fprintf(stderr, "fuzz: %d seeds written to %s\n", written, folder.constData());
    std::exit(0);
}

// A check the harness makes on the library's results; a failure is a finding like a crash.
inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz: broken: %s\n", what);
        std::abort();
    }
}

} // namespace FuzzSupport
