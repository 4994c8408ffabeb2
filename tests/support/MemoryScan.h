#pragma once

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>

// Looks through this process's writable memory (heap, thread arenas, stacks, data) for a secret
// the way a reader of /proc/<pid>/mem would, after the secret should be gone. It counts the
// secret's copies in UTF-8, in UTF-16, and in UTF-16 spread out at an even distance of up to 32
// bytes (a list of records with one character each, as a line edit keeps its undo steps). Any run
// of `window` characters counts, since a freed block loses its first bytes to the allocator's
// bookkeeping. Reads go through process_vm_readv, so a mapping that goes away meanwhile is skipped,
// not a crash; the scanner's buffer is a mapping of its own, left out, and the secret is only ever
// compared one character at a time.
// Thread-safety: find() may run while other threads work; what they change meanwhile may be missed.
class MemoryScan {
public:
    static constexpr int window = 12;

    // A secret the test never holds in the clear: each character is kept XORed with a random mask,
    // so every clear copy found is one the code under test made. Lower-case letters and digits.
    class Secret {
    public:
        static constexpr int length = 32;

        Secret()
        {
            static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
            QRandomGenerator* random = QRandomGenerator::global();
            for (int i = 0; i < length; ++i) {
                m_mask[i] = static_cast<unsigned char>(random->bounded(1, 256));
                m_masked[i] = static_cast<unsigned char>(alphabet[random->bounded(36)]) ^ m_mask[i];
            }
        }

        char at(int i) const { return static_cast<char>(m_masked[i] ^ m_mask[i]); }
        // The secret in a QString of one buffer: a copy the test then holds, and wipes or lets go.
        QString toQString() const
        {
            QString text(length, Qt::Uninitialized);
            // One character at a time, so that no whole copy passes through the stack.
            auto* into = reinterpret_cast<volatile char16_t*>(text.data());
            for (int i = 0; i < length; ++i)
                into[i] = static_cast<char16_t>(static_cast<unsigned char>(at(i)));
            return text;
        }
        bool equals(const QString& text) const
        {
            if (text.size() != length)
                return false;
            for (int i = 0; i < length; ++i) {
                if (text[i] != QLatin1Char(at(i)))
                    return false;
            }
            return true;
        }

    private:
        std::array<unsigned char, length> m_masked{};
        std::array<unsigned char, length> m_mask{};
    };

    struct Copy {
        quintptr address;
        int spacing; // bytes from one character to the next: 1 UTF-8, 2 UTF-16, more: spread
        QString mapping;
    };

