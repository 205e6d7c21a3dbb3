#include "Registration.h"
#include "ResultTable.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <iostream>

// Rendering needs a GUI application for its fonts, and the import dialog a
// widget one; the offscreen platform lets the benchmarks run without a
// display. Google Benchmark's own report is replaced by one table of every
// yardstick.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ResultTable table;
    registerLargeDocumentBenchmarks(table);
    registerRenderBenchmarks(table);
    registerFileBenchmarks(table);
    registerWheelBenchmarks(table);
    registerMakingBenchmarks(table);
    registerRecoveryBenchmarks(table);
    registerImportBenchmarks(table);
    registerPasteBenchmarks(table);
    registerArrangeBenchmarks(table);
    registerHostileBenchmarks(table);
    benchmark::RunSpecifiedBenchmarks(&table);
    table.print(std::cout);
    printProcessComparison(std::cout);
    benchmark::Shutdown();
    return 0;
}
