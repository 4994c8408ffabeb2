/*
 * Checks that Cipher seals and opens texts and files under keys made from a password and a salt,
 * and that it makes keyed digests. Beyond round trips, the tests damage the sealed bytes, cancel
 * transfers and fail disk calls, expecting an error and no output left behind. The key cache and
 * the derivation counter are shared by the whole process, so a test that counts derivations first
 * clears the cache and then measures from a starting value. Known sealed data pins the formats
 * that existing libraries depend on.
 */
#include "Platform/Cipher.h"
#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/TempFile.h"

#include "FaultSweep.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

using namespace Zovo;
using Status = Cipher::Status;
using Call = FaultInjection::Call;

namespace {

// Plain bytes in a full chunk, 1048576. Sealed, each chunk takes 16 bytes more for its tag.
constexpr qsizetype chunk = 1 << 20;
// Bytes before the first chunk. The damage cases below show the fields: magic at 0, version at 4,
// salt at 5, file value at 21, nonce prefix at 53, and chunks from 69 on.
constexpr qsizetype fileHeader = 69;
// The known texts, verifier, digests and file in WhatEarlierBuildsWroteStillReads were made with
// this password, so changing it breaks them. Its non-ASCII letters also make the encoding matter:
// the key is made from the UTF-8 bytes.
const QString password = QStringLiteral("correct horse \u00e9\u6f22");

// The reset in TearDown also runs after a failed assertion, so a fault still set up can't reach
// the next test.
class CipherTest : public ::testing::Test {
protected:
    void TearDown() override { FaultInjection::reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Encrypts `plain` into the file `name` (path form).
    void seal(const QString& name, const QByteArray& plain, const QByteArray& meta = {})
    {
        // The input is deleted again at the end, so that later folder listings show only the
        // sealed file. An assertion that fails here leaves only this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TestFiles::writeFile(path("plain.in"), plain));
        const auto result = Cipher::encryptFile(path("plain.in"), path(name), password, meta);
        ASSERT_TRUE(result.ok()) << int(result.status) << " " << result.error;
        (void)FileSystem::removeFile(path("plain.in"));
    }

    QTemporaryDir dir;
};

// Every plain byte count that matters at the chunk edges: the plain stream is 4 + meta + contents.
TEST_F(CipherTest, RoundTrips)
{
    // With the 4-byte length prefix, contents of chunk - 5, chunk - 4 and chunk - 3 bytes make
    // streams one byte short of a chunk, exactly one chunk, and one byte over. The meta of 64 *
    // 1024 bytes is the largest one accepted.
    const struct {
        qsizetype size;
        qsizetype metaSize;
    } cases[] = {{0, 0},         {1, 0},         {chunk - 5, 0},     {chunk - 4, 0}, {chunk - 3, 0},
                 {3 * chunk - 4, 0}, {3 * chunk + 1000, 7}, {100, 64 * 1024}, {0, 3}};
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << "size " << item.size << ", meta " << item.metaSize);
        const QByteArray plain = TestFiles::randomBytes(item.size, quint32(item.size));
        const QByteArray meta = TestFiles::randomBytes(item.metaSize, 7);

        const auto sealedText = Cipher::encrypt(plain, password);
        ASSERT_TRUE(sealedText);
        // The 57 extra bytes are 1 for the version, 16 for the salt, 24 for the nonce and 16 for
        // the tag.
        EXPECT_EQ(sealedText->size(), plain.size() + 57);
        EXPECT_EQ(Cipher::decrypt(*sealedText, password), plain);

        ASSERT_TRUE(TestFiles::writeFile(path("in"), plain));
        std::vector<std::int64_t> reported;
        // The callback gets the running total of content bytes and returns true to go on. The
        // total leaves out the prefix and the meta, and it is reported at least once even for an
        // empty file.
        const auto encrypted = Cipher::encryptFile(path("in"), path("sealed"), password, meta, [&](std::int64_t n) {
            reported.push_back(n);
            return true;
        });
        ASSERT_TRUE(encrypted.ok()) << int(encrypted.status);
        ASSERT_FALSE(reported.empty());
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        EXPECT_EQ(reported.back(), plain.size());

        // Full chunks, then always a short last one.
        const qsizetype stream = 4 + item.metaSize + item.size;
        // With no contents and no meta the stream is 4 bytes: 69 + 4 + 16 = 89. With chunk - 4
        // bytes the stream fills one chunk exactly, so an empty last chunk adds a second tag: 69 +
        // 1048576 + 32 = 1048677.
        EXPECT_EQ(FileSystem::regularFileSize(path("sealed")), fileHeader + stream + 16 * (stream / chunk + 1));

