#pragma once

class ResultTable;

// Each adds its benchmarks to Google Benchmark and their rows to the table.
void registerLargeDocumentBenchmarks(ResultTable &table);
void registerRenderBenchmarks(ResultTable &table);
void registerFileBenchmarks(ResultTable &table);
void registerWheelBenchmarks(ResultTable &table);
