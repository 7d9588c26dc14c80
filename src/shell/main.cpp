// The program's entry: settings and style, the splash window, then by the first
// command-line parameter a new project, the open dialog, a named project file or the
// welcome dialog; the event loop runs until the main window closes.
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

#include "calc/ui/progress_window.h"
#include "climate/ui/climate_windows.h"
#include "model/paths.h"
#include "model/project.h"
#include "passport_snip/solar_base_source.h"
#include "passport_snip/ui/passport_window.h"
#include "passport_snip/ui/wizard_window.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/ui/passport_windows.h"
#include "platform/folders.h"
#include "platform/help.h"
#include "platform/program_name.h"
#include "platform/secret_store.h"
#include "platform/settings.h"
#include "platform/settings_values.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/widget_user_interaction.h"
#include "shell/app_settings.h"
#include "shell/dravex_binding.h"
#include "shell/main_form_logic.h"
#include "shell/start_menu.h"
#include "shell/start_up.h"
#include "shell/ui/air_exchange_window.h"
#include "shell/ui/crash_handler.h"
#include "shell/ui/font_preparation.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/startup_mark.h"
#include "shell/ui/welcome_dialog.h"
#include "shell/web_update.h"
#include "storage/project_text.h"

namespace {

// The program's start commands: each makes the one main window (a second choice after
// a failed one reuses it) and shows it.
class TStartActions : public IStartActions {
public:
    TStartActions(std::shared_ptr<IAPPZorvanSettings> aSettings, std::shared_ptr<WidgetUserInteraction> aUi)
        : m_settings(std::move(aSettings))
        , m_ui(std::move(aUi))
    {
    }

    TZorvanMainForm* Window() const { return m_window.get(); }

    TZorvanMainForm& CreateMainForm()
    {
        if (!m_window) {
            m_window = std::make_unique<TZorvanMainForm>(m_settings);
            m_ui->setParent(m_window.get());
            // The window owns the check: closing it aborts a request still running.
            TZorvanMainForm* window = m_window.get();
            StartWebUpdateCheck(window, [window](const QString& aStatus) { window->SetUpdateStatus(aStatus); });
            // A window for a project the user has not named yet: the default name in the
            // user's project folder, so that nothing is ever saved without a name.
            m_window->Logic().ПодготовитьФормуПослеСоздания(
                zorvan::JoinPath(TPathForZorvan::ПутькПользоватФайлам(), TZorvanMainFormLogic::kNewProjectName),
                m_window->Project());
        }
        return *m_window;
    }

    void СоздатьФайлИФорму() override
    {
        const QString chosen = TLibraryDravex::ИмяНовогоОбъекта(TPathForZorvan::ПутькПользоватФайлам());
        const QFileInfo info(chosen);
        QString folder = chosen.isEmpty() ? QString() : info.path();
        if (folder.isEmpty() || info.isRelative())
            folder = TPathForZorvan::ПутькПользоватФайлам();
        const QString name = info.fileName().isEmpty() ? TZorvanMainFormLogic::kNewProjectName : info.fileName();
        TZorvanMainForm& window = CreateMainForm();
        window.Logic().ПодготовитьФормуПослеСоздания(zorvan::JoinPath(folder, name), window.Project());
        window.show();
    }

    void ОткрытьФайлИФорму(const QString& aFileName) override
    {
        TZorvanMainForm& window = CreateMainForm();
        window.Logic().OpenFileZorvan(aFileName, window.Project(), false, true);
        window.show();
    }

    void OpenRecentFile(const QString& aFileName) override
    {
        TZorvanMainForm& window = CreateMainForm();
        window.Logic().OpenFileMenuClick(aFileName);
        window.show();
    }

private:
    std::shared_ptr<IAPPZorvanSettings> m_settings;
    std::shared_ptr<WidgetUserInteraction> m_ui;
    std::unique_ptr<TZorvanMainForm> m_window;
};

} // namespace