        const auto decrypted = Cipher::decryptFile(path("sealed"), path("out"), password);
        ASSERT_TRUE(decrypted.ok()) << int(decrypted.status);
        EXPECT_EQ(decrypted.meta, meta);
        // Compared within EXPECT_TRUE, so that a mismatch doesn't print megabytes of random bytes.
        EXPECT_TRUE(TestFiles::readFile(path("out")) == plain);

        for (const char* name : {"in", "sealed", "out"})
            (void)FileSystem::removeFile(path(name));
    }
    EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList());
}

TEST_F(CipherTest, RefusesWhatItMustNotEncrypt)
{
    EXPECT_FALSE(Cipher::encrypt("text", QString()));
    const auto sealed = Cipher::encrypt("text", password);
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(Cipher::decrypt(*sealed, QString()));

    ASSERT_TRUE(TestFiles::writeFile(path("in"), "contents"));
    EXPECT_EQ(Cipher::encryptFile(path("in"), path("out"), QString()).status, Status::EmptyPassword);
    // One byte over the largest meta. It is refused before any output appears, as the listing
    // below confirms.
    EXPECT_EQ(Cipher::encryptFile(path("in"), path("out"), password, QByteArray(64 * 1024 + 1, 'm')).status,
              Status::BadInput);
    EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList{"in"});

    // Never over an existing file.
    ASSERT_TRUE(TestFiles::writeFile(path("taken"), "keep"));
    // The existing output counts as a write failure, with the system's EEXIST passed on in
    // `error`, and the file keeps its contents.
    const auto result = Cipher::encryptFile(path("in"), path("taken"), password);
    EXPECT_EQ(result.status, Status::WriteFailed);
    EXPECT_EQ(result.error, EEXIST);
    EXPECT_EQ(TestFiles::readFile(path("taken")), "keep");
}

TEST_F(CipherTest, TextRejectsDamage)
{
    const QByteArray plain = "/Users/a/My File.txt";
    const QByteArray sealed = *Cipher::encrypt(plain, password);
    // The positions follow the layout of a text: version at 0, salt from 1, nonce from 17,
    // ciphertext from 41, tag in the last 16 bytes. The case cut to 57 bytes is as long as a
    // sealed empty text, so its length alone doesn't give it away.
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"version", [](QByteArray b) { b[0] = char(b[0] ^ 1); return b; }},
        {"salt", [](QByteArray b) { b[5] = char(b[5] ^ 0x10); return b; }},
        {"nonce", [](QByteArray b) { b[20] = char(b[20] ^ 1); return b; }},
        {"ciphertext", [](QByteArray b) { b[45] = char(b[45] ^ 0x80); return b; }},
        {"tag", [](QByteArray b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 1); return b; }},
        {"last byte cut", [](QByteArray b) { b.chop(1); return b; }},
        {"only the header", [](QByteArray b) { return b.left(57); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"byte appended", [](QByteArray b) { return b + '\0'; }},
    };
    for (const auto& item : cases)
        EXPECT_FALSE(Cipher::decrypt(item.damage(sealed), password)) << item.name;
    EXPECT_FALSE(Cipher::decrypt(sealed, "wrong password"));
    // The undamaged text still opens, so the refusals above come from the damage and not from the
    // text or the password.
    EXPECT_EQ(Cipher::decrypt(sealed, password), plain);
}

