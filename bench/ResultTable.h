#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// One line of the printed table.
struct TableRow
{
    std::string document;
    std::string operation;
    std::string benchmark;
};

// Collects Google Benchmark's results instead of printing them, then prints
// every row, grouped by document, with the floors its benchmark measured
// beside it and the ratios to them.
class ResultTable : public benchmark::BenchmarkReporter
{
public:
    void addRow(const TableRow &row) { rows_.push_back(row); }

    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void print(std::ostream &out) const;

private:
    struct Times
    {
        double wall = -1.0; // negative: not measured
        double cpu = -1.0;
        double main = -1.0;
    };
    struct Measure
    {
        Times operation;
        Times fill;
        Times polygons;
        std::int64_t runs = 0;
        double peakMegabytes = -1.0; // for rows that measure memory instead of time
        std::string error;
    };

    std::vector<TableRow> rows_;
    std::map<std::string, Measure> measured_;
    int reported_ = 0;
};
