#include "Platform/SparseOutput.h"
#include "Platform/FaultInjection.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

using namespace Zovo;

namespace {

constexpr qsizetype KiB = 1024;
constexpr qsizetype MiB = 1024 * KiB;

// Zeros but for the given (offset, length) runs of random bytes.
QByteArray sparseContents(qsizetype size, const std::vector<std::pair<qsizetype, qsizetype>>& data)
{
    QByteArray bytes(size, '\0');
    quint32 seed = 1;
    for (const auto& [offset, length] : data) {
        QByteArray run = TestFiles::randomBytes(length, seed++);
        // Not a zero at either end, so the run's blocks are data to the last byte.
        run.front() = 1;
        run.back() = 1;
        bytes.replace(offset, length, run);
    }
    return bytes;
}

// Writes `bytes` through a SparseOutput in pieces of the given sizes, repeated.
int writeInPieces(int fd, const QByteArray& bytes, const std::vector<qsizetype>& pieces)
{
    SparseOutput out(fd);
    qsizetype at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const qsizetype length = std::min(pieces[i % pieces.size()], bytes.size() - at);
        if (int error = out.write(reinterpret_cast<const unsigned char*>(bytes.constData() + at), length))
            return error;
        at += length;
    }
    return out.finish();
}

std::int64_t allocatedBytes(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? std::int64_t(st.st_blocks) * 512 : -1;
}

class SparseOutputTest : public ::testing::Test {
protected:
    void TearDown() override { FaultInjection::reset(); }
    QTemporaryDir dir;
};

// Whole blocks of zeros become holes wherever the stream's pieces begin and end; the bytes read
// back are the bytes written, holes at the end included.
TEST_F(SparseOutputTest, ZeroBlocksBecomeHolesAndTheBytesStayTheSame)
{
    const struct {
        const char* name;
        qsizetype size;
        std::vector<std::pair<qsizetype, qsizetype>> data;
        std::vector<qsizetype> pieces; // as the cipher hands them: a first one short of a chunk
        qsizetype prefix;              // bytes already in the file, the output written after them
    } cases[] = {
        {"data at both ends", 40 * MiB, {{0, 5000}, {40 * MiB - 3000, 3000}}, {MiB - 77, MiB}, 0},
        {"ends in a hole", 40 * MiB, {{12345, 100}}, {MiB - 77, MiB}, 0},
        {"ends in part of a block of zeros", 40 * MiB + 100, {{0, 1}}, {MiB - 77, MiB}, 0},
        {"data across every piece boundary", 8 * MiB, {{MiB - 100, 200}, {2 * MiB - 177, 300}}, {MiB - 77, MiB}, 0},
        {"odd pieces", 6 * MiB, {{3 * MiB + 1, 10}}, {4093, 1, 9000}, 0},
        {"written after a start not on a block", 16 * MiB, {{8 * MiB, 10}}, {MiB - 77, MiB}, 100},
        {"only zeros", 32 * MiB, {}, {MiB - 77, MiB}, 0},
        {"empty", 0, {}, {MiB}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        const QByteArray prefix = TestFiles::randomBytes(c.prefix, 99);
        ASSERT_TRUE(TestFiles::writeFile(path, prefix));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, 0, SEEK_END), c.prefix);
        const QByteArray bytes = sparseContents(c.size, c.data);
        EXPECT_EQ(writeInPieces(fd, bytes, c.pieces), 0);
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), c.prefix + c.size) << "where plain writes would have left it";
        ::close(fd);
        EXPECT_TRUE(TestFiles::readFile(path) == prefix + bytes);
        // Each run of data takes its blocks and a block either side at most; the rest is holes.
        std::int64_t dataBytes = c.prefix;
        for (const auto& run : c.data)
            dataBytes += run.second + 2 * 64 * KiB;
        EXPECT_LE(allocatedBytes(path), dataBytes + 64 * KiB);
    }
}

// Where skipping would leave old bytes or none at all, everything is written as it comes.
TEST_F(SparseOutputTest, WritesEverythingWhereAHoleWouldNotReadAsZeros)
{
    const QByteArray bytes = sparseContents(3 * MiB, {{MiB, 10}});

    // Over a file's old contents: its zeros must replace them.
    const QString path = dir.filePath("old");
    ASSERT_TRUE(TestFiles::writeFile(path, QByteArray(4 * MiB, '\xff')));
    int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(writeInPieces(fd, bytes, {MiB - 77, MiB}), 0);
    ::close(fd);
    EXPECT_TRUE(TestFiles::readFile(path) == bytes + QByteArray(MiB, '\xff'));

    // Appending: a seek would not move where the next write goes.
    const QString appended = dir.filePath("appended");
    ASSERT_TRUE(TestFiles::writeFile(appended, QByteArray()));
    fd = ::open(QFile::encodeName(appended).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(writeInPieces(fd, bytes, {MiB - 77, MiB}), 0);
    ::close(fd);
    EXPECT_TRUE(TestFiles::readFile(appended) == bytes);

    // A pipe can't skip.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    const QByteArray small = sparseContents(20 * KiB, {{10 * KiB, 3}});
    EXPECT_EQ(writeInPieces(fds[1], small, {5000}), 0);
    ::close(fds[1]);
    QByteArray read(64 * KiB, '\0');
    const ssize_t got = ::read(fds[0], read.data(), std::size_t(read.size()));
    ::close(fds[0]);
    EXPECT_TRUE(read.left(qsizetype(got)) == small);
}

// A file that ends in zeros gets its size from a call that can fail like a write.
TEST_F(SparseOutputTest, AFailedSizeIsReported)
{
    const QString path = dir.filePath("sized");
    ASSERT_TRUE(TestFiles::writeFile(path, QByteArray()));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = sparseContents(2 * MiB, {{0, 10}});
    SparseOutput out(fd);
    ASSERT_EQ(out.write(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()), 0);
    // The seek passes, the size fails.
    FaultInjection::failCall(FaultInjection::Call::Write, 2, ENOSPC);
    EXPECT_EQ(out.finish(), ENOSPC);
    ::close(fd);
}

} // namespace