TEST_F(CipherTest, StreamRejectsDamage)
{
    // The stream is 4 + 4 + 2 * chunk + 100 bytes, so the file has a first, a middle and a short
    // last chunk, the last with 108 plain bytes.
    const QByteArray plain = TestFiles::randomBytes(2 * chunk + 100, 3);
    ASSERT_NO_FATAL_FAILURE(seal("sealed", plain, "meta"));
    const QByteArray sealed = TestFiles::readFile(path("sealed"));
    const qsizetype body = chunk + 16;
    // Start of each sealed chunk: 69, then 69 + 1048592 = 1048661, then 2097253. Cuts and swaps at
    // these positions leave every remaining chunk whole, so only its place or the missing end can
    // reveal the change.
    const qsizetype c0 = fileHeader, c1 = c0 + body, c2 = c1 + body;
    ASSERT_EQ(sealed.size(), c2 + (4 + 4 + 2 * chunk + 100 - 2 * chunk) + 16);

    // Returns a function that flips one bit of the byte at the given position; the position is
    // captured by value because the function runs later, in the loop.
    auto flip = [](qsizetype at) {
        return [at](QByteArray b) { b[at] = char(b[at] ^ 0x04); return b; };
    };
    auto cut = [](qsizetype at) { return [at](QByteArray b) { return b.left(at); }; };
    // The first chunk begins with the 4-byte meta length, so c0 + 1 hits the length and c0 + 5 the
    // meta itself. Position c2 - 1 is the last byte of the middle chunk's tag. A cut at c2 leaves
    // two full and intact chunks, which must still be refused because the short last one is
    // missing.
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"magic", flip(0)},
        {"version", flip(4)},
        {"salt", flip(5)},
        {"file value", flip(21)},
        {"nonce prefix", flip(53)},
        {"first chunk", flip(c0 + 1)},
        {"meta", flip(c0 + 5)},
        {"middle chunk tag", flip(c2 - 1)},
        {"last chunk", flip(c2 + 3)},
        {"last tag", flip(sealed.size() - 1)},
        {"cut to nothing", cut(0)},
        {"cut in the header", cut(30)},
        {"only the header", cut(c0)},
        {"cut in the first chunk", cut(c0 + 1000)},
        {"cut after the first chunk", cut(c1)},
        {"cut after the middle chunk", cut(c2)},
        {"cut inside the last tag", cut(sealed.size() - 1)},
        {"byte appended", [](QByteArray b) { return b + 'x'; }},
        {"chunk appended", [&](QByteArray b) { return b + sealed.mid(c1, body); }},
        {"chunks swapped", [&](QByteArray b) { return b.left(c0) + b.mid(c1, body) + b.mid(c0, body) + b.mid(c2); }},
        {"chunk repeated", [&](QByteArray b) { return b.left(c2) + b.mid(c1, body) + b.mid(c2); }},
        {"chunk dropped", [&](QByteArray b) { return b.left(c1) + b.mid(c2); }},
        {"last chunk dropped", [&](QByteArray b) { return b.left(c2); }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(TestFiles::writeFile(path("damaged"), item.damage(sealed)));

        // Path form: nothing at the output, no temporary file.
        const auto result = Cipher::decryptFile(path("damaged"), path("out"), password);
        EXPECT_EQ(result.status, Status::BadInput);
        EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList({"damaged", "sealed"}));

        // Descriptor form: whatever was written is authentic plaintext.
        File in;
        ASSERT_EQ(in.openForRead(path("damaged")), 0);
        TempFile out;
        ASSERT_EQ(out.create(dir.path()), 0);
        // The descriptor form writes chunks as they open and can't take them back, so a caller
        // must throw the output away on failure. Only a prefix of the real contents may have been
        // written, possibly an empty one.
        EXPECT_EQ(Cipher::decryptFile(in.fd(), out.fd(), password).status, Status::BadInput);
        EXPECT_TRUE(plain.startsWith(TestFiles::readFile(out.path())));
    }

    // A wrong password gives the same status as damage, so a caller can't tell the two apart.
    EXPECT_EQ(Cipher::decryptFile(path("sealed"), path("out"), "wrong").status, Status::BadInput);
    EXPECT_FALSE(FileSystem::exists(path("out")));
    EXPECT_TRUE(Cipher::decryptFile(path("sealed"), path("out"), password).ok());
}

TEST_F(CipherTest, CancelLeavesNothing)
{
    const QByteArray plain = TestFiles::randomBytes(3 * chunk, 4);
    ASSERT_NO_FATAL_FAILURE(seal("sealed", plain));
    ASSERT_TRUE(TestFiles::writeFile(path("in"), plain));
    // Returning false from the first report stops the transfer. In path form a cancelled transfer
    // must leave neither the output nor a temporary file.
    auto stopAtOnce = [](std::int64_t) { return false; };
    EXPECT_EQ(Cipher::encryptFile(path("in"), path("out"), password, {}, stopAtOnce).status, Status::Cancelled);
    EXPECT_EQ(Cipher::decryptFile(path("sealed"), path("out"), password, stopAtOnce).status, Status::Cancelled);
    EXPECT_EQ(TestFiles::listFiles(dir.path()), QStringList({"in", "sealed"}));
}

