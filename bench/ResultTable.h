#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// One line of the printed table: what was measured and, for a picture, the
// benchmarks that measure the least work that picture needs.
struct TableRow
{
    std::string document;
    std::string operation;
    std::string benchmark;
    std::string fillFloor;    // a white picture of the same size
    std::string polygonFloor; // the same polygons drawn from ready points
};

// Collects Google Benchmark's results instead of printing them, then prints
// every row in the order added, with its ratios to its floors.
class ResultTable : public benchmark::BenchmarkReporter
{
public:
    void addRow(const TableRow &row) { rows_.push_back(row); }

    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void print(std::ostream &out) const;

private:
    struct Measure
    {
        double wallMs = 0.0;
        double cpuMs = 0.0;  // every thread of the process
        double mainMs = -1.0; // the benchmark's own thread; negative when not counted
        std::int64_t runs = 0;
        std::string error;
    };

    const Measure *find(const std::string &name) const;
    std::string ratio(const Measure &measure, const std::string &floorName) const;

    std::vector<TableRow> rows_;
    std::map<std::string, Measure> measured_;
    int reported_ = 0;
};