    static QList<Copy> find(const Secret& secret)
    {
        constexpr std::size_t bufferSize = std::size_t(1) << 20;
        constexpr std::size_t overlap = 32 * Secret::length;
        void* region = mmap(nullptr, bufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            return {Copy{0, 0, QStringLiteral("scanner: no memory")}};
        unsigned char* buffer = static_cast<unsigned char*>(region);
        const auto regionStart = reinterpret_cast<quintptr>(region);
        const quintptr regionEnd = regionStart + bufferSize;

        std::set<std::pair<quintptr, int>> found;
        QList<Copy> copies;
        for (const Mapping& mapping : writableMappings()) {
            if (mapping.end > regionStart && mapping.start < regionEnd)
                continue;
            for (quintptr at = mapping.start; at < mapping.end;) {
                const std::size_t want = std::min<std::size_t>(bufferSize, mapping.end - at);
                const std::size_t got = read(at, buffer, want);
                if (got < overlap) {
                    at += got ? got : 4096;
                    continue;
                }
                findRuns(secret, buffer, got, [&](std::size_t offset, int spacing) {
                    if (found.insert({at + offset, spacing}).second)
                        copies << Copy{at + offset, spacing, mapping.name};
                });
                at += got == want && at + got < mapping.end ? got - overlap : got;
            }
        }
        munmap(region, bufferSize);
        return merged(copies);
    }

    static QString describe(const QList<Copy>& copies)
    {
        QStringList lines;
        for (const Copy& copy : copies) {
            const QString form = copy.spacing == 1   ? QStringLiteral("UTF-8")
                                 : copy.spacing == 2 ? QStringLiteral("UTF-16")
                                                     : QStringLiteral("UTF-16 spread every %1 bytes").arg(copy.spacing);
            lines << QStringLiteral("%1 at 0x%2 in %3").arg(form).arg(copy.address, 0, 16).arg(copy.mapping);
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    struct Mapping {
        quintptr start;
        quintptr end;
        QString name;
    };

    static QList<Mapping> writableMappings()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return {};
        const auto physical = quintptr(sysconf(_SC_PHYS_PAGES)) * quintptr(sysconf(_SC_PAGESIZE));
        QList<Mapping> found;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 5 || fields[1].size() < 2 || fields[1][0] != 'r' || fields[1][1] != 'w')
                continue;
            const QList<QByteArray> range = fields[0].split('-');
            const QString name = fields.size() > 5 ? QString::fromLocal8Bit(fields[5]) : QStringLiteral("[anonymous]");
            if (range.size() != 2 || name == QLatin1String("[vvar]") || name == QLatin1String("[vsyscall]"))
                continue;
            const Mapping mapping{range[0].toULongLong(nullptr, 16), range[1].toULongLong(nullptr, 16), name};
            // Larger than the machine's memory, it is a reservation (a sanitizer's shadow), not
            // memory anything was put in; reading it would make the kernel back it page by page.
            if (mapping.end - mapping.start > physical)
                continue;
            found << mapping;
        }
        return found;
    }

    // Bytes read from this process at address, up to size; none where the first page can't be read.
    static std::size_t read(quintptr address, unsigned char* to, std::size_t size)
    {
        iovec local{to, size};
        iovec remote{reinterpret_cast<void*>(address), size};
        const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        return got > 0 ? std::size_t(got) : 0;
    }

    // Runs of the secret's characters as UTF-8 (one byte apart) or as UTF-16 units placed 2, 4, ...
    // 32 bytes apart. Compared byte by byte, from a memchr for the run's first character: the
    // library's substring search copies what it compares onto the stack, where it would find it.
    template<class Found>
    static void findRuns(const Secret& secret, const unsigned char* bytes, std::size_t size, Found found)
    {
        for (int k = 0; k + window <= Secret::length; ++k) {
            const auto first = static_cast<unsigned char>(secret.at(k));
            for (const unsigned char* at = bytes;
                 (at = static_cast<const unsigned char*>(std::memchr(at, first, size - std::size_t(at - bytes))));
                 ++at) {
                const auto offset = std::size_t(at - bytes);
                for (int spacing = 1; spacing <= 32; spacing += spacing == 1 ? 1 : 2) {
                    if (offset + std::size_t(spacing * (window - 1)) + 1 >= size)
                        break;
                    int j = 1;
                    while (j < window && at[spacing * j] == static_cast<unsigned char>(secret.at(k + j))
                           && (spacing == 1 || at[spacing * j + 1] == 0))
                        ++j;
                    if (j == window && (spacing == 1 || at[1] == 0) && offset >= std::size_t(spacing * k))
                        found(offset - std::size_t(spacing * k), spacing);
                }
            }
        }
    }

    // Runs found from several windows of one copy count once.
    static QList<Copy> merged(const QList<Copy>& copies)
    {
        QList<Copy> kept;
        for (const Copy& copy : copies) {
            const quintptr span = quintptr(copy.spacing * Secret::length);
            const bool within = std::any_of(kept.begin(), kept.end(), [&](const Copy& other) {
                return other.spacing == copy.spacing && copy.address + span > other.address
                       && copy.address < other.address + span;
            });
            if (!within)
                kept << copy;
        }
        return kept;
    }
};