TEST_F(CipherTest, KeyCacheDerivesOncePerPasswordAndSalt)
{
    Cipher::clearKeyCache();
    const auto start = Cipher::derivationCount();
    // Clearing the cache doesn't set the counter back, so every expected count in this test adds
    // to the one before.
    auto derived = [&] { return Cipher::derivationCount() - start; };

    std::vector<QByteArray> sealed;
    for (int i = 0; i < 1000; ++i)
        sealed.push_back(*Cipher::encrypt(QByteArray::number(i), password));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Cipher::decrypt(sealed[std::size_t(i)], password), QByteArray::number(i));
    ASSERT_NO_FATAL_FAILURE(seal("sealed", "file contents"));
    // The 1000 texts, their decryption and the file all use one salt, so a single derivation
    // serves 2001 sealings and openings.
    EXPECT_EQ(derived(), 1u);

    Cipher::clearKeyCache();
    EXPECT_EQ(Cipher::decrypt(sealed[0], password), "0");
    EXPECT_TRUE(Cipher::decryptFile(path("sealed"), path("out"), password).ok());
    // After the clear, opening the text derives the key again. The file has the same salt and adds
    // nothing.
    EXPECT_EQ(derived(), 2u);

    // Encryptions after the clear settle on the salt found by decryption.
    const QByteArray again = *Cipher::encrypt("again", password);
    // Bytes 1 to 16 of a text are its salt.
    EXPECT_EQ(again.mid(1, 16), sealed[0].mid(1, 16));
    EXPECT_EQ(derived(), 2u);

    // NoCache neither reads nor fills the cache.
    Cipher::clearKeyCache();
    EXPECT_EQ(Cipher::decrypt(sealed[1], password, Cipher::KeyCache::NoCache), "1");
    EXPECT_FALSE(Cipher::decrypt(sealed[1], "a wrong guess", Cipher::KeyCache::NoCache));
    const QByteArray fresh = *Cipher::encrypt("fresh", password, Cipher::KeyCache::NoCache);
    // Three calls without the cache cost one derivation each, the wrong guess included: 2 + 3 = 5.
    EXPECT_EQ(derived(), 5u);
    EXPECT_NE(fresh.mid(1, 16), sealed[0].mid(1, 16));
    EXPECT_EQ(Cipher::decrypt(sealed[2], password), "2");
    EXPECT_EQ(Cipher::decrypt(fresh, password, Cipher::KeyCache::NoCache), "fresh");
    // Opening sealed[2] derives again, since the calls before left the cache empty, and opening
    // `fresh` bypasses the cache: 5 + 2 = 7.
    EXPECT_EQ(derived(), 7u);

    // Another password has keys of its own.
    EXPECT_TRUE(Cipher::encrypt("x", "another password"));
    EXPECT_FALSE(Cipher::decrypt(sealed[3], "another password"));
    // Encrypting under the other password draws a new salt and derives once. Trying that password
    // on sealed[3] needs a second key, for the salt of that text: 7 + 2 = 9.
    EXPECT_EQ(derived(), 9u);
}

