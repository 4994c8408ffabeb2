#pragma once

// Helpers shared by the benchmark programs (header only: every .cpp here is a program of its own).

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport {

// The middle value (the upper one of an even count); 0 for none. Rounds of a disk benchmark
// vary by tens of percent, so summaries give medians, not means.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The longest time the UI thread went without handling events, from start() on: the longest gap
// between the ticks of a 1 ms timer, which is what a person feels. note() counts a call made
// outside the event loop up to now.
class StallMeter {
public:
    StallMeter()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            note();
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_ticker.start();
        m_sinceTick.start();
    }
    void note() { m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e9); }
    double longest() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

// CPU time (user + system) used so far by this process, all its threads, or (children) by the
// children it has waited for.
inline double cpuSeconds(bool children = false)
{
    rusage usage{};
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A figure from /proc/self/status ("VmHWM:", "VmRSS:"), in MiB.
inline double statusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return -1;
}

// Peak resident memory since the last resetPeak(), in MiB.
inline double peakMiB()
{
    return statusMiB("VmHWM:");
}

inline double residentMiB()
{
    return statusMiB("VmRSS:");
}

inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline bool writeRandomFile(const QString& path, std::int64_t size, std::uint64_t seed = 0x9e3779b97f4a7c15ull)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(qsizetype(std::min<std::int64_t>(4 << 20, std::max<std::int64_t>(size, 8))), Qt::Uninitialized);
    std::uint64_t state = seed | 1;
    for (std::int64_t done = 0; done < size;) {
        auto* words = reinterpret_cast<std::uint64_t*>(block.data());
        for (qsizetype i = 0; i < block.size() / 8; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state;
        }
        const qint64 n = std::min<std::int64_t>(block.size(), size - done);
        if (file.write(block.constData(), n) != n)
            return false;
        done += n;
    }
    return true;
}

// Reads a file, or every file below a folder, so that a timed step starts from a warm page
// cache. On this kind of virtual machine the kernel reclaims cold cache pages at any moment, so
// without it a reference and the step it is set against may read the same bytes once from memory
// and once from the disk.
inline void warm(const QString& path)
{
    QStringList files;
    if (QFileInfo(path).isDir()) {
        QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    } else {
        files << path;
    }
    QByteArray buffer(8 << 20, Qt::Uninitialized);
    for (const QString& file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            while (f.read(buffer.data(), buffer.size()) > 0) {
            }
    }
}

inline bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(8 << 20) != fb.read(8 << 20))
            return false;
    return true;
}

// A program run to its end: its wall time and the peak resident memory of it and its children.
struct Run {
    bool ok = false; // started and exited with status 0
    double seconds = 0;
    double peakMiB = -1;
};

// Runs argv[0] (looked up in PATH) with the arguments, without a shell; standard output goes to
// `output` when given (a file path), else it is inherited; quiet drops standard error.
inline Run runProgram(const QStringList& args, const QString& output = QString(), bool quiet = false)
{
    std::vector<std::string> strings;
    for (const QString& arg : args)
        strings.push_back(arg.toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string out = output.toStdString();

    Run run;
    std::fflush(stdout); // else the child would write our buffered output once more
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        if (!out.empty() && !std::freopen(out.c_str(), "w", stdout))
            _exit(126);
        if (quiet && !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = seconds(start);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

inline bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    for (const QString& dir : QString::fromLocal8Bit(path).split(':', Qt::SkipEmptyParts))
        if (access((dir + "/" + program).toLocal8Bit().constData(), X_OK) == 0)
            return true;
    return false;
}

// The machine-readable line bench_all collects, one per figure and round:
//   RESULT name=<figure> seconds=<s> [ref.<reference>=<s> ...] [peak_mib=<MiB>] [bytes=<n>] [items=<n>]
// References are what the figure is measured against in the same round (cp, cp_fsync, cp_r...).
// A field that does not apply is left out.
struct Result {
    std::string name = {};
    double seconds = 0;
    std::vector<std::pair<std::string, double>> refs = {};
    double peakMiB = -1;
    std::int64_t bytes = -1;
    std::int64_t items = -1;
};

inline void printResult(const Result& r)
{
    std::printf("RESULT name=%s seconds=%.6f", r.name.c_str(), r.seconds);
    for (const auto& [ref, secs] : r.refs)
        std::printf(" ref.%s=%.6f", ref.c_str(), secs);
    if (r.peakMiB >= 0)
        std::printf(" peak_mib=%.1f", r.peakMiB);
    if (r.bytes >= 0)
        std::printf(" bytes=%lld", static_cast<long long>(r.bytes));
    if (r.items >= 0)
        std::printf(" items=%lld", static_cast<long long>(r.items));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace BenchSupport
