#pragma once

#include <ostream>

class ResultTable;

// Each adds its benchmarks to Google Benchmark and their rows to the table.
void registerLargeDocumentBenchmarks(ResultTable &table);
void registerRenderBenchmarks(ResultTable &table);
void registerFileBenchmarks(ResultTable &table);
void registerWheelBenchmarks(ResultTable &table);
void registerMakingBenchmarks(ResultTable &table);
void registerRecoveryBenchmarks(ResultTable &table);
void registerImportBenchmarks(ResultTable &table);
void registerPasteBenchmarks(ResultTable &table);
void registerArrangeBenchmarks(ResultTable &table);
// Documents made to be hard: long words, huge wheels, sparse files.
void registerHostileBenchmarks(ResultTable &table);

// Times the command-line PNG export against rsvg-convert drawing the same
// wheel's SVG, each a whole process, and prints both and their ratio.
void printProcessComparison(std::ostream &out);
