// From F9 to a filled results window on the generated 2,400-room building, in its
// parts: the engine's calculation of the whole project (with its protocol), the
// building of the results window's two grids from the building result (the totals
// alone are what F9 waits for; the details are built when their page is opened); the
// whole of it as F9 runs it, the calculation with its progress window shown and then
// the results window until painted (offscreen), with f9_ratio = whole / engine, both
// timed in turn in every iteration in thread CPU time; F9 as the user presses it: the
// main window's own command on the building opened from its file, with the progress
// window and the results window until painted, beside the engine alone on the same
// project (f9_ratio the same way); the same on a project whose calculation reports
// 4,000 message lines; and the first opening of the details page.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <unistd.h>

#include "bench_stats.h"
#include "bench_widgets.h"
#include "calc/calc_driver.h"
#include "calc/ui/progress_window.h"
#include "model/options.h"
#include "model/protocol.h"
#include "platform/registry.h"
#include "shell/app_settings.h"
#include "shell/main_form_logic.h"
#include "shell/results_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/results_window.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/synthetic_project.h"
#include "synthetic_project_file.h"

namespace {

std::shared_ptr<IОбшиеРезультатыЗдание> calculate(zorvan::test::SyntheticProject& aBuilding)
{
    aBuilding.protocol->Clear();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*aBuilding.project, nullptr, aBuilding.settings, result);
    return result;
}

void BM_ResultsEnginePart(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calculate(building));
    state.counters["rooms"] = building.rooms;
}

void BM_ResultsGridsPart(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::shared_ptr<IОбшиеРезультатыЗдание> result = calculate(building);
    std::size_t rows = 0;
    for (auto _ : state) {
        TfrmRezLogic logic(result);
        rows = static_cast<std::size_t>(logic.Itog().RowCount() + logic.Podrob().RowCount());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rooms"] = building.rooms;
    state.counters["grid_rows"] = static_cast<double>(rows);
}

void BM_ResultsTotalsGridPart(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::shared_ptr<IОбшиеРезультатыЗдание> result = calculate(building);
    for (auto _ : state) {
        TfrmRezLogic logic(result);
        benchmark::DoNotOptimize(logic.Itog().RowCount());
    }
    state.counters["rooms"] = building.rooms;
}

void BM_F9ToPaintedWindow(benchmark::State& state)
{
    BenchApplication("bench_results_window");
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // F9 with its progress window and the results window it opens, until painted.
    const auto f9 = [&building] {
        InstallCalcProgressWindow();
        TfrmRez* window = TfrmRez::ShowZorvanResult(calculate(building));
        SetCalcProgressFactory(nullptr);
        UntilPainted(*window);
        return window;
    };
    const auto closeWindow = [](TfrmRez* aWindow) {
        aWindow->close();
        QCoreApplication::processEvents();
    };
    closeWindow(f9());
    benchmark::DoNotOptimize(calculate(building));
    double whole = 0;
    double engine = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        TfrmRez* window = f9();
        const double shown = CpuSeconds();
        closeWindow(window);
        const double engineStart = CpuSeconds();
        benchmark::DoNotOptimize(calculate(building));
        const double engineEnd = CpuSeconds();
        whole += shown - start;
        engine += engineEnd - engineStart;
        state.SetIterationTime(shown - start);
    }
    state.counters["rooms"] = building.rooms;
    state.counters["f9_ratio"] = engine > 0 ? whole / engine : 0;
}

// F9 in the main window on the project file at aPath (removed once opened), until the
// results window (and, with aMainWindowToo, the main window) has painted, beside the
// engine alone on the same project, over the benchmark's iterations.
struct TF9Rounds {
    double whole = 0;
    double engine = 0;
    bool modifiedOnOpen = false; // the open put something right and said so
    bool modified = false; // after the F9 rounds
    int f9Changes = 0; // undo steps the F9 rounds added (what F9 put right)
    int messageLines = 0;
};

