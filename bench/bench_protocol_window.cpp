// The protocol window after F9 as the user opens it, on the generated buildings of 240,
// 2,400 and 24,000 rooms (20 floors): the main window opens the project file through its
// command; each iteration runs F9 (the main window's command, its results window until
// painted), untimed, and then the results window's command "Протокол расчета" until the
// protocol window has painted (offscreen). Before the command the allocator gives its
// free pages back and the peak resident memory is reset (/proc/self/clear_refs), so that
// each iteration is the first opening of a session, whose texts take new pages. Timed:
// from the command to the painted window, wall-clock (shown_s; time_ratio = shown_s /
// the goal of 1 s). Memory: the peak resident memory above what the process held before
// the command, shown_peak_mib, beside the size of the protocol's text, text_mib (its
// characters at two bytes each, as the program holds text); mem_ratio = shown_peak_mib /
// text_mib, goal at most 2. The window reads the lines it shows from the protocol's
// blocks; the protocol is made texts (for text_mib) after the window has painted, so
// each iteration runs F9 anew.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

#include <malloc.h>
#include <unistd.h>

#include "bench_stats.h"
#include "bench_widgets.h"
#include "calc/calc_driver.h"
#include "calc/ui/progress_window.h"
#include "model/protocol.h"
#include "shell/app_settings.h"
#include "shell/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/protocol_window.h"
#include "shell/ui/results_window.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "support/synthetic_project.h"
#include "synthetic_project_file.h"

namespace {

constexpr int kFloors = 20;
// The goal: shown within this time.
constexpr double kGoalSeconds = 1.0;

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when not there.
long StatusKb(const char* aName)
{
    long value = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t nameLength = std::strlen(aName);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, aName, nameLength) == 0 && line[nameLength] == ':') {
                std::sscanf(line + nameLength + 1, "%ld", &value);
                break;
            }
        std::fclose(status);
    }
    return value;
}

// Sets the peak resident memory to what is resident now; false when refused.
bool ResetPeak()
{
    FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return false;
    const bool written = std::fputs("5", clear) >= 0;
    return std::fclose(clear) == 0 && written;
}

void BM_ProtocolWindowAfterF9(benchmark::State& state)
{
    BenchApplication("bench_protocol_window");
    zorvan::storage::InstallProjectTextCodec();
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_protocol_%1.zorvan").arg(getpid());
    const int rooms = WriteSyntheticProjectFile(path, kFloors, static_cast<int>(state.range(0)));
    if (rooms < 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    TZorvanMainForm window(std::make_shared<TAPPZorvanSettingsImpl>());
    window.show();
    UntilPainted(window);
    window.RunCommand([&] { window.Logic().OpenFileZorvan(path, window.Project()); });
    QFile::remove(path);
    QCoreApplication::processEvents();

    double textMib = 0;
    double lines = 0;
    double shownSeconds = 0;
    double peakMib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InstallCalcProgressWindow();
        window.Action(QStringLiteral("actRashTeplopot"))->trigger();
        SetCalcProgressFactory(nullptr);
        TfrmRez* results = ShownWindow<TfrmRez>();
        if (!results) {
            state.SkipWithError("F9 opened no results window");
            break;
        }
        UntilPainted(*results);
        QAction* command = results->findChild<QAction*>(QStringLiteral("acProtRasch"));
        // The freed pages the allocator still holds are given back first: the texts then
        // take new pages, as at the first opening in a session, where none are free
        // (later openings in one process are faster and grow nothing).
        malloc_trim(0);
        if (!command || !ResetPeak()) {
            state.SkipWithError("no protocol command, or the peak memory cannot be reset");
            break;
        }
        const long before = StatusKb("VmRSS");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        command->trigger();
        TfrmProtocol* protocol = ShownWindow<TfrmProtocol>();
        if (protocol)
            UntilPainted(*protocol);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        state.PauseTiming();
        const long peak = StatusKb("VmHWM");
        if (!protocol) {
            state.SkipWithError("the command opened no protocol window");
            break;
        }
        state.SetIterationTime(seconds);
        shownSeconds = seconds;
        peakMib = static_cast<double>(peak - before) / 1024.0;
        const QStringList& text = window.Logic().Protocol()->GetList();
        qsizetype characters = 0;
        for (const QString& line : text)
            characters += line.size();
        textMib = static_cast<double>(2 * characters) / (1024.0 * 1024.0);
        lines = static_cast<double>(text.size());
        protocol->close();
        results->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rooms"] = rooms;
    state.counters["lines"] = lines;
    state.counters["shown_s"] = shownSeconds;
    state.counters["time_ratio"] = shownSeconds / kGoalSeconds;
    state.counters["text_mib"] = textMib;
    state.counters["shown_peak_mib"] = peakMib;
    state.counters["mem_ratio"] = textMib > 0 ? peakMib / textMib : 0;
}
BENCHMARK(BM_ProtocolWindowAfterF9)
    ->Arg(12)
    ->Arg(120)
    ->Arg(1200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

} // namespace