// Digest keys live in the same cache as the others: one derivation serves a session's texts and
// digests, a lock wipes them, each key salt and context gives digests of its own, and a password
// that the salt's verifier refuses gives none.
TEST_F(CipherTest, DigestKeysShareTheCacheAndDifferBySaltAndContext)
{
    Cipher::clearKeyCache();
    const auto start = Cipher::derivationCount();
    auto derived = [&] { return Cipher::derivationCount() - start; };
    // The empty text is included because it must get a digest too.
    const QList<QByteArray> texts = {"/home/ana/letter.pdf", ""};
    auto digestsOf = [&](const Cipher::KeySalt& salt, const QString& pw, const char* context) {
        return Cipher::digests(texts, pw, salt.salt, salt.verifier, context);
    };

    const QByteArray sealed = *Cipher::encrypt("text", password);
    const Cipher::KeySalt salt = *Cipher::newKeySalt(password);
    const Cipher::KeySalt other = *Cipher::newKeySalt(password);
    ASSERT_EQ(salt.salt.size(), Cipher::keySaltSize);
    EXPECT_NE(salt.salt, other.salt);
    const auto digests = digestsOf(salt, password, "context");
    ASSERT_TRUE(digests);
    ASSERT_EQ(digests->size(), 2);
    EXPECT_EQ(digests->at(0).size(), Cipher::digestSize);
    EXPECT_NE(digests->at(0), digests->at(1));
    // The text, both key salts and the digests needed one derivation together. The two key salts
    // therefore share the slow step and differ only in what is made from its result.
    EXPECT_EQ(derived(), 1u);

    EXPECT_EQ(digestsOf(salt, password, "context"), digests);
    for (const auto& unrelated : {digestsOf(other, password, "context"), digestsOf(salt, password, "another context")}) {
        ASSERT_TRUE(unrelated);
        EXPECT_NE(unrelated->at(0), digests->at(0));
    }
    EXPECT_TRUE(Cipher::verify(password, salt.salt, salt.verifier));
    EXPECT_EQ(derived(), 1u);

    // Another password: refused by the verifier each time, its key never kept.
    EXPECT_FALSE(digestsOf(salt, "another password", "context"));
    EXPECT_FALSE(Cipher::verify("another password", salt.salt, salt.verifier));
    // The verifier can only be tried with a derived key, so each refusal costs a derivation: 1 + 2
    // = 3.
    EXPECT_EQ(derived(), 3u);

    Cipher::clearKeyCache();
    EXPECT_EQ(digestsOf(salt, password, "context"), digests);
    EXPECT_EQ(Cipher::decrypt(sealed, password), "text");
    // One more derivation after the clear serves both the digests and the text: 3 + 1 = 4. The
    // digests come out the same as before, so they don't depend on what the cache holds.
    EXPECT_EQ(derived(), 4u);

    EXPECT_FALSE(Cipher::newKeySalt(QString()));
    EXPECT_FALSE(Cipher::digests(texts, QString(), salt.salt, salt.verifier, "context"));
    EXPECT_FALSE(Cipher::digests(texts, password, salt.salt.left(16), salt.verifier, "context"));
    EXPECT_FALSE(Cipher::digests(texts, password, salt.salt, QByteArray(), "context"));
    // `sealed` opens under this very password, but it isn't the verifier of this key salt.
    EXPECT_FALSE(Cipher::digests(texts, password, salt.salt, sealed, "context")) << "a text of another salt";
    // The count hasn't moved, so none of these refusals cost a derivation.
    EXPECT_EQ(derived(), 4u);

    // A salt kept without a verifier gets one for the same key, and the key waits until it opens.
    const auto verifier = Cipher::sealVerifier(password, salt.salt);
    ASSERT_TRUE(verifier);
    EXPECT_EQ(Cipher::digests(texts, password, salt.salt, *verifier, "context"), digests);
    EXPECT_EQ(derived(), 4u);
}

// The cache takes a key only once it has opened something (or when encryption drew its salt), so
// neither wrong passwords nor forged salts get in, and encryption never takes up a salt that a
// forger chose.
TEST_F(CipherTest, OnlyKeysThatOpenedSomethingAreKept)
{
    const QByteArray chosen(16, '\x42');
    QByteArray forged = *Cipher::encrypt("forged", "the forger's own password");
    // Overwrites the salt field, bytes 1 to 16, so that the text names a chosen salt that its own
    // key never came from.
    forged.replace(1, 16, chosen);

    Cipher::clearKeyCache();
    const auto start = Cipher::derivationCount();
    auto derived = [&] { return Cipher::derivationCount() - start; };
    EXPECT_FALSE(Cipher::decrypt(forged, password));
    EXPECT_FALSE(Cipher::decrypt(forged, password));
    EXPECT_EQ(derived(), 2u) << "a key that opened nothing is not kept";
    const QByteArray sealed = *Cipher::encrypt("mine", password);
    EXPECT_NE(sealed.mid(1, 16), chosen);
    // Had the failed tries kept their key, encryption would have taken up its salt. It draws one
    // of its own instead, which is the third derivation.
    EXPECT_EQ(derived(), 3u);

    EXPECT_FALSE(Cipher::decrypt(sealed, "a wrong guess"));
    EXPECT_FALSE(Cipher::decrypt(sealed, "a wrong guess"));
    // The salt is in the cache for the right password by now, but a wrong password has to derive
    // on every try: 3 + 2 = 5.
    EXPECT_EQ(derived(), 5u);

    // A key that opened a text is kept, and new texts go under that salt.
    Cipher::clearKeyCache();
    EXPECT_EQ(Cipher::decrypt(sealed, password), "mine");
    EXPECT_EQ(Cipher::decrypt(sealed, password), "mine");
    EXPECT_EQ(Cipher::encrypt("more", password)->mid(1, 16), sealed.mid(1, 16));
    // After the clear, the first opening derives the key and the second opening and the encryption
    // reuse it: 5 + 1 = 6.
    EXPECT_EQ(derived(), 6u);

    // Files: a key is kept once the first chunk opened.
    ASSERT_NO_FATAL_FAILURE(seal("sealed", "contents"));
    Cipher::clearKeyCache();
    EXPECT_EQ(Cipher::decryptFile(path("sealed"), path("out"), "a wrong guess").status, Status::BadInput);
    EXPECT_TRUE(Cipher::decryptFile(path("sealed"), path("out"), password).ok());
    EXPECT_TRUE(Cipher::decrypt(sealed, password));
    // The wrong guess costs one derivation and keeps nothing, and the right password costs one
    // more. The text then opens for free, because the file was sealed under the same salt: 6 + 2 =
    // 8.
    EXPECT_EQ(derived(), 8u);
}