int main(int argc, char** argv)
{
    TZorvanApplication app(argc, argv);
    // The fonts are read while the window is built, on a second thread.
    const TFontPreparation fonts;
    QApplication::setApplicationName(zorvan::kProgramName);
    QApplication::setOrganizationName(QStringLiteral("Kelmar"));
    QApplication::setApplicationVersion(TAppVer::Ver());

    // Dates, times and month names the toolkit writes are Russian, whatever the desktop's
    // locale: the program speaks one language. Numbers are formatted by the program itself.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The toolkit's own texts (standard buttons, file and print dialogs) in Russian, as
    // the rest of the program speaks; without the translation they stay in English.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    auto ui = std::make_shared<WidgetUserInteraction>();
    zorvan::SetUserInteraction(ui);
    zorvan::SetSecretStore(zorvan::MakeKeyringSecretStore());
    InstallCalcProgressWindow();
    InstallEnPaspWindows();
    InstallAirExchangeWindow();
    InstallClimateWindows();
    zorvan::storage::InstallProjectTextCodec();
    SetHelpOpener([](const QUrl& aUrl) { return QDesktopServices::openUrl(aUrl); });
    zorvan::SetHelpHandler([](const QString& aTopic) { OpenHelp(aTopic); });

    // What start-up writes to the settings (a group made on the first run, the file
    // opened as the latest one) is saved together once it has run: one save of the
    // settings file at most, none when nothing changed.
    auto startUpWrites = std::make_optional<zorvan::settings::WriteBatch>();
    // The user's preferences, before any window exists.
    auto settings = std::make_shared<TAPPZorvanSettingsImpl>();
    TAPPZorvanSettingsStorage::OpenReg(*settings);

    const QString style = TZorvanMainFormLogic::LoadStyleApp(QStyleFactory::keys());
    if (!style.isEmpty())
        QApplication::setStyle(style);

    auto splash = std::make_unique<TZactavka>();
    splash->show();
    splash->ShowProgress(QStringLiteral("Запуск программы..."));

    // Crash reports are collected from here on; the module outlives the window.
    TEurekaModule crashReports;
    crashReports.FVerID = TAppVer::Ver();
    crashReports.FCompany = zorvan::settings::family::Компания.Read();
    SetCrashReportModule(&crashReports);
    const std::unique_ptr<TEurekaModule, void (*)(TEurekaModule*)> uninstallReports(
        &crashReports, [](TEurekaModule*) { SetCrashReportModule(nullptr); });
    InstallCrashHandlers(TErrorReport::DefaultRoot(), TAppVer::Ver());

    const QStringList arguments = QCoreApplication::arguments();
    const QString parameter = arguments.size() > 1 ? arguments[1] : QString();
    TStartActions actions(settings, ui);
    // The passport by SNiP 23-02-2003 opens over the main window and changes the project
    // through its undo step; its wizard reads the solar radiation base both passports share.
    SetSnipSolarBaseFactory(&MakeSnipSolarBase);
    SetSnipPassportOpener([&actions](TZorvan_Obj* aProject, bool aRunWizard) {
        TZorvanMainForm* window = actions.Window();
        auto* project = dynamic_cast<TZorvan*>(aProject);
        if (!window || !project)
            return;
        OpenSnipPassport(
            window, project, [window](const QString& aLabel) { window->Logic().ProjectChanging(aLabel); }, aRunWizard);
    });

    switch (ClassifyCommandLine(parameter)) {
    case TStartCommand::New:
        splash->ShowProgress(QStringLiteral("Создание нового объекта..."));
        actions.СоздатьФайлИФорму();
        splash.reset();
        break;
    case TStartCommand::Open: {
        splash->ShowProgress(QStringLiteral("Открытие объекта..."));
        TZorvanMainForm& window = actions.CreateMainForm();
        splash.reset();
        window.show();
        window.RunCommand([&window] { window.Logic().OpenActExecute(); });
        break;
    }
    case TStartCommand::File: {
        splash->ShowProgress(
            QStringLiteral("Загрузка файла ") + QFileInfo(parameter).fileName() + QStringLiteral("..."));
        TZorvanMainForm& window = actions.CreateMainForm();
        // A file that cannot be read is told to the user; the window stays with an
        // empty project.
        window.RunCommand([&] { window.Logic().OpenFileZorvan(parameter, window.Project(), false, true); });
        splash.reset();
        window.show();
        break;
    }
    case TStartCommand::Welcome: {
        WidgetFileDialogs dialogs;
        THlpDlg welcome(actions, dialogs);
        splash.reset();
        if (welcome.exec() != QDialog::Accepted || !actions.Window())
            return 0;
        break;
    }
    }

    startUpWrites.reset();
    if (!actions.Window())
        return 0;
    // For the start-up measurement only: the moments of the first picture and of the idle
    // loop after it, then the end of the run.
    if (qEnvironmentVariableIsSet(kStartupMarkVariable))
        WatchFirstPaintAndIdle(actions.Window(), [](qint64 aPainted, qint64 aIdle) {
            std::printf("%lld\n%lld\n", static_cast<long long>(aPainted), static_cast<long long>(aIdle));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    return QApplication::exec();
}
