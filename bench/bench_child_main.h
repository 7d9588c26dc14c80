#pragma once
// The main of a benchmark that restarts itself as a child process for what must be
// timed as the first thing a process does: with aChildVariable set in its environment
// the process is that child and runs aRunChild with the variable's value; otherwise it
// runs the benchmarks.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

inline int BenchmarkOrChildMain(
    int argc, char** argv, const char* aChildVariable, int (*aRunChild)(int, char**, const char*))
{
    if (const char* mode = std::getenv(aChildVariable))
        return aRunChild(argc, argv, mode);
    // QProcess and applicationFilePath need an application object in the parent too.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
