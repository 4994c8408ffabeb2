// Every benchmark in one go, summed up in one table. Run by hand:
//   bench_all [folder] [size in MiB] [rounds]      (defaults: the system temp folder, 1024, 2)
// Runs the other bench_* programs found beside it, one after the other (their own output is shown
// as they finish), collects the RESULT lines they print and prints each figure beside the
// reference measured in the same run (cp, cp + fsync, cp -r), the ratio of the times, the peak
// resident memory, and whether the goals are met. Of several rounds, each figure and each reference
// keeps its best time. The machine's load average is shown before and after: other work on the
// machine slows everything down, the references included.

#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace BenchSupport;

namespace {

// Negative values mean "not reported". The table and the goals test for that, so a benchmark may
// leave out memory, size or item count. Times keep their minimum over the rounds and the peak its
// maximum, while bytes and items just take the last value read.
struct Figure {
    double seconds = -1;
    // Keyed by the part after "ref.", such as cp_fsync; refLabel turns the key into the text shown
    // in the table.
    std::map<std::string, double> refs;
    double peakMiB = -1;
    long long bytes = -1;
    long long items = -1;
};

// Best time of each figure and of each of its references over the rounds; highest peak.
void collect(const QString& outputFile, std::map<std::string, Figure>& figures)
{
    // An output file that can't be opened adds nothing, and the figures gathered so far stay as
    // they are.
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (!line.startsWith(QStringLiteral("RESULT ")))
            continue;
        // Fields are separated by spaces, so a value can't contain one. "RESULT name=hide
        // seconds=2.5 ref.cp=1.2" gives name, seconds and ref.cp.
        std::map<QString, QString> fields;
        for (const QString& token : line.mid(7).split(' ', Qt::SkipEmptyParts)) {
            const qsizetype equals = token.indexOf('=');
            // Drops tokens without '=' (index -1) and tokens with an empty key (index 0). The
            // split is at the first '=', so a value may hold more of them.
            if (equals > 0)
                fields[token.left(equals)] = token.mid(equals + 1);
        }
        // Without a name or a time the whole line is ignored, its references included.
        if (!fields.count("name") || !fields.count("seconds"))
            continue;
        // Creates the figure on first sight. Later rounds, and other programs that print the same
        // name, merge into the same entry.
        Figure& figure = figures[fields["name"].toStdString()];
        const double secs = fields["seconds"].toDouble();
        if (figure.seconds < 0 || secs < figure.seconds)
            figure.seconds = secs;
        // Each reference keeps its own minimum, apart from the figure's. With 3.0 s against 1.5 s
        // in one round and 2.8 s against 1.6 s in the next, the table shows 2.8 / 1.5 = 1.87, a
        // pair that no single round measured.
        for (const auto& [key, value] : fields) {
            if (key.startsWith(QStringLiteral("ref."))) {
                const std::string ref = key.mid(4).toStdString();
                const double refSecs = value.toDouble();
                // The count test must come first: operator[] would insert 0 for a new reference,
                // and no measured time would be below that.
                if (!figure.refs.count(ref) || refSecs < figure.refs[ref])
                    figure.refs[ref] = refSecs;
            }
        }
        if (fields.count("peak_mib"))
            figure.peakMiB = std::max(figure.peakMiB, fields["peak_mib"].toDouble());
        if (fields.count("bytes"))
            figure.bytes = fields["bytes"].toLongLong();
        if (fields.count("items"))
            figure.items = fields["items"].toLongLong();
    }
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

const char* refLabel(const std::string& ref)
{
    if (ref == "cp")
        return "cp";
    if (ref == "cp_fsync")
        return "cp + fsync";
    if (ref == "cp_r")
        return "cp -r";
    if (ref == "cp_r_sync")
        return "cp -r + syncfs";
    if (ref == "cp_r_sync_rm")
        return "cp -r + syncfs + rm -r";
    if (ref == "cp_fsync_rm")
        return "cp + fsync + rm";
    if (ref == "engine")
        return "engine alone";
    // An unknown reference is shown under its raw key. The pointer is into the caller's string, so
    // that string must outlive the use of the result; main passes a key of the refs map, which
    // does.
    return ref.c_str();
}

// The result starts with a space so that it can be appended straight to a label, and is empty when
// no size was reported. Only whole GiB are shown as GiB: 3221225472 gives " 3 GiB", while
// 1610612736 (one and a half) gives " 1536 MiB".
QString sizeText(long long bytes)
{
    if (bytes < 0)
        return QString();
    if (bytes >= (1LL << 30) && bytes % (1LL << 30) == 0)
        return QStringLiteral(" %1 GiB").arg(bytes >> 30);
    return QStringLiteral(" %1 MiB").arg(double(bytes) / (1 << 20), 0, 'f', 0);
}

} // namespace

