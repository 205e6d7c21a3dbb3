/*
 * ResultTable is a Google Benchmark reporter that gathers results quietly and prints them as one
 * table. ReportContext writes a short note to stderr. ReportRuns is called as benchmarks finish;
 * for each benchmark name it keeps the repetition with the least operation cpu, plus the
 * iterations of all repetitions, and prints a dot for progress. print then lays out the rows given
 * to addRow, grouped by document, and looks up each row's kept measure. Times come from counters,
 * with -1 where a counter is absent, and the formatting helpers turn a negative value into an
 * empty cell.
 */
#include "ResultTable.h"

#include "Timing.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// snprintf cuts text longer than the buffer rather than writing past it.
std::string format(const char *pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Enough digits to read a fraction of a millisecond and a whole second alike.
std::string milliseconds(double ms)
{
    // A negative value is a missing counter and shows as an empty cell. 0.4567 gives "0.457",
    // 12.3456 gives "12.35" and 1234.6 gives "1235".
    if (ms < 0.0)
        return "";
    if (ms < 1.0)
        return format("%.3f", ms);
    if (ms < 100.0)
        return format("%.2f", ms);
    return format("%.0f", ms);
}

std::string ratio(double cpu, double floorCpu)
{
    // Empty when either time is missing or the floor is zero, which also avoids dividing by zero.
    // 30 ms over 4 ms gives "7.50x"; 300 over 4 gives "75x".
    if (cpu < 0.0 || floorCpu <= 0.0)
        return "";
    const double times = cpu / floorCpu;
    return format(times < 10.0 ? "%.2fx" : "%.0fx", times);
}

std::string cellLine(const std::vector<std::string> &cells)
{
    // Negative widths left-align the document and operation columns, and positive widths
    // right-align the numbers; each caller passes at most ten cells, one for each width.
    static const int widths[] = {-14, -36, 8, 8, 8, 6, 8, 7, 9, 8};
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        char buffer[128];
        // Text longer than its width is not cut, so it pushes the later columns to the right.
        std::snprintf(buffer, sizeof buffer, "%*s", widths[i], cells[i].c_str());
        if (i > 0)
            line += "  ";
        line += buffer;
    }
    // Trailing spaces are trimmed, so short rows such as "not run" do not end in padding.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

double counter(const benchmark::BenchmarkReporter::Run &run, const std::string &name)
{
    const auto found = run.counters.find(name);
    // Absent for benchmarks that time no polygon floor or report no peak memory.
    return found == run.counters.end() ? -1.0 : double(found->second.value);
}

} // namespace

bool ResultTable::ReportContext(const Context &context)
{
    std::cerr << "Measuring on " << context.cpu_info.num_cpus << " CPUs";
    if (!context.cpu_info.load_avg.empty())
        std::cerr << " (load " << format("%.1f", context.cpu_info.load_avg.front()) << ")";
    // Returning true lets the run go on.
    std::cerr << "; the table follows when every benchmark has run." << std::endl;
    return true;
}

void ResultTable::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // The table keeps the fastest repetition and makes its own statistics.
        if (run.run_type == Run::RT_Aggregate)
            continue;
        Measure measure;
        // A failed run keeps only its message; its times stay at their defaults.
        if (run.error_occurred) {
            measure.error = run.error_message;
        } else {
            const auto times = [&run](const char *prefix) {
                const std::string name(prefix);
                return Times{counter(run, name + "wall_ms"), counter(run, name + "cpu_ms"),
                             counter(run, name + "main_ms")};
            };
            measure.operation = times(Timing::operation);
            measure.fill = times(Timing::fillFloor);
            measure.polygons = times(Timing::polygonFloor);
            measure.runs = run.iterations;
            measure.peakMegabytes = counter(run, "peak_mb");
        }
        // Repetitions of one benchmark share this name, so they fold into one entry.
        const std::string name = run.run_name.function_name;
        const auto earlier = measured_.find(name);
        if (earlier == measured_.end()) {
            measured_[name] = measure;
            continue;
        }
        Measure &kept = earlier->second;
        // Once a repetition has failed, the benchmark stays failed and later repetitions are
        // ignored.
        if (!kept.error.empty())
            continue;
        const std::int64_t runsSoFar = kept.runs + measure.runs;
        // A failure replaces a kept success; otherwise the lower operation cpu wins. Repetitions
        // at 5.2, 4.9 and 5.0 ms with 100 iterations each keep 4.9 with 300 runs.
        if (!measure.error.empty() || measure.operation.cpu < kept.operation.cpu)
            kept = measure;
        kept.runs = runsSoFar;
    }
    std::cerr << '.' << std::flush;
    ++reported_;
}

void ResultTable::print(std::ostream &out) const
{
    // Ends the line of progress dots before the table.
    if (reported_ > 0)
        std::cerr << std::endl;
    out << "Orbiscribe yardsticks: the fastest of " << Timing::repetitions
        << " repetitions, times in ms per run.\n"
           "wall = clock time; cpu = CPU time of every thread of the process; main = CPU time of the\n"
           "benchmark's own thread; runs = iterations of all repetitions together. Each picture's floors are\n"
           "timed in the same iterations: fill = a white picture of the same size; polygons = the same\n"
           "outline, pivot and polygons drawn from ready points (for the assembled wheel: the ready text-disc\n"
           "picture drawn turned once and the ready front picture over it). Ratios are cpu over the floor's cpu.\n\n";
    const std::string header = cellLine({"document", "operation", "wall", "cpu", "main", "runs", "fill",
                                         "x fill", "polygons", "x poly"});
    out << header << '\n' << std::string(header.size(), '-') << '\n';

    // Rows are grouped by document, the groups in the order they first appear.
    std::vector<std::string> documents;
    for (const TableRow &row : rows_)
        if (std::find(documents.begin(), documents.end(), row.document) == documents.end())
            documents.push_back(row.document);
    bool first = true;
    for (const std::string &document : documents) {
        if (!first)
            out << '\n';
        first = false;
        for (const TableRow &row : rows_) {
            if (row.document != document)
                continue;
            const auto found = measured_.find(row.benchmark);
            // No result arrives when, for example, a command-line filter left the benchmark out.
            if (found == measured_.end()) {
                out << cellLine({row.document, row.operation, "not run"}) << '\n';
                continue;
            }
            const Measure &m = found->second;
            if (!m.error.empty()) {
                out << cellLine({row.document, row.operation, "failed: " + m.error}) << '\n';
                continue;
            }
            // Memory benchmarks report only their peak, so the time columns are left out.
            if (m.peakMegabytes >= 0.0) {
                out << cellLine({row.document, row.operation, "peak " + format("%.0f", m.peakMegabytes) + " MB"})
                    << '\n';
                continue;
            }
            out << cellLine({row.document, row.operation, milliseconds(m.operation.wall),
                             milliseconds(m.operation.cpu), milliseconds(m.operation.main),
                             std::to_string(m.runs), milliseconds(m.fill.cpu), ratio(m.operation.cpu, m.fill.cpu),
                             milliseconds(m.polygons.cpu), ratio(m.operation.cpu, m.polygons.cpu)})
                << '\n';
        }
    }
    out.flush();
}