TF9Rounds MeasureF9InTheWindow(benchmark::State& state, const QString& aPath, bool aMainWindowToo)
{
    TF9Rounds rounds;
    TZorvanMainForm window(std::make_shared<TAPPZorvanSettingsImpl>());
    window.show();
    UntilPainted(window);
    window.RunCommand([&] { window.Logic().OpenFileZorvan(aPath, window.Project()); });
    QFile::remove(aPath);
    QCoreApplication::processEvents();
    rounds.modifiedOnOpen = window.Logic().ChangAll;
    const int stepsBefore = window.Logic().ZorvanStateStack().Count();
    // What the window's own command calculates with, for the engine alone.
    TZorvanMainFormLogic& logic = window.Logic();
    const auto engineAlone = [&logic] {
        logic.Protocol()->Clear();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(*logic.Project(), nullptr, logic.Options().GetInterface(), result);
        return result;
    };
    const auto f9 = [&window, aMainWindowToo] {
        InstallCalcProgressWindow();
        window.Action(QStringLiteral("actRashTeplopot"))->trigger();
        SetCalcProgressFactory(nullptr);
        TfrmRez* results = ShownWindow<TfrmRez>();
        if (results)
            UntilPainted(*results);
        if (aMainWindowToo)
            UntilPainted(window);
        return results;
    };
    const auto closeWindow = [](TfrmRez* aWindow) {
        if (aWindow)
            aWindow->close();
        QCoreApplication::processEvents();
    };
    closeWindow(f9());
    benchmark::DoNotOptimize(engineAlone());
    for (auto _ : state) {
        const double start = CpuSeconds();
        TfrmRez* results = f9();
        const double shown = CpuSeconds();
        if (!results) {
            state.SkipWithError("F9 opened no results window");
            break;
        }
        closeWindow(results);
        const double engineStart = CpuSeconds();
        benchmark::DoNotOptimize(engineAlone());
        const double engineEnd = CpuSeconds();
        rounds.whole += shown - start;
        rounds.engine += engineEnd - engineStart;
        state.SetIterationTime(shown - start);
    }
    rounds.modified = logic.ChangAll;
    rounds.f9Changes = logic.ZorvanStateStack().Count() - stepsBefore;
    rounds.messageLines = window.lstProtocol->count();
    return rounds;
}

void BM_F9InTheProgram(benchmark::State& state)
{
    BenchApplication("bench_results_window");
    zorvan::storage::InstallProjectTextCodec();
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_f9_%1.zorvan").arg(getpid());
    if (WriteSyntheticProjectFile(path, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) < 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    const TF9Rounds rounds = MeasureF9InTheWindow(state, path, false);
    state.counters["rooms"] = static_cast<double>(state.range(0) * state.range(1));
    state.counters["f9_ratio"] = rounds.engine > 0 ? rounds.whole / rounds.engine : 0;
    // The generated file lacks what a project saved by the program holds (a section, a
    // settlement, the gains per m² of floor): the open puts them right, says so and marks
    // the project modified. What F9 puts right is an undo step of its own.
    state.counters["modified_on_open"] = rounds.modifiedOnOpen ? 1 : 0;
    state.counters["modified"] = rounds.modified ? 1 : 0;
    state.counters["f9_changes"] = rounds.f9Changes;
}

// F9 on a project that reports a line for every enclosure: 400 rooms of 10 enclosures
// each naming a construction the catalogue lacks (a 4,000-line message list), as the
// user presses it in the main window, until the results window and the main window
// with its message list have painted, beside the engine alone on the same project:
// f9_ratio = whole / engine, and beyond_engine_s, what F9 takes more than the engine.
void BM_F9ManyMessageLines(benchmark::State& state)
{
    BenchApplication("bench_results_window");
    zorvan::storage::InstallProjectTextCodec();
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_f9_lines_%1.zorvan").arg(getpid());
    {
        zorvan::test::BuildingFixture house;
        house.PrepareForCalculation();
        TEtaj* floor = house.floor1;
        for (int r = 0; r < static_cast<int>(state.range(0)); ++r) {
            TPomeshenie* room = zorvan::test::BuildingFixture::addRoom(
                floor, QByteArray::number(1000 + r).constData(), "Комната", 2, 20, 12);
            for (int e = 0; e < 10; ++e)
                room->ДобавитьОграждение(777, house.project->AllOgragKonstr())->RazmerA = 1;
        }
        TProjectStorage(house.project.get(), false, nullptr).Save(path);
    }
    const TF9Rounds rounds = MeasureF9InTheWindow(state, path, true);
    state.counters["lines"] = rounds.messageLines;
    state.counters["f9_ratio"] = rounds.engine > 0 ? rounds.whole / rounds.engine : 0;
    state.counters["beyond_engine_s"] = (rounds.whole - rounds.engine) / static_cast<double>(state.iterations());
}

// The details page opened for the first time in a painted window, until it has painted.
void BM_DetailsPageOpened(benchmark::State& state)
{
    BenchApplication("bench_results_window");
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        TfrmRez* window = TfrmRez::ShowZorvanResult(calculate(building));
        UntilPainted(*window);
        state.ResumeTiming();
        window->PageControl->setCurrentIndex(1);
        UntilPainted(*window);
        state.PauseTiming();
        window->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rooms"] = building.rooms;
}

BENCHMARK(BM_ResultsEnginePart)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsGridsPart)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsTotalsGridPart)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F9ToPaintedWindow)->Args({20, 120})->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(Repeated);
BENCHMARK(BM_F9InTheProgram)->Args({20, 120})->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(Repeated);
BENCHMARK(BM_F9ManyMessageLines)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(Repeated);
BENCHMARK(BM_DetailsPageOpened)->Args({20, 120})->Unit(benchmark::kMillisecond);

} // namespace