// Works in three passes: run the programs and collect their figures, print the table, judge the
// goals. Later passes see only what collect put into the figures map, so a benchmark that was
// skipped or printed nothing just drops out of the table and the goals.
int main(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString sizeMiB = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1024");
    const QString rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("2");
    // Follows the link to the real executable and cuts off the last path part, so the other
    // programs are found whatever the working directory or PATH.
    const QString binDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    // Holds the captured outputs and is deleted with them when main returns.
    QTemporaryDir logs;
    if (!logs.isValid())
        return 1;

    struct Bench {
        QString program;
        QStringList args;
    };
    // The size argument reaches only the first two programs; the others get fixed counts. The
    // goals further down name 10,000 items in their text, so the counts given here to bench_list
    // and bench_item_page must stay in step with it.
    const std::vector<Bench> benches = {
        {"bench_cipher", {folder, sizeMiB, rounds}},
        {"bench_hide_restore", {folder, sizeMiB, rounds}},
        {"bench_tree", {folder, "5000", "4", rounds}},
        {"bench_list", {"10000", "1", rounds}},
        {"bench_list", {"10000", "10", rounds}},
        {"bench_passcode", {"5"}},
        {"bench_preview", {folder, rounds}},
        {"bench_item_page", {"10000", rounds}},
        {"bench_add_page", {folder, "1000", rounds}},
    };
    const QString loadBefore = loadAverage();
    std::map<std::string, Figure> figures;
    QStringList failed;
    // Numbers the output files, because bench_list runs twice: with everything built, its outputs
    // are bench_list-3.out and bench_list-4.out.
    int runs = 0;
    for (const Bench& bench : benches) {
        const QString path = binDir + "/" + bench.program;
        // A program that isn't there is not a failure: it is left out of the failed list and
        // doesn't change the exit status.
        if (!QFileInfo(path).isExecutable()) {
            std::printf("== %s: not built, skipped\n", qPrintable(bench.program));
            continue;
        }
        std::printf("== %s %s\n", qPrintable(bench.program), qPrintable(bench.args.join(' ')));
        const QString output = logs.filePath(QStringLiteral("%1-%2.out").arg(bench.program).arg(runs++));
        const Run run = runProgram(QStringList{path} + bench.args, output);
        QFile shown(output);
        if (shown.open(QIODevice::ReadOnly))
            std::fputs(shown.readAll().constData(), stdout);
        std::printf("(%s: %.1f s, peak of the program %.1f MiB%s)\n", qPrintable(bench.program), run.seconds,
                    run.peakMiB, run.ok ? "" : ", FAILED");
        if (!run.ok)
            failed << bench.program;
        // Also done after a failed run, so figures printed before the failure still reach the
        // table.
        collect(output, figures);
    }

    // The table: one row per figure and reference.
    struct Row {
        const char* name;
        const char* label;
    };
    // Sets the order of the table. Labels that start with two spaces read as a detail of the row
    // above, so they must stay right after it.
    const std::vector<Row> order = {
        {"encryptFile", "Cipher::encryptFile"},
        {"decryptFile", "Cipher::decryptFile"},
        {"hide", "hide file"},
        {"restore", "restore file"},
        {"age_encrypt", "age -r (no fsync)"},
        {"age_decrypt", "age -d (no fsync)"},
        {"tree_hide", "hide tree"},
        {"tree_restore", "restore tree"},
        {"tree_hide_again", "hide tree again"},
        {"list_cold", "list, first after unlock"},
        {"list_warm", "list, keys cached"},
        {"list_cold_10_sessions", "list written over 10 sessions, first after unlock"},
        {"list_warm_10_sessions", "list written over 10 sessions, keys cached"},
        {"list_label_cold", "list a label, first after unlock"},
        {"list_label_warm", "list a label, keys cached"},
        {"list_label_cold_10_sessions", "list a label written over 10 sessions, first after unlock"},
        {"list_label_warm_10_sessions", "list a label written over 10 sessions, keys cached"},
        {"convert", "convert unkeyed rows, first digest after unlock"},
        {"convert_10_sessions", "convert unkeyed rows of 10 sessions, first digest after unlock"},
        {"unlock", "unlock before listing"},
        {"checkPasscode", "checkPasscode"},
        {"checkPasscode_locked", "checkPasscode after lock"},
        {"preview_text_one_line", "preview text, one line"},
        {"preview_text_one_line_ui_stall", "  longest UI stall"},
        {"preview_text_200mib", "preview text"},
        {"preview_text_200mib_ui_stall", "  longest UI stall"},
        {"preview_png_24mp", "preview PNG, 24 MP"},
        {"preview_png_24mp_ui_stall", "  longest UI stall"},
        {"preview_jpeg_24mp", "preview JPEG, 24 MP"},
        {"preview_jpeg_24mp_ui_stall", "  longest UI stall"},
        {"preview_pdf_500_pages", "preview PDF, 500 pages"},
        {"preview_pdf_500_pages_ui_stall", "  longest UI stall"},
        {"preview_folder_20000", "preview folder, 20,000 files"},
        {"preview_folder_20000_ui_stall", "  longest UI stall"},
        {"preview_construct", "construct a preview widget"},
        {"item_page_shown_cold", "item page shown, first after unlock"},
        {"item_page_unlock_to_shown", "  unlock to item page shown"},
        {"item_page_shown_warm", "item page shown again"},
        {"item_page_search_letter", "item page, one search letter"},
        {"item_page_scroll_slowest_frame", "item page scroll, slowest frame"},
        {"add_page_drop", "drop on the add page until listed"},
        {"add_page_drop_ui_stall", "  longest UI stall"},
    };
    std::vector<std::pair<std::string, QString>> rows;
    for (const Row& row : order)
        if (figures.count(row.name))
            rows.push_back({row.name, QString::fromUtf8(row.label)});
    // Figures missing from the list above still get a row, at the end and under their raw name, so
    // a new benchmark shows up without a change here.
    for (const auto& [name, figure] : figures)
        if (std::none_of(order.begin(), order.end(), [&](const Row& row) { return name == row.name; }))
            rows.push_back({name, QString::fromStdString(name)});

    std::printf("\n== summary (load average before %s, after %s; %u hardware threads)\n\n", qPrintable(loadBefore),
                qPrintable(loadAverage()), std::thread::hardware_concurrency());
    std::printf("| figure | time s | reference | ref s | time / ref | peak MiB |\n");
    std::printf("|---|---:|---|---:|---:|---:|\n");
    for (const auto& [name, label] : rows) {
        // Doesn't insert anything: both loops above took their names from this map.
        const Figure& figure = figures[name];
        QString title = label + sizeText(figure.bytes);
        if (figure.items >= 0)
            title += QStringLiteral(" (%1 items)").arg(figure.items);
        const QString peak = figure.peakMiB >= 0 ? QString::number(figure.peakMiB, 'f', 1) : QStringLiteral("");
        // Without references there is one row, with the three reference cells left empty to keep
        // the column count.
        if (figure.refs.empty()) {
            std::printf("| %s | %.3f | | | | %s |\n", qPrintable(title), figure.seconds, qPrintable(peak));
            continue;
        }
        // Title, time and peak are printed only on the first of a figure's rows; further
        // references follow with those cells blank. The map sorts them, so hide lists cp,
        // cp_fsync, cp_fsync_rm.
        bool first = true;
        for (const auto& [ref, refSecs] : figure.refs) {
            std::printf("| %s | %s | %s | %.3f | %.2f | %s |\n", first ? qPrintable(title) : "",
                        first ? qPrintable(QString::number(figure.seconds, 'f', 3)) : "", refLabel(ref), refSecs,
                        figure.seconds / refSecs, first ? qPrintable(peak) : "");
            first = false;
        }
    }

    // The goals, each judged on the figures above.
    std::printf("\n== goals\n");
    // Time divided by reference time, so above 1 is slower than the reference. Returns -1 when
    // either was not measured. It uses find, not operator[], so that asking for a missing figure
    // doesn't create one, which the later count tests and the loop over all figures would take for
    // a measured one.
    const auto ratio = [&](const char* name, const char* ref) {
        const auto found = figures.find(name);
        if (found == figures.end() || !found->second.refs.count(ref))
            return -1.0;
        return found->second.seconds / found->second.refs.at(ref);
    };
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    // The goal is worded as speed but tested as time: half the speed is twice the time. A ratio of
    // 1.25 prints as 0.80 x and is met; 2.5 prints as 0.40 x and is not. Testing for cp covers
    // both references, since the programs that report these figures give cp and cp_fsync together.
    for (const char* name : {"encryptFile", "decryptFile", "hide", "restore"}) {
        const double vsCp = ratio(name, "cp"), vsSync = ratio(name, "cp_fsync");
        if (vsCp < 0)
            continue;
        std::printf("%-20s at least 0.5 x the speed of cp: %.2f x cp (%s), %.2f x cp + fsync (%s)\n", name,
                    1 / vsCp, verdict(vsCp <= 2), 1 / vsSync, verdict(vsSync <= 2));
    }
    for (const char* name : {"encryptFile", "decryptFile", "hide", "restore"}) {
        const auto found = figures.find(name);
        if (found == figures.end())
            continue;
        // Judged only from 1 GiB up, which the default of 1024 MiB just reaches. With a smaller
        // file the peak is printed without a verdict.
        const bool large = found->second.bytes >= (1LL << 30);
        std::printf("%-20s peak memory under 100 MiB for a 1 GiB file: %.1f MiB (%s)\n", name,
                    found->second.peakMiB,
                    large ? verdict(found->second.peakMiB < 100) : "file smaller than 1 GiB, not judged");
    }
    // Only hide is judged here, although restore carries the same reference.
    if (const double vsTools = ratio("hide", "cp_fsync_rm"); vsTools >= 0)
        std::printf("%-20s at most the time of cp + fsync + rm: %.2f x (%s)\n", "hide", vsTools,
                    verdict(vsTools <= 1));
    // Here the limit is on the time ratio itself, so the printed number is compared directly with
    // 20. The comparison with the tools has its own guard because it rests on another reference.
    for (const char* name : {"tree_hide", "tree_restore", "tree_hide_again"}) {
        const double vsCp = ratio(name, "cp_r"), vsSync = ratio(name, "cp_r_sync");
        if (vsCp >= 0)
            std::printf("%-20s at most 20 x the time of cp -r: %.2f x cp -r (%s), %.2f x cp -r + syncfs (%s)\n", name,
                        vsCp, verdict(vsCp <= 20), vsSync, verdict(vsSync <= 20));
        if (const double vsTools = ratio(name, "cp_r_sync_rm"); vsTools >= 0)
            std::printf("%-20s at most the time of cp -r + syncfs + rm -r: %.2f x (%s)\n", name, vsTools,
                        verdict(vsTools <= 1));
    }
    for (const char* name : {"list_cold", "list_warm", "list_cold_10_sessions", "list_warm_10_sessions"}) {
        if (figures.count(name))
            std::printf("%-20s 10,000 items listed and decrypted under 0.5 s: %.3f s (%s)\n", name,
                        figures[name].seconds, verdict(figures[name].seconds < 0.5));
    }
    // The range has a lower bound too: a check that finishes too fast makes guessing passcodes
    // cheap. 0.25 s prints as 250 ms and is met, 0.03 s is not.
    for (const char* name : {"checkPasscode", "checkPasscode_locked", "unlock"}) {
        if (figures.count(name))
            std::printf("%-20s checkPasscode between 50 ms and 1 s: %.0f ms (%s)\n", name,
                        figures[name].seconds * 1000,
                        verdict(figures[name].seconds >= 0.05 && figures[name].seconds <= 1));
    }
    for (const auto& [name, figure] : figures) {
        // Picks figures by prefix and suffix, so a new preview benchmark with a stall figure is
        // judged without a change here. "_ui_stall" has 9 characters; the size test keeps size() -
        // 9 from wrapping around on a short name, which would make compare throw.
        if (name.rfind("preview_", 0) == 0 && name.size() > 9 && name.compare(name.size() - 9, 9, "_ui_stall") == 0)
            std::printf("%-32s the UI thread stalls under 0.1 s: %.3f s (%s)\n", name.c_str(), figure.seconds,
                        verdict(figure.seconds < 0.1));
    }
    // Name, wording and limit in seconds. The wording repeats the limit, so the two must be
    // changed together.
    const std::tuple<const char*, const char*, double> pageGoals[] = {
        {"item_page_shown_cold", "10,000 items shown under 0.5 s", 0.5},
        {"item_page_search_letter", "a search letter under 50 ms", 0.05},
        {"item_page_scroll_slowest_frame", "no scroll frame over 16 ms", 0.016}};
    for (const auto& [name, goal, limit] : pageGoals) {
        if (figures.count(name))
            std::printf("%-32s %s: %.4f s (%s)\n", name, goal, figures[name].seconds,
                        verdict(figures[name].seconds < limit));
    }
    // A ratio of 1.07 prints as 7.0 % and is met. The best times may come from different rounds,
    // so the percentage can also be negative.
    if (const double vsEngine = ratio("add_page_drop", "engine"); vsEngine >= 0)
        std::printf("%-20s the window adds under 10 %% to the engine's time: %.1f %% (%s)\n", "add_page_drop",
                    100 * (vsEngine - 1), verdict(vsEngine < 1.1));
    // Handled apart from the loop over the preview stalls because this name lacks their prefix.
    if (figures.count("add_page_drop_ui_stall"))
        std::printf("%-32s the UI thread stalls under 0.1 s: %.3f s (%s)\n", "add_page_drop_ui_stall",
                    figures["add_page_drop_ui_stall"].seconds, verdict(figures["add_page_drop_ui_stall"].seconds < 0.1));
    // For information only, without a verdict. The line is absent when age is not installed, since
    // bench_hide_restore then reports no age figures.
    if (figures.count("hide") && figures.count("age_encrypt"))
        std::printf("hide against age -r on the same file: %.2f x its time (hide also fsyncs, records and "
                    "removes the original)\n",
                    figures["hide"].seconds / figures["age_encrypt"].seconds);
    // Only failed programs change the exit status; a goal that is not met is printed but still
    // ends with 0.
    if (!failed.isEmpty()) {
        std::printf("FAILED: %s\n", qPrintable(failed.join(' ')));
        return 1;
    }
    return 0;
}
