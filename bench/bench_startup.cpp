// Start-up as a user meets it, two ways.
//
// BM_ProgramStartupWithFile starts the program itself (its main(): settings, style,
// translator, splash, the file named on its command line, here a generated building of
// 2,400 rooms) and, in turn, a plain Qt program (bench_startup_plain: a main window with
// a menu bar and a few captions, or the bare window), each as a process, on the platform
// below. Both print the monotonic clock when their window first painted and when the
// loop was idle after it (the program under its start-up mark, kStartupMarkVariable);
// the clock runs from starting the process. One untimed round warms the disk's cache,
// then each of the rounds runs the three in turn; the counters are the minimum and the
// median of each and the ratios program / plain window with captions (idle_ratio_*, the
// goal) and program / bare window, and the processor time of each whole child (cpu_*,
// its end included), which a busy machine disturbs less. The children get a home and XDG folders of their own
// in a temporary folder (ZORVAN_BENCH_STARTUP_HOME names a folder to keep instead), so
// the user's settings neither reach the measurement nor are changed by it.
//
// BM_StartupToPaintedWindow runs the main window's construction in a child of this
// program (application object, the fonts read on a second thread, the user's
// preferences, the main window with its core, the update check asked for, the new
// project's caption, show) beside a bare QMainWindow and one with a menu bar and one
// wrapped caption (text_ratio), to the first paint. The secret store of its program
// child stands for a keyring that takes 200 ms to answer, with an authenticated proxy
// set up, so a keyring read before the first paint shows in startup_ratio.
//
// The platform is offscreen unless ZORVAN_BENCH_STARTUP_PLATFORM names another ("xcb"
// with DISPLAY set, for example under Xvfb).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "bench_child_main.h"
#include "bench_widgets.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/settings_values.h"
#include "shell/app_settings.h"
#include "shell/main_form_logic.h"
#include "shell/ui/font_preparation.h"
#include "shell/ui/main_window.h"
#include "shell/ui/startup_mark.h"
#include "shell/web_update.h"
#include "storage/project_storage.h"
#include "support/synthetic_project.h"
#include "synthetic_project_file.h"

namespace {

const char* const kChildVariable = "ZORVAN_BENCH_STARTUP_CHILD";
// The platform the children show their windows on: offscreen unless this names another
// ("xcb" with a display, to see what a desktop adds to both sides).
const char* const kPlatformVariable = "ZORVAN_BENCH_STARTUP_PLATFORM";

class SlowKeyring final : public zorvan::ISecretStore {
public:
    bool Write(const QString& key, const QString& secret) override { return m_store.Write(key, secret); }
    std::optional<QString> Read(const QString& key) override
    {
        QThread::msleep(200);
        return m_store.Read(key);
    }
    void Remove(const QString& key) override { m_store.Remove(key); }

private:
    zorvan::MemorySecretStore m_store;
};

// Returns once a widget of `window` has painted and reports the moment on the standard
// output for the parent: the child ends with the first picture, not after whatever the
// program does once it is on the screen.
void UntilPaintedReported(QWidget& window)
{
    UntilPainted(window);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

int RunChild(int argc, char** argv, const char* aMode)
{
    const QByteArray platform = qgetenv(kPlatformVariable);
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    if (std::strcmp(aMode, "bare") == 0) {
        QMainWindow window;
        window.resize(800, 600);
        window.show();
        UntilPaintedReported(window);
        return 0;
    }
    if (std::strcmp(aMode, "text") == 0) {
        QMainWindow window;
        for (const char* menu : {"Файл", "Правка", "Вид", "Расчет", "Сервис", "Справка"})
            window.menuBar()->addMenu(QString::fromUtf8(menu));
        auto* caption = new QLabel(QStringLiteral("Барометрическое давление, гПа"));
        caption->setWordWrap(true);
        window.setCentralWidget(caption);
        window.resize(800, 600);
        window.show();
        UntilPaintedReported(window);
        return 0;
    }
    const TFontPreparation fonts;
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    QTemporaryDir folders;
    for (const auto kind : {zorvan::FolderKind::Documents, zorvan::FolderKind::AppData})
        zorvan::SetFolderOverride(kind, folders.path() + QStringLiteral("/%1").arg(static_cast<int>(kind)));
    namespace proxy = zorvan::settings::proxy;
    proxy::ЕстьПрокси.Write(true);
    proxy::ЕстьАутентификация.Write(true);
    proxy::АдресСервера.Write(QStringLiteral("proxy.local"));
    proxy::Имя.Write(QStringLiteral("ivan"));
    auto keyring = std::make_shared<SlowKeyring>();
    keyring->Write(kProxyPasswordSecretKey, QStringLiteral("secret"));
    zorvan::SetSecretStore(keyring);

    auto settings = std::make_shared<TAPPZorvanSettingsImpl>();
    TAPPZorvanSettingsStorage::OpenReg(*settings);
    TZorvanMainForm window(settings);
    StartWebUpdateCheck(&window, [](const QString&) {});
    window.Logic().ПодготовитьФормуПослеСоздания(
        zorvan::JoinPath(TPathForZorvan::ПутькПользоватФайлам(), TZorvanMainFormLogic::kNewProjectName),
        window.Project());
    window.show();
    UntilPaintedReported(window);
    return 0;
}

// Seconds from starting this program in a child mode until the child's window has
// painted, or -1 when the child failed.
double RunChildProcess(const char* aMode)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(aMode));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long long painted = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    const long long started = std::chrono::duration_cast<std::chrono::nanoseconds>(start).count();
    if (!ok || painted < started)
        return -1;
    return static_cast<double>(painted - started) / 1e9;
}

