#include "ResultTable.h"

#include "Timing.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

double toMs(double value, benchmark::TimeUnit unit)
{
    return value / benchmark::GetTimeUnitMultiplier(unit) * 1e3;
}

std::string format(const char *pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Enough digits to read a fraction of a millisecond and a whole second alike.
std::string milliseconds(double ms)
{
    if (ms < 0.0)
        return "-";
    if (ms < 1.0)
        return format("%.3f", ms);
    if (ms < 100.0)
        return format("%.2f", ms);
    return format("%.0f", ms);
}

std::string cellLine(const std::vector<std::string> &cells)
{
    static const int widths[] = {-15, -38, 9, 9, 9, 6, 8, 11};
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%*s", widths[i], cells[i].c_str());
        if (i > 0)
            line += "  ";
        line += buffer;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

bool ResultTable::ReportContext(const Context &context)
{
    std::cerr << "Measuring on " << context.cpu_info.num_cpus << " CPUs";
    if (!context.cpu_info.load_avg.empty())
        std::cerr << " (load " << format("%.1f", context.cpu_info.load_avg.front()) << ")";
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
        if (run.error_occurred) {
            measure.error = run.error_message;
        } else {
            measure.wallMs = toMs(run.GetAdjustedRealTime(), run.time_unit);
            measure.cpuMs = toMs(run.GetAdjustedCPUTime(), run.time_unit);
            const auto counter = run.counters.find(Timing::mainThreadCounter);
            if (counter != run.counters.end())
                measure.mainMs = counter->second.value;
            measure.runs = run.iterations;
        }
        const std::string name = run.run_name.function_name;
        const auto earlier = measured_.find(name);
        if (earlier == measured_.end()) {
            measured_[name] = measure;
            continue;
        }
        Measure &kept = earlier->second;
        if (!kept.error.empty())
            continue;
        const std::int64_t runsSoFar = kept.runs + measure.runs;
        if (!measure.error.empty() || measure.cpuMs < kept.cpuMs)
            kept = measure;
        if (kept.error.empty())
            kept.runs = runsSoFar;
    }
    std::cerr << '.' << std::flush;
    ++reported_;
}

const ResultTable::Measure *ResultTable::find(const std::string &name) const
{
    const auto found = measured_.find(name);
    if (found == measured_.end() || !found->second.error.empty())
        return nullptr;
    return &found->second;
}

std::string ResultTable::ratio(const Measure &measure, const std::string &floorName) const
{
    const Measure *floor = floorName.empty() ? nullptr : find(floorName);
    if (!floor || floor->cpuMs <= 0.0)
        return "";
    const double times = measure.cpuMs / floor->cpuMs;
    return format(times < 10.0 ? "%.2fx" : "%.0fx", times);
}

void ResultTable::print(std::ostream &out) const
{
    if (reported_ > 0)
        std::cerr << std::endl;
    out << "Orbiscribe yardsticks, the fastest of " << Timing::repetitions
        << " repetitions. Times in ms per run: wall clock; cpu of every\n"
           "thread of the process; main = cpu of the benchmark's own thread. Runs: all repetitions together.\n"
           "Ratios: cpu over the floor's cpu. Floors: a white picture of the same size; the same polygons\n"
           "drawn from ready points.\n\n";
    const std::string header = cellLine(
        {"document", "operation", "wall ms", "cpu ms", "main ms", "runs", "x fill", "x polygons"});
    out << header << '\n' << std::string(header.size(), '-') << '\n';
    // Rows are grouped by document, the groups in the order they first appear.
    std::vector<std::string> documents;
    for (const TableRow &row : rows_)
        if (std::find(documents.begin(), documents.end(), row.document) == documents.end())
            documents.push_back(row.document);
    std::vector<const TableRow *> ordered;
    for (const std::string &document : documents)
        for (const TableRow &row : rows_)
            if (row.document == document)
                ordered.push_back(&row);

    std::string lastDocument;
    for (const TableRow *entry : ordered) {
        const TableRow &row = *entry;
        if (!lastDocument.empty() && row.document != lastDocument)
            out << '\n';
        lastDocument = row.document;
        const auto found = measured_.find(row.benchmark);
        if (found == measured_.end()) {
            out << cellLine({row.document, row.operation, "not run"}) << '\n';
            continue;
        }
        const Measure &measure = found->second;
        if (!measure.error.empty()) {
            out << cellLine({row.document, row.operation, "failed: " + measure.error}) << '\n';
            continue;
        }
        out << cellLine({row.document, row.operation, milliseconds(measure.wallMs), milliseconds(measure.cpuMs),
                         milliseconds(measure.mainMs), std::to_string(measure.runs),
                         ratio(measure, row.fillFloor), ratio(measure, row.polygonFloor)})
            << '\n';
    }
    out.flush();
}
