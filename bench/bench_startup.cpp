// Start-up to the painted main window, beside a bare QMainWindow shown and painted,
// both as whole processes started in turn in the same run (offscreen, or the platform
// named by ZORVAN_BENCH_STARTUP_PLATFORM): this program
// started again in a child mode does what the program's main() does before its first
// picture (application object, the fonts read on a second thread, the user's
// preferences, the main window with its core, the update check asked for, the new
// project's caption, show) or only shows a bare QMainWindow. The clock runs from
// starting the process to the moment a widget of the window has painted, which the
// child reports on its standard output (the monotonic clock is the machine's, not the
// process's); what a child does after that, closing its windows, is not start-up.
// A third child, a main window with a menu bar and one wrapped caption, shows what any
// window that shows text pays beyond the bare one (the font configuration read, text
// shaped and drawn): text_ratio against the same bare window.
// The secret store of the program child stands for a keyring that takes 200 ms to
// answer, with an authenticated proxy set up, so a keyring read before the first paint
// shows in startup_ratio (program time / bare time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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
#include "shell/web_update.h"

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

} // namespace

int main(int argc, char** argv)
{
    if (const char* mode = std::getenv(kChildVariable))
        return RunChild(argc, argv, mode);
    // QProcess and applicationFilePath need an application object in the parent too.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
