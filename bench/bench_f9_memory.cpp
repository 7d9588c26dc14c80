// Peak memory of the user's path "three F9 and a save" on the generated buildings of 240,
// 2,400 and 24,000 rooms (20 floors), in a process of its own per measurement (this
// program started again): the main window is shown, opens the project file through its
// command, runs its F9 command three times (progress window, results window until
// painted; the results window is closed before the next F9, or, with the second argument
// 1, all three stay open) and saves through its "Сохранить" command. The counters:
// peak_mib, the process's peak resident memory, and peak_kb_per_room, that per room (the
// goal's figure, the program's fixed part included) and goal_ratio, that over the goal of
// 10 kB a room; open_mib, the resident memory after the Open (the floor: the program and
// the opened project), and peak_to_open, the peak over it; run1_mib .. run3_mib after
// each F9 and saved_mib after the save, with heap1_mib .. heap3_mib the heap in use after
// each F9 (what a run keeps, apart from free pages the allocator holds); undo_steps, the
// undo snapshots the three runs left. Each size runs three times (repetitions) and
// reports their mean, median and minimum.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_child_main.h"
#include "bench_stats.h"
#include "bench_widgets.h"
#include "calc/calc_driver.h"
#include "calc/ui/progress_window.h"
#include "platform/registry.h"
#include "shell/app_settings.h"
#include "shell/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/results_window.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/synthetic_project.h"
#include "synthetic_project_file.h"

namespace {

constexpr int kFloors = 20;
// The goal: at most this peak per room.
constexpr double kGoalKbPerRoom = 10.0;
constexpr const char* kChildVariable = "ZORVAN_BENCH_F9_MEMORY_FILE";
constexpr const char* kKeepVariable = "ZORVAN_BENCH_F9_MEMORY_KEEP";

double ResidentMib()
{
    return static_cast<double>(ResidentKb()) / 1024.0;
}

double HeapInUseMib()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakMib()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

TfrmRez* shownResultsWindow(const QList<TfrmRez*>& aKnown)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmRez*>(widget); window && window->isVisible() && !aKnown.contains(window))
            return window;
    return nullptr;
}

// The child: the user's path on the file, then one line of figures on stdout.
int RunChild(int, char**, const char* aFile)
{
    const bool keepWindows = std::getenv(kKeepVariable) != nullptr;
    BenchApplication("bench_f9_memory");
    zorvan::storage::InstallProjectTextCodec();
    const QString path = QString::fromLocal8Bit(aFile);
    double figures[9] = {};
    int undoSteps = -1;
    {
        TZorvanMainForm window(std::make_shared<TAPPZorvanSettingsImpl>());
        window.show();
        UntilPainted(window);
        window.RunCommand([&] { window.Logic().OpenFileZorvan(path, window.Project()); });
        QCoreApplication::processEvents();
        figures[0] = ResidentMib();
        QList<TfrmRez*> open;
        for (int run = 0; run < 3; ++run) {
            InstallCalcProgressWindow();
            window.Action(QStringLiteral("actRashTeplopot"))->trigger();
            SetCalcProgressFactory(nullptr);
            TfrmRez* results = shownResultsWindow(open);
            if (!results)
                return 4;
            UntilPainted(*results);
            if (keepWindows)
                open << results;
            else
                results->close();
            QCoreApplication::processEvents();
            figures[1 + run] = ResidentMib();
            figures[4 + run] = HeapInUseMib();
        }
        undoSteps = window.Logic().ZorvanStateStack().Count();
        window.Action(QStringLiteral("SavAct"))->trigger();
        QCoreApplication::processEvents();
        figures[7] = ResidentMib();
        figures[8] = PeakMib();
        std::printf("%f %f %f %f %f %f %f %f %f %d\n", figures[0], figures[1], figures[2], figures[3], figures[4],
            figures[5], figures[6], figures[7], figures[8], undoSteps);
        std::fflush(stdout);
        // Leaves at once: closing the window is no part of the path measured.
        std::_Exit(0);
    }
}

struct TChildFigures {
    double open = 0;
    double runs[3] = {};
    double heaps[3] = {};
    double saved = 0;
    double peak = 0;
    int undoSteps = 0;
};

// Runs the child on the file; 0 when it measured, else its exit status (or -1).
int RunChildOn(const QString& aFile, bool aKeepWindows, TChildFigures& aFigures)
{
    std::vector<std::pair<const char*, QByteArray>> variables {{kChildVariable, QFile::encodeName(aFile)}};
    if (aKeepWindows)
        variables.emplace_back(kKeepVariable, "1");
    QByteArray text;
    int status = 0;
    if (!RunSelfAsChild("bench_f9_memory", variables, text, status))
        return -1;
    TChildFigures& f = aFigures;
    if (!WIFEXITED(status))
        return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : -1;
    if (WEXITSTATUS(status) != 0)
        return WEXITSTATUS(status);
    return std::sscanf(text.constData(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %d", &f.open, &f.runs[0], &f.runs[1],
               &f.runs[2], &f.heaps[0], &f.heaps[1], &f.heaps[2], &f.saved, &f.peak, &f.undoSteps)
            == 10
        ? 0
        : -1;
}

void BM_ThreeF9AndSave(benchmark::State& state)
{
    const int roomsPerFloor = static_cast<int>(state.range(0));
    const bool keepWindows = state.range(1) != 0;
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_f9_memory_%1.zorvan").arg(getpid());
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    const int rooms = WriteSyntheticProjectFile(path, kFloors, roomsPerFloor);
    if (rooms < 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    TChildFigures figures;
    int failure = 0;
    for (auto _ : state)
        failure = RunChildOn(path, keepWindows, figures);
    QFile::remove(path);
    if (failure != 0) {
        state.SkipWithError(("the measuring process failed: " + std::to_string(failure)).c_str());
        return;
    }
    state.counters["rooms"] = rooms;
    state.counters["peak_mib"] = figures.peak;
    state.counters["peak_kb_per_room"] = figures.peak * 1024.0 / rooms;
    state.counters["goal_ratio"] = figures.peak * 1024.0 / rooms / kGoalKbPerRoom;
    state.counters["open_mib"] = figures.open;
    state.counters["peak_to_open"] = figures.open > 0 ? figures.peak / figures.open : 0;
    state.counters["run1_mib"] = figures.runs[0];
    state.counters["run2_mib"] = figures.runs[1];
    state.counters["run3_mib"] = figures.runs[2];
    state.counters["heap1_mib"] = figures.heaps[0];
    state.counters["heap2_mib"] = figures.heaps[1];
    state.counters["heap3_mib"] = figures.heaps[2];
    state.counters["saved_mib"] = figures.saved;
    state.counters["undo_steps"] = figures.undoSteps;
}

void Sizes(benchmark::internal::Benchmark* aBenchmark)
{
    aBenchmark->ArgNames({"rooms_per_floor", "keep_windows"});
    for (const int roomsPerFloor : {12, 120, 1200})
        aBenchmark->Args({roomsPerFloor, 0});
    aBenchmark->Args({120, 1});
    aBenchmark->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ThreeF9AndSave)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkOrChildMain(argc, argv, kChildVariable, &RunChild);
}