void BM_StartupToPaintedWindow(benchmark::State& state)
{
    double program = 0;
    double bare = 0;
    double text = 0;
    for (auto _ : state) {
        const double p = RunChildProcess("program");
        const double b = RunChildProcess("bare");
        const double t = RunChildProcess("text");
        if (p < 0 || b < 0 || t < 0) {
            state.SkipWithError("a child start failed");
            return;
        }
        program += p;
        bare += b;
        text += t;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["startup_ratio"] = bare > 0 ? program / bare : 0;
    state.counters["text_ratio"] = bare > 0 ? text / bare : 0;
    state.counters["program_ms"] = 1000 * program / runs;
    state.counters["bare_ms"] = 1000 * bare / runs;
    state.counters["text_ms"] = 1000 * text / runs;
}
BENCHMARK(BM_StartupToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- The program's own start-up with a file --------------------------------------------

// The moments a child printed, in seconds from its start; negative when it failed.
// cpu is the processor time of the whole child, its end included: on a busy machine
// the wall clock also counts the time the child waited for a processor.
struct TMarks {
    double painted = -1;
    double idle = -1;
    double cpu = -1;
};

double ChildrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& aTime) {
        return static_cast<double>(aTime.tv_sec) + static_cast<double>(aTime.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TMarks RunMarked(const QString& aProgram, const QStringList& aArguments, const QProcessEnvironment& aEnvironment)
{
    QProcess child;
    child.setProcessEnvironment(aEnvironment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    child.start(aProgram, aArguments);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const double cpu = ChildrenCpuSeconds() - cpuBefore;
    QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    lines.removeAll(QByteArray());
    if (lines.size() < 2)
        return {};
    bool paintedOk = false;
    bool idleOk = false;
    const long long painted = lines[lines.size() - 2].trimmed().toLongLong(&paintedOk);
    const long long idle = lines.last().trimmed().toLongLong(&idleOk);
    const long long started = std::chrono::duration_cast<std::chrono::nanoseconds>(start).count();
    if (!paintedOk || !idleOk || painted < started || idle < painted)
        return {};
    return {static_cast<double>(painted - started) / 1e9, static_cast<double>(idle - started) / 1e9, cpu};
}

double Min(std::vector<double> aValues)
{
    return aValues.empty() ? 0 : *std::min_element(aValues.begin(), aValues.end());
}

double Median(std::vector<double> aValues)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    const size_t middle = aValues.size() / 2;
    return aValues.size() % 2 ? aValues[middle] : (aValues[middle - 1] + aValues[middle]) / 2;
}

struct TSeries {
    std::vector<double> painted;
    std::vector<double> idle;
    std::vector<double> cpu;
    bool Add(const TMarks& aMarks)
    {
        if (aMarks.painted < 0)
            return false;
        painted.push_back(aMarks.painted);
        idle.push_back(aMarks.idle);
        cpu.push_back(aMarks.cpu);
        return true;
    }
};

// A building of 20 floors × 120 rooms written as a project file in aFolder.
QString WriteBuildingFile(const QString& aFolder)
{
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    const QString path = aFolder + QStringLiteral("/Здание 2400.zorvan");
    return WriteSyntheticProjectFile(path, 20, 120) < 0 ? QString() : path;
}

void BM_ProgramStartupWithFile(benchmark::State& state)
{
    const int rounds = static_cast<int>(state.range(0));
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("ZORVAN_BENCH_STARTUP_HOME");
    const QString home = kept.isEmpty() ? temporary.path() : kept;
    const QString building = WriteBuildingFile(home);
    if (building.isEmpty()) {
        state.SkipWithError("the building file could not be written");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QByteArray platform = qgetenv(kPlatformVariable);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
        platform.isEmpty() ? QStringLiteral("offscreen") : QString::fromLocal8Bit(platform));
    environment.remove(QString::fromLatin1(kChildVariable));
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString path = home + QLatin1Char('/') + QString::fromLatin1(folder);
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(folder), path);
    }
    QProcessEnvironment programEnvironment = environment;
    programEnvironment.insert(QString::fromLatin1(kStartupMarkVariable), QStringLiteral("1"));
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = folder + QStringLiteral("/zorvan");
    const QString plain = folder + QStringLiteral("/bench_startup_plain");

    TSeries programRuns;
    TSeries textRuns;
    TSeries bareRuns;
    for (auto _ : state) {
        // The first round fills the disk's cache and the program's settings; it is not counted.
        if (RunMarked(program, {building}, programEnvironment).painted < 0
            || RunMarked(plain, {}, environment).painted < 0) {
            state.SkipWithError("a child start failed");
            return;
        }
        for (int round = 0; round < rounds; ++round) {
            if (!programRuns.Add(RunMarked(program, {building}, programEnvironment))
                || !textRuns.Add(RunMarked(plain, {}, environment))
                || !bareRuns.Add(RunMarked(plain, {QStringLiteral("bare")}, environment))) {
                state.SkipWithError("a child start failed");
                return;
            }
        }
    }
    const auto ms = [](double aSeconds) { return 1000 * aSeconds; };
    const auto ratio = [](double aA, double aB) { return aB > 0 ? aA / aB : 0; };
    state.counters["program_idle_min_ms"] = ms(Min(programRuns.idle));
    state.counters["program_idle_median_ms"] = ms(Median(programRuns.idle));
    state.counters["program_paint_min_ms"] = ms(Min(programRuns.painted));
    state.counters["text_idle_min_ms"] = ms(Min(textRuns.idle));
    state.counters["text_idle_median_ms"] = ms(Median(textRuns.idle));
    state.counters["bare_idle_min_ms"] = ms(Min(bareRuns.idle));
    state.counters["bare_idle_median_ms"] = ms(Median(bareRuns.idle));
    state.counters["idle_ratio_min"] = ratio(Min(programRuns.idle), Min(textRuns.idle));
    state.counters["idle_ratio_median"] = ratio(Median(programRuns.idle), Median(textRuns.idle));
    state.counters["paint_ratio_min"] = ratio(Min(programRuns.painted), Min(textRuns.painted));
    state.counters["bare_ratio_min"] = ratio(Min(programRuns.idle), Min(bareRuns.idle));
    state.counters["bare_ratio_median"] = ratio(Median(programRuns.idle), Median(bareRuns.idle));
    state.counters["program_cpu_min_ms"] = ms(Min(programRuns.cpu));
    state.counters["text_cpu_min_ms"] = ms(Min(textRuns.cpu));
    state.counters["cpu_ratio_min"] = ratio(Min(programRuns.cpu), Min(textRuns.cpu));
}
BENCHMARK(BM_ProgramStartupWithFile)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkOrChildMain(argc, argv, kChildVariable, &RunChild);
}
