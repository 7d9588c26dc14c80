#pragma once
// Shared by the benchmarks: thread CPU time, and the repetitions that give every size,
// the largest too, a minimum and a median to read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

// Thread CPU time in seconds: a busy machine slows what is timed in turn alike.
inline double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Five repetitions of the benchmark, reported as their mean, median, spread and
// minimum (of the times and of every counter, the ratios included). A large building
// runs one iteration per repetition, so one figure alone would be one run's luck;
// each benchmark also runs its subject once untimed before its loop, so no repetition
// times the first run in a process.
inline void Repeated(benchmark::internal::Benchmark* aBenchmark)
{
    aBenchmark->Repetitions(5)
        ->ComputeStatistics("min",
            [](const std::vector<double>& aValues) {
                return aValues.empty() ? 0.0 : *std::min_element(aValues.begin(), aValues.end());
            })
        ->DisplayAggregatesOnly(true);
}