// Texts are sealed under a subkey: the Argon2id key itself opens only texts of the first version,
// which still open as they are.
TEST_F(CipherTest, TextsAreSealedUnderASubkeyAndOldTextsStillOpen)
{
    // Sealed by the first version under "fuzz password" (the fuzzers' anchor).
    const QByteArray old = QByteArray::fromBase64(
        "AVIvgkr3qIAhkiHAa+Lab8i8ch9eOp+dYkN8m4NkvNzy1/eFmQ54aa+puNp9eQaJ6JN4K4m/Z2a8QPj6I/zP");
    EXPECT_EQ(Cipher::decrypt(old, "fuzz password"), "anchor");

    const QByteArray sealed = *Cipher::encrypt("new text", password);
    // The first byte is the format version, which tells decryption how the key for the text is
    // made.
    EXPECT_EQ(sealed[0], 2);
    // Opens a text with libsodium alone, using the Argon2id key directly. The first 41 bytes
    // (version, salt, nonce) go in as additional data, so a change to any of them makes the tag
    // fail.
    auto openWithArgon2idKey = [](const QByteArray& text, const QByteArray& pw) {
        unsigned char key[32];
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
        // The salt is read from byte 1 on. The costs of 3 passes and 64 MiB have to be those the
        // old text was sealed with, otherwise the key differs and it won't open.
        EXPECT_EQ(crypto_pwhash(key, sizeof key, pw.constData(), static_cast<unsigned long long>(pw.size()), bytes + 1,
                                3, std::size_t(64) << 20, crypto_pwhash_ALG_ARGON2ID13),
                  0);
        QByteArray plain(text.size() - 57, Qt::Uninitialized);
        unsigned long long length = 0;
        return crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length,
                                                          nullptr, bytes + 41,
                                                          static_cast<unsigned long long>(text.size()) - 41, bytes, 41,
                                                          bytes + 17, key)
            == 0;
    };
    // Shows that the helper works, which gives the refusal on the next line its meaning: the new
    // text is under a different key, not opened the wrong way.
    EXPECT_TRUE(openWithArgon2idKey(old, "fuzz password"));
    EXPECT_FALSE(openWithArgon2idKey(sealed, password.toUtf8()));
}

// What an earlier build wrote under `password` must still open, and digests must not move:
// libraries on disk hold both.
TEST_F(CipherTest, WhatEarlierBuildsWroteStillReads)
{
    const QByteArray text = QByteArray::fromBase64(
        "AhFeqvKU1m8PbgzUeOMLp5XYhjADyNR5ZNQ+s1fJFDDw6tgBX24CIUziGDXCFu+Cn+aZzg8+nfjW1S/7GcCNG6/XgA==");
    EXPECT_EQ(Cipher::decrypt(text, password), "known text");

    // The salt, the verifier and the digests below belong together, so none of them can be
    // replaced alone.
    const QByteArray keySalt = QByteArray::fromBase64("EV6q8pTWbw9uDNR44wunlQycRnbhdFHWoP63oR4PkMQ=");
    const QByteArray verifier = QByteArray::fromBase64(
        "AhFeqvKU1m8PbgzUeOMLp5V+LQgQaGZCbsu662AuKqFbWoscPVee4FDMyatBWmOU"
        "KgiKgGMjZzR2IyqWOBcS/SmpdRztz+WvlbJIQ04b");
    EXPECT_TRUE(Cipher::verify(password, keySalt, verifier));
    const auto digests = Cipher::digests({"a", "b/c", ""}, password, keySalt, verifier, "names");
    ASSERT_TRUE(digests);
    // Stored digests are compared with newly made ones, so a change in how they are computed would
    // make existing entries unfindable even though all texts still open.
    EXPECT_EQ(*digests, (QList<QByteArray>{QByteArray::fromBase64("PH578HWnOAlgpfZZnbarIw=="),
                                           QByteArray::fromBase64("G//DQb1R9LF++QTn1uEutA=="),
                                           QByteArray::fromBase64("q0EcpP5EX+/egmHE5l3Dsg==")}));

    // Five content bytes and a meta: the header, the subkey and the meta's length prefix.
    ASSERT_TRUE(TestFiles::writeFile(
        path("sealed"),
        QByteArray::fromBase64("Wk9WRgERXqrylNZvD24M1HjjC6eVmgi6k8PXCoEni3J0pQYsVI428VeKKFyJPcYAxfQnQhBpMW5Gmb0C"
                               "R3rbuwbE99J+tbDMEOOE5ZfoYEvFrL787LMK3IGMvm1n0VG4b7pX")));
    const auto opened = Cipher::decryptFile(path("sealed"), path("plain"), password);
    ASSERT_TRUE(opened.ok()) << int(opened.status);
    EXPECT_EQ(opened.meta, "meta!");
    EXPECT_EQ(TestFiles::readFile(path("plain")), QByteArray("\x07\x26\x45\x64\x83", 5));
}

