#pragma once
// Shared by the benchmarks: thread CPU time, and the repetitions that give every size,
// the largest too, a minimum and a median to read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>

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

// The process's resident memory now, in kB (0 when it cannot be read).
inline long ResidentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
