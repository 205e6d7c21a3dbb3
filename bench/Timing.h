#pragma once

#include <benchmark/benchmark.h>
#include <ctime>

// Every benchmark here counts the time spent on its own thread beside the
// process's CPU time, so that work Qt hands to helper threads shows up as the
// difference between the two.
namespace Timing {

inline const char *const mainThreadCounter = "main_ms";

inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

template <typename Body> void measure(benchmark::State &state, Body &&body)
{
    const double start = threadCpuMs();
    for (auto _ : state)
        body();
    state.counters[mainThreadCounter] =
        benchmark::Counter(threadCpuMs() - start, benchmark::Counter::kAvgIterations);
}

// Each benchmark runs this many times over; the table shows the fastest,
// which is the one least disturbed by whatever else the machine is doing.
inline constexpr int repetitions = 3;

// Milliseconds, wall time deciding the run count, CPU time of all threads.
inline benchmark::internal::Benchmark *configure(benchmark::internal::Benchmark *bench)
{
    return bench->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Repetitions(repetitions);
}

} // namespace Timing