// Many texts under one salt open with one derivation, and under a wrong password cost one too.
TEST_F(CipherTest, OpeningManyDerivesOncePerSalt)
{
    Cipher::clearKeyCache();
    QList<QByteArray> sealed;
    for (int i = 0; i < 50; ++i)
        sealed << *Cipher::encrypt(QByteArray::number(i), password);
    // The clear makes the second batch draw a new salt, so the list holds two salts with 50 texts
    // each.
    Cipher::clearKeyCache();
    for (int i = 0; i < 50; ++i)
        sealed << *Cipher::encrypt(QByteArray::number(50 + i), password);
    // An entry that isn't a sealed text must not spoil the others. It stays without a value at its
    // own index, 100.
    sealed << QByteArray("not sealed");
    Cipher::clearKeyCache();

    const auto start = Cipher::derivationCount();
    const auto wrong = Cipher::decryptAll(sealed, "a wrong guess");
    EXPECT_TRUE(std::none_of(wrong.begin(), wrong.end(), [](const auto& one) { return one.has_value(); }));
    // One derivation per salt, even though no text opens: within the call a key is reused for all
    // texts of its salt.
    EXPECT_EQ(Cipher::derivationCount() - start, 2u);
    const auto opened = Cipher::decryptAll(sealed, password);
    ASSERT_EQ(opened.size(), 101);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(opened[i], QByteArray::number(i));
    EXPECT_FALSE(opened[100]);
    // The wrong keys weren't of use here, so the right password derives two of its own: 2 + 2 = 4.
    // Those are kept, and the single decryption that follows adds none.
    EXPECT_EQ(Cipher::derivationCount() - start, 4u);
    EXPECT_EQ(Cipher::decrypt(sealed[0], password), "0");
    EXPECT_EQ(Cipher::derivationCount() - start, 4u);
}

// The meta of a file, read without the contents and without moving the descriptor.
TEST_F(CipherTest, MetaIsReadAloneFromTheHead)
{
    // The stream is longer than one chunk, so the file has a second chunk that isn't needed to get
    // at the meta.
    const QByteArray plain = TestFiles::randomBytes(chunk + 10, 9);
    ASSERT_NO_FATAL_FAILURE(seal("sealed", plain, "the meta"));
    File in;
    ASSERT_EQ(in.openForRead(path("sealed")), 0);
    const auto meta = Cipher::decryptMeta(in.fd(), password);
    ASSERT_TRUE(meta.ok());
    EXPECT_EQ(meta.meta, "the meta");
    // The offset is still 0, so a caller can go on to decrypt the whole file through the same
    // descriptor.
    EXPECT_EQ(::lseek(in.fd(), 0, SEEK_CUR), 0);
    EXPECT_EQ(Cipher::decryptMeta(in.fd(), "wrong").status, Status::BadInput);

    QByteArray damaged = TestFiles::readFile(path("sealed"));
    // Hits the 4-byte length of the meta. A changed length must give BadInput and not a meta of
    // the wrong size.
    damaged[fileHeader + 2] = char(damaged[fileHeader + 2] ^ 1);
    ASSERT_TRUE(TestFiles::writeFile(path("damaged"), damaged));
    File bad;
    ASSERT_EQ(bad.openForRead(path("damaged")), 0);
    EXPECT_EQ(Cipher::decryptMeta(bad.fd(), password).status, Status::BadInput);
}

