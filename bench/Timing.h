#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

// Every benchmark times what it measures, and the floors it is compared
// with, itself: one after the other in each iteration, so that a change in
// the machine's load falls on both alike. Each is counted three ways: wall
// time, CPU time of the whole process (work Qt hands to its threads counts),
// and CPU time of the benchmark's own thread.
namespace Timing {

// Counter names are these prefixes followed by "wall_ms", "cpu_ms", "main_ms".
inline const char *const operation = "";
inline const char *const fillFloor = "fill_";
inline const char *const polygonFloor = "polygons_";

// Each benchmark runs this many times over; the table shows the fastest,
// which is the one least disturbed by whatever else the machine is doing.
inline constexpr int repetitions = 3;

inline double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The time spent in one phase of every iteration, reported per iteration.
class Phase
{
public:
    explicit Phase(const char *prefix)
        : prefix_(prefix)
    {
    }

    template <typename Work> void time(Work &&work)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        work();
        main_ += cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
        cpu_ += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        wall_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    }

    void report(benchmark::State &state) const
    {
        const auto perIteration = benchmark::Counter::kAvgIterations;
        state.counters[prefix_ + "wall_ms"] = benchmark::Counter(wall_, perIteration);
        state.counters[prefix_ + "cpu_ms"] = benchmark::Counter(cpu_, perIteration);
        state.counters[prefix_ + "main_ms"] = benchmark::Counter(main_, perIteration);
    }

private:
    std::string prefix_;
    double wall_ = 0.0;
    double cpu_ = 0.0;
    double main_ = 0.0;
};

// One phase alone: the operation itself, every iteration.
template <typename Work> void measure(benchmark::State &state, Work &&work)
{
    Phase phase(operation);
    for (auto _ : state)
        phase.time(work);
    phase.report(state);
}

// Wall time decides the number of iterations; the table reads the counters.
inline benchmark::internal::Benchmark *configure(benchmark::internal::Benchmark *bench)
{
    return bench->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(repetitions);
}

// Registers a benchmark configured as above.
template <typename Function> void add(const std::string &name, Function function)
{
    configure(benchmark::RegisterBenchmark(name.c_str(), function));
}

} // namespace Timing
