#pragma once
// The main of a benchmark that restarts itself as a child process for what must be
// timed as the first thing a process does: with aChildVariable set in its environment
// the process is that child and runs aRunChild with the variable's value; otherwise it
// runs the benchmarks.
#include <QByteArray>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// Runs this binary again as a child with aVariables (name, value) set in its
// environment and reads all it writes to its standard output into aOutput; aStatus is
// its wait status. False when the child could not be started.
inline bool RunSelfAsChild(const char* aName, const std::vector<std::pair<const char*, QByteArray>>& aVariables,
    QByteArray& aOutput, int& aStatus)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        for (const auto& [name, value] : aVariables)
            setenv(name, value.constData(), 1);
        execl("/proc/self/exe", aName, static_cast<char*>(nullptr));
        std::_Exit(3);
    }
    close(pipeEnds[1]);
    aOutput.clear();
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        aOutput.append(buffer, got);
    close(pipeEnds[0]);
    aStatus = 0;
    waitpid(child, &aStatus, 0);
    return true;
}