TEST_F(CipherTest, KeyCacheIsSharedSafelyBetweenThreads)
{
    Cipher::clearKeyCache();
    const auto start = Cipher::derivationCount();
    // The threads count their failures here, and the main thread checks the total after joining
    // them.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // With i below 50 the numbers of different threads never meet, so a result mixed
                // up between threads would show as a wrong text.
                const QByteArray text = QByteArray::number(t * 1000 + i);
                const auto sealed = Cipher::encrypt(text, password);
                if (!sealed || Cipher::decrypt(*sealed, password) != text)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // All six threads start with an empty cache, yet only one derivation happens: the others have
    // to wait for that key instead of deriving their own.
    EXPECT_EQ(Cipher::derivationCount() - start, 1u);

    // Clearing while others encrypt: every text still decrypts.
    threads.clear();
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                const QByteArray text = QByteArray::number(t * 1000 + i);
                const auto sealed = Cipher::encrypt(text, password);
                if (!sealed || Cipher::decrypt(*sealed, password) != text)
                    ++failures;
            }
        });
    // A clear may fall between a thread's encryption and its decryption, in which case the key is
    // derived again from the salt in the text. The number of derivations depends on timing, so it
    // isn't checked.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Cipher::clearKeyCache();
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Fails each disk call of a path-form transfer in turn: either it fails and leaves nothing behind,
// or the failure was one it may ignore and the output is right.
TEST_F(CipherTest, InjectedFaultsLeaveNoOutput)
{
    const QByteArray plain = TestFiles::randomBytes(2 * chunk + 5, 5);
    ASSERT_NO_FATAL_FAILURE(seal("sealed", plain));
    ASSERT_TRUE(TestFiles::writeFile(path("plain"), plain));
    const QStringList inputs{"plain", "sealed"};

    for (const bool encrypting : {true, false}) {
        SCOPED_TRACE(encrypting ? "encrypting" : "decrypting");
        // The same transfer is run once without faults and then once per fault. Each run needs the
        // output path free, because an existing output is refused; hence the removals after every
        // success.
        auto run = [&] {
            return encrypting ? Cipher::encryptFile(path("plain"), path("out"), password)
                              : Cipher::decryptFile(path("sealed"), path("out"), password);
        };
        bool ran = false;
        // The run without faults records the disk calls that the sweep then fails. It has to
        // succeed, or the list would end early and leave later calls untested.
        const auto calls = FaultSweep::record([&] { ran = run().ok(); });
        ASSERT_TRUE(ran);
        (void)FileSystem::removeFile(path("out"));

        FaultSweep::sweep(
            calls,
            [&](const FaultSweep::Fault& fault) {
                const auto result = fault.inject(run);
                if (result.ok()) {
                    // Only the early look for an existing output and closing may fail harmlessly.
                    EXPECT_TRUE(fault.call == Call::Stat || fault.call == Call::Close);
                    // Encryption draws fresh random values, so its output can't be compared with
                    // the earlier sealed file. It is decrypted instead, outside the injected
                    // fault, and the contents are compared.
                    if (encrypting) {
                        EXPECT_TRUE(Cipher::decryptFile(path("out"), path("check"), password).ok());
                        EXPECT_TRUE(TestFiles::readFile(path("check")) == plain);
                        (void)FileSystem::removeFile(path("check"));
                    } else {
                        EXPECT_TRUE(TestFiles::readFile(path("out")) == plain);
                    }
                    (void)FileSystem::removeFile(path("out"));
                } else {
                    // Only the two inputs may be left, so this catches a partial output as well as
                    // a forgotten temporary file.
                    EXPECT_EQ(TestFiles::listFiles(dir.path()), inputs);
                    // Writes are failed with ENOSPC and all other calls with EIO, as the last
                    // argument of the sweep decides. The error must come through unchanged, so
                    // that a caller can tell a full disk from a broken one.
                    if (fault.call == Call::Write) {
                        EXPECT_EQ(result.status, Status::WriteFailed);
                        EXPECT_EQ(result.error, ENOSPC);
                    }
                    if (fault.call == Call::Read) {
                        EXPECT_EQ(result.status, Status::ReadFailed);
                        EXPECT_EQ(result.error, EIO);
                    }
                }
            },
            [](Call call) { return std::vector<int>{call == Call::Write ? ENOSPC : EIO}; });
    }
}

} // namespace
